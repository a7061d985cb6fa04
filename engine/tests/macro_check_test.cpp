// engine/tests/macro_check_test.cpp — "macro.check": the report of a run that
// would go ahead, the problems of each stage in its place, the pass counts
// of the limits, and a workbook, history and engine left as they were.
#include "engine/macros/run/macro_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/tests/temp_folder.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Saves macros, runs "macro.check" on them and compares the JSON report, then looks at the
// workbook and engine for traces. A macro that would not run is still a successful check: the
// report has "ok" false and lists "errors", with "problems" beside them. Only when the command
// itself fails does the helper fail the test, and it then returns a null value. The check goes
// through stages, from the parameters and inputs to a dry run that is rolled back, and an early
// problem keeps the later stages out of the report.
struct MacroCheck : MacroRuns {
    Json check(Json params) {
        auto result = run("macro.check", std::move(params));
        EXPECT_TRUE(result) << result.error().text();
        return result ? *result : Json();
    }
};

TEST_F(MacroCheck, AFreeRunIsOkAndLeavesNoTrace) {
    save({{"name", "Out"}, {"steps", {set_cell("C1", 1), set_cell("C2", 2)}}});
    const std::size_t undo = undo_length();
    const std::size_t journal = engine.journal.entries.size();
    // Kept to compare by identity: after the check the document must hold this same workbook, not
    // an equal one rebuilt by undoing.
    const auto workbook = test::active(engine).workbook_ptr();
    // The macro is found without regard to case, and the report gives the name as saved.
    const Json report = check({{"name", "out"}});
    EXPECT_EQ(
        report.dump(),
        R"({"conflicts":0,"footprint":{"objectsAdded":0,"objectsChanged":0,"objectsRemoved":0,)"
        R"("sheets":[{"bounds":"C1:C2","cells":["C1:C2"],"changed":2,"conflictCount":0,)"
        R"("conflicts":[],"sheet":"Sheet1"}],"sheetsAdded":[],"sheetsRemoved":[]},)"
        R"("inputs":{},"macro":"Out","ok":true,"onConflict":"ask"})");
    EXPECT_TRUE(test::active(engine).workbook_ptr().same(workbook));
    EXPECT_EQ(undo_length(), undo);
    EXPECT_LE(engine.journal.entries.size(), journal + 1);  // the check's own entry at most
    // A trial left open would make the engine treat later commands as part of it, so the depth
    // must be back at 0.
    EXPECT_EQ(engine.trial_depth, 0u);
    EXPECT_EQ(text(0, 2), "");
}

TEST_F(MacroCheck, ProblemsOfEachStage) {
    // The two cells that "Out" writes hold data, so a run of it meets two conflicts.
    ASSERT_TRUE(run("cell.set", {{"cell", "C1"}, {"value", "old"}}));
    ASSERT_TRUE(run("cell.set", {{"cell", "C2"}, {"value", "old"}}));
    save({{"name", "Out"}, {"steps", {set_cell("C1", 1), set_cell("C2", 2)}}});
    // The third step is an unknown command. The first two succeed in the dry run, which shows that
    // the failure is found by running and that their writes are taken back.
    save(
        {{"name", "Fails"}, {"steps", {set_cell("E1", 1), set_cell("E2", 2), command("no.such")}}});
    // A Stop step that rolls back leaves nothing done, so it is reported as a problem although no
    // command failed.
    save({{"name", "Halts"},
          {"steps",
           {set_cell("E1", 1), {{"type", "stop"}, {"message", "No."}, {"rollback", true}}}}});
    // With no steps at all, the only thing that can go wrong here is the input, which must be one
    // cell.
    save({{"name", "Takes"},
          {"inputs", {{{"name", "Data"}, {"kind", "cell"}}}},
          {"steps", Json::array()}});
    struct Case {
        Json params;
        std::vector<std::string> errors;  // empty: ok
        const char* conflict_policy;
    };
    // An unknown policy is reported as "ask". The bad time limit shows that parameters come first:
    // its case lists that one error and not the conflicts on C1:C2.
    const Case cases[] = {
        {{{"name", "Out"}},
         {"It would write over cells that hold data (C1:C2 on Sheet1); the run asks first."},
         "ask"},
        {{{"name", "Out"}, {"onConflict", "fail"}},
         {"It would write over cells that hold data (C1:C2 on Sheet1)."},
         "fail"},
        {{{"name", "Out"}, {"overwrite", true}}, {}, "overwrite"},
        {{{"name", "Out"}, {"onConflict", "bogus"}},
         {"onConflict must be ask, fail, overwrite, shiftDown or shiftRight, not 'bogus'."},
         "ask"},
        {{{"name", "Out"}, {"timeLimit", -1}},
         {"Macro 'Out': `timeLimit` must be a number of seconds above 0."},
         "ask"},
        {{{"name", "Fails"}}, {"Step 3 (no.such): "}, "ask"},
        {{{"name", "Halts"}}, {"A Stop step ends the run and rolls it back: No."}, "ask"},
        {{{"name", "Takes"}, {"inputs", "A1:A2"}},
         {"Macro 'Takes' can't run on these inputs. Data must be a single cell; A1:A2 is 2 "
          "cells."},
         "ask"},
    };
    for (const Case& c : cases) {
        const Json report = check(c.params);
        SCOPED_TRACE(c.params.dump());
        EXPECT_EQ(report["ok"], c.errors.empty());
        EXPECT_EQ(report["onConflict"], c.conflict_policy);
        if (c.errors.empty()) {
            EXPECT_FALSE(report.contains("errors"));
            // Overwriting allows the conflicts but does not hide them, so both cells are still
            // counted.
            EXPECT_EQ(report["conflicts"], 2);
            continue;
        }
        ASSERT_TRUE(report.contains("errors")) << report.dump();
        ASSERT_EQ(report["errors"].size(), 1u) << report.dump();
        // Only the start is compared, because the text after "Step 3 (no.such): " comes from the
        // command's own error.
        EXPECT_TRUE(report["errors"][0].get<std::string>().starts_with(c.errors[0]))
            << report["errors"][0];
    }
    // Problems found before the dry run leave out what only it gives.
    const Json early = check({{"name", "Out"}, {"onConflict", "bogus"}});
    EXPECT_FALSE(early.contains("inputs"));
    EXPECT_FALSE(early.contains("footprint"));
    // The old value in C1 and the empty E1 show that no trial in the loop left its writes behind.
    EXPECT_EQ(text(0, 2), "old");
    EXPECT_EQ(text(0, 4), "");
}

