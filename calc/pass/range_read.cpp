// calc/pass/range_read.cpp — CalcHost's range reads: a rectangle turned into its
// values with this pass's arrays laid over it, the walk over the stored cells
// of a rectangle that aggregates use instead of a list, and the used range
// that clips whole rows and columns.
#include "calc/pass/range_read.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/base/out_of_memory.h"
#include "calc/pass/spill.h"
#include "core/cow.h"
#include "core/exact_repeat.h"
#include "core/huge_pages.h"
#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "functions/lookup/exact_index.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// A formula cell met while walking a rectangle: its place in the row-major
// list and its position. Evaluated after the walk, in walk order.
struct FormulaSpot {
    std::size_t pos;
    std::uint32_t row;
    std::uint32_t col;
};

// Writes the stored cells of `range` into `out` (row-major, every slot
// Empty before); `width` is the range's. A formula cell's slot stays Empty
// and the cell waits in `formulas_met` until the walk is over, since
// evaluating one re-enters the host.
void place_stored(const model::Sheet& sheet, const RangeRef& range, std::size_t width,
                  std::span<Value> out, std::vector<FormulaSpot>& formulas_met) {
    // Copied out, so that writing a slot does not make the loop read them
    // again.
    Value* const first = out.data();
    const std::uint32_t r0 = range.start.row;
    const std::uint32_t c0 = range.start.col;
    const auto place_run = [&](const model::CellRun& run) __attribute__((always_inline)) {
        const std::uint32_t row = run.row(0);
        Value* const row_slots = first + std::size_t{row - r0} * width;
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::CellView cell = run.cell(i);
            Value* const slot = row_slots + (run.col(i) - c0);
            if (cell.has_formula()) [[unlikely]] {
                formulas_met.push_back({std::size_t(slot - first), row, run.col(i)});
            } else if (cell.value.is_number()) {
                // Most cells: made afresh, with no share to count.
                new (slot) Value(Value::number(cell.value.as_number()));
            } else {
                // Over an Empty slot: nothing to release first.
                new (slot) Value(cell.value);
            }
        }
    };
    sheet.cells().for_each_row_run(range, place_run);
}

// The cells of an array anchored at `anchor` (rows × cols) that fall inside
// `range`, or none.
std::optional<RangeRef> array_overlap(const CellKey& anchor, std::uint64_t rows, std::uint64_t cols,
                                      const RangeRef& range) {
    const RangeRef extent = spill_extent(CellRef{anchor.row, anchor.col}, rows, cols);
    if (!extent.intersects(range)) return std::nullopt;
    return RangeRef{
        {std::max(extent.start.row, range.start.row), std::max(extent.start.col, range.start.col)},
        {std::min(extent.end.row, range.end.row), std::min(extent.end.col, range.end.col)}};
}

// Whether a sheet's map of spilled values or blocks is empty: one never
// written is told so without reading the shared empty map it stands for.
template <class Map>
bool spills_none(const Cow<Map>& spilled) noexcept {
    return spilled.use_count() == 0 || spilled->empty();
}

}  // namespace

bool has_spilled_value_in(const model::Sheet& sheet, const RangeRef& range) {
    bool found = false;
    for_each_spilled_value(sheet, range, [&](CellRef, const Value&) {
        found = true;
        return false;
    });
    return found;
}

std::pair<std::uint64_t, std::uint64_t> result_shape(const Value& result) noexcept {
    if (!result.is_array()) return {1, 1};
    const Array& a = result.as_array();
    return {a.full_rows(), a.full_cols()};
}

std::vector<Value> CalcHost::read_range(std::uint64_t sheet, const RangeRef& range) {
    bool met_formula = false;
    return read_range_noting(sheet, range, met_formula);
}

