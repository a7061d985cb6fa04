// engine/macros/run/tracked_ranges.h — a run's inputs, output anchor and
// Repeat ranges carried through the structural edits of a step, exactly as a
// formula reference to the same cells is carried.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/macros/run/macro_interpreter.h"

namespace calvix::engine {

// The range moved through `edits` (in order), or "It deleted the cells of
// {name}.". `pairs` maps each sheet of `before` to its place in `after`.
[[nodiscard]] calvix::Expected<SheetRange, std::string> remap_tracked_range(
    const model::Workbook& before, const model::Workbook& after,
    const std::vector<std::optional<std::size_t>>& pairs, const std::vector<StructureEdit>& edits,
    const std::string& name, const SheetRange& range);

// Moves every tracked range of `run` after one step; the error text ends
// the run. Returns at once when the sheets are as they were and no edit was
// made.
[[nodiscard]] std::optional<std::string> track_ranges_after_step(
    interp::MacroRun& run, const model::Workbook& before, const model::Workbook& after,
    const std::vector<StructureEdit>& edits);

}  // namespace calvix::engine
