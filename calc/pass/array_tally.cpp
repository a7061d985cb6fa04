// calc/pass/array_tally.cpp — counting what the legacy array formulas store,
// admitting and refusing their results, and the refused ones tried again.
#include "calc/pass/array_tally.h"

#include <algorithm>
#include <limits>
#include <utility>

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

}  // namespace

std::map<CellKey, std::uint64_t> stored_array_elements(const model::Workbook& workbook) {
    std::map<CellKey, std::uint64_t> out;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const model::Sheet& sheet = workbook.sheet(s);
        for (const auto& [range, anchor] : *sheet.spill_ranges) {
            // A dynamic array's spill is none of the bound's.
            if (range.start != anchor || !holds_array_formula(sheet, anchor, range)) continue;
            const auto rest = sheet.spill_rests->find(range);
            const std::uint64_t n =
                cells_of(rest != sheet.spill_rests->end() ? rest->second.stored : range);
            out.emplace(CellKey{s, anchor.row, anchor.col}, n);
        }
    }
    return out;
}

ArrayTally::ArrayTally(const model::Workbook& workbook, std::uint64_t limit, RefusedArrays refused)
    : workbook_(&workbook), limit_(limit), refused_(std::move(refused)) {
    least_wanted_ = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [key, r] : refused_) least_wanted_ = std::min(least_wanted_, r.elements);
}

void ArrayTally::count() {
    if (counted_) return;
    counts_ = stored_array_elements(*workbook_);
    total_ = 0;
    for (const auto& [key, n] : counts_) total_ += n;
    counted_ = true;
}

void ArrayTally::set_count(const CellKey& key, std::uint64_t elements) {
    const auto it = counts_.find(key);
    const std::uint64_t before = it != counts_.end() ? it->second : 0;
    total_ = total_ - before + elements;
    if (elements == 0) {
        if (it != counts_.end()) counts_.erase(it);
    } else if (it != counts_.end()) {
        it->second = elements;
    } else {
        counts_.emplace(key, elements);
    }
}

bool ArrayTally::admit(const CellKey& key, std::uint64_t elements) {
    count();
    const auto it = counts_.find(key);
    const std::uint64_t own = it != counts_.end() ? it->second : 0;
    const std::uint64_t others = total_ - own;
    if (elements > limit_ - std::min(others, limit_)) return false;
    set_count(key, elements);
    if (!refused_.empty()) refused_.erase(key);
    return true;
}

void ArrayTally::refuse(const CellKey& key, const RangeRef& range, std::uint64_t wanted,
                        std::uint64_t stored) {
    count();
    set_count(key, stored);
    least_wanted_ = std::min(least_wanted_, wanted);
    refused_.insert_or_assign(key, RefusedArray{range, wanted});
}

void ArrayTally::retry_seeds(std::vector<CellKey>& seeds) {
    // A formula wanting more than the bound alone is never worth a look.
    if (refused_.empty() || least_wanted_ > limit_) return;
    count();
    const std::uint64_t free = room();
    if (free < least_wanted_) return;
    least_wanted_ = std::numeric_limits<std::uint64_t>::max();
    for (auto it = refused_.begin(); it != refused_.end();) {
        const auto& [key, refused] = *it;
        const bool there = key.sheet < workbook_->sheets.size() &&
                           holds_array_formula(workbook_->sheet(key.sheet),
                                               CellRef{key.row, key.col}, refused.range);
        if (!there) {
            it = refused_.erase(it);
            continue;
        }
        // Once a run: a formula the room went to another before it has its
        // next try in the next run, and one the passes leave out (its text
        // does not parse) sends no run round and round.
        if (refused.elements <= free && retried_.insert(key).second) seeds.push_back(key);
        least_wanted_ = std::min(least_wanted_, refused.elements);
        ++it;
    }
}

}  // namespace calvix::calc
