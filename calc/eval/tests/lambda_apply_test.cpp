// calc/eval/tests/lambda_apply_test.cpp — applying LAMBDA values: the body's
// scope, binding argument expressions, the depth limit and call budget,
// self-application on the evaluation stack, bare function names taken as
// LAMBDAs, and the reusable frame of the applying forms.
#include "calc/eval/lambda_apply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/eval/lambda_frame.h"
#include "calc/tests/lambda_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "core/sanitizer_build.h"
#include "formula/printer.h"
#include "functions/catalogue.h"
#include "model/defined_name.h"

namespace calvix::calc {
namespace {

using lambda_testing::LambdaBench;
using lambda_testing::shown;
using testing::show;

TEST(ApplyLambdaTest, BodySeesCapturedAndParametersButNotTheCallersScope) {
    LambdaBench t;
    t.bind("k", Value::number(10));
    t.bind("x", Value::number(1000));  // hidden inside by the parameter x
    const LambdaPtr f = t.lambda("LAMBDA(x,x*k+1)");
    const LambdaPtr peek = t.lambda("LAMBDA(x,z)");
    t.ctx().scopes.clear();
    t.bind("z", Value::number(5));
    t.bind("k", Value::number(-1));  // not the k that f captured

    EvalState& ctx = t.ctx();
    EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *f, {{"x", Value::number(2)}}))), "21");
    // z exists only where peek is applied, not where it was made.
    EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *peek, {{"x", Value()}}))), "#NAME?");

    ASSERT_EQ(ctx.scopes.size(), 2u);
    EXPECT_EQ(ctx.scopes[0].name, "z");
    EXPECT_EQ(ctx.scopes[1].name, "k");
    EXPECT_EQ(ctx.lambda_depth, 0u);
    EXPECT_EQ(ctx.depth, 0u);
    EXPECT_EQ(ctx.lambda_budget, kLambdaBudget - 2);
}

TEST(ApplyLambdaTest, DepthLimitAndBudget) {
    const struct {
        std::uint64_t depth;
        std::uint64_t budget;
        const char* result;
        std::uint64_t budget_after;
    } cases[] = {
        {0, kLambdaBudget, "3", kLambdaBudget - 1},
        {kMaxLambdaDepth - 1, 5, "3", 4},  // the 140th nested application still runs
        {kMaxLambdaDepth, 5, "#NUM!", 4},  // the 141st does not, and still costs one unit
        {0, 1, "3", 0},
        {0, 0, "#CALC!", 0},
        {kMaxLambdaDepth, 0, "#NUM!", 0},  // depth is looked at first
    };
    for (const auto& c : cases) {
        LambdaBench t;
        const LambdaPtr f = t.lambda("LAMBDA(x,x+1)");
        EvalState& ctx = t.ctx();
        ctx.lambda_depth = c.depth;
        ctx.lambda_budget = c.budget;
        EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *f, {{"x", Value::number(2)}}))),
                  c.result)
            << c.depth << " " << c.budget;
        EXPECT_EQ(ctx.lambda_budget, c.budget_after);
        EXPECT_EQ(ctx.lambda_depth, c.depth);
    }
}

// Copying a scope costs one unit a binding beyond the free ones, on top of
// the application: at making the LAMBDA (its captured scope) and at applying
// it (the body's scope, captured bindings and parameters).
TEST(ApplyLambdaTest, LargeScopesCostTheBindingsTheyCopy) {
    const struct {
        std::uint64_t outer;  // bindings in scope where the LAMBDA is made
        std::uint64_t made;   // what making it costs
        std::uint64_t applied;
    } cases[] = {
        {0, 0, 1},
        {kFreeScopeBindings - 1, 0, 1},  // with the parameter: just free
        {kFreeScopeBindings, 0, 2},
        {kFreeScopeBindings + 9, 9, 11},
    };
    for (const auto& c : cases) {
        LambdaBench t;
        for (std::uint64_t i = 0; i < c.outer; ++i)
            t.bind("v" + std::to_string(i), Value::number(double(i)));
        EvalState& ctx = t.ctx();
        const LambdaPtr f = t.lambda("LAMBDA(x,x+1)");
        EXPECT_EQ(kLambdaBudget - ctx.lambda_budget, c.made) << c.outer;
        const std::uint64_t before = ctx.lambda_budget;
        EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *f, {{"x", Value::number(2)}}))),
                  "3");
        EXPECT_EQ(before - ctx.lambda_budget, c.applied) << c.outer;
    }
    // A budget that covers the application but not its copy refuses it, and
    // is spent.
    LambdaBench t;
    for (std::uint64_t i = 0; i < kFreeScopeBindings + 9; ++i)
        t.bind("v" + std::to_string(i), Value::number(double(i)));
    EvalState& ctx = t.ctx();
    const LambdaPtr f = t.lambda("LAMBDA(x,x+1)");
    ctx.lambda_budget = 10;
    EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *f, {{"x", Value::number(2)}}))),
              "#CALC!");
    EXPECT_EQ(ctx.lambda_budget, 0u);
}

