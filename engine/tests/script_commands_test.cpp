// Workbook scripts: the store, the trust rule (a workbook read from a file
// with a script in it runs nothing until trusted), the check that steps stay
// inside the workbook, a run's undo step and errors, recording actions and
// Stop Action.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/extra/scripts/script_handlers.h"
#include "engine/command_kit/run_command.h"
#include "engine/files/file_access_block.h"
#include "engine/json_format/workbook_file.h"
#include "engine/tests/engine_fixture.h"
#include "model/defined_name.h"
#include "model/macros/macro.h"

namespace calvix::engine {
namespace {

using test::Json;

// A script step that saves an empty macro.
Json save_step(std::string name) {
    // The nested braces become JSON objects, so "X" gives
    // {"command":"macro.save","params":{"name":"X"}}. No `replace` is passed, so saving a name
    // that already exists makes the step fail.
    return {{"command", "macro.save"}, {"params", {{"name", std::move(name)}}}};
}

// Each test gets its own engine with one new workbook open, so scripts, trust and journal entries
// don't carry over from one test to the next.
struct ScriptCommands : ::testing::Test {
    Engine engine;
    void SetUp() override { test::open(engine, model::Workbook::new_workbook()); }

    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }
    // Folds success and failure into one string, the result's JSON or the error's text, so a test
    // can compare either with a single EXPECT_EQ.
    std::string outcome(std::string_view id, Json params = Json::object()) {
        auto result = run(id, std::move(params));
        return result ? result->dump() : result.error().text();
    }
    // Returns void because gtest's fatal assertions need that. A failure here leaves only this
    // helper; the calling test goes on.
    void script(std::string name, Json commands) {
        ASSERT_TRUE(run("automate.newScript",
                        {{"name", std::move(name)}, {"commands", std::move(commands)}}));
    }
    // Asks for the active document's workbook on each call, so the count is also right after a run
    // or a rollback has put another workbook in place.
    std::size_t macro_count() { return test::active(engine).workbook().macros->size(); }
};

TEST_F(ScriptCommands, StoreListsByteOrderAndDeletes) {
    script("a", Json::array({save_step("X")}));
    script("B", Json::array());
    // Leaving out `commands` is allowed and stores a script with no steps, while a value that is
    // not an array is refused further down.
    ASSERT_TRUE(run("automate.newScript", {{"name", "Empty"}}));
    // Byte order puts capitals before small letters, so "B" and "Empty" come before "a" although
    // "a" was stored first. Scripts made in this engine count as trusted from the start.
    EXPECT_EQ(*run("automate.allScripts"), Json::parse(R"([{"name":"B","steps":0,"trusted":true},
                              {"name":"Empty","steps":0,"trusted":true},
                              {"name":"a","steps":1,"trusted":true}])"));
    EXPECT_EQ(*run("view.macros"), *run("automate.allScripts"));
    // Deleting a name that isn't stored succeeds with null, the same answer as a real deletion.
    EXPECT_EQ(*run("automate.deleteScript", {{"name", "nothing"}}), Json());
    EXPECT_EQ(*run("automate.deleteScript", {{"name", "B"}}), Json());
    EXPECT_EQ(run("automate.allScripts")->size(), 2u);
    EXPECT_EQ(*run("automate.runScript", {{"name", "Empty"}}), Json({{"ran", 0}}));
    EXPECT_EQ(outcome("automate.newScript", {{"name", "x"}, {"commands", "no"}}),
              "invalid parameters for `automate.newScript`: `commands` must be an array");
    // A `name` of the wrong type is reported as missing; the number 1 is not turned into "1".
    for (std::string_view id :
         {"automate.newScript", "automate.deleteScript", "automate.runScript"})
        EXPECT_EQ(outcome(id, {{"name", 1}}),
                  "invalid parameters for `" + std::string(id) + "`: missing `name`");
    // The stored script is "a", so this shows that names are matched with case.
    EXPECT_EQ(outcome("automate.runScript", {{"name", "A"}}),
              "invalid parameters for `automate.runScript`: no such script");
}

// Stores that are there but don't read are kept by every edit; listing shows
// no scripts.
TEST_F(ScriptCommands, AStoreThatCantBeReadIsKeptByNewAndDelete) {
    // Three ways to be unreadable: a formula that is not a string literal, a string holding the
    // cut-off JSON {"a":, and a string holding valid JSON, the number 7, that is not a script
    // store.
    for (const char* formula : {"SUM(1)", "\"{\"\"a\"\":\"", "\"7\""}) {
        SCOPED_TRACE(formula);
        model::DefinedName damaged;
        damaged.name = std::string(kScriptStoreName);
        damaged.formula = formula;
        damaged.hidden = true;
        auto& names = test::active(engine).workbook_mut().names.write();
        // Drops the damaged name left by the previous pass, so exactly one store is present each
        // time.
        std::erase_if(names, [](const auto& n) { return n.name == kScriptStoreName; });
        names.push_back(damaged);
        // Counted after the damage was written directly to the workbook, so the comparison below
        // measures only what the two refused commands do.
        const std::size_t undo = test::active(engine).undo.size();
        EXPECT_EQ(outcome("automate.newScript", {{"name", "x"}}),
                  "The stored scripts can't be read; nothing was changed.");
        EXPECT_EQ(outcome("automate.deleteScript", {{"name", "x"}}),
                  "The stored scripts can't be read; nothing was changed.");
        const auto& book = test::active(engine).workbook();
        // Searches the current workbook again instead of relying on the earlier reference, so it
        // would notice if a command had removed or rewritten the store.
        const auto kept = std::ranges::find_if(
            *book.names, [](const auto& n) { return n.name == kScriptStoreName; });
        ASSERT_NE(kept, book.names->end());
        EXPECT_EQ(kept->formula, formula);
        EXPECT_EQ(test::active(engine).undo.size(), undo);
        EXPECT_EQ(*run("automate.allScripts"), Json::array());
    }
}

TEST_F(ScriptCommands, VbaProjectIsListedLast) {
    model::Workbook book = model::Workbook::new_workbook();
    book.vba_project = model::SharedBytes(std::vector<std::uint8_t>(7, 1));
    // The workbook is swapped in before the script is added, since scripts are stored in the
    // active workbook and would be lost with the old one.
    test::active(engine).set_workbook(make_workbook_ptr(std::move(book)));
    script("Z", Json::array());
    const Json list = *run("automate.allScripts");
    ASSERT_EQ(list.size(), 2u);
    // In byte order "(VBA)" would come before "Z", so index 1 shows that the entry is appended
    // after the sorted scripts. The size is the project's length in bytes, the 7 given above.
    EXPECT_EQ(
        list[1],
        Json({{"name", "(VBA)"}, {"steps", 0}, {"kind", "vba"}, {"size", 7}, {"executed", false}}));
}

TEST_F(ScriptCommands, AWorkbookReadFromAFileWithAScriptRunsItOnlyWhenTrusted) {
    // `replace` is needed because this script runs successfully twice below; without it the second
    // run would fail on the macro saved by the first.
    script("Go",
           {{{"command", "macro.save"}, {"params", {{"name", "FromScript"}, {"replace", true}}}}});
    // Writes the workbook out and reads it back for a second engine. The script was trusted where
    // it was made, but the copy is listed as untrusted, so trust does not travel with the text.
    auto text = workbook_to_json(test::active(engine).workbook());
    ASSERT_TRUE(text);
    auto read = workbook_from_json(text->joined());
    ASSERT_TRUE(read) << read.error().text();
    Engine opened;
    opened.add_document(Document(std::move(*read), "Book2", std::nullopt, true));
    auto go = [&](Json params) {
        params["name"] = "Go";
        auto result = run_command(opened, "automate.runScript", params);
        return result ? result->dump() : result.error().text();
    };
    const std::string refusal =
        "invalid parameters for `automate.runScript`: scripts in this workbook came from a file "
        "and "
        "are disabled; trust the workbook first (Trust Scripts in View \u203A Macros, Alt+F8; "
        "`automate.trustScripts`; or `trusted: true`)";
    EXPECT_EQ(go(Json::object()), refusal);
    // Only the boolean true lifts the refusal. The string "yes" is treated as if nothing had been
    // passed.
    EXPECT_EQ(go({{"trusted", "yes"}}), refusal);
    EXPECT_EQ((*run_command(opened, "automate.allScripts", {}))[0]["trusted"], false);
    EXPECT_EQ(go({{"trusted", true}}), R"({"ran":1})");
    EXPECT_EQ(go(Json::object()), refusal);  // once only
    // This command is stricter than runScript about `trusted`: an explicit null is an error, while
    // leaving it out, as below, means true.
    EXPECT_EQ(run_command(opened, "automate.trustScripts", {{"trusted", nullptr}}).error().text(),
              "invalid parameters for `automate.trustScripts`: `trusted` must be true or false");
    // The trusted run above has already changed this document, so the state is noted here and
    // compared, not expected to be empty or unedited.
    const std::size_t undo = opened.documents[0].undo.size();
    const bool edited = opened.documents[0].edited();
    EXPECT_EQ(*run_command(opened, "automate.trustScripts", {}), Json({{"trusted", true}}));
    // Trusting never touches the workbook or its undo history.
    EXPECT_EQ(opened.documents[0].undo.size(), undo);
    EXPECT_EQ(opened.documents[0].edited(), edited);
    EXPECT_EQ(go(Json::object()), R"({"ran":1})");
    // Trust can be taken back, and the next run without `trusted: true` is refused again.
    EXPECT_EQ(*run_command(opened, "automate.trustScripts", {{"trusted", false}}),
              Json({{"trusted", false}}));
    EXPECT_EQ(go(Json::object()), refusal);
}

TEST_F(ScriptCommands, StepsThatReachOutsideAreRefusedBeforeAnyRuns) {
    // Some steps are refused for the command itself, others only for carrying a `path`. The
    // presence of the key is what counts: a `path` of 1 or null is refused too.
    const struct {
        Json step;
        std::string error;
    } cases[] = {
        {{{"command", "file.save"}},
         "scripts can't run `file.save`: it reaches outside the workbook"},
        {{{"command", "link.open"}},
         "scripts can't run `link.open`: it reaches outside the workbook"},
        {{{"command", "window.activate"}},
         "scripts can't run `window.activate`: it reaches outside the workbook"},
        {{{"command", "view.newWindow"}},
         "scripts can't run `view.newWindow`: it reaches outside the workbook"},
        {{{"command", "automate.newScript"}, {"params", {{"path", 1}}}},
         "scripts can't pass a file `path` to `automate.newScript`"},
        {{{"command", "data.fromTextCsv"}, {"params", {{"path", nullptr}}}},
         "scripts can't pass a file `path` to `data.fromTextCsv`"},
    };
    for (const auto& c : cases) {
        Json steps = Json::array();
        // Nine valid steps come before the forbidden one. If steps were checked only as they ran,
        // M0 to M8 would be saved before the refusal and the macro count would rise by nine.
        for (int i = 0; i < 9; ++i) steps.push_back(save_step("M" + std::to_string(i)));
        steps.push_back(c.step);
        // Stores under the same name on each pass, which replaces the previous script "S".
        script("S", steps);
        const std::size_t before = macro_count();
        EXPECT_EQ(outcome("automate.runScript", {{"name", "S"}}),
                  "invalid parameters for `automate.runScript`: " + c.error);
        EXPECT_EQ(macro_count(), before);
    }
    script("Zoom", {{{"command", "view.zoom"}}});
    // Passes the check; the command itself is not built yet.
    EXPECT_NE(outcome("automate.runScript", {{"name", "Zoom"}}).find("view.zoom"),
              std::string::npos);
}

TEST_F(ScriptCommands, RunIsOneUndoStepAndStopsAtAFailingStep) {
    script("Three", {save_step("A"), save_step("B"), save_step("C")});
    Document& doc = test::active(engine);
    const std::size_t undo = doc.undo.size();
    EXPECT_EQ(*run("automate.runScript", {{"name", "Three"}}), Json({{"ran", 3}}));
    EXPECT_EQ(macro_count(), 3u);
    // Three steps add one undo entry, not three. ASSERT is used because the lines below read the
    // last entry.
    ASSERT_EQ(doc.undo.size(), undo + 1);
    EXPECT_EQ(doc.undo.entries().back().label, "Run Script");
    // The entry holds the workbook as it was before the run, hence no macros in it.
    EXPECT_TRUE(doc.undo.entries().back().workbook->macros->empty());

    // D and E are saved, then A fails because the script "Three" already saved it. F and the steps
    // after it are never reached, and the finished steps are not rolled back, so the count goes
    // from 3 to 5.
    script("Fails", {save_step("D"),
                     save_step("E"),
                     save_step("A"),
                     save_step("F"),
                     {{"command", "automate.runScript"}},
                     7});
    EXPECT_EQ(outcome("automate.runScript", {{"name", "Fails"}}),
              "A macro called 'A' already exists. Pass `replace: true` to replace it.");
    EXPECT_EQ(macro_count(), 5u);  // D and E stay

    // A runScript step inside a script is skipped without an error and not counted, so a script
    // that names itself cannot recurse.
    script("Skips", {{{"command", "automate.runScript"}, {"params", {{"name", "Skips"}}}}});
    EXPECT_EQ(*run("automate.runScript", {{"name", "Skips"}}), Json({{"ran", 0}}));
    // A step that is not an object passes the check made before the run. It is then run with an
    // empty command name, which gives the error below.
    script("Junk", {7});
    EXPECT_EQ(outcome("automate.runScript", {{"name", "Junk"}}), "unknown command ``");
}

TEST_F(ScriptCommands, RunsAtMostTheFirstHundredThousandSteps) {
    Json steps = Json::array();
    // Fills the script to exactly the limit with a command that saves nothing, so the one
    // macro.save placed after it is the only step that could change the macro count.
    for (std::size_t i = 0; i < kScriptStepsMax; ++i) steps.push_back({{"command", "macro.list"}});
    steps.push_back(save_step("TooFar"));
    script("Long", std::move(steps));
    // Steps past the limit are dropped without an error: the run reports 100000, and "TooFar" is
    // never saved.
    EXPECT_EQ(*run("automate.runScript", {{"name", "Long"}}), Json({{"ran", 100000}}));
    EXPECT_EQ(macro_count(), 0u);
}

TEST_F(ScriptCommands, RecordActionsSavesTheJournalSinceTheMark) {
    // Stopping when nothing is being recorded is not an error and does not start a recording.
    EXPECT_EQ(*run("automate.recordActions", {{"stop", true}}), Json({{"recording", false}}));
    // Read just before recording starts, because this journal length becomes part of the default
    // script name: with 4 entries the script would be "Script 4".
    const std::size_t start = engine.journal.entries.size();
    EXPECT_EQ(*run("automate.recordActions"), Json({{"recording", true}}));
    ASSERT_TRUE(run("macro.save", {{"name", "One"}}));
    // Run in the middle of the recording to show that it is left out: the saved script has 2
    // steps, the save and the rename, not 3.
    ASSERT_TRUE(run("automate.trustScripts"));
    ASSERT_TRUE(run("macro.rename", {{"name", "One"}, {"to", "Two"}}));
    const std::string name = "Script " + std::to_string(start);
    // Without parameters the command is a toggle, so this second call stops the recording and
    // saves it.
    EXPECT_EQ(*run("automate.recordActions"),
              Json({{"recording", false}, {"saved", name}, {"steps", 2}}));
    const Json scripts = *run("automate.allScripts");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]["name"], name);
    EXPECT_EQ(scripts[0]["steps"], 2);

    ASSERT_TRUE(run("automate.recordActions"));
    // A `name` given when stopping is used in place of the one built from the journal length.
    EXPECT_EQ((*run("automate.recordActions", {{"stop", true}, {"name", "Named"}}))["saved"],
              "Named");
}

