// Objects, slicers and ink under the grid's pointer: selecting, double
// clicks by kind, dragging to move or resize, the object menu, the
// parameters the drags send, and pen strokes.
#include "ui/grid/interact/object_gestures.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <limits>

#include "model/objects/shape.h"
#include "model/workbook.h"
#include "pointer_fixture.h"
#include "ui/grid/menus/grid_menus.h"
#include "ui/grid/object_hits.h"
#include "ui/grid/tests/object_fixture.h"

namespace calvix::ui::grid::test {
namespace {

// Feeds pointer events to a headless grid and checks what clicks, drags, menus, slicers and pen
// strokes do to the app and the sheet. The fixture adds a chart helper, a drag that stops short of
// its release and a record of dispatched commands to the shared pointer helpers. Tests put objects
// straight into the model, draw a frame, then click at places worked out from the anchors. Between
// press and release the gesture is read from the app's drag state or ink points; after the release
// the tests read the sheet and the undo stack.
struct ObjectPointer : WithObjects<PointerFixture> {
    // Takes the next free id and returns a reference into the sheet's chart list. Adding another
    // chart may move the list's storage, so copy the id or anchor before adding more.
    model::Chart& add_chart(const char* at, float w, float h) {
        model::Chart chart;
        chart.id = next_id++;
        chart.anchor = anchor_at(at, w, h);
        auto& charts = sheet_mut().charts.write();
        charts.push_back(std::move(chart));
        return charts.back();
    }
    // A press at `from` and moves to `to`, the button still held.
    void hold_drag(ImVec2 from, ImVec2 to) {
        press(from);
        // Four equal steps, one frame each: from x = 0 to x = 100 the pointer visits 25, 50, 75
        // and 100. The last step lands on `to`, so a release there adds no further movement.
        for (int i = 1; i <= 4; ++i)
            frame(
                {PointerMoved{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}});
    }
    std::vector<std::pair<std::string, Json>> dispatched;
    // Call this before the gesture under test, since earlier commands are not recorded. The
    // callback holds `this`, so the fixture must stay where it is while the observer is set.
    void observe() {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            dispatched.emplace_back(id, params);
        };
    }
};

TEST(ObjectGestures, AClickSelectsAnObjectAndAMissClearsIt) {
    ObjectPointer f;
    const model::Shape& shape = f.add_shape(model::ShapeKind::Rectangle, "C3");
    // The id and, further down, the anchor are all the test needs from the shape; the id is copied
    // so the later checks don't reach into the shape list.
    const std::uint32_t id = shape.id;
    f.select("A1");
    f.frame();
    f.click_at(f.centre_of(f.rect_of(shape.anchor)));
    EXPECT_EQ(f.app.selected_object, id);
    EXPECT_EQ(f.ranges(), "A1");  // the cells under the object stay unselected
    f.click_cell("H20");
    EXPECT_FALSE(f.app.selected_object);
    EXPECT_EQ(f.ranges(), "H20");
}

TEST(ObjectGestures, ADoubleClickActsByKind) {
    struct Case {
        const char* name;
        bool chart;
        model::ShapeKind kind;
        bool opens_editor;
        bool opens_pane;
    };
    for (const Case& c : {Case{"rectangle", false, model::ShapeKind::Rectangle, false, false},
                          Case{"text box", false, model::ShapeKind::TextBox, true, false},
                          Case{"chart", true, model::ShapeKind::Rectangle, false, true}}) {
        SCOPED_TRACE(c.name);
        ObjectPointer f;
        // The anchor is copied out of the returned reference, so both kinds of object are handled
        // alike from here on.
        const model::Anchor anchor = c.chart ? f.add_chart("C3", 200, 120).anchor
                                             : f.add_shape(c.kind, "C3", 200, 120).anchor;
        // The id was handed out by counting `next_id` up, so the newest object has the value just
        // below it.
        const std::uint32_t id = f.next_id - 1;
        f.frame();
        const ImVec2 at = f.centre_of(f.rect_of(anchor));
        // Two full clicks at one point make the double click. Each takes four frames: move, button
        // down, button up and an idle one.
        f.click_at(at);
        f.click_at(at);
        EXPECT_EQ(f.app.selected_object, id);
        EXPECT_EQ(f.app.text_box_edit.has_value(), c.opens_editor);
        if (c.opens_editor) {
            EXPECT_EQ(f.app.text_box_edit->shape_id, id);
            EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
        }
        // This compares with one pane name only: the rectangle and the text box pass as long as
        // the chart pane is not the one open.
        EXPECT_EQ(f.app.panes.task_pane == std::optional<std::string>("formatChart"), c.opens_pane);
    }
}

TEST(ObjectGestures, DraggingTheCornerResizesAndTheBodyMoves) {
    ObjectPointer f;
    const model::Chart& chart = f.add_chart("C3", 200, 120);
    const std::uint32_t id = chart.id;
    f.frame();
    // Worked out once for the three cases, which holds because every round starts by putting the
    // same anchor back.
    const ScreenRect r = f.rect_of(chart.anchor);
    struct Case {
        const char* name;
        ImVec2 grab;
        bool resize;
    };
    // The corner grip is pinned down from both sides. A grab 4 points in from the right and bottom
    // edges resizes, while 12 in from the right at the same height moves, so the grip reaches less
    // than 12 points inwards.
    for (const Case& c :
         {Case{"corner", ImVec2(r.x1 - 4, r.y1 - 4), true}, Case{"body", f.centre_of(r), false},
          Case{"next to the corner", ImVec2(r.x1 - 12, r.y1 - 4), false}}) {
        SCOPED_TRACE(c.name);
        // Written straight into the model, so this reset adds no command of its own between the
        // rounds.
        f.sheet_mut().charts.write().back().anchor = anchor_at("C3", 200, 120);
        f.frame();
        const model::Anchor before = f.sheet().charts->back().anchor;
        const ImVec2 grab = c.grab;
        // The pull is longer than the chart's 200 by 120. At zoom 1 a resize would come out at
        // -100 by -180 and has to stop at the lower limit, while a move must leave C3.
        f.hold_drag(grab, ImVec2(grab.x - 300, grab.y - 300));
        // The pointer looks into the app's drag state, so everything read through it has to come
        // before the release, which ends the drag.
        const auto* drag = std::get_if<MoveObjectDrag>(&f.app.grid_drag.state);
        ASSERT_TRUE(drag);
        EXPECT_EQ(drag->resize, c.resize);
        EXPECT_EQ(drag->id, id);
        EXPECT_EQ(drag->kind, "chart");
        // Even after four moves the drag still names the cell the chart had at the press; the
        // target is worked out from that start and not from the step before.
        EXPECT_EQ(CellRef(drag->row, drag->col), before.cell);
        f.release(ImVec2(grab.x - 300, grab.y - 300));
        EXPECT_FALSE(f.app.grid_drag.active());
        // The drag ends with the chart at its new place, and one undo puts it
        // back.
        const model::Anchor after = f.sheet().charts->back().anchor;
        EXPECT_EQ(f.sheet().charts->back().id, id);
        if (c.resize) {
            // A resize keeps the top left cell and changes the size; the other branch expects a
            // new cell and the old width.
            EXPECT_EQ(after.cell, before.cell);
            EXPECT_LT(after.width, before.width);
            EXPECT_GE(after.width, 20.0f);
            EXPECT_GE(after.height, 20.0f);
        } else {
            EXPECT_NE(after.cell, before.cell);
            EXPECT_EQ(after.width, before.width);
        }
        f.run("edit.undo", Json::object());
        EXPECT_EQ(f.sheet().charts->back().anchor, before);
    }
}

TEST(ObjectMoveParams, ResizeAndMoveFromTheAnchorAtThePress) {
    ObjectPointer f;
    const model::Sheet& sheet = f.sheet();
    // Taken from the sheet, so the move cases below stay one column and half a row whatever the
    // default sizes are.
    const double col_w = sheet.default_col_width, row_h = sheet.default_row_height;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool resize;
        float dx, dy, zoom;
        Json expected;
    };
    // Pointer distances are divided by the zoom before they reach the sheet. Growing by 40 and 20
    // at zoom 2 gives 100 + 40 / 2 = 120 and 50 + 20 / 2 = 60. One default column to the right
    // keeps the offset of 10 and turns C3 into D3. In the not finite case the width alone becomes
    // null and the height stays 50, as the two axes are treated apart; null can also be compared,
    // while NaN never equals itself.
    const Case cases[] = {
        {"grows with the pointer", true, 40, 20, 2.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"width", 120.0}, {"height", 60.0}}},
        {"stops at 20 by 20", true, -5000, -5000, 1.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"width", 20.0}, {"height", 20.0}}},
        {"not finite is null", true, nan, 0, 1.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"width", nullptr}, {"height", 50.0}}},
        {"one column right", false, static_cast<float>(col_w), 0, 1.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"at", "D3"}, {"dx", 10.0}, {"dy", 4.0}}},
        {"half a row down at zoom 2", false, 0, static_cast<float>(row_h), 2.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"at", "C3"}, {"dx", 10.0}, {"dy", 4 + row_h / 2}}},
        {"never left of column A or above row 1", false, -1e6f, -1e6f, 1.0f,
         Json{{"kind", "chart"}, {"id", 7}, {"at", "A1"}, {"dx", 0.0}, {"dy", 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is row 2, column 2 counted from zero, which is C3, with an offset of 10 and 4
        // into the cell and a size of 100 by 50. The expected values above are all worked out from
        // these.
        MoveObjectDrag d{c.resize, 7, 0, 0, 2, 2, 10, 4, 100, 50, "chart"};
        EXPECT_EQ(object_move_params(d, c.dx, c.dy, c.zoom, sheet), c.expected);
    }
}

TEST(ObjectGestures, ASecondaryClickOnAnObjectOpensItsMenu) {
    ObjectPointer f;
    const model::Shape& shape = f.add_shape(model::ShapeKind::Rectangle, "C3");
    const std::uint32_t id = shape.id;
    f.frame();
    const ScreenRect r = f.rect_of(shape.anchor);
    const ImVec2 at = f.centre_of(r);
    // The secondary click also selects the object, so the menu and the selection name the same id.
    f.click_at(at, {}, PointerButton::Secondary);
    EXPECT_EQ(f.app.selected_object, id);
    ASSERT_TRUE(f.app.object_menu);
    EXPECT_EQ(f.app.object_menu->kind, "shape");
    EXPECT_EQ(f.app.object_menu->id, id);
    // The toolkit places the pointer on whole points.
    EXPECT_NEAR(f.app.object_menu->at.x, at.x, 1);
    EXPECT_NEAR(f.app.object_menu->at.y, at.y, 1);
    EXPECT_FALSE(f.app.cell_menu);
    // Next to it the cell menu opens instead.
    f.app.object_menu.reset();
    // This point is 30 past the bottom right corner, clear of the shape. The object menu was
    // emptied just before, so the two checks below tell what this click opened.
    f.click_at(ImVec2(r.x1 + 30, r.y1 + 30), {}, PointerButton::Secondary);
    EXPECT_FALSE(f.app.object_menu);
    EXPECT_TRUE(f.app.cell_menu);
}

TEST(ObjectGestures, TheObjectMenuDeletesThroughTheCommandRoad) {
    ObjectPointer f;
    f.observe();
    const model::Shape& shape = f.add_shape(model::ShapeKind::Rectangle, "C3");
    // Copied now because the shape is deleted before the id is compared; the reference would then
    // point at an erased element.
    const std::uint32_t id = shape.id;
    f.frame();
    f.click_at(f.centre_of(f.rect_of(shape.anchor)), {}, PointerButton::Secondary);
    // Gives the menu another frame on screen before its window is looked up.
    f.frame();
    ImGuiWindow* w = ImGui::FindWindowByName("object_context");
    // ImGui keeps a window's record after it is last drawn, so finding it by name is not enough.
    // WasActive tells that it was drawn in the frame before.
    ASSERT_TRUE(w && w->WasActive);
    // Steps over the window padding, then 20 right and 8 down, which lands on the first entry. The
    // command recorded below shows that this entry is the delete one.
    f.click_at(ImVec2(w->Pos.x + w->WindowPadding.x + 20, w->Pos.y + w->WindowPadding.y + 8));
    EXPECT_FALSE(f.app.object_menu);
    // Exactly one command: the click on the entry must not also reach the grid or run the deletion
    // twice.
    ASSERT_EQ(f.dispatched.size(), 1u);
    EXPECT_EQ(f.dispatched[0].first, "object.delete");
    EXPECT_EQ(f.dispatched[0].second, (Json{{"kind", "shape"}, {"id", id}}));
    EXPECT_FALSE(f.app.selected_object);
    EXPECT_TRUE(f.sheet().shapes->empty());
    EXPECT_FALSE(f.app.message_box);
}

TEST(ObjectGestures, ChartMenuEntriesOpenThePaneAndAskForTheDialog) {
    ObjectPointer f;
    // The test adds no chart with id 5, and the entry still opens the pane. Calling the item
    // directly also leaves out the menu window and its layout.
    run_object_menu_item(f.grid(), "ui:formatChart", "chart", 5);
    EXPECT_EQ(f.app.panes.task_pane, std::optional<std::string>("formatChart"));
    run_object_menu_item(f.grid(), "ui:selectData", "chart", 5);
    ASSERT_TRUE(f.app.message_box);  // the dialog is not drawn by this version
    // Looks for the name inside the text, so the rest of the wording is free to change.
    EXPECT_NE(f.app.message_box->text.find("selectData"), std::string::npos);
}

// Slicer 11 on the Region column of table Sales, at D2.
model::Slicer add_region_slicer(ObjectPointer& f) {
    // The table has to be added first under the same name and column, as the slicer refers to it
    // by text alone.
    model::Slicer slicer;
    slicer.id = 11;
    slicer.table = "Sales";
    slicer.column = "Region";
    slicer.anchor = anchor_at("D2", 160, 200);
    // The sheet gets its own copy. The returned slicer is good for its anchor, but choices made by
    // later clicks have to be read from the sheet.
    f.sheet_mut().slicers.write().push_back(slicer);
    return slicer;
}

TEST(ObjectGestures, ASlicerItemSelectsTheSlicerAndNotTheCells) {
    ObjectPointer f;
    f.add_one_column_table("Sales", "Region", {"East", "West"});
    const model::Slicer slicer = add_region_slicer(f);
    f.select("B9");
    f.frame();
    const ScreenRect r = f.rect_of(slicer.anchor);
    const float z = f.geometry().zoom;
    // At zoom 1 this is 10 in from the right edge and 26 + 6 + 11 = 43 down from the top. The
    // offsets are multiplied by the zoom because the anchor's rectangle is already in screen
    // points.
    const ImVec2 item(r.x1 - 10 * z, r.y0 + (26 + 6 + 11) * z);
    const auto doc = f.app.engine->active_document();
    // The hit test is asked first, so that a wrong coordinate fails here and is not mistaken for a
    // click that did nothing.
    EXPECT_EQ(slicer_button_at(f.geometry(), f.sheet(), (*doc)->workbook(), 0, item.x, item.y),
              (chart::SlicerHit{chart::SlicerItemHit{11, "East"}}));
    f.click_at(item, ctrl());
    EXPECT_EQ(f.app.selected_object, 11u);
    EXPECT_EQ(f.ranges(), "B9");
    // Command-click chooses among several: East goes out of the full choice,
    // so only the West row stays shown.
    EXPECT_TRUE(f.sheet().row_hidden(1));
    // Rows count from zero with the heading in row 0, so East is row 1 and West is row 2.
    EXPECT_FALSE(f.sheet().row_hidden(2));
}

TEST(ObjectGestures, SlicerItemsAndTheClearButtonHideAndShowTheTableRows) {
    ObjectPointer f;
    f.add_one_column_table("Sales", "Region", {"East", "West", "East"});
    const model::Slicer slicer = add_region_slicer(f);
    f.frame();
    const ScreenRect r = f.rect_of(slicer.anchor);
    const float z = f.geometry().zoom;
    // One item further down than East: 25 more points, 68 in all at zoom 1.
    const ImVec2 west(r.x1 - 10 * z, r.y0 + (26 + 6 + 25 + 11) * z);
    f.click_at(west);
    f.frame();
    // A plain click leaves West as the only choice, so both East rows, 1 and 3, are hidden and row
    // 2 stays.
    EXPECT_TRUE(f.sheet().row_hidden(1));
    EXPECT_FALSE(f.sheet().row_hidden(2));
    EXPECT_TRUE(f.sheet().row_hidden(3));
    const ImVec2 clear(r.x1 - 14 * z, r.y0 + 13 * z);
    f.click_at(clear);
    f.frame();
    for (std::uint32_t row = 1; row <= 3; ++row) EXPECT_FALSE(f.sheet().row_hidden(row)) << row;
    // Clearing removes the stored choice altogether, which differs from a list that happens to
    // name both values.
    EXPECT_FALSE((*f.sheet().slicers)[0].selected.has_value());
}

TEST(InkPoints, ScreenAndSheetPointsRoundTrip) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        ObjectPointer f;
        f.sheet_mut().right_to_left = rtl;
        // A column of its own width and frozen panes make the conversion depend on the real
        // layout. A1 lies in the frozen part and F12 outside it, so both ways of placing a cell
        // are passed through.
        f.run("home.columnWidth", Json{{"cols", "B:B"}, {"width", 140}});
        f.freeze(2, 1);
        // Fetched after the width, the freeze and the direction are set, since all three change
        // the layout.
        const GridGeometry& g = f.geometry();
        for (const ImVec2 at : {f.centre("A1"), f.centre("B3"), f.centre("F12")}) {
            // `at` is in the grid's own layout, as the pointer step reads a
            // right-to-left pointer; the preview draws where the sheet shows.
            const InkPoint p = ink_point_at(g, f.sheet(), at);
            const std::vector<ImVec2> back = stroke_points_to_screen({p}, f.sheet(), g);
            ASSERT_EQ(back.size(), 1u);
            // Mirrored about the middle of the grid: in a grid from 0 to 800, x = 100 comes back
            // as 700. Only x is mirrored.
            EXPECT_NEAR(back[0].x, rtl ? g.rect.x0 + g.rect.x1 - at.x : at.x, 0.01);
            EXPECT_NEAR(back[0].y, at.y, 0.01);
        }
    }
}

