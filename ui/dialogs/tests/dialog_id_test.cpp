// ui/dialogs/tests/dialog_id_test.cpp — the dialog ids of
// ui/command_rows/dialog_id.h against what opens under them: every id
// round-trips through its wire name and opens, by id and by name alike, the
// dialog of that same name (or the task pane, File view or prompt its row
// says). The rows that open dialogs hold ids, which the compiler checks, so
// only names arriving as data meet the lookup. It sits with the dialogs
// because the catalogue does.
#include "ui/command_rows/dialog_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "model/enum_text.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/path_pick.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

// What opening an id left: "dialog NAME", "message" (a refusal), "picker"
// (a path picker waits), "file view", "pane NAME" (the task pane) or
// "nothing".
std::string outcome(App& app) {
    if (app.dialog) return "dialog " + app.dialog->name;
    if (app.message_box) return "message";
    if (picker_waiting(app)) return "picker";
    if (app.backstage) return "file view";
    if (const auto& pane = task_pane_of(app)) return "pane " + *pane;
    return "nothing";
}

void reset(App& app) {
    app.path_pick.reset();
    app.dialog.reset();
    app.message_box.reset();
    app.backstage.reset();
    task_pane_of(app).reset();
}

// The ids that open something other than a dialog of their own name. Every
// other id opens the dialog of its wire name.
struct Otherwise {
    DialogId id;
    const char* params;                // a JSON object's text
    std::optional<std::string> shows;  // none: drawn by a layer this test leaves out
};
const Otherwise kOtherwise[] = {
    // The macro step editor and the command search are installed by the
    // editor's and the ribbon's layers.
    {DialogId::MacroEditor, "{}", std::nullopt},
    {DialogId::CommandSearch, "{}", std::nullopt},
    // The comments pane turns the review command on and closes the pane.
    {DialogId::Comments, "{}", "nothing"},
    {DialogId::Watch, "{}", "pane watch"},
    {DialogId::FormatChart, "{}", "pane formatChart"},
    {DialogId::SelectionPane, "{}", "pane selection"},
    // Select Data edits a chart, and says so when the sheet has none.
    {DialogId::SelectData, "{}", "message"},
    // A comment asked for as a note is the note form, which has no row of
    // its own to open by.
    {DialogId::Comment, R"({"threaded": false})", "dialog note"},
    {DialogId::Note, "{}", "nothing"},
    // The typed path prompt is opened only by a picker that cannot start.
    {DialogId::FilePath, "{}", "nothing"},
    {DialogId::Open, "{}", "picker"},
    {DialogId::SaveAs, "{}", "picker"},
    {DialogId::Options, "{}", "file view"},
    {DialogId::Backstage, "{}", "file view"},
};

TEST(DialogIds, RoundTripThroughTheirWireNamesAndOpenUnderThem) {
    test::AppFixture f;
    install_dialogs(f.app);
    f.app.hooks.pick_workbook_to_open_async = [](std::shared_ptr<PathSlot>) {};
    f.app.hooks.pick_save_path_async = [](const std::string&, std::shared_ptr<PathSlot>) {};
    // A small table, so that the chart and data dialogs have a range to
    // open on.
    for (const auto& [cell, input] : {std::pair{"A1", "Item"},
                                      {"B1", "Cost"},
                                      {"A2", "a"},
                                      {"B2", "1"},
                                      {"A3", "b"},
                                      {"B3", "2"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    f.select("A1:B3");
    for (std::size_t i = 0; i < model::enum_count<DialogId>(); ++i) {
        const DialogId id = *model::enum_from_index<DialogId>(i);
        const std::string wire(dialog_wire_name(id));
        ASSERT_FALSE(wire.empty()) << i;
        EXPECT_EQ(dialog_id_of(wire), id) << wire;
        const auto other = std::ranges::find(kOtherwise, id, &Otherwise::id);
        const bool otherwise = other != std::end(kOtherwise);
        if (otherwise && !other->shows) continue;
        const Json params = Json::parse(otherwise ? other->params : "{}");
        const std::string expected = otherwise ? *other->shows : "dialog " + wire;

        reset(f.app);
        f.app.open_dialog(id, params);
        const std::string by_id = outcome(f.app);
        EXPECT_EQ(by_id, expected) << wire;
        if (!otherwise) {
            ASSERT_TRUE(f.app.dialog) << wire;
            EXPECT_TRUE(dialog_is(*f.app.dialog, id)) << wire;
            EXPECT_TRUE(dialog_is(f.app.dialog, id)) << wire;
        }
        // The name, as the engine or the control channel sends it, opens
        // the same.
        reset(f.app);
        f.app.open_dialog_by_name(wire, params);
        EXPECT_EQ(outcome(f.app), by_id) << wire;
    }
}

// The lookup finds exact names only, halving through the sorted table: the
// ends, a name that is a prefix of the next, and texts around them.
TEST(DialogIds, OnlyTheExactWireNameFindsAnId) {
    const auto names = enum_names(DialogId{});
    EXPECT_EQ(dialog_id_of(names.front()), DialogId::About);
    EXPECT_EQ(dialog_id_of(names.back()), DialogId::Zoom);
    EXPECT_EQ(dialog_id_of("goTo"), DialogId::GoTo);
    EXPECT_EQ(dialog_id_of("goToSpecial"), DialogId::GoToSpecial);
    for (const std::string_view text :
         {"", "a", "aboutt", "Sort", "noSuchDialog", "goT", "goToSpecia", "zoom ", " zoom", "zzz"})
        EXPECT_FALSE(dialog_id_of(text)) << '"' << text << '"';
    EXPECT_FALSE(dialog_id_of(std::string_view("sort\0", 5)));
}

}  // namespace
}  // namespace calvix::ui::dialogs
