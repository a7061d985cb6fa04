// engine/tests/macro_debugger_test.cpp — "macro.debug": a session started,
// stepped, continued to breakpoints, run to a step and stopped, kept as one
// undo step or rolled back; the held documents, the stale session, the step
// preview, the change summary and "automate.stopAction".
#include "engine/macros/debug/macro_debugger.h"

#include <gtest/gtest.h>

#include "engine/json_format/macro_records.h"
#include "engine/macros/debug/debug_change_summary.h"
#include "engine/macros/debug/step_preview.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Without `rollback` the stop ends the run and keeps the changes made so far; with it they are
// undone. AFailedStepOrAStopEndsTheSession runs both.
Json stop_step(std::string message, bool rollback = false) {
    return {{"type", "stop"}, {"message", std::move(message)}, {"rollback", rollback}};
}

// Saves one macro, "Steps", that most session tests share. `debug` gives the raw result, while
// `ok` and `error` also check which way the call went and return its answer or its message.
struct MacroDebugger : MacroRuns {
    void SetUp() override {
        MacroRuns::SetUp();
        // B1..B4 set one by one, then a Repeat over three rows of column D.
        save({{"name", "Steps"},
              {"steps",
               {set_cell("B1", 1),
                set_cell("B2", 2),
                {{"type", "repeat"},
                 {"over", "D1:D3"},
                 {"body", {command("cell.set", {{"cell", "row"}, {"value", "r"}})}}},
                set_cell("B3", 3),
                set_cell("B4", 4)}}});
    }
    CommandResult debug(Json params) { return run("macro.debug", std::move(params)); }
    // A refused call fails the test but doesn't end it: the caller gets a null value and goes on.
    Json ok(Json params) {
        auto result = debug(std::move(params));
        EXPECT_TRUE(result) << result.error().text();
        return result ? *result : Json();
    }
    // An unexpected success is reported here and returns an empty text, so the caller's comparison
    // fails as well.
    std::string error(Json params) {
        auto result = debug(std::move(params));
        EXPECT_FALSE(result);
        return result ? "" : result.error().text();
    }
};

