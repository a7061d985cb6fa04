// engine/tests/sheet_cells_shift_test.cpp — inserting and deleting cells
// with a shift: which cells move, the whole-line forms, tables that refuse
// a shift, cells pushed off the sheet and the references that follow.
#include <gtest/gtest.h>

#include "engine/tests/edit_fixture.h"
#include "model/objects/table.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {
namespace {

class CellShiftTest : public EditTest {
  protected:
    // A shift refused as one that cuts an array, or made; it leaves an undo
    // step when it moved something (none when refused, or when nothing
    // stood where it moved cells).
    void shift(const char* id, const Json& params, bool refused, bool moves) {
        const std::size_t steps = doc().undo.size();
        if (refused)
            EXPECT_EQ(fails(id, params), "You can't change part of an array.");
        else
            ok(id, params);
        EXPECT_EQ(doc().undo.size(), steps + (moves ? 1 : 0));
    }
    // Undoes the shift when it left a step, and the formula's entry.
    void undo_shift(bool moved) {
        if (moved) ok("edit.undo");
        ok("edit.undo");
    }
    void fill(std::initializer_list<const char*> cells) {
        for (const char* a1 : cells) set(a1, a1);
    }
    void table_at(const char* range, bool header) {
        model::Table t;
        t.id = 1;
        t.name = "T";
        t.range = *parse_range_ref(range);
        t.header_row = header;
        const std::uint32_t width = t.range.end.col - t.range.start.col + 1;
        for (std::uint32_t i = 0; i < width; ++i)
            t.columns.push_back({std::string("C") + std::to_string(i)});
        doc().workbook_mut().sheet_mut(0).tables.write() = {t};
    }
};

TEST_F(CellShiftTest, ShiftsMoveOnlyTheBand) {
    struct Case {
        const char* id;
        Json params;
        std::vector<std::pair<const char*, const char*>> after;  // cell, value shown
    };
    const Case cases[] = {
        {"home.insertCells",
         Json{{"range", "B2:C3"}},
         {{"B4", "B2"}, {"C5", "C3"}, {"A2", "A2"}, {"D2", "D2"}, {"B2", ""}}},
        {"home.insertCells",
         Json{{"range", "B2:C3"}, {"shift", "Right"}},
         {{"B4", "B2"}, {"D2", "D2"}}},
        {"home.insertCells",
         Json{{"range", "B2:C3"}, {"shift", "right"}},
         {{"D2", "B2"}, {"F2", "D2"}, {"B4", "B4"}}},
        {"home.deleteCells",
         Json{{"range", "B2:C3"}, {"shift", "left"}},
         {{"B2", "D2"}, {"C2", ""}, {"B4", "B4"}}},
        {"home.deleteCells",
         Json{{"range", "B2:C3"}, {"shift", "down"}},
         {{"B2", "B4"}, {"A2", "A2"}}},
        {"home.deleteCells", Json{{"range", "B2:B2,D2"}}, {{"B2", "B3"}, {"D2", "D2"}}},
    };
    for (const Case& c : cases) {
        fill({"A2", "B2", "C3", "D2", "B3", "B4"});
        ok(c.id, c.params);
        for (const auto& [at, value] : c.after)
            EXPECT_EQ(shown(at), value) << c.params.dump() << " " << at;
        ok("edit.undo");
    }
}

TEST_F(CellShiftTest, WholeLineFormsActOnTheCommandsSheet) {
    (void)doc().workbook_mut().add_sheet("Other");
    set("A4", 1, 1);
    ok("home.insertCells", Json{{"range", "B3:D5"}, {"shift", "row"}, {"sheet", "Other"}});
    EXPECT_EQ(shown("A7", 1), "1");
    set("E1", 2, 1);
    ok("home.deleteCells", Json{{"range", "B3:D5"}, {"shift", "column"}, {"sheet", 1}});
    EXPECT_EQ(shown("B1", 1), "2");
    EXPECT_EQ(doc().active_sheet(), 0u);
}

TEST_F(CellShiftTest, ReferencesFollowTheShiftedCells) {
    set("D2", 5);
    set("A10", "=D2+SUM(A2:D3)");
    set("A11", "=D4+SUM(A1:D3)");
    ok("home.insertCells", Json{{"range", "B2:C3"}, {"shift", "right"}});
    EXPECT_EQ(formula_of("A10"), "F2+SUM(A2:F3)");
    EXPECT_EQ(formula_of("A11"), "D4+SUM(A1:D3)");
    EXPECT_EQ(shown("A10"), "10");
    set("B2", 1);
    set("B4", 4);
    set("A12", "=B4+SUM(B1:B5)+B2");
    ok("home.deleteCells", Json{{"range", "B2:B3"}});
    EXPECT_EQ(formula_of("A12"), "B2+SUM(B1:B3)+#REF!");
}

TEST_F(CellShiftTest, ShiftsThatWouldTearATableAreRefused) {
    const std::string table_message =
        "This operation isn't allowed: it would shift cells in a table on your worksheet.";
    table_at("D5:F10", false);
    EXPECT_EQ(fails("home.insertCells", Json{{"range", "E2"}}), table_message);
    EXPECT_EQ(fails("home.insertCells", Json{{"range", "A5"}, {"shift", "right"}}), table_message);
    ok("home.insertCells", Json{{"range", "D2:F2"}});
    EXPECT_EQ((*sheet().tables)[0].range.to_a1(), "D6:F11");
    ok("home.insertCells", Json{{"range", "A6:A11"}, {"shift", "right"}});
    EXPECT_EQ((*sheet().tables)[0].range.to_a1(), "E6:G11");
    ok("home.insertCells", Json{{"range", "A1:H1"}, {"shift", "right"}});
    ok("home.insertCells", Json{{"range", "H20"}});

    table_at("D5:F10", true);
    EXPECT_EQ(fails("home.deleteCells", Json{{"range", "D5:F5"}}), table_message);
    ok("home.deleteCells", Json{{"range", "D6:F6"}});
    ok("home.deleteCells", Json{{"range", "D5:F9"}});
    EXPECT_TRUE(sheet().tables->empty());
}

TEST_F(CellShiftTest, InsertionsKeepValuesOnTheSheet) {
    set("XFD2", 1);
    EXPECT_EQ(fails("home.insertCells", Json{{"range", "B2"}, {"shift", "right"}}),
              "To prevent possible loss of data, Tessary cannot shift nonblank cells off of the "
              "worksheet.");
    model::Style bold = wb().styles->get(0);
    bold.font.bold = true;
    const std::uint32_t styled = doc().workbook_mut().styles.write().intern(bold);
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_cell_style(2, kLastCol, styled));
    ok("home.insertCells", Json{{"range", "B3"}, {"shift", "right"}});
    EXPECT_EQ(cell("XFD3"), nullptr) << "a cell holding only a style is dropped";
}

