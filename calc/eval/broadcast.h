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
#include "calc/eval/stepped_rest.h"
#include "core/plain_evaluation.h"
#include "core/value.h"
#include "core/whole_broadcast.h"

namespace calvix::calc {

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

// A result of the shape that keeps a rest: its stored block within
// kMaxBroadcastCells, the whole it stands for countable. The rest stores
// nothing, so only the block counts against the limit; where the result
// is stored whole after all, that whole is checked in its turn.
inline bool whole_shape_fits(const WholeShape& shape) noexcept {
    return whole_cells_fit(shape.full_rows, shape.full_cols) &&
           broadcast_cells(shape.rows, shape.cols).has_value();
}

// The operand with every element of the whole it stands for stored, within
// kMaxBroadcastCells; #NUM! beyond.
inline Value stored_whole(const Value& v) {
    return calvix::stored_whole(v, kMaxBroadcastCells);
}

template <class Step>
Value broadcast_plain(Value left, Value right, Step&& step);

// broadcast_with_rest's result that keeps a rest for each column, or Empty
// when the operands do not read one value in each column past the stored
// rows.
template <class Step>
[[gnu::noinline]] Value broadcast_by_column(const WholeShape& shape, const WholeReader& lr,
                                            const WholeReader& rr, Step& step) {
    // Only where the operands stored whole would fit, so that keeping the
    // rests changes no result.
    if (!shape.keeps_rest() || shape.rows >= shape.full_rows ||
        plain_evaluation(SpeedDevice::BroadcastByColumn) ||
        !broadcast_cells(shape.full_rows, shape.full_cols) ||
        !broadcast_cells(shape.rows, shape.full_cols))
        return Value();
    // Every column's reads are looked at before any step is taken: a step
    // may count what it makes.
    std::vector<std::pair<const Value*, const Value*>> past;
    past.reserve(shape.full_cols);
    for (std::size_t c = 0; c < shape.full_cols; ++c) {
        past.emplace_back(lr.past_in_column(c, shape.rows, shape.full_rows),
                          rr.past_in_column(c, shape.rows, shape.full_rows));
        if (past.back().first == nullptr || past.back().second == nullptr) return Value();
    }
    std::vector<Value> rests;
    rests.reserve(shape.full_cols);
    for (const auto& [l, r] : past) rests.push_back(step(*l, *r));
    std::vector<Value> out;
    out.reserve(shape.rows * shape.full_cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.full_cols; ++c)
            out.push_back(step(lr.at(r, c), rr.at(r, c)));
    return with_column_rests(Value::from_array(Array{shape.rows, shape.full_cols, std::move(out)}),
                             shape.full_rows - shape.rows, std::move(rests));
}

// Applies `step(const Value& left, const Value& right) -> Value` element by
// element, at least one operand being an Array: the result has the combined
// shape, or is #NUM! when that is too large. An operand array that this call
// owns alone and that has the result's shape is reused for the result.
//
// An operand that stands for a larger array than it stores takes part as
// the whole: the result has the whole's shape (its stored block within
// kMaxBroadcastCells), stores what the operands store and stands for the
// rest with the step of what they read there, so a whole column times 2
// costs its used cells.
// Where the rest would not be one value but is one in each column below the
// stored rows (whole columns whose rests differ), the result stores those
// rows of every column and keeps a rest for each (broadcast_by_column);
// elsewhere the operands are stored whole. The plain evaluation stores them
// whole too, but where that would pass the limit and the rest form would
// not, it steps every element and keeps the rest form
// (broadcast_each_with_rest).
template <class Step>
[[gnu::noinline]] Value broadcast_with_rest(Value left, Value right, Step& step) {
    WholeShape shape;
    shape.add(left);
    shape.add(right);
    shape.finish();
    if (!whole_shape_fits(shape)) return Value::error(ErrorKind::Num);
    const Value not_available = Value::error(ErrorKind::NA);
    const WholeReader lr(left, not_available);
    const WholeReader rr(right, not_available);
    const Value* left_past = lr.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols);
    const Value* right_past = rr.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols);
    // Positions outside a smaller array read #N/A: elements the broadcast
    // makes, which no whole stands for, so they let no result past the limit
    // keep a rest (it is #NUM!, as stored whole, wherever the values lie).
    // Asked where a rest is about to be kept, off the everyday path: the
    // compiler lays out the broadcasts around it.
    const auto makes_past_limit = [&] {
        return (left_past == &not_available || right_past == &not_available) &&
               !broadcast_cells(shape.full_rows, shape.full_cols);
    };
    if (!shape.keeps_rest() || left_past == nullptr || right_past == nullptr ||
        plain_evaluation(SpeedDevice::BroadcastRest)) {
        if (makes_past_limit()) return Value::error(ErrorKind::Num);
        if (Value by_column = broadcast_by_column(shape, lr, rr, step); by_column.is_array())
            return by_column;
        // The plain evaluation, where the result stored whole would pass the
        // limit: every element stepped, in the rest form where they allow it.
        if (shape.keeps_rest() && left_past != nullptr && right_past != nullptr &&
            !broadcast_cells(shape.full_rows, shape.full_cols))
            if (Value each = broadcast_each_with_rest(shape, lr, rr, step, uncounted(step));
                each.is_array())
                return each;
        Value l = stored_whole(left);
        Value r = stored_whole(right);
        if (l.is_error() && has_rest(left)) return l;
        if (r.is_error() && has_rest(right)) return r;
        return broadcast_plain(std::move(l), std::move(r), step);
    }
    Value rest = step(*left_past, *right_past);
    // An operand's #N/A past the block makes the rest an error: every
    // operator passes an error on.
    if (rest.is_error() && makes_past_limit()) [[unlikely]]
        return Value::error(ErrorKind::Num);
    const std::size_t more_rows = shape.full_rows - shape.rows;
    const std::size_t more_cols = shape.full_cols - shape.cols;
    if (shape.lines_up(left) && shape.lines_up(right))
        return with_rest(broadcast_plain(std::move(left), std::move(right), step), more_rows,
                         more_cols, std::move(rest));
    std::vector<Value> out;
    out.reserve(shape.rows * shape.cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.cols; ++c) out.push_back(step(lr.at(r, c), rr.at(r, c)));
    return with_rest(Value::from_array(Array{shape.rows, shape.cols, std::move(out)}), more_rows,
                     more_cols, std::move(rest));
}

template <class Step>
Value broadcast_pair(Value left, Value right, Step&& step) {
    if (has_rest(left) || has_rest(right)) [[unlikely]]
        return broadcast_with_rest(std::move(left), std::move(right), step);
    return broadcast_plain(std::move(left), std::move(right), step);
}

// broadcast_pair over what the operands store, as plain arrays.
template <class Step>
Value broadcast_plain(Value left, Value right, Step&& step) {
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
