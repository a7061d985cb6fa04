// A sheet copied beside others whose legacy arrays fill the workbook's bound
// on stored array elements: the arrays already stored keep their places, and
// the copy's arrays wait for room as new ones do, which the note says.
#include <gtest/gtest.h>

#include <string>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

class SheetCopyArraysTest : public EditTest {
  protected:
    // Nine arrays of ten cells, in columns B to J, on sheet `sheet`.
    void nine_arrays(std::size_t sheet) {
        for (int r = 1; r <= 10; ++r) set("A" + std::to_string(r), r, sheet);
        for (char col = 'B'; col <= 'J'; ++col) {
            const std::string block = std::string(1, col) + "1:" + col + "10";
            ok("sheet.activate", Json{{"sheet", sheet}});
            ok("selection.set", Json{{"range", block}, {"active", std::string(1, col) + "1"}});
            ok("cell.set", Json{{"cell", std::string(1, col) + "1"},
                                {"input", "=A1:A10*" + std::to_string(col - 'A')},
                                {"array", true},
                                {"sheet", sheet}});
        }
    }
    // How many of the nine arrays of sheet `sheet` show their numbers, not
    // #NUM!.
    int stored(std::size_t sheet) {
        int n = 0;
        for (char col = 'B'; col <= 'J'; ++col)
            n += shown(std::string(1, col) + "10", sheet) != "#NUM!";
        return n;
    }
};

TEST_F(SheetCopyArraysTest, TheCopysArraysWaitForRoom) {
    // Room for fifteen of the eighteen arrays.
    doc().calc.array_formula_cells_limit = 150;
    ASSERT_TRUE(doc().workbook_mut().add_sheet("Two"));
    nine_arrays(0);
    nine_arrays(1);
    ASSERT_EQ(stored(0) + stored(1), 15);
    const int first = stored(0), second = stored(1);
    ASSERT_EQ(first, 9);

    // A full recalculation (a sheet moved and back) keeps every array
    // where it was, the refused ones' #NUM! counting among the others.
    for (int twice = 0; twice < 2; ++twice) ok("sheet.move", Json{{"sheet", 1}, {"to", 0}});
    EXPECT_EQ(stored(0), first);
    EXPECT_EQ(stored(1), second);
    engine.ui_requests.clear();
    for (const std::size_t to : {1u, 2u}) {
        SCOPED_TRACE("copied to " + std::to_string(to));
        ok("sheet.move", Json{{"sheet", 0}, {"copy", true}, {"to", to}});
        const std::size_t copy = to;
        const std::size_t two = to == 1 ? 2 : 1;
        EXPECT_EQ(wb().sheet(copy).name, "Sheet1 (2)");
        EXPECT_EQ(stored(0), first);
        EXPECT_EQ(stored(two), second);
        EXPECT_EQ(stored(copy), 0);
        EXPECT_EQ(shown("J10", 0), "90");
        EXPECT_EQ(shown("B1", copy), "#NUM!");
        ASSERT_EQ(engine.ui_requests.size(), 1u);
        const std::string note = engine.ui_requests.back().text.value_or("");
        EXPECT_EQ(note.rfind("9 array formulas in the workbook couldn't be calculated", 0), 0u)
            << note;
        EXPECT_NE(note.find("'Sheet1 (2)'!B1:B10, 'Sheet1 (2)'!C1:C10"), std::string::npos) << note;
        engine.ui_requests.clear();
        ok("edit.undo");
        EXPECT_EQ(stored(0) + stored(1), 15);
    }
}

// A copy that finds room stores its arrays as new ones do, with no note.
TEST_F(SheetCopyArraysTest, ACopyWithRoomStoresItsArrays) {
    doc().calc.array_formula_cells_limit = 200;
    nine_arrays(0);
    engine.ui_requests.clear();
    ok("sheet.move", Json{{"sheet", 0}, {"copy", true}, {"to", 1}});
    EXPECT_EQ(stored(0), 9);
    EXPECT_EQ(stored(1), 9);
    EXPECT_TRUE(engine.ui_requests.empty());
}

}  // namespace
}  // namespace calvix::engine::test
