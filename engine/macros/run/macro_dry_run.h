// engine/macros/run/macro_dry_run.h — a macro tried out and taken back, to
// learn what its output would write over, and the texts that name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/commands/command_error.h"
#include "engine/macros/run/macro_interpreter.h"

namespace calvix::engine {

struct SheetFootprint {
    std::string sheet;
    std::size_t index = 0;
    std::vector<std::string> conflicts;  // range texts, capped
    std::uint64_t conflict_count = 0;
    std::optional<RangeRef> bounds;  // of every changed cell of the sheet
};

struct DryRunReport {
    std::vector<SheetFootprint> sheets;
    std::vector<std::string> sheets_removed;
    std::optional<interp::MacroRunError> error;
    std::optional<interp::PreviewStop> partial;
    std::uint64_t step_count = 0;
    std::uint64_t parameter_bytes = 0;
    bool log_full = false;

    std::uint64_t conflict_total() const;
};

// Sorted A1 texts of the cells grown into rectangles, at most 500.
std::vector<std::string> cells_to_range_texts(std::vector<CellRef>& cells);

// "{} on {}" per sheet, "the sheet {}" per removed sheet, joined by "; ".
std::string conflict_summary(const DryRunReport& report);

// Runs `run`'s steps as a preview and takes everything back; `run` gives the
// counters the trial continues.
[[nodiscard]] std::expected<DryRunReport, CommandError> macro_dry_run(
    Engine& engine, const interp::MacroRunRequest& request, const interp::MacroRun& run);

}  // namespace calvix::engine
