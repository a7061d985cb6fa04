// engine/tests/sliced_command_test.cpp — a macro run carried out a slice at a
// time ends exactly as the same run straight through, holds off every other
// command while it waits between slices, and stops (taken back whole) at
// the first step boundary after a stop request.
#include "engine/command_kit/sliced_command.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/macros/run/macro_interpreter.h"
#include "engine/tests/macro_run_fixture.h"
#include "engine/undo.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Runs macros through macro.run both straight through and as a SlicedCommand, then compares what
// each way leaves in its engine. A sliced run starts with a step budget, parks when that is spent,
// and goes on with each resume until it is finished and its result can be taken. While it is
// parked, the engine's command_parked flag is set and other commands are refused. The later tests
// cover the ways a run can end: in its first slice, after a stop request, or by dropping the
// parked command.
const Json kFill = {{"name", "Fill"},
                    {"steps",
                     {set_cell("B1", 1),
                      {{"type", "repeat"},
                       {"over", "A2:A30"},
                       {"body",
                        {command("cell.set", {{"cell", "row"}, {"value", "filled"}}),
                         {{"type", "if"},
                          {"cell", "row"},
                          {"op", "empty"},
                          {"then", {set_cell("C1", "never")}},
                          {"else", {command("cell.set", {{"cell", "C2"}, {"value", "seen"}})}}}}}},
                      set_cell("B2", "end")}}};

struct Case {
    const char* what;
    Json macro;
    Json extra;  // run parameters beside the name
};

// Both runs of a case get the same macro and parameters, so a case needs no expected outcome of
// its own. The failing and stopping macros write cells before they end, which makes a difference
// in what is kept or taken back visible in the trace.
const Case kCases[] = {
    {"a filling run", kFill, {{"onConflict", "overwrite"}}},
    {"the same run checked first by its dry run", kFill, Json::object()},
    {"a run that fails half way",
     {{"name", "Fill"},
      {"steps",
       {set_cell("B1", 1),
        {{"type", "repeat"},
         {"over", "A2:A9"},
         {"body", {command("cell.set", {{"cell", "row"}, {"value", 2}})}}},
        {{"type", "if"}, {"cell", "A1:B2"}, {"op", "empty"}}}}},
     {{"onConflict", "overwrite"}}},
    {"a Stop step that rolls back",
     {{"name", "Fill"},
      {"steps",
       {set_cell("B1", 1),
        set_cell("B2", 2),
        {{"type", "stop"}, {"message", "No."}, {"rollback", true}}}}},
     {{"onConflict", "overwrite"}}},
    {"a Stop step that keeps the run",
     {{"name", "Fill"},
      {"steps", {set_cell("B1", 1), {{"type", "stop"}, {"message", "Done."}}, set_cell("B2", 2)}}},
     {{"onConflict", "overwrite"}}},
};

// What a run leaves behind, for comparing two runs.
struct Trace {
    std::string outcome;
    std::vector<std::string> cells;
    std::vector<std::string> undo;
    std::vector<std::string> journal;
};

// Flattens the result and the engine's state into strings, so that two engines can be compared
// without sharing any objects. A failed command is traced by its error text, so failures have to
// match word for word too.
Trace trace_of(const Engine& engine, const CommandResult& result) {
    Trace out;
    out.outcome = result ? result->dump() : "error: " + result.error().text();
    const Document& doc = engine.documents[engine.active_doc];
    const model::Sheet& sheet = doc.workbook().sheet(0);
    // The block A1:C32 takes in all the cells the macros write, down to A30 in the longest fill,
    // and a few rows below it.
    for (std::uint32_t row = 0; row < 32; ++row)
        for (std::uint32_t col = 0; col < 3; ++col) {
            const Value value = sheet.value_at(row, col);
            auto text = value.to_text();
            // An empty cell becomes an empty string, and a value with no text form becomes a
            // question mark instead of ending the trace.
            out.cells.push_back(value.is_empty() ? "" : text ? *text : "?");
        }
    out.undo = undo_labels(doc.undo);
    for (const auto& entry : engine.journal.entries)
        out.journal.push_back(entry.id + " " + entry.params.get().dump());
    return out;
}

struct SlicedRuns : MacroRuns {
    Json params_for(const Case& c) {
        Json params = {{"name", "fill"}};
        params.update(c.extra);
        return params;
    }
    // The lambda holds its own copy of the parameters, because the body is still needed after this
    // function has returned. It runs on the engine handed to it, not on the fixture's, so one
    // helper serves both.
    static SlicedCommand::Body macro_run(Json params) {
        return [params](Engine& e) { return run_command(e, "macro.run", params); };
    }
};

