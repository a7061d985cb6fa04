// calc/pass/array_tally.cpp — counting what the legacy array formulas store,
// admitting and refusing their results, and the refused ones tried again.
#include "calc/pass/array_tally.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "calc/pass/spill.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

std::uint64_t cells_of(const RangeRef& r) noexcept {
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// The legacy array formula of the cell, when it fills `range` from there.
bool holds_array_formula(const model::Sheet& sheet, CellRef anchor, const RangeRef& range) {
    model::CellPtr cell = sheet.cells().get(anchor.row, anchor.col);
    if (cell == nullptr || !cell->has_formula()) return false;
    const RangeRef* array = cell->formula->array();
    return array != nullptr && *array == range;
}

// What the spill `range` keeps: its stored block when the sheet keeps the
// array whole (a rest standing for the others), else every cell.
std::uint64_t kept_cells(const model::Sheet& sheet, const RangeRef& range) {
    const auto block = sheet.spill_blocks->find(range);
    return cells_of(block != sheet.spill_blocks->end() ? block->second.stored(range) : range);
}

// What the spill of the formula at `key` keeps, when it is the formula's
// legacy array spill.
std::uint64_t spill_kept_at(const model::Workbook& workbook, const CellKey& key) {
    if (key.sheet >= workbook.sheets.size()) return 0;
    const model::Sheet& sheet = workbook.sheet(key.sheet);
    const CellRef anchor{key.row, key.col};
    if (sheet.spill_ranges->empty()) return 0;
    const std::optional<RangeRef> range = stored_spill_range(sheet, anchor);
    if (!range || !holds_array_formula(sheet, anchor, *range)) return 0;
    return kept_cells(sheet, *range);
}

}  // namespace

void recount_changed(ArrayCounts& counts, const model::Workbook& workbook,
                     std::span<const CellKey> changed) {
    for (const CellKey& key : changed) {
        if (const std::uint64_t* n = counts.counts.find(key)) {
            counts.total -= *n;
            counts.counts.erase(key);
        }
        if (const std::uint64_t n = spill_kept_at(workbook, key); n != 0) {
            counts.counts.insert(key, n);
            counts.total += n;
        }
    }
}

std::map<CellKey, std::uint64_t> stored_array_elements(const model::Workbook& workbook) {
    std::map<CellKey, std::uint64_t> out;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const model::Sheet& sheet = workbook.sheet(s);
        for (const auto& [range, anchor] : *sheet.spill_ranges) {
            // A dynamic array's spill is none of the bound's.
            if (range.start != anchor || !holds_array_formula(sheet, anchor, range)) continue;
            out.emplace(CellKey{s, anchor.row, anchor.col}, kept_cells(sheet, range));
        }
    }
    return out;
}

ArrayTally::ArrayTally(const model::Workbook& workbook, std::uint64_t limit, RefusedArrays refused,
                       std::optional<ArrayCounts> counted)
    : workbook_(&workbook), limit_(limit), refused_(std::move(refused)) {
    if (counted) {
        // The refused formulas are those the counts were left with, less
        // the ones an edit took away: the least they wanted still bounds.
        started_ = true;
        exact_ = true;
        counts_ = std::move(counted->counts);
        total_ = counted->total;
        least_wanted_ = counted->least_wanted;
        return;
    }
    least_wanted_ = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [key, r] : refused_) least_wanted_ = std::min(least_wanted_, r.elements);
}

std::optional<ArrayCounts> ArrayTally::take_counts(std::uint64_t generation) {
    if (!exact_) return std::nullopt;
    return ArrayCounts{std::move(counts_), total_, least_wanted_, generation};
}

void ArrayTally::start() {
    if (started_) return;
    started_ = true;
    // Each legacy spill keeps its anchor (one spill range) and its other
    // stored cells (spilled values, or the block of an array kept whole):
    // the sheets' maps hold at least as many. Blocks are few (only large
    // arrays are kept whole), so summing them costs little.
    total_ = 0;
    for (const model::SheetPtr& sheet : workbook_->sheets) {
        total_ += sheet->spill_values->size() + sheet->spill_ranges->size();
        for (const auto& [range, block] : *sheet->spill_blocks)
            total_ += cells_of(block.stored(range));
    }
}

