// The drags that change the sheet: heading borders, the fill handle, the
// selection border and whole columns, the freeze grips, and the edge
// scroll of a selection drag.
#include <gtest/gtest.h>

#include "core/limits.h"
#include "pointer_fixture.h"
#include "ui/grid/interact/drag_step.h"
#include "ui/grid/interact/pointer_context.h"

namespace calvix::ui::grid::test {
namespace {

// The pointer moved while the button stays held.
void move_held(PointerFixture& f, ImVec2 from, ImVec2 to, int steps = 4) {
    // The button is left down on return, so a test can look at the drag's state in mid-gesture;
    // the caller ends it with its own release.
    f.press(from);
    for (int i = 1; i <= steps; ++i) {
        // The last step has t = 1, so the pointer ends exactly on `to`; with four steps it first
        // stops at a quarter, a half and three quarters of the way.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        f.frame({PointerMoved{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
}

// A border belongs to the column or row before it: around the line between C and D a hit gives
// index 2, which is C. Four points to either side still hit and five miss; for rows three hit and
// 3.5 miss.
TEST(DragGestures, BorderHitTestsReachFourAndThreePoints) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    const model::Sheet& s = f.sheet();
    const float cd = f.rect("C1").x1;  // the border between C and D
    struct Case {
        float dx;
        std::optional<std::uint32_t> col;
    };
    for (const Case& c :
         {Case{4, 2}, Case{-4, 2}, Case{0, 2}, Case{5, std::nullopt}, Case{-5, std::nullopt}}) {
        const auto b = column_border_at(g, s, cd + c.dx);
        EXPECT_EQ(b ? std::optional(b->index) : std::nullopt, c.col) << c.dx;
    }
    const float r78 = f.rect("A7").y1;
    EXPECT_EQ(row_border_at(g, s, r78 + 3)->index, 6u);
    EXPECT_FALSE(row_border_at(g, s, r78 + 3.5f));
    // The edge returned is the border's own position, not the pointer's, although the pointer is
    // two points above it.
    EXPECT_FLOAT_EQ(row_border_at(g, s, r78 - 2)->edge, r78);
}

TEST(DragGestures, HiddenColumnIsGrabbedRightOfTheLine) {
    PointerFixture f;
    // With C hidden, the borders of B and C fall on the same line. The side of the pointer decides
    // between them: one point left gives B, one point right gives C, so a hidden column can still
    // be grabbed.
    f.sheet_mut().cols.write()[2].hidden = true;
    f.frame();
    const GridGeometry& g = f.geometry();
    const float line = f.rect("B1").x1;
    EXPECT_EQ(column_border_at(g, f.sheet(), line - 1)->index, 1u);
    EXPECT_EQ(column_border_at(g, f.sheet(), line + 1)->index, 2u);
}

TEST(DragGestures, ColumnBorderDragShowsTheSizeAndIsOneUndoStep) {
    PointerFixture f;
    const std::size_t before = f.undo_size();
    const float edge = f.rect("B1").x1;
    const float y = f.geometry().cells.y0 - 5;
    // Sizes are in sheet pixels and the pointer moves in screen points, so the distance is scaled
    // by the zoom: 40 * zoom on screen widens B from 64 to 104 pixels.
    const float zoom = f.geometry().zoom;
    f.drag_to(ImVec2(edge, y), ImVec2(edge + 40 * zoom, y), 6);
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Width: 14.14 (104 pixels)");
    EXPECT_FALSE(f.app.grid_drag.active());
    EXPECT_EQ(f.ranges(), "A1");  // a resize selects nothing
    // The drag takes six moves, yet it may leave one undo entry at most.
    EXPECT_LE(f.undo_size(), before + 1);
    if (f.sheet().col_width(1) != 64.0f) {  // with the formatting commands
        EXPECT_FLOAT_EQ(f.sheet().col_width(1), 104.0f);
        EXPECT_EQ(f.undo_size(), before + 1);
        f.run("edit.undo");
        // One undo must bring back the full 64, not a width from the middle of the drag. It also
        // puts the border back at `edge`, which the next drag grabs again.
        EXPECT_FLOAT_EQ(f.sheet().col_width(1), 64.0f);
    }
    // Dragging past the column's left edge shows zero.
    f.drag_to(ImVec2(edge, y), ImVec2(f.rect("A1").x0 - 10, y), 6);
    // The pointer ends left of column A, where the plain difference would be a negative width; the
    // size shown stops at zero.
    EXPECT_EQ(f.app.toast->text, "Width: 0.00 (0 pixels)");
    // A row border likewise.
    const float bottom = f.rect("A3").y1;
    const float x = f.geometry().cells.x0 - 8;
    f.drag_to(ImVec2(x, bottom), ImVec2(x, bottom + 20 * zoom), 6);
    // The row starts at 20 pixels and gains 20; 40 pixels at 0.75 points each are the 30.00 shown.
    EXPECT_EQ(f.app.toast->text, "Height: 30.00 (40 pixels)");
}

TEST(DragGestures, UndoEntriesOfADragFoldIntoOne) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    // Counted after the first entry, so that one stays a step of its own. The two later entries
    // fold into one, and its undo goes back to 1, not to the 2 in between.
    const std::size_t base = f.undo_size();
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "3"}});
    coalesce_drag_undo(f.grid());
    EXPECT_EQ(f.undo_size(), base + 1);
    f.run("edit.undo");
    EXPECT_EQ(f.value("A1"), 1);
}

