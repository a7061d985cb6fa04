// engine/tests/solver_command_test.cpp — "data.solver" end to end: the three
// methods on small worksheet models, integer models, the statuses and their
// sentences, what the document keeps (and does not) after a solve, and the
// saved model.
#include <gtest/gtest.h>

#include "engine/command_families/solver/solver_model.h"
#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace solver_command_tests {

using namespace test;

// Runs data.solver on one small worksheet model and checks the answer, then what the document
// holds afterwards. Each solve reads the variable cells as its start, and may write the solution
// and save the model as it ends. That is why the tests open a fresh engine wherever a run must
// begin from the original cells. The linear problem from lp_params is the common base, which
// single tests alter by replacing parameters.
void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text) {
    // ASSERT_TRUE returns from this void function alone, so a failed write is reported but the
    // caller goes on building the book.
    ASSERT_TRUE(sheet.set_cell(row, col, formula_cell(text)));
}

// A1, A2 the variables (starting at 0); B1 the objective 3*A1+5*A2; B2 =
// 2*A2, B3 = 3*A1+2*A2; C1 = (A1-3)^2+(A2+1)^2; D1 = 5*A1+4*A2, D2 =
// 6*A1+4*A2, D3 = A1+2*A2; E1 = A1^2; F1 holds text.
model::Workbook model_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    // EXPECT_TRUE is used here because ASSERT_TRUE cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(s.set_value(0, 0, Value::number(0)));
    // A2 holds text on purpose, so each solve over A1:A2 also checks that a start that is not a
    // number is taken as 0.
    EXPECT_TRUE(s.set_value(1, 0, Value::text_from_str("start")));
    put_formula(s, 0, 1, "3*A1+5*A2");
    put_formula(s, 1, 1, "2*A2");
    put_formula(s, 2, 1, "3*A1+2*A2");
    put_formula(s, 0, 2, "(A1-3)^2+(A2+1)^2");
    put_formula(s, 0, 3, "5*A1+4*A2");
    put_formula(s, 1, 3, "6*A1+4*A2");
    put_formula(s, 2, 3, "A1+2*A2");
    put_formula(s, 0, 4, "A1^2");
    put_formula(s, 0, 5, "\"x\"&A1");
    return book;
}

struct Fixture {
    Engine engine;
    Fixture() { open(engine, model_book()); }
    Json solve(Json params) {
        auto r = run_command(engine, "data.solver", std::move(params));
        EXPECT_TRUE(r) << r.error().text();
        // A refused command is reported above and gives a null Json, so tests that expect an error
        // call run_command themselves.
        return r ? *r : Json();
    }
    double at(std::uint32_t row, std::uint32_t col) { return number_at(engine, row, col); }
};

// The optimum can be worked out by hand: B2 <= 12 holds A2 to 6, B3 <= 18 then leaves 3*A1 <= 6,
// so A1 = 2 and the objective is 3*2 + 5*6 = 36.
Json lp_params() {
    return Json{{"objective", "B1"},
                {"goal", "max"},
                {"variables", "A1:A2"},
                {"constraints", Json::array({"A1 <= 4", "B2 <= 12", "B3 <= 18"})},
                {"method", "simplex"}};
}

TEST(SolverCommand, SimplexFindsTheOptimumInNPlusTwoEvaluations) {
    Fixture f;
    const Json out = f.solve(lp_params());
    EXPECT_EQ(out["status"], "optimal");
    EXPECT_EQ(out["message"], "Solver found an optimal solution. All constraints are satisfied.");
    // Two variables plus two makes 4. Other tests rely on this count when they set limits just
    // below it.
    EXPECT_EQ(out["evaluations"], 4);
    EXPECT_NEAR(out["objective"].get<double>(), 36, 1e-9);
    EXPECT_NEAR(out["values"]["A1"].get<double>(), 2, 1e-9);
    EXPECT_NEAR(out["values"]["A2"].get<double>(), 6, 1e-9);
    EXPECT_EQ(out["original"], (Json{{"A1", 0}, {"A2", 0}}));
    EXPECT_EQ(out["changed"], true);
    EXPECT_NEAR(f.at(0, 0), 2, 1e-9);
    EXPECT_NEAR(f.at(0, 1), 36, 1e-9);
    // The solution and the saved model together make one undo step, so a single undo takes back
    // the whole solve.
    EXPECT_EQ(active(f.engine).undo.size(), 1u);
    const auto saved = load_solver_model(active(f.engine).workbook(), 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["method"], "simplex");
    EXPECT_EQ((*saved)["constraints"].size(), 3u);
}

