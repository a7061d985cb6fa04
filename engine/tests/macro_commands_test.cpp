// The macro commands that keep a workbook's macro list: listing, reading,
// saving, renaming and deleting, through the program's registry, with their
// refusals and undo steps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/macros/macro.h"

namespace calvix::engine {
namespace {

using test::Json;

// Each test gets its own engine with one new workbook open. The helpers send commands through
// `run_command`, so a test sees results, undo steps and journal entries together, while `names`
// reads the workbook itself.
struct MacroCommands : ::testing::Test {
    Engine engine;
    void SetUp() override { test::open(engine, model::Workbook::new_workbook()); }

    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }
    // An unexpected success comes back as "(ok) " plus the result, so a comparison with a refusal
    // text fails and shows what the command returned, without reading an error that isn't there.
    std::string error(std::string_view id, Json params = Json::object()) {
        auto result = run(id, std::move(params));
        return result ? std::string("(ok) ") + result->dump() : result.error().text();
    }
    // Merges `extra` over the name, so a `name` in `extra` would win. The ASSERT leaves only this
    // helper: after a failed save the calling test carries on.
    void save(std::string name, Json extra = Json::object()) {
        Json macro = {{"name", std::move(name)}};
        macro.update(extra);
        auto saved = run("macro.save", {{"macro", macro}});
        ASSERT_TRUE(saved) << saved.error().text();
    }
    // Reads the workbook's list directly, so checks of order don't depend on what macro.list
    // reports.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& m : *test::active(engine).workbook().macros) out.push_back(m.name);
        return out;
    }
};

// Four steps when nested ones are counted: the Repeat, the two in its body, and home.italic. The
// last uses the short `command` form, which ListAndGet expects back in the full form.
const Json kRepeatThenCommand = {
    {"steps",
     {{{"type", "repeat"},
       {"over", "A1:A3"},
       {"body", {{{"type", "command"}, {"id", "home.bold"}}, {{"type", "stop"}}}}},
      {{"command", "home.italic"}}}}};

TEST_F(MacroCommands, ListAndGet) {
    // A workbook without macros gives an empty array, not null or a refusal.
    EXPECT_EQ(*run("macro.list"), Json::array());
    save("Report", kRepeatThenCommand);
    save("Tidy", {{"shortcut", "Ctrl+Shift+M"},
                  {"permissions", {"file.save"}},
                  {"output", {{"onConflict", "shiftDown"}}},
                  {"inputs", {{{"name", "Data"}}}}});
    const Json list = *run("macro.list");
    ASSERT_EQ(list.size(), 2u);
    // The whole entry is compared, so this also proves that `shortcut` is left out when the macro
    // has none, and that `onConflict` defaults to "ask".
    EXPECT_EQ(list[0], Json({{"name", "Report"},
                             {"description", ""},
                             {"steps", 4},
                             {"inputs", Json::array()},
                             {"onConflict", "ask"},
                             {"permissions", Json::array()}}));
    EXPECT_EQ(list[1]["shortcut"], "Ctrl+Shift+M");
    // The list gives inputs by name alone, not as the objects that were saved.
    EXPECT_EQ(list[1]["inputs"], Json({"Data"}));
    EXPECT_EQ(list[1]["onConflict"], "shiftDown");
    EXPECT_EQ(list[1]["permissions"], Json({"file.save"}));

    // The lookup trims spaces and ignores case, and the answer carries the name as stored.
    const Json got = *run("macro.get", {{"name", "  report  "}});
    EXPECT_EQ(got["name"], "Report");
    EXPECT_FALSE(got.contains("shortcut"));
    // The short form is stored as a full command step, with null `params` because none were given.
    EXPECT_EQ(got["steps"][1],
              Json({{"type", "command"}, {"id", "home.italic"}, {"params", nullptr}}));
}

TEST_F(MacroCommands, NameParameterAndMissingMacro) {
    // Saved for the last check below: the lower-case form of this letter doesn't find it, so the
    // case-blind lookup doesn't cover this pair.
    save("\u00C4");
    for (const Json& params : {Json::object(), Json{{"name", ""}}, Json{{"name", "  "}},
                               Json{{"name", 3}}, Json{{"name", nullptr}}}) {
        // A blank name or one of the wrong type counts as missing. The rename calls lack `to` as
        // well, yet the message names `name`, so that is checked first.
        for (std::string_view id : {"macro.get", "macro.delete", "macro.rename"}) {
            EXPECT_EQ(error(id, params),
                      "invalid parameters for `" + std::string(id) + "`: missing `name`")
                << params.dump();
        }
    }
    EXPECT_EQ(error("macro.get", {{"name", "Nope"}}), "There is no macro called 'Nope'.");
    // The refusal quotes the name as it was typed, spaces included, although the lookup trims it.
    EXPECT_EQ(error("macro.get", {{"name", " Nope "}}), "There is no macro called ' Nope '.");
    EXPECT_EQ(error("macro.get", {{"name", "\u00E4"}}), "There is no macro called '\u00E4'.");
}

