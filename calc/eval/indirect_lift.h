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

#include <optional>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue.h"

namespace calvix::calc {

// None when `fn` takes no part in this or no argument of the call is an
// INDIRECT call not yet pinned; else the call's result, made as above (one
// text alone is pinned and the call made once). The call itself is made
// through call_catalogue_entry.
std::optional<Operand> call_over_indirect_texts(EvalState& ctx,
                                                const functions::FunctionCatalogue& catalogue,
                                                const functions::FunctionEntry& fn,
                                                const ArgExprs& args);

}  // namespace calvix::calc
