// apps/calvix/tests/journey_action_words_test.cpp — what a person is told
// after a tool does its work out of sight, and when a dialog still lacks an
// entry: Remove Duplicates says how many rows went and how many stay, and
// Data Table with neither input cell asks for one in the dialog's own words.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class ActionWordsJourney : public testing::Journey {
  protected:
    // The text of the toast now showing, or empty once it is gone.
    std::string toast() {
        const Json shown = until(
            [&] {
                const auto w = widgets_named("toast:");
                return w.empty() ? Json() : Json(w.front().first);
            },
            [](const Json& t) { return t.is_string(); });
        return shown.is_string() ? shown.get<std::string>() : std::string();
    }
    Json message() { return inspect().value("message", Json()); }
};

TEST_F(ActionWordsJourney, RemoveDuplicatesSaysWhatWentAndWhatStays) {
    ASSERT_TRUE(begin());
    for (const auto& [ref, text] : {std::pair{"A1", "Name"},
                                    {"A2", "ann"},
                                    {"A3", "bob"},
                                    {"A4", "ann"},
                                    {"A5", "cy"},
                                    {"A6", "bob"}})
        set(ref, text);
    ASSERT_TRUE(click_cell("A2"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Remove Duplicates"));
    ASSERT_TRUE(wait_dialog("removeDuplicates"));
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(toast(), "Removed 2 duplicate rows; 3 unique rows remain.");
    keep_screenshot("removed");
    EXPECT_EQ(cell("A4"), Json("cy"));
    EXPECT_TRUE(cell("A5").is_null());
}

TEST_F(ActionWordsJourney, DataTableWithoutInputCellsAsksForOneInItsOwnWords) {
    ASSERT_TRUE(begin());
    set("A2", "=A1*2");
    ASSERT_TRUE(drag_cells("A2", "B5"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:What-If Analysis"));
    ASSERT_TRUE(click("menu:Data Table…"));
    ASSERT_TRUE(wait_dialog("dataTable"));
    ASSERT_TRUE(click("button:OK"));
    const Json shown =
        until([&] { return message(); }, [](const Json& m) { return m.is_object(); });
    ASSERT_TRUE(shown.is_object()) << "nothing said";
    EXPECT_EQ(shown.value("title", ""), "Data Table");
    EXPECT_EQ(shown.value("text", ""), "Enter a row input cell, a column input cell or both.");
    keep_screenshot("asked");
    ASSERT_TRUE(click("button:OK"));
    EXPECT_TRUE(
        until([&] { return message(); }, [](const Json& m) { return m.is_null(); }).is_null());
    EXPECT_EQ(dialog().value("name", ""), "dataTable") << "the dialog stays for the entry";
}

}  // namespace
}  // namespace calvix::app
#endif
