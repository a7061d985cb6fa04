// The Conditional Formatting drop-down opened headless: every preset's
// command and exact rule, the quick rule dialog's titles, and the entries
// that start, clear and manage rules.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace calvix::ui::test {
namespace {

// One entry to choose and what must follow, with both outcomes as JSON text. An entry that opens a
// dialog gives "[]" for the commands sent; the others keep the default "[]" for the dialogs.
struct SubmenuCase {
    std::string_view submenu;  // empty: an entry of the menu itself
    std::string_view label;
    std::string_view sent;
    std::string_view dialogs = "[]";
};

TEST(ConditionalFormattingMenu, EachEntrySendsItsRuleOrOpensItsDialog) {
    // Titles are compared exactly: the two cellIs entries keep the ellipsis of their label in the
    // dialog's title, while the text and date entries drop it. The bottom 10% is the top10 rule
    // with rank 10 and the two flags bottom and percent.
    const SubmenuCase cases[] = {
        {"Highlight Cells Rules", "Greater Than…", "[]",
         R"([["cfQuick",{"operator":"greater","title":"Greater Than…","type":"cellIs"}]])"},
        {"Highlight Cells Rules", "Between…", "[]",
         R"([["cfQuick",{"operator":"between","title":"Between…","type":"cellIs"}]])"},
        {"Highlight Cells Rules", "Text that Contains…", "[]",
         R"([["cfQuick",{"title":"Text that Contains","type":"containsText"}]])"},
        {"Highlight Cells Rules", "A Date Occurring…", "[]",
         R"([["cfQuick",{"title":"A Date Occurring","type":"timePeriod"}]])"},
        {"Highlight Cells Rules", "Duplicate Values…",
         R"([["home.conditionalFormat",{"rule":{"type":"duplicate"}}]])"},
        {"Top/Bottom Rules", "Top 10 Items",
         R"([["home.conditionalFormat",{"rule":{"rank":10,"type":"top10"}}]])"},
        {"Top/Bottom Rules", "Bottom 10%",
         R"([["home.conditionalFormat",{"rule":{"bottom":true,"percent":true,"rank":10,"type":"top10"}}]])"},
        {"Top/Bottom Rules", "Below Average",
         R"([["home.conditionalFormat",{"rule":{"below":true,"type":"aboveAverage"}}]])"},
        {"Data Bars", "Light Blue",
         R"([["home.conditionalFormat",{"rule":{"color":"#008AEF","type":"dataBar"}}]])"},
        {"Color Scales", "Green - Yellow - Red",
         R"([["home.conditionalFormat",{"rule":{"colors":["#63BE7B","#FFEB84","#F8696B"],"type":"colorScale"}}]])"},
        {"Color Scales", "White - Red",
         R"([["home.conditionalFormat",{"rule":{"colors":["#FCFCFF","#F8696B"],"type":"colorScale"}}]])"},
        {"Icon Sets", "3 Traffic Lights",
         R"([["home.conditionalFormat",{"rule":{"set":"3TrafficLights1","type":"iconSet"}}]])"},
        {"Icon Sets", "4 Ratings",
         R"([["home.conditionalFormat",{"rule":{"set":"4Rating","type":"iconSet"}}]])"},
        {"Clear Rules", "Clear Rules from Selected Cells", R"([["home.clearRules",{}]])"},
        {"Clear Rules", "Clear Rules from Entire Sheet", R"([["home.clearRules",{"sheet":true}]])"},
        {"", "New Rule…", "[]",
         R"([["cfQuick",{"title":"New Formatting Rule","type":"expression"}]])"},
        {"", "Manage Rules…", "[]", R"([["manageRules",{}]])"},
    };
    for (const SubmenuCase& c : cases) {
        // A choice closes the drop-down, so each case opens its own, which also starts with
        // nothing recorded from the case before.
        MenuFixture f{"conditional_format_menu"};
        // Entries of a submenu are reached by hovering its parent first; an empty name means the
        // entry stands in the menu itself.
        if (!c.submenu.empty()) ASSERT_TRUE(f.hover_entry(c.submenu)) << c.submenu;
        ASSERT_TRUE(f.click_entry(c.label)) << c.submenu << " › " << c.label;
        // Both records are compared for every case, so an entry that sends its command and also
        // opens a dialog fails. Parsing the expected text first makes its spacing irrelevant.
        EXPECT_EQ(f.take(), Json::parse(c.sent)) << c.label;
        EXPECT_EQ(f.take_dialogs(), Json::parse(c.dialogs)) << c.label;
        // The whole drop-down closes after a choice.
        EXPECT_FALSE(f.is_open()) << c.label;
    }
}

TEST(ConditionalFormattingMenu, OnlyTheCommandEntriesAreTranslated) {
    MenuFixture f{"conditional_format_menu"};
    f.app.ui_state.language = 1;
    // The menu was opened before the language changed, so it has to be drawn again to take up the
    // new labels.
    f.frame();
    // The submenus are still found by their English names here, although the language is no longer
    // English.
    ASSERT_TRUE(f.hover_entry("Highlight Cells Rules"));
    // The entries that open the quick rule dialog keep their English label, unlike the Top/Bottom
    // ones checked next.
    EXPECT_NE(f.entry("Greater Than…"), nullptr);
    ASSERT_TRUE(f.hover_entry("Top/Bottom Rules"));
    EXPECT_EQ(f.entry("Top 10 Items"), nullptr) << "the Top/Bottom entries go through tr";
}

}  // namespace
}  // namespace calvix::ui::test
