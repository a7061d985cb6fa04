// engine/tests/sheet_insert_copied_test.cpp — inserting copied and cut
// cells: the room made for them, where they land, moving cut lines, the
// refusals, and the one undo step or the full rollback.
#include <gtest/gtest.h>

#include "engine/command_families/edit/clipboard.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Copies or cuts cells, inserts them elsewhere, and compares the values shown, the selection, the
// clipboard and the undo list. Numbering column A by row makes a moved line visible: after a move,
// the joined text of the column gives the new order. Clipboard and document state last through a
// test, so each insertion uses the latest copy or cut.
class InsertCopiedTest : public EditTest {
  protected:
    // Column A holds each row's number, rows 1 to 12.
    void numbered() {
        for (int r = 1; r <= 12; ++r) set("A" + std::to_string(r), r);
    }
    // Ask for more than 12 rows after an insertion, or the values pushed below row 12 are not
    // seen.
    std::string column_a(int rows = 12) {
        std::string out;
        for (int r = 1; r <= rows; ++r) out += (r > 1 ? "," : "") + shown("A" + std::to_string(r));
        return out;
    }
};

TEST_F(InsertCopiedTest, CopiedWholeRowsInsertWholeRows) {
    numbered();
    ok("edit.copy", Json{{"range", "2:3"}});
    const std::size_t steps = doc().undo.size();
    ok("home.insertCopiedCells", Json{{"at", "B10"}});
    // Whole rows were copied, so only the row of B10 matters: 2 and 3 land in rows 10 and 11, and
    // the old 10 moves to row 12.
    EXPECT_EQ(column_a(13), "1,2,3,4,5,6,7,8,9,2,3,10,11");
    EXPECT_EQ(doc().selection.ranges, std::vector<RangeRef>{*parse_range_ref("10:11")});
    EXPECT_EQ(doc().undo.size(), steps + 1);
    EXPECT_EQ(doc().undo.entries().back().label, "Insert Copied Cells");
    ok("edit.undo");
    EXPECT_EQ(column_a(), "1,2,3,4,5,6,7,8,9,10,11,12");
}

TEST_F(InsertCopiedTest, CopiedBlocksShiftDownOrRight) {
    set("C1", "c1");
    set("D4", "d4");
    set("F2", "f2");
    set("F9", "f9");
    // The block is four rows by two columns. Shifting right moves F2 two columns to H2; shifting
    // down, the default used later, moves it four rows to F6.
    ok("edit.copy", Json{{"range", "C1:D4"}});
    ok("home.insertCopiedCells", Json{{"at", "F2"}, {"shift", "right"}});
    EXPECT_EQ(shown("F2"), "c1");
    EXPECT_EQ(shown("G5"), "d4");
    EXPECT_EQ(shown("H2"), "f2");
    EXPECT_EQ(doc().selection.ranges, std::vector<RangeRef>{*parse_range_ref("F2:G5")});
    ok("edit.undo");
    EXPECT_EQ(engine_clipboard(engine), nullptr) << "the copy came from this document";
    ok("edit.copy", Json{{"range", "C1:D4"}});
    ok("home.insertCopiedCells", Json{{"at", "F2"}});
    EXPECT_EQ(shown("F6"), "f2");
    EXPECT_EQ(shown("F13"), "f9");
    EXPECT_EQ(shown("F2"), "c1");
}

TEST_F(InsertCopiedTest, CutRowsMove) {
    struct Case {
        const char* cut;
        const char* at;
        const char* after;
        const char* selected;
    };
    // Rows 2:3 inserted before row 9 land on 7:8, because closing the gap they leave lifts the
    // target by two. Inserting at the block's own first row, or just after its last, changes no
    // order but still selects the block.
    const Case cases[] = {
        {"5:6", "A2", "1,5,6,2,3,4,7,8", "2:3"},
        {"2:3", "A9", "1,4,5,6,7,8,2,3", "7:8"},
        {"5:8", "A5", "1,2,3,4,5,6,7,8", "5:8"},
        {"5:8", "A9", "1,2,3,4,5,6,7,8", "5:8"},
    };
    numbered();
    for (const Case& c : cases) {
        ok("edit.cut", Json{{"range", c.cut}});
        ok("home.insertCopiedCells", Json{{"at", c.at}});
        EXPECT_EQ(column_a(8), c.after) << c.cut << " at " << c.at;
        EXPECT_EQ(doc().selection.ranges, std::vector<RangeRef>{*parse_range_ref(c.selected)})
            << c.cut << " at " << c.at;
        EXPECT_EQ(engine_clipboard(engine), nullptr);
        // The insertion must have left a step of its own even when no row moved; otherwise this
        // would undo the last `set` and empty A12.
        ok("edit.undo");
        ASSERT_EQ(column_a(), "1,2,3,4,5,6,7,8,9,10,11,12");
    }
}

TEST_F(InsertCopiedTest, CutRowsMoveToAnotherSheet) {
    (void)doc().workbook_mut().add_sheet("Other");
    numbered();
    ok("edit.cut", Json{{"range", "2:3"}});
    ok("home.insertCopiedCells", Json{{"at", "A5"}, {"sheet", "Other"}});
    EXPECT_EQ(shown("A5", 1), "2");
    EXPECT_EQ(shown("A6", 1), "3");
    EXPECT_EQ(column_a(3), "1,4,5");
}

TEST_F(InsertCopiedTest, Refusals) {
    numbered();
    // This check has to come first, while nothing has been copied or cut.
    EXPECT_NE(fails("home.insertCopiedCells").find("the clipboard is empty"), std::string::npos);
    ok("edit.cut", Json{{"range", "5:8"}});
    // Row 7 lies strictly inside 5:8; the edges of the cut block are accepted.
    EXPECT_EQ(fails("home.insertCopiedCells", Json{{"at", "A7"}}),
              "The cut rows or columns can't be inserted inside themselves.");
    const std::string shift = fails("home.insertCopiedCells", Json{{"shift", "Right"}});
    EXPECT_NE(shift.find("unknown `shift`: Right (down or right)"), std::string::npos) << shift;
    ok("edit.cut", Json{{"range", "A1:B2"}});
    EXPECT_EQ(fails("home.insertCopiedCells", Json{{"at", "D4"}}),
              "Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or use "
              "Paste.");
    ok("edit.copy", Json{{"range", "A1:B3"}});
    // Three rows from 1048575 would end at 1048577, one past the last row.
    EXPECT_EQ(fails("home.insertCopiedCells", Json{{"at", "A1048575"}}),
              "The copied cells don't fit on the sheet at this position.");
}

TEST_F(InsertCopiedTest, AFailedStepPutsEverythingBack) {
    numbered();
    set("A1048576", 1);
    // Two copied rows need two new ones, enough to push the value in A1048576 off the sheet.
    ok("edit.copy", Json{{"range", "C1:C2"}});
    const WorkbookPtr before = doc().workbook_ptr();
    const std::size_t steps = doc().undo.size();
    // The insertion would push a value off the sheet.
    EXPECT_NE(fails("home.insertCopiedCells", Json{{"at", "A3"}}), "");
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    EXPECT_EQ(doc().undo.size(), steps);
    EXPECT_NE(engine_clipboard(engine), nullptr);
    // An ordinary edit afterwards shows that the rollback left the document usable.
    ok("cell.set", Json{{"cell", "A2"}, {"input", 20}});
    EXPECT_EQ(shown("A2"), "20");
}

}  // namespace
}  // namespace calvix::engine::test
