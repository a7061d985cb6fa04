// calc/pass/tests/recalc_structural_test.cpp — a full recalculation after
// structural edits passes the leaves its counts say hold no formula; it must
// end where a recalculation that reads every cell ends. The second is the
// same workbook with the counts of every leaf forgotten (as a write through a
// cell's write access leaves them), which the walks must read whole. Values,
// spills, circular references and every answer of the dependency index are
// compared, with formulas in some leaves only, at the first and last cells of
// leaves and the first and last rows of bands, through rows and columns
// inserted, deleted and moved, on one thread and with the walks and the
// index rebuild cut into parts beside the pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calc/pass/recalc.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::Document;
using testing::dump;
using testing::first_difference;
using testing::index_answers;
using testing::keys;

// Numbers in 300 rows of columns A:J of Sheet1 (three leaves a band) and in
// 200 rows of A:E of Sheet2; formulas at the edges of some leaves and bands
// of Sheet1, beside it (a spill, a circular pair, RAND, a name, a text that
// does not parse) and in the last band of Sheet3 alone.
void fill(Document& doc) {
    model::Workbook& wb = doc.wb();
    const std::uint64_t second = doc.book.add_sheet("Sheet2");
    const std::uint64_t third = doc.book.add_sheet("Sheet3");
    for (std::uint32_t r = 0; r < 300; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) doc.book.set(0, r, c, std::to_string(r * 10 + c));
    for (std::uint32_t r = 0; r < 200; ++r)
        for (std::uint32_t c = 0; c < 5; ++c) doc.book.set(second, r, c, std::to_string(r + c));
    for (std::uint32_t r = 0; r < 130; ++r) doc.book.set(third, r, 0, std::to_string(r));

    // The first and last cell of every third leaf.
    std::vector<CellRef> edges;
    wb.sheet(0).cells().for_each_leaf([&](std::uint32_t base, const model::Band::Leaf& leaf) {
        edges.push_back({base + leaf.front_row(), leaf.slots.front().col()});
        edges.push_back({base + leaf.back_row(), leaf.slots.back().col()});
    });
    ASSERT_GT(edges.size(), 20u);
    for (std::size_t i = 0; i < edges.size(); i += 6) {
        const std::string row = std::to_string(edges[i].row + 1);
        doc.book.set(0, edges[i].row, edges[i].col, "=A" + row + "*2+J" + row);
        if (i + 1 < edges.size())
            doc.book.set(0, edges[i + 1].row, edges[i + 1].col,
                         "=SUM(A" + row + ":C" + std::to_string(edges[i + 1].row + 1) + ")");
    }
    // The last row of a band and the first of the next.
    doc.book.set(0, 63, 4, "=SUM(A1:J63)");
    doc.book.set(0, 64, 4, "=E64+Sheet2!A1");
    doc.book.set(0, 191, 9, "=E65*3");
    // Beside the numbers.
    doc.book.set(0, 200, 11, "=SEQUENCE(3)");
    doc.book.set(0, 5, 11, "=L7+1");
    doc.book.set(0, 6, 11, "=L6+1");
    doc.book.set(0, 10, 12, "=RAND()");
    doc.book.name("Double", "=Sheet1!$A$2*2");
    doc.book.set(0, 11, 12, "=Double+M11*0");
    doc.book.set(0, 12, 12, "=1+");
    // Sheet3's last band, reading Sheet1 and Sheet2.
    doc.book.set(third, 129, 1, "=Sheet1!E64+Sheet2!B2");
    doc.book.set(third, 128, 2, "=SUM(Sheet1!A1:A300)");
}

// The workbook with the counts of every leaf forgotten, nothing else
// changed.
model::Workbook counts_forgotten(const model::Workbook& wb) {
    model::Workbook out = wb;
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        for (const model::StoredCell c : wb.sheet(s).cells().range_iter(everything))
            EXPECT_TRUE(out.sheet_mut(s).set_formula(c.row, c.col, c.cell.formula));
    return out;
}

