// engine/tests/lambda_cost.h — the LAMBDA work one formula takes, for the
// tests that give a listing a budget of a few such formulas: they show a
// spent budget in milliseconds, where the full budget takes minutes.
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::engine::test {

// The budget units evaluating `text` (a formula without its "=") at A1 of the
// first sheet of `wb` spends, on a budget of its own; 0 when it does not
// parse.
inline std::uint64_t lambda_cost(const model::Workbook& wb, std::string_view text) {
    auto tree = formula::parse_formula(text, false, true);
    if (!tree) return 0;
    calc::EvalOnlySession session(wb, calc::kLambdaBudget);
    (void)session.eval(*tree);
    return calc::kLambdaBudget - session.budget();
}

}  // namespace calvix::engine::test