// Beside "errors", "problems" gives each problem's text with the step it
// is about, taken from the error's data: a dry run that fails in a nested
// step, a refused step, and problems that name no step (also when their
// words read "Step ...").
TEST_F(MacroCheck, ProblemsNameTheirStepAsData) {
    // Gives the first step a conflict, so that this one check reports both a failed step and a
    // conflict.
    ASSERT_TRUE(run("cell.set", {{"cell", "E1"}, {"value", "old"}}));
    // The path 2.1.then.1 reads: step 2 is the repeat, its body's step 1 is the if, and the first
    // step of the "then" branch fails. B5 is empty, so that branch is taken.
    save({{"name", "Nested"},
          {"steps",
           {set_cell("E1", 1),
            {{"type", "repeat"},
             {"over", "A1:A2"},
             {"body",
              {{{"type", "if"},
                {"cell", "B5"},
                {"op", "empty"},
                {"then", {command("no.such")}}}}}}}}});
    const Json nested = check({{"name", "Nested"}});
    ASSERT_TRUE(nested.contains("errors")) << nested.dump();
    const Json& errors = nested["errors"];
    ASSERT_EQ(errors.size(), 2u) << nested.dump();
    EXPECT_TRUE(errors[0].get<std::string>().starts_with("Step 2.1.then.1 (no.such): "))
        << errors[0];
    EXPECT_EQ(errors[1],
              "It would write over cells that hold data (E1 on Sheet1); the run asks first.");
    // The conflict concerns the run as a whole, so its entry has no "step" key at all rather than
    // an empty one.
    EXPECT_EQ(nested["problems"], Json::array({{{"message", errors[0]}, {"step", "2.1.then.1"}},
                                               {{"message", errors[1]}}}));
    EXPECT_EQ(nested["footprint"]["error"]["step"], "2.1.then.1");

    // The refused step is the second one in the "else" branch of step 1, which gives the path
    // 1.else.2.
    save({{"name", "Undoes"},
          {"steps",
           {{{"type", "if"},
             {"cell", "A1"},
             {"op", "empty"},
             {"else", {set_cell("C1", 1), command("edit.undo")}}}}}});
    const Json refused = check({{"name", "Undoes"}});
    const std::string text =
        "Macro 'Undoes' can't run. Step 1.else.2 (edit.undo) can't run in a macro: a macro is "
        "undone as one step after it runs.";
    EXPECT_EQ(refused["errors"], Json::array({text}));
    EXPECT_EQ(refused["problems"], Json::array({{{"message", text}, {"step", "1.else.2"}}}));
    EXPECT_EQ(refused["ok"], false);

    // Both the macro's name and the stop message look like step numbers, so a path read out of the
    // text would show up here.
    save({{"name", "Step 2"},
          {"steps", {{{"type", "stop"}, {"message", "Step 1: no."}, {"rollback", true}}}}});
    const Json stopped = check({{"name", "Step 2"}});
    const std::string stop_text = "A Stop step ends the run and rolls it back: Step 1: no.";
    EXPECT_EQ(stopped["errors"], Json::array({stop_text}));
    EXPECT_EQ(stopped["problems"], Json::array({{{"message", stop_text}}}))
        << "no step is read out of the words";
    const Json bogus = check({{"name", "Step 2"}, {"onConflict", "bogus"}});
    EXPECT_EQ(bogus["problems"], Json::array({{{"message", bogus["errors"][0]}}}));

    save({{"name", "Fine"}, {"steps", {set_cell("G1", 1)}}});
    const Json fine = check({{"name", "Fine"}});
    EXPECT_EQ(fine["ok"], true);
    // Without problems both keys are left out, so a caller must test for them before reading.
    EXPECT_FALSE(fine.contains("errors"));
    EXPECT_FALSE(fine.contains("problems"));
}

