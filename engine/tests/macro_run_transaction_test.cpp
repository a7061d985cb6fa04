// A macro run as one undo step: everything its steps (and the preparation
// before them) changed stands as one entry, or is taken back whole, on a
// failed step, a Stop with rollback, a failed preparation and a panic.
#include "engine/macros/run/macro_run_transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using Step = std::function<calvix::Expected<void, MacroStepFailure>(Engine&, MacroRunSteps&)>;

// A stand-in for the runtime's prepared run: a list of steps carried out in
// order.
class ScriptedRun : public MacroRunSteps {
  public:
    // Takes the list by value; prepare() hands it a copy, so the Preparation keeps its own steps.
    explicit ScriptedRun(std::vector<Step> steps) : steps_(std::move(steps)) {}

    // Looks at the position only and not at `stop`. That a Stop ends the run early is therefore
    // the work of the transaction under test.
    bool has_pending() const override { return next_ < steps_.size(); }
    calvix::Expected<void, MacroStepFailure> run_next(Engine& engine) override {
        // The position moves on before the step is called, so a step that fails or throws is
        // already used up. There is no bounds check: has_pending() must be true first.
        const Step& step = steps_[next_++];
        // Counted before the step runs, so a Stop counts as a step as well.
        ++step_count;
        // The step gets this run object, which is how it can set `stop` or `files_written` for the
        // transaction to read.
        return step(engine, *this);
    }
    CommandError describe_failure(const MacroStepFailure& failure,
                                  std::string_view macro) const override {
        // The failure's message and the rollback note are joined by a single space and no full
        // stop, which explains the run-on text the failing-step test expects.
        return CommandError::message("Macro '" + std::string(macro) + "' stopped. Step " +
                                     std::to_string(failure.place) + ": " + failure.message + " " +
                                     rollback_note(files_written));
    }

  private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// What the fake preparation does before handing over the run.
struct Preparation {
    std::vector<Step> steps;
    // May be empty, which means no preparation. Edits made here before a refusal are left in place
    // on purpose, for the transaction to take back.
    std::function<std::optional<CommandError>(Engine&)> before;  // may edit or refuse
    // Becomes the run's step count at the handover, standing for steps already carried out in a
    // trial.
    std::uint64_t prepared_count = 0;
    bool shifted = false;
};

// `context` must point to a Preparation, because it is cast back without a check. The plan is not
// used.
[[nodiscard]] calvix::Expected<std::unique_ptr<MacroRunSteps>, CommandError> prepare(
    Engine& engine, const MacroRunPlan&, void* context) {
    auto& prep = *static_cast<Preparation*>(context);
    // A refusal returns before a run exists, so the transaction has to clean up without one.
    if (prep.before)
        if (auto refused = prep.before(engine)) return std::unexpected(*refused);
    auto run = std::make_unique<ScriptedRun>(prep.steps);
    // Has to be set before the run is handed over, since the steps counted so far are not to show
    // up in `ran`.
    run->step_count = prep.prepared_count;
    run->shifted = prep.shifted;
    return run;
}

// The step captures copies of the cell and the number, so it can run long after this call has
// returned. It goes through run_command, so the edit is an ordinary command that the transaction
// must fold into its own entry.
Step set_number(std::string cell, double x) {
    return [cell, x](Engine& engine, MacroRunSteps&) -> calvix::Expected<void, MacroStepFailure> {
        auto done = run_command(engine, "cell.set", Json{{"cell", cell}, {"value", x}});
        if (!done) return std::unexpected(MacroStepFailure{0, "cell.set", "refused", false});
        return {};
    };
}

// Fails without touching the workbook. `place` is used for the message alone and need not match
// the position in the list.
Step failing(std::size_t place) {
    return [place](Engine&, MacroRunSteps&) -> calvix::Expected<void, MacroStepFailure> {
        return std::unexpected(MacroStepFailure{place, "", "the step failed", false});
    };
}

// Returns success: a Stop is not a failed step. Whether the run ends well or is taken back is
// decided from `run.stop` afterwards.
Step stop(std::string message, bool rollback) {
    return [message, rollback](Engine&,
                               MacroRunSteps& run) -> calvix::Expected<void, MacroStepFailure> {
        run.stop = MacroStop{message, rollback};
        return {};
    };
}

struct MacroRunTransaction : ::testing::Test {
    Engine engine;
    void SetUp() override {
        test::open(engine, model::Workbook::new_workbook());
        // One edit before the run, so that "put back" means back to it, not
        // to an empty history.
        ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", "A1"}, {"value", 7.0}}));
    }

    // Takes the id of the active document, so one must be open. The test without a document builds
    // its own plan for that reason.
    MacroRunPlan plan(model::OnConflict mode = model::OnConflict::Overwrite) {
        return MacroRunPlan{"Fill", JsonValue(Json{{"rows", 3}}), mode, test::active(engine).id};
    }
    // `prep` is handed over by address and is read only during the call.
    CommandResult run(Preparation& prep, model::OnConflict mode = model::OnConflict::Overwrite) {
        return run_macro_transaction(engine, "Run Macro: Fill", plan(mode), prepare, &prep);
    }
    Document& doc() { return test::active(engine); }
    // Row and column count from 0, so at(2, 1) is B3. A cell without a number reads as -12345.0,
    // the value the tests use to see that a cell is empty.
    double at(std::uint32_t row, std::uint32_t col) { return test::number_at(engine, row, col); }