TEST_F(MacroCommands, DeleteKeepsOrderAndIsOneUndoStep) {
    save("A");
    save("B");
    save("C");
    Document& doc = test::active(engine);
    // The three saves have already left undo steps, so the test measures growth and not a total.
    const std::size_t undo_before = doc.undo.size();
    EXPECT_EQ(*run("macro.delete", {{"name", "b"}}), Json());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    ASSERT_EQ(doc.undo.size(), undo_before + 1);
    EXPECT_EQ(doc.undo.entries().back().label, "Delete Macro");
    // The undo entry holds the workbook from before the delete, with B still in the middle, so an
    // undo brings back the order too.
    const auto& before = *doc.undo.entries().back().workbook->macros;
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1].name, "B");
    EXPECT_EQ(engine.journal.entries.back().id, "macro.delete");
}

TEST_F(MacroCommands, SaveRefusals) {
    save("Report");
    EXPECT_EQ(error("macro.save", {{"name", "REPORT"}}),
              "A macro called 'Report' already exists. Pass `replace: true` to replace it.");
    // The text "true" is not converted to a boolean; a wrong type is refused even though X would
    // be a new name.
    EXPECT_EQ(error("macro.save", {{"name", "X"}, {"replace", "true"}}),
              "invalid parameters for `macro.save`: `replace` must be true or false");
    EXPECT_EQ(error("macro.save", {{"macro", {{"name", ""}}}}),
              "invalid parameters for `macro.save`: A macro needs a name.");
    EXPECT_EQ(error("macro.save", {{"macro", {{"name", "V"}, {"v", 2}}}}),
              "invalid parameters for `macro.save`: This macro was made by a newer version of "
              "Tessary (macro format 2); this version reads format 1.");
    // Nothing changed and no undo step was left by the refusals.
    EXPECT_EQ(names(), std::vector<std::string>{"Report"});
    // The one step belongs to the first, successful save.
    EXPECT_EQ(test::active(engine).undo.size(), 1u);
}

TEST_F(MacroCommands, SaveReplaceKeepsPositionAndTopLevelFormWorks) {
    save("First");
    save("Second");
    // The macro's fields may stand at the top level instead of under `macro`. "first" matches
    // "First" without regard to case, and the replacement stays at index 0 but takes the new
    // spelling.
    auto replaced = run("macro.save", {{"name", "first"},
                                       {"description", "new"},
                                       {"replace", true},
                                       {"steps", kRepeatThenCommand["steps"]}});
    ASSERT_TRUE(replaced) << replaced.error().text();
    EXPECT_EQ(*replaced, Json({{"name", "first"}, {"steps", 4}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "Second"}));
    EXPECT_EQ((*test::active(engine).workbook().macros)[0].description, "new");
    auto counted =
        run("macro.save", {{"macro",
                            {{"name", "Three"},
                             {"steps",
                              {{{"type", "repeat"},
                                {"over", "A1"},
                                {"body", {{{"command", "a.b"}}, {{"command", "c.d"}}}}}}}}}});
    // The Repeat counts as one step and its body as two.
    EXPECT_EQ((*counted)["steps"], 3);
}

