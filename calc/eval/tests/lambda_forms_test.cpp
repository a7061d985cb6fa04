// calc/eval/tests/lambda_forms_test.cpp — LET, LAMBDA, ISOMITTED and the forms
// that apply a function value (MAP, REDUCE, SCAN, BYROW, BYCOL, MAKEARRAY),
// called on parsed call nodes with their LAMBDAs bound in the scope.
#include "calc/eval/lambda_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/lambda_apply.h"
#include "calc/tests/lambda_fixture.h"
#include "formula/expr_builder.h"
#include "formula/printer.h"
#include "model/objects/table.h"

namespace calvix::calc {
namespace {

using lambda_testing::Form;
using lambda_testing::LambdaBench;
using lambda_testing::shown;
using testing::show;

struct FormCase {
    Form form;
    const char* formula;
    const char* result;
};

// The LAMBDAs the form tables use, bound by name in every case's scope.
void bind_functions(LambdaBench& t) {
    t.bind("double", "LAMBDA(v,v*2)");
    t.bind("add", "LAMBDA(a,b,a+b)");
    t.bind("mul", "LAMBDA(a,b,a*b)");
    t.bind("first", "LAMBDA(a,b,a)");
    t.bind("pair", "LAMBDA(v,{1,2})");
    t.bind("pair2", "LAMBDA(a,b,{1,2})");
    t.bind("seven", "LAMBDA(v,{7})");
    t.bind("join", "LAMBDA(a,b,a&b)");
    t.bind("head", "LAMBDA(r,@r)");
    t.bind("whole", "LAMBDA(r,r)");
    t.bind("code", "LAMBDA(r,c,r*10+c)");
    t.bind("one", "LAMBDA(r,c,1)");
    t.bind("row", "LAMBDA(r,c,r)");
    t.bind("none", "LAMBDA(1)");
}

void run_cases(std::initializer_list<FormCase> cases) {
    for (const FormCase& c : cases) {
        LambdaBench t;
        t.book.set(0, 0, "1");
        t.book.set(1, 0, "2");
        t.book.set(2, 0, "3");
        bind_functions(t);
        const std::size_t scope = t.ctx().scopes.size();
        EXPECT_EQ(shown(t.form(c.form, c.formula), t.ctx()), c.result) << c.formula;
        EXPECT_EQ(t.ctx().scopes.size(), scope) << c.formula;
        EXPECT_EQ(t.ctx().lambda_depth, 0u) << c.formula;
    }
}

TEST(LetTest, Table) {
    run_cases({
        {eval_let, "LET(x,1,y,x+1,y*10)", "20"},
        {eval_let, "LET(x,1,x,x+1,x)", "2"},  // the second x sees the first
        {eval_let, "LET(x,1)", "#VALUE!"},
        {eval_let, "LET(x,1,y,2)", "#VALUE!"},
        {eval_let, "LET(1,2,3)", "#VALUE!"},
        {eval_let, "LET(x,1,A1,2,x)", "#VALUE!"},  // a reference is no name
        {eval_let, "LET(X,5,x*2)", "10"},          // names ignore case
        {eval_let, "LET(r,A1:A3,r)", "<ref>"},     // the name holds the reference
        {eval_let, "LET(f,double,f)", "<lambda>"},
        {eval_let, "LET(add,3,add+1)", "4"},  // hides the outer binding
        {eval_let, "LET(e,1/0,2)", "2"},      // a binding's error counts only where used
    });
}

TEST(LetTest, ValueSeesOuterMeaningOfItsOwnName) {
    LambdaBench t;
    t.bind("x", Value::number(5));
    EXPECT_EQ(show(t.form_value(eval_let, "LET(x,x+1,x*10)")), "60");
    t.book.name("Rate", "0.5");
    EXPECT_EQ(show(t.form_value(eval_let, "LET(Rate,Rate*4,Rate)")), "2");
}

TEST(LetTest, ScopeCutBackOnTheErrorPath) {
    LambdaBench t;
    t.bind("outer", Value::number(1));
    EXPECT_EQ(show(t.form_value(eval_let, "LET(a,1,b,2,3,4,a)")), "#VALUE!");
    ASSERT_EQ(t.ctx().scopes.size(), 1u);
    EXPECT_EQ(t.ctx().scopes[0].name, "outer");
}

TEST(LambdaTest, MakesAValueOfParametersCapturedScopeAndBody) {
    LambdaBench t;
    t.bind("k", Value::number(3));
    const LambdaPtr f = t.lambda("LAMBDA(x,[y],[[z]],x+y*k)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->params, (std::vector<std::string>{"x", "y", "z"}));
    ASSERT_EQ(f->captured.size(), 1u);
    EXPECT_EQ(f->captured[0].name, "k");
    EXPECT_EQ(formula::formula_text(f->body), "x+y*k");

    const LambdaPtr bare = t.lambda("LAMBDA(42)");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->params.empty());
}

TEST(LambdaTest, BracketedNameNodeLosesItsBrackets) {
    LambdaBench t;
    formula::ExprBuilder b;
    const formula::Expr tree =
        b.finish(b.func("LAMBDA", {b.name("[opt]"), b.name("[[deep]]"), b.name("opt")}));
    const Operand made = eval_lambda(t.ctx(), tree.root());
    ASSERT_TRUE(made.is_lambda());
    EXPECT_EQ(made.lambda()->params, (std::vector<std::string>{"opt", "deep"}));
}

TEST(LambdaTest, Refusals) {
    run_cases({
        {eval_lambda, "LAMBDA()", "#VALUE!"},
        {eval_lambda, "LAMBDA(1,x)", "#VALUE!"},
        {eval_lambda, "LAMBDA(A1,x)", "#VALUE!"},
        {eval_lambda, "LAMBDA(x,\"y\",x)", "#VALUE!"},
        {eval_lambda, "LAMBDA(Table1[x],x)", "#VALUE!"},
        {eval_lambda, "LAMBDA(x,x+1)", "<lambda>"},
        {eval_lambda, "LAMBDA(x,x,x)", "<lambda>"},  // duplicate names are not checked
    });
}

// The closure keeps the scope of its making; the body is its own tree, so
// the value outlives the formula it was written in.
TEST(LambdaTest, ClosureIsFrozenAndOwnsItsBody) {
    LambdaPtr f;
    {
        LambdaBench maker;
        maker.bind("x", Value::number(2));
        f = maker.lambda("LAMBDA(y,x*y)");
        maker.ctx().scopes[0].value = Value::number(99);  // later changes do not reach it
    }
    LambdaBench t;
    t.bind("x", Value::number(10));
    EvalState& ctx = t.ctx();
    EXPECT_EQ(show(Operand::to_value(ctx, apply_lambda(ctx, *f, {{"y", Value::number(3)}}))), "6");
}

TEST(LambdaTest, ClosureOverAnEnclosingParameter) {
    LambdaBench t;
    t.bind("adder", "LAMBDA(n,LAMBDA(x,x+n))");
    // adder(5) returns a LAMBDA that remembers n = 5.
    EXPECT_EQ(show(t.eval("((adder)(5))(1)")), "6");
    EXPECT_EQ(show(t.eval("(adder)(5)")), "#CALC!");  // a LAMBDA used as a value
}

TEST(IsOmittedTest, Table) {
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"ISOMITTED(gone)", "TRUE"},
        {"ISOMITTED(GONE)", "TRUE"},
        {"ISOMITTED(zero)", "FALSE"},
        {"ISOMITTED(blank)", "FALSE"},  // the empty text is no omission
        {"ISOMITTED(empty)", "FALSE"},
        {"ISOMITTED(shadowed)", "FALSE"},
        {"ISOMITTED(nobody)", "FALSE"},
        {"ISOMITTED()", "FALSE"},
        {"ISOMITTED(1)", "FALSE"},
        {"ISOMITTED(gone,zero)", "TRUE"},  // only the first argument is looked at
    };
    for (const auto& c : cases) {
        LambdaBench t;
        t.bind_omitted("gone");
        t.bind("zero", Value::number(0));
        t.bind("blank", Value::text_from_str(""));
        t.bind("empty", Value());  // an empty value given, as a blank cell's
        t.bind_omitted("shadowed");
        t.bind("shadowed", Value::number(1));
        EXPECT_EQ(show(t.form_value(eval_isomitted, c.formula)), c.result) << c.formula;
    }
}

