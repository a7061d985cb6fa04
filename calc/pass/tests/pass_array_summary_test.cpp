// calc/pass/tests/pass_array_summary_test.cpp — an edit that evaluates again
// an array its readers read works out what they read under it once while
// no array of the pass is placed, replaced or taken away: every reader gives
// what a full recalculation gives, also when another array of the pass
// lands in the rectangle between two readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"

namespace calvix::calc {
namespace {

using testing::Document;

// C1:C1200 numbers, K1 = `spill` over the whole column K, I5 a small array
// spilling into J5:J7 whose values follow C5, and readers of J:K above,
// between and below the rows the arrays start on.
void fill(Document& doc, const std::string& spill, bool iterative) {
    doc.wb().calc.iterative = iterative;
    for (std::uint32_t r = 1; r <= 1200; ++r)
        doc.put("C" + std::to_string(r), std::to_string(r % 11));
    doc.put("K1", spill);
    doc.put("I5", "=SEQUENCE(3,2)*(C5>5)");
    for (const char* reader : {"L1", "L2", "L6", "L9", "L700"}) doc.put(reader, "=SUM(J:K)");
    doc.put("M1", "=COUNT(J:K)");
    doc.put("M8", "=AVERAGE(K:K)");
    doc.put("M9", "=SUM(K:K)-C9");
    doc.recalc_all();
}

TEST(PassArraySummaryTest, ReadersUnderArraysOfTheEditGiveWhatAFullRecalculationGives) {
    const char* const spills[] = {"=C:C*2", "=C:C+1", "=C:C+0.1"};
    // C5 as it was, then changed so that I5's array changes, a blank, and a
    // number far below the arrays' first rows.
    const std::pair<const char*, const char*> edits[] = {
        {"C5", "5"}, {"C5", "9"}, {"C5", ""}, {"C1100", "7.25"}};
    const char* const shown[] = {"L1", "L2", "L6", "L9", "L700", "M1", "M8", "M9", "J5", "K5"};
    for (const bool iterative : {false, true})
        for (const char* spill : spills) {
            SCOPED_TRACE(std::string(spill) + (iterative ? " iterative" : ""));
            Document doc;
            fill(doc, spill, iterative);
            ASSERT_EQ(doc.spill_of("K1"), "K:K");
            testing::expect_edits_give_full_recalc(doc, edits, shown);
        }
}

}  // namespace
}  // namespace calvix::calc
