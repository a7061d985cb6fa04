// calc/eval/tests/line_numbers_ops_test.cpp — ROW and COLUMN of whole lines
// beside arrays that stand for larger ones: worked out over the stored rows
// where the rest allows, the same result as the sheet read whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/eval/tests/whole_compare.h"
#include "calc/tests/eval_fixture.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;

// A1:A10 hold 1…10; B1:B5 1, 2, 3, blank, 5; C3 "x", C5 TRUE; row 1 holds
// A1, B1 and E1 0 (D1 blank).
void fill_numbers_sheet(EvalBook& book) {
    for (int r = 0; r < 10; ++r) book.set(std::uint32_t(r), 0, std::to_string(r + 1));
    for (int r : {0, 1, 2, 4}) book.set(std::uint32_t(r), 1, std::to_string(r + 1));
    book.set(2, 2, "x");
    book.set(4, 2, "TRUE");
    book.set(0, 4, "0");
}

// Every formula gives on a sheet whose used cells end at row 10 what it
// gives on one whose used cells reach the last row and column (a far
// corner cell nothing here reads), where every array stores every element.
TEST(LineNumbersBesideRests, MatchTheUncutSheet) {
    const char* const formulas[] = {
        "=SUMPRODUCT((A:A>5)*ROW(A:A))",
        "=MAX((A:A<>\"\")*ROW(A:A))",
        "=SUMPRODUCT(MAX(ROW(A:A)*(A:A<>\"\")))",
        "=LOOKUP(2,1/(A:A<>\"\"),ROW(A:A))",
        "=INDEX(A:A,MATCH(2,1/(A:A<>\"\")))",
        "=(A:A>5)*ROW(A:A)",
        "=ROW(A:A)*(B:B<>\"\")",
        // An error rest stays itself on either side.
        "=ROW(A:A)*(1/(A:A>5))",
        "=(1/B:B)+ROW(A:A)",
        // Text, logical and blank rests.
        "=ROW(A:A)*C:C",
        "=ROW(A:A)*IF(A:A>5,1,\"x\")",
        "=ROW(A:A)/B:B",
        "=B:B/ROW(A:A)",
        "=ROW(A:A)<B:B",
        "=ROW(A:A)=B:B",
        "=C:C>ROW(A:A)",
        "=ROW(A:A)&(1/B:B)",
        // A rest that gives a different result with every number.
        "=ROW(A:A)+B:B",
        "=ROW(A:A)&B:B",
        "=B:B*1-ROW(A:A)",
        "=ROW(A:A)>B:B+100",
        "=ROW(A:A)<B:B+100",
        "=(B:B-1)^ROW(A:A)",
        "=(B:B-2)^ROW(A:A)",
        "=ROW(A:A)^(B:B-1)",
        // Chains, ROW first, last and between.
        "=ROW(A:A)*(A:A>5)*2",
        "=2*(A:A>5)*ROW(A:A)",
        "=(A:A>5)*ROW(A:A)+ROW(A:A)*(B:B>1)",
        "=ROW(A:A)*(A:A>5)+1",
        // Shapes: a shorter line of numbers, a block of whole columns, a
        // row, a whole row's columns.
        "=ROW(A1:A20)*(A:A>5)",
        "=ROW(A:A)*(A:B>1)",
        "=ROW(A:A)*{1,2}",
        "=ROW(A:A)*A1:A10",
        "=SUMPRODUCT((1:1<>\"\")*COLUMN(1:1))",
        "=COLUMN(1:1)*(1:1=0)",
        "=COLUMN(A:C)*(A:C>5)",
        "=ROW(C:C)*ISBLANK(C:C)",
        "=ROW(A5)*(A:A>5)",
        "=ROW(\"x\")*(A:A>5)",
        // An array IF with the numbers as a branch, picked by a test whose
        // rest is FALSE, TRUE, blank, a text, an error.
        "=MAX(IF(A:A<>\"\",ROW(A:A)))",
        "=IF(A:A<>\"\",ROW(A:A))",
        "=IF(A:A=\"\",ROW(A:A),0)",
        "=IF(A:A>5,0,ROW(A:A))",
        "=IF(ISNUMBER(A:A),ROW(A:A),-1)",
        "=IF(B:B,ROW(A:A),\"no\")",
        "=IF(C:C&\"\",ROW(A:A),2)",
        "=IF(1/B:B,ROW(A:A),ROW(B:B))",
        "=IF(A:A<>\"\",ROW(A:A),B1:B20)",
        "=IF(A:A<>\"\",ROW(A1:A20))",
        "=IF(1:1<>\"\",COLUMN(1:1))",
        "=IF({TRUE;FALSE},ROW(A:A))",
        "=AGGREGATE(14,6,ROW(A:A)/(A:A<>\"\"),1)",
        "=AGGREGATE(14,4,ROW(A:A)/(A:A<>\"\"),1)",
        "=AGGREGATE(9,6,1/B:B)",
        "=AGGREGATE(2,6,1/B:B,B:B)",
        // The numbers as an argument of SUMPRODUCT of their own, beside a
        // rest that counts as 0; an error past the rows the sheet uses.
        "=SUMPRODUCT(--(A:A>5),ROW(A:A))",
        "=SUMPRODUCT(ROW(A:A),(B:B<>\"\")*1)",
        "=SUMPRODUCT(C:C,ROW(A:A))",
        "=SUMPRODUCT(--(A:A>5),1/(ROW(A:A)<>99))",
        "=SUMPRODUCT(1:1,COLUMN(1:1))",
        // The numbers plus or minus a whole number, through 0 past the rows.
        "=(A:A>5)*(ROW(A:A)-1)",
        "=SUMPRODUCT(MAX((A:A<>\"\")*(ROW(A:A)-1)))",
        "=(B:B>100)/(ROW(A:A)-20)",
        "=(ROW(A:A)-20)^(B:B>100)",
        "=(A:A>5)*(COLUMN(1:1)-1)",
    };
    const std::string differ = testing::differences_from_uncut(fill_numbers_sheet, formulas);
    EXPECT_TRUE(differ.empty()) << differ;
}