std::vector<Value> CalcHost::read_range_noting(std::uint64_t sheet, const RangeRef& range,
                                               bool& met_formula) {
    const std::size_t width = std::size_t{range.end.col} - range.start.col + 1;
    const std::size_t height = std::size_t{range.end.row} - range.start.row + 1;
    if (sheet >= workbook_->sheets.size()) return std::vector<Value>(height * width);
    const model::Sheet& s = workbook_->sheet(sheet);
    const auto pos_of = [&](std::uint32_t r, std::uint32_t c) {
        return std::size_t{r - range.start.row} * width + (c - range.start.col);
    };

    std::vector<Value> out;
    out.reserve(height * width);
    advise_huge_pages(out.data(), out.capacity() * sizeof(Value));
    out.resize(height * width);
    std::vector<FormulaSpot> formulas_met;
    place_stored(s, range, width, out, formulas_met);
    const auto place_spilled = [&](CellRef at, const Value& v) {
        Value& slot = out[pos_of(at.row, at.col)];
        if (slot.is_empty()) slot = v;
        return true;
    };
    // An array of this pass over the whole range replaces every value
    // spilled there before (the anchor's own cell holds its formula).
    const bool under_pass_array =
        std::ranges::any_of(pass_spills_on(spills, sheet), [&](const auto& spill) {
            const auto [rows, cols] = result_shape(spill.second);
            return spill.second.is_array() &&
                   spill_extent(CellRef{spill.first.row, spill.first.col}, rows, cols)
                       .contains(range);
        });
    if (under_pass_array || (spills_none(s.spill_values) && spills_none(s.spill_blocks))) {
        // Nothing spilled before shows, or nothing was spilled.
    } else if (spilled_columns_meet(sheet, range)) {
        for_each_spilled_value(s, range, place_spilled);
    } else {
        // Block by block, each part's cells in a loop of their own: a whole
        // column spilled is a million of them.
        (void)model::for_each_block_part(
            s, range,
            [&](const RangeRef& spill, const model::SpillBlock& block, const RangeRef& part) {
                const Array& a = block.array.as_array();
                for (std::uint32_t r = part.start.row;; ++r) {
                    Value* slot = &out[pos_of(r, part.start.col)];
                    for (std::uint32_t c = part.start.col;; ++c, ++slot) {
                        const std::size_t ar = r - spill.start.row, ac = c - spill.start.col;
                        if (slot->is_empty() && (ar != 0 || ac != 0))
                            *slot = ar < a.rows && ac < a.cols ? a.at(ar, ac) : a.element(ar, ac);
                        if (c == part.end.col) break;
                    }
                    if (r == part.end.row) break;
                }
                return true;
            });
    }
    met_formula = !formulas_met.empty();
    for (const FormulaSpot& f : formulas_met) out[f.pos] = read_cell(sheet, f.row, f.col);

    // Arrays of this pass replace whatever was there; with two over one cell
    // the later anchor in CellKey order wins.
    bool reads_provisional = false;
    for (const auto& [anchor, result] : pass_spills_on(spills, sheet)) {
        if (anchor.row > range.end.row) break;  // anchors come row by row
        const auto [rows, cols] = result_shape(result);
        const std::optional<RangeRef> part = array_overlap(anchor, rows, cols, range);
        if (!part) continue;
        if (iterative && provisional.contains(anchor)) reads_provisional = true;
        if (!result.is_array()) continue;
        const Array& a = result.as_array();
        for (std::uint32_t r = part->start.row;; ++r) {
            Value* slot = &out[pos_of(r, part->start.col)];
            for (std::uint32_t c = part->start.col;; ++c, ++slot) {
                const std::size_t ar = r - anchor.row, ac = c - anchor.col;
                if (ar != 0 || ac != 0)
                    *slot = ar < a.rows && ac < a.cols ? a.at(ar, ac) : a.element(ar, ac);
                if (c == part->end.col) break;
            }
            if (r == part->end.row) break;
        }
    }
    if (reads_provisional) read_provisional = true;
    return out;
}