TEST_F(MacroCommands, SaveLimits) {
    // Puts a workbook with the given lists straight into the active document, without going
    // through macro.save. The kept entries carry format 2, which this version doesn't read as
    // macros.
    auto fill = [&](std::size_t macros, std::size_t kept) {
        model::Workbook book = model::Workbook::new_workbook();
        std::vector<model::Macro> list;
        for (std::size_t i = 0; i < macros; ++i)
            list.push_back(model::Macro::named("M" + std::to_string(i)));
        std::vector<JsonValue> kept_list;
        for (std::size_t i = 0; i < kept; ++i)
            kept_list.emplace_back(Json{{"v", 2}, {"name", "K" + std::to_string(i)}});
        book.macros.set(std::move(list));
        book.kept_macros.set(std::move(kept_list));
        test::active(engine).set_workbook(make_workbook_ptr(std::move(book)));
    };
    // With 999 macros one more save fits and brings the list to 1000; the save after it is
    // refused.
    fill(999, 0);
    EXPECT_TRUE(run("macro.save", {{"name", "New"}}));
    EXPECT_EQ(error("macro.save", {{"name", "More"}}), "A workbook can hold at most 1000 macros.");
    // Kept macros use up the limit as well: 998 + 2 = 1000, so there is no room, and the message
    // says how many of them are kept.
    fill(998, 2);
    EXPECT_EQ(error("macro.save", {{"name", "More"}}),
              "A workbook can hold at most 1000 macros, and 2 of the 1000 in this one were made by "
              "a newer version of Tessary and kept unchanged.");
    // The workbook is still full here, so the clash with a kept name is reported ahead of the
    // limit. The name is trimmed and matched without case, " k1 " against "K1".
    EXPECT_EQ(error("macro.save", {{"name", " k1 "}}),
              "A macro called 'K1' made by a newer version of Tessary is kept in this workbook; "
              "this version can't change it. Choose another name.");
}

TEST_F(MacroCommands, Rename) {
    save("Report");
    save("Other");
    // A macro doesn't clash with itself, so a change of case alone is allowed. The new name is
    // trimmed before it is stored.
    EXPECT_EQ(*run("macro.rename", {{"name", "report"}, {"to", " REPORT "}}),
              Json({{"name", "REPORT"}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"REPORT", "Other"}));
    // Unlike the refusal from macro.save, this one quotes the name as typed, not the stored
    // "Other".
    EXPECT_EQ(error("macro.rename", {{"name", "REPORT"}, {"to", "other"}}),
              "A macro called 'other' already exists.");
    EXPECT_EQ(error("macro.rename", {{"name", "REPORT"}, {"to", "   "}}),
              "invalid parameters for `macro.rename`: missing `to`");
    EXPECT_EQ(error("macro.rename", {{"name", "REPORT"}, {"to", "a\nb"}}),
              "invalid parameters for `macro.rename`: a macro name can't hold line breaks or other "
              "control characters");
    // Line breaks at the ends are trimmed away before the check for control characters, so only
    // those inside a name, as in "a\nb", are refused.
    EXPECT_TRUE(run("macro.rename", {{"name", "REPORT"}, {"to", "\nTrimmed\n"}}));
    // 256 characters is one over the limit.
    EXPECT_EQ(error("macro.rename", {{"name", "Trimmed"}, {"to", std::string(256, 'n')}}),
              "A macro name can be at most 255 characters long.");
    EXPECT_EQ(names(), (std::vector<std::string>{"Trimmed", "Other"}));
}

TEST_F(MacroCommands, QueriesLeaveNoTraceAndNeedAWorkbook) {
    save("Report");
    const std::size_t journal = engine.journal.entries.size();
    const std::size_t undo = test::active(engine).undo.size();
    ASSERT_TRUE(run("macro.list"));
    ASSERT_TRUE(run("macro.get", {{"name", "Report"}}));
    EXPECT_EQ(engine.journal.entries.size(), journal);
    EXPECT_EQ(test::active(engine).undo.size(), undo);

    // An engine with no document. The calls go to `run_command` directly because the fixture's
    // `run` uses its own engine.
    Engine empty;
    for (std::string_view id :
         {"macro.list", "macro.get", "macro.save", "macro.delete", "macro.rename", "macro.run",
          "macro.check", "macro.record", "macro.debug"}) {
        // The parameters are empty too, but the absent workbook is reported first; otherwise
        // macro.get, for example, would say that `name` is missing.
        auto result = run_command(empty, id, Json::object());
        ASSERT_FALSE(result) << id;
        EXPECT_EQ(result.error().kind(), CommandError::Kind::NotAvailable) << id;
        EXPECT_EQ(result.error().detail(), "no workbook open") << id;
    }
}

TEST_F(MacroCommands, RunnerCommandsAreNotAvailableYet) {
    // The named macro exists, so the refusals below can't come from a failed lookup.
    save("Report");
    for (std::string_view id : {"macro.run", "macro.check", "macro.debug"}) {
        auto result = run(id, {{"name", "Report"}});
        ASSERT_FALSE(result) << id;
        EXPECT_EQ(result.error().kind(), CommandError::Kind::NotAvailable) << id;
        // The kind is the same as when no workbook is open, so the detail is what tells the two
        // refusals apart.
        EXPECT_EQ(result.error().detail(), "not available in this version yet") << id;
    }
}

}  // namespace
}  // namespace calvix::engine
