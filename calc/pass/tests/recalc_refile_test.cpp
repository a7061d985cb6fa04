// calc/pass/tests/recalc_refile_test.cpp — an edit that changed a large share of
// the workbook has the dependency index rebuilt instead of its cells filed
// one by one; both ways must end alike: the same values, spills, circular
// references and evaluation count, the same index answers for every stored
// cell, and the same outcome of a later small edit.
#include <gtest/gtest.h>

#include <algorithm>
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
using testing::Document;
using testing::dump;
using testing::first_difference;
using testing::keys;
using testing::Scenario;
using testing::scenarios;

std::string area_text(const Area& a) {
    return std::to_string(a.sheet) + "!" + CellRef{a.start_row, a.start_col}.to_a1() + ":" +
           CellRef{a.end_row, a.end_col}.to_a1();
}

// For every stored cell: whether it is a filed formula, what it reads and
// which formulas read it (sorted, since the index promises no order).
std::string index_answers(const DependencyIndex& deps, const model::Workbook& wb) {
    std::string out;
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::uint64_t s = 0; s < wb.sheets.size(); ++s) {
        for (const model::StoredCell c : wb.sheet(s).cells().range_iter(everything)) {
            const CellKey key{s, c.row, c.col};
            std::vector<std::string> reads;
            for (const Area& a : deps.precedents_of(key)) reads.push_back(area_text(a));
            std::sort(reads.begin(), reads.end());
            std::vector<CellKey> readers;
            deps.dependents_of_cell(s, c.row, c.col, readers);
            std::sort(readers.begin(), readers.end());
            readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
            out += keys({key}) + (deps.is_formula(key) ? "formula" : "-") + " reads";
            for (const std::string& r : reads) out += " " + r;
            out += " read by " + keys(readers) + (deps.is_volatile(key) ? " volatile" : "") + "\n";
        }
    }
    return out;
}

// The scenario's edit, recalculated as though every stored cell had changed
// with it, filed one by one (rebuild_from at its maximum) or by a rebuild:
// the values and spills, the circular references, the evaluation count and
// the index's answers after it, then the same after a later small edit.
std::string run(const Scenario& scenario, std::size_t rebuild_from) {
    Document doc;
    scenario.fill(doc);
    doc.recalc_all();
    doc.state.rebuild_from = rebuild_from;
    std::vector<CellKey> changed;
    for (const auto& [a1, text] : scenario.edit) {
        doc.put(a1, text);
        changed.push_back(at(a1));
    }
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::uint64_t s = 0; s < doc.wb().sheets.size(); ++s)
        for (const model::StoredCell c : doc.wb().sheet(s).cells().range_iter(everything))
            changed.push_back({s, c.row, c.col});
    recalc_changed(doc.state, doc.wb(), changed, *doc.clock);
    std::string out = dump(doc.wb()) + "circular " + keys(doc.state.circular) + "\nevaluated " +
                      std::to_string(doc.state.evaluated) + "\n" +
                      index_answers(doc.state.deps, doc.wb());
    // A later edit of one cell goes by what the index says.
    doc.state.rebuild_from = std::numeric_limits<std::size_t>::max();
    doc.edit(scenario.edit.front().first, "7");
    return out + "after a small edit\n" + dump(doc.wb()) + "circular " + keys(doc.state.circular) +
           "\n";
}

TEST(RecalcRefileTest, ARebuildEndsWhereFilingOneByOneEnds) {
    for (const Scenario& scenario : scenarios()) {
        SCOPED_TRACE(scenario.name);
        EXPECT_EQ(first_difference(run(scenario, 0),
                                   run(scenario, std::numeric_limits<std::size_t>::max())),
                  "");
    }
}

TEST(RecalcRefileTest, ARebuildStillWithdrawsSpillsAndMarksTextsThatDoNotParse) {
    // A spill anchor that lost its formula and a formula text that does not
    // parse are no filing matter: both ways must handle them.
    const auto edit_both = [](std::size_t rebuild_from) {
        Document doc;
        doc.put("A1", "={1;2;3}");
        doc.put("B1", "=A3+1");
        doc.recalc_all();
        doc.state.rebuild_from = rebuild_from;
        doc.put("A1", "5");
        model::Cell bad;
        bad.value = Value::number(42);
        bad.formula = model::FormulaPtr::make(model::Formula::from_text("=1+"));
        EXPECT_TRUE(doc.wb().sheet_mut(0).set_cell(1, 2, bad));
        recalc_changed(doc.state, doc.wb(), std::vector<CellKey>{at("A1"), at("C2"), at("B1")},
                       *doc.clock);
        EXPECT_EQ(doc.shown("A3"), "<empty>");
        EXPECT_EQ(doc.shown("B1"), "1");
        EXPECT_EQ(doc.shown("C2"), "#NAME?");
        EXPECT_EQ(doc.spill_of("A1"), "");
        return dump(doc.wb()) + index_answers(doc.state.deps, doc.wb());
    };
    EXPECT_EQ(first_difference(edit_both(0), edit_both(std::numeric_limits<std::size_t>::max())),
              "");
}

}  // namespace
}  // namespace calvix::calc
