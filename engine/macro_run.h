// engine/macro_run.h — MacroRun: what the engine knows of a macro run that
// outlives one command, the debugger's paused session: enough for
// run_command's gates and clean-up, and what the debugger keeps between its
// actions. The macro runtime fills it; nothing else makes one outside tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/selection.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

namespace interp {
struct MacroRun;
}
struct DebugSummaryCache;

// The session document's view as the macro left it at the last pause.
struct DebugView {
    Selection selection;
    std::vector<Selection> sheet_selections;
    std::uint64_t active_sheet = 0;
};

struct MacroRun {
    // The document the run works on.
    std::uint64_t document = 0;
    // The documents a paused run holds (commands on them are gated).
    std::vector<std::uint64_t> held_documents;
    // Running a step now (false while paused): the paused run is taken out.
    bool executing = false;
    // The run has ended and is only waiting to be discarded.
    bool finished = false;
    // The undo group the run opened, if any.
    std::optional<std::uint64_t> undo_group;

    // The paused run between debugger actions; empty while one executes.
    std::shared_ptr<interp::MacroRun> run;
    std::string name;  // the macro's
    std::optional<DebugView> saved_view;
    WorkbookPtr snapshot;  // the workbook before the session's undo group
    std::set<std::string> breakpoints;
    std::set<std::string> step_paths;  // every step of the macro
    std::uint64_t start_count = 0;     // the run's step count at the start
    std::optional<std::string> shifted;
    bool breakpoints_only = false;
    // What the last change summary found, so each pause compares only what
    // changed since.
    std::shared_ptr<DebugSummaryCache> summary_cache;

    bool holds_document(std::uint64_t id) const noexcept {
        for (std::uint64_t held : held_documents)
            if (held == id) return true;
        return false;
    }
};

// The debugger's one session of an engine.
using MacroDebugSession = MacroRun;

}  // namespace calvix::engine
