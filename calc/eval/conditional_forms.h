// calc/eval/conditional_forms.h — the evaluator's conditional and choice forms:
// IF, IFS, IFERROR, IFNA, CHOOSE and SWITCH.
//
// Each takes the Expr::Func node of the call with its arguments unevaluated,
// checks nothing about the count (eval_call has done that) and evaluates only
// the arguments its choice needs, left to right. The chosen branch's operand
// is returned as it is, so IF, IFS, CHOOSE and SWITCH can return a
// reference. Failures are error values.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// IF(test, [if_true], [if_false]): an array test picks element by element
// from both branches (absent ones TRUE and FALSE, empty places Empty); a
// scalar test evaluates one branch (absent: TRUE or FALSE; an empty place:
// 0).
Operand eval_if(EvalState& ctx, formula::Node call);
// IFS(test1, value1, …): the value of the first true test (array tests read
// by their top-left element); none true: #N/A.
Operand eval_ifs(EvalState& ctx, formula::Node call);
// IFERROR(value, fallback) and IFNA(value, fallback): the fallback for an
// error (IFNA: only #N/A), and in place of each such element of an array.
Operand eval_iferror(EvalState& ctx, formula::Node call);
Operand eval_ifna(EvalState& ctx, formula::Node call);
// CHOOSE(index, value1, …): the argument at the truncated index; an array
// index goes to the catalogue's CHOOSE with every argument evaluated.
Operand eval_choose(EvalState& ctx, formula::Node call);
// SWITCH(expression, value1, result1, …, [default]): the result of the
// first value equal to the expression and of the same kind (Empty matches
// 0, "" and FALSE); none: the default, else #N/A.
Operand eval_switch(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