TEST(MapTest, Table) {
    run_cases({
        {eval_map, "MAP({1,2,3},double)", "{2,4,6}"},
        {eval_map, "MAP({1;2},{10,20},add)", "{11,21;12,22}"},  // a single row or column stretches
        {eval_map, "MAP({1,2},{1,2,3},first)", "{1,2,#N/A}"},
        {eval_map, "MAP({1,2;3,4},{10;20;30},add)", "{11,12;23,24;#N/A,#N/A}"},
        {eval_map, "MAP({1,2},pair)", "#CALC!"},
        {eval_map, "MAP({1,2},seven)", "{7,7}"},  // a one-element array is its element
        {eval_map, "MAP(5,double)", "{10}"},
        {eval_map, "MAP(1/0,double)", "{#DIV/0!}"},
        {eval_map, "MAP(A1:A3,double)", "{2;4;6}"},
        {eval_map, "MAP({1,2},add)", "#VALUE!"},  // two parameters, one array
        {eval_map, "MAP({1,2},{3,4},double)", "#VALUE!"},
        {eval_map, "MAP({1,2},5)", "#VALUE!"},
        {eval_map, "MAP({1,2},nothing)", "#VALUE!"},
        {eval_map, "MAP(double)", "#VALUE!"},
        {eval_map, "MAP({\"a\",\"b\"},{\"c\";\"d\"},join)", "{\"ac\",\"bc\";\"ad\",\"bd\"}"},
    });
}

