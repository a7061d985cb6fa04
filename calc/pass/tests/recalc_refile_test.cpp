// calc/pass/tests/recalc_refile_test.cpp — an edit that changed a large share of
// the workbook has the dependency index rebuilt instead of its cells filed
// one by one; both ways must end alike: the same values, spills, circular
// references and evaluation count, the same index answers for every stored
// cell, and the same outcome of a later small edit. Stretches of changed
// cells along a row are read together: random edits recalculated at once
// must end where the same cells recalculated one at a time end, and so must
// large blocks of constants taken whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/deps/dependency_follow.h"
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
using testing::index_answers;
using testing::keys;
using testing::Scenario;
using testing::scenarios;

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

TEST(RecalcRefileTest, AVersionPutBackWithABlockedArrayStillSpillsOnceItsBlockerGoes) {
    Document doc;
    doc.put("A1", "={1,2}");
    doc.put("B1", "5");
    doc.recalc_all();
    ASSERT_EQ(doc.shown("A1"), "#SPILL!");
    const model::Workbook blocked = doc.wb();
    // A version without it, whose index has since learnt there is no
    // #SPILL! anywhere.
    doc.edit("A1", "3");
    rebuild_dependencies(doc.state.deps, doc.state.circular, doc.wb());
    doc.edit("C5", "1");
    ASSERT_EQ(doc.state.deps.spill_errors(), DependencyIndex::SpillErrors::None);
    // The blocked version put back, as undo does, and its blocker emptied.
    const model::Workbook left = doc.wb();
    doc.wb() = blocked;
    follow_version(doc.state, left, doc.wb());
    doc.edit("B1", "");
    EXPECT_EQ(doc.spill_of("A1"), "A1:B1");
    EXPECT_EQ(doc.shown("B1"), "2");
}

// A full recalculation ends knowing whether some formula shows #SPILL!, so
// the first edit after it need not walk the workbook to find out; what it
// learnt must still let that edit unblock an array.
TEST(RecalcRefileTest, AFullRecalculationKnowsWhetherSomeFormulaShowsSpill) {
    using SpillErrors = DependencyIndex::SpillErrors;
    struct Case {
        std::vector<std::pair<std::string_view, std::string_view>> cells;
        SpillErrors known;
    };
    const std::vector<Case> cases{
        {{{"A1", "1"}, {"B1", "=A1*2"}, {"B2", "=1/0"}}, SpillErrors::None},
        {{{"A1", "={1,2}"}, {"B1", "5"}}, SpillErrors::Some},
        {{{"A1", "={1,2}"}, {"B1", "5"}, {"D4", "=A1"}}, SpillErrors::Some},
    };
    for (const Case& c : cases) {
        Document doc;
        for (const auto& [a1, text] : c.cells) doc.put(a1, text);
        doc.recalc_all();
        EXPECT_EQ(doc.state.deps.spill_errors(), c.known) << c.cells.size();
    }
    Document doc;
    doc.put("A1", "={1,2}");
    doc.put("B1", "5");
    doc.put("D4", "=A1");
    doc.recalc_all();
    ASSERT_EQ(doc.shown("D4"), "#SPILL!");
    doc.edit("B1", "");
    EXPECT_EQ(doc.spill_of("A1"), "A1:B1");
    EXPECT_EQ(doc.shown("B1"), "2");
    EXPECT_EQ(doc.shown("D4"), "1");
}

// -- Random edits: all at once against one cell at a time ----------------------