// A1:B10 hold 1…10 in both columns; row 1 holds 1…10 from A1 to J1 (B1
// and J1 as well as A1 then hold 1, 2 and 10 twice over, which no formula
// below minds).
void fill_twin_columns(EvalBook& book) {
    for (std::uint32_t r = 0; r < 10; ++r) {
        book.set(r, 0, std::to_string(r + 1));
        book.set(r, 1, std::to_string(r + 1));
    }
    for (std::uint32_t c = 2; c < 10; ++c) book.set(0, c, std::to_string(c + 1));
}

// `=` and `<>` between the numbers and an array whose rest equals one
// number of the run past its stored rows (B:B+100 stands for 100 from row
// 11 down: row 100 meets it), on either side, as ROW and COLUMN, through
// every function the users read such a comparison with; the
// values LibreOffice gives, and those of the uncut sheet. The rest beside
// the run, equal to none of its numbers, and a rest within it under an
// order comparison take the shortcut still.
TEST(LineNumbersBesideRests, EqualityMeetsTheNumberInsideTheRun) {
    const testing::WholeCase cases[] = {
        {"=SUM(--(ROW(A:A)=B:B+100))", "1"},
        {"=MATCH(TRUE,ROW(A:A)=B:B+100,0)", "100"},
        {"=SUM(--(ROW(A:A)<>B:B+100))", "1048575"},
        {"=SUM(--((B:B*0+500000)=ROW(A:A)))", "1"},
        {"=SUM(--((B:B*0+500000)<>ROW(A:A)))", "1048575"},
        {"=XMATCH(TRUE,ROW(A:A)=B:B+100)", "100"},
        {"=XLOOKUP(TRUE,ROW(A:A)=B:B+100,ROW(A:A))", "100"},
        {"=MAX(--(ROW(A:A)=B:B+100))", "1"},
        {"=MAX((ROW(A:A)=B:B+100)*ROW(A:A))", "100"},
        {"=ROWS(FILTER(ROW(A:A),ROW(A:A)<>B:B+100))", "1048575"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B+1048576))", "1"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B+11))", "1"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B+10))", "0"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B+1048577))", "0"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B+100.5))", "0"},
        {"=SUMPRODUCT(--(ROW(A:A)-1=B:B+99))", "1"},
        {"=SUMPRODUCT(--(ROW(A:A)+5=B:B+105))", "1"},
        {"=SUMPRODUCT(--(COLUMN(1:1)=1:1*0+200))", "1"},
        {"=SUMPRODUCT(--(COLUMN(1:1)<>1:1*0+16384))", "16383"},
        {"=SUMPRODUCT(--(ROW(A:A)<B:B+100))", "99"},
        {"=SUMPRODUCT(--(ROW(A:A)>=B:B+100))", "1048477"},
        {"=SUMPRODUCT(--(ROW(A:A)=B:B))", "10"},
    };
    EvalBook book;
    fill_twin_columns(book);
    testing::expect_all(book, cases);
    std::vector<const char*> formulas;
    for (const testing::WholeCase& c : cases) formulas.push_back(c.formula);
    const std::string differ = testing::differences_from_uncut(fill_twin_columns, formulas);
    EXPECT_TRUE(differ.empty()) << differ;
}