TEST(ApplyLambdaTest, ArgumentExpressions) {
    const struct {
        const char* lambda;
        const char* call;
        const char* result;
    } cases[] = {
        {"LAMBDA(x,x*2)", "F(5)", "10"},
        {"LAMBDA(x,x*2)", "F()", "0"},  // one parameter may be called with nothing
        {"LAMBDA(x,x)", "F()", "<empty>"},
        {"LAMBDA(x,y,x+y)", "F(1)", "#VALUE!"},
        {"LAMBDA(x,y,x+y)", "F(1,2,3)", "#VALUE!"},
        {"LAMBDA(x+1)", "F(1)", "#VALUE!"},
        {"LAMBDA(x+1)", "F()", "#NAME?"},
        {"LAMBDA(x,y,x)", "F(,3)", "<empty>"},  // an empty place binds Empty
        {"LAMBDA(x,y,y)", "F(1/0,4)", "4"},     // errors only count where used
        {"LAMBDA(x,y,x)", "F(1/0,4)", "#DIV/0!"},
        {"LAMBDA(x,y,x-y)", "F(q,1)", "6"},  // arguments see the caller's scope
        {"LAMBDA(a,b,c,a&b&c)", "F(\"x\",,\"z\")", "\"xz\""},
    };
    for (const auto& c : cases) {
        LambdaBench t;
        const LambdaPtr f = t.lambda(c.lambda);
        t.bind("q", Value::number(7));
        EvalState& ctx = t.ctx();
        EXPECT_EQ(shown(apply_lambda_to_exprs(ctx, *f, t.parse(c.call)), ctx), c.result)
            << c.lambda << " " << c.call;
        EXPECT_EQ(ctx.scopes.size(), 1u);
    }
}

TEST(ApplyLambdaTest, ParameterKeepsReferencesAndLambdas) {
    LambdaBench t;
    const LambdaPtr id = t.lambda("LAMBDA(r,r)");
    const LambdaPtr twice = t.lambda("LAMBDA(x,x*2)");
    t.bind("twice", twice);
    EvalState& ctx = t.ctx();

    const Operand ref = apply_lambda_to_exprs(ctx, *id, t.parse("F(A1:A10)"));
    ASSERT_TRUE(ref.is_ref());
    ASSERT_EQ(ref.areas().size(), 1u);
    EXPECT_EQ(ref.areas().front().rows(), 10u);

    const Operand fn = apply_lambda_to_exprs(ctx, *id, t.parse("F(twice)"));
    ASSERT_TRUE(fn.is_lambda());
    EXPECT_EQ(fn.lambda().get(), twice.get());
}

TEST(ApplyLambdaTest, CalledThroughTheWalk) {
    LambdaBench t;
    t.bind("inc", "LAMBDA(x,x+1)");
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"(inc)(4)", "5"},
        {"(inc)()", "1"},
        {"(inc)(1,2)", "#VALUE!"},
        {"(inc)((inc)((inc)(0)))", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(t.eval(c.formula)), c.result) << c.formula;
}

// LAMBDA(g, (g)(g)) applied to itself never ends on its own: the depth limit
// (or the stack guard, where a sanitizer inflates frames) stops it, and the
// error comes back through every level.
TEST(ApplyLambdaTest, SelfApplicationStopsAtTheDepthLimitOnTheEvaluationStack) {
    LambdaBench t;
    t.bind("w", "LAMBDA(g,(g)(g))");
    EvalState& ctx = t.ctx();
    const formula::Node call = t.parse("(w)(w)");
    Value result;
    ASSERT_TRUE(run_on_eval_stack([&] { result = eval_value(ctx, call); }).has_value());
    EXPECT_EQ(show(result), "#NUM!");
    EXPECT_EQ(ctx.lambda_depth, 0u);
    EXPECT_EQ(ctx.depth, 0u);
    EXPECT_EQ(ctx.scopes.size(), 1u);
    // 140 applications at most, and the call refused at the limit.
    EXPECT_LE(kLambdaBudget - ctx.lambda_budget, kMaxLambdaDepth + 1);
}