    // The document as it stood before the run, for "nothing is left behind".
    void expect_untouched(const WorkbookPtr& before, std::size_t undo_length) {
        EXPECT_TRUE(doc().workbook_ptr().same(before));
        EXPECT_EQ(doc().undo.size(), undo_length);
        EXPECT_TRUE(engine.undo_groups.empty());
        EXPECT_EQ(at(0, 0), 7.0);
    }
};

TEST_F(MacroRunTransaction, AFinishedRunIsOneUndoStepWithItsResult) {
    Preparation prep{{set_number("B1", 1), set_number("B2", 2), set_number("B3", 3)}, {}, 0, false};
    const std::size_t undo_before = doc().undo.size();
    auto result = run(prep);
    ASSERT_TRUE(result) << result.error().text();
    // The whole object is compared, so an unexpected key such as `stopped` would fail here too.
    // `inputs` comes from the parameters in the plan.
    EXPECT_EQ(*result, (Json{{"inputs", {{"rows", 3}}}, {"macro", "Fill"}, {"ran", 3u}}));
    EXPECT_FALSE(result->contains("shifted"));
    EXPECT_EQ(at(2, 1), 3.0);
    // Three cell writes add one entry, not three.
    ASSERT_EQ(doc().undo.size(), undo_before + 1);
    EXPECT_EQ(undo_history_labels(doc().undo, 1).front(), "Run Macro: Fill");
    // One undo clears B1 to B3 and goes no further: the 7 in A1 belongs to the entry before the
    // run.
    ASSERT_TRUE(run_command(engine, "edit.undo", Json::object()));
    EXPECT_EQ(at(0, 1), -12345.0);
    EXPECT_EQ(at(2, 1), -12345.0);
    EXPECT_EQ(at(0, 0), 7.0);
}

TEST_F(MacroRunTransaction, AFailingFifthStepLeavesNoTraceOfTheFirstFour) {
    Preparation prep{{set_number("B1", 1), set_number("B2", 2), set_number("B3", 3),
                      set_number("B4", 4), failing(5), set_number("B6", 6)},
                     {},
                     0,
                     false};
    const WorkbookPtr before = doc().workbook_ptr();
    const std::size_t undo_before = doc().undo.size();
    auto result = run(prep);
    ASSERT_FALSE(result);
    // No files were written, so the note says that nothing was changed.
    EXPECT_EQ(result.error().text(),
              "Macro 'Fill' stopped. Step 5: the step failed Nothing was changed.");
    expect_untouched(before, undo_before);
    // B4 was the last cell written before the failure.
    EXPECT_EQ(at(3, 1), -12345.0);
}

TEST_F(MacroRunTransaction, StopKeepsTheChangesOrTakesThemBack) {
    Preparation keep{
        {set_number("B1", 1), stop("Done early.", false), set_number("B3", 3)}, {}, 0, false};
    auto kept = run(keep);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("stopped"), "Done early.");
    // Counts the write to B1 and the Stop itself. B3 is never reached, as the empty cell below
    // shows.
    EXPECT_EQ(kept->at("ran"), 2u);
    EXPECT_EQ(at(0, 1), 1.0);
    EXPECT_EQ(at(2, 1), -12345.0);

    // Taken after the first run, so the rollback below must return to a workbook that keeps the 1
    // in B1.
    const WorkbookPtr before = doc().workbook_ptr();
    const std::size_t undo_before = doc().undo.size();
    Preparation back{{set_number("C1", 1),
                      [](Engine&, MacroRunSteps& run) -> calvix::Expected<void, MacroStepFailure> {
                          // Nothing is written to disk; the step just names two files so that the
                          // message has to mention them.
                          run.files_written = {"out.csv", "out.pdf"};
                          run.stop = MacroStop{"Bad input.", true};
                          return {};
                      }},
                     {},
                     0,
                     false};
    auto taken_back = run(back);
    ASSERT_FALSE(taken_back);
    // A Stop with rollback is reported with its own message and no step number, but ends with the
    // same note about files as a failed step.
    EXPECT_EQ(taken_back.error().text(),
              "Macro 'Fill' stopped: Bad input. The workbook was put back; the files out.csv and "
              "out.pdf wrote stay.");
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    EXPECT_EQ(doc().undo.size(), undo_before);
}

