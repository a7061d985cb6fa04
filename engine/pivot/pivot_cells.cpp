// engine/pivot/pivot_cells.cpp — the storage of a pivot cache's values and
// the owners that keep them alive.
#include "engine/pivot/pivot_cells.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "core/huge_pages.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

// The bits of `from` written over `to`, no count raised: `to` holds an
// Empty (nothing to release) and is never destroyed.
void copy_bits(Value* to, const Value* from, std::size_t count) noexcept {
    if (count > 0)
        std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(Value));
}

bool has_storage(const Value& value) noexcept {
    return value.kind() == ValueKind::Text || value.kind() == ValueKind::Array;
}

}  // namespace

PivotCells::PivotCells(const PivotCells& other) : stores_(other.stores_), kept_(other.kept_) {
    reserve(other.size_);
    copy_bits(values_, other.values_, other.size_);
    size_ = other.size_;
}

PivotCells& PivotCells::operator=(const PivotCells& other) {
    if (this != &other) {
        PivotCells copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PivotCells::PivotCells(PivotCells&& other) noexcept
    : values_(std::exchange(other.values_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      stores_(std::move(other.stores_)),
      kept_(std::move(other.kept_)) {}

PivotCells& PivotCells::operator=(PivotCells&& other) noexcept {
    if (this != &other) {
        release_storage();
        values_ = std::exchange(other.values_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        stores_ = std::move(other.stores_);
        kept_ = std::move(other.kept_);
    }
    return *this;
}

PivotCells::~PivotCells() {
    release_storage();
}

void PivotCells::release_storage() noexcept {
    // No value here owns anything: the storage goes without a destructor run.
    if (values_) std::allocator<Value>().deallocate(values_, capacity_);
    values_ = nullptr;
    size_ = capacity_ = 0;
}

void PivotCells::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    Value* grown = std::allocator<Value>().allocate(capacity);
    // Filled from start to end right away: in new memory, a fault per 4 KiB
    // of a million records cost more than reading their cells.
    advise_huge_pages(grown, capacity * sizeof(Value));
    copy_bits(grown, values_, size_);
    const std::size_t size = size_;
    release_storage();
    values_ = grown;
    size_ = size;
    capacity_ = capacity;
}

void PivotCells::grow(std::size_t at_least) {
    if (at_least > capacity_) reserve(std::max(at_least, capacity_ * 2));
}

void PivotCells::append_empty(std::size_t count) {
    grow(size_ + count);
    for (std::size_t i = 0; i < count; ++i) new (&values_[size_ + i]) Value();
    size_ += count;
}

void PivotCells::push_back(Value value) {
    append_empty(1);
    keep(size_ - 1, std::move(value));
}

void PivotCells::truncate(std::size_t size) noexcept {
    size_ = std::min(size, size_);
}

void PivotCells::hold_store(const model::CellStore& store) {
    stores_.push_back(std::make_shared<const model::CellStore>(store));
}

void PivotCells::view(std::size_t index, const Value& value) noexcept {
    copy_bits(&values_[index], &value, 1);
}

void PivotCells::keep(std::size_t index, Value value) {
    if (!has_storage(value)) {
        copy_bits(&values_[index], &value, 1);
        return;
    }
    kept_.push_back(std::move(value));
    copy_bits(&values_[index], &kept_.back(), 1);
}

}  // namespace calvix::engine