TEST(MapTest, ResultOverTheCellLimitIsNumBeforeAnyApplication) {
    LambdaBench t;
    t.bind("add", "LAMBDA(a,b,a+b)");
    t.bind("double", "LAMBDA(v,v*2)");
    // 4001 rows by 4000 columns: 16,004,000 cells.
    EXPECT_EQ(show(t.form_value(eval_map, "MAP(A1:A4001,A1:EWV1,add)")), "#NUM!");
    // The size is looked at before the parameter count.
    EXPECT_EQ(show(t.form_value(eval_map, "MAP(A1:A4001,A1:EWV1,double)")), "#NUM!");
    EXPECT_EQ(t.ctx().lambda_budget, kLambdaBudget);
}

TEST(ReduceScanTest, Table) {
    run_cases({
        {eval_reduce, "REDUCE(0,{1,2,3},add)", "6"},
        {eval_scan, "SCAN(0,{1,2,3},add)", "{1,3,6}"},
        {eval_scan, "SCAN(0,{1,2;3,4},add)", "{1,3;6,10}"},  // row-major, source shape
        {eval_reduce, "REDUCE(5,7,mul)", "35"},
        {eval_scan, "SCAN(5,7,mul)", "{35}"},
        {eval_reduce, "REDUCE(0,{1,2},pair2)", "{1,2}"},  // the result may be an array
        {eval_scan, "SCAN(0,{1,2},pair2)", "#CALC!"},
        {eval_reduce, "REDUCE(\"\",{\"a\",\"b\";\"c\",\"d\"},join)", "\"abcd\""},
        {eval_reduce, "REDUCE(0,A1:A3,add)", "6"},
        {eval_reduce, "REDUCE(1/0,{1,2},first)", "#DIV/0!"},
        {eval_reduce, "REDUCE(0,{1,2},double)", "#VALUE!"},
        {eval_scan, "SCAN(0,{1,2},double)", "#VALUE!"},
        {eval_reduce, "REDUCE(0,{1,2},3)", "#VALUE!"},
        {eval_reduce, "REDUCE({1,2})", "#VALUE!"},
        {eval_scan, "SCAN(0,{1,2})", "#VALUE!"},
        {eval_reduce, "REDUCE(0,{1,2},add,1)", "#VALUE!"},
    });
}