TEST(ApplyLambdaTest, SelfApplicationEndsWithCalcWhenTheBudgetRunsOut) {
    LambdaBench t;
    t.bind("w", "LAMBDA(g,(g)(g))");
    EvalState& ctx = t.ctx();
    ctx.lambda_budget = 50;
    EXPECT_EQ(show(t.eval("(w)(w)")), "#CALC!");
    EXPECT_EQ(ctx.lambda_budget, 0u);
    EXPECT_EQ(ctx.lambda_depth, 0u);
    // Never given back: the next application in the same evaluation fails too.
    EXPECT_EQ(show(t.eval("(w)(1)")), "#CALC!");
}

TEST(FunctionNameOfTest, OnlyBareNamesOfCatalogueFunctions) {
    ASSERT_NE(functions::find_function("ISNUMBER"), nullptr);
    const struct {
        const char* expr;
        const char* name;  // "" for none
    } cases[] = {
        {"isnumber", "ISNUMBER"}, {"IsNumber", "ISNUMBER"}, {"NOSUCHFUNCTION", ""},
        {"\"ISNUMBER\"", ""},     {"ISNUMBER(1)", ""},      {"1", ""},
        {"isblank", ""},  // a scope variable of that name
        {"ISERROR", ""},  // a defined name of that name
    };
    for (const auto& c : cases) {
        LambdaBench t;
        t.book.name("IsError", "1");
        t.bind("IsBlank", Value::number(1));
        const std::optional<std::string> name = function_name_of(t.ctx(), t.parse(c.expr));
        EXPECT_EQ(name.value_or(""), c.name) << c.expr;
    }
}

TEST(FunctionValueOfTest, BareNameBecomesSyntheticLambda) {
    LambdaBench t;
    const LambdaPtr fn = function_value_of(t.ctx(), t.parse("isnumber"), 2);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->params, (std::vector<std::string>{"_xleta.0", "_xleta.1"}));
    EXPECT_TRUE(fn->captured.empty());
    EXPECT_EQ(formula::formula_text(fn->body), "ISNUMBER(_xleta.0,_xleta.1)");
}

TEST(FunctionValueOfTest, OtherExpressionsAreEvaluated) {
    LambdaBench t;
    const LambdaPtr inc = t.lambda("LAMBDA(x,x+1)");
    t.bind("f", inc);
    t.bind("isnumber", inc);  // a variable hides the catalogue function
    t.bind("n", Value::number(3));
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("f"), 1), inc);
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("(f)"), 1), inc);
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("ISNUMBER"), 1), inc);
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("n"), 1), nullptr);
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("A1"), 1), nullptr);
    EXPECT_EQ(function_value_of(t.ctx(), t.parse("nothing_here"), 1), nullptr);
}

TEST(ArgsAsArraysTest, EveryArgumentBecomesAnArray) {
    LambdaBench t;
    t.book.set(0, 0, "1");
    t.book.set(1, 1, "x");
    const std::vector<Value> arrays =
        args_as_arrays(t.ctx(), t.parse("F({1,2;3,4},5,A1:B2,1/0,99)"), 4);
    ASSERT_EQ(arrays.size(), 4u);
    std::vector<std::string> seen;
    for (const Value& v : arrays) {
        ASSERT_TRUE(v.is_array());
        seen.push_back(show(v));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"{1,2;3,4}", "{5}", "{1,<empty>;<empty>,\"x\"}",
                                              "{#DIV/0!}"}));
}

TEST(LambdaFrameTest, RebindsWithoutTouchingTheCallersScope) {
    LambdaBench t;
    t.bind("base", Value::number(100));
    t.bind("b", Value::number(-5));  // captured, then hidden by the parameter b
    LambdaFrame frame(t.ctx(), t.lambda("LAMBDA(a,b,base+a*b)"));
    t.ctx().scopes.clear();
    t.bind("caller", Value::number(1));
    EvalState& ctx = t.ctx();
    ASSERT_EQ(frame.param_count(), 2u);
    std::vector<std::string> results;
    for (int i = 1; i <= 3; ++i) {
        frame.param(0) = Value::number(i);
        frame.param(1) = Value::number(10);
        results.push_back(show(frame.apply_value(ctx)));
    }
    EXPECT_EQ(results, (std::vector<std::string>{"110", "120", "130"}));
    EXPECT_EQ(ctx.lambda_budget, kLambdaBudget - 3);
    ASSERT_EQ(ctx.scopes.size(), 1u);
    EXPECT_EQ(ctx.scopes[0].name, "caller");
}

