// The command search: its matching over the catalogue, the list keys, and
// the dialog drawn headless, which closes before it runs the command.
#include "ui/ribbon/search/command_search.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string_view>

#include "engine/command_kit/command_registry.h"
#include "ribbon_fixture.h"
#include "ui/ribbon/ribbon_frame.h"

namespace calvix::ui::test {
namespace {

// Builds one catalogue entry by hand. The menu path may be left out where a test doesn't look at
// it, and whatever isn't set here keeps the default of CommandInfo.
engine::CommandInfo info(std::string_view id, std::string_view label, bool enabled,
                         std::vector<std::string_view> menu = {}) {
    engine::CommandInfo i;
    i.id = id;
    i.label = label;
    i.enabled = enabled;
    i.menu = std::move(menu);
    return i;
}

TEST(CommandSearch, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(fold_ascii("Fill DOWN"), "fill down");
    EXPECT_EQ(fold_ascii("\u00c4rger"), "\u00c4rger");  // Ä keeps its case
}

TEST(CommandSearch, EnabledHitsInRegistryOrderByLabelOrId) {
    // The entries mix the ways to match: "fo" is found in the id of x.fold but not in its label
    // "Something", while home.fontName has it in both. home.bold is the one disabled entry.
    const std::vector<engine::CommandInfo> infos = {
        info("edit.fillDown", "Fill Down", true, {"Home", "Editing", "Fill"}),
        info("home.bold", "Bold", false),
        info("x.fold", "Something", true),
        info("home.fontName", "Font", true),
    };
    const auto hits = search_commands(infos, "fo", 40);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].id, "x.fold");  // by id
    EXPECT_EQ(hits[1].id, "home.fontName");
    // An empty query matches every enabled entry, so three of the four come back, still in the
    // order given.
    const auto all = search_commands(infos, "", 40);
    ASSERT_EQ(all.size(), 3u);  // the disabled one is left out
    EXPECT_EQ(all[0].path, "Home \u203a Editing \u203a Fill");
    // The last argument caps the hits: three entries match and a limit of 2 cuts them to two.
    EXPECT_EQ(search_commands(infos, "", 2).size(), 2u);
}

TEST(CommandSearch, TheWholeRegistryGivesAtMostFortyHits) {
    HomeFixture f;
    const auto infos = engine::command_infos(engine::command_registry().defs(), *f.app.engine);
    // Equality holds only while the registry has at least kCommandSearchLimit enabled commands for
    // this engine; with fewer, the test fails although the limit is kept.
    EXPECT_EQ(search_commands(infos, "", kCommandSearchLimit).size(), kCommandSearchLimit);
}

TEST(CommandSearch, TheKeysMoveTheSelectionWithoutWrapping) {
    struct Case {
        std::size_t from, hits;
        ListNavigation keys;
        std::size_t to;
    };
    // The page size passed below is 15, so page down takes 1 to 16. Near the ends the step is cut
    // short: 39 stays at 39 of 40 hits, and 3 goes to 0 although a full page up would pass below
    // zero in an unsigned index.
    const std::vector<Case> cases = {
        {0, 5, {.down = true}, 1},
        {4, 5, {.down = true}, 4},
        {0, 5, {.up = true}, 0},
        {1, 40, {.page_down = true}, 16},
        {39, 40, {.page_down = true}, 39},
        {3, 40, {.page_up = true}, 0},
        {7, 40, {.end = true}, 39},
        {7, 40, {.home = true}, 0},
        {9, 3, {}, 2},  // a shorter list clamps the selection
        {2, 0, {.down = true}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved_selection(c.from, c.hits, 15, c.keys), c.to) << c.from << " " << c.hits;
}

struct SearchFixture : HomeFixture {
    // Empty until a command is dispatched, then tells whether the dialog was still open at that
    // moment.
    std::optional<bool> dialog_open_at_dispatch;
    SearchFixture() {
        install_ribbon(app);
        // The lambda keeps a pointer to this fixture, so the fixture must stay where it was built.
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
            dialog_open_at_dispatch = app.dialog.has_value();
        };
        draw = [this] {
            if (app.panels.dialog_window) app.panels.dialog_window(app, context);
        };
        app.open_dialog(DialogId::CommandSearch, Json::object());
        frames(2);
    }
};

TEST(CommandSearch, TypingAndEnterClosesTheDialogThenRunsTheCommand) {
    SearchFixture f;
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "commandSearch");
    f.type("fill down");
    f.keys(Key::Enter);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.take(), Json::array({Json::array({"edit.fillDown", Json::object()})}));
    // An empty optional doesn't equal false, so this also fails if no command was dispatched at
    // all.
    EXPECT_EQ(f.dialog_open_at_dispatch, false);
}

// The window shows the dialog's title.
TEST(CommandSearch, TitledSearchCommands) {
    SearchFixture f;
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Search Commands");
    // ImGui takes a window's identity from the part after "###", so this finds the window whatever
    // title stands before it.
    const ImGuiWindow* shown = ImGui::FindWindowByName("###calvix.command_search");
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::string_view(shown->Name), "Search Commands###calvix.command_search");
}

TEST(CommandSearch, ListKeysNeverReachTheQueryField) {
    SearchFixture f;
    f.type("fill");
    f.keys(Key::ArrowDown);
    // Index 1 needs at least two hits for "fill". The first arrow up below returns to 0 and the
    // second must stay there.
    EXPECT_EQ(f.app.dialog->shown_values()["selected"], 1);
    f.keys(Key::ArrowUp);
    f.keys(Key::ArrowUp);
    EXPECT_EQ(f.app.dialog->shown_values()["selected"], 0);
    // The text stays whole and typing goes on at its end.
    f.type("X");
    EXPECT_EQ(f.app.dialog->shown_values()["query"], "fillX");
}

TEST(CommandSearch, NoHitsMeansEnterDoesNothing) {
    SearchFixture f;
    f.type("zzzzqqq");
    f.keys(Key::Enter);
    EXPECT_TRUE(f.app.dialog);
    EXPECT_EQ(f.take(), Json::array());
}

}  // namespace
}  // namespace calvix::ui::test