bool CalcHost::visit_range_values(std::uint64_t sheet, const RangeRef& range,
                                  ValueVisitor visitor) {
    return visit_range_batches(sheet, range, [&](std::span<const Value* const> batch) {
        for (const Value* v : batch) {
            if (!visitor(*v)) return false;
        }
        return true;
    });
}

bool CalcHost::visit_range_batches(std::uint64_t sheet, const RangeRef& range,
                                   ValueBatchVisitor visitor) {
    if (sheet >= workbook_->sheets.size()) return false;
    if (share_every_range && !plain_evaluation(SpeedDevice::SharedRangeBatches))
        if (const std::optional<Value> kept = kept_range(sheet, range)) {
            // The array read for the range already, so the cells are not
            // walked again: no formula cell is among them, and its values
            // with the empty ones left out are what a walk hands over (a
            // walk also hands a stored empty cell, which no visitor counts;
            // where a walk would be declined for a spilled value, its
            // caller reads this very array instead).
            const std::vector<Value>& data = kept->as_array().data;
            constexpr std::size_t kBatch = 256;
            std::array<const Value*, kBatch> batch;
            std::size_t held = 0;
            for (const Value& v : data) {
                if (v.is_empty()) continue;
                batch[held] = &v;
                if (++held == kBatch) {
                    if (!visitor(std::span<const Value* const>(batch.data(), held))) return true;
                    held = 0;
                }
            }
            if (held > 0) (void)visitor(std::span<const Value* const>(batch.data(), held));
            return true;
        }
    const model::Sheet& s = workbook_->sheet(sheet);
    if (!pass_spills_on(spills, sheet).empty()) return false;
    // Spilled values are looked for only as far as a read of the range
    // reaches (what a declined walk reads instead is clipped so too): a
    // whole column spilled beside the range is not walked for it. The cheap
    // test comes first: on a sheet without spilled values nothing is looked
    // for, and the reach is not worked out.
    if (!spills_none(s.spill_blocks) ||
        (!spills_none(s.spill_values) && spilled_columns_meet(sheet, range)))
        if (const std::optional<RangeRef> reach = sheet_used_range_over(sheet, range);
            reach && reach->end.row >= range.start.row && reach->end.col >= range.start.col &&
            has_spilled_value_in(s, RangeRef{range.start,
                                             {std::min(range.end.row, reach->end.row),
                                              std::min(range.end.col, reach->end.col)}}))
            return false;
    // One walk: stored values go to the visitor as they come, and each
    // formula cell is evaluated where it is met, in the same row-major order
    // as a walk that evaluated them all first. After the visitor stops, the
    // remaining formula cells are still evaluated, so the pass's evaluations
    // (and the circular references they find) do not depend on where it
    // stopped. An array spilled by one of them means the stored cells do not
    // tell the whole story: the walk is then declined after the fact.
    constexpr std::size_t kBatch = 256;
    std::array<const Value*, kBatch> batch;
    std::size_t held = 0;
    bool visiting = true;
    const auto flush = [&] {
        if (visiting && held > 0)
            visiting = visitor(std::span<const Value* const>(batch.data(), held));
        held = 0;
    };
    s.cells().for_each_run(range, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::CellView cell = run.cell(i);
            if (cell.has_formula()) [[unlikely]] {
                flush();
                const Value v = read_cell(sheet, run.row(i), run.col(i));
                const Value* one[1] = {&v};
                if (visiting) visiting = visitor(one);
            } else if (visiting) {
                batch[held] = &cell.value;
                if (++held == kBatch) flush();
            }
        }
    });
    flush();
    return pass_spills_on(spills, sheet).empty();
}

bool CalcHost::overlaps_pass_array(std::uint64_t sheet, const RangeRef& range) const {
    // An array of this pass over the rectangle changes what a read gives
    // from the moment it is placed: such a rectangle is read afresh.
    for (const auto& [anchor, result] : pass_spills_on(spills, sheet)) {
        if (anchor.row > range.end.row) break;  // anchors come row by row
        const auto [r, c] = result_shape(result);
        if (array_overlap(anchor, r, c, range)) return true;
    }
    return false;
}

