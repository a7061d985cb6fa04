// functions/tests/eval_context_test.cpp — the fixed answers of the plain
// context that callers outside formulas hand to worksheet functions.
#include "functions/eval_context.h"

#include <gtest/gtest.h>

namespace calvix::functions {
namespace {

TEST(PlainEvalContextTest, FixedAnswers) {
    PlainEvalContext plain;
    EvalContext& ctx = plain;
    EXPECT_FALSE(ctx.is_1904());
    EXPECT_EQ(ctx.now(), 0.0);
    EXPECT_EQ(ctx.random_number(), 0.5);
    EXPECT_EQ(ctx.random_number(), 0.5);
    const Array database = Array::single(Value::number(1));
    EXPECT_EQ(ctx.eval_criteria_formula(1, 0, database, 1), std::nullopt);
    EXPECT_FALSE(ctx.has_callable());
    EXPECT_EQ(ctx.apply_callable(Value::number(2)), std::nullopt);
}

}  // namespace
}  // namespace calvix::functions
