// calc/pass/tests/long_text_test.cpp — formulas that would build very long texts:
// every builder refuses (#VALUE!) before it allocates past the cap, so none
// of them asks for more than a small multiple of the longest text a cell
// holds, however much the formula multiplies it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/pass/tests/allocation_ceiling.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::AllocationCeiling;
using testing::Document;
using testing::EvalBook;
using testing::show;

// Far below what the hostile formulas would build unchecked (TEXT alone made
// 1.7 MB per cell), far above the 131,068 bytes a joined text may reach.
constexpr std::size_t kCeiling = 1u << 20;

struct Case {
    std::string formula;
    std::string expected;
};

TEST(LongTextTest, BuildersRefuseBeforeAllocatingPastTheCap) {
    const std::vector<Case> cases = {
        // TEXT: each '@' repeats the whole text.
        {"=LEN(TEXT(REPT(\"a\",7000),REPT(\"@\",255)))", "#VALUE!"},
        {"=LEN(TEXT(REPT(\"a\",128),REPT(\"@\",255)))", "32640"},
        {"=LEN(TEXT(REPT(\"a\",32767),\"@\"))", "32767"},
        {"=LEN(TEXT(REPT(\"a\",32767),\"\"\"-\"\"@\"))", "#VALUE!"},
        {"=LEN(TEXT(REPT(\"a\",32766),\"\"\"-\"\"@\"))", "32767"},
        // Characters, not bytes: 32,766 two-byte characters pass.
        {"=LEN(TEXT(REPT(\"é\",16383),\"@@\"))", "32766"},
        {"=LEN(TEXT(REPT(\"é\",16384),\"@@\"))", "#VALUE!"},
        {"=LEN(TEXT(TRUE,REPT(\"@\",255)))", "1020"},
        {"=LEN(TEXT(REPT(\"a\",7000),{\"@\",\"@@@@@\"}))", "{7000,#VALUE!}"},
        {"=SUM(--ISERROR(MAKEARRAY(5000,1,LAMBDA(r,c,TEXT(REPT(\"a\",7000),REPT(\"@\",255))))))",
         "5000"},
        // The other builders of long texts.
        {"=LEN(REPT(\"a\",32767))", "32767"},
        {"=LEN(REPT(\"é\",32768))", "#VALUE!"},
        {"=LEN(REPT(REPT(\"a\",32767),32767))", "#VALUE!"},
        {"=LEN(CONCAT(REPT(\"a\",32767),\"b\"))", "#VALUE!"},
        {"=LEN(CONCAT(MAKEARRAY(1000,1,LAMBDA(r,c,REPT(\"a\",32767)))))", "#VALUE!"},
        {"=LEN(TEXTJOIN(\",\",TRUE,MAKEARRAY(1000,1,LAMBDA(r,c,REPT(\"a\",32767)))))", "#VALUE!"},
        {"=LEN(REPT(\"a\",32767)&REPT(\"a\",32767)&REPT(\"a\",32767)&REPT(\"a\",32767)&\"b\")",
         "#VALUE!"},
        {"=LEN(SUBSTITUTE(REPT(\"a\",32767),\"a\",REPT(\"b\",255)))", "#VALUE!"},
        {"=LEN(SUBSTITUTE(REPT(\"a\",20000),\"a\",\"bb\"))", "#VALUE!"},
        {"=LEN(REPLACE(REPT(\"a\",32767),1,0,REPT(\"b\",32767)))", "#VALUE!"},
        {"=LEN(REGEXREPLACE(REPT(\"a\",32767),\"a\",REPT(\"b\",255)))", "#VALUE!"},
        {"=LEN(ARRAYTOTEXT(MAKEARRAY(1000,1,LAMBDA(r,c,REPT(\"a\",32767)))))", "#VALUE!"},
        {"=LEN(VALUETOTEXT(REPT(\"\"\"\",20000),1))", "#VALUE!"},
        {"=LEN(UPPER(REPT(\"ß\",20000)))", "#VALUE!"},
        {"=LEN(ENCODEURL(REPT(\"é\",10000)))", "#VALUE!"},
    };
    EvalBook book;
    const AllocationCeiling ceiling(kCeiling);
    for (const Case& c : cases) {
        EXPECT_EQ(show(testing::eval_at(book, c.formula.substr(1))), c.expected) << c.formula;
    }
    EXPECT_EQ(ceiling.refused(), 0u);
}

// Arrays of long texts: each element within the text cap, but their total
// far beyond any memory. The texts one evaluation places in arrays built
// element by element share one budget of 256 MiB, so each of these ends as
// #NUM! after building at most that much, instead of asking for gigabytes.
TEST(LongTextTest, ArraysOfLongTextsShareOneBudget) {
    const std::vector<Case> cases = {
        {"=ROWS(MAKEARRAY(1000,1000,LAMBDA(i,j,REPT(\"a\",32767))))", "#NUM!"},
        {"=ROWS(UNIQUE(MAKEARRAY(1000,1000,LAMBDA(i,j,REPT(\"a\",32767)))))", "#NUM!"},
        {"=ROWS(MAP(SEQUENCE(100000),LAMBDA(x,REPT(\"a\",32767))))", "#NUM!"},
        {"=ROWS(SCAN(\"\",SEQUENCE(100000),LAMBDA(a,x,REPT(\"a\",32767))))", "#NUM!"},
        {"=ROWS(BYROW(SEQUENCE(100000),LAMBDA(r,REPT(\"a\",32767))))", "#NUM!"},
        {"=ROWS(REPT(\"a\",SEQUENCE(100000)*0+32767))", "#NUM!"},
        {"=ROWS(REPT(\"a\",32767)&SEQUENCE(100000))", "#NUM!"},
        // Two arrays of one evaluation, each under the budget, spend it
        // together.
        {"=ROWS(VSTACK(MAKEARRAY(5000,1,LAMBDA(i,j,REPT(\"a\",32767))),"
         "MAKEARRAY(5000,1,LAMBDA(i,j,REPT(\"b\",32767)))))",
         "#NUM!"},
        // Arrays of many texts well within it are built as before.
        {"=ROWS(MAKEARRAY(5000,1,LAMBDA(i,j,REPT(\"a\",32767))))", "5000"},
        {"=ROWS(REPT(\"a\",SEQUENCE(5000)*0+32767))", "5000"},
        {"=ROWS(REPT(\"a\",32767)&SEQUENCE(5000))", "5000"},
        {"=SUM(LEN(MAKEARRAY(1000,1000,LAMBDA(i,j,\"ab\"))))", "2000000"},
    };
    EvalBook book;
    for (const Case& c : cases) {
        EXPECT_EQ(show(testing::eval_at(book, c.formula.substr(1))), c.expected) << c.formula;
    }
}

// The reported case: 5,000 cells of TEXT over a long text, recalculated in
// full, end as #VALUE! each without building the 1.7 MB texts.
TEST(LongTextTest, SpilledTextResultsOverTheCapAreErrors) {
    Document doc;
    doc.put("A1", "=MAKEARRAY(5000,1,LAMBDA(r,c,TEXT(REPT(\"a\",7000),REPT(\"@\",255))))");
    doc.put("B1", "=LEN(TEXT(A1,\"@\"))");
    const AllocationCeiling ceiling(kCeiling);
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("A1"), "A1:A5000");
    EXPECT_EQ(doc.shown("A5000"), "#VALUE!");
    EXPECT_EQ(doc.shown("B1"), "#VALUE!");
    EXPECT_EQ(ceiling.refused(), 0u);
}

}  // namespace
}  // namespace calvix::calc