TEST(SolverCommand, IntegerModelsUnderBothMethods) {
    for (const char* method : {"simplex", "grg"}) {
        Fixture f;
        // No goal is given, and the answer expected is the maximum. Without the int constraint it
        // would be 21 at A1 = 3, A2 = 1.5. Rounding that up to 3 and 2 breaks D2 <= 24, since 18 +
        // 8 = 26, so the whole-number answer of 20 at 4 and 0 has to be searched for.
        const Json out =
            f.solve({{"objective", "D1"},
                     {"variables", "A1:A2"},
                     {"method", method},
                     {"constraints", Json::array({"D2 <= 24", "D3 <= 6", "A1:A2 int"})}});
        ASSERT_TRUE(out["objective"].is_number()) << method << out.dump();
        EXPECT_NEAR(out["objective"].get<double>(), 20, 1e-4) << method;
        EXPECT_NEAR(out["values"]["A1"].get<double>(), 4, 1e-6) << method;
        EXPECT_EQ(out["values"]["A2"].get<double>(), 0) << method;
    }
}

TEST(SolverCommand, GrgConvergesOnASmoothModel) {
    Fixture f;
    // Neither a method nor a constraint is given, so this also covers the defaults.
    const Json out = f.solve({{"objective", "C1"}, {"goal", "min"}, {"variables", "A1:A2"}});
    EXPECT_EQ(out["status"], "converged");
    EXPECT_NEAR(out["values"]["A1"].get<double>(), 3, 1e-4);
    // The formula alone is smallest at A2 = -1. The answer stops at 0 because variables are kept
    // from going negative by default, which leaves an objective of (0+1)^2 = 1.
    EXPECT_NEAR(out["values"]["A2"].get<double>(), 0, 1e-6);
    EXPECT_NEAR(out["objective"].get<double>(), 1, 1e-6);
    // The same model and start repeat the same run.
    Fixture g;
    // Uses a second fixture because the first solve has already written its answer into the
    // variable cells and would start from there.
    const Json again = g.solve({{"objective", "C1"}, {"goal", "min"}, {"variables", "A1:A2"}});
    EXPECT_EQ(again["evaluations"], out["evaluations"]);
    EXPECT_EQ(again["values"], out["values"]);
}

TEST(SolverCommand, GrgStatuses) {
    {
        Fixture f;  // maximising an unlimited linear objective runs away
        const Json out = f.solve({{"objective", "B1"}, {"variables", "A1:A2"}});
        EXPECT_EQ(out["status"], "unbounded");
        EXPECT_EQ(out["message"],
                  "The objective can grow without limit: the problem is unbounded.");
        // A run with no solution reports no values and a null objective, so a caller cannot take
        // the last trial for an answer.
        EXPECT_EQ(out["values"], Json::object());
        EXPECT_TRUE(out["objective"].is_null());
        EXPECT_EQ(out["changed"], false);
    }
    {
        Fixture f;  // a text objective at the start
        const Json out = f.solve({{"objective", "F1"}, {"variables", "A1"}});
        EXPECT_EQ(out["status"], "infeasible");
    }
    {
        Fixture f;  // a tiny evaluation limit still returns the accepted point
        const Json out = f.solve(
            {{"objective", "C1"}, {"goal", "min"}, {"variables", "A1:A2"}, {"maxEvaluations", 12}});
        EXPECT_EQ(out["status"], "iterationLimit");
        // The limit is met exactly, not overrun by a step that was already under way.
        EXPECT_EQ(out["evaluations"], 12);
        EXPECT_EQ(out["message"],
                  "Solver stopped at its evaluation limit; the best solution found satisfies the "
                  "constraints.");
        EXPECT_TRUE(out["objective"].is_number());
    }
}