TEST(InkPoints, APointBeforeTheOriginKeepsItsOffset) {
    ObjectPointer f;
    const GridGeometry& g = f.geometry();
    // Negative sheet coordinates are measured from the left edge of column 0 and the top edge of
    // row 0. They are scaled by the zoom like others and not pulled up to zero, which would bend a
    // stroke that leaves the cells.
    const auto back = stroke_points_to_screen({{-10, -5}}, f.sheet(), g);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].x, g.col_x(0) - 10 * g.zoom, 0.01);
    EXPECT_NEAR(back[0].y, g.row_y(0) - 5 * g.zoom, 0.01);
}

TEST(InkPoints, StrokeParamsArePairsWithNullForNonFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    // Only the infinite coordinate turns into null. The pair keeps its 3.0 and its place, so the
    // number of points is unchanged. 1.5 is exact as a float, so comparing it with a double holds.
    EXPECT_EQ(
        stroke_params({{1.5f, 2}, {inf, 3}}),
        (Json{{"points", Json::array({Json::array({1.5, 2.0}), Json::array({nullptr, 3.0})})}}));
}

TEST(InkGestures, APenStrokeCollectsPointsAndSelectsNothing) {
    ObjectPointer f;
    f.app.engine->ink_tool = "pen";
    f.select("A1");
    f.frame();
    const ImVec2 from = f.centre("B2"), to = f.centre("E6");
    f.hold_drag(from, to);
    // Four moves are fed in; the check asks for three or more and leaves open whether the press
    // counts as a point.
    ASSERT_GE(f.app.ink_points.size(), 3u);
    // The last point recorded is the pointer's place on the sheet (the
    // toolkit places the pointer on whole points).
    const InkPoint last = f.app.ink_points.back();
    const InkPoint expected = ink_point_at(f.geometry(), f.sheet(), to);
    // One screen point expressed in sheet units, for instance 0.5 at zoom 2.
    const float reach = 1 / f.geometry().zoom;
    EXPECT_NEAR(last.first, expected.first, reach);
    EXPECT_NEAR(last.second, expected.second, reach);
    // Read while the button is still held, so the single added step below belongs to the release.
    const std::size_t undo = f.undo_size();
    f.release(to);
    EXPECT_TRUE(f.app.ink_points.empty());  // taken out for the stroke
    EXPECT_EQ(f.ranges(), "A1");
    EXPECT_FALSE(f.app.grid_drag.active());
    // The stroke is one ink shape, added in one undo step.
    ASSERT_EQ(f.sheet().shapes->size(), 1u);
    EXPECT_EQ(f.sheet().shapes->back().kind, model::ShapeKind::Ink);
    EXPECT_EQ(f.undo_size(), undo + 1);
}

