// calc/pass/spill_place.cpp — placing, keeping and withdrawing the spills of
// a pass in the sheets, with the seeds and freed regions they report.
#include <algorithm>
#include <limits>
#include <optional>

#include "calc/base/limits.h"
#include "calc/deps/dependency_index.h"
#include "calc/pass/range_read.h"
#include "calc/pass/spill.h"
#include "core/ascending_find.h"
#include "core/finite_value.h"
#include "core/limits.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

constexpr std::uint32_t kLastIndex = std::numeric_limits<std::uint32_t>::max();

// start + (count − 1) in u32 arithmetic: count − 1 wraps for an empty
// dimension, and an overflowing sum gives the largest u32, so an array with
// no rows or columns reaches past the grid and cannot spill.
std::uint32_t extent_end(std::uint32_t start, std::size_t count) noexcept {
    const std::uint32_t span = static_cast<std::uint32_t>(count) - 1u;
    const std::uint32_t end = start + span;
    return end < start ? kLastIndex : end;
}

RangeRef array_extent(std::uint32_t row, std::uint32_t col, const Array& a) noexcept {
    return RangeRef{{row, col}, {extent_end(row, a.full_rows()), extent_end(col, a.full_cols())}};
}

// Whether the sheet keeps the array whole, as one shared value, instead of
// a spilled value a cell: it stands for a larger one whose rest covers
// kMinKeptRestCells cells or more, or its stored block alone is that large;
// and always, when it has a rest, for `rest_whole` (a refused array's
// #NUM!, whatever its size, stores one element).
bool kept_whole(const Array& a, bool rest_whole) noexcept {
    return (a.has_rest() && (rest_whole || a.rest_cells() >= kMinKeptRestCells)) ||
           std::uint64_t{a.rows} * a.cols >= kMinKeptRestCells;
}

RangeRef bounding_box(const RangeRef& a, const RangeRef& b) noexcept {
    return RangeRef{{std::min(a.start.row, b.start.row), std::min(a.start.col, b.start.col)},
                    {std::max(a.end.row, b.end.row), std::max(a.end.col, b.end.col)}};
}

}  // namespace

std::uint64_t stored_spill_cells(const Array& a, bool rest_whole) noexcept {
    if (kept_whole(a, rest_whole)) return std::uint64_t{a.rows} * a.cols;
    return std::uint64_t{a.full_rows()} * a.full_cols();
}

void withdraw_spill(model::Sheet& sheet, const RangeRef& range, CellRef anchor) {
    if (sheet.spill_blocks->contains(range)) {
        sheet.spill_blocks.write().erase(range);
    } else if (sheet.spill_values->empty()) {
        // Nothing spilled to take away.
    } else if (sheet.spill_values.use_count() > 1) {
        // Shared with another version: copying the map only to erase the
        // spill from the copy would pay for the spill twice; the values
        // that stay are copied instead.
        model::SpillValues kept;
        for (const auto& entry : *sheet.spill_values)
            if (!range.contains(entry.first.row, entry.first.col))
                kept.emplace_hint(kept.end(), entry);
        sheet.spill_values.set(std::move(kept));
    } else {
        model::SpillValues& values = sheet.spill_values.write();
        for (std::uint64_t r = range.start.row; r <= range.end.row; ++r) {
            const auto row = static_cast<std::uint32_t>(r);
            values.erase(values.lower_bound(CellRef{row, range.start.col}),
                         values.upper_bound(CellRef{row, range.end.col}));
        }
    }
    model::SpillRanges& ranges = sheet.spill_ranges.write();
    if (const auto it = ranges.find(range); it != ranges.end() && it->second == anchor)
        ranges.erase(it);
}