TEST_F(MacroDebugger, StepsPauseBetweenStepsAndStopKeepsOneUndoStep) {
    const std::size_t undo = undo_length();
    // A start pauses before step 1 with nothing executed, which is why `lastParams` is still null.
    // The macro is found without regard to case.
    Json paused = ok({{"action", "start"}, {"name", "steps"}, {"overwrite", true}});
    EXPECT_EQ(paused["state"], "paused");
    EXPECT_EQ(paused["current"]["step"], "1");
    EXPECT_EQ(paused["executed"], 0);
    EXPECT_TRUE(paused["lastParams"].is_null());
    paused = ok({{"action", "step"}});
    EXPECT_EQ(paused["current"]["step"], "2");
    EXPECT_EQ(paused["atBreakpoint"], false);
    // `lastParams` belongs to the step just run, while `current` already describes the next one.
    EXPECT_EQ(paused["lastParams"], Json({{"cell", "B1"}, {"value", 1}}));
    EXPECT_EQ(paused["changed"], Json::array({"Sheet1!B1"}));
    EXPECT_EQ(paused["changedCells"], 1);
    // The change is in the workbook while the session is paused, not held back until the end. Row
    // and column count from 0, so this is B1.
    EXPECT_EQ(text(0, 1), "1");
    // Paused: the held document refuses edits but not queries.
    auto refused = run("cell.set", {{"cell", "Z1"}, {"value", 1}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(),
              CommandError::not_available("cell.set", "Finish or stop the macro first").text());
    // A step onto a Repeat pauses at its body's first step, with the
    // iteration.
    ok({{"action", "step"}});
    // The call before ran step 2; this one runs the Repeat itself, which counts as a step but
    // changes no cell.
    paused = ok({{"action", "step"}});
    EXPECT_EQ(paused["current"]["step"], "3.1");
    EXPECT_EQ(paused["current"]["iteration"], Json({{"at", 1}, {"of", 3}}));
    // The parameters are shown resolved for this iteration: `row` has become D1.
    EXPECT_EQ(paused["current"]["params"], Json({{"cell", "D1"}, {"value", "r"}}));

    const Json stopped = ok({{"action", "stop"}, {"keep", true}});
    EXPECT_EQ(stopped["state"], "stopped");
    EXPECT_EQ(stopped["kept"], true);
    // B1, B2 and the Repeat make three. The pause came before the body ran, so no cell of column D
    // is in the list of changes.
    EXPECT_EQ(stopped["executed"], 3);
    EXPECT_EQ(stopped["changed"], Json::array({"Sheet1!B1:B2"}));
    EXPECT_EQ(undo_length(), undo + 1);
    EXPECT_EQ(undo_labels(test::active(engine).undo).front(), "Run Macro: Steps");
    // One undo takes back what several separate debugger calls did, because the session was kept
    // as a single step.
    ASSERT_TRUE(run("edit.undo"));
    EXPECT_EQ(text(0, 1), "");
    EXPECT_EQ(error({{"action", "state"}}),
              "No macro is being debugged. Start one with action: start.");
}

TEST_F(MacroDebugger, BreakpointsRunToAndTheEndOfTheRun) {
    // With no `action` the call is a start. A breakpoint may be a text or a whole number, and both
    // are listed back as text.
    Json paused = ok({{"name", "Steps"}, {"overwrite", true}, {"breakpoints", {"3.1", 4}}});
    EXPECT_EQ(paused["breakpoints"], Json::array({"3.1", "4"}));
    paused = ok({{"action", "continue"}});
    EXPECT_EQ(paused["current"]["step"], "3.1");
    EXPECT_EQ(paused["atBreakpoint"], true);
    // A continue starting on a breakpoint runs past it to the next one.
    paused = ok({{"action", "continue"}});
    EXPECT_EQ(paused["current"]["step"], "3.1");
    // The path is the same but the iteration is the second: a breakpoint in a body stops the run
    // again when the Repeat comes round.
    EXPECT_EQ(paused["current"]["iteration"]["at"], 2);
    // The empty list replaces the breakpoints before the run goes on, so neither 3.1 in the third
    // iteration nor step 4 stops it. The target is trimmed, and stopping at it doesn't count as a
    // breakpoint.
    paused = ok({{"action", {{"runTo", {{"step", " 5 "}}}}}, {"breakpoints", Json::array()}});
    EXPECT_EQ(paused["current"]["step"], "5");
    EXPECT_EQ(paused["atBreakpoint"], false);
    const Json finished = ok({{"action", "continue"}});
    EXPECT_EQ(finished["state"], "finished");
    // Two cells, the Repeat, three iterations of its body and two more cells: 2 + 1 + 3 + 2 = 8.
    // The Repeat changes nothing itself, which leaves 7 changed cells.
    EXPECT_EQ(finished["executed"], 8);
    EXPECT_EQ(finished["changedCells"], 7);
    EXPECT_EQ(text(3, 1), "4");
    // Reaching the end drops the session without a stop call.
    EXPECT_FALSE(engine.macro_run);
}

TEST_F(MacroDebugger, AFailedStepOrAStopEndsTheSession) {
    save({{"name", "Fails"}, {"steps", {set_cell("B1", 1), command("no.such")}}});
    save({{"name", "Halts"}, {"steps", {set_cell("B1", 1), stop_step("Enough.", true)}}});
    save({{"name", "Keeps"}, {"steps", {set_cell("B1", 1), stop_step("Done.")}}});
    ok({{"name", "Fails"}, {"overwrite", true}});
    // A failing step doesn't make the debugger call fail: the call succeeds and reports the state
    // "failed" with the path of the step.
    Json failed = ok({{"action", "continue"}});
    EXPECT_EQ(failed["state"], "failed");
    EXPECT_EQ(failed["error"]["step"], "2");
    EXPECT_TRUE(failed["message"].get<std::string>().ends_with(" Nothing was changed."));
    // Step 1 had set B1 before step 2 failed, so an empty cell shows the rollback.
    EXPECT_EQ(text(0, 1), "");
    EXPECT_FALSE(engine.macro_run);

    ok({{"name", "Halts"}, {"overwrite", true}});
    Json halted = ok({{"action", "continue"}});
    // Comparing the whole object also shows that a rolled-back stop lists no `changed`. `executed`
    // is 2 because the stop step itself counts.
    EXPECT_EQ(halted, Json({{"executed", 2},
                            {"kept", false},
                            {"macro", "Halts"},
                            {"message", "Nothing was changed."},
                            {"state", "stopped"},
                            {"stopped", "Enough."}}));
    EXPECT_EQ(text(0, 1), "");

    // Measured after the two rolled-back sessions, so the one new step can only come from "Keeps".
    const std::size_t undo = undo_length();
    ok({{"name", "Keeps"}, {"overwrite", true}});
    Json kept = ok({{"action", "continue"}});
    // A stop step without rollback keeps the changes although no `keep` was passed.
    EXPECT_EQ(kept["kept"], true);
    EXPECT_EQ(kept["changed"], Json::array({"Sheet1!B1"}));
    EXPECT_EQ(text(0, 1), "1");
    EXPECT_EQ(undo_length(), undo + 1);
}

TEST_F(MacroDebugger, ParametersAreCheckedBeforeAnythingChanges) {
    EXPECT_EQ(error({{"action", "state"}}),
              "No macro is being debugged. Start one with action: start.");
    // Empty parameters mean a start, so the name is what is missing.
    EXPECT_EQ(error(Json::object()), CommandError::invalid("macro.debug", "missing `name`").text());
    // Opens a session with a known position and breakpoint, so the refusals below can be shown to
    // leave both alone.
    ok({{"name", "Steps"}, {"overwrite", true}, {"breakpoints", {"2"}}});
    struct Case {
        Json params;
        const char* message;
    };
    // Several cases pair a valid `step` action with one bad parameter; if the checks came after
    // the step, the session would have moved. An unknown action is quoted only when it is text.
    // Path 3.2 is refused because the body of step 3 has one step, and 10,001 breakpoints are one
    // over the limit.
    const Case cases[] = {
        {{{"action", "jump"}},
         "`action` must be start, step, continue, runTo, stop or state, not 'jump'"},
        {{{"action", 3}}, "`action` must be start, step, continue, runTo, stop or state"},
        {{{"action", "runTo"}, {"step", 2.5}},
         "`runTo` needs `step`: the path of the step to stop at"},
        {{{"action", "runTo"}, {"step", "9"}}, "macro 'Steps' has no step 9"},
        {{{"action", "step"}, {"breakpoints", "3"}}, "`breakpoints` must be a list of step paths"},
        {{{"action", "step"}, {"breakpoints", {true}}},
         "a breakpoint is a step path such as \"3\" or \"2.1\""},
        {{{"action", "step"}, {"breakpoints", {"3.2"}}},
         "macro 'Steps' has no step 3.2 for a breakpoint"},
        {{{"action", "step"}, {"keep", "yes"}}, "`keep` must be true or false"},
        {{{"action", "step"}, {"breakpointsOnly", 1}}, "`breakpointsOnly` must be true or false"},
        {{{"action", "step"}, {"breakpoints", Json(std::vector<std::string>(10'001, "1"))}},
         "`breakpoints` lists 10001 steps; at most 10000 can be set"},
    };
    // The parameters are cut to 80 characters in the failure text because one case lists 10,001
    // breakpoints.
    for (const Case& c : cases)
        EXPECT_EQ(error(c.params), CommandError::invalid("macro.debug", c.message).text())
            << c.params.dump().substr(0, 80);
    // Nothing moved: still paused at step 1 with the first breakpoints.
    const Json state = ok({{"action", "state"}});
    EXPECT_EQ(state["current"]["step"], "1");
    EXPECT_EQ(state["breakpoints"], Json::array({"2"}));
    // A second start is refused even for the same macro; it doesn't restart the session.
    EXPECT_EQ(error({{"action", "start"}, {"name", "Steps"}}),
              "Macro 'Steps' is being debugged. Stop it first.");
    // Exactly 10,000 entries are accepted, and repeated paths collapse into one. Even `state`
    // takes new breakpoints.
    const Json many =
        ok({{"action", "state"}, {"breakpoints", Json(std::vector<std::string>(10'000, "1"))}});
    EXPECT_EQ(many["breakpoints"], Json::array({"1"}));
    // A stop without `keep` rolls back, and the answer then has no `changed` list.
    const Json dropped = ok({{"action", "stop"}});
    EXPECT_EQ(dropped["kept"], false);
    EXPECT_EQ(dropped["message"], "Nothing was changed.");
    EXPECT_FALSE(dropped.contains("changed"));
}

TEST_F(MacroDebugger, AStartThatWouldOverwriteAsksAndLeavesNoSession) {
    // Step 2 of the macro writes to B2, so a start without `overwrite` now has something to ask
    // about.
    ASSERT_TRUE(run("cell.set", {{"cell", "B2"}, {"value", "old"}}));
    auto asked = debug({{"name", "Steps"}});
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error().kind(), CommandError::Kind::Confirm);
    // The question must leave neither a session nor an open undo group behind, or the document
    // would stay held while the user decides.
    EXPECT_FALSE(engine.macro_run);
    EXPECT_TRUE(engine.undo_groups.empty());
    // Every step disabled: the run ends at once.
    save({{"name", "Idle"}, {"steps", {{{"type", "stop"}, {"message", "x"}, {"enabled", false}}}}});
    // With no step to pause at, the start itself reports "finished", and there is no session left
    // to stop.
    const Json idle = ok({{"name", "Idle"}});
    EXPECT_EQ(idle["state"], "finished");
    EXPECT_EQ(idle["executed"], 0);
    EXPECT_FALSE(engine.macro_run);
}

TEST_F(MacroDebugger, TheTimeLimitCountsExecutionOnly) {
    ok({{"name", "Steps"}, {"overwrite", true}, {"timeLimit", 1}});
    // The clock moves between two calls, while no step is running. If the pause counted, the next
    // step would run into the time limit.
    fake_now_value += std::chrono::hours(2);  // a long pause
    const Json paused = ok({{"action", "step"}});
    EXPECT_EQ(paused["state"], "paused") << paused.dump();
    ok({{"action", "stop"}});
}

TEST_F(MacroDebugger, TheSessionEndsWithItsDocumentItsGroupOrStopAction) {
    // Stop Action rolls the session back and says so.
    ok({{"name", "Steps"}, {"overwrite", true}});
    // One step is run first, so that B1 holds a value for Stop Action to take back.
    ok({{"action", "step"}});
    auto stopped = run("automate.stopAction");
    ASSERT_TRUE(stopped) << stopped.error().text();
    EXPECT_EQ((*stopped)["macro"], "Steps");
    EXPECT_EQ((*stopped)["message"],
              "Macro 'Steps', which was being debugged, was stopped and rolled back. Nothing was "
              "changed.");
    EXPECT_EQ(text(0, 1), "");
    EXPECT_FALSE(engine.macro_run);

    // A group closed elsewhere: the next debugger call names the stale
    // session, other commands just go on.
    ok({{"name", "Steps"}, {"overwrite", true}});
    // Both are checked because the next line reads through them.
    ASSERT_TRUE(engine.macro_run && engine.macro_run->undo_group);
    // Closing the group on the engine goes behind the debugger's back: `macro_run` is still set
    // but no longer matches an open group.
    ASSERT_TRUE(engine.cancel_undo_group(*engine.macro_run->undo_group));
    EXPECT_EQ(error({{"action", "step"}}),
              "Macro 'Steps' was no longer being debugged: its undo group had been closed outside "
              "the debugger, so nothing was kept or rolled back.");
    // Reporting the stale session also clears it, so the message comes once and a new start is
    // possible.
    EXPECT_FALSE(engine.macro_run);
    ok({{"name", "Steps"}, {"overwrite", true}});
    ASSERT_TRUE(engine.cancel_undo_group(*engine.macro_run->undo_group));
    // The same kind of edit is refused while a live session is paused. Here the session is stale,
    // so the edit goes through and clears it.
    EXPECT_TRUE(run("cell.set", {{"cell", "Z1"}, {"value", 1}}));
    EXPECT_FALSE(engine.macro_run);

    // Closing the session's document drops the session.
    ok({{"name", "Steps"}, {"overwrite", true}});
    // The document is removed without a stop, so the session has to be dropped along with it.
    engine.remove_document(engine.active_doc);
    EXPECT_FALSE(engine.macro_run);
}

TEST_F(MacroDebugger, ARollbackKeepsTheUserCommandsBetweenActionsInTheJournal) {
    // The journal lists commands that ran; a rollback puts the workbook back
    // but must not cut the journal to its length at the start, which would
    // lose what the user did while the session was paused.
    ok({{"name", "Steps"}, {"overwrite", true}});
    ok({{"action", "step"}});
    // A paused session refuses cell edits but lets a change of selection through, so the journal
    // can gain user entries between two steps.
    ASSERT_TRUE(run("selection.set", {{"range", "F9"}}));
    // Taken right after the user's command, so its entry is at `journaled - 1` whatever is added
    // later.
    const std::size_t journaled = engine.journal.entries.size();
    ok({{"action", "step"}});
    const Json stopped = ok({{"action", "stop"}});
    EXPECT_EQ(stopped["kept"], false);
    EXPECT_EQ(text(0, 1), "");
    // A length below this would mean that the rollback had cut the journal; the check also guards
    // the index that follows.
    ASSERT_GE(engine.journal.entries.size(), journaled);
    const JournalEntry& user = engine.journal.entries[journaled - 1];
    EXPECT_EQ(user.id, "selection.set");
    // Depth 0 marks a command run on its own, not from inside another one.
    EXPECT_EQ(user.depth, 0u);
    EXPECT_EQ(user.params.get(), Json({{"range", "F9"}}));
}

TEST_F(MacroDebugger, RefusedInsideAnotherCommand) {
    // A macro's own policy refuses the step before it runs; a script's
    // command reaches the debugger at depth 2, which refuses it there.
    save({{"name", "Nested"}, {"steps", {command("macro.debug", {{"action", "state"}})}}});
    EXPECT_FALSE(run_macro("Nested"));
    // The depth is set by hand and `debug_action` called directly, which gets past the macro
    // policy and reaches the debugger's own check.
    engine.depth = 2;
    auto nested = debug_action(engine, Json{{"action", "state"}});
    // Put back before the ASSERT, which could leave the test early.
    engine.depth = 0;
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().text(),
              CommandError::not_available(
                  "macro.debug",
                  "The macro debugger runs on its own, not as a step of a script or macro.")
                  .text());
}

TEST(StepPreview, ReferencesAreResolvedAndClipped) {
    Engine engine;
    test::open(engine, model::Workbook::new_workbook());
    // The two cells make the used area B2:D9, to which the preview clips whole-column references.
    for (const char* cell : {"B2", "D9"})
        ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"value", 1}}));
    const model::Workbook& book = test::active(engine).workbook();
    struct Case {
        Json step;
        Json expected;
    };
    // The preview of A:C becomes B2:C9: column A lies outside the used area, and the rows run from
    // 2 to 9. Objects are compared whole, so `note` must appear just where the step has one.
    const Case cases[] = {
        {{{"type", "repeat"}, {"over", "A:C"}, {"of", "columns"}, {"body", Json::array()}},
         {{"breakpoint", false},
          {"kind", "repeat"},
          {"of", "columns"},
          {"over", "B2:C9"},
          {"step", "1"}}},
        {{{"type", "if"}, {"cell", "C3"}, {"op", "empty"}, {"note", "look"}},
         {{"breakpoint", false}, {"cell", "C3"}, {"kind", "if"}, {"note", "look"}, {"step", "1"}}},
        {{{"type", "stop"}, {"message", "Bye"}, {"breakpoint", true}},
         {{"breakpoint", true}, {"kind", "stop"}, {"message", "Bye"}, {"step", "1"}}},
    };
    for (const Case& c : cases) {
        interp::MacroRunRequest request;
        auto macro = macro_from_json_value(Json{{"name", "P"}, {"steps", {c.step}}});
        ASSERT_TRUE(macro) << c.step.dump();
        request.macro = *macro;
        // The run is built but not advanced, so the preview describes step 1.
        const interp::MacroRun run(request, false);
        EXPECT_EQ(step_preview(run, book), c.expected);
    }
    interp::MacroRunRequest request;
    // The step is well formed, so the macro can be read, but no Repeat surrounds it and `row` has
    // no cell to stand for.
    auto bad = macro_from_json_value(Json{
        {"name", "P"},
        {"steps", {{{"type", "command"}, {"id", "cell.set"}, {"params", {{"cell", "row"}}}}}}});
    ASSERT_TRUE(bad);
    request.macro = *bad;
    const Json preview = step_preview(interp::MacroRun(request, false), book);
    // Parameters that can't be resolved give an error text in place of `params`; the preview
    // itself still succeeds.
    EXPECT_TRUE(preview.contains("paramsError")) << preview.dump();
    EXPECT_FALSE(preview.contains("params"));
}

TEST(DebugChangeSummary, SheetsAndRanges) {
    Engine engine;
    test::open(engine, model::Workbook::new_workbook());
    // Keeps the workbook as it is now for all comparisons below; the commands that follow must not
    // alter it.
    const WorkbookPtr before = test::active(engine).workbook_ptr();
    const std::uint64_t id = test::active(engine).id;
    EXPECT_TRUE(debug_change_summary(engine.documents, before, id).entries.empty());
    ASSERT_TRUE(run_command(engine, "sheet.rename", Json{{"name", "My Data"}}));
    ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", "A1"}, {"value", 1}}));
    ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", "A2"}, {"value", 1}}));
    const DebugChangeSummary summary = debug_change_summary(engine.documents, before, id);
    // The sheet is matched with its old self in spite of the new name. The rename comes ahead of
    // the cells, and a name with a space is quoted in the range.
    EXPECT_EQ(summary.entries,
              (std::vector<std::string>{"My Data (renamed from Sheet1)", "'My Data'!A1:A2"}));
    // The rename adds nothing to the count; only A1 and A2 do.
    EXPECT_EQ(summary.cells, 2u);
    // A sheet added under the freed name pairs with the old one by name; the
    // renamed sheet is then the new one.
    ASSERT_TRUE(run_command(engine, "home.insertSheet", Json::object()));
    // A new sheet is reported as one entry, without listing its cells A1 and A2.
    EXPECT_EQ(debug_change_summary(engine.documents, before, id).entries,
              (std::vector<std::string>{"My Data (new sheet)"}));
    // An id that no open document has gives an empty summary, not a failure.
    EXPECT_TRUE(debug_change_summary(engine.documents, before, id + 1000).entries.empty());
}

TEST(DebugChangeSummary, TheCacheGivesWhatAFullComparisonGives) {
    Engine engine;
    test::open(engine, model::Workbook::new_workbook());
    // Set before the snapshot, so B2 starts out equal on both sides and can later change and
    // change back.
    ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", "B2"}, {"value", 5}}));
    const WorkbookPtr before = test::active(engine).workbook_ptr();
    const std::uint64_t id = test::active(engine).id;
    DebugSummaryCache cache;
    // Covers cells that become different and cells that stop being so: A1 is set and then cleared
    // with null, and B2 goes from 5 to 6 and back. A cache that only added cells would go on
    // listing both.
    const std::pair<const char*, Json> edits[] = {{"A1", 1}, {"A2", 2},   {"B2", 6}, {"A1", Json()},
                                                  {"B2", 5}, {"C9", "x"}, {"A3", 3}};
    for (const auto& [cell, value] : edits) {
        ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"value", value}}));
        const DebugChangeSummary full = debug_change_summary(engine.documents, before, id);
        // The same cache is passed on through all the edits, so a mistake in one update would show
        // up in later comparisons with the full result.
        const DebugChangeSummary fast = debug_change_summary(engine.documents, before, id, &cache);
        EXPECT_EQ(fast.entries, full.entries) << cell;
        EXPECT_EQ(fast.cells, full.cells) << cell;
    }
    // Unchanged since the last call: the cached cells are used as they are.
    EXPECT_EQ(debug_change_summary(engine.documents, before, id, &cache).entries,
              (std::vector<std::string>{"Sheet1!A2:A3", "Sheet1!C9"}));
}

}  // namespace
}  // namespace calvix::engine
