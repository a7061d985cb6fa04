// engine/tests/macro_interpreter_test.cpp — macro runs through "macro.run"
// with the real runtime: command, Repeat, If and Stop steps, their labels,
// the limits, the policies and approvals, and the run put back on failure.
#include "engine/macros/run/macro_interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/cell_input.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/macros/run/if_condition.h"
#include "engine/macros/run/macro_dry_run.h"
#include "engine/macros/run/macro_run_entry.h"
#include "engine/tests/engine_fixture.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

TEST_F(MacroRuns, RepeatIfAndStopRunInOrderAsOneUndoStep) {
    // Inside the body, "row" stands for the part of A1:A3 the current pass is on. A1 holds 7, so
    // the first pass takes the else branch and writes B2; A2 and A3 are empty and are filled.
    save({{"name", "Fill"},
          {"steps",
           {set_cell("B1", 1),
            {{"type", "repeat"},
             {"over", "A1:A3"},
             {"body",
              {{{"type", "if"},
                {"cell", "row"},
                {"op", "empty"},
                {"then", {command("cell.set", {{"cell", "row"}, {"value", "filled"}})}},
                {"else", {command("cell.set", {{"cell", "B2"}, {"value", "kept"}})}}}}}},
            {{"type", "stop"}, {"message", "Done."}},
            set_cell("B3", "never")}}});
    const std::size_t before = undo_length();
    // The macro is found although its name is given in lower case, and the result reports it as it
    // was saved.
    auto result = run_macro("fill");
    ASSERT_TRUE(result) << result.error().text();
    // The count of 9 is the write to B1, the Repeat itself, three passes of one If and one write,
    // and the Stop: 1 + 1 + 6 + 1. The step after the Stop isn't counted.
    EXPECT_EQ(result->dump(), R"({"inputs":{},"macro":"Fill","ran":9,"stopped":"Done."})");
    EXPECT_EQ(text(0, 0), "7");
    EXPECT_EQ(text(1, 0), "filled");
    EXPECT_EQ(text(2, 0), "filled");
    EXPECT_EQ(text(1, 1), "kept");
    EXPECT_EQ(text(2, 1), "");
    // Five cell writes from one run add a single entry to the undo list.
    EXPECT_EQ(undo_length(), before + 1);
}

TEST_F(MacroRuns, FailuresPutTheWorkbookBackAndNameTheStep) {
    // A null message means that the text ends in words from the failing command, so just its start
    // is compared.
    struct Case {
        const char* name;
        Json steps;
        const char* message;
    };
    // In these cases a write to C1 comes before the failure, so there is something to put back.
    // The Repeat over 11 rows fails as step 2 itself, not as 2.1, because its limit is checked
    // before the body; the unknown command is step 1.2, the second step in the body of step 1.
    const Case cases[] = {
        {"If on a range",
         {set_cell("C1", 1), {{"type", "if"}, {"cell", "A1:B2"}, {"op", "eq"}, {"value", 1}}},
         "Macro 'If on a range' stopped. Step 2: If looks at one cell; A1:B2 is 4 cells. Nothing "
         "was changed."},
        {"Repeat too long",
         {set_cell("C1", 1),
          {{"type", "repeat"}, {"over", "A1:A11"}, {"max", 10}, {"body", {set_cell("C2", 1)}}}},
         "Macro 'Repeat too long' stopped. Step 2: Repeat over A1:A11 has 11 rows, more than its "
         "limit of 10. Nothing was changed."},
        {"Nested failure",
         {{{"type", "repeat"},
           {"over", "A1:A2"},
           {"body", {set_cell("C1", 1), command("no.such")}}}},
         nullptr},
        {"Stop with rollback",
         {set_cell("C1", 1), {{"type", "stop"}, {"message", "No."}, {"rollback", true}}},
         "Macro 'Stop with rollback' stopped: No. Nothing was changed."},
    };
    for (const Case& c : cases) {
        save({{"name", c.name}, {"steps", c.steps}});
        const std::size_t before = undo_length();
        auto result = run_macro(c.name);
        ASSERT_FALSE(result) << c.name;
        if (c.message) {
            EXPECT_EQ(result.error().text(), c.message);
        } else {
            EXPECT_TRUE(result.error().text().starts_with(
                "Macro 'Nested failure' stopped. Step 1.2 (no.such): "))
                << result.error().text();
        }
        // C1 must be empty again, A1 must keep the fixture's 7, and the undo list must not grow: a
        // failed run leaves no entry that the user could undo.
        EXPECT_EQ(text(0, 2), "") << c.name;
        EXPECT_EQ(text(0, 0), "7") << c.name;
        EXPECT_EQ(undo_length(), before) << c.name;
    }
}

