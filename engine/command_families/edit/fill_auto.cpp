// engine/command_families/edit/fill_auto.cpp — AutoFill, the fill-handle drag.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/fill_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/fill/fill_engine.h"
#include "model/objects/chart.h"

namespace calvix::engine {

namespace {

std::uint64_t cell_count(const RangeRef& r) {
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// The source lies inside the target and shares one of its corners.
bool source_in_corner(const RangeRef& s, const RangeRef& t) {
    const bool inside = t.start.row <= s.start.row && s.end.row <= t.end.row &&
                        t.start.col <= s.start.col && s.end.col <= t.end.col;
    const bool row_edge = s.start.row == t.start.row || s.end.row == t.end.row;
    const bool col_edge = s.start.col == t.start.col || s.end.col == t.end.col;
    return inside && row_edge && col_edge;
}

}  // namespace

CommandResult run_auto_fill(Engine& engine, const nlohmann::json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    std::optional<RangeRef> source = param_range(params, "source");
    if (!source) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        if (ranges->empty()) return nlohmann::json();
        source = ranges->front();
    }
    const std::optional<RangeRef> target = param_range(params, "target");
    if (!target)
        return std::unexpected(
            CommandError::invalid(command_ids::kEditAutoFill, "missing `target`"));
    FillMode mode = FillMode::Series;
    if (auto word = param_str(params, "mode"))
        mode = fill_mode_from_word(*word).value_or(FillMode::Series);
    if (cell_count(*target) > kFillRangeCellsMax || cell_count(*source) > kFillRangeCellsMax)
        return std::unexpected(
            CommandError::invalid(command_ids::kEditAutoFill, "range too large"));
    if (!source_in_corner(*source, *target))
        return std::unexpected(
            CommandError::invalid(command_ids::kEditAutoFill,
                                  "the target must contain the source in one of its corners"));
    const Selection selection{{*target}, source->start, source->start};
    bool unchanged = false;
    auto result = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto filled = fill_engine(tx.workbook, tx.changed, *sheet, *source, *target, mode);
        if (!filled) return std::unexpected(CommandError::message(filled.error()));
        tx.selection = selection;
        unchanged = tx.nothing_changed = tx.changed.empty();
        return nlohmann::json();
    });
    // A drag that fills nothing leaves no undo step but still selects.
    if (result && unchanged)
        if (auto doc = engine.active_document()) (*doc)->selection = selection;
    return result;
}

}  // namespace calvix::engine
