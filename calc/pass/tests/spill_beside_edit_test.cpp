// calc/pass/tests/spill_beside_edit_test.cpp — edits beside a spill over a whole
// column: a read of another column is clipped to that column's used rows
// (the spill beside it widens no clip), and what the edits leave equals a
// full recalculation, with iterative calculation off and on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/eval/evaluator.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::Document;

constexpr std::uint32_t kRows = 300;

// C1:C300 numbers, D = C/SUM(C:C) and E = AVERAGE(D:D)+SUM(C:C) down to row
// 300, K1 = C:C*2 spilling over the whole column K, L1 = SUM(K:K).
void fill(Document& doc, bool iterative) {
    doc.wb().calc.iterative = iterative;
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        doc.put("C" + n, std::to_string(r % 17 + 1));
        doc.put("D" + n, "=C" + n + "/SUM(C:C)");
        doc.put("E" + n, "=AVERAGE(D:D)+SUM(C:C)");
    }
    doc.put("K1", "=C:C*2");
    doc.put("L1", "=SUM(K:K)");
    doc.recalc_all();
}

TEST(SpillBesideEditTest, AWholeColumnSpillWidensNoClipOfAnotherColumn) {
    Document doc;
    fill(doc, false);
    ASSERT_EQ(doc.spill_of("K1"), "K:K");
    testing::Pass pass(doc.book);
    EvalState ctx(pass.host, 0, 0, 20);
    const Area column_d{0, 3, kLastRow, 3, 0};
    EXPECT_EQ(read_extent(ctx, column_d).rows(), kRows);
    const Area columns_d_to_k{0, 3, kLastRow, 10, 0};  // meets the spill
    EXPECT_EQ(read_extent(ctx, columns_d_to_k).rows(), std::uint64_t{kLastRow} + 1);
}

TEST(SpillBesideEditTest, EditsGiveWhatAFullRecalculationGives) {
    for (const bool iterative : {false, true}) {
        SCOPED_TRACE(iterative ? "iterative" : "not iterative");
        Document doc;
        fill(doc, iterative);
        const std::pair<const char*, const char*> edits[] = {
            {"C5", "40"}, {"C5", "41"}, {"C5", "41"},  {"C300", ""},
            {"K7", "x"},  {"K7", ""},   {"C301", "9"},
        };
        const char* const shown[] = {"L1"};
        testing::expect_edits_give_full_recalc(doc, edits, shown);
    }
}

// Every formula reads column C, so an edit there evaluates each formula as
// often as a full recalculation does, and leaves the same workbook.
TEST(SpillBesideEditTest, AnEditEveryFormulaReadsEvaluatesWhatAFullRecalculationDoes) {
    for (const bool iterative : {false, true}) {
        SCOPED_TRACE(iterative ? "iterative" : "not iterative");
        Document doc;
        fill(doc, iterative);
        doc.edit("C5", "40");
        Document twin;
        twin.book.wb = doc.wb();
        twin.recalc_all();
        EXPECT_GE(doc.state.evaluated, 2 * kRows + 2);
        EXPECT_EQ(doc.state.evaluated, twin.state.evaluated);
        EXPECT_EQ(testing::dump(doc.wb()), testing::dump(twin.wb()));
    }
}

}  // namespace
}  // namespace calvix::calc
