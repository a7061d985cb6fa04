// engine/command_families/edit/fill_direction.cpp — Fill Down, Right, Up and Left.
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/edit/fill_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/fill/fill_engine.h"
#include "engine/helpers/used_range.h"

namespace calvix::engine {

namespace {

bool spans_all_rows(const RangeRef& r) {
    return r.start.row == 0 && r.end.row == kLastRow;
}
bool spans_all_cols(const RangeRef& r) {
    return r.start.col == 0 && r.end.col == kMaxCols - 1;
}

}  // namespace

CommandResult fill_in_direction(Engine& engine, const nlohmann::json& params, int row_step,
                                int col_step) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return nlohmann::json();
    RangeRef r = ranges->front();
    if (spans_all_rows(r) || spans_all_cols(r)) {
        auto active = engine.active_document();
        if (!active) return std::unexpected(active.error());
        const model::Sheet* s = (*active)->workbook().find_sheet(*sheet);
        if (!s) return nlohmann::json();
        auto clipped = clip_to_used_range(*s, r);
        if (!clipped) return nlohmann::json();
        r = *clipped;
    }
    const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
    const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
    if (rows * cols > kFillRangeCellsMax)
        return std::unexpected(CommandError::invalid("edit.fill", "range too large"));

    RangeRef source = r, target = r;
    if (row_step > 0) {
        if (rows == 1 && target.start.row > 0) --target.start.row;
        source = RangeRef{target.start, {target.start.row, target.end.col}};
    } else if (col_step > 0) {
        if (cols == 1 && target.start.col > 0) --target.start.col;
        source = RangeRef{target.start, {target.end.row, target.start.col}};
    } else if (row_step < 0) {
        source = RangeRef{{r.end.row, r.start.col}, r.end};
    } else {
        source = RangeRef{{r.start.row, r.end.col}, r.end};
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto filled = fill_engine(tx.workbook, tx.changed, *sheet, source, target, FillMode::Copy);
        if (!filled) return std::unexpected(CommandError::message(filled.error()));
        tx.nothing_changed = tx.changed.empty();
        return nlohmann::json();
    });
}

CommandResult run_fill_down(Engine& engine, const nlohmann::json& params) {
    return fill_in_direction(engine, params, 1, 0);
}
CommandResult run_fill_right(Engine& engine, const nlohmann::json& params) {
    return fill_in_direction(engine, params, 0, 1);
}
CommandResult run_fill_up(Engine& engine, const nlohmann::json& params) {
    return fill_in_direction(engine, params, -1, 0);
}
CommandResult run_fill_left(Engine& engine, const nlohmann::json& params) {
    return fill_in_direction(engine, params, 0, -1);
}

}  // namespace calvix::engine