TEST_F(ScriptCommands, StopActionRollsBackTheOldestGroupAndRunsOnlyOnItsOwn) {
    // With no undo group open there is nothing to stop, and the command says so without failing.
    EXPECT_EQ(*run("automate.stopAction"), Json({{"stopped", false}}));
    ASSERT_TRUE(engine.begin_undo_group("Debug"));
    ASSERT_TRUE(run("macro.save", {{"name", "Inside"}}));
    // The group is still open here, so stopping it takes back the macro saved inside it and the
    // count returns to 0.
    EXPECT_EQ(*run("automate.stopAction"), Json({{"stopped", true}}));
    EXPECT_EQ(macro_count(), 0u);

    engine.depth = 1;  // as when a script or macro runs it
    auto nested = run("automate.stopAction");
    // Put back before the ASSERT, which would leave the test at once on failure.
    engine.depth = 0;
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().text(),
              "command `automate.stopAction` is not available right now: Stop Action runs on its "
              "own, not as a step of a script or macro.");
}

TEST(FileAccessBlock, NestsAndLiftsOnEveryWayOut) {
    EXPECT_FALSE(file_access_blocked());
    {
        const FileAccessBlock outer;
        {
            const FileAccessBlock inner;
            EXPECT_TRUE(file_access_blocked());
        }
        // The inner block has ended but the outer one still holds, so blocks have to nest; a plain
        // flag cleared by the first destructor would fail here.
        EXPECT_TRUE(file_access_blocked());
    }
    EXPECT_FALSE(file_access_blocked());
    try {
        const FileAccessBlock block;
        // Unwinding destroys the block before the handler is entered, so the exception lifts it
        // just as a normal scope end does.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(file_access_blocked());
    // No block is active at this point: the function only builds the text for the path it is
    // given.
    EXPECT_EQ(file_access_blocked_message("/tmp/a.json"),
              "/tmp/a.json: scripts, and macro steps without the permission, can't read or write "
              "files");
}

}  // namespace
}  // namespace calvix::engine