// The failed step's path travels as the error's data, the same whether the
// run failed in its check before it (onConflict ask) or while it ran
// (overwrite), and the text stays word for word.
TEST_F(MacroRuns, AFailedRunNamesItsStepAsData) {
    // B5 is empty: the If's then branch runs inside each row of the Repeat.
    const Json deep_if = {{"type", "if"},
                          {"cell", "B5"},
                          {"op", "empty"},
                          {"then", {set_cell("C2", 1), command("no.such")}}};
    // The failing command's path reads from the outside in: step 2 is the Repeat, 1 is the If in
    // its body, then is the branch, and 2 is the second step there, which gives 2.1.then.2.
    save({{"name", "Deep"},
          {"steps",
           {set_cell("C1", 1), {{"type", "repeat"}, {"over", "A1:A2"}, {"body", {deep_if}}}}}});
    // A1 holds 7: the else branch runs.
    save({{"name", "Else"},
          {"steps",
           {{{"type", "if"},
             {"cell", "A1"},
             {"op", "empty"},
             {"else", {set_cell("C3", 1), command("no.such")}}}}}});
    struct Case {
        const char* name;
        const char* step;
        const char* text_start;
    };
    const Case cases[] = {
        {"Deep", "2.1.then.2", "Macro 'Deep' stopped. Step 2.1.then.2 (no.such): "},
        {"Else", "1.else.2", "Macro 'Else' stopped. Step 1.else.2 (no.such): "},
    };
    for (const Case& c : cases)
        for (const char* mode : {"overwrite", "ask"}) {
            // The trace adds the macro and the mode to a failure's output; without it the two
            // modes of one macro would look the same.
            SCOPED_TRACE(std::string(c.name) + " " + mode);
            auto result = run_macro(c.name, {{"onConflict", mode}});
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().step(), c.step);
            EXPECT_TRUE(result.error().text().starts_with(c.text_start)) << result.error().text();
            // A failing step gives a plain message, not a question the caller could answer by
            // confirming or approving.
            EXPECT_EQ(result.error().kind(), CommandError::Kind::Message);
        }
    // A failure at the top level names its step too.
    save({{"name", "Top"},
          {"steps", {set_cell("C1", 1), {{"type", "if"}, {"cell", "A1:B2"}, {"op", "empty"}}}}});
    // Step 1 is a valid write, so the failure is at step 2, and a top-level path is just that
    // number.
    auto top = run_macro("Top");
    ASSERT_FALSE(top);
    EXPECT_EQ(top.error().step(), "2");
    EXPECT_EQ(top.error().text(),
              "Macro 'Top' stopped. Step 2: If looks at one cell; A1:B2 is 4 cells. Nothing was "
              "changed.");
    // Errors about no step name none, whatever their words.
    save({{"name", "Step 3"},
          {"steps", {{{"type", "stop"}, {"message", "Step 1: no."}, {"rollback", true}}}}});
    // Both the macro's name and its message look like step paths here. An error whose step were
    // read back out of its text would give 3 or 1 instead of nothing.
    auto stopped = run_macro("Step 3");
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().text(), "Macro 'Step 3' stopped: Step 1: no. Nothing was changed.");
    EXPECT_EQ(stopped.error().step(), "");
    // No macro of this name was saved, so the run ends at the lookup and there is no step to name,
    // even though the text contains "Step 2".
    auto missing = run_macro("Step 2");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(), "There is no macro called 'Step 2'.");
    EXPECT_EQ(missing.error().step(), "");
}

