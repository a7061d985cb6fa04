// The text box editor over a text box shape: opening by double click,
// Escape, a press outside, the save shortcuts, the shape going away or out
// of view, the editor's place and the wheel over it.
#include "ui/grid/text_box_editor.h"

#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "model/objects/shape.h"
#include "model/protection/sheet_protection.h"
#include "model/workbook.h"
#include "pointer_fixture.h"
#include "ui/grid/tests/object_fixture.h"
#include "ui/grid/text_box_edit.h"

namespace calvix::ui::grid::test {
namespace {

// Opens the editor on a text box holding "old" and checks each way the edit can end, wait or be
// refused. The fixture places the box at C3, and its helpers open it by double click, type into it
// and read back the stored text. While the edit is open the typed text lives in the app's edit
// state; the shape changes only when the edit is committed. Tests therefore compare the two, along
// with the input mode, the message box and the undo stack. Opening has to come before typing,
// since the field needs the focus.
struct TextBoxEditor : WithObjects<PointerFixture> {
    std::uint32_t id = 0;
    model::Anchor anchor;
    TextBoxEditor() {
        model::Shape& box = add_shape(model::ShapeKind::TextBox, "C3", 200, 100);
        box.text = model::SharedText("old");
        // Id and anchor are copied because the reference points into the sheet's shape list, which
        // some tests change or empty.
        id = box.id;
        anchor = box.anchor;
        frame();
    }
    // Uses the anchor from construction in the left-to-right layout, so a right-to-left test has
    // to mirror the result itself.
    ScreenRect shape_rect() { return rect_of(anchor); }
    void open() {
        const ImVec2 at = centre_of(shape_rect());
        click_at(at);
        click_at(at);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(app.text_box_edit);
        frame();  // the field takes the focus
    }
    // The text goes in wherever the field's caret or selection stands, so the result need not be
    // just the typed word. Tests search for it or compare with the edit's own text.
    void type(const std::string& text) {
        frame({toolkit::TextEvent{text}});
        frame();
    }
    // Needs the shape to be there: once the list is cleared, index 0 is out of range. The view is
    // copied into a string so that it can outlive the shape's text.
    std::string shape_text() { return std::string((*sheet().shapes)[0].text.view()); }
};

TEST(TextBoxEditor, EscapeDropsTheTypedText) {
    TextBoxEditor f;
    f.open();
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
    EXPECT_EQ(f.app.selected_object, f.id);
    f.type("new");
    ASSERT_TRUE(f.app.text_box_edit);
    EXPECT_NE(f.app.text_box_edit->text.find("new"), std::string::npos);
    f.frame(ui::test::key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.text_box_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Ready);
    EXPECT_EQ(f.shape_text(), "old");
    EXPECT_FALSE(f.app.message_box);
}

TEST(TextBoxEditor, APressOutsideWithoutAChangeEndsQuietly) {
    TextBoxEditor f;
    // Counted before the editor opens, so neither opening nor closing it may add an undo step.
    const std::size_t undo = f.undo_size();
    f.open();
    f.click_cell("H20");
    EXPECT_FALSE(f.app.text_box_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Ready);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_EQ(f.undo_size(), undo);
}

TEST(TextBoxEditor, APressOutsideStoresTheTypedTextInOneUndoStep) {
    TextBoxEditor f;
    const std::size_t undo = f.undo_size();
    f.open();
    f.type("new");
    // Copied before the click, because a successful commit removes the edit state that holds it.
    const std::string typed = f.app.text_box_edit->text;
    f.click_cell("H20");
    EXPECT_FALSE(f.app.text_box_edit);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_EQ(f.shape_text(), typed);
    EXPECT_EQ(f.undo_size(), undo + 1);
}

TEST(TextBoxEditor, ARefusedWriteShowsTheEnginesErrorAndKeepsTheText) {
    TextBoxEditor f;
    f.open();
    f.type("new");
    // Protection is switched on only after the editor is open and filled, so it is the commit that
    // gets refused and not the opening.
    f.sheet_mut().protection.write() = model::SheetProtection{};
    const std::string typed = f.app.text_box_edit->text;
    f.click_cell("H20");
    ASSERT_TRUE(f.app.text_box_edit);
    EXPECT_EQ(f.app.text_box_edit->text, typed);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Text Box");
    // Runs the same command once more to get the engine's own error, so the expected text is not
    // spelled out here. This works because the refused commit left the sheet as it was.
    const auto refused = engine::run_command_text(*f.app.engine, "shape.setText",
                                                  Json{{"id", f.id}, {"text", typed}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(f.app.message_box->text, strip_command_prefix(refused.error()));
    EXPECT_EQ(f.shape_text(), "old");
}

TEST(TextBoxEditor, APressInTheFieldStaysAndOneInTheMarginCommits) {
    TextBoxEditor f;
    f.open();
    ASSERT_TRUE(f.app.text_box_edit->editor_rect);
    // A copy, since the edit state and its rectangle are gone after the second click.
    const ScreenRect field = *f.app.text_box_edit->editor_rect;
    f.click_at(f.centre_of(field));
    EXPECT_TRUE(f.app.text_box_edit);
    const ScreenRect shape = f.shape_rect();
    // 2 points inside the shape's left edge but still outside the field, which starts 4 points in.
    // Being over the shape is not enough to keep the edit open.
    f.click_at(ImVec2(shape.x0 + 2, (shape.y0 + shape.y1) / 2));
    EXPECT_FALSE(f.app.text_box_edit);
}

TEST(TextBoxEditor, SaveShortcutsRunInsteadOfReachingTheField) {
    struct Case {
        bool shift;
        const char* command;
    };
    for (const Case& c : {Case{false, "file.save"}, Case{true, "file.saveAs"}}) {
        SCOPED_TRACE(c.command);
        TextBoxEditor f;
        std::vector<std::string> dispatched;
        // Set before the editor opens, so the list may hold other commands besides the save; that
        // is why the name is searched for below.
        f.app.dispatch_observer = [&](const std::string& id, const Json&) {
            dispatched.push_back(id);
        };
        f.open();
        f.type("typed");
        const std::string typed = f.app.text_box_edit->text;
        toolkit::Modifiers mods;
        mods.ctrl = mods.command = true;
        // Shift alone tells the two commands apart; ctrl and command are set in both cases.
        mods.shift = c.shift;
        f.frame(ui::test::key(toolkit::Key::S, mods));
        f.frame();
        EXPECT_NE(std::find(dispatched.begin(), dispatched.end(), c.command), dispatched.end());
        // A file command commits the edit before it runs, so the saved
        // workbook holds what was typed.
        EXPECT_FALSE(f.app.text_box_edit);
        EXPECT_EQ(f.shape_text(), typed);
    }
}

TEST(TextBoxEditor, TakeSaveShortcutRemovesOnlyTheSaveKeys) {
    TextBoxEditor f;
    toolkit::Modifiers ctrl_shift;
    ctrl_shift.ctrl = ctrl_shift.command = ctrl_shift.shift = true;
    toolkit::Modifiers ctrl_only;
    ctrl_only.ctrl = ctrl_only.command = true;
    struct Case {
        toolkit::Key key;
        toolkit::Modifiers mods;
        std::optional<std::string> taken;
    };
    for (const Case& c :
         {Case{toolkit::Key::S, ctrl_shift, "file.saveAs"},
          Case{toolkit::Key::S, ctrl_only, "file.save"}, Case{toolkit::Key::S, {}, std::nullopt},
          Case{toolkit::Key::D, ctrl_only, std::nullopt}}) {
        // Begins a bare frame without drawing the app, so no field or shortcut handler can use up
        // the events before the function under test sees them.
        f.context.begin_frame(toolkit::RawInput{});
        f.context.events() = ui::test::key(c.key, c.mods);
        const std::size_t before = f.context.events().size();
        EXPECT_EQ(take_save_shortcut(f.context), c.taken);
        // The press is taken out; nothing else is.
        EXPECT_EQ(before - f.context.events().size(), c.taken ? 1u : 0u);
        f.context.end_frame();
    }
}

TEST(TextBoxEditor, TheShapeGoingAwayEndsTheEditSilently) {
    TextBoxEditor f;
    f.open();
    // Emptied directly in the model, with no command to tell the editor; the next frame has to
    // notice that its shape is missing.
    f.sheet_mut().shapes.write().clear();
    f.frame();
    EXPECT_FALSE(f.app.text_box_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Ready);
    EXPECT_FALSE(f.app.message_box);
}

TEST(TextBoxEditor, ScrolledOutOfViewTheFieldHidesAndKeepsItsText) {
    TextBoxEditor f;
    f.open();
    f.type("new");
    const std::string typed = f.app.text_box_edit->text;
    *f.app.scroll_offset_mut() = {0, 20000};
    f.frame();
    ASSERT_TRUE(f.app.text_box_edit);
    // An empty rectangle means the field is not shown; the edit itself goes on and keeps its text.
    EXPECT_FALSE(f.app.text_box_edit->editor_rect);
    *f.app.scroll_offset_mut() = {0, 0};
    f.frame();
    ASSERT_TRUE(f.app.text_box_edit);
    EXPECT_TRUE(f.app.text_box_edit->editor_rect);
    EXPECT_EQ(f.app.text_box_edit->text, typed);
}

TEST(TextBoxEditor, AnotherSheetShownLeavesTheEditWaiting) {
    TextBoxEditor f;
    engine::Document& doc = **f.app.engine->active_document();
    ASSERT_TRUE(doc.workbook_mut().add_sheet("Other"));
    f.open();
    f.type("new");
    const std::string typed = f.app.text_box_edit->text;
    doc.set_active_sheet(1);
    f.frame();
    // A press outside normally commits. Here sheet 1 is showing while the box belongs to sheet 0,
    // so nothing is written, the edit stays and a message says why.
    f.click_cell("H20");
    ASSERT_TRUE(f.app.text_box_edit);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "The text box's worksheet is no longer active.");
    f.app.message_box.reset();
    // Back on the box's own sheet the edit is still there with its text, so the failed attempt
    // lost nothing.
    doc.set_active_sheet(0);
    f.frame();
    ASSERT_TRUE(f.app.text_box_edit);
    EXPECT_EQ(f.app.text_box_edit->text, typed);
}

TEST(TextBoxEditor, TheFieldLiesOverTheShapeLessItsMargin) {
    struct Case {
        const char* name;
        int zoom;
        bool rtl;
    };
    for (const Case& c :
         {Case{"100 %", 100, false}, Case{"150 %", 150, false}, Case{"right to left", 100, true}}) {
        SCOPED_TRACE(c.name);
        TextBoxEditor f;
        f.sheet_mut().right_to_left = c.rtl;
        f.run("view.zoom", Json{{"percent", c.zoom}});
        f.frames(2);
        ScreenRect shape = f.shape_rect();
        if (c.rtl) {
            const ScreenRect& g = f.geometry().rect;
            // Mirrors both edges and swaps them so that x0 stays the smaller one. In a grid from 0
            // to 800, a shape from 100 to 300 ends up at 500 to 700.
            shape = ScreenRect{g.x0 + g.x1 - shape.x1, shape.y0, g.x0 + g.x1 - shape.x0, shape.y1};
        }
        // Clicks the mirrored place directly, since open() would aim at the left-to-right one.
        f.click_at(f.centre_of(shape));
        f.click_at(f.centre_of(shape));
        ASSERT_TRUE(f.app.text_box_edit);
        f.frame();
        ASSERT_TRUE(f.app.text_box_edit->editor_rect);
        const ScreenRect r = *f.app.text_box_edit->editor_rect;
        // The margin is 4 screen points at 150 % as well; it does not grow with the zoom.
        EXPECT_NEAR(r.x0, shape.x0 + 4, 0.01);
        EXPECT_NEAR(r.y0, shape.y0 + 4, 0.01);
        EXPECT_NEAR(r.x1, shape.x1 - 4, 0.01);
        EXPECT_NEAR(r.y1, shape.y1 - 4, 0.01);
    }
}

TEST(TextBoxEditor, TheRectangleIsClippedToTheCellsAndCanVanish) {
    const ScreenRect cells{100, 100, 500, 400};
    // The margin comes off first, then the result is cut to the cells. On the left 50 + 4 = 54 is
    // cut to 100; the other way round it would be 104. The other sides lie within the cells and
    // only lose their 4 points.
    EXPECT_EQ(text_box_editor_rect(ScreenRect{50, 150, 300, 250}, cells),
              (std::optional<ScreenRect>(ScreenRect{100, 154, 296, 246})));
    // 4 points off either side of a width of 8 leave nothing, and a field without width counts as
    // none.
    EXPECT_FALSE(text_box_editor_rect(ScreenRect{200, 200, 208, 300}, cells));  // 8 wide
    EXPECT_FALSE(text_box_editor_rect(ScreenRect{600, 150, 700, 250}, cells));  // off the cells
}

TEST(TextBoxEditor, TheWheelOverTheFieldLeavesTheSheetAlone) {
    TextBoxEditor f;
    f.open();
    const ImVec2 inside = f.centre_of(*f.app.text_box_edit->editor_rect);
    // The pointer has to be moved there in a frame of its own first, as the check reads the
    // toolkit's current pointer place.
    f.frame({PointerMoved{inside.x, inside.y}});
    EXPECT_TRUE(pointer_over_text_box_editor(f.app, f.context));
    const ImVec2 before = f.scroll();
    f.wheel(inside, 0, -3);
    EXPECT_EQ(f.scroll().y, before.y);
    const ImVec2 outside = f.centre("H20");
    f.frame({PointerMoved{outside.x, outside.y}});
    EXPECT_FALSE(pointer_over_text_box_editor(f.app, f.context));
    f.wheel(outside, 0, -3);
    // The same wheel step outside the field does scroll, which shows that the unchanged offset
    // above comes from the field and not from a wheel event that had no effect.
    EXPECT_GT(f.scroll().y, before.y);
}

}  // namespace
}  // namespace calvix::ui::grid::test