std::optional<Value> CalcHost::kept_range(std::uint64_t sheet, const RangeRef& range) {
    if (overlaps_pass_array(sheet, range)) return std::nullopt;
    return find_kept(sheet, range);
}

std::optional<Value> CalcHost::find_kept(std::uint64_t sheet, const RangeRef& range) {
    if (borrowed_cache == nullptr) return shared.find(sheet, range);
    for (const FoundRange& found : found_ranges_)
        if (found.sheet == sheet && found.range == range) return found.array;
    std::optional<Value> kept = borrowed_cache->find(sheet, range);
    if (kept && found_ranges_.size() < kMaxFoundRanges)
        found_ranges_.push_back(
            FoundRange{sheet, range, *kept, borrowed_cache->indexes_of(kept->as_array())});
    return kept;
}

functions::SharedIndexes* CalcHost::indexes_of(const Array& array) {
    for (const FoundRange& found : found_ranges_)
        if (&found.array.as_array() == &array) return found.indexes;
    return cache().indexes_of(array);
}

std::optional<Value> CalcHost::shared_range(std::uint64_t sheet, const RangeRef& range) {
    if (plain_evaluation(SpeedDevice::SharedRange)) return std::nullopt;
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if ((!share_every_range && rows * cols < kMinSharedRangeCells) ||
        sheet >= workbook_->sheets.size())
        return std::nullopt;
    if (overlaps_pass_array(sheet, range)) return std::nullopt;
    if (std::optional<Value> kept = find_kept(sheet, range)) return kept;
    const PassCache::Sighting sighting = cache().note_reading(sheet, range);
    if (sighting == PassCache::Sighting::Refused ||
        (sighting == PassCache::Sighting::First && !share_every_range))
        return std::nullopt;
    // Only constants: a formula cell's value is the pass's to decide (it may
    // be cut off and evaluated again), so a rectangle holding one is never
    // kept.
    if (share_every_range) {
        // Every range is kept from its first read: a second walk only to
        // look for formula cells would cost as much as the read it spares.
        // The read finds them itself; an evaluate-only host evaluates none,
        // so reading before knowing changes nothing.
        bool met_formula = false;
        std::vector<Value> values = read_range_noting(sheet, range, met_formula);
        if (met_formula) {
            cache().refuse(sheet, range);
            return std::nullopt;
        }
        std::optional<Array> array = Array::from_vec(rows, cols, std::move(values));
        if (!array) return std::nullopt;
        return cache().keep(sheet, range, Value::from_array(std::move(*array)));
    }
    const model::Sheet& s = workbook_->sheet(sheet);
    bool constants = true;
    s.cells().for_each_run(range, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size() && constants; ++i)
            constants = !run.cell(i).has_formula();
    });
    if (!constants) {
        cache().refuse(sheet, range);
        return std::nullopt;
    }
    std::optional<Array> array = Array::from_vec(rows, cols, read_range(sheet, range));
    if (!array) return std::nullopt;
    return cache().keep(sheet, range, Value::from_array(std::move(*array)));
}

std::optional<Value> CalcHost::shared_range_with_rest(std::uint64_t sheet, const RangeRef& stored,
                                                      std::size_t more_rows,
                                                      std::size_t more_cols) {
    if (plain_evaluation(SpeedDevice::SharedRangeWithRest)) return std::nullopt;
    if (overlaps_pass_array(sheet, stored)) return std::nullopt;
    std::optional<Value> kept = find_kept(sheet, stored);
    if (!kept) return std::nullopt;
    return cache().keep_with_rest(sheet, stored, more_rows, more_cols, std::move(*kept));
}

namespace {

// The numbers among `values` added in order from -0, as SUM adds the
// elements of an array (text, logicals and blanks left out).
double sum_of_numbers(const std::vector<Value>& values) noexcept {
    double sum = -0.0;
    for (const Value& v : values)
        if (v.is_number()) sum += v.as_number();
    return sum;
}

}  // namespace

