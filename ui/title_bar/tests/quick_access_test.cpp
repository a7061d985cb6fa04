// The title bar's quick-access row drawn headless, and the fitting of the
// document title between the row and the right-hand buttons.
#include <gtest/gtest.h>

#include "ui/app/tests/bar_fixture.h"
#include "ui/title_bar/title_bar.h"

namespace calvix::ui::test {
namespace {

struct QuickAccess : BarFixture {
    QuickAccessRow row;
    Json sent = Json::array();
    QuickAccess() {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] { row = quick_access_toolbar(context, app, theme::palette(context)); };
        frames(2);
    }
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(QuickAccess, UndoAndRedoAreInertUntilThereIsSomethingToUndoOrRedo) {
    QuickAccess f;
    f.click(f.row.undo);
    f.frames_apart();
    f.click(f.row.redo);
    f.frames_apart();
    EXPECT_EQ(f.take(), Json::array());
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
    f.frame();
    f.click(f.row.undo);
    f.frames_apart();
    EXPECT_EQ(f.take(), Json::array({Json::array({"edit.undo", Json::object()})}));
    f.click(f.row.redo);
    EXPECT_EQ(f.take(), Json::array({Json::array({"edit.redo", Json::object()})}));
}

TEST(QuickAccess, UndoAndRedoTellTheirStateToAScreenReader) {
    using theme::AccessDescription;
    using theme::AccessRole;
    const auto button = [](const char* label, bool enabled) {
        return AccessDescription{AccessRole::Button, enabled, std::nullopt, label};
    };
    QuickAccess f;
    EXPECT_EQ(undo_access_info(f.app), button("Undo", false));
    EXPECT_EQ(redo_access_info(f.app), button("Redo", false));
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
    EXPECT_EQ(undo_access_info(f.app), button("Undo", true));
    EXPECT_EQ(redo_access_info(f.app), button("Redo", false));
    f.run("edit.undo");
    EXPECT_EQ(undo_access_info(f.app), button("Undo", false));
    EXPECT_EQ(redo_access_info(f.app), button("Redo", true));
    // The labels stay English in another interface language.
    f.app.ui_state.language = 1;
    EXPECT_EQ(redo_access_info(f.app).label, "Redo");
    // With no workbook open, neither is enabled.
    App bare{std::make_unique<engine::Engine>(), HostHooks{}};
    EXPECT_FALSE(undo_access_info(bare).enabled);
    EXPECT_FALSE(redo_access_info(bare).enabled);
}

TEST(QuickAccess, SaveUndoAndRedoNameTheirShortcutsOnHover) {
    const std::pair<Response QuickAccessRow::*, std::string_view> cases[] = {
        {&QuickAccessRow::save, "Save (Ctrl+S)"},
        {&QuickAccessRow::undo, "Undo (Ctrl+Z)"},
        {&QuickAccessRow::redo, "Redo (Ctrl+Y)"},
        {&QuickAccessRow::home, "Home"},
    };
    for (const auto& [button, tooltip] : cases) {
        QuickAccess f;
        EXPECT_EQ(f.tooltip_at((f.row.*button).center()), tooltip);
    }
}

TEST(QuickAccess, AutoSaveFlipsTheFlagAndRunsNothing) {
    QuickAccess f;
    ASSERT_FALSE(f.app.ui_state.autosave);
    const std::size_t journal = f.journal_size();
    f.click(f.row.autosave);
    EXPECT_TRUE(f.app.ui_state.autosave);
    f.frames_apart();
    f.click(f.row.autosave);
    EXPECT_FALSE(f.app.ui_state.autosave);
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_EQ(f.journal_size(), journal);
}

TEST(QuickAccess, SaveWithAnEditThatCannotBeEnteredSavesNothing) {
    QuickAccess f;
    f.app.begin_cell_edit("=1+", false);
    f.frame();
    f.click(f.row.save);
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_TRUE(f.app.cell_edit);
    // An edit that can be entered is entered, then the file is saved.
    f.app.message_box.reset();
    f.app.cell_edit->text = "7";
    f.frames_apart();
    f.click(f.row.save);
    EXPECT_FALSE(f.app.cell_edit);
    const Json sent = f.take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), Json::array({"file.save", Json::object()}));
}

TEST(QuickAccess, TheMenusOpenBelowTheirButtons) {
    QuickAccess f;
    f.click(f.row.undo_list);
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    EXPECT_GE(BarFixture::open_popup()->Pos.y, f.row.undo_list.max.y - 1);
    f.click(ImVec2(700, 400));  // closes it
    EXPECT_EQ(BarFixture::open_popup(), nullptr);
    f.frames_apart();
    f.click(f.row.more);
    EXPECT_NE(BarFixture::open_popup(), nullptr);
}

float ten_per_character(std::string_view text) {
    float n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * n;
}

TEST(DocumentTitle, ALongTitleIsCutWithAnEllipsis) {
    struct Case {
        std::string_view title;
        float width;
        std::string_view shown;
    };
    const std::vector<Case> cases = {
        {"Book1", 50, "Book1"},
        {"Book1", 49, "Boo\u2026"},
        {"Quarterly report", 60, "Quart\u2026"},
        {"\u00c5rsrapport", 30, "\u00c5r\u2026"},  // cut between whole characters
        {"Book1", 10, "\u2026"},
        {"Book1", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_title(c.title, c.width, ten_per_character), c.shown)
            << c.title << " " << c.width;
}

}  // namespace
}  // namespace calvix::ui::test