namespace {

// True when the spilled-values map holding `stored` shows `element`, which
// it holds as finite_value makes it (a NaN or an infinity as #NUM!).
bool shows(const Value& stored, const Value& element) {
    return holds_non_finite(element) ? stored.eq(finite_value(element)) : stored.eq(element);
}

// Writes the array into the sheet, never a NaN or an infinity, and files the
// range under its anchor: kept whole as one shared block when it is large
// (the storage of `result` itself when it holds only finite values), else
// its elements but the anchor's as spilled values.
void place(model::Sheet& sheet, const RangeRef& extent, const Value& result, bool rest_whole) {
    const Array& a = result.as_array();
    if (kept_whole(a, rest_whole)) {
        sheet.spill_blocks.write().insert_or_assign(extent,
                                                    model::SpillBlock{finite_value(result)});
    } else {
        model::SpillValues& values = sheet.spill_values.write();
        // The cells come in the map's order, all before the first entry past
        // the extent: each goes in just before that one, after the last (an
        // entry of another spill among them only costs a look-up).
        const auto after = values.upper_bound(extent.end);
        for (std::uint64_t r = extent.start.row; r <= extent.end.row; ++r)
            for (std::uint64_t c = extent.start.col; c <= extent.end.col; ++c)
                if (r != extent.start.row || c != extent.start.col)
                    values.insert_or_assign(
                        after,
                        CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)},
                        finite_value(a.element(r - extent.start.row, c - extent.start.col)));
    }
    // Placed in their anchors' order, the ranges go in last without a search.
    model::SpillRanges& ranges = sheet.spill_ranges.write();
    ranges.insert_or_assign(ranges.end(), extent, extent.start);
}

// What one seed's spill change reports: the dependents of `region` (all of
// them, or all but the anchor) as next seeds.
void report(const DependencyIndex& deps, const CellKey& anchor, const RangeRef& region,
            bool with_anchor, std::vector<CellKey>& next_seeds) {
    // Cells past the grid have no readers; keep the query on the grid.
    RangeRef on_grid = region;
    on_grid.end.row = std::min(on_grid.end.row, kLastRow);
    on_grid.end.col = std::min(on_grid.end.col, kLastCol);
    const std::size_t from = next_seeds.size();
    deps.dependents_of_range(anchor.sheet, on_grid, next_seeds);
    if (!with_anchor)
        next_seeds.erase(std::remove(next_seeds.begin() + static_cast<std::ptrdiff_t>(from),
                                     next_seeds.end(), anchor),
                         next_seeds.end());
}

}  // namespace

bool spill_target_occupied(const model::Sheet& sheet, const RangeRef& extent, CellRef anchor) {
    if (extent_occupied(sheet, extent, anchor)) return true;
    bool found = false;
    for_each_spilled_value(sheet, extent, [&](CellRef cell, const Value&) {
        found = cell != anchor;
        return !found;
    });
    return found;
}

bool spill_unchanged(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                     const RangeRef& stored, const Array& array, bool rest_whole) {
    const CellRef anchor{row, col};
    if (stored.start != anchor) return false;
    if (stored.end != spill_extent(anchor, array.full_rows(), array.full_cols()).end) return false;
    if (extent_meets_merge(sheet, stored) || sheet.table_at(row, col) != nullptr) return false;
    const auto kept = sheet.spill_blocks->find(stored);
    if (kept_whole(array, rest_whole) != (kept != sheet.spill_blocks->end())) return false;
    if (kept != sheet.spill_blocks->end()) {
        // A block unchanged: the same shape and elements, and no content in
        // the cells it covers. The block kept stays, shared with the version
        // before.
        const Array& before = kept->second.array.as_array();
        if (before.rows != array.rows || before.cols != array.cols ||
            before.more_rows != array.more_rows || before.more_cols != array.more_cols ||
            !before.uniform_rest() || !array.uniform_rest() ||
            (array.has_rest() && !shows(before.rest(), array.rest())))
            return false;
        for (std::size_t i = 0; i < array.data.size(); ++i)
            if (i >= before.data.size() || !shows(before.data[i], array.data[i])) return false;
        bool content = false;
        sheet.cells().for_each_run(stored, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size() && !content; ++i)
                content = CellRef{run.row(i), run.col(i)} != anchor &&
                          sheet.cells().has_content(run.row(i), run.col(i));
        });
        return !content;
    }
    // The cells come in the map's order: one walk along it finds them all.
    const model::SpillValues& values = *sheet.spill_values;
    auto it = values.lower_bound(stored.start);
    for (std::uint64_t r = stored.start.row; r <= stored.end.row; ++r) {
        for (std::uint64_t c = stored.start.col; c <= stored.end.col; ++c) {
            if (r == anchor.row && c == anchor.col) continue;
            const CellRef at{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
            if (sheet.cells().has_content(at.row, at.col)) return false;
            while (it != values.end() && it->first < at) ++it;
            if (it == values.end() || it->first != at ||
                !shows(it->second, array.element(r - anchor.row, c - anchor.col)))
                return false;
        }
    }
    return true;
}

