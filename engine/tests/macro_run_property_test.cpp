// engine/tests/macro_run_property_test.cpp — random macros of command,
// Repeat, If and Stop steps on random workbooks, made to fail at random
// steps: a failed run leaves the workbook, selection, history, journal,
// clipboard, windows and options exactly as they were, and a run that goes
// through is one undo step that undo takes back whole.
#include <gtest/gtest.h>

#include <random>

#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Builds random macros from a seeded generator, runs each one, and compares the engine with a
// snapshot taken just before the run. random_step makes the steps and can be told to make one that
// fails, and EngineState holds the snapshot. The engine is shared by the seeds of the one test, so
// each round starts from what the rounds before it left. The seed is in the trace of every
// failure, but a round depends on the earlier ones too, so replay from seed 1.
struct Random {
    std::mt19937 gen;
    explicit Random(unsigned seed) : gen(seed) {}
    // Gives 0 to n - 1. `n` must be at least 1, since the distribution needs a range that is not
    // empty.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }
    bool chance(int percent) { return below(100) < percent; }
    std::string cell() {
        return std::string(1, static_cast<char>('A' + below(6))) + std::to_string(1 + below(12));
    }
    // One time in three a number from 0 to 99, a text from "t0" to "t9", or null.
    Json value() {
        switch (below(3)) {
            case 0:
                return below(100);
            case 1:
                return "t" + std::to_string(below(10));
            default:
                return Json();
        }
    }
};

// One step; `fail` makes it one that fails when it runs.
Json random_step(Random& r, int depth, bool fail) {
    // Three different ways to fail: a command that does not exist, an If that tests a range
    // instead of one cell, and a Stop that asks for rollback.
    if (fail) {
        switch (r.below(3)) {
            case 0:
                return command("no.such");
            case 1:
                return {{"type", "if"}, {"cell", "A1:B2"}, {"op", "empty"}};
            default:
                return {{"type", "stop"}, {"message", "Halt."}, {"rollback", true}};
        }
    }
    // Depth ends the recursion. At depth 2 the kind is fixed at 0, which falls through to a cell
    // write, so blocks nest at most two deep.
    const int kind = depth > 1 ? 0 : r.below(5);
    if (kind == 1) {
        // Keeps the range within the rows that cell() uses: the first row is at most 8 and at most
        // 3 are added, so the lowest range is C8:C11.
        const int first = 1 + r.below(8);
        Json body = Json::array();
        for (int i = 0, n = 1 + r.below(2); i < n; ++i)
            body.push_back(random_step(r, depth + 1, false));
        // Writes to `row` instead of a drawn address, so each body has at least one step tied to
        // the loop.
        body.push_back(command("cell.set", {{"cell", "row"}, {"value", r.value()}}));
        return {{"type", "repeat"},
                {"over", "C" + std::to_string(first) + ":C" + std::to_string(first + r.below(4))},
                {"body", body}};
    }
    if (kind == 2) {
        return {{"type", "if"},
                {"cell", r.cell()},
                {"op", r.chance(50) ? "empty" : "notEmpty"},
                {"then", {random_step(r, depth + 1, false)}},
                {"else", {random_step(r, depth + 1, false)}}};
    }
    // This Stop has no rollback and may come before the failing step, which then never runs. That
    // is why the test goes by the result and not by `failing`.
    if (kind == 3 && depth == 0 && r.chance(20)) return {{"type", "stop"}, {"message", "Done."}};
    return set_cell(r.cell(), r.value());
}

struct EngineState {
    WorkbookPtr workbook;
    Selection selection;
    UndoList undo;
    UndoList redo;
    std::size_t journal = 0;
    std::shared_ptr<void> clipboard;
    std::vector<std::uint64_t> windows;
    Prefs prefs;
    std::size_t groups = 0;

