// calc/pass/tests/array_tally_test.cpp — the bound on the elements the legacy
// array formulas of a workbook store holds for the workbook, not for a pass:
// which formulas are refused does not depend on what else a recalculation
// evaluates, a refused block shows #NUM! in every cell while storing one
// element, and room freed goes to a refused formula at once. A small bound
// stands for the real one (each array here stores ten elements).
#include "calc/pass/array_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "calc/deps/dependency_follow.h"
#include "calc/tests/recalc_fixture.h"
#include "core/limits.h"

namespace calvix::calc {
namespace {

// `text` as the legacy array formula of the whole column `col`.
void put_whole_column_array(testing::Document& doc, std::uint32_t col, std::string_view text) {
    doc.put_array(RangeRef{{0, col}, {kLastRow, col}}, text);
}

// The anchors of the refused formulas, in A1 form.
std::vector<std::string> refused_cells(const testing::Document& doc) {
    std::vector<std::string> out;
    for (const auto& [key, refused] : doc.state.refused_arrays)
        out.push_back(CellRef{key.row, key.col}.to_a1());
    return out;
}

// How the passes run: all on one thread, or on four with the index rebuilt
// and the values written beside a full recalculation (the arrays are the
// pass's own host's either way).
struct Threads {
    const char* name;
    bool many;
};
constexpr Threads kThreads[] = {{"one thread", false}, {"threads beside", true}};

void use_threads(testing::Document& doc, const Threads& t) {
    if (!t.many) return;
    doc.state.parallel_from = 1;
    doc.state.eval_threads = 4;
    doc.state.beside_from = 0;
}

// Five arrays C:C … G:G, =$A:$A+$B$k, each storing ten elements (A1:A10)
// under a bound of 35: three fit. Plain formulas in I1:I10 give the threads
// work of their own.
void five_arrays(testing::Document& doc, const Threads& t) {
    use_threads(doc, t);
    doc.state.array_formula_cells_limit = 35;
    for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
    for (int k = 1; k <= 5; ++k) doc.put("B" + std::to_string(k), std::to_string(k * 100));
    for (int r = 1; r <= 10; ++r) doc.put("I" + std::to_string(r), "=B1+" + std::to_string(r));
    for (std::uint32_t k = 0; k < 5; ++k)
        put_whole_column_array(doc, 2 + k, "=$A:$A+$B$" + std::to_string(k + 1));
    doc.recalc_all();
}

// Row 2 of the five arrays.
std::vector<std::string> second_row(testing::Document& doc) {
    std::vector<std::string> out;
    for (const char* col : {"C", "D", "E", "F", "G"})
        out.push_back(doc.shown(std::string(col) + "2"));
    return out;
}

// Whatever a recalculation evaluates, the same two formulas are refused: an
// edit of a refused formula's input, of a stored one's, of all of them at
// once, and a full recalculation; a dynamic array's spill beside them makes
// the quick bound above the sum too high, and the sum decides.
TEST(ArrayTally, TheSameFormulasAreRefusedWhateverThePassHolds) {
    const struct {
        const char* step;
        std::vector<std::pair<std::string_view, std::string_view>> edits;  // none: recalc_all
        std::vector<std::string> row2;
    } steps[] = {
        {"opened", {}, {"102", "202", "302", "#NUM!", "#NUM!"}},
        {"a refused one's input", {{"B4", "401"}}, {"102", "202", "302", "#NUM!", "#NUM!"}},
        {"the other's input", {{"B5", "501"}}, {"102", "202", "302", "#NUM!", "#NUM!"}},
        // Its twenty spilled values are none of the bound's.
        {"a dynamic array beside",
         {{"K1", "=SEQUENCE(1,20)"}},
         {"102", "202", "302", "#NUM!", "#NUM!"}},
        {"a stored one's input", {{"B1", "101"}}, {"103", "202", "302", "#NUM!", "#NUM!"}},
        {"every input",
         {{"B1", "102"}, {"B2", "201"}, {"B3", "301"}, {"B4", "402"}, {"B5", "502"}},
         {"104", "203", "303", "#NUM!", "#NUM!"}},
        {"calculate now", {}, {"104", "203", "303", "#NUM!", "#NUM!"}},
    };
    for (const Threads& t : kThreads) {
        SCOPED_TRACE(t.name);
        testing::Document doc;
        bool opened = false;
        for (const auto& s : steps) {
            SCOPED_TRACE(s.step);
            if (!opened) {
                five_arrays(doc, t);
                opened = true;
            } else if (s.edits.empty()) {
                doc.recalc_all();
            } else {
                doc.edit(s.edits);
            }
            EXPECT_EQ(second_row(doc), s.row2);
            EXPECT_EQ(doc.shown("AD1"), doc.shown("K1") == "1" ? "20" : "<empty>");
            EXPECT_EQ(refused_cells(doc), (std::vector<std::string>{"F1", "G1"}));
            EXPECT_EQ(doc.shown("I3"), std::to_string(std::stoi(doc.shown("B1")) + 3));
        }
    }
}

// A refused block shows #NUM! in every cell, its anchor as the rest, and
// keeps one element however large or small the block: a small block's rest
// is kept as one value too, so many refused blocks cost no memory.
TEST(ArrayTally, ARefusedBlockShowsNumEverywhereAndStoresOneElement) {
    const struct {
        const char* formula;
        RangeRef block;
        std::vector<const char*> cells;  // in the block, besides its anchor
    } cases[] = {
        {"=$A:$A+1", {{0, 3}, {kLastRow, 3}}, {"D2", "D10", "D11", "D1048576"}},
        {"=$A$1:$A$10*{1,2}", {{0, 3}, {9, 4}}, {"E1", "D2", "E10"}},
        {"=$A:$A+{1,2}", {{0, 3}, {kLastRow, 4}}, {"E1", "D11", "E1048576"}},
        {"=7", {{0, 3}, {3, 5}}, {"F4", "E2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        testing::Document doc;
        doc.state.array_formula_cells_limit = 5;
        for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
        doc.put_array(c.block, c.formula);
        doc.recalc_all();
        EXPECT_EQ(doc.shown("D1"), "#NUM!");
        for (const char* a1 : c.cells) EXPECT_EQ(doc.shown(a1), "#NUM!") << a1;
        EXPECT_EQ(doc.shown("G1"), "<empty>");
        EXPECT_EQ(doc.shown(c.block.end.row < kLastRow ? "D1048576" : "C1"), "<empty>");
        EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"D1"});
        EXPECT_EQ(doc.state.refused_arrays.begin()->second.range, c.block);
        EXPECT_EQ(stored_array_elements(doc.wb()).begin()->second, 1u);
        EXPECT_TRUE(doc.wb().sheet(0).spill_values->empty());
        // A refusal again finds the block as it left it.
        doc.edit("A3", "30");
        EXPECT_EQ(doc.shown(c.cells.back()), "#NUM!");
        EXPECT_TRUE(doc.wb().sheet(0).spill_values->empty());
    }
}

// A result counts the cells its spill keeps: a rest too small for the sheet
// to keep as one value is kept cell by cell and counts so.
TEST(ArrayTally, AResultCountsTheCellsItsSpillKeeps) {
    const struct {
        const char* name;
        RangeRef block;
        const char* d2;
        std::uint64_t stored;
    } cases[] = {
        {"a whole column keeps ten rows and its rest", {{0, 3}, {kLastRow, 3}}, "2", 10},
        {"a shorter block keeps every cell", {{0, 3}, {59'999, 3}}, "#NUM!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Document doc;
        doc.state.array_formula_cells_limit = 100;
        for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
        doc.put_array(c.block, "=$A:$A*1");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("D2"), c.d2);
        EXPECT_EQ(stored_array_elements(doc.wb()).at(testing::at("D1")), c.stored);
    }
}

// Two arrays that each store more than half the bound, the second reading
// the first: the second is refused, once, and shows so, even where its
// reading of the first sends it round a second pass.
TEST(ArrayTally, WhatIsRefusedIsWhatShowsNum) {
    for (const Threads& t : kThreads) {
        SCOPED_TRACE(t.name);
        testing::Document doc;
        use_threads(doc, t);
        doc.state.array_formula_cells_limit = 15;
        for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
        put_whole_column_array(doc, 2, "=$A:$A+1");
        put_whole_column_array(doc, 3, "=C:C+1");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("C2"), "3");
        EXPECT_EQ(doc.shown("D2"), "#NUM!");
        EXPECT_EQ(doc.shown("D1048576"), "#NUM!");
        EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"D1"});
        EXPECT_GT(doc.state.refused_arrays.at(testing::at("D1")).elements, 5u);
        doc.edit("A2", "20");
        EXPECT_EQ(doc.shown("C2"), "21");
        EXPECT_EQ(doc.shown("D2"), "#NUM!");
        EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"D1"});
    }
}