TEST(InkGestures, TheEraserDeletesTheStrokeUnderIt) {
    ObjectPointer f;
    f.app.engine->ink_tool = "pen";
    f.frame();
    const ImVec2 from = f.centre("B2"), to = f.centre("E6");
    f.hold_drag(from, to);
    f.release(to);
    // Makes sure there is a stroke to erase; without it the empty list at the end would prove
    // nothing.
    ASSERT_EQ(f.sheet().shapes->size(), 1u);
    f.app.engine->ink_tool = "eraser";
    f.frame();
    // Retraces the pen's path, so the eraser is sure to pass over the stroke. Only the state after
    // the release is checked, not the moment at which the shape goes.
    f.hold_drag(from, to);
    f.release(to);
    EXPECT_TRUE(f.sheet().shapes->empty());
}

TEST(InkGestures, ASingleFrameDragLeavesNoPointBehind) {
    ObjectPointer f;
    f.app.engine->ink_tool = "pen";
    f.frame();
    const ImVec2 from = f.centre("B2");
    f.press(from);
    // One move instead of the four in hold_drag, so press and move together leave a single point,
    // the shortest list a drag can have. The release has to take it out as well, or the next
    // stroke would start with it.
    f.frame({PointerMoved{from.x + 30, from.y + 30}});
    EXPECT_EQ(f.app.ink_points.size(), 1u);
    f.release(ImVec2(from.x + 30, from.y + 30));
    EXPECT_TRUE(f.app.ink_points.empty());
}

TEST(InkGestures, AnotherToolLeavesThePointerStepAlone) {
    ObjectPointer f;
    // A tool the pointer step has no gesture for: the click selects the cell as usual. The eraser
    // does claim the click, so C4 stays selected afterwards.
    f.app.engine->ink_tool = "lasso";
    f.click_cell("C4");
    EXPECT_EQ(f.ranges(), "C4");
    f.app.engine->ink_tool = "eraser";
    f.click_cell("E6");
    EXPECT_EQ(f.ranges(), "C4");  // the eraser selects nothing
}

}  // namespace
}  // namespace calvix::ui::grid::test
