// ui/dialogs/tests/info_test.cpp — the action journal's lines and the cut
// of an overlong line.
#include "ui/dialogs/info.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/journal.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

TEST(CutLine, LongLinesEndInAnEllipsisAfterAThousandCharacters) {
    EXPECT_EQ(cut_line("short"), "short");
    EXPECT_EQ(cut_line(std::string(1000, 'x')), std::string(1000, 'x'));
    EXPECT_EQ(cut_line(std::string(1001, 'x')), std::string(1000, 'x') + "\xE2\x80\xA6");
    // Characters, not bytes: 1,000 two-byte letters stay whole.
    std::string wide;
    for (int i = 0; i < 1001; ++i) wide += "\xC3\xA9";
    const std::string cut = cut_line(wide);
    EXPECT_EQ(cut.size(), 2000u + 3u);
    EXPECT_EQ(cut.substr(1998, 2), "\xC3\xA9");
}

TEST(Journal, NewestFirstAndAtMostFiveHundred) {
    engine::Journal journal;
    EXPECT_EQ(journal_line_count(journal), 0u);
    for (int i = 0; i < 600; ++i) journal.add("cell.set", JsonValue(Json{{"n", i}}), 0);
    ASSERT_EQ(journal_line_count(journal), 500u);
    EXPECT_EQ(journal_line(journal, 0), "cell.set {\"n\":599}");
    EXPECT_EQ(journal_line(journal, 499), "cell.set {\"n\":100}");
}

TEST(Journal, OpensAsTheActionJournalAndClosesWithEscape) {
    test::AppFixture f;
    install_dialogs(f.app);
    f.app.open_dialog(DialogId::Journal, {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Action Journal");
    EXPECT_FALSE(f.app.dialog->ok_command);
    f.frames(2);
    f.frame(test::key(toolkit::Key::Escape));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
}

// A line wider than the dialog brings a horizontal scroll bar; the area
// is high enough for every line above it, so none is cut off at the
// bottom and nothing scrolls vertically.
TEST(Journal, EveryLineStaysInViewAboveTheScrollBarOfAWideLine) {
    test::AppFixture f;
    install_dialogs(f.app);
    f.app.engine->journal.add("cell.set", JsonValue(Json{{"input", std::string(300, 'x')}}), 0);
    f.app.engine->journal.add("selection.set", JsonValue(Json{{"cell", "A1"}}), 0);
    f.app.engine->journal.add("selection.set", JsonValue(Json{{"cell", "B2"}}), 0);
    f.app.open_dialog(DialogId::Journal, {});
    f.frames(4);
    const ImGuiWindow* area = nullptr;
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("/journal_") != std::string_view::npos) area = w;
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->ScrollbarX);
    EXPECT_LE(area->ContentSize.y, area->InnerRect.GetHeight()) << "the last line is cut off";
    EXPECT_EQ(area->ScrollMax.y, 0);
}

}  // namespace
}  // namespace calvix::ui::dialogs
