// engine/tests/whatif_goal_seek_test.cpp — goal seek: the search's trial
// sequence and its clamps on plain functions, the what-if cell readers, and
// "data.goalSeek" end to end on small sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/command_families/whatif/goal_seek.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace goal_seek_tests {

using namespace test;

// A residual function that notes every point it is asked about.
struct Traced {
    // Traced is an aggregate: Traced t{lambda} fills g and leaves trials empty.
    std::function<double(double)> g;
    std::vector<double> trials;
    // The returned function holds a pointer to this object, so the Traced must outlive the search
    // and stay at its address. Each call notes x before asking g, so trials keeps the order in
    // which the search moved.
    std::function<double(double)> fn() {
        return [this](double x) {
            trials.push_back(x);
            return g(x);
        };
    }
};

// The residual is -10 at 0 and -9.98 at 0.01, so the secant through them points at 5. That move is
// cut to 0.01 + 2 = 2.01, and the secant through 0.01 and 2.01 gives 5 again, now within reach.
TEST(GoalSeekSearch, LinearModelTakesTheSteppedSecantSequence) {
    Traced t{[](double x) { return 2 * x - 10; }};
    const GoalSeekOutcome out = goal_seek_search(0, t.fn(), 100, 0.001);
    // The first secant point 5 lies more than the step limit 2 from 0.01.
    ASSERT_EQ(t.trials.size(), 4u);
    EXPECT_EQ(t.trials[0], 0);
    EXPECT_EQ(t.trials[1], 0.01);
    EXPECT_DOUBLE_EQ(t.trials[2], 2.01);
    EXPECT_DOUBLE_EQ(t.trials[3], 5);
    EXPECT_DOUBLE_EQ(out.x, 5);
    // The start is a trial but not an iteration, so four trials make three iterations.
    EXPECT_EQ(out.iterations, 3u);
    EXPECT_TRUE(out.converged);
}

TEST(GoalSeekSearch, SquareRootOfTwoInFiveTrials) {
    const GoalSeekOutcome out = goal_seek_search(
        1, [](double x) { return x * x - 2; }, 100, 0.001);
    // The tolerance applies to the residual, not to x. The slope at the root is about 2.83, so a
    // residual of 0.001 leaves x off by about 0.00035, inside the 1e-3 allowed here.
    EXPECT_NEAR(out.x, std::sqrt(2.0), 1e-3);
    EXPECT_LE(std::abs(out.residual), 0.001);
    EXPECT_EQ(out.iterations, 5u);
    EXPECT_TRUE(out.converged);
}

// The residual is -1 below 3 and 1 from 3 on, so a tolerance of 0.001 can never be met. No trial
// comes closer than the start does, and the outcome reports the start with its own residual.
TEST(GoalSeekSearch, StepFunctionNarrowsOntoTheJumpAndKeepsTheStart) {
    Traced t{[](double x) { return x < 3 ? -1.0 : 1.0; }};
    const GoalSeekOutcome out = goal_seek_search(0, t.fn(), 100, 0.001);
    EXPECT_FALSE(out.converged);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.residual, -1);
    // Fewer than 100 iterations means that the search stopped by itself once its points had closed
    // in on the jump.
    EXPECT_LT(out.iterations, 100u);
    // The last trials sit on both sides of 3, closer than the relative limit.
    ASSERT_GE(t.trials.size(), 2u);
    const double last = t.trials.back(), before = t.trials[t.trials.size() - 2];
    EXPECT_NEAR(last, 3, 1e-12);
    EXPECT_NEAR(before, 3, 1e-12);
}

TEST(GoalSeekSearch, NoAnswerAndNoNumberUseEveryTrial) {
    const GoalSeekOutcome none = goal_seek_search(
        0, [](double x) { return x * x + 1; }, 100, 0.001);
    // x*x + 1 has no root, so the search runs to its limit. The function is smallest at 0, the
    // start, where it is 1.
    EXPECT_EQ(none.iterations, 100u);
    EXPECT_FALSE(none.converged);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.residual, 1);

    Traced nan{[](double) { return std::nan(""); }};
    const GoalSeekOutcome text = goal_seek_search(4, nan.fn(), 100, 0.001);
    // A NaN residual does not end the search early: the start and 100 iterations make the 101
    // trials.
    EXPECT_EQ(text.iterations, 100u);
    EXPECT_EQ(nan.trials.size(), 101u);
    EXPECT_FALSE(text.converged);
    EXPECT_EQ(text.x, 4);
    // Without numbers the search halves between its last two points.
    const std::size_t n = nan.trials.size();
    EXPECT_DOUBLE_EQ(nan.trials[n - 1], (nan.trials[n - 3] + nan.trials[n - 2]) / 2);
}

