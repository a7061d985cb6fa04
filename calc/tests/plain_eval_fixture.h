// calc/tests/plain_eval_fixture.h — a formula evaluated again over a
// calculated book through a host that keeps nothing between calls (no
// shared ranges or summaries, every read cut where the sheet's cells and
// spills end, no walk over stored cells): the value a speed device of the
// pass must give too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calc/base/eval_thread.h"
#include "calc/tests/call_fixture.h"
#include "calc/tests/eval_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "formula/parser.h"

namespace calvix::calc::testing {

// `formula` evaluated at `cell` (A1) of the first sheet, as show() writes
// it; an array by its first element, as a cell shows it.
inline std::string plain_value(EvalBook& book, std::string_view formula, std::string_view cell) {
    Pass pass(book);
    call_testing::CountingHost plain(pass.host);
    const auto parsed = formula::parse_formula(formula);
    EXPECT_TRUE(parsed.has_value()) << formula;
    if (!parsed) return "";
    const CellKey key = at(cell);
    Value got = Value::error(ErrorKind::GettingData);
    EXPECT_TRUE(run_on_eval_stack([&] {
        EvalState ctx(plain, 0, key.row, key.col);
        got = eval_value(ctx, parsed->root());
    }));
    if (got.is_array()) got = got.as_array().at(0, 0);
    return show(got);
}

}  // namespace calvix::calc::testing