TEST_F(CellShiftTest, LockedCellsOfAProtectedSheetRefuseTheShift) {
    set("B5", 1);
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    EXPECT_NE(fails("home.insertCells", Json{{"range", "B2"}}), "");
    EXPECT_EQ(shown("B5"), "1");
}

// Inserted or deleted cells that would move or delete some cells of an
// array formula's block and not the others are refused as a typed edit of
// part of it is, with no undo step; a shift that moves or deletes the block
// whole goes through.
TEST_F(CellShiftTest, ShiftsThatWouldCutAnArrayFormulaAreRefused) {
    struct Case {
        const char* block;
        const char* id;
        Json params;
        bool refused;
        const char* moved_to;  // where E5's value shows after an allowed shift
    };
    const Case cases[] = {
        {"E:E", "home.insertCells", Json{{"range", "E3"}}, true, "E5"},
        {"E:E", "home.insertCells", Json{{"range", "E3"}, {"shift", "right"}}, true, "E5"},
        {"E:E", "home.deleteCells", Json{{"range", "E3"}}, true, "E5"},
        {"E:E", "home.deleteCells", Json{{"range", "E3"}, {"shift", "left"}}, true, "E5"},
        {"E:E", "home.insertCells", Json{{"range", "E1"}}, true, "E5"},
        {"E:E", "home.insertCells", Json{{"range", "D1:D1048576"}, {"shift", "right"}}, false,
         "F5"},
        {"E1:E10", "home.insertCells", Json{{"range", "E3"}, {"shift", "right"}}, true, "E5"},
        {"E1:E10", "home.insertCells", Json{{"range", "E3"}}, true, "E5"},
        {"E1:E10", "home.deleteCells", Json{{"range", "E3:E4"}}, true, "E5"},
        {"E1:E10", "home.insertCells", Json{{"range", "A4"}, {"shift", "right"}}, true, "E5"},
        {"E1:E10", "home.insertCells", Json{{"range", "E1:E10"}, {"shift", "right"}}, false, "F5"},
        {"E1:E10", "home.insertCells", Json{{"range", "E1:F2"}}, false, "E7"},
        {"E1:E10", "home.insertCells", Json{{"range", "E11"}}, false, "E5"},
        {"E1:E10", "home.insertCells", Json{{"range", "C1:C5"}}, false, "E5"},
        {"E1:E10", "home.deleteCells", Json{{"range", "D1:D10"}, {"shift", "left"}}, false, "D5"},
    };
    for (int r = 1; r <= 10; ++r) set("B" + std::to_string(r), r);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + c.id + " " + c.params.dump());
        ok("selection.set", Json{{"range", c.block}, {"active", "E1"}});
        ok("cell.set", Json{{"cell", "E1"}, {"input", "=B:B*1+1"}, {"array", true}});
        ASSERT_EQ(shown("E5"), "6");
        // An allowed shift that leaves E5's value in place moved nothing.
        const bool moves = !c.refused && std::string(c.moved_to) != "E5";
        shift(c.id, c.params, c.refused, moves);
        if (c.refused) EXPECT_EQ(cell("E1")->formula->array()->to_a1(), c.block);
        EXPECT_EQ(shown(c.moved_to), "6");
        undo_shift(moves);
    }
}