TEST_F(MacroCheck, ShiftingIsTriedOutAndInputsInTheWayAreNamed) {
    ASSERT_TRUE(run("cell.set", {{"cell", "B2"}, {"value", "old"}}));
    // The input has no "kind" and so accepts a range as well as a single cell.
    save({{"name", "Out"}, {"inputs", {{{"name", "Data"}}}}, {"steps", {set_cell("B2", 1)}}});
    // Making room at B2 by moving cells to the right would push row 2 along, and E2 is part of the
    // input E1:E10.
    const Json blocked =
        check({{"name", "Out"}, {"inputs", "E1:E10"}, {"onConflict", "shiftRight"}});
    EXPECT_EQ(blocked["errors"],
              Json::array({"Shifting the data would move Data (Sheet1!E1:E10). Run with "
                           "onConflict overwrite or fail, or make room first."}));
    // Moving column B down does not touch E1, so the shift is tried and the check passes with its
    // one conflict.
    const Json room = check({{"name", "Out"}, {"inputs", "E1"}, {"onConflict", "shiftDown"}});
    EXPECT_EQ(room["ok"], true) << room.dump();
    EXPECT_EQ(room["conflicts"], 1);
    // The shift happened only in the trial: the old value is back in B2, not one row lower.
    EXPECT_EQ(text(1, 1), "old");
    EXPECT_EQ(undo_length(), 3u);
}