TEST(DragGestures, FillHandleDragFillsTheSeries) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
    f.select("A1:A2");
    f.frame();
    const ScreenRect a2 = f.rect("A2");
    // The press lands one point inside the bottom right corner of the selection, where the handle
    // is. The source 1, 2 gives a step of 1, hence 3, 4 and 5 below it.
    f.drag_to(ImVec2(a2.x1 - 1, a2.y1 - 1), f.centre("A5"));
    EXPECT_EQ(f.value("A3"), 3);
    EXPECT_EQ(f.value("A4"), 4);
    EXPECT_EQ(f.value("A5"), 5);
    ASSERT_TRUE(f.app.last_fill);
    // The target recorded takes in the source cells as well as the filled ones.
    EXPECT_EQ(f.app.last_fill->target.to_a1(), "A1:A5");
    // Released inside the source: nothing.
    f.run("cell.set", Json{{"cell", "C1"}, {"input", "7"}});
    f.select("C1");
    f.frame();
    const ScreenRect c1 = f.rect("C1");
    f.drag_to(ImVec2(c1.x1, c1.y1), f.centre("C1"));
    EXPECT_EQ(f.value("C2"), nullptr);
}

TEST(DragGestures, FillTargetFollowsThePointerWhileDragging) {
    PointerFixture f;
    f.select("B2:B3");
    f.frame();
    const ScreenRect b3 = f.rect("B3");
    move_held(f, ImVec2(b3.x1, b3.y1), f.centre("B7"));
    // The state is a variant, so get_if gives null when the press began some other kind of drag.
    // It has to be read before the release ends the drag.
    const auto* d = std::get_if<FillHandleDrag>(&f.app.grid_drag.state);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->has_target);
    EXPECT_EQ(d->target.to_a1(), "B2:B7");
    f.release(f.centre("B7"));
}

TEST(DragGestures, SecondaryFillDragRequestsTheFillMenu) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.select("A1");
    f.frame();
    const ScreenRect a1 = f.rect("A1");
    f.drag_to(ImVec2(a1.x1, a1.y1), f.centre("A4"), 6, {}, PointerButton::Secondary);
    ASSERT_TRUE(f.app.fill_menu);
    EXPECT_EQ(f.app.fill_menu->target.to_a1(), "A1:A4");
    // Releasing the secondary button leaves the cells unfilled; the range goes into the menu
    // request instead.
    EXPECT_EQ(f.value("A2"), nullptr);
}

TEST(DragGestures, FillHandleDoubleClickFillsAlongTheNeighbour) {
    PointerFixture f;
    for (int r = 2; r <= 6; ++r)
        f.run("cell.set", Json{{"cell", "A" + std::to_string(r)}, {"input", std::to_string(r)}});
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "x"}});
    f.select("B2");
    f.frame();
    const ScreenRect b2 = f.rect("B2");
    // Both clicks fall on the same point with nothing between them, which makes them a double
    // click. Column A holds values in rows 2 to 6, so the fill from B2 stops at B6.
    f.click_at(ImVec2(b2.x1, b2.y1));
    f.click_at(ImVec2(b2.x1, b2.y1));
    EXPECT_EQ(f.value("B6"), "x");
    EXPECT_EQ(f.value("B7"), nullptr);
}

TEST(DragGestures, DraggingTheBorderMovesTheCells) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "5"}});
    f.select("B2:C3");
    f.frame();
    const ScreenRect b2 = f.rect("B2");
    // The grip is on the left border at half the height of B2, well away from the fill handle in
    // the bottom right corner.
    const ImVec2 grip(b2.x0 + 1, (b2.y0 + b2.y1) / 2);
    // One cell's width and height further moves B2:C3 to C3:D4. The two ranges share C3, so the 5
    // from B2 must arrive there without being cleared along with the source.
    const ImVec2 to(grip.x + b2.width(), grip.y + b2.height());
    f.drag_to(grip, to);
    EXPECT_EQ(f.value("C3"), 5);
    EXPECT_EQ(f.value("B2"), nullptr);
}

