// engine/command_families/format/merge_commands.cpp — merging and unmerging cells: each
// range first drops the merged areas it overlaps, then adds its own (one per
// row for Merge Across) and clears every stored cell but the first; Merge &
// Center also centres the ranges, in the same commit, so it is one undo step
// and a refused centring changes nothing.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace calvix::engine::format {

namespace {

enum class MergeMode : std::uint8_t { Center, Across, Cells, Unmerge };

std::uint64_t cell_count(const RangeRef& r) {
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// The stored cells of `range` but its first, row-major.
std::vector<CellRef> stored_cells_except_first(const model::CellStore& cells,
                                               const RangeRef& range) {
    std::vector<CellRef> out;
    for (const model::StoredCell sc : cells.range_iter(range))
        if (sc.row != range.start.row || sc.col != range.start.col) out.push_back({sc.row, sc.col});
    return out;
}

CommandResult clear_cells(Transaction& tx, std::size_t sheet_index, model::Sheet& sheet,
                          const RangeRef& area) {
    for (const CellRef at : stored_cells_except_first(sheet.cells(), area)) {
        model::Cell blank;
        blank.style = sheet.cells().get(at.row, at.col)->style;
        if (auto w = sheet.set_cell(at.row, at.col, std::move(blank)); !w)
            return std::unexpected(CommandError::message(w.error()));
        tx.record(sheet_index, at.row, at.col);
    }
    return Json();
}

CommandResult merge_edit(Transaction& tx, std::size_t sheet_index,
                         const std::vector<RangeRef>& ranges, MergeMode mode) {
    auto found = tx.sheet_mut(sheet_index);
    if (!found) return std::unexpected(found.error());
    model::Sheet& sheet = **found;
    std::vector<RangeRef> touched = ranges;
    for (const RangeRef& range : ranges) {
        std::vector<RangeRef>& merges = sheet.merges.write();
        std::erase_if(merges, [&](const RangeRef& m) {
            if (!m.intersects(range)) return false;
            touched.push_back(m);
            return true;
        });
        if (mode == MergeMode::Unmerge) continue;
        if (mode == MergeMode::Across) {
            if (range.start.col == range.end.col) continue;
            for (std::uint32_t row = range.start.row;; ++row) {
                const RangeRef line{{row, range.start.col}, {row, range.end.col}};
                sheet.merges.write().push_back(line);
                if (auto done = clear_cells(tx, sheet_index, sheet, line); !done) return done;
                if (row == range.end.row) break;
            }
            continue;
        }
        if (cell_count(range) > 1) merges.push_back(range);
        if (cell_count(range) <= kMergeClearCellsMax)
            if (auto done = clear_cells(tx, sheet_index, sheet, range); !done) return done;
    }
    // Spilled formulas near the areas may now spill differently.
    for (const RangeRef& area : touched) {
        for (const auto& [spill, anchor] : *sheet.spill_ranges)
            if (spill.intersects(area)) tx.record(sheet_index, anchor.row, anchor.col);
        for (const model::StoredCell sc : sheet.cells().range_iter(RangeRef{{0, 0}, area.end}))
            if (sc.cell.has_formula() && sc.cell.value.is_error() &&
                sc.cell.value.as_error() == ErrorKind::Spill)
                tx.record(sheet_index, sc.row, sc.col);
    }
    return Json();
}

CommandResult merge_ranges(Engine& engine, const Json& params, MergeMode mode) {
    // Merging makes no protection check of its own (commit's guard refuses
    // clearing locked content); only the centring needs format_cells.
    auto target = style_target(engine, params, false);
    if (!target) return std::unexpected(target.error());
    StyleTarget& t = *target;
    if (mode == MergeMode::Center) {
        const model::Sheet* sheet = (*engine.active_document())->workbook().find_sheet(t.sheet);
        if (sheet) {
            const auto& merges = *sheet->merges;
            const bool all_merged =
                !merges.empty() && std::all_of(t.ranges.begin(), t.ranges.end(), [&](auto& r) {
                    return std::find(merges.begin(), merges.end(), r) != merges.end();
                });
            if (t.ranges.empty() || all_merged) mode = MergeMode::Unmerge;
        }
        // The centring's checks come before the merge, so a refusal changes nothing.
        if (mode == MergeMode::Center && !t.format_allowed)
            return std::unexpected(CommandError::protection(kProtectedCellsMessage));
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto merged = merge_edit(tx, t.sheet, t.ranges, mode);
        if (!merged || mode != MergeMode::Center) return merged;
        const auto centre = [](model::StyleTable& styles, std::uint32_t id) {
            return changed_style(styles, id,
                                 [](model::Style& s) { s.align.h = model::HAlign::Center; });
        };
        return restyle_ranges(tx, t.sheet, t.ranges, centre, t.sheet_protected);
    });
}

}  // namespace

CommandResult merge_center(Engine& e, const Json& p) {
    return merge_ranges(e, p, MergeMode::Center);
}
CommandResult merge_across(Engine& e, const Json& p) {
    return merge_ranges(e, p, MergeMode::Across);
}
CommandResult merge_cells(Engine& e, const Json& p) {
    return merge_ranges(e, p, MergeMode::Cells);
}
CommandResult unmerge_cells(Engine& e, const Json& p) {
    return merge_ranges(e, p, MergeMode::Unmerge);
}

}  // namespace calvix::engine::format