// Enters `text` as the legacy array formula of the whole column `col` in
// place of the cell there, and recalculates from it.
void enter_whole_column_array(testing::Document& doc, std::uint32_t col, std::string_view text) {
    put_whole_column_array(doc, col, text);
    const CellKey key{0, 0, col};
    calc::recalc_changed(doc.state, doc.wb(), std::span(&key, 1), *doc.clock);
}

// Room freed by a removed or smaller array goes to the refused formulas at
// once, in the cells' order, whatever the recalculation evaluated.
TEST(ArrayTally, RoomFreedGoesToTheRefusedAtOnce) {
    const struct {
        const char* step;
        std::vector<std::pair<std::string_view, std::string_view>> cleared;
        const char* smaller_c;  // C:C's formula entered again, or none
        std::vector<std::string> row2;
        std::vector<std::string> refused;
    } cases[] = {
        {"one stored array removed",
         {{"C1", ""}},
         nullptr,
         {"<empty>", "202", "302", "402", "#NUM!"},
         {"G1"}},
        {"two removed",
         {{"C1", ""}, {"D1", ""}},
         nullptr,
         {"<empty>", "<empty>", "302", "402", "502"},
         {}},
        {"a refused one removed",
         {{"F1", ""}},
         nullptr,
         {"102", "202", "302", "<empty>", "#NUM!"},
         {"G1"}},
        // One value over the whole column stores one element.
        {"a stored one smaller", {}, "=$B$1", {"100", "202", "302", "402", "#NUM!"}, {"G1"}},
    };
    for (const Threads& t : kThreads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ", " + c.step);
            testing::Document doc;
            five_arrays(doc, t);
            if (c.smaller_c) {
                enter_whole_column_array(doc, 2, c.smaller_c);
            } else {
                doc.edit(c.cleared);
            }
            EXPECT_EQ(second_row(doc), c.row2);
            EXPECT_EQ(refused_cells(doc), c.refused);
        }
    }
}

