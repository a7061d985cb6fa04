// core/value_copies.h — ValueCopies: one Value handed out as copies many
// times over by one thread, with one locked instruction per batch of copies
// instead of one per copy.
//
// Copying a text or an array raises its count with a locked instruction,
// which waits for every write before it to drain: handing one code out to a
// whole column of cells paid that per cell. ValueCopies raises the count by
// a batch at once and hands the batch out with plain moves; the copies not
// yet handed out are given back when the value changes or goes. Until then
// the count stands above the number of Values holding the storage, never
// below, so no owner on any thread can free it early; only use_count reads
// more than the owners, which makes the storage look shared (never wrongly
// alone). Code that relies on an exact count (a cell store published to
// other threads) must see the ValueCopies gone first.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "core/value.h"

namespace calvix {

class ValueCopies {
  public:
    // Copies taken from the count at once.
    static constexpr std::uint32_t kBatch = 256;

    ValueCopies() = default;
    explicit ValueCopies(Value value) noexcept : value_(std::move(value)) {}
    ValueCopies(const ValueCopies&) = delete;
    ValueCopies& operator=(const ValueCopies&) = delete;
    ~ValueCopies() { give_back(); }

    const Value& value() const noexcept { return value_; }

    // Hands out copies of `value` from now on.
    void reset(Value value) noexcept {
        give_back();
        value_ = std::move(value);
    }

    // A copy of the value.
    Value copy() noexcept {
        if (!value_.has_storage()) return value_;
        if (spare_ == 0) {
            value_.count()->refs.fetch_add(kBatch, std::memory_order_relaxed);
            spare_ = kBatch;
        }
        --spare_;
        Value v;
        v.payload_ = value_.payload_;
        v.kind_ = value_.kind_;
        return v;
    }

  private:
    // `value_` holds the storage besides, so this never frees it.
    void give_back() noexcept {
        if (spare_ == 0) return;
        value_.count()->refs.fetch_sub(spare_, std::memory_order_relaxed);
        spare_ = 0;
    }

    Value value_;
    std::uint32_t spare_ = 0;
};

}  // namespace calvix
