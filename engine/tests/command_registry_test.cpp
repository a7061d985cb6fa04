// The program's command registry: every command in its fixed order with its
// shortcut, check and flags; later commands disabled after their own check;
// the command listing.
#include "engine/command_kit/command_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/command_families/command_row.h"
#include "engine/command_kit/list_commands.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

TEST(CommandRegistry, AllCommandsInTheirOrderWithUniqueIds) {
    const auto& defs = command_registry().defs();
    // Has to hold before the table below is read, whose last position, 364, is element 363.
    ASSERT_EQ(defs.size(), 364u);
    std::set<std::string_view> ids;
    for (const CommandDef& def : defs) {
        // insert reports false in second when the id is already in the set, so a duplicate is
        // named by the message.
        EXPECT_TRUE(ids.insert(def.id).second) << def.id;
        EXPECT_FALSE(def.label.empty()) << def.id;
        // Both functions have to be set: the test without a workbook calls enabled on every
        // record, and an unset one could not be called.
        EXPECT_TRUE(def.enabled && def.run) << def.id;
    }
    // Positions count from 1, hence the pos - 1 below. A command added in the middle shifts the
    // ones after it, so these numbers and the total above change together.
    const std::pair<std::size_t, std::string_view> positions[] = {{1, "file.new"},
                                                                  {14, "cell.set"},
                                                                  {49, "home.bold"},
                                                                  {97, "home.insertRows"},
                                                                  {115, "insert.table"},
                                                                  {232, "document.inspect"},
                                                                  {237, "app.commands"},
                                                                  {315, "data.solver"},
                                                                  {316, "data.solverReport"},
                                                                  {317, "insert.pivotTable"},
                                                                  {359, "data.forecastSheet"},
                                                                  {360, "data.analysisToolPak"},
                                                                  {364, "pageLayout.pageSetup"}};
    for (const auto& [pos, id] : positions) EXPECT_EQ(defs[pos - 1].id, id) << pos;
    // Both calls give the same object, so the registry is not rebuilt per call and pointers to its
    // records can be compared and kept.
    EXPECT_EQ(&command_registry(), &command_registry());
}

TEST(CommandRegistry, FlagsChecksAndShortcutsAsListed) {
    // Counts records by (recordable, undoable); a pair not seen before starts at 0. The four
    // counts below add up to the whole registry: 258 + 57 + 48 + 1 = 364.
    std::map<std::pair<bool, bool>, int> flags;
    int shortcuts = 0;
    for (const CommandDef& def : command_registry().defs()) {
        ++flags[{def.recordable, def.undoable}];
        // The bool adds 1 for a record with a shortcut and 0 for one without.
        shortcuts += def.shortcut.has_value();
    }
    EXPECT_EQ((flags[{true, true}]), 258);
    EXPECT_EQ((flags[{true, false}]), 57);
    EXPECT_EQ((flags[{false, false}]), 48);
    // The one command that can be undone but not recorded is "review.allowEditRanges", checked by
    // name in the table below.
    EXPECT_EQ((flags[{false, true}]), 1);
    EXPECT_EQ(shortcuts, 70);

    struct Case {
        std::string_view id;
        // No value stands for a command without a shortcut, which is not the same as an empty one.
        std::optional<std::string_view> shortcut;
        bool recordable;
        bool undoable;
    };
    const Case cases[] = {
        {"file.new", "Cmd+N", true, false},
        {"edit.pasteSpecial", "Ctrl+Cmd+V", true, true},
        {"formulas.showFormulas", "Ctrl+`", true, true},
        {"review.allowEditRanges", {}, false, true},
        {"app.commands", {}, false, false},
        {"cell.toggleCheckbox", "Space", true, true},
        {"file.print", "Cmd+P", true, false},
    };
    for (const Case& c : cases) {
        const CommandDef* def = find_command(c.id);
        // find_command gives null for an id it does not know, so the pointer is checked before the
        // flags are read through it.
        ASSERT_TRUE(def) << c.id;
        EXPECT_EQ(def->shortcut, c.shortcut) << c.id;
        EXPECT_EQ(def->recordable, c.recordable) << c.id;
        EXPECT_EQ(def->undoable, c.undoable) << c.id;
    }
    // Ids are matched with their case: "edit.fillDown" exists, this spelling does not.
    EXPECT_EQ(find_command("Edit.FillDown"), nullptr);
}

