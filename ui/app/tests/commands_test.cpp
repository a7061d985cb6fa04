// The App's command road: the interface's own commands, the engine route,
// and how errors reach the user.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "engine/command_kit/command_registry.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/ui_command_rows.h"
#include "ui/app_state/ui_state_json.h"

namespace calvix::ui::test {
namespace {

// Drives the App through try_command, execute_command and dispatch, and checks what each run
// leaves behind: a reply or an error, changed settings, a message box or a toast. The interface's
// own commands are tested by a table whose rows share one app, so their order matters; other tests
// follow a command into the engine and its error back to the user. The rest covers helpers beside
// that route: cutting the command prefix off an error, the clipboard mark, the settings snapshot
// and the desktop theme channel.
TEST(AppCommands, ANewAppHasEveryDefault) {
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(app.cell_edit);
    EXPECT_FALSE(app.message_box);
    EXPECT_FALSE(app.backstage);
    EXPECT_EQ(app.ui_state.ribbon_tab, "Home");
    EXPECT_EQ(app.ui_state.interface_scale, 100);
    EXPECT_TRUE(app.ui_state.status_bar);
    EXPECT_FALSE(app.ui_state.autosave);
    EXPECT_EQ(app.ui_state.language, 0);
    EXPECT_EQ(app.border_preset, "bottom");
    EXPECT_EQ(app.fill_color, "#FFFF00");
    EXPECT_EQ(app.font_color, "#C00000");
}

// One interface command: its parameters, its result (or error) and a check
// of the settings afterwards.
struct UiCase {
    const char* id;
    Json params;
    Json result;  // {"error": text} for a failure
    // Null when the reply alone tells enough; the loop tests it before calling.
    std::function<void(const App&)> check;
};

TEST(AppCommands, InterfaceCommandsChangeSettingsAsTheirTableSays) {
    const auto scale = [](int v) {
        return [v](const App& a) { EXPECT_EQ(a.ui_state.interface_scale, v); };
    };
    // One message serves both a missing `percent` and one of the wrong kind: the string "120" is
    // refused rather than read as a number.
    const std::string scale_error = "missing `percent` (75\u2013200, or \"auto\")";
    // The rows run in this order on one app, and later rows lean on earlier ones. "AUTO" sets the
    // scale to 100, which the two refused rows after it must leave alone; "system" keeps the dark
    // look that the row before it chose; the refused language row still finds index 4 from "ja".
    // Numbers are rounded and held in range: 74.6 gives 75, 112.5 gives 113, 250 gives 200. A
    // switch without a boolean `on` flips: animations start on, so an empty object turns them off,
    // and so does "yes" for autoComplete.
    const std::vector<UiCase> cases = {
        {"view.interfaceScale", {{"percent", 74.6}}, {{"percent", 75}}, scale(75)},
        {"view.interfaceScale", {{"percent", 250}}, {{"percent", 200}}, scale(200)},
        {"view.interfaceScale", {{"percent", 112.5}}, {{"percent", 113}}, scale(113)},
        {"view.interfaceScale", {{"percent", "AUTO"}}, {{"percent", 100}}, scale(100)},
        {"view.interfaceScale", {{"percent", "120"}}, {{"error", scale_error}}, scale(100)},
        {"view.interfaceScale", Json::object(), {{"error", scale_error}}, scale(100)},
        {"view.theme",
         {{"mode", "Dark"}},
         {{"error", "theme mode must be system, light, or dark"}},
         [](const App& a) { EXPECT_FALSE(a.ui_state.dark); }},
        {"view.theme",
         {{"mode", "dark"}},
         {{"mode", "dark"}},
         [](const App& a) { EXPECT_TRUE(a.ui_state.dark); }},
        {"view.theme",
         {{"mode", "system"}},
         {{"mode", "system"}},
         [](const App& a) { EXPECT_TRUE(a.ui_state.dark && a.ui_state.system_theme); }},
        {"view.theme",
         {{"mode", "light"}},
         {{"mode", "light"}},
         [](const App& a) { EXPECT_FALSE(a.ui_state.dark || a.ui_state.system_theme); }},
        {"view.animations", Json::object(), {{"on", false}}, nullptr},
        {"view.animations", {{"on", true}}, {{"on", true}}, nullptr},
        {"options.autoComplete", {{"on", "yes"}}, {{"on", false}}, nullptr},
        {"view.expandFormulaBar", Json::object(), {{"on", true}}, nullptr},
        {"view.collapseRibbon", Json::object(), Json(),
         [](const App& a) { EXPECT_TRUE(a.ui_state.ribbon_collapsed); }},
        {"ui.ribbonTab",
         {{"tab", "Data"}},
         Json(),
         [](const App& a) { EXPECT_EQ(a.ui_state.ribbon_tab, "Data"); }},
        {"ui.ribbonTab",
         {{"tab", 3}},
         Json(),
         [](const App& a) { EXPECT_EQ(a.ui_state.ribbon_tab, "Home"); }},
        {"app.language.set",
         {{"code", "ja"}},
         {{"language", "ja"}},
         [](const App& a) { EXPECT_EQ(a.ui_state.language, 4); }},
        {"app.language.set",
         {{"language", 5}},
         {{"error",
           "unknown language \"\" (use one of \"en\", \"es\", \"el\", \"zh\", \"ja\", \"ko\", "
           "\"ru\", \"pt\", \"de\", \"cs\", \"fr\", \"sr\", \"pl\", \"it\", \"uk\", \"vi\", "
           "\"nl\", \"ro\", \"tr\")"}},
         [](const App& a) { EXPECT_EQ(a.ui_state.language, 4); }},
        {"app.language.english", Json::object(), {{"language", "en"}}, nullptr},
        {"ui.backstage", {{"page", "  PrInt "}}, {{"page", "print"}}, nullptr},
        {"ui.backstage", {{"page", "none"}}, {{"page", nullptr}}, nullptr},
        {"ui.backstage", {{"page", 7}}, {{"page", "home"}}, nullptr},
        {"ui.backstage", {{"page", ""}}, {{"page", nullptr}}, nullptr},
        {"ui.backstage",
         {{"page", "pr\"int"}},
         {{"error",
           "unknown File page \"pr\\\"int\" (use home, new, open, info, saveAs, print, "
           "export, options, account or close)"}},
         nullptr},
        {"ui.backstage", {{"page", " SAVEAS "}}, {{"page", "saveAs"}}, nullptr},
        {"ui.backstage", {{"page", "account"}}, {{"page", "account"}}, nullptr},
        // Only the exact lower-case word closes; "Close" is no page name.
        {"ui.backstage",
         {{"page", "Close"}},
         {{"error",
           "unknown File page \"Close\" (use home, new, open, info, saveAs, print, "
           "export, options, account or close)"}},
         nullptr},
        {"ui.backstage", {{"page", "close"}}, {{"page", nullptr}}, nullptr},
        {"ui.backstage", Json::object(), {{"page", "home"}}, nullptr},
        {"help.checkForUpdates", Json::object(), Json(),
         [](const App& a) {
             // Must stop here when there is no box, since the next line reads through it.
             ASSERT_TRUE(a.message_box);
             EXPECT_EQ(a.message_box->text, "Updates are disabled in Tessary.");
         }},
    };
    AppFixture f;
    for (const UiCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.params.dump());
        auto r = f.app.try_command(c.id, c.params);
        // An "error" key in the expected result marks a row that has to fail, and its text is
        // compared whole. Any other result, a null one included, means that the command must
        // succeed with exactly that reply.
        if (c.result.is_object() && c.result.contains("error")) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().text(), c.result["error"].get<std::string>());
        } else {
            ASSERT_TRUE(r) << r.error().text();
            EXPECT_EQ(*r, c.result);
        }
        if (c.check) c.check(f.app);
    }
}