void ArrayTally::count() {
    if (exact_) return;
    started_ = true;
    // What the run decided stands; every other formula counts as its spill
    // keeps it (what an earlier pass of the run wrote back it decided).
    CellTable<std::uint64_t> decided = std::exchange(counts_, {});
    for (const auto& [key, n] : stored_array_elements(*workbook_))
        if (n != 0 && !decided.contains(key)) counts_.insert(key, n);
    decided.for_each([&](const CellKey& key, std::uint64_t n) {
        if (n != 0) counts_.insert(key, n);
    });
    total_ = 0;
    counts_.for_each([&](const CellKey&, std::uint64_t n) { total_ += n; });
    exact_ = true;
}

std::uint64_t ArrayTally::count_of(const CellKey& key) const {
    if (const std::uint64_t* n = counts_.find(key)) return *n;
    return spill_count_of(key);
}

std::uint64_t ArrayTally::spill_count_of(const CellKey& key) const {
    return exact_ ? 0 : spill_kept_at(*workbook_, key);
}

void ArrayTally::set_count(const CellKey& key, std::uint64_t elements) {
    // One walk of the map finds the count and sets it: a sheet of a million
    // refused formulas walks it a few times each.
    const auto [count, added] = counts_.insert(key, 0);
    const std::uint64_t was = added ? spill_count_of(key) : *count;
    total_ = total_ - was + elements;
    if (elements == 0 && exact_)
        counts_.erase(key);
    else
        *count = elements;
}

bool ArrayTally::fits(std::uint64_t own, std::uint64_t elements) const {
    const std::uint64_t others = total_ - own;
    return elements <= limit_ - std::min(others, limit_);
}

bool ArrayTally::admit(const CellKey& key, std::uint64_t elements) {
    start();
    // A result that stores no more than the formula holds now keeps its
    // place, however far the others are past the bound (a refused formula's
    // #NUM! counts among them): only its own growth can refuse it.
    const std::uint64_t own = count_of(key);
    if (elements > own && !fits(own, elements)) {
        // Past the bound above the sum: the sum itself decides (once
        // counted, the sum is what just refused it).
        if (exact_) return false;
        count();
        if (!fits(count_of(key), elements)) return false;
    }
    set_count(key, elements);
    forget_refused(key);
    return true;
}

void ArrayTally::refuse(const CellKey& key, const RangeRef& range, std::uint64_t wanted,
                        std::uint64_t stored) {
    start();
    set_count(key, stored);
    least_wanted_ = std::min(least_wanted_, wanted);
    // Refused in the cells' order, each goes in after the last without a
    // search (any other key is searched for).
    refused_.insert_or_assign(refused_.end(), key, RefusedArray{range, wanted});
    changed_refused_.push_back(key);
}

void ArrayTally::stores_nothing(const CellKey& key) {
    start();
    set_count(key, 0);
    forget_refused(key);
}

void ArrayTally::forget_refused(const CellKey& key) {
    if (!refused_.empty() && refused_.erase(key) != 0) changed_refused_.push_back(key);
}

void ArrayTally::retry_seeds(std::vector<CellKey>& seeds) {
    // A formula wanting more than the bound alone is never worth a look.
    if (refused_.empty() || least_wanted_ > limit_) return;
    // The room that a bound above the sum leaves may hold fewer of them
    // than the sum's own.
    count();
    const std::uint64_t free = room();
    if (free < least_wanted_) return;
    // What the formulas seeded so far would take, as they last wanted: a
    // million refused formulas that each would fit are not all evaluated
    // again for room that holds a few of them, nor looked at once the room
    // left holds none (the least they want is known). A walk to the end
    // learns that least anew.
    std::uint64_t left = free;
    std::uint64_t least_seen = std::numeric_limits<std::uint64_t>::max();
    auto it = refused_.begin();
    for (; it != refused_.end() && left >= least_wanted_;) {
        const auto& [key, refused] = *it;
        const bool there = key.sheet < workbook_->sheets.size() &&
                           holds_array_formula(workbook_->sheet(key.sheet),
                                               CellRef{key.row, key.col}, refused.range);
        if (!there) {
            changed_refused_.push_back(key);
            it = refused_.erase(it);
            continue;
        }
        // Again in the same run only for more room than it was tried with:
        // one the passes leave out (its text does not parse), or whose
        // result grows each time, sends no run round and round, and one
        // the room went to another before it still has its try while the
        // run frees more.
        if (refused.elements <= left) {
            const auto [tried, first] = retried_.insert(key, free);
            if (first || free > *tried) {
                *tried = free;
                seeds.push_back(key);
                left -= refused.elements;
            }
        }
        least_seen = std::min(least_seen, refused.elements);
        ++it;
    }
    if (it == refused_.end()) least_wanted_ = least_seen;
}

}  // namespace calvix::calc
