// What commands leave for the interface, text-box edits and automatic saves.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "app_fixture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"
#include "ui/theme/palette.h"

namespace calvix::ui::test {
namespace {

TEST(AppRequests, EngineRequestsAreCarriedOutInOrder) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=2*3"}});
    std::vector<std::string> links;
    f.app.hooks.open_link = [&](const std::string& l) { links.push_back(l); };
    auto& requests = f.app.engine->ui_requests;
    using engine::UiRequest;
    // The requests are queued by hand, one of each of four kinds. Their effects land in separate
    // places, the dialog, the message box, the cell edit and the link hook, so one drain can be
    // checked for all of them.
    requests.push_back(UiRequest::open_dialog(engine::RequestedDialog::SaveChanges,
                                              JsonValue(Json{{"title", "Book1"}})));
    requests.push_back(UiRequest::message("command `x`: whole text"));
    // With no text given, the edit starts from what was entered in the active cell, here the
    // formula =2*3 and not its result 6.
    requests.push_back(UiRequest::begin_edit(std::nullopt));
    requests.push_back(UiRequest::open_link("https://example.com/"));
    f.app.drain_ui_requests();
    EXPECT_TRUE(f.app.engine->ui_requests.empty());
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
    ASSERT_TRUE(f.app.message_box);
    // A message request keeps its leading command prefix, unlike a print error, which is shown
    // without it.
    EXPECT_EQ(f.app.message_box->text, "command `x`: whole text");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=2*3");
    EXPECT_EQ(links, std::vector<std::string>{"https://example.com/"});
}

// Puts one text box on the first sheet by writing to the model directly, without running a
// command. Tests find it by kShape, so any other id stands for a shape that does not exist.
struct TextBoxFixture : AppFixture {
    static constexpr std::uint32_t kShape = 41;
    TextBoxFixture() {
        model::Sheet& sheet = (*app.engine->active_document())->workbook_mut().sheet_mut(0);
        model::Shape shape;
        shape.id = kShape;
        shape.kind = model::ShapeKind::TextBox;
        sheet.shapes.write().push_back(shape);
    }
};

TEST(AppTextBox, AProtectedSheetsTextBoxCannotBeEdited) {
    TextBoxFixture f;
    (*f.app.engine->active_document())
        ->workbook_mut()
        .sheet_mut(0)
        .protection.set(model::SheetProtection{});
    // The refusal comes when the edit would begin, before any text can be typed that a later
    // commit would have to reject.
    EXPECT_FALSE(f.app.begin_text_box_edit(TextBoxFixture::kShape));
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Text Box");
    EXPECT_EQ(f.app.message_box->text,
              "The cell or chart you're trying to change is on a protected sheet.");
    // An id that no shape has is refused as well. The box from the first refusal is still up, so
    // only the return value is checked.
    EXPECT_FALSE(f.app.begin_text_box_edit(999));
}

TEST(AppTextBox, ACommitAfterLeavingTheSheetFailsAndKeepsTheEdit) {
    TextBoxFixture f;
    engine::Document& doc = **f.app.engine->active_document();
    ASSERT_TRUE(doc.workbook_mut().add_sheet("Sheet2").has_value());
    ASSERT_TRUE(f.app.begin_text_box_edit(TextBoxFixture::kShape));
    f.app.text_box_edit->text = "changed";
    // Switching on the document itself, not through a command, leaves the edit open across the
    // change of sheet, which is the state the commit must refuse.
    doc.set_active_sheet(1);
    // The commit returns an error text, or nothing when it succeeded. On failure the edit stays
    // open with what was typed, so the user's text is not lost.
    EXPECT_EQ(f.app.commit_text_box_edit(),
              std::optional<std::string>("The text box's worksheet is no longer active."));
    ASSERT_TRUE(f.app.text_box_edit);
    EXPECT_EQ(f.app.text_box_edit->text, "changed");
    // The edit guards of commands report the same.
    auto undo = f.app.try_command("edit.undo", Json::object());
    // A command has to settle the open edit before it runs. That commit fails here, so the undo is
    // refused with the commit's own error.
    ASSERT_FALSE(undo);
    EXPECT_EQ(undo.error().text(), "The text box's worksheet is no longer active.");
}

TEST(AppTextBox, AnUnchangedTextRunsNoCommand) {
    TextBoxFixture f;
    ASSERT_TRUE(f.app.begin_text_box_edit(TextBoxFixture::kShape));
    // The number of undo steps is the witness: a command run for the same text would add one. The
    // commit must still close the edit.
    const std::size_t undo = (*f.app.engine->active_document())->undo.size();
    EXPECT_FALSE(f.app.commit_text_box_edit());
    EXPECT_FALSE(f.app.text_box_edit);
    EXPECT_EQ((*f.app.engine->active_document())->undo.size(), undo);
}

TEST(AppAutosave, OnlyAnEditedXlsxPathIsSavedAndAtMostEveryTwoSeconds) {
    // The ending is compared exactly, so .XLSX does not count as .xlsx, and .xlsm is left out too.
    // A document without a path has nowhere to be saved.
    const std::pair<const char*, bool> cases[] = {
        {"/tmp/calvix-autosave-test/Budget.xlsx", true},
        {"/tmp/calvix-autosave-test/Budget.XLSX", false},
        {"/tmp/calvix-autosave-test/Budget.xlsm", false},
        {nullptr, false},
    };
    for (const auto& [path, saves] : cases) {
        SCOPED_TRACE(path ? path : "(no path)");
        AppFixture f;
        f.app.ui_state.autosave = true;
        // The process clock starts near 0: the last save was "long ago".
        f.app.last_autosave_ms = -10000;
        engine::Document& doc = **f.app.engine->active_document();
        if (path) doc.path = path;
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        f.frame();
        // The time stamp stands for the save itself: it leaves -10000 only in the case that saves.
        EXPECT_EQ(f.app.last_autosave_ms > -10000, saves);
        const double first = f.app.last_autosave_ms;
        // This frame follows at once, well inside the two seconds, so the stamp may not move
        // again. In the cases that do not save it is still -10000.
        f.frame();
        EXPECT_EQ(f.app.last_autosave_ms, first);
        if (saves) {
            // The next check is asked for instead of spinning.
            EXPECT_TRUE(f.context.repaint().wait_timeout_ms(toolkit::monotonic_ms()).has_value());
        }
    }
}

TEST(AppAutosave, NothingIsSavedWhileACellIsEdited) {
    AppFixture f;
    f.app.ui_state.autosave = true;
    // Ten seconds before the clock's zero is far outside the two-second limit. With the document
    // edited and its path ending in .xlsx, the open cell edit is the only thing left that can hold
    // the save back.
    f.app.last_autosave_ms = -10000;
    (*f.app.engine->active_document())->path = "/tmp/calvix-autosave-test/Edit.xlsx";
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.app.begin_cell_edit(std::string("2"), false);
    f.frame();
    EXPECT_EQ(f.app.last_autosave_ms, -10000);
}

TEST(AppWidgets, EnterDismissesTheMessageBox) {
    AppFixture f;
    f.app.message_box = MessageBox{"Tessary", "Hello"};
    f.frame(key(Key::Enter));
    EXPECT_FALSE(f.app.message_box);
    // The key went to the box, not to the cell.
    EXPECT_EQ(f.active_cell(), "A1");
}

// A window drawn in the last frame, by the start of its name.
ImGuiWindow* drawn_window(std::string_view name) {
    // The name is matched anywhere, because ImGui puts the parent's name before that of a child
    // window. ImGui also keeps windows it no longer draws, so Active picks out those of the last
    // frame; null means that none matched.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find(name) != std::string_view::npos && w->Active) return w;
    return nullptr;
}

TEST(AppWidgets, TheToastAgesOnTheAppsClockAndStandsOverTheGrid) {
    AppFixture f;
    double now = 10000;
    // The clock reads the local by reference, so the test moves time by adding to now, and frames
    // alone do not age the toast.
    f.app.clock_ms = [&] { return now; };
    f.app.toast = Toast{"command `edit.paste`: Paste is not available right now.", f.app.now_ms()};
    // Before the grid has a rectangle nothing is drawn, and the toast waits.
    f.app.grid_rect.reset();
    f.app.panels.grid_view = nullptr;
    f.frame();
    EXPECT_TRUE(f.app.toast);
    EXPECT_EQ(drawn_window("toast"), nullptr);
    f.app.grid_rect = toolkit::Rect{0, 100, 800, 500};
    // The toast was posted at 10000. At 12500 its age is exactly 2500 ms and it is still drawn; at
    // 12501, one step further down, it is gone.
    now += 2500;
    f.frame();
    ASSERT_TRUE(f.app.toast);
    const ImGuiWindow* toast = drawn_window("toast");
    ASSERT_NE(toast, nullptr);
    // The grid spans 0 to 800 across and ends at 100 + 500 = 600, so a top of 552 puts the toast
    // 48 above the grid's lower edge.
    EXPECT_FLOAT_EQ(toast->Pos.x, 240);
    EXPECT_FLOAT_EQ(toast->Pos.y, 552);
    // It asks for the frame that will retire it.
    const auto wait = f.context.repaint().wait_timeout_ms(toolkit::monotonic_ms());
    ASSERT_TRUE(wait);
    // Without this wake-up an idle window would draw no further frame, and the toast would stay
    // until the next input.
    EXPECT_LE(*wait, 200);
    now += 1;
    f.frame();
    EXPECT_FALSE(f.app.toast);
}

TEST(AppWidgets, ClosingTheMessageBoxDuringACellEditGivesTheEditTheKeyboardBack) {
    AppFixture f;
    f.app.begin_cell_edit(std::string("=1+"), false);
    ASSERT_TRUE(f.app.cell_edit);
    // Lowered as if the editor had already taken the focus, so that finding it raised at the end
    // can only come from closing the box.
    f.app.cell_edit->focus_requested = false;
    f.app.message_box = MessageBox{"Tessary", "There's a problem with this formula."};
    f.frame();
    EXPECT_TRUE(f.app.message_box);
    // The one Escape closes the box alone; the cell edit beneath must not take it as its own
    // cancel.
    f.frame(key(Key::Escape));
    EXPECT_FALSE(f.app.message_box);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_TRUE(f.app.cell_edit->focus_requested);
}

TEST(AppWidgets, TheNoticeBarTakesTheLookOfItsKind) {
    struct Case {
        bool warning, dark;
        theme::Color fill;
    };
    const Case cases[] = {
        {true, false, {0xFF, 0xF4, 0xCE, 255}},
        {false, false, {0xEA, 0xF2, 0xFB, 255}},
        {true, true, {0x4A, 0x3F, 0x1E, 255}},
        {false, true, {0x24, 0x33, 0x44, 255}},
    };
    for (const Case& c : cases) {
        AppFixture f;
        // Following the system is switched off so that the dark flag decides, whatever theme the
        // machine running the test has.
        f.app.ui_state.system_theme = false;
        f.app.ui_state.dark = c.dark;
        f.app.notice = Notice{"This workbook contains macros.", std::nullopt, c.warning};
        f.frames(3);
        const ImGuiWindow* bar = drawn_window("notice_bar");
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->Size.y, 20);
        // The band's fill: vertices of its colour at the bar's corners (the
        // toolkit may paint a child's background into its parent's list).
        bool filled = false;
        // Every window's draw list is searched, and only the height is compared, with one pixel of
        // slack at either edge. A vertex of exactly the fill colour within the bar's height is
        // enough.
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            for (const ImDrawVert& v : w->DrawList->VtxBuffer)
                filled = filled || (v.col == c.fill.packed() && v.pos.y >= bar->Pos.y - 1 &&
                                    v.pos.y <= bar->Pos.y + bar->Size.y + 1);
        EXPECT_TRUE(filled) << "warning " << c.warning << " dark " << c.dark;
    }
}

TEST(AppWidgets, TheToastGoesAwayAfterItsTime) {
    AppFixture f;
    f.app.toast = Toast{"Paste is not available right now.", f.app.now_ms()};
    f.frame();
    EXPECT_TRUE(f.app.toast);
    // Moving the posting time back by 2600 ms takes the toast past its 2500 ms without waiting and
    // without replacing the app's clock.
    f.app.toast->posted_ms -= 2600;
    f.frame();
    EXPECT_FALSE(f.app.toast);
}

}  // namespace
}  // namespace calvix::ui::test