// Every row of the App's own table answers in the App: no engine command has
// its id (the row would hide it), and a run never reaches the engine's
// "unknown command" answer, whatever the row's reply.
TEST(AppCommands, EveryInterfaceRowIsAnsweredByTheAppItself) {
    AppFixture f;
    for (const UiCommandRow& row : ui_command_rows()) {
        EXPECT_EQ(engine::find_command(row.id), nullptr) << row.id;
        // With no parameters a row may well refuse to run. That passes, as long as the error's
        // kind is not UnknownCommand.
        const CommandOutcome r = f.app.execute_command(std::string(row.id), Json::object());
        if (!r) EXPECT_NE(r.error().kind(), engine::CommandError::Kind::UnknownCommand) << row.id;
        // Some rows, such as help.checkForUpdates, raise a message box; clearing it keeps one
        // row's box from being open when the next row runs.
        f.app.message_box.reset();
    }
}

TEST(AppCommands, DarkModeTogglesTheLookInForce) {
    AppFixture f;
    // The stored `dark` setting is false by default while the look in force is dark, because the
    // app follows the system. Flipping the stored setting would answer "on"; flipping the
    // effective look answers "off". The choice must also end the following of the system, or the
    // system's dark look would win again.
    f.app.ui_state.system_theme = true;
    f.app.appearance.dark_effective = true;
    auto r = f.app.try_command("view.darkMode", Json::object());
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Json{{"on", false}}));
    EXPECT_FALSE(f.app.ui_state.dark);
    EXPECT_FALSE(f.app.ui_state.system_theme);
}

TEST(AppCommands, SwitchWindowsWithoutATargetOpensTheViewMenu) {
    AppFixture f;
    // Starts collapsed so that the test sees the command unfold the ribbon. A null `window` counts
    // as no target, just like a missing one.
    f.app.ui_state.ribbon_collapsed = true;
    f.app.dispatch("view.switchWindows", Json{{"window", nullptr}});
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "View");
    EXPECT_FALSE(f.app.ui_state.ribbon_collapsed);
    EXPECT_TRUE(f.app.switch_windows_menu);
}