// A random cell text for (sheet, row, col): numbers, blanks, texts, formulas
// reading earlier rows of their sheet (and, on the second sheet, anything
// of the first), array formulas that spill, and a text that does not parse.
// Formulas read only cells of earlier rows or the first sheet: no cycles.
// With `constant`, only numbers, blanks and texts.
std::string random_text(std::mt19937& rng, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t rows, std::uint32_t cols, bool constant = false) {
    const auto pick = [&](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng);
    };
    if (constant) {
        const std::uint32_t kind = pick(11);
        return kind < 7    ? std::to_string(pick(100))
               : kind < 10 ? ""
                           : "word" + std::to_string(kind);
    }
    const auto ref = [&](std::uint32_t below_row) {
        return CellRef{pick(below_row), pick(cols)}.to_a1();
    };
    const std::uint32_t kind = pick(20);
    if (kind < 7) return std::to_string(pick(100));
    if (kind < 10) return "";
    if (kind < 11) return "word" + std::to_string(pick(3));
    if (kind < 12) return "=1+";
    if (kind < 13) return "={1,2;3,4}";
    if (sheet == 1 && kind < 16) {
        const std::string a = ref(rows);
        const std::string b = ref(rows);
        return kind % 2 ? "=Sheet1!" + a + "*2"
                        : "=SUM(Sheet1!" + std::min(a, b) + ":" + std::max(a, b) + ")";
    }
    if (row == 0) return std::to_string(pick(100));
    const std::string a = ref(row);
    const std::string b = ref(row);
    switch (kind % 4) {
        case 0:
            return "=" + a + "+1";
        case 1:
            return "=SUM(" + std::min(a, b) + ":" + std::max(a, b) + ")";
        case 2:
            return "=IF(ISNUMBER(" + a + ")," + a + "," + b + ")";
        default:
            return "=COUNT(" + a + "," + b + ")&\"x\"";
    }
}

enum class Way { AtOnce, AtOnceByRebuild, OneAtATime, Trial };

// One random workbook of two sheets, recalculated, then a random edit of
// blocks (in random order, some repeated) and single cells,
// recalculated `way`: the values and spills, the circular references and
// the index's answers. With `constant_blocks` the blocks are given only
// numbers, blanks and texts, the first sheet spills nothing before the edit
// (its arrays, in the last column but one, are blocked by the last), and
// blocks of `block_from` cells or more are taken whole. A trial gives the
// single cells constants too and ends with the values and spills. With
// `manual` the edit is recalculated in Manual mode.
std::string random_edit(std::uint32_t seed, Way way, bool constant_blocks = false,
                        std::size_t block_from = kConstantBlockFromCells, bool manual = false) {
    constexpr std::uint32_t rows = 10;
    constexpr std::uint32_t cols = 12;
    std::mt19937 rng(seed);
    const auto pick = [&](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng);
    };
    Document doc;
    doc.state.constant_block_from = block_from;
    (void)doc.book.add_sheet("Other");
    const auto put = [&](std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                         bool constant = false) {
        std::string text = random_text(rng, sheet, row, rows, cols, constant);
        if (constant_blocks && sheet == 0 && text.starts_with("={"))
            text = col == cols - 2 ? "={1,2}" : "3";
        if (constant_blocks && sheet == 0 && col == cols - 1 && !constant) text = "4";
        doc.put(CellRef{row, col}.to_a1(), text, sheet);
    };
    for (std::uint64_t sheet = 0; sheet < 2; ++sheet)
        for (std::uint32_t row = 0; row < rows; ++row)
            for (std::uint32_t col = 0; col < cols; ++col) put(sheet, row, col);
    doc.recalc_all();
    const DependencyIndex shared = doc.state.deps;
    if (manual) doc.wb().calc.mode = model::CalcMode::Manual;

    std::vector<CellKey> changed;
    // Blocks listed row by row or column by column (a row or a column
    // stretch is a block one cell high or wide), some listed twice.
    for (std::uint32_t n = 1 + pick(6); n > 0; --n) {
        const CellKey start{pick(2), pick(rows), pick(cols)};
        const std::uint32_t height = 1 + pick(pick(2) ? 1 : rows - start.row);
        const std::uint32_t width = 1 + pick(cols - start.col);
        const bool by_rows = pick(2) == 0;
        const std::size_t before = changed.size();
        for (std::uint32_t a = 0; a < (by_rows ? height : width); ++a) {
            for (std::uint32_t b = 0; b < (by_rows ? width : height); ++b) {
                const std::uint32_t row = start.row + (by_rows ? a : b);
                const std::uint32_t col = start.col + (by_rows ? b : a);
                put(start.sheet, row, col, constant_blocks);
                changed.push_back({start.sheet, row, col});
            }
        }
        if (pick(4) == 0) {
            const std::vector<CellKey> again(changed.begin() + static_cast<std::ptrdiff_t>(before),
                                             changed.end());
            changed.insert(changed.end(), again.begin(), again.end());
        }
    }
    for (std::uint32_t n = pick(4); n > 0; --n) {
        const CellKey key{pick(2), pick(rows), pick(cols)};
        put(key.sheet, key.row, key.col, way == Way::Trial);
        changed.push_back(key);
    }
    switch (way) {
        case Way::Trial: {
            CalcState trial;
            trial.constant_block_from = block_from;
            recalc_trial(shared, trial, doc.wb(), changed, *doc.clock);
            return dump(doc.wb());
        }
        case Way::AtOnceByRebuild:
            doc.state.rebuild_from = 0;
            [[fallthrough]];
        case Way::AtOnce:
            recalc_changed(doc.state, doc.wb(), changed, *doc.clock);
            break;
        case Way::OneAtATime:
            for (const CellKey& key : changed)
                recalc_changed(doc.state, doc.wb(), std::span<const CellKey>(&key, 1), *doc.clock);
            break;
            doc.recalc_all();
            return dump(doc.wb());
    }
    std::vector<CellKey> circular = doc.state.circular;
    std::sort(circular.begin(), circular.end());
    return dump(doc.wb()) + "circular " + keys(circular) + "\n" +
           index_answers(doc.state.deps, doc.wb());
}