std::optional<Value> CalcHost::range_over_block(std::uint64_t sheet, const RangeRef& range) {
    if (plain_evaluation(SpeedDevice::RangeOverBlock)) return std::nullopt;
    if (sheet >= workbook_->sheets.size()) return std::nullopt;
    const model::Sheet& s = workbook_->sheet(sheet);
    // The rows of the range below `stored_end` when an array over `cover`
    // spans every column of the range down to its last row.
    const auto tail_of = [&](const RangeRef& cover,
                             std::uint64_t stored_end) -> std::optional<RangeRef> {
        if (cover.start.col > range.start.col || cover.end.col < range.end.col ||
            cover.end.row < range.end.row)
            return std::nullopt;
        const std::uint64_t first = std::max<std::uint64_t>(
            {stored_end + 1, cover.start.row, std::uint64_t{range.start.row} + 1});
        if (first > range.end.row) return std::nullopt;
        return RangeRef{{static_cast<std::uint32_t>(first), range.start.col}, range.end};
    };
    std::optional<RangeRef> tail;
    Value rest;
    bool rest_provisional = false;
    if (overlaps_pass_array(sheet, range)) {
        // An array of this pass replaces whatever showed where it lies: the
        // one over the range, standing there alone.
        std::size_t over = 0;
        for (const auto& [anchor, result] : pass_spills_on(spills, sheet)) {
            if (anchor.row > range.end.row) break;  // anchors come row by row
            const auto [rows, cols] = result_shape(result);
            if (!array_overlap(anchor, rows, cols, range)) continue;
            if (++over > 1 || !result.is_array() || !result.as_array().uniform_rest())
                return std::nullopt;
            const Array& a = result.as_array();
            tail = tail_of(spill_extent(CellRef{anchor.row, anchor.col}, rows, cols),
                           std::uint64_t{anchor.row} + a.rows - 1);
            rest = a.rest();
            rest_provisional = iterative && provisional.contains(anchor);
        }
    } else if (!s.spill_blocks->empty()) {
        (void)model::for_each_block_part(
            s, range,
            [&](const RangeRef& spill, const model::SpillBlock& block, const RangeRef& part) {
                tail = tail_of(part, block.stored(spill).end.row);
                if (!tail) return true;
                // Kept blocks have one rest: finish_value stores an array
                // whose rests differ by column whole.
                rest = block.array.as_array().rest();
                return false;
            });
        // Nothing else shows there: no stored cell (a blocked spill shows no
        // block, but a cell holding a formula's Empty would hide one), no
        // other block, no spilled value.
        if (tail) {
            bool other = false;
            s.cells().for_each_run(
                *tail, [&](const model::CellRun& run) { other = other || run.size() > 0; });
            std::size_t blocks = 0;
            (void)model::for_each_block_part(
                s, *tail, [&](const RangeRef&, const model::SpillBlock&, const RangeRef&) {
                    return ++blocks < 2;
                });
            const model::SpillValues& spilled = *s.spill_values;
            for (auto it = spilled.lower_bound(tail->start);
                 !other && it != spilled.end() && it->first.row <= tail->end.row; ++it)
                other = it->first.col >= tail->start.col && it->first.col <= tail->end.col;
            if (other || blocks != 1) return std::nullopt;
        }
    }
    if (!tail || (std::uint64_t{tail->end.row} - tail->start.row + 1) *
                         (std::uint64_t{tail->end.col} - tail->start.col + 1) <
                     kMinSharedRangeCells)
        return std::nullopt;
    const RangeRef head{range.start, {tail->start.row - 1, range.end.col}};
    const std::size_t head_rows = std::size_t{head.end.row} - head.start.row + 1;
    const std::size_t cols = std::size_t{range.end.col} - range.start.col + 1;
    const std::size_t more_rows = std::size_t{range.end.row} - head.end.row;
    std::optional<Array> array = Array::from_vec(head_rows, cols, read_range(sheet, head));
    if (!array) return std::nullopt;
    // A rest that is a number other than zero, added once for all its
    // cells, could round otherwise than added cell by cell: it is taken so
    // only where no partial sum rounds (whole numbers, most often).
    if (rest.is_number() && rest.as_number() != 0.0 &&
        !repeated_sum_is_exact(sum_of_numbers(array->data), rest.as_number(),
                               std::uint64_t{more_rows} * cols))
        return std::nullopt;
    if (rest_provisional) read_provisional = true;
    return with_rest(Value::from_array(std::move(*array)), more_rows, 0, std::move(rest));
}