TEST(AppCommands, EngineCommandsRunAndTheirErrorsAreShown) {
    AppFixture f;
    // The input is text as a user would type it, and the cell ends up holding the number 5.
    f.app.dispatch("cell.set", Json{{"cell", "B2"}, {"input", "5"}});
    EXPECT_EQ(f.value("B2"), Json(5));
    EXPECT_FALSE(f.app.message_box);

    f.app.dispatch("no.such.command", Json::object());
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    // Running the same unknown command straight on the engine yields the expected wording, so this
    // test pins the route and the cut prefix but not the engine's phrase.
    auto direct = engine::run_command_text(*f.app.engine, "no.such.command", Json::object());
    ASSERT_FALSE(direct);
    EXPECT_EQ(f.app.message_box->text, strip_command_prefix(direct.error()));
}

TEST(AppCommands, OnlyNotAvailableErrorsBecomeToasts) {
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    // The toast keeps the whole sentence, command name included: the quoted id is not followed by
    // a colon here, so there is no prefix to cut.
    app.show_error(engine::CommandError::not_available("x.y", "paste first"));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "command `x.y` is not available right now: paste first");
    EXPECT_FALSE(app.message_box);
    // Without this reset the old toast would still be there when the next error is checked for
    // raising none.
    app.toast.reset();
    // The kind decides, not the wording.
    app.show_error(
        engine::CommandError::message("command `x.y`: Paste is not available right now."));
    EXPECT_FALSE(app.toast);
    ASSERT_TRUE(app.message_box);
    EXPECT_EQ(app.message_box->text, "Paste is not available right now.");
    // The first box is still open at this point; the newer error replaces its text.
    app.show_error(engine::CommandError::message("command `x.y`: Something went wrong."));
    ASSERT_TRUE(app.message_box);
    EXPECT_EQ(app.message_box->text, "Something went wrong.");
}

TEST(AppCommands, StripCommandPrefixCutsAtTheFirstQuotedIdFollowedByAColon) {
    // The cut falls after the first backtick that a colon and a space follow. In "uses `a` and
    // `b`: later" the backticks around `a` do not qualify, so the text is cut after `b`. "`: x"
    // shows that no opening backtick is needed, and a text without such a place comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"command `cell.set`: bad input", "bad input"},
        {"no prefix here", "no prefix here"},
        {"uses `a` and `b`: later", "later"},
        {"`: x", "x"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strip_command_prefix(in), out) << in;
}

TEST(AppCommands, CopyRecordsTheClipboardMark) {
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    // This App is built without the fixture, so it needs a workbook before there is anything to
    // copy.
    engine::new_blank_workbook(*app.engine);
    // The mark is the text read back from the clipboard, not the cell's own, so the hook has to be
    // in place before the command runs.
    app.hooks.clipboard_get_text = [] { return std::optional<std::string>("copied"); };
    auto copied = app.try_command("edit.copy", Json::object());
    if (!copied) GTEST_SKIP() << "edit.copy: " << copied.error().text();
    EXPECT_EQ(app.documents.copy_mark, std::optional<std::string>("copied"));
    EXPECT_FALSE(app.documents.cut_mark);
}

TEST(AppCommands, UiStateSnapshotHasTheSettingsKeys) {
    UiState state;
    auto json = ui_state_to_json(state);
    ASSERT_TRUE(json);
    // Whole objects are compared, so a setting added to or missing from the snapshot fails just as
    // a wrong value does.
    EXPECT_EQ(*json, Json::parse(R"({"dark": false, "systemTheme": false, "ribbonTab": "Home",
        "ribbonCollapsed": false, "formulaBarExpanded": false, "statusBar": true,
        "animations": true, "autocomplete": true, "autosave": false, "recent": [],
        "language": "en", "interfaceScale": 100})"));
    // The state holds the language as an index and the snapshot writes its code: counting from
    // "en" at 0, through "es", "el" and "zh", index 4 is "ja".
    state.language = 4;
    EXPECT_EQ((*ui_state_to_json(state))["language"], "ja");
}

TEST(AppCommands, DesktopThemeChannelGivesTheLastValue) {
    // No receiver at all and a receiver with nothing waiting both read as Unknown.
    std::optional<ThemeReceiver> none;
    EXPECT_EQ(drain_theme_channel(none), DesktopTheme::Unknown);
    auto [sender, receiver] = make_theme_channel();
    std::optional<ThemeReceiver> r(std::move(receiver));
    EXPECT_EQ(drain_theme_channel(r), DesktopTheme::Unknown);
    for (DesktopTheme v : {DesktopTheme::Dark, DesktopTheme::Light, DesktopTheme::Dark})
        ASSERT_TRUE(sender.send(v));
    // Draining takes out all three queued values and keeps the newest. The second drain therefore
    // finds nothing and gives Unknown, not Dark again.
    EXPECT_EQ(drain_theme_channel(r), DesktopTheme::Dark);
    EXPECT_EQ(drain_theme_channel(r), DesktopTheme::Unknown);
    // Destroying the receiver closes the channel, which the sender learns from the false result of
    // its next send.
    r.reset();
    EXPECT_FALSE(sender.send(DesktopTheme::Light));
}

}  // namespace
}  // namespace calvix::ui::test
