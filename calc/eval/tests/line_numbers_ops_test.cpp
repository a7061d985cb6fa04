// calc/eval/tests/line_numbers_ops_test.cpp — ROW and COLUMN of whole lines
// beside arrays that stand for larger ones: worked out over the stored rows
// where the rest allows, the same result as the sheet read whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
    };
    const std::string differ = testing::differences_from_uncut(fill_numbers_sheet, formulas);
    EXPECT_TRUE(differ.empty()) << differ;
}

// Beside a rest the numbers' product stores only the rows the column uses.
TEST(LineNumbersBesideRests, StoreOnlyTheUsedRows) {
    EvalBook book;
    fill_numbers_sheet(book);
    for (const char* f :
         {"=(A:A>5)*ROW(A:A)", "=ROW(A:A)*(A:A<>\"\")", "=IF(A:A<>\"\",ROW(A:A))"}) {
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
