// calc/pass/tests/lookup_formulas_test.cpp — the catalogue's lookup functions
// called from formulas over cells: XLOOKUP through its reference form and
// the catalogue's XMATCH, and the others reading ranges with their blanks.
#include <gtest/gtest.h>

#include "calc/pass/eval_formula.h"
#include "calc/tests/eval_fixture.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

// A1:A5 keys 10, 20, 30, 20, "x"; B and C hold results, B3 blank.
EvalBook lookup_book() {
    EvalBook book;
    const char* keys[] = {"10", "20", "30", "20", "x"};
    const char* b[] = {"a", "b", nullptr, "d", "e"};
    for (std::uint32_t r = 0; r < 5; ++r) {
        book.set(r, 0, keys[r]);
        if (b[r] != nullptr) book.set(r, 1, b[r]);
        book.set(r, 2, std::to_string(100 * (r + 1)));
    }
    return book;
}

TEST(LookupFormulas, ThroughTheEvaluator) {
    EvalBook book = lookup_book();
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"=XLOOKUP(20,A1:A5,B1:C5)", "{\"b\",200}"},
        {"=XLOOKUP(20,A1:A5,C1:C5,,,-1)", "400"},
        {"=XLOOKUP(25,A1:A5,C1:C5,\"none\")", "\"none\""},
        {"=XLOOKUP(25,A1:A5,C1:C5,,-1)", "200"},
        {"=XLOOKUP(25,A1:A5,C1:C5,,1)", "300"},
        {"=XLOOKUP(\"X\",A1:A5,C1:C5)", "500"},
        {"=SUM(XLOOKUP(30,A1:A5,B1:C5))", "300"},
        // A reference to the blank cell B3, where the catalogue alone gives 0.
        {"=ISBLANK(XLOOKUP(30,A1:A5,B1:B5))", "TRUE"},
        {"=XLOOKUP(30,A1:A5,B1:B5)+0", "0"},
        {"=XLOOKUP(20,A1:A5,C1:C4)", "#VALUE!"},
        {"=XMATCH(20,A1:A5,0,-1)", "4"},
        {"=VLOOKUP(30,A1:C5,2,FALSE)", "0"},
        {"=VLOOKUP(20,A1:C5,3,FALSE)", "200"},
        {"=VLOOKUP(20,A1:C5,4,FALSE)", "#REF!"},
        {"=INDEX(B1:B5,MATCH(\"x\",A1:A5,0))", "\"e\""},
        {"=MATCH(25,A1:A3)", "2"},
        {"=LOOKUP(25,A1:A3,C1:C3)", "200"},
        {"=HLOOKUP(20,A1:C5,1,FALSE)", "#N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(eval_formula_text(book.wb, 0, 10, 10, c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace calvix::calc
