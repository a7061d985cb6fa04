// engine/macros/run/macro_dry_run.h — a macro tried out and taken back, to
// learn what its output would write over, and the texts that name it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_kit/command_error.h"
#include "engine/input_mode.h"
#include "engine/macros/run/macro_interpreter.h"
#include "engine/prefs.h"
#include "engine/selection.h"
#include "engine/window.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Engine;

// What a command can change that cancelling its undo group does not put
// back, for the engine and for the macro's document: taken before a trial and
// put back after it, so the trial leaves no trace.
struct EngineSnapshot {
    EngineSnapshot(const Engine& engine, std::uint64_t document);
    // Closes the documents opened since, then puts every value back.
    void restore(Engine& engine) const;

    std::vector<std::uint64_t> documents;
    std::uint64_t active_doc = 0;
    std::vector<Window> windows;
    std::optional<std::uint64_t> active_window;
    std::uint64_t next_window_id = 0;
    std::uint64_t stamp_counter = 0;
    Prefs prefs;
    bool rulers_hidden = false;
    bool comments_pane_shown = false;
    bool all_notes_shown = false;
    InputMode input_mode = InputMode::Ready;
    std::size_t ui_requests = 0;
    std::size_t journal_length = 0;
    std::uint32_t trial_depth = 0;
    std::shared_ptr<void> clipboard;
    std::shared_ptr<void> format_painter;
    std::string ink_tool;
    std::string pen_color;
    float pen_width = 0;
    // The macro's document.
    std::uint64_t document = 0;
    Selection selection;
    std::vector<Selection> sheet_selections;
    std::vector<std::pair<std::string, std::string>> unlocked_ranges;
    std::vector<std::string> goto_recent;
    WorkbookPtr saved_workbook;
    std::uint64_t edit_count = 0;
    std::string title;
    std::optional<std::string> path;
    bool scripts_trusted = true;
};

struct SheetFootprint {
    std::string sheet;
    std::size_t index = 0;           // the sheet's place before the run
    std::vector<std::string> cells;  // range texts of the written cells, capped
    std::uint64_t changed = 0;
    std::vector<std::string> conflicts;  // range texts, capped
    std::uint64_t conflict_count = 0;
    std::optional<RangeRef> bounds;  // of every changed cell of the sheet

    nlohmann::json to_json_value() const;
};

// What a dry run found: the footprint written as JSON, and the run's
// counters and how it ended, which travel with it unwritten.
struct DryRunReport {
    bool log_full = false;
    std::vector<SheetFootprint> sheets;
    std::vector<std::string> sheets_added;
    std::vector<std::string> sheets_removed;
    std::uint64_t objects_added = 0;
    std::uint64_t objects_changed = 0;
    std::uint64_t objects_removed = 0;
    std::optional<interp::PreviewStop> partial;
    std::optional<interp::MacroRunError> error;
    std::optional<std::string> stopped;
    bool stop_rollback = false;
    std::uint64_t step_count = 0;
    std::uint64_t parameter_bytes = 0;

    // Conflicting cells, removed sheets and removed objects.
    std::uint64_t conflict_total() const;
    nlohmann::json to_json_value() const;
};

nlohmann::json macro_run_error_json(const interp::MacroRunError& error);

// " The check stopped at step {} ({}), so overwriting …" for a partial
// check, else the empty text.
std::string check_stop_note(const std::optional<interp::PreviewStop>& partial);

// Each earlier sheet's counterpart among the later ones: by name ignoring
// ASCII case first, then the rest by position.
std::vector<std::optional<std::size_t>> pair_sheets(const model::Workbook& before,
                                                    const model::Workbook& after);

// Sorted A1 texts of the cells grown into rectangles, at most 500.
std::vector<std::string> cells_to_range_texts(std::vector<CellRef>& cells, bool sorted = false);

// "{} on {}" per sheet, "the sheet {}" per removed sheet, "{} object(s)", joined by "; ".
std::string conflict_summary(const DryRunReport& report);

// Runs `run`'s steps as a preview and takes everything back; `run` gives the
// counters the trial continues.
[[nodiscard]] calvix::Expected<DryRunReport, CommandError> macro_dry_run(
    Engine& engine, const interp::MacroRunRequest& request, const interp::MacroRun& run);

}  // namespace calvix::engine
