// ui/dialogs/tests/info_test.cpp — the action journal's lines and the cut
// of an overlong line.
#include "ui/dialogs/info.h"

#include <gtest/gtest.h>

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
    f.app.open_dialog_by_name("journal", {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Action Journal");
    EXPECT_FALSE(f.app.dialog->ok_command);
    f.frames(2);
    f.frame(test::key(toolkit::Key::Escape));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
}

}  // namespace
}  // namespace calvix::ui::dialogs