// A frame copies a large captured scope once, when it is made, and each
// application then costs one unit.
TEST(LambdaFrameTest, PaysForItsScopeOnce) {
    LambdaBench t;
    for (std::uint64_t i = 0; i < kFreeScopeBindings + 4; ++i)
        t.bind("v" + std::to_string(i), Value::number(1));
    EvalState& ctx = t.ctx();
    const LambdaPtr f = t.lambda("LAMBDA(a,a*2)");  // made over 20 bindings: 4 units
    ASSERT_EQ(kLambdaBudget - ctx.lambda_budget, 4u);
    LambdaFrame frame(ctx, f);  // 21 bindings: 5 units
    for (int i = 0; i < 3; ++i) {
        frame.param(0) = Value::number(i);
        EXPECT_EQ(show(frame.apply_value(ctx)), std::to_string(2 * i));
    }
    EXPECT_EQ(kLambdaBudget - ctx.lambda_budget, 4u + 5u + 3u);
}

}  // namespace
}  // namespace calvix::calc

namespace calvix::calc {
namespace {

// LAMBDAs that call themselves through defined names.
struct RecursiveBook {
    LambdaBench t;
    RecursiveBook() {
        t.book.name("FACT", "LAMBDA(n,IF(n<=1,1,n*FACT(n-1)))");
        t.book.name("LOOP", "LAMBDA(n,LOOP(n+1))");
        t.book.name("EVENQ", "LAMBDA(n,IF(n=0,TRUE,ODDQ(n-1)))");
        t.book.name("ODDQ", "LAMBDA(n,IF(n=0,FALSE,EVENQ(n-1)))");
        t.book.name("FIB", "LAMBDA(n,IF(n<2,n,FIB(n-1)+FIB(n-2)))");
    }
    // The formula evaluated on a thread with the evaluation stack.
    std::string deep(std::string_view formula) {
        EvalState& ctx = t.ctx();
        const formula::Node root = t.parse(formula);
        Value result;
        EXPECT_TRUE(run_on_eval_stack([&] { result = eval_value(ctx, root); }).has_value());
        EXPECT_EQ(ctx.depth, 0u) << formula;
        EXPECT_EQ(ctx.lambda_depth, 0u) << formula;
        EXPECT_TRUE(ctx.scopes.empty()) << formula;
        return show(result);
    }
};

TEST(RecursiveLambdaTest, ThroughDefinedNames) {
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"FACT(5)", "120"},
        {"FACT(10)", "3628800"},
        {"EVENQ(10)", "TRUE"},
        {"ODDQ(7)", "TRUE"},
        {"FIB(15)", "610"},
        // Never ends by itself: the depth limit, or first the walk's own
        // guards, stop it with #NUM!, never the machine stack.
        {"LOOP(1)", "#NUM!"},
        {"FACT(1000)", "#NUM!"},
        {"EVENQ(100000)", "#NUM!"},
    };
    for (const auto& c : cases) {
        RecursiveBook book;
        EXPECT_EQ(book.deep(c.formula), c.result) << c.formula;
    }
}

TEST(RecursiveLambdaTest, NestedApplicationsStopAtTheLimit) {
    // The body is one call deep, so the walk's own depth guard is far away:
    // the application limit is what stops it.
    RecursiveBook book;
    EXPECT_EQ(book.deep("LOOP(1)"), "#NUM!");
    const std::uint64_t spent = kLambdaBudget - book.t.ctx().lambda_budget;
    // Every call of LOOP makes its LAMBDA anew from the name, capturing the
    // caller's scope, one binding deeper each time: the k-th is made over
    // k - 1 bindings and runs over k. Each of the 140 applications costs 1,
    // the 141st call is refused at the limit (1), and every copy beyond the
    // free bindings costs its extra bindings.
    auto extra = [](std::uint64_t bindings) {
        return bindings > kFreeScopeBindings ? bindings - kFreeScopeBindings : 0;
    };
    std::uint64_t expected = 1 + extra(kMaxLambdaDepth);
    for (std::uint64_t k = 1; k <= kMaxLambdaDepth; ++k) expected += 1 + extra(k - 1) + extra(k);
#if defined(CALVIX_ADDRESS_SANITIZER)
    // The sanitizer inflates every frame, so the stack guard may stop first.
    if (book.t.pass->host.stack_overflowed) {
        EXPECT_LT(spent, expected);
        return;
    }
#endif
    EXPECT_FALSE(book.t.pass->host.stack_overflowed);
    EXPECT_EQ(spent, expected);
}

TEST(RecursiveLambdaTest, BudgetEndsAWideRecursionWithCalc) {
    RecursiveBook book;
    book.t.ctx().lambda_budget = 500;  // FIB(15) needs 1,973 applications
    EXPECT_EQ(book.deep("FIB(15)"), "#CALC!");
    EXPECT_EQ(book.t.ctx().lambda_budget, 0u);
}

