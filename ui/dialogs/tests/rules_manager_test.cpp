// ui/dialogs/tests/rules_manager_test.cpp — the Conditional Formatting Rules
// Manager in headless frames: its row labels, a hundred frames leaving the
// journal, the recording and the undo history as they were, and a moved
// rule listed in its new place on the next frame.
#include "ui/dialogs/charts/rules_manager.h"

#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

namespace calvix::ui::dialogs {
namespace {

// The number is the index plus one, so index 2 gives "3.". The kind is the key inside "rule",
// whatever its value is. Ranges are joined with commas and entries that are not text are skipped:
// "B2", 7, "D4" gives "B2,D4". An empty rule, or an element that is no object, still gives a label
// with its fixed text and does not fail.
TEST(RuleRowLabel, NamesThePositionTheKindAndTheTextRanges) {
    struct Case {
        std::size_t index;
        Json element;
        const char* label;
    };
    const std::vector<Case> cases = {
        {0, Json{{"rule", {{"CellIs", Json::object()}}}, {"ranges", {"A1:A10", "C1:C10"}}},
         "1. CellIs  applies to A1:A10,C1:C10"},
        {2, Json{{"rule", {{"Expression", 1}}}, {"ranges", {"B2", 7, "D4"}}},
         "3. Expression  applies to B2,D4"},
        {0, Json{{"rule", Json::object()}, {"ranges", Json::array()}}, "1.   applies to "},
        {0, Json(5), "1.   applies to "},
    };
    for (const Case& c : cases) EXPECT_EQ(rule_row_label(c.index, c.element), c.label);
}

struct RulesManager : ::testing::Test {
    test::AppFixture f;
    RulesManager() { install_dialogs(f.app); }
    void add(const char* range, int value) {
        f.run("home.conditionalFormat",
              Json{{"range", range},
                   {"rule", {{"type", "cellIs"}, {"operator", "greaterThan"}, {"value", value}}}});
    }
    // Asks for the listing anew on each call and names each rule by its first range. That is
    // enough to tell the rules apart because the tests give each one a different range, and each
    // must have at least one.
    std::vector<std::string> ranges() {
        std::vector<std::string> out;
        for (const Json& rule : rules_listing(test::DialogsHost(f.app), f.context))
            out.push_back(rule["ranges"][0].get<std::string>());
        return out;
    }
};

TEST_F(RulesManager, FramesOfTheListingLeaveJournalRecordingAndUndoAlone) {
    add("A1:A10", 1);
    add("B1:B10", 2);
    f.run("macro.record", Json{{"on", true}});
    const engine::Engine& e = *f.app.engine;
    // The counts are taken after the rules are added and the recording is started, but before the
    // dialog opens, so opening it must leave them alone too.
    const std::size_t journal = e.journal.entries.size();
    // The recorder may be null, which counts as no steps.
    const std::size_t recorded = e.recorder ? e.recorder->steps.size() : 0;
    const std::size_t undo = (*e.active_document())->undo.size();
    f.app.open_dialog(DialogId::ManageRules, Json::object());
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Conditional Formatting Rules Manager");
    // A single entry written per frame would show up as a difference of a hundred.
    f.frames(100);
    EXPECT_EQ(e.journal.entries.size(), journal);
    EXPECT_EQ(e.recorder ? e.recorder->steps.size() : 0, recorded);
    EXPECT_EQ((*e.active_document())->undo.size(), undo);
    EXPECT_EQ(ranges().size(), 2u);
}

TEST_F(RulesManager, TheListingFollowsAChangeMadeElsewhere) {
    add("A1:A10", 1);
    add("B1:B10", 2);
    add("C1:C10", 3);
    f.app.open_dialog(DialogId::ManageRules, Json::object());
    f.frames(2);
    // Later orders are compared with this one, so the test does not depend on whether a new rule
    // is listed first or last.
    const std::vector<std::string> before = ranges();
    ASSERT_EQ(before.size(), 3u);
    // Sent straight to the app while the dialog is open, not through the dialog. Positions count
    // from zero, so moving 1 down swaps the second and third rules.
    f.app.dispatch("home.manageRules", Json{{"moveDown", 1}});
    f.frames(1);
    const std::vector<std::string> after = ranges();
    EXPECT_EQ(after, (std::vector<std::string>{before[0], before[2], before[1]}));
    f.app.dispatch("edit.undo", Json::object());
    f.frames(1);
    EXPECT_EQ(ranges(), before);
    // The undo has put the old order back, so deleting position 0 removes before[0] and leaves the
    // other two in order.
    f.app.dispatch("home.manageRules", Json{{"delete", 0}});
    f.frames(1);
    EXPECT_EQ(ranges(), (std::vector<std::string>{before[1], before[2]}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