TEST_F(MacroCheck, TheLimitsCountThePassesOfTheRealRun) {
    // With the step limit lowered to 1,000 (the runs' own is checked with
    // the runs), 400 counted steps: the Repeat, its 398 rows of one step
    // each, and the step that writes over B1. Two passes stay within the
    // limit, three do not.
    set_macro_step_limit(1'000);
    ASSERT_TRUE(run("cell.set", {{"cell", "B1"}, {"value", "old"}}));
    save({{"name", "Many"},
          {"steps",
           {{{"type", "repeat"},
             {"over", "A1:A398"},
             {"max", 100000},
             {"body", {command("cell.set", {{"cell", "row"}, {"value", 1}})}}},
            set_cell("B1", 2)}}});
    // Reporting takes the dry run and the real run into account: 2 x 400 = 800 steps, under 1,000,
    // so only the conflict is named.
    const Json ask = check({{"name", "Many"}, {"onConflict", "fail"}});
    EXPECT_EQ(ask["errors"], Json::array({"It would write over cells that hold data (A1:B1 on "
                                          "Sheet1)."}));
    // Shifting needs one more pass, and 3 x 400 = 1,200 is over the limit.
    const Json shifted = check({{"name", "Many"}, {"onConflict", "shiftRight"}});
    ASSERT_TRUE(shifted.contains("errors")) << shifted.dump().substr(0, 300);
    // The limit is looked for as the last error, since others may come before it.
    EXPECT_EQ(shifted["errors"].back(),
              "The run would execute more than 1000 steps, counting the check before it "
              "(400 here).");
}

TEST_F(MacroCheck, AMacroThatNeedsApprovalIsNotTriedOut) {
    const TempFolder temp;
    const auto path = temp.path / "tessary_macro_check.csv";
    // The macro declares the permission it needs, but declaring it is not the same as having it
    // approved.
    save({{"name", "Export"},
          {"permissions", {"file.exportCsv"}},
          {"steps", {command("file.exportCsv", {{"path", path.string()}})}}});
    // Even with "approve" set, the check approves nothing. It stops before the dry run, which
    // would have written the file, so the report has no footprint.
    const Json report = check({{"name", "Export"}, {"approve", true}});
    EXPECT_EQ(
        report.dump(),
        R"({"inputs":{},"macro":"Export","needsApproval":["runs file.exportCsv, which writes a file"],"ok":false,"onConflict":"ask"})");
    // No approval may be remembered either, or a later real run would go ahead without asking.
    EXPECT_TRUE(engine.approved_macros.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MacroCheck, TheTrialPutsBackWhatTheUndoGroupDoesNot) {
    // Steps that change the engine and the document beyond the workbook:
    // the clipboard, the selection and the ruler.
    save({{"name", "Busy"},
          {"steps",
           {command("selection.set", {{"range", "C3:D4"}}), command("edit.copy", {{"range", "A1"}}),
            command("view.ruler"), set_cell("B1", 1)}}});
    // Everything the steps could change outside the workbook is read before the check and compared
    // one by one after it.
    const std::size_t documents = engine.documents.size();
    const std::uint64_t active = engine.active_doc;
    const auto windows = engine.windows.size();
    const auto next_window = engine.next_window_id;
    const auto clipboard = engine.clipboard;
    const bool rulers = engine.rulers_hidden;
    const Selection selection = test::active(engine).selection;
    const std::size_t requests = engine.ui_requests.size();
    const Json report = check({{"name", "Busy"}});
    EXPECT_EQ(report["ok"], true) << report.dump();
    // The steps must really have run in the trial; had one failed early, the unchanged state below
    // would prove nothing.
    EXPECT_FALSE(report["footprint"].contains("error")) << report.dump();
    EXPECT_EQ(engine.documents.size(), documents);
    EXPECT_EQ(engine.active_doc, active);
    EXPECT_EQ(engine.windows.size(), windows);
    EXPECT_EQ(engine.next_window_id, next_window);
    EXPECT_EQ(engine.clipboard, clipboard);
    EXPECT_EQ(engine.rulers_hidden, rulers);
    EXPECT_EQ(test::active(engine).selection, selection);
    EXPECT_EQ(engine.ui_requests.size(), requests);
    EXPECT_EQ(engine.trial_depth, 0u);

    // Documents and windows made meanwhile are closed, and their numbers
    // given back.
    const std::uint64_t id = test::active(engine).id;
    // Tests the snapshot by itself, with changes made directly to the engine in place of a macro's
    // steps.
    const EngineSnapshot snapshot(engine, id);
    engine.document_by_id(id)->goto_recent.push_back("Z9");
    // A second document is opened, so the first is looked up by its id below and not as the active
    // one.
    test::open(engine, model::Workbook::new_workbook(), "Book2");
    engine.next_window_id += 3;
    // Must close the new document, reset the window counter and empty the list of recent places in
    // the document that stays.
    snapshot.restore(engine);
    EXPECT_EQ(engine.documents.size(), documents);
    EXPECT_EQ(engine.next_window_id, next_window);
    EXPECT_TRUE(engine.document_by_id(id)->goto_recent.empty());
}

// Objects are matched by id: a chart the steps delete is removed, a shape
// they insert is added, and one they move is changed.
TEST_F(MacroCheck, TheFootprintCountsObjectsAddedChangedAndRemoved) {
    ASSERT_TRUE(run("cell.set", {{"cell", "A1"}, {"value", 4}}));
    // The chart and the shape are made by real commands, because the steps need ids that exist
    // before the trial starts.
    const auto chart = run("insert.chart", {{"range", "A1"}});
    ASSERT_TRUE(chart) << chart.error().text();
    const auto shape = run("insert.shape", Json::object());
    ASSERT_TRUE(shape) << shape.error().text();
    // One existing object is deleted, one is moved and a new one is inserted. Compared by position
    // or by number, the loss of the chart and the new shape would cancel out.
    save({{"name", "Objects"},
          {"steps",
           {command("chart.delete", {{"chart", (*chart)["chart"]}}), command("insert.shape"),
            command("object.move", {{"kind", "shape"}, {"id", (*shape)["shape"]}, {"dx", 10}})}}});
    const Json footprint = check({{"name", "Objects"}})["footprint"];
    EXPECT_EQ(footprint["objectsAdded"], 1) << footprint.dump();
    EXPECT_EQ(footprint["objectsChanged"], 1) << footprint.dump();
    EXPECT_EQ(footprint["objectsRemoved"], 1) << footprint.dump();
}

}  // namespace
}  // namespace calvix::engine
