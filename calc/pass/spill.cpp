// calc/pass/spill.cpp — the extent of an array from its anchor, the tests of
// that extent against the grid, merged ranges, tables and stored cells, the
// two decisions built on them: whether a new array may spill (spill_blocked)
// and which rectangle an anchor's array covers now (CalcHost::spill_range,
// for the spill-reference operator); and the cells a change of spills sends
// back for evaluation. Placing and withdrawing live in spill_place.cpp.
#include "calc/pass/spill.h"

#include <algorithm>
#include <limits>

#include "calc/deps/dependency_index.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/range_read.h"
#include "core/limits.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// start + (count − 1), counting 0 as 1, saturating at the largest u32.
std::uint32_t last_index(std::uint32_t start, std::uint64_t count) noexcept {
    constexpr std::uint64_t kTop = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t span = count == 0 ? 0 : count - 1;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(kTop, std::uint64_t{start} + std::min(span, kTop)));
}

}  // namespace

RangeRef spill_extent(CellRef anchor, std::uint64_t rows, std::uint64_t cols) noexcept {
    return RangeRef{anchor, CellRef{last_index(anchor.row, rows), last_index(anchor.col, cols)}};
}

bool extent_off_grid(const RangeRef& extent) noexcept {
    return extent.end.row > kLastRow || extent.end.col > kLastCol;
}

bool extent_meets_merge(const model::Sheet& sheet, const RangeRef& extent) noexcept {
    return std::ranges::any_of(*sheet.merges,
                               [&](const RangeRef& m) { return m.intersects(extent); });
}

bool extent_occupied(const model::Sheet& sheet, const RangeRef& extent, CellRef anchor) noexcept {
    for (const model::StoredCell sc : sheet.cells().range_iter(extent)) {
        if (sc.row == anchor.row && sc.col == anchor.col) continue;
        if (!sc.cell.value.is_empty() || sc.cell.has_formula()) return true;
    }
    return false;
}

std::optional<RangeRef> stored_spill_range(const model::Sheet& sheet, CellRef anchor) noexcept {
    // A spill range starts at its anchor, so the ranges of this anchor sit
    // together where the ordered map keeps the ranges starting there.
    const model::SpillRanges& ranges = *sheet.spill_ranges;
    // None when every range starts before it (the ranges a pass places in
    // its anchors' order, each asked about before its own).
    if (ranges.empty() || ranges.rbegin()->first.start < anchor) return std::nullopt;
    for (auto it = ranges.lower_bound(RangeRef{anchor, anchor});
         it != ranges.end() && it->first.start == anchor; ++it) {
        if (it->second == anchor) return it->first;
    }
    return std::nullopt;
}

bool spill_blocked(const model::Workbook& workbook, const FormulaMap& formulas,
                   const CellKey& anchor, std::uint64_t rows, std::uint64_t cols) {
    if (anchor.sheet >= workbook.sheets.size()) return false;
    const model::Sheet& sheet = workbook.sheet(anchor.sheet);
    const CellRef at{anchor.row, anchor.col};
    const std::optional<RangeRef> own = stored_spill_range(sheet, at);
    const RangeRef extent = spill_extent(at, rows, cols);
    if (extent_off_grid(extent)) return true;
    if (extent_meets_merge(sheet, extent)) return true;
    // An array formula inside a table never spills, not even a 1 x 1 array.
    if (sheet.table_at(anchor.row, anchor.col) != nullptr) return true;
    if (extent_occupied(sheet, extent, at)) return true;

    // Values spilled earlier by another anchor block the array, unless that
    // anchor is recalculated in this pass: its array is about to be replaced.
    // Within the anchor's own earlier spill every value is its own.
    if (own && own->contains(extent)) return false;
    bool blocked = false;
    for_each_spilled_value(sheet, extent, [&](CellRef cell, const Value&) {
        if (own && own->contains(cell)) return true;
        for (const auto& [range, other] : *sheet.spill_ranges) {
            if (!range.contains(cell)) continue;
            if (formulas.empty() ||
                !formulas.contains(CellKey{anchor.sheet, other.row, other.col})) {
                blocked = true;
                return false;
            }
        }
        return true;
    });
    return blocked;
}