std::string outcome(const CalcState& state, const model::Workbook& wb) {
    return dump(wb) + "circular " + keys(state.circular) + "\nevaluated " +
           std::to_string(state.evaluated) + "\n" + index_answers(state.deps, wb);
}

struct Step {
    const char* name;
    std::function<void(model::Workbook&)> edit;
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"a row inserted above everything",
         [](model::Workbook& wb) { wb.sheet_mut(0).shift_cell_rows(0, 1); }},
        {"rows deleted across a band's edge",
         [](model::Workbook& wb) { wb.sheet_mut(0).shift_cell_rows(60, -7); }},
        {"a band of rows inserted",
         [](model::Workbook& wb) { wb.sheet_mut(0).shift_cell_rows(64, 64); }},
        {"columns inserted", [](model::Workbook& wb) { wb.sheet_mut(0).shift_cell_columns(3, 2); }},
        {"columns moved", [](model::Workbook& wb) { wb.sheet_mut(0).move_cell_columns(0, 2, 8); }},
        {"cells inserted down in some columns",
         [](model::Workbook& wb) { wb.sheet_mut(0).shift_cell_rows_in_columns(0, 4, 100, 3); }},
        {"rows inserted on the last sheet",
         [](model::Workbook& wb) { wb.sheet_mut(2).shift_cell_rows(0, 70); }},
        {"rows deleted on a sheet of values",
         [](model::Workbook& wb) { wb.sheet_mut(1).shift_cell_rows(10, -20); }},
    };
    return all;
}

TEST(RecalcStructuralTest, PassingLeavesWithoutFormulasEndsWhereReadingEveryCellEnds) {
    // Beside at its default, the small workbook is recalculated on one
    // thread; from 0, the index is rebuilt in parts beside a pass whose walk
    // is cut too.
    for (const std::size_t beside_from : {CalcState().beside_from, std::size_t{0}}) {
        SCOPED_TRACE("beside from " + std::to_string(beside_from));
        Document doc;
        doc.state.beside_from = beside_from;
        fill(doc);
        doc.recalc_all();
        for (const Step& step : steps()) {
            SCOPED_TRACE(step.name);
            step.edit(doc.wb());
            CalcState reference_state = doc.state;
            model::Workbook reference = counts_forgotten(doc.wb());
            doc.recalc_all();
            recalc_all(reference_state, reference, *doc.clock);
            EXPECT_EQ(
                first_difference(outcome(doc.state, doc.wb()), outcome(reference_state, reference)),
                "");
            EXPECT_GE(doc.state.deps.formula_count(), 15u);
        }
    }
}

TEST(RecalcStructuralTest, ASpillBlockedAmongValuesSpillsOnceItsBlockerGoes) {
    // An index rebuilt without a pass (a version put back by undo) knows
    // nothing of #SPILL!: the edit that empties the blocker looks for it,
    // and must find it in a leaf of values with one formula, whatever the
    // counts of the leaves around it say.
    for (const bool forgotten : {false, true}) {
        SCOPED_TRACE(forgotten ? "counts forgotten" : "counts kept");
        Document doc;
        for (std::uint32_t r = 0; r < 400; ++r)
            for (std::uint32_t c = 0; c < 4; ++c) doc.book.set(0, r, c, std::to_string(r + c));
        doc.put("E200", "={1;2;3}");
        doc.put("E201", "5");
        doc.recalc_all();
        doc.wb().sheet_mut(0).shift_cell_rows(0, 1);
        doc.recalc_all();
        ASSERT_EQ(doc.shown("E201"), "#SPILL!");
        if (forgotten) doc.wb() = counts_forgotten(doc.wb());
        rebuild_dependencies(doc.state.deps, doc.state.circular, doc.wb());
        ASSERT_EQ(doc.state.deps.spill_errors(), DependencyIndex::SpillErrors::Unknown);
        doc.edit("E202", "");
        EXPECT_EQ(doc.spill_of("E201"), "E201:E203");
        EXPECT_EQ(doc.shown("E203"), "3");
    }
}

}  // namespace
}  // namespace calvix::calc
