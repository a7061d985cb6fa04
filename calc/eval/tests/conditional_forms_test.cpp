// calc/eval/tests/conditional_forms_test.cpp — IF, IFS, IFERROR, IFNA, CHOOSE,
// SWITCH and TEXT evaluated from formula text: results, which arguments are
// evaluated, and which results stay references.
#include <gtest/gtest.h>

#include "calc/tests/call_fixture.h"

namespace calvix::calc {
namespace {

using call_testing::call_book;
using call_testing::Case;
using call_testing::run;
using testing::EvalBook;

void conditional_forms_expect_cases(std::initializer_list<Case> cases) {
    EvalBook book = call_book();
    call_testing::expect_shown(book, cases);
}

TEST(IfFormTest, Results) {
    conditional_forms_expect_cases({
        {"=IF(TRUE)", "TRUE"},
        {"=IF(FALSE)", "FALSE"},
        {"=IF(0,1)", "FALSE"},
        {"=IF(TRUE,,1)", "0"},
        {"=IF(FALSE,1,)", "0"},
        {"=IF(\"true\",1,2)", "1"},
        {"=IF(\"fAlSe\",1,2)", "2"},
        {"=IF(\"yes\",1,2)", "#VALUE!"},
        {"=IF(A9,1,2)", "2"},
        {"=IF(2.5,1,2)", "1"},
        {"=IF(1/0,1,2)", "#DIV/0!"},
        {"=IF(TRUE,1,1/0)", "1"},
        {"=IF(A1,A2,A3)", "2"},
        {"=IF({TRUE,FALSE},1,2)", "{1,2}"},
        {"=IF({TRUE,FALSE},,2)", "{<empty>,2}"},
        {"=IF({TRUE,FALSE})", "{TRUE,FALSE}"},
        {"=IF({1,0;0,1},\"a\",{\"x\";\"y\"})", "{\"a\",\"x\";\"y\",\"a\"}"},
        {"=IF({1,#DIV/0!,\"no\"},1,2)", "{1,#DIV/0!,#VALUE!}"},
        {"=IF(A1:A3>1,B1:B3,0)", "{0;20;30}"},
        // The same range as condition and branches: each read is its own
        // array, and writing the result over one must not show in another.
        {"=IF(A1:A3>1,A1:A3,A1:A3*10)", "{10;2;3}"},
        {"=IF(A1:A3=2,A1:A3+100,A1:A3)", "{1;102;3}"},
        {"=IF(A1:A4>1,A1:A4,-A1:A4)", "{-1;2;3;#N/A}"},
        {"=IF(A1:A3>{1,2},B1:B3,C1)", "{\"x\",\"x\";20,\"x\";30,30}"},
    });
}

// A rectangle named again in one IF is read once while nothing evaluated in
// between reads through the host; otherwise it is read again. Either way
// the result is the one two separate reads give.
TEST(IfFormTest, ReadsARectangleNamedAgainOnce) {
    EvalBook book = call_book();
    struct ReadCase {
        const char* formula;
        const char* expected;
        int range_reads;
    };
    const ReadCase cases[] = {
        {"=IF(A1:A3>1,A1:A3,0)", "{0;2;3}", 1},
        {"=IF(1<A1:A3,-1,A1:A3)", "{1;-1;-1}", 1},
        {"=IF(A1:A3>\"a\",0,A1:A3)", "{1;2;3}", 1},
        {"=IF(A1:A3,A1:A3,0)", "{1;2;3}", 1},
        {"=IF(A1:A3>=2,A1:A3,A1:A3)", "{1;2;3}", 1},
        {"=LET(a,A1:A3,IF(a>1,a,-a))", "{-1;2;3}", 2},
        {"=LET(a,A1:A3,IF(a<>2,a,0))", "{1;0;3}", 1},
        // A cell read between the two may evaluate a formula: read again.
        {"=IF(A1:A3>B1,A1:A3,0)", "{0;0;0}", 2},
        {"=IF(A1:A3>1,B1:B3,A1:A3)", "{1;20;30}", 3},
        {"=IF(A1:A3>1*1,A1:A3,0)", "{0;2;3}", 2},
        {"=IF(A1:A4>1,A1:A4,0)", "{0;2;3;#N/A}", 1},
    };
    for (const ReadCase& c : cases) {
        const call_testing::Run r = run(book, c.formula);
        EXPECT_EQ(r.shown(), c.expected) << c.formula;
        EXPECT_EQ(r.range_reads, c.range_reads) << c.formula;
    }
}

// C1's array spills over C2:C4 only once D1 has read it: a second read of
// C2:C4 after D1 sees the spill, so it must not be served from the first.
TEST(IfFormTest, ARectangleSpilledIntoBetweenReadsIsReadAgain) {
    EvalBook book;
    call_testing::set_all(book, {{"C1", "={10;20;30;40}"}, {"D1", "=C1"}});
    book.name("ten", "Sheet1!$D$1");
    for (const char* formula :
         {"=IF(C2:C4<D1,C2:C4,-1)", "=IF(C2:C4<D1+0,C2:C4,-1)", "=IF(C2:C4<(D1),C2:C4,-1)",
          "=IF(C2:C4<ten,C2:C4,-1)", "=IF(C2:C4<D1,0+C2:C4,-1)", "=IF(C2:C4>=D1,-1,C2:C4)"}) {
        EXPECT_EQ(run(book, formula).shown(), "{20;30;40}") << formula;
    }
    // Read once after the spill: the one read already sees it.
    const call_testing::Run after = run(book, "=IF(D1<C2:C4,C2:C4,-1)");
    EXPECT_EQ(after.shown(), "{20;30;40}");
    EXPECT_EQ(after.range_reads, 1);
}

// In an iteration pass, an IF that reads a provisional array's cells once
// for two operands still marks its evaluation as having read a provisional
// value.
TEST(IfFormTest, ReadOnceOverAProvisionalArrayMarksTheRead) {
    EvalBook book;
    testing::Pass pass(book, /*iterative=*/true);
    pass.host.spills[CellKey{0, 4, 4}] =
        Value::from_array(*Array::from_vec(2, 1, {Value::number(1), Value::number(2)}));
    pass.host.provisional.insert(CellKey{0, 4, 4});
    const auto tree = formula::parse_formula("=IF(E5:E6>1,E5:E6,0)");
    ASSERT_TRUE(tree.has_value());
    EvalState ctx(pass.host, 0, 0, 0);
    EXPECT_EQ(testing::show(eval_value(ctx, tree->root())), "{0;2}");
    EXPECT_TRUE(pass.host.read_provisional);
}

TEST(IfsFormTest, Results) {
    conditional_forms_expect_cases({
        {"=IFS(FALSE,1)", "#N/A"},
        {"=IFS(1/0,1,TRUE,2)", "#DIV/0!"},
        {"=IFS(FALSE,1,TRUE,2)", "2"},
        {"=IFS(TRUE,1,1/0,2)", "1"},
        {"=IFS({FALSE,TRUE},1,TRUE,2)", "2"},
        {"=IFS(\"x\",1)", "#VALUE!"},
        {"=IFS(A1=1,B1)", "10"},
    });
}

TEST(ErrorTrapFormTest, Results) {
    conditional_forms_expect_cases({
        {"=IFERROR(1/0,5)", "5"},
        {"=IFERROR(3,1/0)", "3"},
        {"=IFNA(1/0,5)", "#DIV/0!"},
        {"=IFNA(#N/A,5)", "5"},
        {"=IFNA(A4,5)", "5"},
        {"=IFERROR({1,#DIV/0!;#N/A,4},0)", "{1,0;0,4}"},
        {"=IFNA({1,#DIV/0!;#N/A,4},0)", "{1,#DIV/0!;0,4}"},
        {"=IFERROR({1,#DIV/0!},{7,8})", "{1,7}"},
        {"=IFERROR({1,2},1/0)", "{1,2}"},
        {"=IFERROR(A3:A4,0)", "{3;0}"},
        // The fallbacks never reach an array someone else still holds.
        {"=LET(a,{1,#N/A},IFERROR(a,0)+ISNA(a))", "{1,1}"},
        {"=LET(a,{1,#N/A},IFNA(a,0)+ISNA(a))", "{1,1}"},
        {"=IFERROR((A1:A2,B1:B2),9)", "9"},
    });
}

TEST(ChooseFormTest, Results) {
    conditional_forms_expect_cases({
        {"=CHOOSE(2,10,20)", "20"},
        {"=CHOOSE(2.9,10,20)", "20"},
        {"=CHOOSE(\"2\",10,20)", "20"},
        {"=CHOOSE(TRUE,10,20)", "10"},
        {"=CHOOSE(0,10)", "#VALUE!"},
        {"=CHOOSE(-1,10)", "#VALUE!"},
        {"=CHOOSE(3,10,20)", "#VALUE!"},
        {"=CHOOSE(1E+300,10)", "#VALUE!"},
        {"=CHOOSE(\"two\",10,20)", "#VALUE!"},
        {"=CHOOSE(1/0,10,20)", "#DIV/0!"},
        {"=CHOOSE(1,10,1/0)", "10"},
    });
}

TEST(SwitchFormTest, Results) {
    conditional_forms_expect_cases({
        {"=SWITCH(2,1,10,2,20)", "20"},
        {"=SWITCH(3,1,10,2,20)", "#N/A"},
        {"=SWITCH(3,1,10,2,20,99)", "99"},
        {"=SWITCH(1,\"1\",10,1,20)", "20"},
        {"=SWITCH(\"A\",\"a\",1)", "1"},
        {"=SWITCH(TRUE,1,10,TRUE,20)", "20"},
        {"=SWITCH(1/0,1,2)", "#DIV/0!"},
        {"=SWITCH(1,1/0,5,1,6)", "6"},
        {"=SWITCH(#N/A,#N/A,5,7)", "#N/A"},
        {"=SWITCH(A9,0,\"zero\")", "\"zero\""},
        {"=SWITCH(A9,\"\",\"blank\")", "\"blank\""},
        {"=SWITCH(A9,FALSE,\"false\")", "\"false\""},
        {"=SWITCH(0,A9,\"empty case\")", "\"empty case\""},
        {"=SWITCH({2,3},2,\"two\")", "\"two\""},
        {"=SWITCH(2,{1,2},\"one\",2,\"two\")", "\"two\""},
        {"=SWITCH(1,1,10,1/0,20)", "10"},
    });
}

TEST(TextFormTest, Results) {
    conditional_forms_expect_cases({
        {"=TEXT(1234.5,\"0.00\")", "\"1234.50\""},
        {"=TEXT({1,2},\"0.0\")", "{\"1.0\",\"2.0\"}"},
        {"=TEXT(1/0,\"0\")", "#DIV/0!"},
    });
}

// Every own form refuses a count it does not accept before evaluating
// anything.
TEST(OwnFormCountTest, WrongCountsAreValueErrorsWithNothingEvaluated) {
    EvalBook book = call_book();
    for (const char* formula :
         {"=IF()", "=IF(A1,A2,A3,A1)", "=IFS(A1,A2,A3)", "=IFS(A1)", "=IFERROR(A1)",
          "=IFNA(A1,A2,A3)", "=CHOOSE(A1)", "=SWITCH(A1,A2)", "=TEXT(A1)", "=TEXT(A1,A2,A3)",
          "=LET(x,A1)", "=LET(x,A1,y,A2)", "=REDUCE(A1,A2)", "=BYROW(A1)"}) {
        const auto r = run(book, formula);
        EXPECT_EQ(r.shown(), "#VALUE!") << formula;
        EXPECT_EQ(r.cell_reads, 0) << formula;
    }
}

// Only the branch a form picks is evaluated.
TEST(ConditionalFormTest, OnlyTheChosenArgumentsAreRead) {
    EvalBook book = call_book();
    struct Reads {
        const char* formula;
        int cell_reads;
    };
    for (const Reads& c : std::initializer_list<Reads>{
             {"=IF(TRUE,1,A1)", 0},
             {"=IF(FALSE,A1,2)", 0},
             {"=IF(A1,A2,A3)", 2},
             {"=IFS(TRUE,1,A1,A2)", 0},
             {"=IFS(FALSE,A1,TRUE,2,A2,A3)", 0},
             {"=IFERROR(1,A1)", 0},
             {"=IFNA(1/0,A1)", 0},
             {"=IFERROR({1,2},A1)", 0},
             {"=CHOOSE(2,A1,A2,A3)", 1},
             {"=SWITCH(1,1,A1,A2,A3)", 1},
             {"=SWITCH(5,1,A1,2,A2)", 0},
         }) {
        EXPECT_EQ(run(book, c.formula).cell_reads, c.cell_reads) << c.formula;
    }
}

// The forms that pick a branch hand back the branch's reference as it is,
// so an enclosing reference operator or function sees a reference.
TEST(ConditionalFormTest, ChosenReferencesStayReferences) {
    EvalBook book = call_book();
    const Area b1_b3{0, 1, 2, 1, 0};
    for (const char* formula :
         {"=IF(A1>0,B1:B3,A1:A3)", "=IF(A1<0,A1:A3,B1:B3)", "=IFS(FALSE,A1:A3,TRUE,B1:B3)",
          "=CHOOSE(2,A1:A3,B1:B3)", "=SWITCH(2,1,A1:A3,2,B1:B3)", "=SWITCH(9,1,A1:A3,B1:B3)"}) {
        const auto r = run(book, formula);
        ASSERT_TRUE(r.result.is_ref()) << formula;
        EXPECT_EQ(r.result.areas(), (AreaList{b1_b3})) << formula;
    }
    // IFERROR and IFNA give values, never the reference.
    for (const char* formula : {"=IFERROR(B1:B3,0)", "=IFNA(B1:B3,0)", "=IFERROR(B1,0)"}) {
        EXPECT_TRUE(run(book, formula).result.is_value()) << formula;
    }
    EXPECT_TRUE(run(book, "=IFERROR(LAMBDA(x,x),0)").result.is_lambda());
}

// An array index makes CHOOSE the catalogue's: every value is evaluated and
// the result is lifted over the index.
TEST(ChooseFormTest, ArrayIndexGoesToTheCatalogue) {
    EvalBook book = call_book();
    const auto r = run(book, "=CHOOSE({2,1},A1,B1)");
    EXPECT_EQ(r.shown(), "{10,1}");
    EXPECT_EQ(r.cell_reads, 2);
}

}  // namespace
}  // namespace calvix::calc