Value CalcHost::summary_of_range(std::uint64_t sheet, const RangeRef& range, const void* what,
                                 std::string_view values, FunctionRef<Value()> compute) {
    if (plain_evaluation(SpeedDevice::RangeSummary)) return compute();
    // Smaller ranges cost less to walk again than to look up.
    const std::uint64_t cells =
        std::uint64_t{range.end.row - range.start.row + 1} * (range.end.col - range.start.col + 1);
    if (cells < kMinSharedRangeCells) return compute();
    // Kept only where the cells read cannot read otherwise later in the
    // pass: no cell evaluated outside the formulas, and no array of this
    // pass over the rectangle (one placed later is checked before each use).
    // In iterative mode the rounds over cycles evaluate again only the
    // provisional cells: a summary that read none of them stays true.
    if (sheet >= workbook_->sheets.size() || memo.has_others() || pending.has_others())
        return compute();
    if (overlaps_pass_array(sheet, range))
        return summary_under_pass_arrays(sheet, range, what, values, compute);
    // A worker leaves a large range holding formula cells of the pass to the
    // pass's own host, which works it out once for all: walked here, each
    // call would read it in full only to find a cell not finished yet (and
    // a summary made from cells a worker finished would let the pass's host
    // skip reading them at their turn).
    if (worker && formulas->any_in(sheet, range)) {
        ++unsettled_reads_;
        spoiled = true;
        return Value::error(ErrorKind::Calc);
    }
    if (summaries_closed(sheet, range, what)) return compute();
    if (std::optional<Value> kept = cache().find_summary(sheet, range, what, values)) return *kept;
    const SummaryWatch watch = start_summary_watch();
    Value made = compute();
    if (!summary_may_be_kept(watch, made) || overlaps_pass_array(sheet, range)) return made;
    if (cache().keep_summary(sheet, range, what, values, made) &&
        closed_summaries_.size() < kMaxClosedSummaries) {
        try {
            closed_summaries_.push_back(ClosedSummary{sheet, range, what});
        } catch (const std::bad_alloc&) {
            // Asked of the cache each time instead.
        }
    }
    return made;
}

CalcHost::SummaryWatch CalcHost::start_summary_watch() {
    return SummaryWatch{unsettled_reads_, spoiled, stack_overflowed,
                        std::exchange(read_provisional, false)};
}

bool CalcHost::summary_may_be_kept(const SummaryWatch& watch, const Value& made) {
    const bool made_provisional = read_provisional;
    read_provisional = watch.provisional || made_provisional;
    // A computation that ran out of memory shows the error that stands for
    // it, which another call might not meet: such a value is not kept.
    return unsettled_reads_ == watch.unsettled && spoiled == watch.spoiled &&
           stack_overflowed == watch.overflowed && !(iterative && made_provisional) &&
           !(made.is_error() && made.as_error() == kOutOfMemoryError);
}

