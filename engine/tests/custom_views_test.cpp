// Custom views and the watch window: saving, listing and deleting views,
// showing the frozen panes, and watched cells with their formulas and values.
#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/command_registry.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

class ViewsTest : public EditTest {};

TEST_F(ViewsTest, SaveListAndDelete) {
    // A workbook that never had a view answers with null. After the last view is deleted, further
    // down, the answer is an empty object.
    EXPECT_EQ(ok("view.customViews"), Json());
    ok("selection.set", Json{{"range", "B3"}});
    const Json saved = ok("view.customViews", Json{{"save", "Mine"}});
    // A record holds the sheet's index, the selection, the zoom and the frozen panes, with null
    // when nothing is frozen.
    EXPECT_EQ(
        saved,
        (Json{{"Mine", {{"freeze", nullptr}, {"selection", "B3"}, {"sheet", 0}, {"zoom", 100}}}}));
    ok("selection.set", Json{{"range", "C4:D5"}});
    // Saving under a name already in use overwrites that view.
    EXPECT_EQ(ok("view.customViews", Json{{"save", "Mine"}})["Mine"]["selection"], "C4:D5");
    EXPECT_EQ(ok("view.customViews", Json{{"save", 5}}).size(), 1u)
        << "a save names its view by text";
    // Deleting a name that isn't there is no error and leaves the one view in place.
    EXPECT_EQ(ok("view.customViews", Json{{"delete", "Other"}}).size(), 1u);
    EXPECT_EQ(ok("view.customViews", Json{{"delete", "Mine"}}), Json::object());
    EXPECT_TRUE(doc().undo.empty()) << "views are no undo steps";
}