// A step the policies refuse is named as data, nested in a branch or a
// Repeat as well as at the top.
TEST_F(MacroRuns, ARefusedStepIsNamedAsData) {
    const TempFolder temp;
    const auto path = temp.path / "tessary_macro_refused.csv";
    save({{"name", "Branch"},
          {"steps",
           {set_cell("C1", 1),
            {{"type", "if"},
             {"cell", "B5"},
             {"op", "empty"},
             {"then", {set_cell("C2", 1), command("edit.undo")}}}}}});
    // The wording is "can't run", not "stopped": the policy refuses the macro as a whole, yet the
    // error still carries the nested path of the step to blame, 2.then.2.
    auto branch = run_macro("Branch");
    ASSERT_FALSE(branch);
    EXPECT_EQ(branch.error().text(),
              "Macro 'Branch' can't run. Step 2.then.2 (edit.undo) can't run in a macro: a macro "
              "is undone as one step after it runs.");
    EXPECT_EQ(branch.error().step(), "2.then.2");
    save({{"name", "Rows"},
          {"steps",
           {{{"type", "repeat"},
             {"over", "A1:A2"},
             {"body", {command("file.exportCsv", {{"path", path.string()}})}}}}}});
    // Without the permission the export is refused, and the path is 1.1 without a row number,
    // since a step in a Repeat has one path for all its passes. The file check below shows that
    // nothing was written.
    auto rows = run_macro("Rows");
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().text(),
              "Macro 'Rows' can't run. Step 1.1 (file.exportCsv) writes a file. Add "
              "file.exportCsv to the macro's permissions to allow it.");
    EXPECT_EQ(rows.error().step(), "1.1");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A question for approval is about the whole macro: no step.
    save({{"name", "Asks"},
          {"permissions", {"file.exportCsv"}},
          {"steps", {command("file.exportCsv", {{"path", path.string()}})}}});
    // Listing the command in `permissions` doesn't let it run silently. It turns the refusal into
    // a question of kind Approve, which the caller answers by running again with approve set.
    auto asks = run_macro("Asks");
    ASSERT_FALSE(asks);
    EXPECT_EQ(asks.error().kind(), CommandError::Kind::Approve);
    EXPECT_EQ(asks.error().step(), "");
}

TEST_F(MacroRuns, WholeColumnRepeatIsClippedToTheUsedRange) {
    ASSERT_TRUE(run("cell.set", {{"cell", "D40"}, {"value", 1}}));
    // Used range A1:D40: the whole column B goes over B1:B40.
    save({{"name", "Count"},
          {"steps",
           {{{"type", "repeat"},
             {"over", "B:B"},
             {"body", {command("cell.set", {{"cell", "row"}, {"value", 2}})}}}}}});
    auto result = run_macro("Count");
    ASSERT_TRUE(result) << result.error().text();
    // One for the Repeat and 40 for its passes. Without the cut to the used range the loop would
    // go over the full height of the sheet.
    EXPECT_EQ((*result)["ran"], 41);
    // Row index 39 is B40, the last row of the used range, and index 40 is B41, which must stay
    // empty.
    EXPECT_EQ(text(39, 1), "2");
    EXPECT_EQ(text(40, 1), "");
}

TEST_F(MacroRuns, DisabledStepsAreNeitherRunNorCounted) {
    Json off = set_cell("C1", 1);
    off["enabled"] = false;
    // The same disabled step stands at the top level and inside a Repeat over five rows. Neither
    // place adds to the count, while the enabled Repeat around it still adds 1.
    save({{"name", "Off"},
          {"steps", {off, {{"type", "repeat"}, {"over", "A1:A5"}, {"body", {off}}}}}});
    auto result = run_macro("Off");
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ((*result)["ran"], 1);  // the Repeat alone
    EXPECT_EQ(text(0, 2), "");
}