Value CalcHost::summary_under_pass_arrays(std::uint64_t sheet, const RangeRef& range,
                                          const void* what, std::string_view values,
                                          FunctionRef<Value()> compute) {
    // An edit evaluates again the arrays its readers read: the rectangle
    // under them reads the same for every reader until an array of the pass
    // is placed, replaced or taken away, so it is worked out once for them
    // all, as a full recalculation works it out once over the stored block.
    // A speed device inside summary_of_range: the plain-evaluation switch at
    // that door closes it too.
    if (worker) return compute();
    for (const ArraySummary& kept : array_summaries_)
        if (kept.changes == spill_changes && kept.what == what && kept.sheet == sheet &&
            kept.range == range && kept.values == values)
            return kept.made;
    const std::uint64_t changes = spill_changes;
    const SummaryWatch watch = start_summary_watch();
    Value made = compute();
    if (!summary_may_be_kept(watch, made) || spill_changes != changes) return made;
    try {
        // One a rectangle and computation: an older one's arrays are gone.
        std::erase_if(array_summaries_, [&](const ArraySummary& old) {
            return old.what == what && old.sheet == sheet && old.range == range &&
                   old.values == values;
        });
        if (array_summaries_.size() < kMaxArraySummaries)
            array_summaries_.push_back(
                ArraySummary{sheet, range, what, std::string(values), changes, made});
    } catch (const std::bad_alloc&) {
        // Worked out again at the next call.
    }
    return made;
}

bool CalcHost::summaries_closed(std::uint64_t sheet, const RangeRef& range,
                                const void* what) const {
    for (const ClosedSummary& closed : closed_summaries_)
        if (closed.what == what && closed.sheet == sheet && closed.range == range) return true;
    return false;
}

std::optional<std::optional<std::size_t>> CalcHost::find_in_stored_keys(
    std::uint64_t sheet, const RangeRef& keys, bool down, const Value& wanted, bool backward) {
    if (plain_evaluation(SpeedDevice::StoredKeysSearch)) return std::nullopt;
    const KeyStretch range =
        down ? KeyStretch{keys.start.row, keys.end.row} : KeyStretch{keys.start.col, keys.end.col};
    if (range.size() < kMinSharedRangeCells || sheet >= workbook_->sheets.size())
        return std::nullopt;
    const std::uint32_t line = down ? keys.start.col : keys.start.row;
    const model::CellStore& store = workbook_->sheet(sheet).cells();
    const auto read = [&](const KeyStretch& stretch) {
        const RangeRef area = down ? RangeRef{{stretch.first, line}, {stretch.last, line}}
                                   : RangeRef{{line, stretch.first}, {line, stretch.last}};
        // The cells stay where they are stored: the workbook does not change
        // while the pass and its cache live.
        static const Value blank;
        std::vector<const Value*> values(stretch.size(), &blank);
        store.for_each_row_run(area, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i)
                values[(down ? run.row(i) : run.col(i)) - stretch.first] = &run.cell(i).value;
        });
        return values;
    };
    if (const std::shared_ptr<const StretchIndex> index =
            cache().stretch_index(sheet, down, line, range, read))
        return index->find(wanted, backward, range);
    // A range that overlaps a kept index but for a few cells before or after
    // it (lookups over ranges that each end a row lower, or start a row
    // higher) is answered from the index and from indexes of its own over
    // those few cells, rather than read whole and indexed for this call
    // alone.
    const std::shared_ptr<const StretchIndex> kept =
        cache().index_overlapping(sheet, down, line, range);
    if (!kept) return std::nullopt;
    const KeyStretch within{std::max(range.first, kept->stretch.first),
                            std::min(range.last, kept->stretch.last)};
    const std::uint64_t before = within.first - range.first;
    const std::uint64_t after = range.last - within.last;
    if ((before + after) * kMaxPastIndexShare > kept->stretch.size()) return std::nullopt;
    // Each part's first match, counted from the range's first position.
    const auto in_cells = [&](std::uint32_t first,
                              std::uint64_t count) -> std::optional<std::size_t> {
        if (count == 0) return std::nullopt;
        const KeyStretch part{first, static_cast<std::uint32_t>(first + count - 1)};
        const std::optional<std::size_t> at =
            functions::ExactIndex(read(part)).find_between(wanted, backward, 0, count - 1);
        if (!at) return std::nullopt;
        return *at + (first - range.first);
    };
    const auto in_kept = [&]() -> std::optional<std::size_t> {
        const std::optional<std::size_t> at = kept->find(wanted, backward, within);
        if (!at) return std::nullopt;
        return *at + before;
    };
    std::optional<std::size_t> found;
    if (backward) {
        found = in_cells(within.last + 1, after);
        if (!found) found = in_kept();
        if (!found) found = in_cells(range.first, before);
    } else {
        found = in_cells(range.first, before);
        if (!found) found = in_kept();
        if (!found) found = in_cells(within.last + 1, after);
    }
    return found;
}

