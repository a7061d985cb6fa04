// calc/eval/tests/extreme_walk_test.cpp — MIN and MAX over a few cells folded
// where the cells are stored: the results of the general call, the walks
// made and declined.
#include "calc/eval/extreme_walk.h"

#include <gtest/gtest.h>

#include "calc/tests/call_fixture.h"
#include "core/plain_evaluation.h"

namespace calvix::calc {
namespace {

using CallRun = call_testing::Run;

// A1:A3 1, -2, 3; B1 text, B2 TRUE, B3 =A1*10; C1 =1/0, C2 5; D1 =A3-A2;
// E1 spills {1;2;3} in this pass; F1 -0 as a formula gives it.
class ExtremeWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        call_testing::set_all(book, {{"A1", "1"},
                                     {"A2", "-2"},
                                     {"A3", "3"},
                                     {"B1", "text"},
                                     {"B2", "TRUE"},
                                     {"B3", "=A1*10"},
                                     {"C1", "=1/0"},
                                     {"C2", "5"},
                                     {"D1", "=A3-A2"},
                                     {"E1", "={1;2;3}"},
                                     {"F1", "=-0"}});
    }
    // The formula evaluated in K51, away from the cells it reads.
    CallRun run(const char* formula) { return call_testing::run(book, formula, 0, 50, 10); }

    call_testing::EvalBook book;
};

TEST_F(ExtremeWalkTest, ResultsAreTheGeneralCalls) {
    const call_testing::Case cases[] = {
        {"=MIN(A1:A3)", "-2"},
        {"=MAX(A1:A3)", "3"},
        // Texts and logicals of cells count for nothing; a formula cell is
        // evaluated where it is met.
        {"=MAX(A1:B3)", "10"},
        {"=MIN(B1:B2)", "0"},
        {"=MAX(B1)", "0"},
        {"=MIN(B2,B1)", "0"},
        {"=MIN(A9:B12)", "0"},
        {"=MAX(A1,C2)", "5"},
        {"=MAX(D1,A2:A3)", "5"},
        {"=MIN(A2:A3,F1)", "-2"},
        {"=MAX(F1,B1)", "0"},
        // The first error is the answer, whichever argument holds it.
        {"=MIN(A1:A3,C1:C2)", "#DIV/0!"},
        {"=MAX(C1,A1)", "#DIV/0!"},
        // Left to the general call: a value written in the call, a union,
        // a spill over the cells, a range of many cells.
        {"=MAX(A1:A3,\"9\")", "9"},
        {"=MIN(A1,TRUE)", "1"},
        {"=MIN((A1,A3))", "1"},
        {"=MAX(E1:E3)", "3"},
        {"=MIN(E1:E3,A1)", "1"},
        {"=MIN(A:A)", "-2"},
        {"=MAX(A1:A2000)", "3"},
    };
    for (const auto& c : cases) {
        const std::string walked = run(c.formula).shown();
        EXPECT_EQ(walked, c.expected) << c.formula;
        const PlainEvaluation plain;
        EXPECT_EQ(run(c.formula).shown(), walked) << c.formula;
    }
}

TEST_F(ExtremeWalkTest, FewCellsAreWalkedNotRead) {
    for (const char* formula : {"=MAX(A1:B3)", "=MIN(A1:A3,C2)", "=MIN(C1,A1:A3)"}) {
        const CallRun r = run(formula);
        EXPECT_EQ(r.walks, 1) << formula;
        EXPECT_EQ(r.range_reads, 0) << formula;
    }
    // Every argument is read after an error too, as the general call reads
    // them all before the implementation looks.
    EXPECT_EQ(run("=MIN(C1,A1:A3,C2)").cell_reads, 2);
    // This pass's spill lies over E1:E3: the walk is declined and the call
    // reads its ranges.
    const CallRun spilled = run("=MAX(A1:A3,E1:E3)");
    EXPECT_EQ(spilled.shown(), "3");
    EXPECT_GE(spilled.range_reads, 1);
}

}  // namespace
}  // namespace calvix::calc
