// calc/eval/call_forms.h — CallForm: the evaluator's own forms, one per
// functions::LazyForm, with the argument counts each accepts.
//
// A catalogue row names its form by LazyForm (the function library cannot
// see the evaluator); this table turns that name into the code that runs the
// call on its unevaluated arguments. eval_call (calc/eval/call_eval.h) finds the
// row of a called name once and takes its form from here.
#pragma once

#include <cstdint>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// An own form: the call's node in, its result out (arguments unevaluated).
using FormRun = Operand (*)(EvalState& ctx, formula::Node call);

// Which argument counts a form accepts, against its row's bounds. Arguments
// beyond those a form uses are accepted and neither evaluated nor checked.
enum class FormCount : std::uint8_t {
    Row = 0,  // min_args to max_args
    Even,     // as Row, an even count (IFS)
    Odd,      // as Row, an odd count (LET)
    FromOne,  // 1 to max_args: IF runs on its test alone (TRUE or FALSE)
    Itself,   // the form checks the count (OFFSET, INDIRECT note their volatility first)
};

struct CallForm {
    // Null for NotBuilt and None: nothing runs the call here.
    FormRun run = nullptr;
    FormCount count = FormCount::Row;
};

// The form of `form`.
const CallForm& call_form(functions::LazyForm form) noexcept;

// Whether `form` takes `count` arguments in a call of `row`.
bool form_accepts(const CallForm& form, const functions::FunctionEntry& row,
                  std::uint64_t count) noexcept;

}  // namespace calvix::calc
