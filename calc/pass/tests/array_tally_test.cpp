// calc/pass/tests/array_tally_test.cpp — the bound on the elements the legacy
// array formulas of a workbook store holds for the workbook, not for a pass:
// which formulas are refused does not depend on what else a recalculation
// evaluates, a refused block shows #NUM! in every cell while storing one
// element, and room freed goes to a refused formula at once. A small bound
// stands for the real one (each array here stores ten elements).
#include "calc/pass/array_tally.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace calvix::calc