    // Keeps the workbook and clipboard pointers themselves, so the old objects stay alive and a
    // new one cannot take their address and pass as unchanged. Of the windows only the ids are
    // kept.
    explicit EngineState(Engine& engine)
        : workbook(test::active(engine).workbook_ptr()),
          selection(test::active(engine).selection),
          undo(test::active(engine).undo),
          redo(test::active(engine).redo),
          journal(engine.journal.entries.size()),
          clipboard(engine.clipboard),
          prefs(engine.prefs),
          groups(engine.undo_groups.size()) {
        for (const Window& w : engine.windows) windows.push_back(w.id);
    }
};

TEST_F(MacroRuns, RandomRunsAreAllOrNothing) {
    int failed = 0;
    int succeeded = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random r(seed);
        for (int i = 0, n = r.below(20); i < n; ++i)
            ASSERT_TRUE(run("cell.set", {{"cell", r.cell()}, {"value", r.value()}}));
        // Fills the clipboard, so that an unchanged clipboard means more than one that stayed
        // empty.
        ASSERT_TRUE(run("edit.copy", {{"range", r.cell()}}));
        const int steps = 1 + r.below(6);
        // In about 60 of 100 rounds one top-level step is picked to fail. Otherwise -1 matches no
        // index and none is.
        const int failing = r.chance(60) ? r.below(steps) : -1;
        Json list = Json::array();
        for (int i = 0; i < steps; ++i) list.push_back(random_step(r, 0, i == failing));
        const std::string name = "Random" + std::to_string(seed);
        // Saving is an edit of its own, so it has to come before the snapshot. The seed in the
        // name keeps the macros of earlier rounds apart.
        save({{"name", name}, {"steps", list}});
        // "ask" can refuse a run that would write over cells, so a round may fail without a
        // failing step.
        const char* policy = r.chance(50) ? "overwrite" : "ask";

        const EngineState before(engine);
        auto result = run("macro.run", {{"name", name}, {"onConflict", policy}});
        const Document& doc = test::active(engine);
        // These checks come before the split because they hold for both outcomes: no group or
        // trial left open, and clipboard, options and windows as before.
        EXPECT_EQ(engine.undo_groups.size(), before.groups);
        EXPECT_EQ(engine.trial_depth, 0u);
        EXPECT_EQ(engine.clipboard, before.clipboard);
        EXPECT_EQ(engine.prefs, before.prefs);
        std::vector<std::uint64_t> windows;
        for (const Window& w : engine.windows) windows.push_back(w.id);
        EXPECT_EQ(windows, before.windows);
        if (!result) {
            ++failed;
            // Only the failed command itself, never the steps it took back.
            for (std::size_t e = before.journal; e < engine.journal.entries.size(); ++e)
                EXPECT_EQ(engine.journal.entries[e].id, "macro.run");
            EXPECT_TRUE(doc.workbook_ptr().same(before.workbook)) << result.error().text();
            EXPECT_EQ(doc.selection, before.selection);
            EXPECT_TRUE(doc.undo.same(before.undo));
            EXPECT_TRUE(doc.redo.same(before.redo));
            continue;
        }
        ++succeeded;
        // A run can succeed and change nothing, for example when it stops at once. There is then
        // no undo step of its own to check.
        if (doc.workbook_ptr().same(before.workbook)) continue;
        EXPECT_EQ(undo_labels(doc.undo).front(), "Run Macro: " + name) << list.dump();
        // A single undo has to bring back the workbook from before the run, however many steps
        // wrote to it.
        ASSERT_TRUE(run("edit.undo"));
        EXPECT_TRUE(test::active(engine).workbook_ptr().same(before.workbook)) << list.dump();
        // Puts the run's changes back, so later rounds work on a workbook that keeps growing more
        // varied.
        ASSERT_TRUE(run("edit.redo"));
    }
    // Both ways out were taken often enough to mean something.
    EXPECT_GT(failed, 30);
    // Without these two bounds the test would still pass if nearly all 150 rounds ended the same
    // way.
    EXPECT_GT(succeeded, 30);
}

}  // namespace
}  // namespace calvix::engine
