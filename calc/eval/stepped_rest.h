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

#include "core/function_ref.h"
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

// An element of the whole at (row, column), worked out.
using SteppedElement = FunctionRef<Value(std::size_t, std::size_t)>;

// `block` (shape.rows x shape.cols, or shape.rows x shape.full_cols by
// column) as the stored block of the whole `shape` stands for, its other
// elements each worked out by `at(r, c)` for the first of each rest and by
// `again(r, c)` for the others, which must give the same bits; Empty when
// one of them differs (the result has no rest form, and is to be stored
// whole).
//
// Only the plain evaluation comes here: out of line, with its steps taken by
// reference, so that the everyday operators are compiled as they would be
// without it.
Value with_stepped_rest(Value block, const WholeShape& shape, RestForm form, SteppedElement at,
                        SteppedElement again);

// An element-wise operator's step over two elements.
using PairStep = FunctionRef<Value(const Value&, const Value&)>;

// The plain evaluation's result of `step` over two operands that read one
// value each past the block the result stores (shape, lr and rr as
// broadcast_with_rest has them), where the whole would not be stored: every
// element stepped (by `again` past the first of the rest), kept with its
// rest where those past the block come out alike, as the devices keep it;
// Empty otherwise.
Value broadcast_each_with_rest(const WholeShape& shape, const WholeReader& lr,
                               const WholeReader& rr, PairStep step, PairStep again);

}  // namespace calvix::calc