// A stored formula keeps its place when another one grows past the room
// left, in the edit's recalculation and in a full one after it, though the
// grown one comes first in the cells' order.
TEST(ArrayTally, AStoredFormulaKeepsItsPlace) {
    testing::Document doc;
    doc.state.array_formula_cells_limit = 31;
    doc.put("H1", "1");
    for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
    // One element while H1 is 1, else ten; the others ten each.
    put_whole_column_array(doc, 2, "=IF($H$1=1,0,$A:$A)");
    for (std::uint32_t col = 3; col <= 5; ++col) put_whole_column_array(doc, col, "=$A:$A*1");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("C2"), "0");
    EXPECT_TRUE(doc.state.refused_arrays.empty());
    doc.edit("H1", "2");
    EXPECT_EQ(doc.shown("C2"), "#NUM!");
    EXPECT_EQ(doc.shown("F10"), "10");
    EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"C1"});
    doc.recalc_all();
    EXPECT_EQ(doc.shown("C2"), "#NUM!");
    EXPECT_EQ(doc.shown("F10"), "10");
    EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"C1"});
    // Back to one element, it fits again.
    doc.edit("H1", "1");
    EXPECT_EQ(doc.shown("C2"), "0");
    EXPECT_TRUE(doc.state.refused_arrays.empty());
}

// Legacy array formulas whose blocks overlap: a block that cannot be placed
// shows #SPILL! and takes no room, so what every cell shows is the same
// after the opening's recalculation, after any number of unrelated edits,
// after a full recalculation and in a fresh workbook of the same cells; an
// unrelated edit evaluates none of them, and room an edit frees goes where
// a fresh workbook of the edited cells gives it.

// One legacy array formula: its block and text.
struct ArrayCell {
    const char* block;
    const char* formula;
};