std::optional<RangeRef> CalcHost::spill_range(std::uint64_t sheet, std::uint32_t row,
                                              std::uint32_t col) {
    const CellKey key{sheet, row, col};
    if (!pending.contains(key) && !memo.contains(key)) {
        // A cell this pass does not recalculate: its spill as stored.
        if (sheet >= workbook_->sheets.size()) return std::nullopt;
        return stored_spill_range(workbook_->sheet(sheet), CellRef{row, col});
    }
    evaluate_cell(key);
    const auto found = spills.find(key);
    if (found == spills.end() || sheet >= workbook_->sheets.size()) return std::nullopt;
    const model::Sheet& s = workbook_->sheet(sheet);
    const auto [rows, cols] = result_shape(found->second);
    const RangeRef extent = spill_extent(CellRef{row, col}, rows, cols);
    if (extent_off_grid(extent) || extent_occupied(s, extent, CellRef{row, col}) ||
        extent_meets_merge(s, extent)) {
        return std::nullopt;
    }
    return extent;
}

// -- Cells a change of spills sends back -------------------------------------

bool is_spill_error(const Value& v) noexcept {
    return v.is_error() && v.as_error() == ErrorKind::Spill;
}

// Every formula cell of the index on `sheet` up to (last_row, last_col) whose
// value shows #SPILL!: anchors that a cleared cell may have unblocked.
void spill_errors_up_to(const model::Workbook& workbook, const DependencyIndex& deps,
                        std::uint64_t sheet, std::uint32_t last_row, std::uint32_t last_col,
                        std::vector<CellKey>& out) {
    if (sheet >= workbook.sheets.size()) return;
    const RangeRef area{{0, 0}, {std::min(last_row, kLastRow), std::min(last_col, kLastCol)}};
    for (const model::StoredCell c : workbook.sheet(sheet).cells().range_iter(area)) {
        if (!c.cell.has_formula() || !is_spill_error(c.cell.value)) continue;
        const CellKey key{sheet, c.row, c.col};
        if (deps.is_formula(key)) out.push_back(key);
    }
}

void spill_neighbours(const model::Sheet& sheet, const CellKey& key, std::vector<CellKey>& seeds) {
    spill_anchors_over(sheet, key, seeds);
    blocked_spills_near(sheet, key, seeds);
}

void spill_anchors_over(const model::Sheet& sheet, const CellKey& key,
                        std::vector<CellKey>& seeds) {
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        if (range.start.row > key.row) break;  // ranges come by start row
        if (range.contains(key.row, key.col) && anchor != CellRef{key.row, key.col})
            seeds.push_back(CellKey{key.sheet, anchor.row, anchor.col});
    }
}

void blocked_spills_near(const model::Sheet& sheet, const CellKey& key,
                         std::vector<CellKey>& seeds) {
    const RangeRef near{{key.row >= 64 ? key.row - 64 : 0, key.col >= 64 ? key.col - 64 : 0},
                        {key.row, key.col}};
    for (const model::StoredCell c : sheet.cells().range_iter(near)) {
        if ((c.row != key.row || c.col != key.col) && is_spill_error(c.cell.value))
            seeds.push_back(CellKey{key.sheet, c.row, c.col});
    }
}

void blocked_spills_near_rect(const model::Sheet& sheet, std::uint64_t sheet_index,
                              const RangeRef& range, std::vector<CellKey>& seeds) {
    const RangeRef near{{range.start.row >= 64 ? range.start.row - 64 : 0,
                         range.start.col >= 64 ? range.start.col - 64 : 0},
                        range.end};
    for (const model::StoredCell c : sheet.cells().range_iter(near)) {
        if ((c.row != range.end.row || c.col != range.end.col) && is_spill_error(c.cell.value))
            seeds.push_back(CellKey{sheet_index, c.row, c.col});
    }
}

}  // namespace calvix::calc
