// formats/xlsx/write/spilled_cells.cpp — the cells spills show, row by row.
#include "formats/xlsx/write/spilled_cells.h"

#include <algorithm>

#include "core/limits.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {

namespace {

// The entries a walk steps over before it looks its cell up instead.
constexpr int kHintSteps = 8;

// A min-heap order of walks by their next cell.
template <class Walks>
auto later(const Walks& walks) {
    return [&walks](std::size_t a, std::size_t b) { return walks[b].at < walks[a].at; };
}

}  // namespace

SpilledCells::SpilledCells(const model::Sheet& sheet, std::uint64_t budget)
    : sheet_(sheet), budget_(budget) {
    walks_.reserve(sheet.spill_ranges->size());
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        if (range.start == range.end || !range.start.on_grid()) continue;
        // A legacy array whose ref lies elsewhere than its formula's cell
        // fills the block its formula's cell starts: a reader takes the
        // cells of the ref as the array's and a value anywhere else as a
        // cell's own, which would keep the array from being placed once the
        // file is opened again. Its block is the calculation's to fill again.
        if (const model::CellPtr cell = sheet.cells().get(anchor.row, anchor.col);
            cell && cell->formula && cell->formula->array() && *cell->formula->array() != range)
            continue;
        RangeRef on_grid = range;
        on_grid.end.row = std::min(on_grid.end.row, kLastRow);
        on_grid.end.col = std::min(on_grid.end.col, kLastCol);
        const auto block = sheet.spill_blocks->find(range);
        walks_.push_back(Walk{on_grid, anchor,
                              block == sheet.spill_blocks->end() ? nullptr : &block->second,
                              on_grid.start, sheet.spill_values->lower_bound(on_grid.start)});
        push(walks_.size() - 1);
    }
}

void SpilledCells::push(std::size_t index) {
    heap_.push_back(index);
    std::push_heap(heap_.begin(), heap_.end(), later(walks_));
}

bool SpilledCells::step(Walk& walk) noexcept {
    if (walk.at.col < walk.range.end.col) {
        ++walk.at.col;
        return true;
    }
    if (walk.at.row == walk.range.end.row) return false;
    ++walk.at.row;
    walk.at.col = walk.range.start.col;
    return true;
}

const Value* SpilledCells::shown(Walk& walk) const {
    if (walk.at == walk.anchor) return nullptr;
    const Value* value = nullptr;
    if (walk.block) {
        value = &walk.block->at(walk.range, walk.at.row, walk.at.col);
    } else {
        // A few steps from the hint reach the cell past the values of the
        // spills beside it in the same row; else it is looked up.
        const model::SpillValues& values = *sheet_.spill_values;
        auto& it = walk.hint;
        for (int steps = 0; it != values.end() && it->first < walk.at; ++it)
            if (++steps == kHintSteps) {
                it = values.lower_bound(walk.at);
                break;
            }
        if (it != values.end() && it->first == walk.at) value = &it->second;
    }
    if (!value || value->is_empty()) return nullptr;
    // A formula or a value of the cell's own hides what spills there.
    const model::CellPtr stored = sheet_.cells().get(walk.at.row, walk.at.col);
    if (stored && (stored->formula || !stored->value.is_empty())) return nullptr;
    return value;
}

std::optional<SpilledCell> SpilledCells::next() {
    while (!heap_.empty() && visited_ < budget_) {
        std::pop_heap(heap_.begin(), heap_.end(), later(walks_));
        const std::size_t index = heap_.back();
        heap_.pop_back();
        Walk& walk = walks_[index];
        const CellRef at = walk.at;
        const Value* value = shown(walk);
        ++visited_;
        if (step(walk)) push(index);
        // Spill ranges never overlap; should two meet, the cell comes once.
        if (!value || (last_ && *last_ == at)) continue;
        last_ = at;
        return SpilledCell{at, value};
    }
    return std::nullopt;
}

std::optional<CellRef> SpilledCells::first_unvisited() const noexcept {
    if (heap_.empty()) return std::nullopt;
    return walks_[heap_.front()].at;
}

std::optional<std::uint32_t> SpilledCells::last_unvisited_row() const noexcept {
    if (heap_.empty()) return std::nullopt;
    std::uint32_t last = 0;
    for (const std::size_t index : heap_) last = std::max(last, walks_[index].range.end.row);
    return last;
}

}  // namespace calvix::xlsx