// A1:A10 the numbers 1 to 10, and under a bound of 27, in the cells' order:
// - B1:B10 over a block holding B4:B6 (one inside another's range), and
//   C1:C5 over C3:C8 (overlapping, not nested): B1 and C1 are #SPILL!;
// - G1:G3 and F2:H2, whose blocks cross at G2: G1 comes first, F2 finds
//   G2 taken when the pass writes its spills back and is #SPILL!;
// - D1:D10 stores 10, G1 3, C3 6, B4 3 and E12:E14 3, which leaves 1 beside
//   the #NUM! of E16:E25, refused.
// Counted as they would store, B1 and C1 would take 15 of the 27 and
// refuse C3 and what follows; F2, counted so until the next run counted
// the spills, would refuse E12 at first and store it then.
constexpr ArrayCell kArrays[] = {
    {"B1:B10", "=$A$1:$A$10*1"},
    {"C1:C5", "=2"},
    {"D1:D10", "=$A$1:$A$10+1"},
    {"G1:G3", "=5"},
    {"F2:H2", "=6"},
    {"C3:C8", "=3"},
    {"B4:B6", "=4"},
    {"E12:E14", "=7"},
    {"E16:E25", "=$A$1:$A$10+2"},
};

// Builds the workbook, leaving out the array formula anchored at `without`.
void overlapping_arrays(testing::Document& doc, std::string_view without = "") {
    doc.state.array_formula_cells_limit = 27;
    for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
    for (const ArrayCell& a : kArrays) {
        const RangeRef block = *parse_range_ref(a.block);
        if (block.start.to_a1() != without) doc.put_array(block, a.formula);
    }
}

// What A1:H25 show, and the refused formulas' anchors.
std::vector<std::string> overlap_cells(testing::Document& doc) {
    std::vector<std::string> out;
    for (std::uint32_t r = 0; r < 25; ++r)
        for (std::uint32_t c = 0; c < 8; ++c) {
            const std::string a1 = CellRef{r, c}.to_a1();
            out.push_back(a1 + "=" + doc.shown(a1));
        }
    for (const std::string& a1 : refused_cells(doc)) out.push_back("refused " + a1);
    return out;
}

std::vector<std::string> fresh_cells(std::string_view without = "") {
    testing::Document fresh;
    overlapping_arrays(fresh, without);
    fresh.recalc_all();
    return overlap_cells(fresh);
}

TEST(ArrayTallyOverlap, EveryPathShowsTheSameCells) {
    const std::vector<std::string> want = fresh_cells();
    // The rule itself, as the comment above gives it.
    const auto has = [&](const std::string& cell) {
        return std::ranges::find(want, cell) != want.end();
    };
    for (const char* cell : {"B1=#SPILL!", "B6=4", "C1=#SPILL!", "C8=3", "D10=11", "G3=5",
                             "F2=#SPILL!", "H2=<empty>", "E14=7", "E25=#NUM!", "refused E16"})
        EXPECT_TRUE(has(cell)) << cell;

    for (const Threads& t : kThreads) {
        SCOPED_TRACE(t.name);
        testing::Document doc;
        use_threads(doc, t);
        overlapping_arrays(doc);
        doc.recalc_all();
        EXPECT_EQ(overlap_cells(doc), want) << "opened";
        for (const char* input : {"1", "2", "3"}) {
            doc.edit("CZ200", input);
            EXPECT_EQ(doc.state.evaluated, 0u) << "an unrelated edit " << input;
            EXPECT_EQ(overlap_cells(doc), want) << "after an unrelated edit " << input;
        }
        doc.recalc_all();
        EXPECT_EQ(overlap_cells(doc), want) << "after a full recalculation";
    }
}

// Room an edit frees goes to the refused formulas as a fresh workbook of
// the edited cells gives it: D1 removed lets E16 in; C1's blocker C3
// removed stores C1 (5) and F2's blocker G1 stores F2 (3), either leaving
// too little for E16 still; the refused E16 removed frees nothing another
// wants.
TEST(ArrayTallyOverlap, RoomFreedGoesWhereAFreshWorkbookGivesIt) {
    for (const char* removed : {"D1", "C3", "G1", "E16"}) {
        SCOPED_TRACE(removed);
        testing::Document doc;
        overlapping_arrays(doc);
        doc.recalc_all();
        doc.edit(removed, "");
        const std::vector<std::string> edited = overlap_cells(doc);
        EXPECT_EQ(edited, fresh_cells(removed));
        doc.edit("CZ200", "1");
        EXPECT_EQ(doc.state.evaluated, 0u) << "an unrelated edit";
        EXPECT_EQ(overlap_cells(doc), edited) << "after an unrelated edit";
        doc.recalc_all();
        EXPECT_EQ(overlap_cells(doc), edited) << "after a full recalculation";
    }
}

