// Per-window interface state follows the engine's active window.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/trace_result.h"

namespace calvix::ui::test {
namespace {

struct TwoWindows : AppFixture {
    std::uint64_t a = 0, b = 0;
    TwoWindows() {
        a = *app.engine->active_window;
        b = *app.engine->new_window();
        app.engine->activate_window(a, true);
        app.sync_window_state();
    }
    void activate(std::uint64_t w) {
        app.engine->activate_window(w, true);
        app.sync_window_state();
    }
};

TEST(WindowState, AWindowDrawnFirstKeepsOnlyTheLastButtonChoices) {
    TwoWindows f;
    f.app.border_preset = "all";
    f.app.fill_color = "#00B050";
    f.app.font_color = "#0070C0";
    f.app.cell_menu = grid::CellMenuRequest{grid::ScreenPoint{10, 20}, 1};
    f.app.selected_object = 5;
    f.app.ink_points = {{1, 2}};
    f.activate(f.b);
    EXPECT_EQ(f.app.border_preset, "all");
    EXPECT_EQ(f.app.fill_color, "#00B050");
    EXPECT_EQ(f.app.font_color, "#0070C0");
    EXPECT_FALSE(f.app.cell_menu);
    EXPECT_FALSE(f.app.selected_object);
    EXPECT_TRUE(f.app.ink_points.empty());
    // The menu left open in the first window is there again when it is drawn.
    f.app.fill_color = "#FF0000";
    f.activate(f.a);
    ASSERT_TRUE(f.app.cell_menu);
    EXPECT_EQ(f.app.cell_menu->at, (grid::ScreenPoint{10, 20}));
    EXPECT_EQ(f.app.fill_color, "#00B050");  // its own choice, not the other window's
}

TEST(WindowState, SwitchingBackRestoresTheWindowsOwnState) {
    TwoWindows f;
    f.app.dialog = Dialog{"saveChanges", Json{{"title", "A"}}};
    f.app.message_box = MessageBox{"Tessary", "about A"};
    f.activate(f.b);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box);
    f.app.message_box = MessageBox{"Tessary", "about B"};
    f.activate(f.a);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["title"], "A");
    EXPECT_EQ(f.app.message_box->text, "about A");
    f.activate(f.b);
    EXPECT_EQ(f.app.message_box->text, "about B");
}

TEST(WindowState, AClosedWindowsStateIsDropped) {
    TwoWindows f;
    f.activate(f.b);
    f.app.message_box = MessageBox{"Tessary", "about B"};
    f.activate(f.a);
    EXPECT_EQ(f.app.documents.saved_window_states.count(f.b), 1u);
    f.app.engine->close_window(f.b);
    f.app.sync_window_state();
    EXPECT_EQ(f.app.documents.saved_window_states.count(f.b), 0u);
}

TEST(WindowState, DialogsForAnotherWindowGoToItsSavedState) {
    TwoWindows f;
    // B has no saved state yet: the dialog is dropped.
    f.app.set_window_dialog(f.b, Dialog{"openPassword"});
    EXPECT_EQ(f.app.documents.saved_window_states.count(f.b), 0u);
    f.activate(f.b);
    f.app.message_box = MessageBox{"Tessary", "B"};
    f.activate(f.a);
    f.app.set_window_dialog(f.b, Dialog{"first"});
    f.app.set_window_dialog(f.b, Dialog{"second"});
    EXPECT_EQ(f.app.documents.saved_window_states.at(f.b).dialog->name, "first");
    f.app.set_window_dialog(f.a, Dialog{"mine"});
    EXPECT_EQ(f.app.dialog->name, "mine");
    // No window given while one is bound: dropped.
    f.app.set_window_dialog(std::nullopt, Dialog{"nowhere"});
    EXPECT_EQ(f.app.dialog->name, "mine");
}

