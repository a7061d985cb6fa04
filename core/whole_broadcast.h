// core/whole_broadcast.h — the broadcasting rule over arrays that stand
// for larger ones (Array::more_rows, more_cols and rest): the shape such
// operands combine into, the block of it a result stores, and what each
// operand reads at a position, past its stored block included. The
// element-wise operators and the lifting of function calls share it, so a
// whole column keeps its true shape through either.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/value.h"

namespace calvix {

// The pairwise rule for one dimension: a count of 1 takes the other count,
// else the larger one.
constexpr std::size_t broadcast_dim(std::size_t a, std::size_t b) noexcept {
    if (a == 1) return b;
    if (b == 1) return a;
    return std::max(a, b);
}

// True when the value is an array that stands for a larger one than it
// stores (Array::more_rows, more_cols and rest).
inline bool has_rest(const Value& v) noexcept {
    return v.is_array() && v.as_array().has_rest();
}

// Reads one operand at a position of a broadcast over the whole arrays the
// operands stand for: a scalar as itself, an array by the stretching rule,
// its rest past its stored block and #N/A beyond its whole.
class WholeReader {
  public:
    WholeReader(const Value& operand, const Value& not_available) noexcept
        : operand_(&operand),
          array_(operand.is_array() ? &operand.as_array() : nullptr),
          not_available_(&not_available) {}

    const Value& at(std::size_t r, std::size_t c) const noexcept {
        if (array_ == nullptr) return *operand_;
        const std::size_t ar = array_->full_rows() == 1 ? 0 : r;
        const std::size_t ac = array_->full_cols() == 1 ? 0 : c;
        if (ar >= array_->full_rows() || ac >= array_->full_cols()) return *not_available_;
        return array_->element(ar, ac);
    }

    // What the operand reads at every position of a full_rows x full_cols
    // result outside its first rows x cols, or null when that differs from
    // place to place (a row stretched down a column, a whole that ends
    // inside the rest).
    const Value* past(std::size_t rows, std::size_t cols, std::size_t full_rows,
                      std::size_t full_cols) const noexcept {
        if (array_ == nullptr) return operand_;
        const Array& a = *array_;
        if (a.full_rows() == 1 && a.full_cols() == 1) return &a.element(0, 0);
        // Along one dimension, at every index from `stored` on and any index
        // along the other.
        const auto along = [&](std::size_t own, std::size_t own_other, std::size_t stored,
                               std::size_t full, std::size_t full_other) -> const Value* {
            if (own == 1) return nullptr;
            if (own <= stored) return not_available_;
            if (own == full && (own_other == full_other || own_other == 1)) return &a.rest();
            return nullptr;
        };
        const Value* seen = nullptr;
        bool uniform = true;
        const auto note = [&](const Value* v) {
            if (v == nullptr || (seen != nullptr && seen != v)) uniform = false;
            seen = v;
        };
        // Rests that differ by column differ from place to place.
        if (!a.uniform_rest()) return nullptr;
        if (full_rows > rows) note(along(a.full_rows(), a.full_cols(), rows, full_rows, full_cols));
        if (full_cols > cols) note(along(a.full_cols(), a.full_rows(), cols, full_cols, full_rows));
        return uniform ? seen : nullptr;
    }

    // What the operand reads in column `c` of a result `full_rows` tall at
    // every row from `rows` on, or null when that differs from row to row
    // (a whole that ends inside those rows).
    const Value* past_in_column(std::size_t c, std::size_t rows,
                                std::size_t full_rows) const noexcept {
        if (array_ == nullptr) return operand_;
        const Array& a = *array_;
        const std::size_t ac = a.full_cols() == 1 ? 0 : c;
        if (ac >= a.full_cols()) return not_available_;
        if (a.full_rows() == 1) return &a.element(0, ac);
        if (a.full_rows() <= rows) return not_available_;
        if (a.full_rows() == full_rows && a.rows <= rows) return &a.column_rest(ac);
        return nullptr;
    }

  private:
    const Value* operand_;
    const Array* array_;
    const Value* not_available_;
};

// The shape of a broadcast over the whole arrays its operands stand for
// (full_rows x full_cols), and the block of it the result stores: as far
// as any operand that is not stretched stores elements.
struct WholeShape {
    std::size_t full_rows = 1;
    std::size_t full_cols = 1;
    std::size_t rows = 1;
    std::size_t cols = 1;

    void add(const Value& v) noexcept {
        if (!v.is_array()) return;
        const Array& a = v.as_array();
        full_rows = broadcast_dim(full_rows, a.full_rows());
        full_cols = broadcast_dim(full_cols, a.full_cols());
        if (a.full_rows() != 1) rows = std::max(rows, a.rows);
        if (a.full_cols() != 1) cols = std::max(cols, a.cols);
    }
    void finish() noexcept {
        rows = std::min(rows, full_rows);
        cols = std::min(cols, full_cols);
    }
    bool keeps_rest() const noexcept { return rows < full_rows || cols < full_cols; }
    // True when the operand is a scalar, or stores exactly the result's
    // block of a whole of the result's shape.
    bool lines_up(const Value& v) const noexcept {
        if (!v.is_array()) return true;
        const Array& a = v.as_array();
        return a.full_rows() == full_rows && a.full_cols() == full_cols && a.rows == rows &&
               a.cols == cols && a.data.size() == rows * cols;
    }
};

// rows x cols without overflow, as a count of elements.
constexpr bool whole_cells_fit(std::size_t rows, std::size_t cols) noexcept {
    std::uint64_t cells = 0;
    return !__builtin_mul_overflow(std::uint64_t{rows}, std::uint64_t{cols}, &cells);
}

// Line `index` (0-based) of the whole an array stands for: a column
// (`down`) or a row, its stored elements stored and the rest past them kept
// as its rest.
inline Value whole_line(const Array& a, std::size_t index, bool down) {
    const std::size_t length = down ? a.full_rows() : a.full_cols();
    const std::size_t stored = std::max<std::size_t>(1, std::min(down ? a.rows : a.cols, length));
    std::vector<Value> line;
    line.reserve(stored);
    for (std::size_t i = 0; i < stored; ++i)
        line.push_back(down ? a.element(i, index) : a.element(index, i));
    Value v = Value::from_array(down ? Array::column_of(std::move(line))
                                     : Array::row_of(std::move(line)));
    return with_rest(std::move(v), down ? length - stored : 0, down ? 0 : length - stored,
                     down ? a.column_rest(index) : a.rest());
}

}  // namespace calvix