std::optional<RangeRef> CalcHost::sheet_used_range(std::uint64_t sheet) {
    const auto cached = used_ranges.find(sheet);
    if (cached != used_ranges.end()) return cached->second;
    std::optional<RangeRef> used;
    if (sheet < workbook_->sheets.size()) used = workbook_->sheet(sheet).used_range();
    used_ranges.emplace(sheet, used);
    return used;
}

namespace {

// Below this many spilled values a walk of the rows a read spans costs less
// than finding the map's columns.
constexpr std::size_t kManySpilledValues = 4096;

std::vector<bool> columns_of(const model::SpillValues& values) {
    std::vector<bool> columns(kMaxCols, false);
    for (const auto& entry : values) columns[entry.first.col] = true;
    return columns;
}

}  // namespace

void CalcHost::find_spilled_columns() {
    for (std::uint64_t sheet = 0; sheet < workbook_->sheets.size(); ++sheet) {
        const model::SpillValues& values = *workbook_->sheet(sheet).spill_values;
        if (values.size() < kManySpilledValues || spilled_columns.contains(sheet)) continue;
        try {
            spilled_columns.emplace(sheet, columns_of(values));
        } catch (const std::bad_alloc&) {
            return;  // the workers walk the maps' rows instead
        }
    }
}

bool CalcHost::spilled_columns_meet(std::uint64_t sheet, const RangeRef& range) {
    const model::SpillValues& values = *workbook_->sheet(sheet).spill_values;
    if (values.size() < kManySpilledValues) return !values.empty();
    const std::vector<bool>* columns = nullptr;
    if (borrowed_spilled_columns != nullptr) {
        const auto found = borrowed_spilled_columns->find(sheet);
        if (found == borrowed_spilled_columns->end()) return true;
        columns = &found->second;
    } else {
        auto found = spilled_columns.find(sheet);
        if (found == spilled_columns.end())
            found = spilled_columns.emplace(sheet, columns_of(values)).first;
        columns = &found->second;
    }
    const std::uint32_t last = std::min(range.end.col, kLastCol);
    for (std::uint32_t c = range.start.col; c <= last; ++c)
        if ((*columns)[c]) return true;
    return false;
}

std::optional<RangeRef> CalcHost::sheet_used_range_over(std::uint64_t sheet, const RangeRef& over) {
    if (sheet >= workbook_->sheets.size()) return std::nullopt;
    const model::Sheet& s = workbook_->sheet(sheet);
    if (s.spill_ranges->empty() || plain_evaluation(SpeedDevice::UsedRangeOverSpills))
        return sheet_used_range(sheet);
    auto cached = cell_extents.find(sheet);
    if (cached == cell_extents.end())
        cached = cell_extents.emplace(sheet, s.cells().extent()).first;
    std::optional<RangeRef> used = cached->second;
    for (const auto& [range, anchor] : *s.spill_ranges) {
        // Ranges come by start row: none further on meets `over`.
        if (range.start.row > over.end.row) break;
        if (!range.intersects(over)) continue;
        used = used ? RangeRef{{std::min(used->start.row, range.start.row),
                                std::min(used->start.col, range.start.col)},
                               {std::max(used->end.row, range.end.row),
                                std::max(used->end.col, range.end.col)}}
                    : range;
    }
    return used;
}

}  // namespace calvix::calc