TEST(CommandRegistry, WithoutAWorkbookOnlyAlwaysEnabledCommandsPass) {
    Engine engine;
    std::map<std::string, int> reasons;
    // A check that passes returns no value, which is counted here under the word "enabled";
    // otherwise the reason itself is the key. A command with some third reason would add a key and
    // fail the comparison of the whole map, even if the two counts were adjusted.
    for (const CommandDef& def : command_registry().defs())
        ++reasons[def.enabled(engine).value_or("enabled")];
    // The 17 always-enabled commands pass their own check and are built:
    // the listing, "file.new", "file.open", "file.options", the two window
    // listings, "home.addIns", the formula bar and status bar options, the
    // function list and the seven function-library buttons.
    EXPECT_EQ(reasons, (std::map<std::string, int>{{"enabled", 17}, {"no workbook open", 347}}));
    // The listing can run on an empty engine because it is itself one of the always-enabled
    // commands.
    const json all = *run_command(engine, "app.commands", json::object());
    ASSERT_EQ(all.size(), 364u);
    // Counted again from the listing, so the flags a caller sees are shown to agree with the
    // checks run directly above.
    int listed_enabled = 0;
    for (const json& d : all) listed_enabled += d["enabled"].get<bool>();
    EXPECT_EQ(listed_enabled, 17);
}

TEST(CommandRegistry, LaterCommandsReportThemselvesAfterTheirOwnCheck) {
    Engine engine;
    // Without a workbook these commands would all answer "no workbook open"; an empty one lets
    // each get as far as its own reason.
    new_blank_workbook(engine);
    const struct {
        std::string_view id;
        std::string_view reason;
    } cases[] = {
        {"edit.undo", "nothing to undo"},
        {"edit.pasteSpecial", "the clipboard is empty"},
        {"review.nextComment", "there are no comments in this workbook"},
    };
    for (const auto& c : cases) {
        const auto result = run_command(engine, c.id, json::object());
        ASSERT_FALSE(result) << c.id;
        // The whole error is compared, kind as well as words, so the same text under another kind
        // would fail.
        EXPECT_EQ(result.error(), CommandError::not_available(c.id, c.reason)) << c.id;
    }
    // An id that is not in the registry gives its own kind of error, before there is a check to
    // ask.
    const auto unknown = run_command(engine, "Edit.FillDown", json::object());
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), CommandError::unknown_command("Edit.FillDown"));
}

TEST(ListCommands, SearchLowersOnlyAsciiLetters) {
    Engine engine;
    // Runs the listing through run_command, as a caller would, and keeps the ids in the order
    // listed; a refused run gives an empty vector.
    const auto ids = [&](json params) {
        std::vector<std::string> out;
        const auto listed = run_command(engine, "app.commands", std::move(params));
        if (!listed) return out;
        for (const json& d : *listed) out.push_back(d["id"]);
        return out;
    };
    // Both sides are lowered: "FILL" has to match "fill" in "edit.fillDown" and "Fill" in
    // "data.flashFill". The match may lie anywhere in the text, not just at its start.
    const auto fill = ids({{"search", "FILL"}});
    EXPECT_NE(std::find(fill.begin(), fill.end(), "edit.fillDown"), fill.end());
    EXPECT_NE(std::find(fill.begin(), fill.end(), "data.flashFill"), fill.end());
    EXPECT_EQ(std::find(fill.begin(), fill.end(), "file.new"), fill.end());
    // Labels match too: "Print Preview" by its label's words.
    EXPECT_EQ(ids({{"search", "print prev"}}), std::vector<std::string>{"file.printPreview"});
    // An empty, null or non-string search, a missing one and null parameters all mean no filter;
    // none of them is an error.
    for (const json& all : {json{{"search", ""}}, json{{"search", nullptr}}, json{{"search", 3}},
                            json::object(), json(nullptr)})
        EXPECT_EQ(ids(all).size(), 364u) << all.dump();
    EXPECT_TRUE(ids({{"search", "\xC3\x89"}}).empty());  // É does not match é
}

TEST(ListCommands, DescriptorObjects) {
    Engine engine;
    const json all = *run_command(engine, "app.commands", json{{"search", "app.commands"}});
    // Searching for a full id leaves one entry here, and this has to hold before all[0] is read.
    ASSERT_EQ(all.size(), 1u);
    // The enabled form: no disabled_reason key, an empty menu as an empty list and a missing
    // shortcut as null.
    EXPECT_EQ(all[0].dump(),
              R"({"enabled":true,"id":"app.commands","label":"List Commands","menu":[],)"
              R"("params":"{search?} → ids, labels, params","shortcut":null})");
    // No workbook is open, so the same listing gives the disabled form for this command, with the
    // reason from its check beside the shortcut and menu.
    const json bold = *run_command(engine, "app.commands", json{{"search", "home.bold"}});
    ASSERT_EQ(bold.size(), 1u);
    EXPECT_EQ(bold[0]["shortcut"], "Cmd+B");
    EXPECT_EQ(bold[0]["menu"], json::array({"Home", "Font"}));
    EXPECT_EQ(bold[0]["disabled_reason"], "no workbook open");
    EXPECT_FALSE(bold[0]["enabled"].get<bool>());
}

}  // namespace
}  // namespace calvix::engine