TEST_F(MacroRuns, TheStepLimitIsTheRunsOwn) {
    EXPECT_EQ(kMaxMacroSteps, 100'000u);
    EXPECT_EQ(macro_step_limit(), kMaxMacroSteps);
    // The limit is set through a free function, outside the fixture and the macro. Setting 0
    // clears the lowered value, so the reading goes back to kMaxMacroSteps instead of allowing no
    // steps.
    set_macro_step_limit(10);
    EXPECT_EQ(macro_step_limit(), 10u);
    set_macro_step_limit(0);
    EXPECT_EQ(macro_step_limit(), kMaxMacroSteps);
}

TEST_F(MacroRuns, StepAndTimeLimits) {
    // With the limit lowered to 1,000 steps (the runs' own is checked
    // above), two body steps over 1,000 rows pass it inside the Repeat: the
    // 1,001st counted step is the second body step.
    set_macro_step_limit(1'000);
    // A1:A1000 is a bounded range, so its blank rows count and it isn't cut down as a whole column
    // is. The `max` of 100000 keeps the Repeat's own row limit from ending the run first. After
    // the Repeat's 1, pass k counts steps 2k and 2k + 1, so step 1,001 is the second body step of
    // pass 500.
    save({{"name", "Long"},
          {"steps",
           {{{"type", "repeat"},
             {"over", "A1:A1000"},
             {"max", 100000},
             {"body", {set_cell("C1", 1), set_cell("C2", 1)}}}}}});
    auto result = run_macro("Long");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(),
              "Macro 'Long' stopped. Step 1.2: The macro ran more than 1000 steps and was "
              "stopped. Nothing was changed.");

    save({{"name", "Slow"}, {"steps", {set_cell("C1", 1), set_cell("C2", 1)}}});
    // The clock moves 1.6 s between the steps; a 1.5 s limit reads "2 seconds".
    static int calls = 0;
    // A static keeps its value when the test is repeated in one process, so it is set back to 0
    // here; otherwise the first reading would already be 1600 ms.
    calls = 0;
    set_macro_clock([] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(calls++ ? 1600 : 0));
    });
    // The first reading is 0 ms and later ones are 1600 ms, past the limit of 1500 ms. The run
    // therefore ends at step 1 without any real waiting, and C1 stays empty.
    result = run_macro("Slow", {{"timeLimit", 1.5}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(),
              "Macro 'Slow' stopped. Step 1: The macro ran longer than 2 seconds and was "
              "stopped. Nothing was changed.");
    EXPECT_EQ(text(0, 2), "");
}

