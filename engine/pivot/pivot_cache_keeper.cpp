// engine/pivot/pivot_cache_keeper.cpp — handing out a kept pivot cache while
// its source is unchanged.
#include "engine/pivot/pivot_cache_keeper.h"

#include <algorithm>
#include <cmath>

#include "model/cells/cell_store.h"
#include "model/workbook.h"

namespace calvix::engine {

PivotCacheKeeper::PivotCacheKeeper() = default;
PivotCacheKeeper::~PivotCacheKeeper() = default;

std::expected<const PivotCache*, std::string> PivotCacheKeeper::get(const model::Workbook& workbook,
                                                                    std::string_view source,
                                                                    std::size_t default_sheet) {
    auto resolved = resolve_pivot_source(workbook, source, default_sheet);
    if (resolved && cache_ && cells_ && unchanged(workbook, *resolved)) return &*cache_;
    // The old cache goes before the new one is read: never two at once.
    cache_.reset();
    cells_.reset();
    zeros_.clear();
    if (!resolved) return std::unexpected(std::move(resolved.error()));
    auto fresh = read_pivot_cache(workbook, *resolved, &zeros_);
    if (!fresh) {
        zeros_.clear();
        return std::unexpected(std::move(fresh.error()));
    }
    cache_ = std::move(*fresh);
    const model::Sheet& sheet = workbook.sheet(resolved->first);
    if (sheet.spill_values->empty()) {
        cells_ = std::make_unique<model::CellStore>(sheet.cells());
        leaves_.clear();
        cells_->for_each_leaf(
            [&](std::uint32_t, const model::Band::Leaf& leaf) { leaves_.push_back(&leaf); });
        std::ranges::sort(leaves_);
    }
    return &*cache_;
}

bool PivotCacheKeeper::unchanged(const model::Workbook& workbook,
                                 const PivotSourceRange& source) const {
    const auto& [sheet_index, range] = source;
    if (cache_->sheet != sheet_index || cache_->range != range) return false;
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || !sheet->spill_values->empty()) return false;
    // The names come from the header cells' shown texts and the formats
    // from the styles: both are read again, a row of cells.
    auto fields = pivot_cache_fields(workbook, source);
    if (!fields || fields->names != cache_->names ||
        fields->number_formats != cache_->number_formats)
        return false;
    // The diff reads every cell of the leaves the two versions do not
    // share, which for another workbook's sheet is all of them: past a few
    // such leaves, reading the source again costs less. The kept leaves
    // stay alive with the kept cells, so an address met again is the very
    // same leaf.
    std::size_t foreign = 0;
    sheet->cells().for_each_leaf([&](std::uint32_t, const model::Band::Leaf& leaf) {
        if (!std::ranges::binary_search(leaves_, &leaf)) ++foreign;
    });
    if (foreign > leaves_.size() / 8 + 64) return false;
    for (const CellRef& at : model::CellStore::diff(*cells_, sheet->cells()))
        if (range.contains(at)) return false;
    // Equal values, so still zeros: their signs are what is left to check.
    for (const PivotZeroCell& zero : zeros_) {
        const model::Cell* cell = sheet->cells().get(zero.at.row, zero.at.col);
        if (!cell) return false;
        const Value& value = cell->value.is_array() && !cell->value.as_array().data.empty()
                                 ? cell->value.as_array().data.front()
                                 : cell->value;
        if (!value.is_number() || std::signbit(value.as_number()) != zero.negative) return false;
    }
    return true;
}

}  // namespace calvix::engine