TEST(ByRowByColTest, Table) {
    run_cases({
        {eval_byrow, "BYROW({1,2;3,4},head)", "{1;3}"},
        {eval_bycol, "BYCOL({1,2;3,4},head)", "{1,2}"},
        {eval_byrow, "BYROW({1;2},whole)", "{1;2}"},  // each row a 1 x 1 array here
        {eval_bycol, "BYCOL({1,2},whole)", "{1,2}"},
        {eval_byrow, "BYROW({1,2;3,4},whole)", "#CALC!"},
        {eval_bycol, "BYCOL({1,2;3,4},whole)", "#CALC!"},
        {eval_byrow, "BYROW(A1:A3,double)", "{2;4;6}"},
        {eval_byrow, "BYROW(9,double)", "{18}"},
        {eval_byrow, "BYROW({1,2},add)", "#VALUE!"},
        {eval_bycol, "BYCOL({1,2},none)", "#VALUE!"},
        {eval_byrow, "BYROW({1,2},1)", "#VALUE!"},
        {eval_byrow, "BYROW({1,2})", "#VALUE!"},
    });
}

// Each line BYROW or BYCOL hands the LAMBDA is an array of its own: its
// elements count against the budget beside the application.
TEST(ByRowByColTest, LinesCountAgainstTheBudget) {
    const struct {
        Form form;
        const char* text;
        std::uint64_t budget;
        const char* result;
        std::uint64_t spent;
    } cases[] = {
        {eval_byrow, "BYROW({1,2,3;4,5,6},LAMBDA(r,SUM(r)))", kLambdaBudget, "{6;15}", 2 * 3 + 2},
        {eval_bycol, "BYCOL({1,2,3;4,5,6},LAMBDA(c,SUM(c)))", kLambdaBudget, "{5,7,9}", 3 * 2 + 3},
        {eval_byrow, "BYROW({1,2,3;4,5,6},LAMBDA(r,SUM(r)))", 8, "{6;15}", 8},
        {eval_byrow, "BYROW({1,2,3;4,5,6},LAMBDA(r,SUM(r)))", 7, "{6;#CALC!}", 7},
        {eval_byrow, "BYROW({1,2,3;4,5,6},LAMBDA(r,SUM(r)))", 5, "{6;#CALC!}", 5},
        {eval_bycol, "BYCOL({1,2,3;4,5,6},LAMBDA(c,SUM(c)))", 2, "{#CALC!,#CALC!,#CALC!}", 2},
    };
    for (const auto& c : cases) {
        LambdaBench t;
        t.ctx().lambda_budget = c.budget;
        EXPECT_EQ(show(t.form_value(c.form, c.text)), c.result) << c.text << " " << c.budget;
        EXPECT_EQ(c.budget - t.ctx().lambda_budget, c.spent) << c.text << " " << c.budget;
    }
}

// An array accumulator pays for its elements beyond the one each step's
// application pays for.
TEST(ReduceScanTest, ArrayAccumulatorCountsAgainstTheBudget) {
    const struct {
        std::uint64_t budget;
        const char* result;
        std::uint64_t spent;
    } cases[] = {
        {kLambdaBudget, "{3,3,3}", 2 * (1 + 2)},
        {6, "{3,3,3}", 6},
        {5, "#CALC!", 5},
    };
    for (const auto& c : cases) {
        LambdaBench t;
        t.ctx().lambda_budget = c.budget;
        EXPECT_EQ(show(t.form_value(eval_reduce, "REDUCE({0,0,0},{1,2},LAMBDA(a,x,a+x))")),
                  c.result)
            << c.budget;
        EXPECT_EQ(c.budget - t.ctx().lambda_budget, c.spent) << c.budget;
    }
}