TEST_F(ViewsTest, ShowUnknownAndFreeze) {
    ok("view.customViews", Json{{"save", "Plain"}});
    // View names are matched case for case, so "plain" does not find "Plain".
    EXPECT_NE(fails("view.customViews", Json{{"show", "plain"}}).find("no such view"),
              std::string::npos);
    doc().workbook_mut().sheet_mut(0).freeze = std::make_pair(2u, 1u);
    // Records edited by hand: only the keys a record holds are shown.
    Json views = ok("view.customViews");
    // A null "freeze" removes the frozen panes, while a record without the key, like the next one,
    // leaves them as they are.
    views["Unfreeze"] = Json{{"selection", "D4"}, {"freeze", nullptr}};
    views["Keep"] = Json{{"selection", "E5"}};
    views["Odd"] = Json{{"freeze", Json::array({1, -2})}};
    store_hidden_json(doc().workbook_mut(), "_qv_custom_views", views);
    ok("view.customViews", Json{{"show", "Keep"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "E5");
    EXPECT_TRUE(sheet().freeze.has_value());
    ok("view.customViews", Json{{"show", "Unfreeze"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "D4");
    EXPECT_FALSE(sheet().freeze.has_value());
    // The previous view removed the panes, so they are set again; otherwise the last expectation
    // would hold without the view doing anything.
    doc().workbook_mut().sheet_mut(0).freeze = std::make_pair(2u, 1u);
    ok("view.customViews", Json{{"show", "Odd"}});
    EXPECT_FALSE(sheet().freeze.has_value()) << "a pair that is not two whole numbers unfreezes";
}

// Stores that are there but don't read: not a quoted text, not JSON, JSON of
// another type. Saving or deleting would drop the views they may hold.
TEST_F(ViewsTest, AStoreThatCantBeReadIsKeptBySaveAndDelete) {
    for (const char* formula : {"1+2", "\"{broken\"", "\"[1,2]\"", "\"null\""}) {
        SCOPED_TRACE(formula);
        model::DefinedName damaged;
        damaged.name = "_qv_custom_views";
        damaged.formula = formula;
        damaged.hidden = true;
        auto& names = doc().workbook_mut().names.write();
        // Takes out the entry left by the previous round, so that there is exactly one store under
        // the name.
        std::erase_if(names, [](const auto& n) { return n.name == "_qv_custom_views"; });
        names.push_back(damaged);
        // Both actions have to read the store before they write it, and both refuse when they
        // can't.
        for (const char* action : {"save", "delete"})
            EXPECT_EQ(fails("view.customViews", Json{{action, "Mine"}}),
                      "The stored custom views can't be read; nothing was changed.");
        const auto kept = std::ranges::find_if(
            *wb().names, [](const auto& n) { return n.name == "_qv_custom_views"; });
        ASSERT_NE(kept, wb().names->end());
        EXPECT_EQ(kept->formula, formula);
        const Json listed = ok("view.customViews");
        // Listing still succeeds on a damaged store, but what it gives back is never an object of
        // views.
        EXPECT_TRUE(listed.is_null() || !listed.is_object()) << listed;
    }
    std::erase_if(doc().workbook_mut().names.write(),
                  [](const auto& n) { return n.name == "_qv_custom_views"; });
    EXPECT_EQ(ok("view.customViews", Json{{"save", "Fresh"}}).size(), 1u)
        << "a workbook without the store starts an empty one";
}

TEST_F(ViewsTest, WatchedCellsShowFormulaAndValue) {
    (void)doc().workbook_mut().add_sheet("My Sheet");
    set("C3", "=1/0", 1);
    set("B5", 7);
    // Five additions make four entries, since the repeated one is ignored. References are kept as
    // typed, even those that name no sheet or cell, and sheet names are matched without regard to
    // case.
    ok("formulas.watchWindow", Json{{"add", "Sheet1!B5"}});
    ok("formulas.watchWindow", Json{{"add", "Sheet1!B5"}});
    ok("formulas.watchWindow", Json{{"add", "'my sheet'!C3"}});
    ok("formulas.watchWindow", Json{{"add", "Nowhere!B5"}});
    ok("formulas.watchWindow", Json{{"add", "Sheet1!zz"}});
    const Json list = ok("formulas.watchWindow");
    ASSERT_EQ(list.size(), 4u);
    // A cell with a plain value has no formula to show, and its value is listed as text.
    EXPECT_EQ(list[0], (Json{{"cell", "Sheet1!B5"}, {"formula", nullptr}, {"value", "7"}}));
    EXPECT_EQ(list[1],
              (Json{{"cell", "'my sheet'!C3"}, {"formula", "=1/0"}, {"value", "#DIV/0!"}}));
    EXPECT_EQ(list[2]["value"], "7") << "an unknown sheet reads the active one";
    EXPECT_EQ(list[3]["value"], "") << "a cell that does not parse reads A1";
    // The addition is carried out before the removal, so the same cell in both leaves the list at
    // four; the other way round it would be five.
    EXPECT_EQ(
        ok("formulas.watchWindow", Json{{"add", "Sheet1!C3"}, {"remove", "Sheet1!C3"}}).size(), 4u);
    for (const char* w : {"Sheet1!B5", "'my sheet'!C3", "Nowhere!B5", "Sheet1!zz"})
        ok("formulas.watchWindow", Json{{"remove", w}});
    EXPECT_EQ(ok("formulas.watchWindow"), Json::array());
    // Changes to the watch list mark the document as edited.
    EXPECT_TRUE(doc().edited());
}

// A saved view shows its sheet through "sheet.activate"; its zoom goes
// through "view.zoom" of whichever registry holds the commands.
TEST_F(ViewsTest, AViewShowsItsSheetAndWaitsOnlyForTheZoom) {
    (void)doc().workbook_mut().add_sheet("Two");
    // The record has no "freeze" key, so showing it concerns only the sheet, the selection and the
    // zoom.
    const Json view = {{"sheet", 1}, {"selection", "C3"}, {"zoom", 150}};
    // The program's own registry shows the sheet, the selection and the zoom.
    ASSERT_TRUE(show_custom_view(engine, view));
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
    EXPECT_EQ(wb().sheet(1).zoom, 150);
    // A registry whose zoom works shows the whole view.
    ok("sheet.activate", Json{{"sheet", 0}});
    // Builds a separate set of records to alter; the program's own registry stays as it was.
    std::vector<CommandDef> defs = *build_command_records();
    Json zoomed;
    for (CommandDef& d : defs) {
        if (d.id != "view.zoom") continue;
        // Clears the check so that nothing can refuse the command before the replacement handler
        // runs.
        d.enabled = nullptr;
        // The handler only stores its parameters, through a reference to `zoomed`, which is
        // declared before the registry and so outlives it.
        d.run = [&](Engine&, const Json& params) -> CommandResult {
            zoomed = params;
            return Json();
        };
    }
    const CommandRegistry injected = *CommandRegistry::make(std::move(defs));
    ASSERT_TRUE(show_custom_view(engine, view, injected));
    EXPECT_EQ(doc().active_sheet(), 1u);
    // The record's "zoom" reaches the command under its own parameter name, "percent".
    EXPECT_EQ(zoomed, (Json{{"percent", 150}}));
}

}  // namespace
}  // namespace calvix::engine::test
