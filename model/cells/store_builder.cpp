// model/cells/store_builder.cpp — opening and handing over the leaves and
// bands a store is built of.
#include "model/cells/store_builder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/finite_value.h"

namespace calvix::model {

void StoreBuilder::make_storable(Cell& cell) {
    cell.value = finite_value(std::move(cell.value));
}

void StoreBuilder::close_leaf() {
    if (leaf_ && filled_ > 0) band_.append_leaf(std::move(open_));
    open_ = Rc<Band::Leaf>();
    leaf_ = nullptr;
    filled_ = Band::kLeafCells;
}

void StoreBuilder::close_band() {
    if (!band_.empty()) {
        expected_ = band_.size();
        store_.replace_band(number_, std::move(band_));
    }
    band_ = Band();
}

void StoreBuilder::next_leaf(std::uint32_t number) {
    close_leaf();
    if (number != number_) {
        close_band();
        number_ = number;
    }
    open_ = Rc<Band::Leaf>::make();
    leaf_ = &open_.make_mut();
    filled_ = 0;
    // Up to the cells still expected (as many as the band before held),
    // each leaf is made its size at once, a band's last leaf mostly part
    // full; past them, after one full leaf more are likely to follow.
    const std::uint32_t held = band_.size();
    const std::uint32_t room = expected_ > held ? std::min(expected_ - held, Band::kLeafCells)
                               : held == 0      ? 0
                                                : Band::kLeafCells;
    if (room > 1) leaf_->reserve(room);
}

Band StoreBuilder::band_of(std::uint32_t number, std::span<std::pair<CellRef, Cell>> run) {
    StoreBuilder builder;
    builder.number_ = number;
    builder.expected_ = static_cast<std::uint32_t>(std::min<std::size_t>(run.size(), UINT32_MAX));
    for (auto& [at, cell] : run) builder.add(at.row, at.col, std::move(cell));
    builder.close_leaf();
    return std::move(builder.band_);
}

CellStore StoreBuilder::take() {
    close_leaf();
    close_band();
    number_ = 0;
    expected_ = 0;
    CellStore built = std::move(store_);
    store_ = CellStore();
    return built;
}

}  // namespace calvix::model