// A dynamic spill is cut as a legacy array's block is: a shift that would
// move or delete some of its cells (the anchor holding the formula, or the
// cells its result fills) and not the others is refused with the same
// message and no undo step; one that moves or deletes the spill whole goes
// through.
TEST_F(CellShiftTest, ShiftsThatWouldCutADynamicSpillAreRefused) {
    struct Case {
        const char* formula;  // entered in E1
        const char* id;
        Json params;
        bool refused;
        const char* shows_6;  // where the 6 of E5 (or E1 of the short one) shows after
    };
    const Case cases[] = {
        {"=B:B+1", "home.insertCells", Json{{"range", "E5"}}, true, "E5"},
        {"=B:B+1", "home.deleteCells", Json{{"range", "E5"}}, true, "E5"},
        {"=B:B+1", "home.insertCells", Json{{"range", "E5"}, {"shift", "right"}}, true, "E5"},
        {"=B:B+1", "home.deleteCells", Json{{"range", "E5"}, {"shift", "left"}}, true, "E5"},
        {"=B:B+1", "home.insertCells", Json{{"range", "E1"}}, true, "E5"},
        {"=B:B+1", "home.insertCells", Json{{"range", "D:D"}, {"shift", "right"}}, false, "F5"},
        {"=B1:B3*3", "home.insertCells", Json{{"range", "E2"}}, true, "E2"},
        {"=B1:B3*3", "home.deleteCells", Json{{"range", "E3"}}, true, "E2"},
        {"=B1:B3*3", "home.insertCells", Json{{"range", "A2"}, {"shift", "right"}}, true, "E2"},
        {"=B1:B3*3", "home.insertCells", Json{{"range", "E1:E3"}, {"shift", "right"}}, false, "F2"},
        {"=B1:B3*3", "home.insertCells", Json{{"range", "E1"}}, false, "E3"},
        {"=B1:B3*3", "home.insertCells", Json{{"range", "E4"}}, false, "E2"},
    };
    for (int r = 1; r <= 10; ++r) set("B" + std::to_string(r), r);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + c.id + " " + c.params.dump());
        set("E1", c.formula);
        const std::string first = std::string(c.formula) == "=B:B+1" ? "E5" : "E2";
        ASSERT_EQ(shown(first), "6");
        const bool moves = !c.refused && c.shows_6 != first;
        shift(c.id, c.params, c.refused, moves);
        if (c.refused) EXPECT_EQ(formula_of("E1"), std::string(c.formula).substr(1));
        EXPECT_EQ(shown(c.shows_6), "6");
        undo_shift(moves);
    }
}

}  // namespace
}  // namespace calvix::engine::test
