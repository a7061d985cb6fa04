// engine/macro_run.h — MacroRun: what the engine knows of a macro run in
// progress, enough for run_command's gates and clean-up. The macro runtime
// fills it; until it exists nothing makes one outside tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace calvix::engine {

struct MacroRun {
    // The document the run works on.
    std::uint64_t document = 0;
    // The documents a paused run holds (commands on them are gated).
    std::vector<std::uint64_t> held_documents;
    // Running a step now (false while paused).
    bool executing = false;
    // The run has ended and is only waiting to be discarded.
    bool finished = false;
    // The undo group the run opened, if any.
    std::optional<std::uint64_t> undo_group;
};

}  // namespace calvix::engine
