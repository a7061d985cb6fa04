// engine/pivot/pivot_cells.h — PivotCells: the values of a pivot cache's
// records, each a plain copy of a value an owner keeps alive and unchanged.
//
// A cache of a million records copied the sheet's texts one by one, raising
// each text's shared count on the way in and lowering it again when the
// cache went: two locked instructions a text, most of the cost of reading
// the records. Here a value read from the sheet's stored cells is copied
// as its bits, and the cells hold the store (one handle) instead: stores
// never change what they share, so every value the bits point into stays
// as it was read however the sheet is written later. A value with no such
// owner (one computed on the way, or put in by hand) is kept here.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "core/value.h"

namespace calvix::model {
class CellStore;
}

namespace calvix::engine {

class PivotCells {
  public:
    PivotCells() = default;
    PivotCells(const PivotCells& other);
    PivotCells& operator=(const PivotCells& other);
    PivotCells(PivotCells&& other) noexcept;
    PivotCells& operator=(PivotCells&& other) noexcept;
    ~PivotCells();

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    const Value* data() const noexcept { return values_; }
    const Value& operator[](std::size_t index) const noexcept { return values_[index]; }
    std::span<const Value> values() const noexcept { return {values_, size_}; }

    void reserve(std::size_t capacity);
    // Appends `value`, kept by these cells.
    void push_back(Value value);
    // Appends `count` Empty values.
    void append_empty(std::size_t count);
    // Drops the values from `size` on (their owners stay held).
    void truncate(std::size_t size) noexcept;

    // Keeps `store`, and with it every value stored in it, for as long as
    // these cells (or a copy of them) live.
    void hold_store(const model::CellStore& store);
    // Value `index` becomes a copy of `value`, which a held store holds.
    void view(std::size_t index, const Value& value) noexcept;
    // Value `index` becomes `value`, kept by these cells.
    void keep(std::size_t index, Value value);

  private:
    void grow(std::size_t at_least);
    void release_storage() noexcept;

    // Values whose bits are copies: never destroyed, only freed.
    Value* values_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::shared_ptr<const model::CellStore>> stores_;
    std::vector<Value> kept_;
};

}  // namespace calvix::engine