// The NaN function can never converge, so in the first table the iteration count is the limit
// after clamping: 0 is raised to 1 and 20,000 is lowered to 10,000.
TEST(GoalSeekSearch, IterationAndToleranceClamps) {
    const struct {
        std::uint32_t max_iterations;
        double max_change;
        std::uint32_t iterations;
    } cases[] = {
        {0, 0.001, 1},
        {1, 0.001, 1},
        {2, 0.001, 2},
        {20'000, 0.001, 10'000},
    };
    for (const auto& c : cases) {
        const GoalSeekOutcome out = goal_seek_search(
            0, [](double) { return std::nan(""); }, c.max_iterations, c.max_change);
        EXPECT_EQ(out.iterations, c.iterations) << c.max_iterations;
    }
    // A residual of 0.0005 meets the default tolerance; 0, negative and NaN
    // tolerances fall back to it, a tiny positive one is kept.
    const struct {
        double max_change;
        bool converged;
    } tolerances[] = {
        {0, true}, {-1, true}, {std::nan(""), true}, {0.001, true}, {1e-300, false},
    };
    // The residual is 0.0005 everywhere, so only the tolerance decides. Taken literally, 0 would
    // refuse it, so a converged result there shows the fallback at work; 1e-300 is positive, is
    // used as given and refuses it.
    for (const auto& c : tolerances) {
        const GoalSeekOutcome out = goal_seek_search(
            7, [](double) { return 0.0005; }, 3, c.max_change);
        EXPECT_EQ(out.converged, c.converged) << c.max_change;
    }
}

// Sheet1: B2 the input, B5 = B2*2, B6 = B2*B2-2, B7 = "t"&B2, B8 = B2*2+0
// reading Sheet2!B2 too; Sheet2!B2 a second input.
model::Workbook book() {
    model::Workbook b;
    EXPECT_TRUE(b.add_sheet("Sheet2"));
    model::Sheet& s = b.sheet_mut(0);
    // Rows and columns count from 0, so (4, 1) is B5. B2 is left empty and counts as 0 in these
    // formulas.
    EXPECT_TRUE(s.set_cell(4, 1, formula_cell("B2*2")));
    EXPECT_TRUE(s.set_cell(5, 1, formula_cell("B2*B2-2")));
    EXPECT_TRUE(s.set_cell(6, 1, formula_cell("\"t\"&B2")));
    // B8 reads both sheets, which lets a test change a cell on Sheet2 and watch a formula on
    // Sheet1.
    EXPECT_TRUE(s.set_cell(7, 1, formula_cell("B2+Sheet2!B2*3")));
    EXPECT_TRUE(s.set_value(0, 0, Value::text_from_str("label")));
    return b;
}

struct Fixture {
    Engine engine;
    explicit Fixture(model::Workbook b = book()) { open(engine, std::move(b)); }
    CommandResult run(Json params) { return run_command(engine, "data.goalSeek", params); }
};