// On a protected sheet each drag that would change cells is refused with
// the command's message, and the cells stay as they were.
TEST(DragGestures, ADragTheSheetRefusesSaysWhy) {
    struct Way {
        const char* name;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*act)(PointerFixture&);
    };
    const Way ways[] = {
        {"fill handle drag",
         [](PointerFixture& f) {
             const ScreenRect a2 = f.rect("A2");
             f.drag_to(ImVec2(a2.x1 - 1, a2.y1 - 1), f.centre("A5"));
         }},
        {"fill handle double click",
         [](PointerFixture& f) {
             const ScreenRect a2 = f.rect("A2");
             f.click_at(ImVec2(a2.x1, a2.y1));
             f.click_at(ImVec2(a2.x1, a2.y1));
         }},
        {"border drag",
         [](PointerFixture& f) {
             const ScreenRect a1 = f.rect("A1");
             const ImVec2 grip(a1.x0 + 1, (a1.y0 + a1.y1) / 2);
             // Two column widths to the right would put A1:A2 at C1:C2, which is why C1 is checked
             // below.
             f.drag_to(grip, ImVec2(grip.x + 2 * a1.width(), grip.y));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PointerFixture f;
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        f.run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
        // B1:B5, the neighbour a double click fills along.
        for (int r = 1; r <= 5; ++r)
            f.run("cell.set", Json{{"cell", "B" + std::to_string(r)}, {"input", "x"}});
        // Protection comes after the cells are filled in, since the same commands would be refused
        // on a protected sheet.
        f.run("review.protectSheet", Json::object());
        f.select("A1:A2");
        f.frame();
        way.act(f);
        ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
        EXPECT_NE(f.app.message_box->text.find("protected"), std::string::npos)
            << f.app.message_box->text;
        EXPECT_EQ(f.value("A1"), 1);
        EXPECT_EQ(f.value("A3"), nullptr);
        EXPECT_EQ(f.value("C1"), nullptr);
        EXPECT_EQ(f.value("D1"), nullptr);
    }
}

TEST(DragGestures, WholeColumnDragAimsBetweenColumns) {
    PointerFixture f;
    f.select("B:B");
    f.frame();
    const float y = f.geometry().cells.y0 - 5;
    const ScreenRect d = f.rect("D1");
    // B is already selected as a whole column, so the press on its heading starts a move; on an
    // unselected heading the drag would select columns. Three points short of D's right edge the
    // nearest gap is the one before E, index 4.
    move_held(f, ImVec2(f.centre("B1").x, y), ImVec2(d.x1 - 3, y));
    const auto* m = std::get_if<MoveColumnsDrag>(&f.app.grid_drag.state);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->moved);
    EXPECT_EQ(m->before, 4u);
    f.frame({PointerMoved{f.rect("C1").x0 + 3, y}});
    // Fetched again after the frame, because the earlier pointer holds only while the variant
    // keeps the same alternative in place.
    m = std::get_if<MoveColumnsDrag>(&f.app.grid_drag.state);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->moved);  // right after the source: no move
    f.release(ImVec2(f.rect("C1").x0 + 3, y));
    EXPECT_FALSE(f.app.message_box);
    EXPECT_EQ(f.ranges(), "B:B");
}

TEST(DragGestures, FreezeGripCountsTheNearestBoundary) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    // The grip is at the left edge of the cells, two points below the top of the column headings.
    const ImVec2 grip(g.cells.x0, g.cells.y0 - g.col_header_height + 2);
    const ScreenRect c = f.rect("C1");
    move_held(f, grip, ImVec2(c.x1 - 5, grip.y));
    const auto* d = std::get_if<FreezeSplitDrag>(&f.app.grid_drag.state);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->columns);
    // Five points short of C's right edge that boundary is the nearest, so A, B and C are counted;
    // left of the cells the count falls to 0.
    EXPECT_EQ(d->count, 3u);
    f.frame({PointerMoved{g.cells.x0 - 30, grip.y}});
    d = std::get_if<FreezeSplitDrag>(&f.app.grid_drag.state);
    EXPECT_EQ(d->count, 0u);
    f.release(ImVec2(g.cells.x0 - 30, grip.y));
    EXPECT_FALSE(f.app.grid_drag.active());
}

TEST(DragGestures, SelectionDragScrollsAtTheEdges) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    // The pointer stays two points inside the right and bottom edges, so the scroll starts before
    // it leaves the cells, and on both axes at once.
    move_held(f, f.centre("B2"), ImVec2(g.cells.x1 - 2, g.cells.y1 - 2));
    EXPECT_GT(f.scroll().x, 0);
    EXPECT_GT(f.scroll().y, 0);
    f.release(ImVec2(g.cells.x1 - 2, g.cells.y1 - 2));
    const ImVec2 before = f.scroll();
    // A resize never scrolls.
    const float edge = f.rect("B1").x1;
    // This ends at the same x that scrolled the selection drag above, so only the kind of drag
    // differs along that axis.
    move_held(f, ImVec2(edge, g.cells.y0 - 5), ImVec2(g.cells.x1 - 2, g.cells.y0 - 5));
    EXPECT_EQ(f.scroll().x, before.x);
    f.release(ImVec2(g.cells.x1 - 2, g.cells.y0 - 5));
}

}  // namespace
}  // namespace calvix::ui::grid::test