// The macro step editor is one for the application: it goes along to the
// window the user switches to, unless that window has a dialog of its own,
// and comes along as soon as that dialog is gone.
TEST(WindowState, TheMacroEditorFollowsTheWindowSwitchedTo) {
    TwoWindows f;
    f.activate(f.b);
    f.app.dialog = Dialog{"find"};
    f.activate(f.a);
    f.app.dialog = Dialog{"macroEditor"};
    f.activate(f.b);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "find");
    EXPECT_EQ(f.app.documents.saved_window_states.at(f.a).dialog->name, "macroEditor");
    f.app.dialog.reset();
    f.app.sync_window_state();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "macroEditor");
    EXPECT_FALSE(f.app.documents.saved_window_states.at(f.a).dialog);
    f.activate(f.a);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "macroEditor");
}

// While the window list draws, each window is active for its own frame
// only: the editor stays in the slot of the window the user is in.
TEST(WindowState, TheMacroEditorStaysPutWhileTheWindowsDraw) {
    TwoWindows f;
    f.app.dialog = Dialog{"macroEditor"};
    f.app.documents.drawn_active_window = f.a;
    f.activate(f.b);
    EXPECT_FALSE(f.app.dialog);
    f.activate(f.a);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "macroEditor");
}

// A window that closes hands the editor on, whether it was the active one
// or one left behind; any other dialog goes with its window.
TEST(WindowState, AClosingWindowHandsTheMacroEditorOn) {
    for (const bool closed_while_active : {true, false}) {
        TwoWindows f;
        f.activate(f.b);
        f.app.dialog = Dialog{"macroEditor"};
        if (!closed_while_active) {
            f.app.documents.drawn_active_window = f.b;
            f.activate(f.a);
            f.app.documents.drawn_active_window.reset();
        }
        f.app.engine->close_window(f.b);
        f.app.engine->activate_window(f.a, true);
        f.app.sync_window_state();
        ASSERT_TRUE(f.app.dialog) << closed_while_active;
        EXPECT_EQ(f.app.dialog->name, "macroEditor");
    }
    TwoWindows f;
    f.activate(f.b);
    f.app.dialog = Dialog{"find"};
    f.app.engine->close_window(f.b);
    f.app.engine->activate_window(f.a, true);
    f.app.sync_window_state();
    EXPECT_FALSE(f.app.dialog);
}

// The dialog, File view and trace sit on the heap; a copy of the state
// (what a window leaves behind) owns copies of its own, and a move or a
// reset leaves no value to read.
TEST(WindowState, ACopiedStateOwnsItsDialogFileViewAndTrace) {
    WindowUiState live;
    live.dialog = Dialog::make(DialogId::Zoom, "Zoom", Json{{"percent", 100}});
    live.backstage.emplace(BackstagePage::Print);
    live.trace = TraceResult{Json::array({1}), 7};
    WindowUiState copy = live;
    live.dialog->set_field("percent", Json(50));
    live.backstage->page = BackstagePage::Open;
    live.trace->elements.push_back(2);
    EXPECT_EQ(copy.dialog->values->at("percent"), Json(100));
    EXPECT_EQ(copy.backstage->page, BackstagePage::Print);
    EXPECT_EQ(copy.trace->elements, Json::array({1}));
    EXPECT_EQ(copy.trace->document, 7u);

    copy = live;
    EXPECT_EQ(copy.dialog->values->at("percent"), Json(50));
    WindowUiState moved = std::move(copy);
    EXPECT_EQ(moved.backstage->page, BackstagePage::Open);
    EXPECT_FALSE(copy.dialog);
    moved.trace.reset();
    moved.dialog = std::nullopt;
    EXPECT_FALSE(moved.trace);
    EXPECT_TRUE(moved.dialog == std::nullopt);
    // A dialog taken out as a std::optional comes back whole.
    std::optional<Dialog> taken = std::move(live.dialog);
    live.dialog.reset();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "zoom");
    live.dialog = std::move(taken);
    EXPECT_EQ(live.dialog->values->at("percent"), Json(50));
}

}  // namespace
}  // namespace calvix::ui::test
