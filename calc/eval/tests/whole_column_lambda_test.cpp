// calc/eval/tests/whole_column_lambda_test.cpp — the array functions and the
// LAMBDA helpers over whole columns and rows whose cells end early, against
// the same formulas over the very same arrays with every element stored
// (IFERROR of a range hands its array on with all elements stored): the
// results must agree exactly, and where the rest can stay one run it does.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/lambda_rest.h"
#include "calc/tests/eval_fixture.h"
#include "functions/limits.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

// A1:A6 hold 3, 1, "b", a blank, 2, TRUE; B1:B3 hold 10, 20, "b".
class WholeColumnLambda : public ::testing::Test {
  protected:
    WholeColumnLambda() {
        const char* column_a[] = {"3", "1", "b", nullptr, "2", "TRUE"};
        for (std::uint32_t r = 0; r < 6; ++r)
            if (column_a[r] != nullptr) book.set(r, 0, column_a[r]);
        book.set(0, 1, "10");
        book.set(1, 1, "20");
        book.set(2, 1, "b");
    }
    EvalBook book;
};

// `text` with every A:A, A:B and B:B written as given, or as IFERROR of it.
std::string with_ranges(std::string text, bool stored) {
    if (!stored) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const char* range : {"A:A", "A:B", "B:B"}) {
            const std::string r(range);
            if (text.compare(i, r.size(), r) == 0) {
                out += "IFERROR(" + r + ",0)";
                i += r.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// The whole a value stands for, every element stored.
Value all_stored(const Value& v) {
    if (!v.is_array() || !v.as_array().has_rest()) return v;
    std::optional<Array> whole = v.as_array().whole(kMaxRangeCells);
    return whole ? Value::from_array(std::move(*whole)) : Value::error(ErrorKind::Num);
}

struct LambdaCase {
    const char* formula;
    // Whether the result over the ranges keeps a rest (one run) of its own.
    bool keeps_rest;
};

void expect_as_stored(EvalBook& book, const std::vector<LambdaCase>& cases) {
    for (const LambdaCase& c : cases) {
        SCOPED_TRACE(c.formula);
        const Value got = testing::eval_at(book, with_ranges(c.formula, false), 0, 0, 9);
        const Value want = testing::eval_at(book, with_ranges(c.formula, true), 0, 0, 9);
        EXPECT_EQ(got.is_array() && got.as_array().has_rest(), c.keeps_rest);
        const Value whole = all_stored(got);
        EXPECT_TRUE(whole.eq(want) && whole.kind() == want.kind())
            << show(whole).substr(0, 200) << " vs " << show(want).substr(0, 200);
    }
}

TEST_F(WholeColumnLambda, MapAppliesOnceToTheRest) {
    expect_as_stored(book, {
                               {"MAP(A:A,LAMBDA(x,x*2))", true},
                               {"MAP(A:A,LAMBDA(x,IF(x=\"\",\"none\",x)))", true},
                               {"MAP(A:A,B:B,LAMBDA(x,y,x&y))", true},
                               {"MAP(A:A,ABS)", true},
                               {"LET(f,LAMBDA(v,v+1),MAP(A:A,LAMBDA(x,f(x))))", true},
                               // A short array stretches or stops: no run.
                               {"MAP(A:A,{1;2},LAMBDA(x,y,x))", false},
                               {"INDEX(MAP(A:A,LAMBDA(x,x*2)),1048576)", false},
                           });
}

// A LAMBDA that may draw gets every element applied: the draws past the
// used cells differ.
TEST_F(WholeColumnLambda, MapOfADrawAppliesToEveryElement) {
    book.name("Draw", "=RAND()");
    for (const char* formula : {
             "MAP(A:A,LAMBDA(x,RAND()))",
             "MAP(A:A,LAMBDA(x,N(x)+Draw))",
             "LET(f,LAMBDA(y,RAND()),MAP(A:A,LAMBDA(x,f(x))))",
         }) {
        const Value got = testing::eval_at(book, formula, 0, 0, 9);
        ASSERT_TRUE(got.is_array()) << formula;
        const Array& a = got.as_array();
        EXPECT_FALSE(a.has_rest()) << formula;
        EXPECT_EQ(a.full_rows(), 1'048'576u) << formula;
        EXPECT_FALSE(a.element(1'000, 0).eq(a.element(1'001, 0))) << formula;
    }
}

TEST_F(WholeColumnLambda, FoldsStopAtAFixedPoint) {
    expect_as_stored(book, {
                               {"REDUCE(0,A:A,LAMBDA(a,x,a+x))", false},
                               {"SCAN(0,A:A,LAMBDA(a,x,IF(ISNUMBER(x),a+x,a)))", true},
                               {"SCAN(0,A:B,LAMBDA(a,x,IF(ISNUMBER(x),a+x,a)))", true},
                               {"SCAN(\"\",A:A,LAMBDA(a,x,a&x))", true},
                               // Never the same twice: every step runs.
                               {"SCAN(0,A:A,LAMBDA(a,x,a+1))", false},
                               {"SCAN(0,A:A,LAMBDA(a,x,IF(a>5,a,a+1)))", true},
                           });
}

// A whole past the limit of stored arrays is read as that limit's error, as
// it always was, whether or not its rest could be read in place.
TEST_F(WholeColumnLambda, PastTheStoredLimitTheFormsSeeNum) {
    book.set(0, 16, "1");  // Q1: the used cells span A:Q, so A:Q stores all 17 columns
    for (const char* form : {"MAP(@,LAMBDA(x,ISERROR(x)))", "SCAN(0,@,LAMBDA(a,x,ISERROR(x)))",
                             "REDUCE(0,@,LAMBDA(a,x,ISERROR(x)))", "BYROW(@,LAMBDA(r,ROWS(r)))"}) {
        std::string over_columns(form);
        std::string over_error(form);
        over_columns.replace(over_columns.find('@'), 1, "A:Q");
        over_error.replace(over_error.find('@'), 1, "#NUM!");
        EXPECT_EQ(show(testing::eval_at(book, over_columns, 0, 0, 19)),
                  show(testing::eval_at(book, over_error, 0, 0, 19)))
            << form;
    }
}

// The applications a run stands for are charged only when every one of them
// would have met the budgets the measured one met.
TEST_F(WholeColumnLambda, RepeatsAreChargedOnlyWhenTheBudgetsHoldThemAll) {
    testing::Pass pass(book);
    struct Repeat {
        std::uint64_t budget_before, units, bytes_before, bytes, count;
        bool charged;
    };
    const std::uint64_t max_bytes = functions::kMaxArrayTextBytes;
    const Repeat repeats[] = {
        {100, 3, 0, 10, 32, true},   // 96 of the 97 units left
        {100, 3, 0, 10, 33, false},  // 99 units
        {100, 100, 0, 0, 1, false},  // the measured one spent the budget
        {0, 0, 0, 0, 5, false},      // refused for want of budget: nothing measured
        {100, 1, max_bytes - 20, 10, 1, true},
        {100, 1, max_bytes - 20, 10, 2, false},
        {100, 1, 0, std::uint64_t{1} << 40, std::uint64_t{1} << 30, false},  // overflow
    };
    for (const Repeat& r : repeats) {
        EvalState ctx(pass.host, 0, 0, 0);
        ctx.lambda_budget = r.budget_before;
        ctx.array_text_bytes = r.bytes_before;
        const ApplicationCost cost(ctx);
        ctx.lambda_budget -= r.units;
        ctx.array_text_bytes += r.bytes;
        const std::uint64_t budget = ctx.lambda_budget;
        const std::uint64_t bytes = ctx.array_text_bytes;
        EXPECT_EQ(cost.charge_repeats(ctx, r.count), r.charged) << r.units << " x " << r.count;
        EXPECT_EQ(ctx.lambda_budget, r.charged ? budget - r.units * r.count : budget);
        EXPECT_EQ(ctx.array_text_bytes, r.charged ? bytes + r.bytes * r.count : bytes);
    }
}

TEST_F(WholeColumnLambda, LinesPastTheBlockApplyOnce) {
    expect_as_stored(book, {
                               {"BYROW(A:A,LAMBDA(r,COUNTA(r)))", true},
                               {"BYROW(A:B,LAMBDA(r,SUM(r)))", true},
                               {"BYCOL(A:B,LAMBDA(c,COUNTA(c)))", false},
                               {"BYCOL(A:A,LAMBDA(c,SUM(c)))", false},
                           });
}

TEST_F(WholeColumnLambda, ArrayFunctionsAndIndexOverTheWholeColumn) {
    expect_as_stored(book, {
                               {"SORT(A:A)", true},
                               {"SORT(A:A,1,-1)", true},
                               {"SORT(A:A*1)", false},
                               {"SORTBY(A:A,B:B)", true},
                               {"UNIQUE(A:A)", false},
                               {"FILTER(A:A,A:A<>\"\")", false},
                               {"FILTER(A:A,A:A=\"\")", true},
                               {"INDEX(SORT(A:A),1)", false},
                               {"INDEX(SORT(A:A),1048576)", false},
                               {"INDEX(SORT(A:A),1048577)", false},
                               {"INDEX(SORT(A:B),3,2)", false},
                               {"INDEX(SORT(A:B),3)", false},
                               {"INDEX(SORT(A:A),0,1)", true},
                               {"INDEX(A:A&\"\",20)", false},
                           });
}

}  // namespace
}  // namespace calvix::calc