void spill_write_back(model::Workbook& workbook, CellKeys seeds, const SpillMap& spills,
                      const DependencyIndex& deps, std::vector<CellKey>& next_seeds,
                      std::vector<SpillRegion>& freed, const RefusedArrays& refused,
                      std::vector<CellKey>* blocked_anchors) {
    // No array now and no spill before: no seed has anything to place or
    // withdraw (the common pass, which may have a million seeds).
    if (spills.empty() &&
        std::all_of(workbook.sheets.begin(), workbook.sheets.end(),
                    [](const model::SheetPtr& s) { return s->spill_ranges->empty(); }))
        return;
    // The seeds come sorted: the pass's arrays and the refused formulas are
    // met in their order.
    AscendingFind spill_of(spills);
    AscendingFind refused_at(refused);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const CellKey& key = seeds[i];
        if (i > 0 && seeds[i - 1] == key) continue;  // the same anchor again changes nothing
        if (key.sheet >= workbook.sheets.size()) continue;
        const auto found = spills.empty() ? spills.end() : spill_of.find(key);
        const Value* result = found != spills.end() ? &found->second : nullptr;
        const Array* array = result != nullptr ? &result->as_array() : nullptr;
        const CellRef anchor{key.row, key.col};
        const std::optional<RangeRef> old =
            workbook.sheet(key.sheet).spill_ranges->empty()
                ? std::nullopt
                : stored_spill_range(workbook.sheet(key.sheet), anchor);
        if (!old && array == nullptr) continue;  // most seeds: no array, no spill
        const bool rest_whole = !refused.empty() && refused_at.contains(key);

        if (old) {
            if (array != nullptr && spill_unchanged(workbook.sheet(key.sheet), key.row, key.col,
                                                    *old, *array, rest_whole))
                continue;
            withdraw_spill(workbook.sheet_mut(key.sheet), *old, anchor);
            if (array == nullptr) {
                report(deps, key, *old, true, next_seeds);
                freed.push_back(SpillRegion{key.sheet, *old});
                continue;
            }
        }

        const model::Sheet& sheet = workbook.sheet(key.sheet);
        const RangeRef extent = array_extent(key.row, key.col, *array);
        const bool blocked =
            extent_off_grid(extent) || spill_target_occupied(sheet, extent, anchor) ||
            extent_meets_merge(sheet, extent) || sheet.table_at(key.row, key.col) != nullptr;
        if (blocked) {
            model::CellPtr cell = sheet.cells().get(key.row, key.col);
            const Value spill_error = Value::error(ErrorKind::Spill);
            if (cell != nullptr && !cell->value.eq(spill_error))
                workbook.sheet_mut(key.sheet).set_result(key.row, key.col, spill_error);
            if (blocked_anchors) blocked_anchors->push_back(key);
            report(deps, key, extent, false, next_seeds);
            if (old) {
                report(deps, key, *old, true, next_seeds);
                freed.push_back(SpillRegion{key.sheet, *old});
            }
            continue;
        }

        place(workbook.sheet_mut(key.sheet), extent, *result, rest_whole);
        if (!old) {
            report(deps, key, extent, false, next_seeds);
        } else {
            const bool old_inside = extent.contains(*old);
            report(deps, key, bounding_box(*old, extent), !old_inside, next_seeds);
            if (!old_inside) freed.push_back(SpillRegion{key.sheet, *old});
        }
    }
}

}  // namespace calvix::calc