// ROW or COLUMN plus or minus a whole number is handed out as the numbers
// from another first one: bit for bit what the element-wise sum gives (the
// number inside {} is a 1x1 array, which broadcasts element by element), at
// the first and last rows, through 0 (+0, never -0) and below it, with the
// largest shift so worked out and past it, and where a fraction, a falling
// sequence, a product or a number not written as one take the plain path.
TEST(LineNumbersShifted, MatchTheSumsElementByElement) {
    struct ShiftCase {
        const char* shifted;
        const char* element_wise;
    };
    const ShiftCase cases[] = {
        {"=ROW(A:A)-1", "=ROW(A:A)-{1}"},
        {"=ROW(A:A)+0", "=ROW(A:A)+{0}"},
        {"=ROW(A:A)+G1", "=ROW(A:A)+IF({1},G1)"},  // G1 holds -0
        {"=ROW(A:A)-G1", "=ROW(A:A)-IF({1},G1)"},
        {"=ROW(A:A)+G2", "=ROW(A:A)+IF({1},G2)"},
        {"=ROW(A:A)-5", "=ROW(A:A)-{5}"},
        {"=ROW(A:A)-1048576", "=ROW(A:A)-{1048576}"},
        {"=ROW(A:A)-1048577", "=ROW(A:A)-{1048577}"},
        {"=ROW(A:A)+1048576", "=ROW(A:A)+{1048576}"},
        {"=1+ROW(A:A)", "={1}+ROW(A:A)"},
        {"=-3+ROW(A:A)", "={-3}+ROW(A:A)"},
        {"=ROW(A:A)+4503599627370496", "=ROW(A:A)+{4503599627370496}"},
        {"=ROW(A:A)-4503599627370496", "=ROW(A:A)-{4503599627370496}"},
        {"=ROW(A:A)+9007199254740993", "=ROW(A:A)+{9007199254740993}"},
        {"=ROW(A:A)-1E+300", "=ROW(A:A)-{1E+300}"},
        {"=ROW(A:A)+0.5", "=ROW(A:A)+{0.5}"},
        {"=ROW(A:A)-1.5", "=ROW(A:A)-{1.5}"},
        {"=ROW(A:A)+1E-300", "=ROW(A:A)+{1E-300}"},
        {"=10-ROW(A:A)", "={10}-ROW(A:A)"},
        {"=ROW(A:A)*2", "=ROW(A:A)*{2}"},
        {"=2*ROW(A:A)", "={2}*ROW(A:A)"},
        {"=ROW(A:A)-TRUE", "=ROW(A:A)-{TRUE}"},
        {"=ROW(A:A)-\"1\"", "=ROW(A:A)-{\"1\"}"},
        {"=ROW(A:A)-G3", "=ROW(A:A)-IF({1},G3)"},  // G3 blank
        {"=ROW(A:A)+1/0", "=ROW(A:A)+{1}/0"},
        {"=ROW(A:B)-1", "=ROW(A:B)-{1}"},
        {"=ROW(A2:A10)-1", "=ROW(A2:A10)-{1}"},
        {"=ROW(A1048570:A1048576)-1048576", "=ROW(A1048570:A1048576)-{1048576}"},
        {"=COLUMN(1:1)-1", "=COLUMN(1:1)-{1}"},
        {"=COLUMN(1:1)+16384", "=COLUMN(1:1)+{16384}"},
        {"=COLUMN(1:1)-20000", "=COLUMN(1:1)-{20000}"},
        {"=COLUMN(C:E)-3", "=COLUMN(C:E)-{3}"},
        // In chains and beside arrays that stand for larger ones.
        {"=ROW(A:A)-1-1", "=ROW(A:A)-{1}-{1}"},
        {"=ROW(A:A)-1+(A:A>5)", "=ROW(A:A)-{1}+(A:A>5)"},
        {"=(A:A>5)*(ROW(A:A)-1)", "=(A:A>5)*(ROW(A:A)-{1})"},
        {"=IF(A:A<>\"\",ROW(A:A)-1)", "=IF(A:A<>\"\",ROW(A:A)-{1})"},
        {"=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A)-1)", "=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A)-{1})"},
        // A sum written as an operand, beside a rest: worked out over the
        // stored rows while the numbers past them stay above 0; a 0 among
        // them makes a quotient or power of its own.
        {"=(A:A>5)*(ROW(A:A)+1)", "=(A:A>5)*(ROW(A:A)+{1})"},
        {"=((ROW(A:A)-1))*(A:A<>\"\")", "=(ROW(A:A)-{1})*(A:A<>\"\")"},
        {"=(A:A<>\"\")*(1+ROW(A:A))", "=(A:A<>\"\")*({1}+ROW(A:A))"},
        {"=(A:A>5)=ROW(A:A)-1", "=(A:A>5)=ROW(A:A)-{1}"},
        {"=(A:A>100)/(ROW(A:A)-20)", "=(A:A>100)/(ROW(A:A)-{20})"},
        {"=(ROW(A:A)-20)^(A:A>100)", "=(ROW(A:A)-{20})^(A:A>100)"},
        {"=(A:A>100)/(ROW(A:A)-10)", "=(A:A>100)/(ROW(A:A)-{10})"},
        {"=(A:A>100)/(ROW(A:A)-11)", "=(A:A>100)/(ROW(A:A)-{11})"},
        {"=(A:A>5)*(ROW(A:A)-1048577)", "=(A:A>5)*(ROW(A:A)-{1048577})"},
        {"=(A:A>5)*(ROW(A:A)+4503599627370496)", "=(A:A>5)*(ROW(A:A)+{4503599627370496})"},
        {"=(A:A>5)*(ROW(A:A)-0.5)", "=(A:A>5)*(ROW(A:A)-{0.5})"},
        {"=(A:A>5)*(10-ROW(A:A))", "=(A:A>5)*({10}-ROW(A:A))"},
        {"=(A:A>5)*(ROW(A:A)-1)+1", "=(A:A>5)*(ROW(A:A)-{1})+1"},
        {"=(ROW(A:A)-1)+1", "=(ROW(A:A)-{1})+{1}"},
        {"=(ROW(A:A)+4503599627370496)+4503599627370496",
         "=(ROW(A:A)+{4503599627370496})+{4503599627370496}"},
        {"=(ROW(A5)-1)*(A:A>5)", "=(ROW(A5)-{1})*(A:A>5)"},
        {"=(ROW(\"x\")-1)*(A:A>5)", "=(ROW(\"x\")-{1})*(A:A>5)"},
        {"=(A:A>5)*(COLUMN(1:1)-1)", "=(A:A>5)*(COLUMN(1:1)-{1})"},
        {"=(1:1>5)*(COLUMN(1:1)-1)", "=(1:1>5)*(COLUMN(1:1)-{1})"},
        {"=MAX((A:A<>\"\")*(ROW(A:A)-1))", "=MAX((A:A<>\"\")*(ROW(A:A)-{1}))"},
    };
    EvalBook book;
    fill_numbers_sheet(book);
    book.set(0, 6, "-0");
    book.set(1, 6, "3");
    for (const ShiftCase& c : cases) {
        const Value got = testing::eval_at(book, c.shifted, 0, 0, 5);
        const Value want = testing::eval_at(book, c.element_wise, 0, 0, 5);
        EXPECT_TRUE(testing::same_whole_bits(got, want))
            << c.shifted << " gives " << testing::brief(got) << ", not " << testing::brief(want);
    }
    // The edges, written out.
    const Value from_zero = testing::eval_at(book, "=ROW(A:A)-1", 0, 0, 5);
    ASSERT_TRUE(from_zero.is_array());
    EXPECT_TRUE(same_bits(from_zero.as_array().data.front(), Value::number(0.0)));
    EXPECT_EQ(from_zero.as_array().data.back().as_number(), 1048575.0);
    const Value below = testing::eval_at(book, "=ROW(A:A)-1048577", 0, 0, 5);
    ASSERT_TRUE(below.is_array());
    EXPECT_EQ(below.as_array().data.front().as_number(), -1048576.0);
    EXPECT_EQ(below.as_array().data.back().as_number(), -1.0);
}

// Beside a rest the numbers' product stores only the rows the column uses.
TEST(LineNumbersBesideRests, StoreOnlyTheUsedRows) {
    EvalBook book;
    fill_numbers_sheet(book);
    for (const char* f : {"=(A:A>5)*ROW(A:A)", "=ROW(A:A)*(A:A<>\"\")", "=IF(A:A<>\"\",ROW(A:A))",
                          "=(A:A>5)*(ROW(A:A)-1)", "=(1+ROW(A:A))*(A:A<>\"\")"}) {
        const Value v = testing::eval_at(book, f, 0, 0, 5);
        ASSERT_TRUE(v.is_array()) << f;
        const Array& a = v.as_array();
        EXPECT_TRUE(a.has_rest()) << f;
        EXPECT_LE(a.rows * a.cols, 10u) << f;
        EXPECT_EQ(testing::show(a.rest()), f[1] == 'I' ? "FALSE" : "0") << f;
    }
}

}  // namespace
}  // namespace calvix::calc