// Recursions that never end by themselves, in a document recalculated as a
// command would: the names are stored as a file reader stores them (text
// only), and each formula must end with its error instead of running for
// minutes. W calls itself from every element of a MAKEARRAY; D2 calls
// itself twice per application, so the leftmost chain reaches the depth
// limit (#NUM!, which + keeps as the left error) long before the budget is
// spent by the rest. The document's budget is lowered: each recursion ends
// the same way, only sooner (the default budget is checked below).
constexpr std::uint64_t kRunawayBudget = 100'000;

TEST(RunawayRecursionTest, EndsWithItsError) {
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"=W(2)", "#CALC!"},
        {"=W(3)", "#CALC!"},
        {"=D2(1)", "#NUM!"},
        {"=IFERROR(D2(1),0)+W(2)", "#CALC!"},
    };
    for (const auto& c : cases) {
        testing::Document doc;
        doc.state.lambda_budget = kRunawayBudget;
        for (const auto& [name, text] :
             {std::pair{"W", "LAMBDA(n,MAKEARRAY(n,n,LAMBDA(i,j,W(n))))"},
              std::pair{"D2", "LAMBDA(n,D2(n)+D2(n))"}}) {
            model::DefinedName n;
            n.name = name;
            n.formula = text;
            doc.wb().names.write().push_back(std::move(n));
        }
        doc.put("A1", c.formula);
        doc.put("D10", "=LAMBDA(x,x+1)(5)");  // with a budget of its own
        doc.recalc_all();
        EXPECT_EQ(doc.shown("D10"), "6") << c.formula;
#if defined(CALVIX_ADDRESS_SANITIZER)
        // The sanitizer inflates every frame, so the stack guard may stop
        // the recursion first, with an error of its own somewhere inside.
        continue;
#endif
        EXPECT_EQ(doc.shown("A1"), c.result) << c.formula;
    }
}

// A document gives each formula the product's budget unless told otherwise,
// and a lowered one ends a formula that needs more.
TEST(RunawayRecursionTest, ADocumentGivesEachFormulaItsBudget) {
    EXPECT_EQ(CalcState().lambda_budget, kLambdaBudget);
    // 300 applications and one element each beyond the first of the column
    // SUM reads: far within the default, past a budget of 100.
    for (const std::uint64_t budget : {kLambdaBudget, std::uint64_t{100}}) {
        testing::Document doc;
        doc.state.lambda_budget = budget;
        doc.put("A1", "=SUM(MAKEARRAY(300,1,LAMBDA(i,j,i)))");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("A1"), budget == kLambdaBudget ? "45150" : "#CALC!") << budget;
    }
}

// The budget counts the work of one evaluation: D2 spends all of it, the
// calls refused at the depth limit included.
TEST(RunawayRecursionTest, RefusedCallsSpendTheBudget) {
    RecursiveBook book;
    book.t.book.name("D2", "LAMBDA(n,D2(n)+D2(n))");
    book.t.ctx().lambda_budget = 100'000;
    EXPECT_EQ(book.deep("D2(1)"), "#NUM!");
    EXPECT_EQ(book.t.ctx().lambda_budget, 0u);
}

// What the limits allow still runs: a recursion close to the walk's depth
// limit, and a wide one of tens of thousands of applications whose scopes
// grow with the depth.
TEST(RunawayRecursionTest, LegitimateDeepAndWideRecursionsFinish) {
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        // 131 nested applications, 3 walk levels each: 393 of the 400.
        {"SUMTO(130)", "8515"},
        {"SUMTO(140)", "#NUM!"},
        {"FIB(22)", "17711"},  // 57,313 applications
        // A recursion under each element of a MAP: sum of k(k+1)/2, k = 1…100.
        {"SUM(MAKEARRAY(100,1,LAMBDA(k,c,SUMTO(k))))", "171700"},
    };
    for (const auto& c : cases) {
        RecursiveBook book;
        book.t.book.name("SUMTO", "LAMBDA(n,IF(n<1,0,n+SUMTO(n-1)))");
        const std::string result = book.deep(c.formula);
#if defined(CALVIX_ADDRESS_SANITIZER)
        // The sanitizer inflates every frame, so the stack guard may stop first.
        if (book.t.pass->host.stack_overflowed) {
            EXPECT_EQ(result, "#NUM!") << c.formula;
            continue;
        }
#endif
        EXPECT_EQ(result, c.result) << c.formula;
    }
}

}  // namespace
}  // namespace calvix::calc
