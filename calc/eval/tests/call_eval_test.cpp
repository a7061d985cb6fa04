// calc/eval/tests/call_eval_test.cpp — the dispatch of function calls: own forms,
// volatile catalogue functions, names that are not functions, function forms
// of operators, and catalogue calls made from formulas.
#include "calc/eval/call_eval.h"

#include <gtest/gtest.h>

#include "calc/tests/call_fixture.h"

namespace calvix::calc {
namespace {

using call_testing::Case;
using call_testing::run;
using testing::EvalBook;

// The common call book, and D1 spilling {1,2;3,4}, F2:F3 holding 7 and 8
// inside the blank box F1:F5, and names.
EvalBook sample_book() {
    EvalBook book = call_testing::call_book();
    call_testing::set_all(book, {{"D1", "={1,2;3,4}"}, {"F2", "7"}, {"F3", "8"}});
    book.name("ADD1", "=LAMBDA(x,x+1)");
    book.name("BAD", "=#DIV/0!");
    book.name("SEVEN", "=7");
    book.name("ANCHOR", "=Sheet1!$D$1");
    book.name("BOX", "=Sheet1!$F$1:$F$5");
    return book;
}

void expect_cases(std::initializer_list<Case> cases) {
    EvalBook book = sample_book();
    call_testing::expect_shown(book, cases);
}

TEST(CallDispatchTest, NamesThatAreNoFunctions) {
    expect_cases({
        {"=NOSUCHFUNCTION(1)", "#NAME?"},
        {"=ADD1(2)", "3"},
        {"=add1(2)", "3"},
        {"=ADD1(1,2)", "#VALUE!"},
        {"=BAD(1)", "#DIV/0!"},
        {"=SEVEN(1)", "#NAME?"},
        {"=LET(f,LAMBDA(x,x*2),f(4))", "8"},
        {"=LET(f,5,f(4))", "#NAME?"},
    });
}

// Catalogue functions called from formulas get cell values, arrays and
// unions as they were written.
TEST(CallDispatchTest, CatalogueCallsFromFormulas) {
    expect_cases({
        {"=TYPE(A1)", "1"},
        {"=TYPE(A1:A2)", "64"},
        {"=TYPE((A1,A2))", "64"},
        {"=ISNUMBER(A1)", "TRUE"},
        {"=ISTEXT(C1)", "TRUE"},
        {"=AND(A1:A3)", "TRUE"},
        {"=AND((A1:A2,C1))", "TRUE"},
        {"=OR(A1>5,A2>1)", "TRUE"},
        {"=NOT(A1,A2)", "#VALUE!"},
        {"=NA()", "#N/A"},
        {"=_xlfn.IFNA(NA(),4)", "4"},
    });
}

TEST(CallDispatchTest, ArgumentCountOutsideACatalogueArityReadsNothing) {
    EvalBook book = sample_book();
    const auto r = run(book, "=NOT(A1,A2)");
    EXPECT_EQ(r.shown(), "#VALUE!");
    EXPECT_EQ(r.cell_reads, 0);
}

TEST(CallDispatchTest, VolatileFunctionsAreNotedBeforeTheCatalogueCall) {
    EvalBook book = sample_book();
    for (const char* formula :
         {"=NOW()", "=RAND()", "=TODAY()", "=RANDARRAY(2)", "=RANDBETWEEN(1,6)"})
        EXPECT_EQ(run(book, formula).volatile_notes, 1) << formula;
    EXPECT_EQ(run(book, "=ISNUMBER(1)").volatile_notes, 0);
    EXPECT_EQ(run(book, "=IF(TRUE,1,RAND())").volatile_notes, 0);
}

// ANCHORARRAY and the trim functions that the parser keeps as calls (their
// argument is not a plain cell or range reference) evaluate as the operator
// they stand for.
TEST(CallDispatchTest, FunctionFormsOfOperators) {
    struct Pair {
        const char* function_form;
        const char* operator_form;
    };
    EvalBook book = sample_book();
    for (const Pair& p : std::initializer_list<Pair>{
             {"=ANCHORARRAY(ANCHOR)", "=D1#"},
             {"=_TRO_ALL(BOX)", "=F1.:.F5"},
             {"=_TRO_LEADING(BOX)", "=F1.:F5"},
             {"=_TRO_TRAILING(BOX)", "=F1:.F5"},
             {"=_TRO_ALL(F2)", "=F2"},
         }) {
        const auto via_function = run(book, p.function_form);
        const auto via_operator = run(book, p.operator_form);
        ASSERT_TRUE(via_function.result.is_ref()) << p.function_form;
        ASSERT_TRUE(via_operator.result.is_ref()) << p.operator_form;
        EXPECT_EQ(via_function.result.areas(), via_operator.result.areas()) << p.function_form;
    }
    expect_cases({
        {"=ANCHORARRAY(A1:B2)", "#REF!"},
        {"=ANCHORARRAY(A1)", "#REF!"},
        {"=ANCHORARRAY(1/0)", "#DIV/0!"},
        {"=_TRO_ALL({0,1})", "{0,1}"},
        {"=_TRO_ALL(1,2)", "#NAME?"},
        {"=ANCHORARRAY()", "#NAME?"},
    });
}

}  // namespace
}  // namespace calvix::calc
