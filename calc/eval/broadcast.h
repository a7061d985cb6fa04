// calc/eval/broadcast.h — the broadcasting rule: the shape two or three operands
// combine into, the #N/A reading of positions outside a smaller array, and
// the one element-by-element fill that binary operators and TEXT share.
//
// A dimension of 1 stretches over the other operand's; otherwise the larger
// count wins and the smaller array reads #N/A beyond its edge. The result's
// cell count is checked against kMaxBroadcastCells (and for overflow) before
// anything is allocated, and the whole result is reserved at once and filled
// in one row-major pass. Elements are handed to the step by reference; the
// step's results are moved into place, so nothing is deep-copied; an operand
// array owned by the call alone becomes the result.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "core/value.h"

namespace calvix::calc {

// The pairwise rule for one dimension: a count of 1 takes the other count,
// else the larger one.
constexpr std::size_t broadcast_dim(std::size_t a, std::size_t b) noexcept {
    if (a == 1) return b;
    if (b == 1) return a;
    return std::max(a, b);
}

// rows × cols, or none when it overflows or exceeds kMaxBroadcastCells.
constexpr std::optional<std::size_t> broadcast_cells(std::size_t rows, std::size_t cols) noexcept {
    if (rows != 0 && cols > kMaxBroadcastCells / rows) return std::nullopt;
    return rows * cols;
}

// The shape two operands combine into, a scalar counting as 1 × 1.
inline std::pair<std::size_t, std::size_t> combined_shape(const Value& a, const Value& b) noexcept {
    const auto rows = [](const Value& v) -> std::size_t {
        return v.is_array() ? v.as_array().rows : 1;
    };
    const auto cols = [](const Value& v) -> std::size_t {
        return v.is_array() ? v.as_array().cols : 1;
    };
    return {broadcast_dim(rows(a), rows(b)), broadcast_dim(cols(a), cols(b))};
}

// Reads one operand at a result position: an array by the stretching rule
// (#N/A outside it), a scalar as itself everywhere.
class BroadcastReader {
  public:
    BroadcastReader(const Value& operand, const Value& not_available) noexcept
        : operand_(&operand),
          array_(operand.is_array() ? &operand.as_array() : nullptr),
          not_available_(&not_available) {}
    BroadcastReader(const Array& array, const Value& not_available) noexcept
        : operand_(&not_available), array_(&array), not_available_(&not_available) {}

    const Value& at(std::size_t r, std::size_t c) const noexcept {
        if (array_ == nullptr) return *operand_;
        const std::size_t ar = array_->rows == 1 ? 0 : r;
        const std::size_t ac = array_->cols == 1 ? 0 : c;
        if (ar >= array_->rows || ac >= array_->cols) return *not_available_;
        return array_->at(ar, ac);
    }

  private:
    const Value* operand_;
    const Array* array_;
    const Value* not_available_;
};

// True when the operand is an array of exactly rows × cols cells, all
// present, so that element i of the result reads its element i.
inline bool fills_shape(const Array& a, std::size_t rows, std::size_t cols,
                        std::size_t cells) noexcept {
    return a.rows == rows && a.cols == cols && a.data.size() == cells;
}

// The elements of an array value that nothing else can see (its storage has
// one owner: this Value), open for writing, when it has exactly rows × cols
// cells; else null. Array storage is immutable only while shared: with a
// single owner no reader can tell the elements were replaced, so a result
// of the same shape is written over its operand instead of into a new 16
// bytes per cell, which for large ranges saves both the allocation and the
// page faults of touching fresh memory.
inline Value* unshared_elements(const Value& v, std::size_t rows, std::size_t cols,
                                std::size_t cells) noexcept {
    // use_count loads the count with acquire ordering, which pairs with the
    // release of the last other owner's decrement: that owner may have read
    // the elements on another thread just before letting go. (An acquire
    // fence after a relaxed load would order the same, but ThreadSanitizer
    // does not model fences and would report the writes below as a race.)
    if (!v.is_array() || v.use_count() != 1) return nullptr;
    const Array& a = v.as_array();
    if (!fills_shape(a, rows, cols, cells)) return nullptr;
    // The storage was created non-const (Value::from_array) and is owned by
    // `v` alone, so writing through it is sound.
    return const_cast<Value*>(a.data.data());
}

// Applies `step(const Value& left, const Value& right) -> Value` element by
// element, at least one operand being an Array: the result has the combined
// shape, or is #NUM! when that is too large. An operand array that this call
// owns alone and that has the result's shape is reused for the result.
template <class Step>
Value broadcast_pair(Value left, Value right, Step&& step) {
    const Array* la = left.is_array() ? &left.as_array() : nullptr;
    const Array* ra = right.is_array() ? &right.as_array() : nullptr;
    const std::size_t rows =
        la && ra ? broadcast_dim(la->rows, ra->rows) : (la ? la->rows : ra->rows);
    const std::size_t cols =
        la && ra ? broadcast_dim(la->cols, ra->cols) : (la ? la->cols : ra->cols);
    const std::optional<std::size_t> cells = broadcast_cells(rows, cols);
    if (!cells) return Value::error(ErrorKind::Num);

    const bool left_linear = la == nullptr || fills_shape(*la, rows, cols, *cells);
    const bool right_linear = ra == nullptr || fills_shape(*ra, rows, cols, *cells);
    if (left_linear && right_linear) {
        // Same shapes, or an array against a scalar: one straight pass, each
        // result written over its slot (the reused operand's own element,
        // read just before, or an Empty slot of a new array).
        Value* const reuse_left = unshared_elements(left, rows, cols, *cells);
        Value* const reuse_right =
            reuse_left ? nullptr : unshared_elements(right, rows, cols, *cells);
        std::vector<Value> fresh;
        Value* o = reuse_left ? reuse_left : reuse_right;
        if (o == nullptr) {
            fresh.resize(*cells);
            o = fresh.data();
        }
        if (la && ra) {
            const Value* l = la->data.data();
            const Value* r = ra->data.data();
            for (std::size_t i = 0; i < *cells; ++i) o[i] = step(l[i], r[i]);
        } else if (la) {
            const Value* l = la->data.data();
            for (std::size_t i = 0; i < *cells; ++i) o[i] = step(l[i], right);
        } else {
            const Value* r = ra->data.data();
            for (std::size_t i = 0; i < *cells; ++i) o[i] = step(left, r[i]);
        }
        if (reuse_left) return left;
        if (reuse_right) return right;
        return Value::from_array(Array{rows, cols, std::move(fresh)});
    }
    std::vector<Value> out;
    out.reserve(*cells);
    const Value not_available = Value::error(ErrorKind::NA);
    const BroadcastReader lr(left, not_available);
    const BroadcastReader rr(right, not_available);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) out.push_back(step(lr.at(r, c), rr.at(r, c)));
    return Value::from_array(Array{rows, cols, std::move(out)});
}

}  // namespace calvix::calc