TEST_F(SlicedRuns, EndsAsTheSameRunStraightThrough) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Engine straight;
        test::open(straight, model::Workbook::new_workbook());
        // A1 is set by a command in both engines, so the undo list and the journal already have an
        // entry before the macro starts.
        ASSERT_TRUE(run_command(straight, "cell.set", {{"cell", "A1"}, {"value", 7.0}}));
        ASSERT_TRUE(run_command(straight, "macro.save", {{"macro", c.macro}}));
        const CommandResult expected = run_command(straight, "macro.run", params_for(c));

        Engine sliced;
        test::open(sliced, model::Workbook::new_workbook());
        ASSERT_TRUE(run_command(sliced, "cell.set", {{"cell", "A1"}, {"value", 7.0}}));
        ASSERT_TRUE(run_command(sliced, "macro.save", {{"macro", c.macro}}));
        // A budget of one step parks the run at as many boundaries as possible, which gives state
        // lost between slices the best chance to show.
        auto command = SlicedCommand::start(sliced, macro_run(params_for(c)), {.steps = 1});
        std::size_t slices = 1;
        while (!command->finished()) {
            EXPECT_TRUE(sliced.command_parked);
            command->resume({.steps = 1});
            ++slices;
        }
        // Without this check the comparison would also pass if the run never parked and so was
        // never sliced at all.
        EXPECT_GE(slices, 2u);
        EXPECT_FALSE(sliced.command_parked);
        EXPECT_FALSE(sliced.between_macro_steps);
        // The outer optional says whether there is a result to take; the CommandResult inside it
        // may still be an error, as in the failing case.
        const std::optional<CommandResult> got = command->take_result();
        ASSERT_TRUE(got);

        const Trace a = trace_of(straight, expected);
        const Trace b = trace_of(sliced, *got);
        EXPECT_EQ(b.outcome, a.outcome);
        EXPECT_EQ(b.cells, a.cells);
        EXPECT_EQ(b.undo, a.undo);
        EXPECT_EQ(b.journal, a.journal);
    }
}

TEST_F(SlicedRuns, AShortRunEndsInItsFirstSlice) {
    save(kFill);
    auto command = SlicedCommand::start(engine, macro_run({{"name", "Fill"}}), {});
    EXPECT_TRUE(command->finished());
    auto result = command->take_result();
    ASSERT_TRUE(result && *result) << (result ? result->error().text() : "none");
    // The count includes the repeat and if steps themselves: B1, the repeat, three steps for each
    // of the 29 rows A2 to A30, and B2 give 1 + 1 + 87 + 1 = 90.
    EXPECT_EQ((**result)["ran"], 90);
    EXPECT_FALSE(engine.between_macro_steps);
}

TEST_F(SlicedRuns, OtherCommandsWaitBetweenSlices) {
    save(kFill);
    // Five steps cover B1, the repeat and the three steps of the first row, so the run parks with
    // 28 rows still to fill.
    auto command = SlicedCommand::start(engine, macro_run({{"name", "Fill"}}), {.steps = 5});
    ASSERT_FALSE(command->finished());
    auto refused = run("cell.set", {{"cell", "D1"}, {"value", 1}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(),
              CommandError::not_available("cell.set", "Finish or stop the macro first").text());
    while (!command->finished()) command->resume({.steps = 5});
    // The same command that was refused goes through once the run has finished, so the refusal
    // does not outlast the run.
    EXPECT_TRUE(run("cell.set", {{"cell", "D1"}, {"value", 1}}));
}

TEST_F(SlicedRuns, AStopEndsTheRunAtTheNextStepAndTakesItBack) {
    save(kFill);
    // Measured after the macro is saved, so that the comparison at the end sees the effect of the
    // run alone.
    const std::size_t undo = undo_length();
    // The four steps are B1, the repeat, the write to A2 and the if. The next one is the first
    // step of the else branch, which is why the error names step 2.2.else.1.
    auto command = SlicedCommand::start(engine, macro_run({{"name", "Fill"}}), {.steps = 4});
    ASSERT_FALSE(command->finished());
    EXPECT_EQ(text(1, 0), "filled");  // the run is under way
    command->request_stop();
    command->resume({.steps = 4});
    ASSERT_TRUE(command->finished());
    auto result = command->take_result();
    // There must be a result and it must be an error: a stopped run still reports, it does not
    // just vanish.
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().text(),
              "Macro 'Fill' stopped. Step 2.2.else.1: " + std::string(interp::kStoppedByUser) +
                  " Nothing was changed.");
    // A2 and B1 were both written before the stop, so finding them empty shows that the finished
    // steps were taken back as well.
    EXPECT_EQ(text(1, 0), "");
    EXPECT_EQ(text(0, 1), "");
    EXPECT_EQ(undo_length(), undo);
}

TEST_F(SlicedRuns, DroppingAParkedRunStopsItAndPutsTheWorkbookBack) {
    save(kFill);
    const std::size_t undo = undo_length();
    auto command = SlicedCommand::start(engine, macro_run({{"name", "Fill"}}), {.steps = 3});
    ASSERT_FALSE(command->finished());
    // Destroying the command while it is parked has to end the run and clear both engine flags;
    // otherwise the engine would go on refusing commands with nothing left to resume.
    command.reset();
    EXPECT_FALSE(engine.command_parked);
    EXPECT_FALSE(engine.between_macro_steps);
    EXPECT_EQ(text(0, 1), "");
    EXPECT_EQ(undo_length(), undo);
    EXPECT_TRUE(run("cell.set", {{"cell", "D1"}, {"value", 1}}));
}

}  // namespace
}  // namespace calvix::engine
