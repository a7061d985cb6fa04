// ui/dialogs/tests/spelling_test.cpp — the Spelling dialog: the word's cell
// selected once however many frames show it, each word starting on its own
// first suggestion, Change and Change All, and the completion message.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/spelling/spelling_dialog.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/tests/drawn_font.h"

namespace calvix::ui::dialogs {
namespace {

struct Spelling : ::testing::Test {
    test::AppFixture f;
    Spelling() {
        install_dialogs(f.app);
        f.app.open_dialog(DialogId::Spelling, {});
        Dialog& d = *f.app.dialog;
        d.payload = Json{{"issues",
                          {{{"word", "teh"}, {"cell", "B2"}, {"suggestions", {"the", "tea"}}},
                           {{"word", "wrod"}, {"cell", "C5"}, {"suggestions", {"word"}}}}}};
        f.run("cell.set", Json{{"cell", "B2"}, {"input", "teh"}});
        f.run("cell.set", Json{{"cell", "C5"}, {"input", "wrod"}});
        f.run("cell.set", Json{{"cell", "D1"}, {"input", "wrod"}});
    }
    std::size_t selection_sets() {
        std::size_t n = 0;
        for (const auto& entry : f.app.engine->journal.entries) n += entry.id == "selection.set";
        return n;
    }
};

TEST_F(Spelling, TheWordsCellIsSelectedOnceHoweverManyFramesShowIt) {
    const std::size_t before = selection_sets();
    f.frames(30);
    EXPECT_EQ(selection_sets(), before + 1);
    EXPECT_EQ(f.active_cell(), "B2");
    spelling_act(*f.app.dialog, test::DialogsHost(f.app), SpellingAction::IgnoreOnce, "teh", "",
                 "B2");
    f.frames(30);
    EXPECT_EQ(selection_sets(), before + 2);
    EXPECT_EQ(f.active_cell(), "C5");
}

// Each word starts on its own first suggestion, so Change is offered at
// once and never carries one word's choice to the next.
TEST_F(Spelling, EachWordStartsOnItsOwnFirstSuggestion) {
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "the");
    f.app.dialog->set_field("pick", "tea");
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "tea");
    spelling_act(*f.app.dialog, test::DialogsHost(f.app), SpellingAction::IgnoreOnce, "teh", "tea",
                 "B2");
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "word");
}

// A word without suggestions has no pick, and says so in the italic face
// (or slanted where the machine has none), not the upright one.
TEST_F(Spelling, AWordWithoutSuggestionsHasNoPickAndSaysSoInItalics) {
    f.app.dialog->payload =
        Json{{"issues", {{{"word", "qqq"}, {"cell", "B2"}, {"suggestions", Json::array()}}}}};
    f.frames(3);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "");
    ASSERT_TRUE(f.last_draw);
    const ImFont* italic = toolkit::atlas_font("cell-italic");
    ASSERT_NE(italic, toolkit::atlas_font("ui")) << "the machine has no italic face for this test";
    const ImFont* none = toolkit::test::drawn_font(f.last_draw, "(No suggestions)");
    const ImFont* heading = toolkit::test::drawn_font(f.last_draw, "Suggestions:");
    EXPECT_EQ(none, italic);
    ASSERT_TRUE(heading);
    EXPECT_NE(heading, italic);
    // The word itself is strong.
    EXPECT_EQ(toolkit::test::drawn_font(f.last_draw, "qqq"), toolkit::atlas_font("ui-bold"));
}

TEST_F(Spelling, MovingOnClearsThePickSoChangeCannotReachTheNextWord) {
    f.frames(2);
    f.app.dialog->set_field("pick", "the");
    spelling_act(*f.app.dialog, test::DialogsHost(f.app), SpellingAction::Change, "teh", "the",
                 "B2");
    EXPECT_EQ(f.value("B2"), "the");
    EXPECT_EQ(f.app.dialog->selected, 1u);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "");
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["pick"], "word");
    spelling_act(*f.app.dialog, test::DialogsHost(f.app), SpellingAction::ChangeAll, "wrod", "word",
                 "C5");
    EXPECT_EQ(f.value("C5"), "word");
    EXPECT_EQ(f.value("D1"), "word");
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->selected, 2u);
}

TEST_F(Spelling, AFailedCheckShowsOnlyItsMessage) {
    f.app.dialog->payload = Json{{"error", "review.spelling: no sheet"}};
    const std::size_t before = selection_sets();
    f.frames(3);
    EXPECT_TRUE(f.app.dialog);
    EXPECT_EQ(selection_sets(), before);
}

}  // namespace
}  // namespace calvix::ui::dialogs