TEST(SolverCommand, SimplexStatuses) {
    struct Case {
        Json patch;
        const char* status;
    };
    // Each patch breaks one thing: a squared or text objective, limits that contradict each other,
    // A2 left without an upper limit, a target of -3 that variables of 0 or more cannot reach, or
    // 2 evaluations where 4 are needed.
    const Case cases[] = {
        {{{"objective", "E1"}, {"constraints", Json::array()}}, "notLinear"},
        {{{"objective", "F1"}}, "notLinear"},
        {{{"constraints", Json::array({"A1 >= 5", "A1 <= 4"})}}, "infeasible"},
        {{{"constraints", Json::array({"A1 <= 4"})}}, "unbounded"},
        {{{"goal", "value"}, {"value", -3}}, "infeasible"},
        {{{"maxEvaluations", 2}}, "iterationLimit"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Json params = lp_params();
        // The update replaces whole entries, so a patch with constraints drops the three from
        // lp_params instead of adding to them.
        params.update(c.patch);
        const Json out = f.solve(params);
        EXPECT_EQ(out["status"], c.status) << c.patch.dump();
        EXPECT_EQ(out["changed"], false) << c.patch.dump();
        EXPECT_EQ(f.at(0, 0), 0) << "nothing written for " << c.patch.dump();
    }
}

TEST(SolverCommand, EvolutionaryRepeatsItsRunForASeed) {
    Json params = {{"objective", "C1"},
                   {"goal", "min"},
                   {"variables", "A1:A2"},
                   {"method", "evolutionary"},
                   {"constraints", Json::array({"A1:A2 <= 10"})},
                   {"populationSize", 20},
                   {"randomSeed", 3}};
    // Three separate engines, since each solve writes its answer to the cells and would change the
    // start of the next.
    Fixture f, g, h;
    const Json a = f.solve(params);
    const Json b = g.solve(params);
    EXPECT_EQ(a["values"], b["values"]);
    EXPECT_EQ(a["evaluations"], b["evaluations"]);
    // Either ending is accepted, as this test is about repeating the run and coming close to the
    // optimum, not about why the search stopped.
    EXPECT_TRUE(a["status"] == "converged" || a["status"] == "cannotImprove") << a.dump();
    EXPECT_NEAR(a["values"]["A1"].get<double>(), 3, 1e-3);
    EXPECT_NEAR(a["objective"].get<double>(), 1, 1e-4);
    params["randomSeed"] = 4;
    // A different seed must change the course of the search; an ignored seed would give equal
    // counts.
    EXPECT_NE(h.solve(params)["evaluations"], a["evaluations"]);
}

TEST(SolverCommand, EvolutionaryNeedsBoundsUnlessReleased) {
    Fixture f;
    Json params = {{"objective", "C1"}, {"goal", "min"}, {"variables", "A1"}, {"method", "evo"}};
    // A1 has a lower bound from the default of no negative values but no upper one, so the command
    // is refused before any search. The seeded run above gets by with A1:A2 <= 10 alone.
    auto r = run_command(f.engine, "data.solver", params);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "The Evolutionary method needs a lower and an upper bound on every variable cell "
              "(constraints such as \"A1:A3 <= 10\"), or requireBounds: false.");
    params["requireBounds"] = false;
    params["variables"] = "A1:A2";
    params["constraints"] = Json::array({"A1:A2 int"});
    const Json out = f.solve(params);
    const double x = out["values"]["A1"].get<double>();
    // Compared exactly, not within a tolerance, because an integer variable must come back as a
    // whole number.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(out["values"]["A2"], 0);
}

TEST(SolverCommand, NoWritesWithoutKeepOrSave) {
    Fixture f;
    Document& doc = active(f.engine);
    // Holding the old workbook pointer lets the test tell an untouched workbook from one replaced
    // by an equal copy.
    const WorkbookPtr before = doc.workbook_ptr();
    Json params = lp_params();
    params["keep"] = false;
    params["saveModel"] = false;
    const Json out = f.solve(params);
    EXPECT_EQ(out["status"], "optimal");
    // An optimal status does not mean that cells were written: changed is false when the solution
    // is not kept.
    EXPECT_EQ(out["changed"], false);
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_TRUE(doc.undo.empty());

    // keep false alone still saves the model, as one undo step, and leaves
    // the variable cells as they were.
    params.erase("saveModel");
    f.solve(params);
    EXPECT_FALSE(doc.workbook_ptr().same(before));
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(f.at(0, 0), 0);
    EXPECT_TRUE(load_solver_model(doc.workbook(), 0));
}

TEST(SolverCommand, FailedSolveLeavesTheCellsAlone) {
    Fixture f;
    Document& doc = active(f.engine);
    // The address is compared at the end as well as the values, so even rewriting the sheet with
    // equal contents would fail.
    const model::Sheet& before = doc.workbook().sheet(0);
    const Json cells_before = Json{{"A1", f.at(0, 0)}, {"B1", f.at(0, 1)}};
    Json params = lp_params();
    params["constraints"] = Json::array({"A1 >= 5", "A1 <= 4"});
    // Saving the model would itself write to the workbook and hide whether the failed solve had
    // left it alone.
    params["saveModel"] = false;
    const Json out = f.solve(params);
    EXPECT_EQ(out["status"], "infeasible");
    EXPECT_EQ(&doc.workbook().sheet(0), &before);
    EXPECT_EQ((Json{{"A1", f.at(0, 0)}, {"B1", f.at(0, 1)}}), cells_before);
}

