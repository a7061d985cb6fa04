// ui/dialogs/tests/start_page_test.cpp — the start page: it opens by name,
// the title bar's Home button opens it, a choice acts at once and closes
// it, Escape closes it.
#include "ui/dialogs/start_page.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/title_bar/title_bar.h"

namespace calvix::ui::dialogs {
namespace {

// Opens the start page on a drawn App and records each command the observer hears. The observer
// holds `this`, so a fixture has to stay where it was built.
struct StartFixture : test::AppFixture {
    std::vector<std::pair<std::string, Json>> dispatched;
    // The dialogs are installed before one is opened, and the observer is in place before the
    // opening, so an empty `dispatched` in the Escape test also shows that opening sends nothing.
    // The frames lay the window out for `first_button`.
    StartFixture() {
        install_dialogs(app);
        app.dispatch_observer = [this](const std::string& id, const Json& p) {
            dispatched.emplace_back(id, p);
        };
        app.open_dialog(DialogId::Start, Json::object());
        frames(2);
    }
    // The first button of the body, under the heading.
    ImVec2 first_button() {
        // ImGui derives a window's id from "###" onward, so "###dialog" decides this lookup and
        // the title before it does not.
        ImGuiWindow* w = ImGui::FindWindowByName("Tessary###dialog");
        EXPECT_TRUE(w);
        if (!w) return {};
        const ImGuiStyle& s = ImGui::GetStyle();
        // Adds up the layout from the window's top: title bar, padding, one line of heading, the
        // gap between items, then half a button's height, which lands on the button's middle line.
        const float y = w->Pos.y + w->TitleBarHeight() + s.WindowPadding.y +
                        ImGui::GetTextLineHeight() + s.ItemSpacing.y + ImGui::GetFrameHeight() / 2;
        return ImVec2(w->Pos.x + s.WindowPadding.x + 10, y);
    }
};

TEST(StartPage, OpensAsTessaryAndItsBlankWorkbookActsAndCloses) {
    StartFixture f;
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "start");
    EXPECT_EQ(f.app.dialog->title, "Tessary");
    f.click(f.first_button());
    ASSERT_FALSE(f.dispatched.empty());
    EXPECT_EQ(f.dispatched.back(), (std::pair<std::string, Json>{"file.new", Json::object()}));
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.app.engine->documents.size(), 2u);
}

TEST(StartPage, TheTitleBarsHomeButtonOpensIt) {
    test::BarFixture f;
    install_dialogs(f.app);
    std::size_t sent = 0;
    f.app.dispatch_observer = [&](const std::string&, const Json&) { ++sent; };
    // `row` is refilled by each drawn frame, so `row.home` holds the button's place only once
    // frames have run.
    QuickAccessRow row;
    f.draw = [&] { row = quick_access_toolbar(f.context, f.app, theme::palette(f.context)); };
    f.frames(2);
    f.click(row.home);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "start");
    EXPECT_EQ(sent, 0u) << "the dialog only, no command";
}

TEST(StartPage, EscapeClosesWithoutActing) {
    StartFixture f;
    f.frame(test::key(toolkit::Key::Escape));
    f.frame();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_TRUE(f.dispatched.empty());
}

}  // namespace
}  // namespace calvix::ui::dialogs
