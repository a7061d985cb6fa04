// "macro.record": starting (checks of name, shortcut and description; the
// starting selection), stopping and saving (names, relative references,
// limits, the shortcut taken meanwhile, approval), cancelling, and the
// parameter conflicts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/json_format/macro_records.h"
#include "engine/tests/engine_fixture.h"
#include "model/macros/macro.h"

namespace calvix::engine {
namespace {

using test::Json;

// Drives the recording command through run_command on an engine that holds one new workbook with
// B2:D9 selected. One command both starts and stops: a call without parameters starts a recording
// when none is on, and otherwise stops and saves it, so the tests depend on the order of their
// calls. `outcome` turns a reply into text, the JSON dump on success or the error text on refusal,
// so that whole replies can be compared. What a call left behind is then read from the engine's
// recorder, its approved macros and the macro lists of the open workbooks.
struct MacroRecord : ::testing::Test {
    Engine engine;
    void SetUp() override {
        test::open(engine, model::Workbook::new_workbook());
        select("B2:D9");
    }
    // The parsed range is dereferenced unchecked, so the text must be a valid reference. Both
    // cells of the selection are set to the start of the range.
    void select(std::string_view a1) {
        const RangeRef range = *parse_range_ref(a1);
        test::active(engine).selection = Selection{{range}, range.start, range.start};
    }
    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }
    std::string outcome(Json params) {
        auto result = run("macro.record", std::move(params));
        return result ? result->dump() : result.error().text();
    }
    // Looks in the active document only, without a bounds check. A test with two workbooks open
    // has to go through engine.documents instead.
    const model::Macro& macro(std::size_t i) {
        return (*test::active(engine).workbook().macros)[i];
    }
};

TEST_F(MacroRecord, StartAndStopSavesUnderTheNextName) {
    EXPECT_EQ(outcome({}), R"({"input":"B2:D9","recording":true,"relative":true})");
    // Both commands run while recording is on, yet neither becomes a step: the reply below lists
    // them under `skipped` with `steps` at 0. Deleting Helper also empties the list again, so the
    // recorded macro lands at index 0.
    ASSERT_TRUE(run("macro.save", {{"name", "Helper"}}));  // recorded, on this document
    ASSERT_TRUE(run("macro.delete", {{"name", "Helper"}}));
    EXPECT_EQ(
        outcome({}),
        R"({"dropped":0,"inputs":[],"recording":false,"saved":"Macro1","skipped":["macro.save","macro.delete"],"steps":0})");
    EXPECT_FALSE(engine.recorder);
    EXPECT_EQ(macro(0).name, "Macro1");
    EXPECT_EQ(test::active(engine).undo.entries().back().label, "Save Macro");
    ASSERT_EQ(engine.approved_macros.size(), 1u);
    // An approval holds the JSON text of the macro, so it covers this exact definition and not
    // just the name.
    EXPECT_EQ(engine.approved_macros.begin()->second, macro_json_text(macro(0)));
}

TEST_F(MacroRecord, ARecordingStoppedFromAScriptIsNotApproved) {
    ASSERT_TRUE(run("automate.newScript",
                    Json{{"name", "Stop"},
                         {"commands", Json::array({Json{{"command", "macro.record"},
                                                        {"params", Json{{"stop", true}}}}})}}));
    // Recording starts with a direct call, so the stop is the one part that comes from the script.
    // The macro is still saved, but unlike a direct stop it leaves no approval.
    ASSERT_TRUE(run("macro.record"));
    ASSERT_TRUE(run("automate.runScript", Json{{"name", "Stop"}}));
    EXPECT_FALSE(engine.recorder);
    ASSERT_EQ(test::active(engine).workbook().macros->size(), 1u);
    EXPECT_TRUE(engine.approved_macros.empty());
}

TEST_F(MacroRecord, RelativeReferencesBecomeTheInput) {
    ASSERT_TRUE(run("macro.record"));
    // Stand-in for a recorded editing command.
    engine.recorder->steps.push_back(RecordedCommand{test::active(engine).id, 0, "Sheet1",
                                                     test::active(engine).selection, "home.bold",
                                                     JsonValue(Json{{"range", "C2:C9"}})});
    const Json result = *run("macro.record", {{"name", "Bolder"}, {"description", "d"}});
    EXPECT_EQ(result["inputs"], Json({"Input"}));
    EXPECT_EQ(result["steps"], 1);
    const model::Macro& saved = macro(0);
    EXPECT_EQ(saved.description, "d");
    ASSERT_EQ(saved.inputs.size(), 1u);
    // B to D is three columns, so the lower and the upper bound are both 3.
    EXPECT_EQ(saved.inputs[0].cols, (model::CountBounds{3, 3}));
    // C is the second column of B2:D9 and C2:C9 covers its full height, rows 2 to 9, so the fixed
    // range turns into `Input.col(2)`.
    EXPECT_EQ(to_json_value(saved)["steps"][0]["params"], Json({{"range", "Input.col(2)"}}));

    select("C4");
    // Without relative references there is no input, so the reply leaves `input` out.
    EXPECT_EQ(outcome({{"relative", false}}), R"({"recording":true,"relative":false})");
    EXPECT_EQ(outcome({{"cancel", true}}), R"({"cancelled":true,"recording":false})");
    // With nothing being recorded, `stop: false` starts a recording. `relative` is true again, so
    // the false of the cancelled recording was not kept.
    EXPECT_EQ(outcome({{"stop", false}}), R"({"input":"C4","recording":true,"relative":true})");
}

TEST_F(MacroRecord, StartChecks) {
    // Gives the name and shortcut cases something to collide with: " taken " matches after
    // trimming and without regard to case, and "q" matches as Ctrl+Shift+Q.
    ASSERT_TRUE(run("macro.save", {{"name", "Taken"}, {"shortcut", "Ctrl+Shift+Q"}}));
    const struct {
        Json params;
        std::string error;
    } cases[] = {
        {{{"stop", "yes"}}, "`stop` must be true or false"},
        {{{"relative", 1}}, "`relative` must be true or false"},
        {{{"description", 5}}, "`description` must be text"},
        {{{"name", " taken "}},
         "A macro called \u201Ctaken\u201D already exists. Choose another name."},
        {{{"shortcut", "Ctrl+T"}},
         "`shortcut` must be one letter from A to Z (used as Ctrl+Shift+letter)"},
        {{{"shortcut", "q"}},
         "Ctrl+Shift+Q already runs macro \u201CTaken\u201D. Choose another letter."},
        {{{"shortcut", "s"}}, "Ctrl+Shift+S is Save As. Choose another letter."},
        {{{"description", std::string(4097, 'd')}},
         "`description` can be at most 4096 characters long"},
        {{{"cancel", true}, {"name", "x"}},
         "`cancel: true` ends the recording without saving it, so `name` would be ignored"},
        {{{"cancel", true}, {"stop", false}},
         "`cancel: true` ends the recording without saving it, so `stop` would be ignored"},
        {{{"stop", true}, {"relative", true}}, "`relative` is chosen when recording starts"},
    };
    // The cases share one engine. If one of them did start a recording, the next would be handled
    // as a stop and fail with a different text, so look at the first failure first.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.params), "invalid parameters for `macro.record`: " + c.error)
            << c.params.dump();
    EXPECT_FALSE(engine.recorder);
    // A null `name` counts as absent; with "x" the same call is refused in the table above.
    // Cancelling when nothing is being recorded succeeds and says so with `cancelled` false.
    EXPECT_EQ(outcome({{"cancel", true}, {"name", nullptr}}),
              R"({"cancelled":false,"recording":false})");
    EXPECT_EQ(outcome({{"stop", true}}), R"({"recording":false})");
    // A shortcut of blanks counts as none, so the recording starts and the reply has no shortcut.
    EXPECT_EQ(outcome({{"name", "Totals"}, {"shortcut", "  "}}),
              R"({"input":"B2:D9","name":"Totals","recording":true,"relative":true})");
    // A recording is on now, so this call is read as a stop, and a shortcut can no longer be
    // chosen.
    EXPECT_EQ(outcome({{"shortcut", "t"}}),
              "invalid parameters for `macro.record`: `shortcut` is chosen when recording starts");
    EXPECT_EQ(outcome({{"stop", false}}),
              "invalid parameters for `macro.record`: a recording is in progress, and this call "
              "stops it: pass `stop: true`, or `cancel: true` to end it unsaved");
    EXPECT_TRUE(engine.recorder);  // refusals leave the recording on
}

TEST_F(MacroRecord, StopNamesDescriptionAndTakenShortcut) {
    ASSERT_TRUE(run("macro.record", {{"name", "Totals"}, {"shortcut", "y"}}));
    // Ctrl+Shift+Y was free when recording started and is taken here, before the stop. The name
    // Report is set up to collide as well.
    ASSERT_TRUE(run("macro.save", {{"name", "Report"}, {"shortcut", "Ctrl+Shift+Y"}}));
    const Json result =
        *run("macro.record",
             {{"stop", true}, {"name", "report"}, {"description", std::string(5000, 'd')}});
    // The name given at the stop wins over "Totals" from the start. It clashes with Report
    // regardless of case, and gets a number instead of the refusal a start would give, so the
    // recorded work is not lost.
    EXPECT_EQ(result["saved"], "report (2)");
    EXPECT_EQ(result["shortcutDropped"], "Ctrl+Shift+Y");
    // Report is macro 0, so the recording is macro 1. Its 5000 characters are cut to 4096, while a
    // start refuses a description that is too long.
    EXPECT_EQ(macro(1).description.size(), 4096u);
    EXPECT_FALSE(macro(1).shortcut);

    // The counterpart with a free letter: nothing is dropped, and "m" is stored in its full form.
    ASSERT_TRUE(run("macro.record", {{"name", "Keys"}, {"shortcut", "m"}}));
    const Json kept = *run("macro.record");
    EXPECT_FALSE(kept.contains("shortcutDropped"));
    EXPECT_EQ(macro(2).shortcut, "Ctrl+Shift+M");
}

TEST_F(MacroRecord, ClosedWorkbookLosesTheRecording) {
    ASSERT_TRUE(run("macro.record"));
    // A second workbook has to be open, so that closing the first still leaves an active document
    // for the calls below.
    test::open(engine, model::Workbook::new_workbook(), "Other");
    engine.remove_document(0);
    EXPECT_EQ(outcome({}),
              "The workbook where recording started was closed, so the recording was not saved.");
    // The refused stop also clears the recorder, which is why the next call starts a new
    // recording, in the other workbook with A1 selected.
    EXPECT_FALSE(engine.recorder);
    EXPECT_EQ(outcome({}).substr(0, 20), R"({"input":"A1","recor)");
}

TEST_F(MacroRecord, StopSavesIntoTheRecordingsWorkbook) {
    ASSERT_TRUE(run("macro.record"));
    test::open(engine, model::Workbook::new_workbook(), "Other");
    // Opening made the second workbook active. The stop has to save into documents[0], where
    // recording started, without switching back to it.
    const std::size_t other = engine.active_doc;
    ASSERT_TRUE(run("macro.record"));
    EXPECT_EQ(engine.active_doc, other);
    EXPECT_EQ(engine.documents[0].workbook().macros->size(), 1u);
    EXPECT_TRUE(engine.documents[other].workbook().macros->empty());
}

TEST_F(MacroRecord, AFailedSaveKeepsRecording) {
    ASSERT_TRUE(run("macro.record"));
    auto group = engine.begin_undo_group("Debug");
    ASSERT_TRUE(group);
    // Poses as a macro run that holds the document, with the open undo group as its own, which
    // makes the save inside the stop unavailable.
    MacroRun held;
    held.undo_group = group->first;
    held.document = test::active(engine).id;
    held.held_documents = {test::active(engine).id};
    engine.macro_run = held;
    auto refused = run("macro.record", {{"stop", true}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), CommandError::Kind::NotAvailable);
    EXPECT_TRUE(engine.recorder);
    // Once the pretended run and its group are gone, the same stop succeeds, which shows that the
    // refusal kept the recording usable.
    engine.macro_run.reset();
    ASSERT_TRUE(engine.end_undo_group(group->first));
    EXPECT_TRUE(run("macro.record", {{"stop", true}}));
}

}  // namespace
}  // namespace calvix::engine
