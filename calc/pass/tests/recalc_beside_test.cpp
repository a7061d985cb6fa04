// calc/pass/tests/recalc_beside_test.cpp — a full recalculation that rebuilds the
// index and writes values on threads beside the evaluation gives what the
// one-thread recalculation gives: every value, spill and circular reference,
// the evaluation count, the index's answers to later edits; and it leaves
// an earlier version of the workbook untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/pass/recalc.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::at;
using testing::column;
using testing::Document;
using testing::dump;
using testing::first_difference;
using testing::keys;
using testing::Scenario;
using testing::scenarios;
using testing::show;

struct Outcome {
    std::string cells;
    std::string circular;
    std::uint64_t evaluated = 0;
    std::size_t formulas = 0;
    std::string after_edit;
    std::uint64_t evaluated_by_edit = 0;
};

Outcome run(const Scenario& scenario, std::size_t beside_from, unsigned eval_threads = 0) {
    Document doc;
    doc.state.beside_from = beside_from;
    doc.state.eval_threads = eval_threads;
    scenario.fill(doc);
    doc.recalc_all();
    Outcome out{dump(doc.wb()),
                keys(doc.state.circular),
                doc.state.evaluated,
                doc.state.deps.formula_count(),
                {},
                0};
    doc.edit(scenario.edit);
    out.after_edit = dump(doc.wb()) + keys(doc.state.circular);
    out.evaluated_by_edit = doc.state.evaluated;
    return out;
}

TEST(RecalcBesideTest, GivesWhatTheOneThreadRecalculationGives) {
    for (const Scenario& scenario : scenarios()) {
        SCOPED_TRACE(scenario.name);
        const Outcome alone = run(scenario, std::numeric_limits<std::size_t>::max());
        // One evaluation thread has the values written beside it; with more,
        // they are written in place after it.
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(threads);
            const Outcome beside = run(scenario, 0, threads);
            EXPECT_EQ(first_difference(beside.cells, alone.cells), "");
            EXPECT_EQ(beside.circular, alone.circular);
            EXPECT_EQ(beside.evaluated, alone.evaluated);
            EXPECT_EQ(beside.formulas, alone.formulas);
            EXPECT_EQ(first_difference(beside.after_edit, alone.after_edit), "");
            EXPECT_EQ(beside.evaluated_by_edit, alone.evaluated_by_edit);
        }
    }
}

TEST(RecalcBesideTest, LeavesAnEarlierVersionUntouched) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        Document doc;
        doc.state.beside_from = 0;
        doc.state.eval_threads = threads;
        doc.state.parallel_from = 0;
        doc.put("A1", "1");
        for (int r = 2; r <= 5'000; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
        doc.put("B1", "={1;2;3}");
        const model::Workbook before = doc.wb();
        const std::string before_dump = dump(before);
        doc.recalc_all();
        EXPECT_EQ(first_difference(dump(before), before_dump), "");
        EXPECT_EQ(doc.shown("A5000"), "5000");
        EXPECT_EQ(doc.shown("B3"), "3");
        EXPECT_EQ(before.sheet(0).value_at(4999, 0).kind(), ValueKind::Empty);
    }
}

TEST(RecalcBesideTest, UnchangedValuesLeaveSheetsShared) {
    Document doc;
    doc.state.beside_from = 0;
    for (int r = 1; r <= 5'000; ++r) doc.put(column('A', r), "=" + std::to_string(r) + "*2");
    doc.recalc_all();
    const model::Workbook settled = doc.wb();
    doc.recalc_all();
    EXPECT_TRUE(doc.wb().shares_sheet(0, settled));
    EXPECT_EQ(doc.shown("A5000"), "10000");
}

TEST(RecalcBesideTest, AWorkbookThatGrewPastTheRoomMadeAhead) {
    // The second recalculation makes room for about as many formulas as the
    // first filed; the workbook has since grown far past that.
    const auto grow_and_recalc = [](std::size_t beside_from) {
        Document doc;
        doc.state.beside_from = beside_from;
        doc.put("A1", "1");
        for (int r = 2; r <= 100; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
        doc.recalc_all();
        for (int r = 101; r <= 4'000; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
        doc.recalc_all();
        return dump(doc.wb()) + std::to_string(doc.state.evaluated);
    };
    EXPECT_EQ(first_difference(grow_and_recalc(0),
                               grow_and_recalc(std::numeric_limits<std::size_t>::max())),
              "");
}

}  // namespace
}  // namespace calvix::calc