TEST_F(MacroRunTransaction, ShiftedDataComesBackWithOneUndoAndRanSkipsTheTrial) {
    // The preparation moves the data in the way (here: writes where it went)
    // and has already counted the steps of its trial run.
    Preparation prep{{set_number("A1", 1)},
                     [](Engine& engine) -> std::optional<CommandError> {
                         if (!run_command(engine, "cell.set", Json{{"cell", "A2"}, {"value", 7.0}}))
                             return CommandError::message("shift failed");
                         return std::nullopt;
                     },
                     4,
                     true};
    const std::size_t undo_before = doc().undo.size();
    auto result = run(prep, model::OnConflict::ShiftDown);
    ASSERT_TRUE(result);
    // The run only says that data was shifted; the text naming the direction comes from the mode
    // in the plan.
    EXPECT_EQ(result->at("shifted"), "shiftDown");
    // The run starts with a count of 4 and ends with 5, and the result reports the difference of
    // 1.
    EXPECT_EQ(result->at("ran"), 1u);
    EXPECT_EQ(at(1, 0), 7.0);
    EXPECT_EQ(at(0, 0), 1.0);
    ASSERT_EQ(doc().undo.size(), undo_before + 1);
    // One undo takes back the preparation's write as well as the step's, so the undo group must
    // already be open when the preparation runs.
    ASSERT_TRUE(run_command(engine, "edit.undo", Json::object()));
    EXPECT_EQ(at(0, 0), 7.0);
    EXPECT_EQ(at(1, 0), -12345.0);
}

TEST_F(MacroRunTransaction, AFailedPreparationPutsBackWhatItChanged) {
    // The preparation writes A2 and then refuses, so there is something to take back although no
    // step has run.
    Preparation prep{
        {set_number("B1", 1)},
        [](Engine& engine) -> std::optional<CommandError> {
            (void)run_command(engine, "cell.set", Json{{"cell", "A2"}, {"value", 1.0}});
            return CommandError::confirm("Macro 'Fill' would write over cells.");
        },
        0,
        false};
    const WorkbookPtr before = doc().workbook_ptr();
    const std::size_t undo_before = doc().undo.size();
    auto result = run(prep, model::OnConflict::Ask);
    ASSERT_FALSE(result);
    // The preparation's error comes out with its kind intact, so the caller can still tell a
    // question from a failure.
    EXPECT_EQ(result.error().kind(), CommandError::Kind::Confirm);
    expect_untouched(before, undo_before);
}

TEST_F(MacroRunTransaction, APanicInAStepCancelsTheGroupAndGoesOn) {
    Preparation prep{{set_number("B1", 1),
                      [](Engine&, MacroRunSteps&) -> calvix::Expected<void, MacroStepFailure> {
                          // Leaves the step by exception instead of by an error value, after B1
                          // has already been written.
                          throw std::runtime_error("boom");
                      }},
                     {},
                     0,
                     false};
    const WorkbookPtr before = doc().workbook_ptr();
    const std::size_t undo_before = doc().undo.size();
    // The exception must reach the caller, but only after the group was cancelled; the next line
    // finds the workbook back as it was.
    EXPECT_THROW((void)run(prep), std::runtime_error);
    expect_untouched(before, undo_before);
}

TEST_F(MacroRunTransaction, ARunWhoseDocumentClosedStillReportsItsResult) {
    Preparation prep{
        {set_number("B1", 1),
         [](Engine& engine, MacroRunSteps&) -> calvix::Expected<void, MacroStepFailure> {
             // Closes the document that the run's own undo group belongs to, while the run is
             // still going.
             engine.remove_document(engine.active_doc);
             return {};
         }},
        {},
        0,
        false};
    auto result = run(prep);
    ASSERT_TRUE(result);
    // Both steps count and the run still succeeds, although no document is left to hold an undo
    // entry.
    EXPECT_EQ(result->at("ran"), 2u);
    EXPECT_TRUE(engine.documents.empty());
    // The group must be gone even though its document can no longer be reached through the engine.
    EXPECT_TRUE(engine.undo_groups.empty());
}

TEST(MacroRunTransactionAlone, WithoutADocumentNothingRuns) {
    Engine engine;
    Preparation prep{{},
                     [](Engine&) -> std::optional<CommandError> {
                         // Reached only if the transaction prepares before it looks for a
                         // document, so this fixes the order of the two.
                         ADD_FAILURE() << "prepared without a document";
                         return std::nullopt;
                     },
                     0,
                     false};
    auto result = run_macro_transaction(engine, "Run Macro: X",
                                        MacroRunPlan{"X", JsonValue(), model::OnConflict::Ask, 0},
                                        prepare, &prep);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CommandError::Kind::NoWorkbook);
}

TEST(RollbackNote, NamesTheFilesThatStay) {
    // One case for each form of the sentence: no file, a single file with "stays", two joined by
    // "and", and three with a comma before the last pair.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "Nothing was changed."},
        {{"a.csv"}, "The workbook was put back; the file a.csv wrote stays."},
        {{"a.csv", "b.pdf"}, "The workbook was put back; the files a.csv and b.pdf wrote stay."},
        {{"a", "b", "c"}, "The workbook was put back; the files a, b and c wrote stay."},
    };
    for (const auto& [files, note] : cases) EXPECT_EQ(rollback_note(files), note);
}

}  // namespace
}  // namespace calvix::engine
