// The Info and Account pages: the header and Location of a new workbook,
// property fields sending one key each, Protect Workbook's two roads, and
// the version row.
#include "ui/backstage/info_pages.h"

#include <gtest/gtest.h>

#include "backstage_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/maker_links.h"

namespace calvix::ui::test {
namespace {

// Opens a page through BackstageFixture, clicks widgets by their visible label, and checks the
// dispatched commands as pairs of name and JSON, the engine's active document, and whether the
// backstage view is still open. A property edit goes out as a file.properties command when focus
// leaves its field. Setup made with run() is not counted among the dispatched commands, so the
// counts cover what the page itself sent. Recorders stand in for the dialog and link hooks.
TEST(InfoPage, AFieldLeftWithAChangeSendsOnlyItsKey) {
    BackstageFixture f;
    f.open(BackstagePage::Info);
    f.click_on("Title");
    f.type("Budget");
    // Leaving without a change in the next field sends nothing for it.
    f.click_on("Subject");
    ASSERT_EQ(f.count("file.properties"), 1u);
    EXPECT_EQ(f.dispatched.back().second, (Json{{"title", "Budget"}}));
    f.type("Q3");
    f.click_on("Author");
    f.click_on("Company");
    // Clicking Author sends the subject, and moving on to Company leaves Author unchanged, so four
    // clicks give two commands.
    ASSERT_EQ(f.count("file.properties"), 2u);
    EXPECT_EQ(f.dispatched.back().second, (Json{{"subject", "Q3"}}));
    EXPECT_EQ(f.run("file.properties")["title"], "Budget");
}

TEST(InfoPage, LeavingForAFieldAboveStillSendsTheChange) {
    BackstageFixture f;
    f.open(BackstagePage::Info);
    f.click_on("Keywords");
    f.type("north");
    // Title stands above Keywords, so a pass from top to bottom meets the newly clicked field
    // before the edited one; that order must not lose the change.
    f.click_on("Title");
    ASSERT_EQ(f.count("file.properties"), 1u);
    EXPECT_EQ(f.dispatched.back().second, (Json{{"keywords", "north"}}));
}

TEST(InfoPage, ClearingAFieldSendsAnEmptyText) {
    BackstageFixture f;
    const Json set = f.run("file.properties", Json{{"author", "Ana"}});
    ASSERT_FALSE(set.contains("error")) << set.dump();
    ASSERT_EQ((*f.app.engine->active_document())->workbook().props->author, "Ana");
    f.open(BackstagePage::Info);
    f.click_on("Author");
    // End puts the caret behind the last letter wherever the click landed, so three Backspaces
    // remove exactly "Ana".
    f.press(Key::End);
    for (int i = 0; i < 3; ++i) f.press(Key::Backspace);
    f.click_on("Title");
    ASSERT_EQ(f.count("file.properties"), 1u);
    EXPECT_EQ(f.dispatched.back().second, (Json{{"author", ""}}));
}

TEST(InfoPage, ProtectWorkbookUnprotectsAtOnceWithoutAPassword) {
    BackstageFixture f;
    f.run("review.protectWorkbook", Json{{"on", true}});
    ASSERT_TRUE((*f.app.engine->active_document())->workbook().protected_structure);
    f.open(BackstagePage::Info);
    f.click_on("Protect Workbook");
    EXPECT_EQ(f.dispatched.back(),
              (std::pair<std::string, Json>{"review.protectWorkbook", Json{{"on", false}}}));
    EXPECT_FALSE((*f.app.engine->active_document())->workbook().protected_structure);
    EXPECT_TRUE(f.app.backstage);
}

TEST(InfoPage, ProtectWorkbookWithAPasswordAsksForIt) {
    BackstageFixture f;
    std::vector<std::string> opened;
    // Records the name of the requested dialog and returns nullopt, so no dialog opens; a request
    // without an id is recorded as an empty string.
    f.app.panels.open_dialog = [&](AppAccess&, std::optional<DialogId> id,
                                   Json) -> std::optional<Dialog> {
        opened.emplace_back((id ? dialog_wire_name(*id) : std::string_view()));
        return std::nullopt;
    };
    f.run("review.protectWorkbook", Json{{"on", true}, {"password", "pw"}});
    f.open(BackstagePage::Info);
    f.click_on("Protect Workbook");
    EXPECT_EQ(opened, (std::vector<std::string>{"unprotectWorkbook"}));
    EXPECT_TRUE((*f.app.engine->active_document())->workbook().protected_structure);
    f.run("review.protectWorkbook", Json{{"on", false}, {"password", "pw"}});
    // Draws the page once with the protection gone, so the next click acts on the new state and
    // asks for the other dialog.
    f.frame();
    f.click_on("Protect Workbook");
    EXPECT_EQ(opened.back(), "protectWorkbook");
}

TEST(AccountPage, TheSiteTileOpensOnlyASecureAddressOfTheBuildAndTheViewStays) {
    BackstageFixture f;
    std::vector<std::string> links;
    f.app.hooks.open_link = [&](const std::string& l) { links.push_back(l); };
    f.open(BackstagePage::Account);
    f.click_on("Morvane\nWebsite");
    const std::string_view site = maker_website();
    if (site.starts_with("https://") && site.size() > 8)
        EXPECT_EQ(links, (std::vector<std::string>{std::string(site)}));
    else
        EXPECT_TRUE(links.empty());
    EXPECT_TRUE(f.app.backstage);
    // Without the hook nothing happens.
    f.app.hooks.open_link = nullptr;
    f.click_on("Morvane\nWebsite");
    EXPECT_TRUE(f.app.backstage);
}

}  // namespace
}  // namespace calvix::ui::test