TEST(SolverCommand, StartValuesAndBudgetParameters) {
    Fixture f;
    Json params = lp_params();
    params["maxEvaluations"] = 0.5;  // not at least 1: the default
    const Json out = f.solve(params);
    // A2 held text: it starts at 0.
    EXPECT_EQ(out["original"]["A2"], 0);
    EXPECT_EQ(out["evaluations"], 4);
    params["maxEvaluations"] = 3.9;  // 3: one short of measuring
    // The limit is cut to 3, one less than the 4 evaluations needed. A new fixture is used because
    // f already holds the solution.
    EXPECT_EQ(Fixture().solve(params)["status"], "iterationLimit");
}

TEST(SolverCommand, WithoutObjectiveAnswersTheSavedModelAndAsksForTheDialog) {
    Fixture f;
    const WorkbookPtr before = active(f.engine).workbook_ptr();
    // With no objective the command does not solve: it answers the saved model, null here, and
    // asks for the solver dialog.
    Json out = f.solve(Json::object());
    EXPECT_EQ(out, (Json{{"model", nullptr}}));
    ASSERT_EQ(f.engine.ui_requests.size(), 1u);
    EXPECT_EQ(f.engine.ui_requests[0].dialog, std::optional<std::string>("solver"));
    EXPECT_TRUE(active(f.engine).workbook_ptr().same(before));

    // Saves a model on the way, since lp_params does not turn saving off.
    f.solve(lp_params());
    // An objective of blanks counts as none, so this also answers the saved model instead of
    // failing.
    out = f.solve({{"objective", "  "}});
    EXPECT_EQ(out["model"]["objective"], "B1");
    EXPECT_EQ(out["model"]["method"], "simplex");

    // saved: the stored model with the given parameters over it.
    Fixture g;
    // A new engine has no saved model, and asking to run one is an error here, not a request for
    // the dialog.
    auto r = run_command(g.engine, "data.solver", Json{{"saved", true}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "This sheet has no saved Solver model.");
    // The given goal wins over the saved max while the objective, constraints and method come from
    // the model. With no negative values allowed, the smallest 3*A1 + 5*A2 is 0.
    const Json again = f.solve({{"saved", true}, {"goal", "min"}});
    EXPECT_EQ(again["status"], "optimal");
    EXPECT_NEAR(again["objective"].get<double>(), 0, 1e-9);
}

TEST(SolverCommand, NonFiniteSolutionIsWrittenAsNumError) {
    // The command writes through the same conversion as every trial: a
    // non-finite value becomes #NUM!.
    EXPECT_EQ(whatif_number(std::nan("")).kind(), ValueKind::Error);
    EXPECT_EQ(whatif_number(-0.0).as_number(), 0.0);
    // Negative zero compares equal to 0, so the line above would pass either way; the sign bit
    // shows that it was really turned into plain zero.
    EXPECT_FALSE(std::signbit(whatif_number(-0.0).as_number()));
}

}  // namespace solver_command_tests
}  // namespace calvix::engine

namespace calvix::engine {
namespace solver_command_tests {

// A short seeded run: its evaluation count and answer are pinned, so any
// change to the random stream, the tournaments, the crossover, the mutation
// or the polish shows here.
TEST(SolverCommand, EvolutionaryShortRunIsPinned) {
    // Ten candidates and a stop after two generations without improvement keep the run short, so
    // the exact count can be checked quickly.
    Fixture f;
    const Json out = f.solve({{"objective", "C1"},
                              {"goal", "min"},
                              {"variables", "A1:A2"},
                              {"method", "evolutionary"},
                              {"constraints", Json::array({"A1:A2 <= 10"})},
                              {"populationSize", 10},
                              {"generationsWithoutImprovement", 2},
                              {"randomSeed", 0}});
    // One status is demanded here, unlike in the longer seeded run, which accepts two.
    EXPECT_EQ(out["status"], "cannotImprove");
    // The count holds for this seed and these settings together; changing any of them calls for a
    // newly measured number.
    EXPECT_EQ(out["evaluations"], 262);
}

}  // namespace solver_command_tests
}  // namespace calvix::engine