// With B2 empty the search starts at 0 on the residual B2*2 - 10, the same function as in the
// linear search test, hence again 3 iterations and the value 5.
TEST(GoalSeekCommand, WritesTheFoundValueAsOneUndoStep) {
    Fixture f;
    const auto* before = &active(f.engine).workbook();
    const auto out = f.run(Json{{"set", "B5"}, {"to", 10}, {"changing", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(out->dump(), R"({"converged":true,"iterations":3,"result":10.0,"value":5.0})");
    EXPECT_EQ(number_at(f.engine, 1, 1), 5);
    // The write puts a new workbook object in place of the old one; the old pointer is only
    // compared, never read.
    EXPECT_NE(&active(f.engine).workbook(), before);
    EXPECT_EQ(active(f.engine).undo.size(), 1u);
}

TEST(GoalSeekCommand, TrialsNeverTouchTheDocument) {
    Fixture f;
    const model::Workbook* before = &active(f.engine).workbook();
    WhatIfContext context(active(f.engine));
    const WhatIfCell set{0, 4, 1}, changing{0, 1, 1};
    // The last two arguments are the target and the trial value: B5 becomes 3*2 = 6, and 6 - 10 =
    // -4.
    EXPECT_EQ(goal_seek_residual(context, set, changing, 10, 3), -4);
    // B7 shows text, which has no distance to a target, so its residual is NaN.
    EXPECT_TRUE(std::isnan(goal_seek_residual(context, {0, 6, 1}, changing, 0, 3)));
    EXPECT_EQ(&active(f.engine).workbook(), before);
    EXPECT_EQ(number_at(f.engine, 4, 1), 0);
}

// Trials must recalculate even when the workbook is in manual mode. With B6 frozen, the residual
// would be the same at each trial and the search could not find its way to the root of B2*B2 - 2.
TEST(GoalSeekCommand, ManualModeStillSeesRecalculatedTrials) {
    model::Workbook b = book();
    b.calc.mode = model::CalcMode::Manual;
    Fixture f(std::move(b));
    const auto out = f.run(Json{{"set", "B6"}, {"to", 0}, {"changing", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_TRUE((*out)["converged"].get<bool>());
    EXPECT_NEAR((*out)["value"].get<double>(), std::sqrt(2.0), 1e-3);
}

TEST(GoalSeekCommand, AlreadyMetWritesTheStartBack) {
    Fixture f;
    // B5 = 0 already: the empty B2 becomes the number 0.
    const auto out = f.run(Json{{"set", "B5"}, {"to", "0.0005"}, {"changing", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    // The residual at the start is 0 - 0.0005, already within the tolerance, so no iteration is
    // counted. The target given as text is read as a number.
    EXPECT_EQ((*out)["iterations"], 0);
    EXPECT_EQ((*out)["converged"], true);
    const Value b2 = active(f.engine).workbook().sheet(0).value_at(1, 1);
    ASSERT_EQ(b2.kind(), ValueKind::Number);
    EXPECT_EQ(b2.as_number(), 0);
}

TEST(GoalSeekCommand, TargetsAndCellsOnOtherSheets) {
    Fixture f;
    // B8 = B2 + 3*Sheet2!B2 = 1.5 when Sheet2!B2 is 0.5; "50%" is 0.5.
    auto out = f.run(Json{{"set", "b8"}, {"to", "150%"}, {"changing", "sheet2!$B$2"}});
    ASSERT_TRUE(out) << out.error().text();
    // "150%" is the target 1.5, and 3 * 0.5 reaches it while Sheet1!B2 is empty. The last argument
    // of number_at is the sheet index.
    EXPECT_NEAR(number_at(f.engine, 1, 1, 1), 0.5, 1e-3);
    out = f.run(Json{{"set", " B7 "}, {"to", 1}, {"changing", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    // Not converging is a result, not a refusal: the command succeeds and reports what B7 shows
    // for the start value 0.
    EXPECT_EQ((*out)["converged"], false);
    EXPECT_EQ((*out)["result"], "t0");
}

TEST(GoalSeekCommand, Refusals) {
    const struct {
        Json params;
        const char* text;
    } cases[] = {
        {Json{{"to", 1}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: missing `set`"},
        {Json{{"set", 5}, {"to", 1}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: missing `set`"},
        {Json{{"set", "B5"}, {"to", 1}},
         "invalid parameters for `data.goalSeek`: missing `changing`"},
        {Json{{"set", "B2:B3"}, {"to", 1}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: `set` is not a cell: `B2:B3`"},
        {Json{{"set", "B5"}, {"to", 1}, {"changing", "B2x"}},
         "invalid parameters for `data.goalSeek`: `changing` is not a cell: `B2x`"},
        {Json{{"set", "'No Such'!B5"}, {"to", 1}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: no sheet named `No Such`"},
        {Json{{"set", "B5"}, {"to", true}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {Json{{"set", "B5"}, {"to", "ten"}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {Json{{"set", "B5"}, {"changing", "B2"}},
         "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {Json{{"set", "B4"}, {"to", 1}, {"changing", "B2"}}, "Cell must contain a formula."},
        {Json{{"set", "A1"}, {"to", 1}, {"changing", "B2"}}, "Cell must contain a formula."},
        {Json{{"set", "B5"}, {"to", 1}, {"changing", "B5"}}, "Cell must contain a value."},
    };
    // Each case gets its own document, so the empty undo list belongs to that refusal alone. B4 is
    // empty and A1 is a constant, so neither can be the set cell; B5 holds a formula, so it cannot
    // be the changing one.
    for (const auto& c : cases) {
        Fixture f;
        const auto out = f.run(c.params);
        ASSERT_FALSE(out) << c.params.dump();
        EXPECT_EQ(out.error().text(), c.text) << c.params.dump();
        EXPECT_TRUE(active(f.engine).undo.empty());
    }
}

TEST(WhatIfParams, CellTextsAndScalars) {
    Fixture f;
    const struct {
        const char* text;
        WhatIfCell cell;
    } cells[] = {
        {"b2", {0, 1, 1}},        {"$B$2", {0, 1, 1}},        {"  B2 ", {0, 1, 1}},
        {"SHEET2!c3", {1, 2, 2}}, {"'Sheet2'!C3", {1, 2, 2}},
    };
    for (const auto& c : cells) {
        // "k" is the parameter's key and "s" the command id that error texts quote.
        const auto got = parse_cell_param(f.engine, Json{{"k", c.text}}, "k", "s");
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->sheet, c.cell.sheet) << c.text;
        EXPECT_EQ(got->row, c.cell.row) << c.text;
        EXPECT_EQ(got->col, c.cell.col) << c.text;
    }
    // The split is at the last "!": the sheet asked for is A!B.
    const auto split = parse_cell_param(f.engine, Json{{"k", "A!B!C3"}}, "k", "s");
    ASSERT_FALSE(split);
    // A split at the first "!" would have asked for a sheet named A instead.
    EXPECT_EQ(split.error().text(), "invalid parameters for `s`: no sheet named `A!B`");

    EXPECT_EQ(value_to_json_scalar(Value::error(ErrorKind::Div0)), "#DIV/0!");
    // An array is reduced to its first value, here 7 of 7 and 8.
    EXPECT_EQ(value_to_json_scalar(
                  Value::from_array(Array::row_of({Value::number(7), Value::number(8)}))),
              7);
    // JSON has no NaN, so it becomes null, just as an empty value does.
    EXPECT_EQ(value_to_json_scalar(Value::number(std::nan(""))), Json());
    EXPECT_EQ(value_to_json_scalar(Value::empty()), Json());
}

}  // namespace goal_seek_tests
}  // namespace calvix::engine
