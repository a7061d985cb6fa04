// calc/pass/tests/whole_range_memory_test.cpp — whole columns past the used
// cells cost what is stored: the counts, the element-wise operators and the
// searches for a blank below never ask for a block the size of a million
// rows (12 MB), which the ceiling would refuse.
#include <gtest/gtest.h>

#include "calc/pass/tests/allocation_ceiling.h"
#include "calc/tests/eval_fixture.h"

namespace calvix::calc {
namespace {

TEST(WholeRangeMemory, CutPartStandsAsOneElement) {
    testing::EvalBook book;
    book.set(0, 1, "1");
    book.set(1, 1, "2");
    book.set(2, 1, "5");
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=COUNTBLANK(B:B)", "1048573"},
        {"=SUMPRODUCT(B:B*0+1)", "1048576"},
        {"=SUMPRODUCT(--(B:B=0),B:B+1)", "1048573"},
        {"=SUM(IF(B:B>1,1,0))", "2"},
        {"=COUNTA(B:B&\"\")", "1048576"},
        {"=ROWS(-B:B)", "1048576"},
        {"=MATCH(F5,B:B,0)", "4"},
        {"=VLOOKUP(F5,B:C,2,FALSE)", "0"},
        {"=XLOOKUP(F5,B:B,C:C)", "<empty>"},
        {"=VLOOKUP(2,B:E,4,FALSE)", "0"},
    };
    for (const auto& c : cases) {
        testing::AllocationCeiling ceiling(1u << 20);
        const std::string got = testing::show(testing::eval_at(book, c.formula, 0, 0, 5));
        EXPECT_EQ(ceiling.refused(), 0u) << c.formula;
        EXPECT_EQ(got, c.expected) << c.formula;
    }
}

}  // namespace
}  // namespace calvix::calc
