// calc/eval/tests/indirect_lift_test.cpp — INDIRECT over an array of texts:
// the criteria functions and N made once per reference, the area walks over
// all of them, and #VALUE! wherever several references cannot be taken.
#include "calc/eval/indirect_lift.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/tests/eval_fixture.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

// Three month sheets, 1月 to 3月, each with names in A and amounts in B:
// month m holds ann m*10 and bob m, and ann once more (m*100) in month 3.
// Sheet1 holds the name looked for (A4 "ann"), the month count (B1 3) and,
// in C1:C2, the texts "A1" and "B1" of Sheet1's own cells beside D1 7, E1 8.
class IndirectLift : public ::testing::Test {
  protected:
    IndirectLift() {
        for (int m = 1; m <= 3; ++m) {
            const std::uint64_t s = book.add_sheet(std::to_string(m) + "月");
            book.set(s, 0, 0, "ann");
            book.set(s, 0, 1, std::to_string(m * 10));
            book.set(s, 1, 0, "bob");
            book.set(s, 1, 1, std::to_string(m));
        }
        book.set(3, 2, 0, "ann");
        book.set(3, 2, 1, "300");
        book.set(0, 3, 0, "ann");
        book.set(0, 0, 1, "3");
        book.set(0, 0, 2, "D1");
        book.set(0, 1, 2, "E1");
        book.set(0, 0, 3, "7");
        book.set(0, 0, 4, "8");
    }
    std::string at(const std::string& formula) {
        return show(testing::eval_at(book, formula, 0, 9, 9));
    }
    EvalBook book;
};

TEST_F(IndirectLift, CriteriaFunctionsGiveOneResultPerReference) {
    const std::string months = "ROW(INDIRECT(\"1:\"&B1))&\"月!";
    const std::pair<std::string, const char*> cases[] = {
        // The payroll total: every month's amounts for the name.
        {"=SUMPRODUCT(SUMIF(INDIRECT(" + months + "A:A\"),$A4,INDIRECT(" + months + "B:B\")))",
         "360"},
        {"=SUMIF(INDIRECT(" + months + "A:A\"),\"ann\",INDIRECT(" + months + "B:B\"))",
         "{10;20;330}"},
        {"=SUMPRODUCT(COUNTIF(INDIRECT(" + months + "A:A\"),$A4))", "4"},
        {"=COUNTIF(INDIRECT({\"1月!A:A\",\"3月!A:A\"}),\"ann\")", "{1,2}"},
        {"=SUMIFS(INDIRECT({\"1月!B:B\";\"2月!B:B\"}),INDIRECT({\"1月!A:A\";\"2月!A:A\"}),\"bob\")",
         "{1;2}"},
        {"=COUNTIFS(INDIRECT({\"1月!A:A\";\"3月!A:A\"}),\"ann\",INDIRECT({\"1月!B:B\";\"3月!B:B\"})"
         ","
         "\">20\")",
         "{0;2}"},
        {"=AVERAGEIF(INDIRECT({\"2月!A:A\",\"3月!A:A\"}),\"ann\",INDIRECT(\"3月!B:B\"))",
         "{30,165}"},
        {"=MAXIFS(INDIRECT({\"1月!B:B\",\"3月!B:B\"}),INDIRECT({\"1月!A:A\",\"3月!A:A\"}),\"ann\")",
         "{10,300}"},
        // One text alone is the ordinary call.
        {"=SUMIF(INDIRECT(\"3月!A:A\"),\"ann\",INDIRECT(\"3月!B:B\"))", "330"},
        // N of each reference; texts taken from cells.
        {"=N(INDIRECT({\"1月!B1\",\"2月!B1\"}))", "{10,20}"},
        {"=SUMPRODUCT(N(INDIRECT(C1:C2)))", "15"},
        // An array shorter than the others.
        {"=SUMIF(INDIRECT({\"1月!A:A\";\"2月!A:A\"}),\"ann\",INDIRECT({\"1月!B:B\"}))", "{10;10}"},
        {"=SUMIF(INDIRECT({\"1月!A:A\";\"2月!A:A\";\"3月!A:A\"}),\"ann\","
         "INDIRECT({\"1月!B:B\";\"2月!B:B\"}))",
         "{10;20;#N/A}"},
    };
    for (const auto& [formula, expected] : cases) EXPECT_EQ(at(formula), expected) << formula;
}

TEST_F(IndirectLift, AreaWalksTakeEveryReference) {
    const std::pair<const char*, const char*> cases[] = {
        {"=SUM(INDIRECT({\"1月!B:B\",\"2月!B:B\",\"3月!B:B\"}))", "366"},
        {"=SUM(INDIRECT(C1:C2))", "15"},
        {"=COUNT(INDIRECT({\"1月!A1:B2\",\"3月!B:B\"}))", "5"},
        {"=AVERAGE(INDIRECT({\"D1\";\"E1\"}))", "7.5"},
        {"=SUM(INDIRECT({\"D1\",\"nope!A1\"}))", "#REF!"},
    };
    for (const auto& [formula, expected] : cases) EXPECT_EQ(at(formula), expected) << formula;
}

// A pinned INDIRECT holds only for the call that pinned it: the same call
// reached again through a recursive LAMBDA inside its own arguments reads
// its own text (month 3 counts from month 2's total, month 2 from month 1's).
TEST_F(IndirectLift, ARecursiveCallReadsItsOwnText) {
    EXPECT_EQ(at("=LET(f,LAMBDA(self,n,SUMIF(INDIRECT(n&\"月!B:B\"),\">=\"&IF(n>1,self(self,n-1),"
                 "0))),f(f,3))"),
              "330");
}

// Where several references have no meaning, the call is #VALUE!, never the
// first reference's answer alone.
TEST_F(IndirectLift, ElsewhereSeveralTextsAreAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"=INDIRECT({\"D1\",\"E1\"})", "#VALUE!"},
        {"=ROWS(INDIRECT({\"D1:D3\",\"E1\"}))", "#VALUE!"},
        {"=MAX(INDIRECT({\"D1\",\"E1\"}))", "#VALUE!"},
        {"=SUM(INDIRECT({\"D1\",\"E1\"})+0)", "#VALUE!"},
        {"=INDIRECT({\"D1\"})", "7"},
        // Too many texts are refused, not read one by one.
        {"=SUM(INDIRECT(IF(SEQUENCE(70000),\"D1\")))", "#VALUE!"},
        {"=SUMPRODUCT(N(INDIRECT(IF(SEQUENCE(70000),\"D1\"))))", "#VALUE!"},
        {"=SUM(INDIRECT(IF(SEQUENCE(700),\"D1\")))", "4900"},
    };
    for (const auto& [formula, expected] : cases) EXPECT_EQ(at(formula), expected) << formula;
}

}  // namespace
}  // namespace calvix::calc