// The counts a run leaves are what a count of the whole workbook finds, after
// every kind of edit the next run starts from; where room was freed, the
// formulas let in are those a fresh opening of the edited workbook lets in.
TEST(ArrayTally, TheCountsKeptAreWhatARecountFinds) {
    // `kept_needed`: the run needed the counts (a refused formula waits), so it
    // left them.
    const auto recounted = [](testing::Document& doc, bool kept_needed = true) {
        if (!kept_needed && !doc.state.array_counts) return;
        ASSERT_TRUE(doc.state.array_counts.has_value());
        const ArrayCounts& kept = *doc.state.array_counts;
        std::uint64_t total = 0;
        std::size_t counted = 0;
        for (const auto& [key, n] : stored_array_elements(doc.wb())) {
            total += n;
            if (n == 0) continue;
            ++counted;
            const std::uint64_t* mine = kept.counts.find(key);
            EXPECT_TRUE(mine != nullptr && *mine == n)
                << CellRef{key.row, key.col}.to_a1() << " counts " << n;
        }
        EXPECT_EQ(kept.total, total);
        EXPECT_EQ(kept.counts.size(), counted);
    };
    // The workbook opened afresh: no spill, every formula evaluated.
    const auto opened_afresh = [](testing::Document& doc) {
        testing::Document fresh;
        fresh.book.wb = doc.wb();
        for (std::size_t s = 0; s < fresh.wb().sheets.size(); ++s) {
            model::Sheet& sheet = fresh.wb().sheet_mut(s);
            sheet.spill_ranges.reset();
            sheet.spill_values.reset();
            sheet.spill_blocks.reset();
        }
        fresh.state.array_formula_cells_limit = doc.state.array_formula_cells_limit;
        fresh.recalc_all();
        EXPECT_EQ(refused_cells(fresh), refused_cells(doc));
        EXPECT_EQ(second_row(fresh), second_row(doc));
    };
    const struct {
        const char* step;
        std::vector<std::pair<std::string_view, std::string_view>> edits;
        std::vector<std::string> refused;
        bool as_afresh;
    } steps[] = {
        {"a cell none reads", {{"K5", "7"}}, {"F1", "G1"}, true},
        {"a stored one's input", {{"B1", "101"}}, {"F1", "G1"}, true},
        {"a stored one removed", {{"C1", ""}}, {"G1"}, true},
        {"a stored one made a plain formula", {{"D1", "=B2"}}, {}, true},
        {"a dynamic array where a stored one was", {{"C1", "={1;2}"}}, {}, false},
        {"a value in a stored one's block", {{"F5", "x"}}, {}, false},
        {"a refused one's input", {{"B5", "505"}}, {}, false},
    };
    for (const Threads& t : kThreads) {
        SCOPED_TRACE(t.name);
        testing::Document doc;
        five_arrays(doc, t);
        recounted(doc);
        for (const auto& s : steps) {
            SCOPED_TRACE(s.step);
            doc.edit(s.edits);
            recounted(doc);
            EXPECT_EQ(refused_cells(doc), s.refused);
            if (s.as_afresh) opened_afresh(doc);
        }
        // Two arrays more, the second past the bound.
        put_whole_column_array(doc, 7, "=$A:$A*3");
        put_whole_column_array(doc, 9, "=$A:$A*4");
        const std::vector<CellKey> added{testing::at("H1"), testing::at("J1")};
        recalc_changed(doc.state, doc.wb(), added, *doc.clock);
        recounted(doc);
        EXPECT_EQ(refused_cells(doc), std::vector<std::string>{"J1"});
        // Undone: the version put back is counted again by the next run
        // that needs it.
        const model::Workbook now = doc.wb();
        doc.edit("E1", "");
        recounted(doc);
        EXPECT_EQ(refused_cells(doc), std::vector<std::string>{});
        const model::Workbook edited = doc.wb();
        doc.book.wb = now;
        follow_version(doc.state, edited, doc.wb());
        EXPECT_FALSE(doc.state.array_counts.has_value());
        doc.edit("K6", "8");
        recounted(doc, false);
        doc.recalc_all();
        recounted(doc);
    }
}

}  // namespace
}  // namespace calvix::calc