// The seeds of the random edits: 1 to `first`, then `more`, seeds that
// catch faults the first ones miss.
std::vector<std::uint32_t> edit_seeds(std::uint32_t first, std::vector<std::uint32_t> more) {
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= first; ++seed) seeds.push_back(seed);
    seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

// Seed 270 lists the last cells of a block on the first sheet just before
// cells of the second that would continue it on the first: one sheet's
// stretch must not run on into another's.
TEST(RecalcRefileTest, RandomEditsAtOnceEndWhereOneCellAtATimeEnds) {
    for (const std::uint32_t seed : edit_seeds(60, {270})) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string one_by_one = random_edit(seed, Way::OneAtATime);
        ASSERT_EQ(first_difference(random_edit(seed, Way::AtOnce), one_by_one), "");
        ASSERT_EQ(first_difference(random_edit(seed, Way::AtOnceByRebuild), one_by_one), "");
    }
}

// Blocks of constants taken whole (their filed formulas withdrawn, their
// readers, #SPILL! neighbours and emptied extent found for the block at
// once) end where the same cells taken one at a time end, and where they
// end when only blocks too small to be taken whole exist; so does a trial,
// and so does an edit in Manual mode (where one cell at a time is not the
// same edit: a formula changed early is not evaluated again).
// Seed 76 takes a block whole on a sheet that spills, and seed 167 lists
// blocks of both sheets one after the other, as one would continue the
// other.
TEST(RecalcRefileTest, BlocksOfConstantsTakenWholeEndWhereOneCellAtATimeEnds) {
    constexpr std::size_t kWhole = 2;
    for (const std::uint32_t seed : edit_seeds(40, {76, 167})) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string one_by_one = random_edit(seed, Way::OneAtATime, true);
        const std::string whole = random_edit(seed, Way::AtOnce, true, kWhole);
        ASSERT_EQ(first_difference(whole, one_by_one), "");
        ASSERT_EQ(first_difference(random_edit(seed, Way::AtOnce, true), one_by_one), "");
        ASSERT_EQ(
            first_difference(random_edit(seed, Way::AtOnceByRebuild, true, kWhole), one_by_one),
            "");
        ASSERT_EQ(first_difference(random_edit(seed, Way::Trial, true, kWhole),
                                   random_edit(seed, Way::Trial, true)),
                  "");
        ASSERT_EQ(
            first_difference(random_edit(seed, Way::AtOnce, true, kWhole, true),
                             random_edit(seed, Way::AtOnce, true, kConstantBlockFromCells, true)),
            "");
    }
}

}  // namespace
}  // namespace calvix::calc
