// calc/eval/tests/whole_rest_functions_test.cpp — the array functions over
// whole columns worked out from a sheet whose used cells end early (an
// array of the used rows plus one rest): the same results as on a sheet
// whose used cells reach the last row, where every element is stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/eval/tests/whole_compare.h"
#include "calc/tests/eval_fixture.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;

// A1:A10 1, 2, 2, 5, 5, 5, blank, "t", 9, 0; B1:B10 10…1; C1:C3 "a", "b", "a".
void fill_functions_sheet(EvalBook& book) {
    const char* const a[] = {"1", "2", "2", "5", "5", "5", "", "t", "9", "0"};
    for (std::uint32_t r = 0; r < 10; ++r) {
        if (*a[r] != '\0') book.set(r, 0, a[r]);
        book.set(r, 1, std::to_string(10 - r));
    }
    for (std::uint32_t r = 0; r < 3; ++r) book.set(r, 2, r == 1 ? "b" : "a");
}

TEST(WholeRestFunctions, MatchTheUncutSheet) {
    const char* const formulas[] = {
        "=MAX($A:$A*1)",
        "=LARGE($A:$A*1,3)",
        "=LARGE($A:$A*1,1000)",
        "=SMALL(IF($A:$A>2,$A:$A),2)",
        "=MEDIAN($A:$A*1)",
        "=PERCENTILE.INC($B:$B*1,0.999995)",
        "=QUARTILE.EXC($B:$B*1,3)",
        "=RANK.EQ(5,$A:$A*1)",
        "=RANK.AVG(0,$A:$A*1,1)",
        "=MODE.SNGL($A:$A*1)",
        "=MODE.SNGL($B:$B*1)",
        "=ROWS(MODE.MULT($A:$A*1))",
        "=FREQUENCY($A:$A*1,{1;5})",
        "=XLOOKUP(5,$A:$A*1,$B:$B)",
        "=XLOOKUP(0,$A:$A*1,$B:$B)",
        "=XLOOKUP(0,$A:$A*1,$B:$B,,0,-1)",
        "=XLOOKUP(0,$A:$A*1,$B:$B*1,,0,2)",
        "=XLOOKUP(7,$A:$A*1,$B:$B,\"none\",1)",
        "=XMATCH(0,$A:$A*1,0,-1)",
        "=MATCH(0,$A:$A*1,0)",
        "=MATCH(2,1/($A:$A<>\"\"))",
        "=INDEX($A:$A,MATCH(2,1/($A:$A<>\"\")))",
        "=VLOOKUP(5,$A:$B*1,2,FALSE)",
        "=VLOOKUP(0,$A:$B*1,2,FALSE)",
        "=VLOOKUP(4,$A:$B*1,2,TRUE)",
        "=HLOOKUP(0,TRANSPOSE($A:$B*1),2,FALSE)",
        "=GROUPBY($A:$A*1,$B:$B*1,SUM)",
        "=GROUPBY($A:$A*1,$B:$B*1,COUNT,0,1,-1)",
        "=GROUPBY($A:$A*1,$B:$B*1,LAMBDA(x,ROWS(x)&\"/\"&SUM(x)))",
        "=GROUPBY($C:$C&\"\",$B:$B*1,AVERAGE)",
        "=ROWS(PIVOTBY($A:$A*1,$C:$C&\"\",$B:$B*1,SUM))",
        "=PIVOTBY($A:$A*1,$C:$C&\"\",$B:$B*1,COUNTA)",
        "=ROWS(HSTACK($A:$A*1,$B:$B*1))",
        "=ROWS(HSTACK($A:$A,$B:$B*1))",
    };
    const std::string differ = testing::differences_from_uncut(fill_functions_sheet, formulas);
    EXPECT_TRUE(differ.empty()) << differ;
}

}  // namespace
}  // namespace calvix::calc
