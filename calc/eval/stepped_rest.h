// calc/eval/stepped_rest.h — an operator's result over arrays that stand for
// larger ones, worked out the plain way (core/stepped_rest.h): every element
// of the whole outside the stored block stepped on its own, and kept as one
// rest where they all come out alike.
#pragma once

#include "core/function_ref.h"
#include "core/stepped_rest.h"
#include "core/value.h"
#include "core/whole_broadcast.h"

namespace calvix::calc {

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