TEST_F(MacroRuns, RefusedAndFileSteps) {
    const TempFolder temp;
    const auto path = temp.path / "tessary_macro_step.csv";
    // Undo is refused by policy, whatever the workbook holds: it would take back part of a run
    // that is meant to be undone as one step.
    save({{"name", "Undo"}, {"steps", {command("edit.undo")}}});
    EXPECT_EQ(run_macro("Undo").error().text(),
              "Macro 'Undo' can't run. Step 1 (edit.undo) can't run in a macro: a macro is undone "
              "as one step after it runs.");

    save({{"name", "Pdf"}, {"steps", {command("file.exportCsv", {{"path", path.string()}})}}});
    EXPECT_EQ(run_macro("Pdf").error().text(),
              "Macro 'Pdf' can't run. Step 1 (file.exportCsv) writes a file. Add file.exportCsv to "
              "the macro's permissions to allow it.");
    EXPECT_FALSE(std::filesystem::exists(path));

    // The If over two cells comes last on purpose: it fails after the export has written its file,
    // which is the case where a run can't be put back completely.
    save({{"name", "Pdf2"},
          {"permissions", {"file.exportCsv"}},
          {"steps",
           {set_cell("C1", 1),
            command("file.exportCsv", {{"path", path.string()}}),
            {{"type", "if"}, {"cell", "A1:A2"}, {"op", "empty"}}}}});
    auto asked = run_macro("Pdf2");
    ASSERT_FALSE(asked);
    // The expected text is built by the same factory as the real error, so this fixes the question
    // itself and the kind of error, not how that kind is worded.
    EXPECT_EQ(
        asked.error().text(),
        CommandError::approve("Run macro 'Pdf2'? It runs file.exportCsv, which writes a file.")
            .text());
    EXPECT_FALSE(std::filesystem::exists(path));
    // With approve set, steps 1 and 2 run before step 3 fails. The write to C1 is undone, but a
    // file on disk is outside the workbook, so it stays and the message names the step that wrote
    // it.
    auto failed = run_macro("Pdf2", {{"approve", true}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text(),
              "Macro 'Pdf2' stopped. Step 3: If looks at one cell; A1:A2 is 2 cells. The workbook "
              "was put back; the file step 2 (file.exportCsv) wrote stays.");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(text(0, 2), "");
}

TEST_F(MacroRuns, RunOptionsAreChecked) {
    save({{"name", "M"}, {"steps", {set_cell("C1", 1)}}});
    // The pairs hold the extra parameters and the full message. An `onConflict` of the wrong type
    // and one with an unknown word give different texts: the number 1 is reported with the macro's
    // name, while 'sideways' is quoted back. A `timeLimit` of 0 is an error and doesn't mean "no
    // limit".
    const std::pair<Json, const char*> cases[] = {
        {{{"inputs", "A1"}}, "Macro 'M': it takes no inputs."},
        {{{"inputs", {{"Data", "A1"}}}},
         "Macro 'M': it has no input called 'Data'; it takes no inputs."},
        {{{"inputs", 3}},
         "Macro 'M': give `inputs` as reference text, such as \"B2:D9\", or as {\"Input\": "
         "\"B2:D9\"}."},
        {{{"onConflict", 1}},
         "Macro 'M': `onConflict` must be ask, fail, overwrite, shiftDown or shiftRight."},
        {{{"approve", "yes"}}, "Macro 'M': `approve` must be true or false."},
        {{{"timeLimit", 0}}, "Macro 'M': `timeLimit` must be a number of seconds above 0."},
        {{{"onConflict", "sideways"}},
         "onConflict must be ask, fail, overwrite, shiftDown or shiftRight, not 'sideways'."},
    };
    for (const auto& [extra, message] : cases) {
        auto result = run_macro("M", extra);
        ASSERT_FALSE(result) << extra.dump();
        EXPECT_EQ(result.error().text(), message);
    }
    // The name is quoted back with its spaces, so the user can see what was looked up.
    EXPECT_EQ(run("macro.run", {{"name", " nope "}}).error().text(),
              "There is no macro called ' nope '.");
}

TEST_F(MacroRuns, TheDryRunSettlesOutputConflicts) {
    // Of the three cells the macro writes, C2 alone holds data, so the messages name C2 and leave
    // out C1 and C3.
    ASSERT_TRUE(run("cell.set", {{"cell", "C2"}, {"value", "old"}}));
    save({{"name", "Out"}, {"steps", {set_cell("C1", 1), set_cell("C2", 2), set_cell("C3", 3)}}});
    const std::size_t before = undo_length();
    // With no `onConflict` the run asks, with an error of kind Confirm; with fail the same
    // conflict is a plain message. Both are found before the workbook is changed.
    const std::pair<Json, CommandError> cases[] = {
        {{{"name", "Out"}},
         CommandError::confirm("Macro 'Out' would write over cells that hold data (C2 on Sheet1). "
                               "Overwrite them, or run again with onConflict shiftDown, "
                               "shiftRight or fail")},
        {{{"name", "Out"}, {"onConflict", "fail"}},
         CommandError::message("Macro 'Out' would write over cells that hold data (C2 on "
                               "Sheet1). Nothing was changed.")},
    };
    for (const auto& [params, expected] : cases) {
        auto result = run("macro.run", params);
        ASSERT_FALSE(result) << params.dump();
        EXPECT_EQ(result.error().text(), expected.text());
        EXPECT_EQ(text(1, 2), "old");
        EXPECT_EQ(text(0, 2), "");
        EXPECT_EQ(undo_length(), before);
        // A trial that was left open after a refusal would show here as a depth above 0.
        EXPECT_EQ(engine.trial_depth, 0u);
    }
    // Shifting down moves the data out of the output's way first.
    auto shifted = run("macro.run", {{"name", "Out"}, {"onConflict", "shiftDown"}});
    ASSERT_TRUE(shifted) << shifted.error().text();
    EXPECT_EQ((*shifted)["shifted"], "shiftDown");
    // The output C1:C3 is three rows high, so "old" moves down by three, from C2 (row index 1) to
    // C5 (row index 4). The shift and the macro's own writes together are one undo step.
    EXPECT_EQ(text(4, 2), "old");
    EXPECT_EQ(text(1, 2), "2");
    EXPECT_EQ(undo_length(), before + 1);

    ASSERT_TRUE(run("cell.set", {{"cell", "C2"}, {"value", "again"}}));
    // `overwrite` set to true has the effect of onConflict overwrite: "again" is replaced without
    // a question.
    auto overwritten = run("macro.run", {{"name", "Out"}, {"overwrite", true}});
    ASSERT_TRUE(overwritten) << overwritten.error().text();
    EXPECT_EQ(text(1, 2), "2");

    // No data in the way: the dry run's steps count, the run's too.
    save({{"name", "Free"}, {"steps", {set_cell("E1", 1)}}});
    auto free = run("macro.run", {{"name", "Free"}});
    ASSERT_TRUE(free) << free.error().text();
    // One step gives a count of 1: the check before the run isn't added on top of the run itself.
    EXPECT_EQ((*free)["ran"], 1);
    EXPECT_EQ(text(0, 4), "1");
}

// A workbook opened from a file brought its macros with it: their steps run
// only once the user approves, and the check says so instead of trying them.
TEST_F(MacroRuns, AMacroOfAWorkbookOpenedFromAFileNeedsApproval) {
    save({{"name", "Fill"}, {"steps", {set_cell("E1", 5)}}});
    // The flag belongs to the open workbook, not to the macro, so the same record that needs no
    // approval in a new workbook needs it here.
    test::active(engine).from_file = true;
    const auto refused = run("macro.run", {{"name", "Fill"}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().text().find("came with a workbook you opened"), std::string::npos)
        << refused.error().text();
    EXPECT_EQ(text(0, 4), "");
    // The check succeeds and lists the reason as data, where the run fails with an error. A caller
    // can thus learn that approval is needed before it tries to run the macro.
    const auto report = run("macro.check", {{"name", "Fill"}});
    ASSERT_TRUE(report) << report.error().text();
    EXPECT_EQ((*report)["needsApproval"], Json::array({"came with a workbook you opened"}));
    auto approved = run("macro.run", {{"name", "Fill"}, {"approve", true}});
    ASSERT_TRUE(approved) << approved.error().text();
    EXPECT_EQ(text(0, 4), "5");
}

TEST_F(MacroRuns, TheDryRunStopsBeforeAFileStepAndWritesNoFile) {
    const TempFolder temp;
    const auto path = temp.path / "tessary_macro_dry.csv";
    ASSERT_TRUE(run("cell.set", {{"cell", "C1"}, {"value", "old"}}));
    save({{"name", "Export"},
          {"permissions", {"file.exportCsv"}},
          {"steps", {set_cell("C1", 1), command("file.exportCsv", {{"path", path.string()}})}}});
    // The approval answers the question about the file step, so what is left is the conflict on
    // C1. The check finds it at step 1, then halts before the export, and the text warns that
    // later steps weren't looked at.
    auto result = run("macro.run", {{"name", "Export"}, {"approve", true}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(),
              CommandError::confirm(
                  "Macro 'Export' would write over cells that hold data (C1 on Sheet1). The check "
                  "stopped at step 2 (file.exportCsv writes a file), so overwriting also lets the "
                  "steps after it write over data unchecked. Overwrite them, or run again with "
                  "onConflict shiftDown, shiftRight or fail")
                  .text());
    EXPECT_FALSE(std::filesystem::exists(path));
    // The trial's write to C1 is taken back, so the cell still holds its data when the user is
    // asked.
    EXPECT_EQ(text(0, 2), "old");
}

TEST(CellRangeTexts, RowsGrowIntoRectangles) {
    struct Case {
        std::vector<CellRef> cells;
        std::vector<std::string> texts;
    };
    // Cells are zero-based {row, column} pairs and may come in any order. Neighbours in a row join
    // first, then equal column spans on consecutive rows merge: A1, B1 and A2 give A1:B1 and A2,
    // because A2's span is narrower. Two spans can grow side by side, as in A1:A2 and C1:C2.
    const Case cases[] = {
        {{}, {}},
        {{{2, 1}}, {"B3"}},
        {{{1, 0}, {0, 1}, {0, 0}, {1, 1}}, {"A1:B2"}},
        {{{0, 0}, {0, 1}, {1, 0}}, {"A1:B1", "A2"}},
        {{{0, 0}, {2, 0}}, {"A1", "A3"}},
        {{{0, 0}, {0, 2}, {1, 0}, {1, 2}}, {"A1:A2", "C1:C2"}},
    };
    for (const Case& c : cases) {
        std::vector<CellRef> cells = c.cells;
        EXPECT_EQ(cells_to_range_texts(cells), c.texts);
    }
    // At most 500 texts, however many separate cells.
    std::vector<CellRef> scattered;
    // Doubling the row leaves a gap between neighbours, so no two cells can merge and the 1000
    // cells would give 1000 texts without the cap.
    for (std::uint32_t i = 0; i < 1000; ++i) scattered.push_back({i * 2, 0});
    EXPECT_EQ(cells_to_range_texts(scattered).size(), 500u);
}

TEST(IfConditions, CellAgainstValue) {
    using model::IfOp;
    const Value ten = Value::number(10);
    const Value text_ten = Value::text_from_str("10");
    const Value na = Value::error(*parse_error_literal("#N/A"));
    struct Case {
        Value cell;
        IfOp op;
        Json value;
        bool holds;
    };
    // The value given in the step is read like typed input, but the cell keeps its type: number 10
    // equals "10", while text "10" doesn't equal 10 and ranks above it. An empty cell equals null,
    // 0 and "". An error against a plain number satisfies Ne but not Eq or Ge, and a list equals
    // no single number.
    const Case cases[] = {
        {ten, IfOp::Eq, "10", true},
        {text_ten, IfOp::Gt, 10, true},
        {text_ten, IfOp::Eq, 10, false},
        {Value::text_from_str("Apple"), IfOp::Eq, "apple", true},
        {Value::empty(), IfOp::Eq, nullptr, true},
        {Value::empty(), IfOp::Eq, 0, true},
        {Value::empty(), IfOp::Eq, "", true},
        {na, IfOp::Eq, "#n/a", true},
        {na, IfOp::Ne, "#DIV/0!", true},
        {na, IfOp::Lt, "#DIV/0!", true},
        {na, IfOp::Eq, 0, false},
        {na, IfOp::Ge, 0, false},
        {na, IfOp::Ne, 0, true},
        {Value::number(3), IfOp::Ne, Json::array({1, 2}), true},
        {Value::number(3), IfOp::Eq, Json::array({1, 2}), false},
        {Value::empty(), IfOp::Contains, "", true},
        {Value::boolean(true), IfOp::Contains, "ru", true},
        {Value::text_from_str(""), IfOp::Empty, nullptr, true},
        {Value::text_from_str(""), IfOp::NotEmpty, nullptr, false},
        {Value::number(2), IfOp::Le, 2.0000000000000004, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(if_condition_holds(c.cell, c.op, c.value), c.holds)
            << c.value.dump() << " op " << static_cast<int>(c.op);
}

// A macro's sort of a spilled range is refused as the command is, and the
// run changes nothing.
TEST_F(MacroRuns, ASortOfASpillIsRefused) {
    ASSERT_TRUE(run("cell.set", {{"cell", "A2"}, {"value", 1.0}}));
    ASSERT_TRUE(run("cell.set", {{"cell", "A3"}, {"value", 2.0}}));
    // With A1 at 7, A2 at 1 and A3 at 2, the formula in C1 spills 70, 10 and 20 over C1:C3. An
    // ascending sort would have to move those results, which exist just as the output of C1.
    ASSERT_TRUE(run("cell.set", {{"cell", "C1"}, {"input", "=A1:A3*10"}}));
    save({{"name", "Sort"},
          {"steps", {command("data.sortAscending", {{"range", "C1:C3"}}), set_cell("E1", 1)}}});
    const std::size_t before = undo_length();
    auto result = run_macro("Sort");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().text().find("You can't change part of an array."), std::string::npos)
        << result.error().text();
    EXPECT_EQ(undo_length(), before);
    // C1 still at 70 and C3 at 20 show the spill in its first order, and the empty E1 shows that
    // the step after the refused sort didn't run.
    EXPECT_EQ(text(0, 2), "70");
    EXPECT_EQ(text(2, 2), "20");
    EXPECT_EQ(text(0, 4), "");
}

}  // namespace
}  // namespace calvix::engine