TEST(MakeArrayTest, Table) {
    run_cases({
        {eval_makearray, "MAKEARRAY(2,3,code)", "{11,12,13;21,22,23}"},
        {eval_makearray, "MAKEARRAY(2.9,1,row)", "{1;2}"},
        {eval_makearray, "MAKEARRAY(1,1,one)", "{1}"},
        {eval_makearray, "MAKEARRAY(0,3,one)", "#VALUE!"},
        {eval_makearray, "MAKEARRAY(3,-1,one)", "#VALUE!"},
        {eval_makearray, "MAKEARRAY(4001,4000,one)", "#VALUE!"},  // 16,004,000 cells
        {eval_makearray, "MAKEARRAY(1/0,3,one)", "#DIV/0!"},
        {eval_makearray, "MAKEARRAY(2,\"x\",one)", "#VALUE!"},
        {eval_makearray, "MAKEARRAY(2,2,double)", "#VALUE!"},
        {eval_makearray, "MAKEARRAY(2,2,pair2)", "#CALC!"},
        {eval_makearray, "MAKEARRAY(2,2)", "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::calc

namespace calvix::calc {
namespace {

// The forms reached from formula text through the call dispatch.
TEST(LambdaFormulaTest, Table) {
    testing::EvalBook book;
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) book.set(r, c, std::to_string(r * 3 + c + 1));
    book.name("SUMX", "LAMBDA(r,REDUCE(0,r,LAMBDA(a,v,a+v*10)))");
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"=LET(x,1,y,x+1,y*10)", "20"},
        {"=LET(x,1,x,x+1,x)", "2"},
        {"=LET(x,1)", "#VALUE!"},
        {"=LET(1,2,3)", "#VALUE!"},
        {"=LET(r,A1:A3,OFFSET(r,1,1,1,1))", "5"},  // the name holds the reference
        {"=LET(x,2,f,LAMBDA(y,x*y),LET(x,10,f(3)))", "6"},
        {"=LAMBDA(x,x+1)", "#CALC!"},
        {"=LAMBDA(x,x+1)(4)", "5"},
        {"=LAMBDA(x,IF(ISOMITTED(x),0,x))()", "0"},
        {"=LAMBDA(x,IF(ISOMITTED(x),0,x))(7)", "7"},
        {"=LAMBDA([x],IF(ISOMITTED(x),-1,x))()", "-1"},
        {"=LAMBDA([x],x*3)(2)", "6"},
        {"=ISOMITTED(y)", "FALSE"},
        {"=LAMBDA(x,y,ISOMITTED(y))(1,)", "TRUE"},
        {"=MAP({1,2,3},LAMBDA(v,v*2))", "{2,4,6}"},
        {"=MAP({1;2},{10,20},LAMBDA(a,b,a+b))", "{11,21;12,22}"},
        {"=MAP({1,2},{1,2,3},LAMBDA(a,b,a))", "{1,2,#N/A}"},
        {"=MAP({1,2},LAMBDA(v,{1,2}))", "#CALC!"},
        {"=REDUCE(0,{1,2,3},LAMBDA(a,v,a+v))", "6"},
        {"=SCAN(0,{1,2,3},LAMBDA(a,v,a+v))", "{1,3,6}"},
        {"=REDUCE(5,7,LAMBDA(a,v,a*v))", "35"},
        {"=REDUCE(0,{1,2},LAMBDA(a,v,{1,2}))", "{1,2}"},
        {"=SCAN(0,{1,2},LAMBDA(a,v,{1,2}))", "#CALC!"},
        {"=BYROW({1,2,3;4,5,6},LAMBDA(r,INDEX(r,1,3)))", "{3;6}"},    // a row is 1 x n
        {"=BYCOL({1,2,3;4,5,6},LAMBDA(c,INDEX(c,2,1)))", "{4,5,6}"},  // a column n x 1
        {"=BYROW(A1:C3,SUMX)", "{60;150;240}"},  // a defined name holding a LAMBDA
        {"=MAKEARRAY(2,3,LAMBDA(r,c,r*10+c))", "{11,12,13;21,22,23}"},
        {"=MAKEARRAY(0,3,LAMBDA(r,c,1))", "#VALUE!"},
        {"=MAKEARRAY(4001,4000,LAMBDA(r,c,1))", "#VALUE!"},
        {"=MAKEARRAY(2.9,1,LAMBDA(r,c,r))", "{1;2}"},
        {"=LAMBDA(x,y,x+y)(1)", "#VALUE!"},
        {"=LAMBDA(r,OFFSET(r,1,0,1,1))(A1:A3)", "4"},  // the parameter keeps the reference
        {"=LET(add,LAMBDA(n,LAMBDA(x,x+n)),MAP({1,2},add(100)))", "{101,102}"},
        {"=LET(f,LAMBDA(g,x,g(g(x))),f(LAMBDA(v,v*3),2))", "18"},
        // A bare catalogue function name stands for a LAMBDA calling it,
        // unless a variable of that name is in scope.
        {"=MAP({1,\"a\"},ISNUMBER)", "{TRUE,FALSE}"},
        {"=REDUCE(0,{1,\"a\"},isnumber)", "#VALUE!"},  // called with two arguments
        {"=LET(isnumber,LAMBDA(v,0),MAP({1,\"a\"},ISNUMBER))", "{0,0}"},
        {"=MAP({1,2},NOSUCHFUNCTION)", "#VALUE!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(testing::eval_at(book, c.formula)), c.result) << c.formula;
}

// A blank element the LAMBDA helpers hand on is an argument given (an empty
// value), never an omitted one: over a few blank cells read one by one, over
// a whole column read as its used block and its rest, and for one cell.
TEST(LambdaFormulaTest, BlankElementsAreGivenNotOmitted) {
    testing::EvalBook book;
    book.set(0, 0, "1");  // A:A is one stored cell and a blank rest
    book.set(2, 0, "2");  // with a blank between
    const struct {
        const char* formula;
        const char* result;
    } cases[] = {
        {"=SUM(MAP(Z1:Z5,LAMBDA(x,--ISOMITTED(x))))", "0"},
        {"=SUM(MAP(Z:Z,LAMBDA(x,--ISOMITTED(x))))", "0"},
        {"=SUM(MAP(A:A,LAMBDA(x,--ISOMITTED(x))))", "0"},
        {"=SUM(MAP(A:A,Z:Z,LAMBDA(x,y,--OR(ISOMITTED(x),ISOMITTED(y)))))", "0"},
        {"=MAP(Z1,LAMBDA(x,ISOMITTED(x)))", "{FALSE}"},
        {"=REDUCE(0,Z1:Z4,LAMBDA(a,x,a+ISOMITTED(x)))", "0"},
        {"=REDUCE(0,Z:Z,LAMBDA(a,x,a+ISOMITTED(x)))", "0"},
        {"=REDUCE(0,A:A,LAMBDA(a,x,a+ISOMITTED(x)))", "0"},
        {"=REDUCE(Z1,{1},LAMBDA(a,x,ISOMITTED(a)))", "FALSE"},
        {"=SUM(SCAN(0,Z1:Z4,LAMBDA(a,x,a+ISOMITTED(x))))", "0"},
        {"=SUM(SCAN(0,A:A,LAMBDA(a,x,a+ISOMITTED(x))))", "0"},
        {"=SUM(BYROW(Z1:Z3,LAMBDA(r,--ISOMITTED(r))))", "0"},
        {"=SUM(BYCOL(Z1:AB1,LAMBDA(c,--ISOMITTED(c))))", "0"},
        {"=LAMBDA(x,ISOMITTED(x))(Z5)", "FALSE"},
        {"=LAMBDA(x,ISOMITTED(x))(INDEX(Z1:Z5,5))", "FALSE"},
        {"=LAMBDA(x,ISOMITTED(x))(MAX(Z1)+Z1)", "FALSE"},
        {"=LAMBDA(x,ISOMITTED(x))()", "TRUE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(testing::eval_at(book, c.formula)), c.result) << c.formula;
}

}  // namespace
}  // namespace calvix::calc
