// calc/eval/stepped_rest.h — the rest of an element-wise result over arrays
// that stand for larger ones, worked out the plain way: every element of
// the whole outside the stored block stepped on its own, and kept as one
// rest (or one a column) where they all come out alike.
//
// An operator over a whole larger than kMaxBroadcastCells keeps the rest
// form when the devices are on: the rest is stepped once and stands for
// every element past the stored block, so only the block counts against the
// limit. The plain evaluation steps each of those elements instead, at the
// cost of the whole, and keeps the same form when they agree bit for bit,
// so that the limit counts what it counts with the devices on, and never a
// result the whole of which could not be stored.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/value.h"
#include "core/whole_broadcast.h"

namespace calvix::calc {

// How the elements past the stored block of a result may differ: one rest
// for all of them, or one for each column below the stored rows (the block
// then as wide as the whole).
enum class RestForm : bool { Uniform, ByColumn };

// The step a result's rest copies are made with: the step itself, or, for a
// step that counts what it makes (a concatenation's bytes), its own form
// that counts nothing, so that a rest counts once however many elements it
// stands for.
template <class Step>
decltype(auto) uncounted(Step& step) {
    if constexpr (requires { step.uncounted(); }) {
        return step.uncounted();
    } else {
        return (step);
    }
}

// `block` (shape.rows x shape.cols, or shape.rows x shape.full_cols by
// column) as the stored block of the whole `shape` stands for, its other
// elements each worked out by `at(r, c)` for the first of each rest and by
// `again(r, c)` for the others, which must give the same bits; Empty when
// one of them differs (the result has no rest form, and is to be stored
// whole).
template <class At, class Again>
Value with_stepped_rest(Value block, const WholeShape& shape, RestForm form, At&& at,
                        Again&& again) {
    const std::size_t rows = shape.rows;
    const std::size_t full_rows = shape.full_rows;
    const std::size_t full_cols = shape.full_cols;
    if (form == RestForm::ByColumn) {
        if (shape.cols != full_cols || rows >= full_rows) return Value();
        std::vector<Value> rests;
        rests.reserve(full_cols);
        for (std::size_t c = 0; c < full_cols; ++c) rests.push_back(at(rows, c));
        for (std::size_t r = rows + 1; r < full_rows; ++r)
            for (std::size_t c = 0; c < full_cols; ++c)
                if (!same_bits(again(r, c), rests[c])) return Value();
        return with_column_rests(std::move(block), full_rows - rows, std::move(rests));
    }
    const std::size_t cols = shape.cols;
    if (!shape.keeps_rest()) return Value();
    Value rest;
    bool first = true;
    const auto one = [&](std::size_t r, std::size_t c) {
        if (first) {
            rest = at(r, c);
            first = false;
            return true;
        }
        return same_bits(again(r, c), rest);
    };
    // Row by row over the whole, the block's rows right of it first.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = cols; c < full_cols; ++c)
            if (!one(r, c)) return Value();
    for (std::size_t r = rows; r < full_rows; ++r)
        for (std::size_t c = 0; c < full_cols; ++c)
            if (!one(r, c)) return Value();
    return with_rest(std::move(block), full_rows - rows, full_cols - cols, std::move(rest));
}

}  // namespace calvix::calc
