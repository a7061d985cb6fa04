// calc/eval/indirect_lift.h — catalogue calls over INDIRECT of several texts.
//
// INDIRECT over an array of texts names one reference per text, which one
// operand cannot carry. The calls that have an answer for such references
// take them here, each INDIRECT argument (written directly as the argument)
// pinned to what its texts name while the call runs:
//  - the criteria functions (SUMIF, COUNTIF, SUMIFS, COUNTIFS, AVERAGEIF,
//    AVERAGEIFS, MAXIFS, MINIFS) and N and T are made once per text, their
//    results an array of the texts' shape (several such arguments go
//    element by element, a single text standing for every element);
//  - the functions that walk the areas they are given (SUM, COUNT,
//    AVERAGE) take all the references of an argument together, as a union.
// Anywhere else INDIRECT of several texts is #VALUE! (calc/eval/indirect.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue.h"

namespace calvix::calc {

// Whether a function of this name may take part in this other than as one
// that walks stored cells: a name that ends in IF or IFS or has one letter
// (every name of the list in indirect_lift.cpp does).
constexpr bool name_may_lift_indirect_texts(std::string_view name) noexcept {
    const std::size_t n = name.size();
    // A letter in either case, the bit of lower case set (other characters
    // may pass too, which costs a look at the arguments only).
    const auto is = [&](std::size_t from_end, char lower) {
        return (name[n - from_end] | 0x20) == lower;
    };
    if (n == 1) return true;
    if (n >= 2 && is(2, 'i') && is(1, 'f')) return true;
    return n >= 3 && is(3, 'i') && is(2, 'f') && is(1, 's');
}

// False for a function that surely takes no part in this, told from its row
// alone: a call of it need not look at its arguments for INDIRECT.
inline bool may_lift_indirect_texts(const functions::FunctionEntry& fn) noexcept {
    return fn.stored_cell_walk != functions::StoredCellWalk::None ||
           name_may_lift_indirect_texts(fn.name);
}

// None when `fn` takes no part in this or no argument of the call is an
// INDIRECT call not yet pinned; else the call's result, made as above (one
// text alone is pinned and the call made once). The call itself is made
// through call_catalogue_entry.
std::optional<Operand> call_over_indirect_texts(EvalState& ctx,
                                                const functions::FunctionCatalogue& catalogue,
                                                const functions::FunctionEntry& fn,
                                                const ArgExprs& args);

}  // namespace calvix::calc
