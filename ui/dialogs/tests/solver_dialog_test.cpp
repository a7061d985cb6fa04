// ui/dialogs/tests/solver_dialog_test.cpp — the Solver Parameters dialog:
// its opening values with and without a saved model, the typed state's
// refusal of values of another kind and the parameters Solve sends, the
// constraint editor's text, the method descriptions, Solve opening Solver
// Results, and the report choice.
#include "ui/dialogs/analysis/solver_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {
namespace {

struct SolverDialog : ::testing::Test {
    test::AppFixture f;
    SolverDialog() { install_dialogs(f.app); }
    // max A1 + 3*A2 subject to A1 <= 4, A1 + A2 <= 5: A1 = 0, A2 = 5.
    void linear_model() {
        // Only the two formulas are written. A1 and A2 stay empty, which is the state that
        // restoring has to bring back.
        f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1+3*A2"}});
        f.run("cell.set", Json{{"cell", "B2"}, {"input", "=A1+A2"}});
    }
    // The target is a number here, although the dialog holds it as text, and "requireBounds" is an
    // option the dialog does not list among its own opening values. Tests that need another goal
    // change the copy they get.
    Json model() {
        return Json{{"objective", "B1"},
                    {"goal", "value"},
                    {"value", 2.5},
                    {"variables", "A1:A2"},
                    {"constraints", Json::array({"A1 <= 4", "B2 <= 5"})},
                    {"method", "simplex"},
                    {"requireBounds", false}};
    }
};

TEST_F(SolverDialog, OpensOnTheActiveCellWithoutASavedModel) {
    // The cell is selected before the dialog opens, because the objective is filled in from the
    // active cell at opening.
    f.select("B5");
    f.app.open_dialog(DialogId::Solver, Json::object());
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Solver Parameters");
    EXPECT_EQ(f.app.dialog->ok_command, std::optional<std::string>("data.solver"));
    // The whole object is compared, so an extra or missing key fails as well. The target is the
    // text "0" and not a number.
    EXPECT_EQ(*f.app.dialog->values, (Json{{"objective", "B5"},
                                           {"goal", "max"},
                                           {"value", "0"},
                                           {"variables", ""},
                                           {"constraints", Json::array()},
                                           {"nonNegative", true},
                                           {"method", "grg"},
                                           {"newOp", "<="}}));
}

TEST_F(SolverDialog, ASavedModelFillsTheValuesAndTheOperatorResets) {
    linear_model();
    // Running the command is what saves the model with the sheet. The dialog opened next reads it
    // back in place of its defaults.
    f.run("data.solver", model());
    f.app.open_dialog(DialogId::Solver, Json::object());
    ASSERT_TRUE(f.app.dialog);
    const Json& v = *f.app.dialog->values;
    EXPECT_EQ(v["objective"], "B1");
    EXPECT_EQ(v["value"], "2.5") << "the saved target shows as its JSON text";
    EXPECT_EQ(v["method"], "simplex");
    EXPECT_EQ(v["constraints"].size(), 2u);
    EXPECT_EQ(v["newOp"], "<=");
}

TEST(SolverConstraintEditor, AddsTrimmedTextsAndDropsTheValueOfIntAndBin) {
    struct Case {
        Json values;
        std::optional<std::string> added;
    };
    // Both sides are trimmed, so " B5 " and " 10 " give "B5 <= 10". With int or bin the right side
    // is dropped even when one is typed, as the 7 is. An empty right side is still added for other
    // operators, giving "D1 = " with its trailing space. A left side of blanks alone adds nothing.
    const std::vector<Case> cases = {
        {Json{{"newLhs", "B5"}, {"newOp", ">="}, {"newRhs", "1"}}, "B5 >= 1"},
        {Json{{"newLhs", " B5 "}, {"newOp", "<="}, {"newRhs", " 10 "}}, "B5 <= 10"},
        {Json{{"newLhs", "C2:C4"}, {"newOp", "int"}, {"newRhs", "7"}}, "C2:C4 int"},
        {Json{{"newLhs", "C2"}, {"newOp", "bin"}}, "C2 bin"},
        {Json{{"newLhs", "D1"}, {"newOp", "="}}, "D1 = "},
        {Json{{"newLhs", "  "}, {"newOp", "<="}, {"newRhs", "1"}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(constraint_to_add(SolverSetup(c.values)), c.added) << c.values;
}

TEST(SolverMethods, DescriptionsWithGrgForAnyOtherText) {
    // Searching backwards from position 0 can only match at the start, so this checks the opening
    // words and leaves the rest of the description free to change. Names are matched by exact
    // case: "Simplex" gets the GRG text.
    EXPECT_EQ(solver_method_description("simplex").rfind("Simplex LP:", 0), 0u);
    EXPECT_EQ(solver_method_description("evolutionary").rfind("Evolutionary:", 0), 0u);
    for (const char* m : {"grg", "Simplex", ""})
        EXPECT_EQ(solver_method_description(m).rfind("GRG Nonlinear:", 0), 0u) << m;
}

// Each field takes a value of its own kind and refuses any other: the box
// then shows what the body always showed for it, and the values keep it to
// travel to the command as it stands.
TEST(SolverSetupValues, AFieldRefusesAValueOfAnotherKindAndTheValuesKeepIt) {
    using Key = SolverSetup::Key;
    // The key and the field name the same setting, once as the values spell it and once as the
    // typed state does. The flag tells whether the state took the value, and the last member
    // checks what the state then reads.
    struct Case {
        const char* key;
        Key field;
        Json set;
        bool held;
        std::function<bool(const SolverSetup&)> reads;
    };
    // A refused value need not read as empty. The number 10.0 is shown as the text "10.0", and the
    // 7 among the constraints as "7", yet neither field is held. An unknown goal or method leaves
    // no choice, a "nonNegative" that is no boolean reads as true, and constraints that are no
    // list read as none.
    const std::vector<Case> cases = {
        {"objective", Key::Objective, "C9", true, [](auto& s) { return s.objective == "C9"; }},
        {"value", Key::Value, 10.0, false, [](auto& s) { return s.value == "10.0"; }},
        {"goal", Key::Goal, "min", true, [](auto& s) { return s.goal == SolverGoal::Min; }},
        {"goal", Key::Goal, "sideways", false, [](auto& s) { return !s.goal; }},
        {"method", Key::Method, "evolutionary", true,
         [](auto& s) { return s.method == SolverMethod::Evolutionary; }},
        {"method", Key::Method, "Simplex", false, [](auto& s) { return !s.method; }},
        {"nonNegative", Key::NonNegative, false, true, [](auto& s) { return !s.non_negative; }},
        {"nonNegative", Key::NonNegative, "no", false, [](auto& s) { return s.non_negative; }},
        {"constraints", Key::Constraints, Json::array({"A1 <= 4", 7}), false,
         [](auto& s) {
             return s.constraints == std::vector<std::string>{"A1 <= 4", "7"};
         }},
        {"constraints", Key::Constraints, "A1 <= 4", false,
         [](auto& s) { return s.constraints.empty(); }},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that no refused value carries over to the next. It is
        // made without an app, so the typed state is attached by hand, built from the same values.
        Dialog d = Dialog::make(DialogId::Solver, "Solver Parameters",
                                Json{{"goal", "max"}, {"method", "grg"}, {"requireBounds", true}});
        d.typed_state = std::make_shared<SolverSetup>(*d.values);
        d.set_field(c.key, c.set);
        const auto& setup = dynamic_cast<const SolverSetup&>(*d.typed_state);
        EXPECT_EQ(setup.holds(c.field), c.held) << c.key << " " << c.set;
        EXPECT_TRUE(c.reads(setup)) << c.key << " " << c.set;
        const Json shown = d.shown_values();
        EXPECT_EQ(shown[c.key], c.set) << c.key;
        // What is sent equals what was set, whether the state holds it or only the values do.
        EXPECT_EQ(dialog_params(d)[c.key], c.set) << c.key;
        EXPECT_EQ(shown["requireBounds"], true);
    }
}

// What the body edits replaces what an agent set; what it leaves, and the
// saved model's other options, go to "data.solver" as they came.
TEST_F(SolverDialog, SolveSendsTheEditedFieldsOverTheValues) {
    f.select("B1");
    f.app.open_dialog(DialogId::Solver, Json::object());
    // A number is no goal, so the state refuses it and the values keep it. "maxTime" is not among
    // the opening values and must travel along untouched.
    f.app.dialog->set_field("goal", 3);
    f.app.dialog->set_field("maxTime", 30);
    f.frames(2);
    SolverSetup& setup = solver_setup(*f.app.dialog);
    // Drawing two frames must not replace the refused goal with a default.
    EXPECT_EQ(dialog_params(*f.app.dialog)["goal"], 3);
    // These lines stand in for edits made in the dialog's body. Each change to a member is
    // followed by hold, which marks the field as the state's own; for the goal this is what lets
    // "value" win over the 3 kept in the values.
    setup.goal = SolverGoal::Value;
    setup.hold(SolverSetup::Key::Goal);
    setup.value = "12";
    setup.hold(SolverSetup::Key::Value);
    setup.constraints.push_back("A1 >= 1");
    setup.hold(SolverSetup::Key::Constraints);
    f.frames(1);
    EXPECT_EQ(dialog_params(*f.app.dialog), (Json{{"objective", "B1"},
                                                  {"goal", "value"},
                                                  {"value", "12"},
                                                  {"variables", ""},
                                                  {"constraints", Json::array({"A1 >= 1"})},
                                                  {"nonNegative", true},
                                                  {"method", "grg"},
                                                  {"newOp", "<="},
                                                  {"maxTime", 30}}));
}

// A goal no button offers is the command's to refuse, in its own words.
TEST_F(SolverDialog, AGoalNoButtonOffersIsRefusedBySolve) {
    linear_model();
    f.app.open_dialog(DialogId::Solver, Json::object());
    Json m = model();
    // This is text, as a goal should be, but names none of the choices, so it is sent on as it
    // stands.
    m["goal"] = "sideways";
    for (const auto& [key, value] : m.items()) f.app.dialog->set_field(key, value);
    f.frames(1);
    confirm_in_window(test::DialogsHost(f.app));
    // The refused command leaves the same dialog open behind the message, with the goal still as
    // it was set, so the user can correct it.
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "solver");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("goal"), std::string::npos) << f.app.message_box->text;
    EXPECT_EQ(f.app.dialog->shown_values()["goal"], "sideways");
}

TEST_F(SolverDialog, SolveOpensSolverResultsAndRestoreTakesTheSolutionBack) {
    linear_model();
    f.app.open_dialog(DialogId::Solver, Json::object());
    Json m = model();
    m["goal"] = "max";
    m["value"] = "0";
    // Merges the model over the opening values, so keys it lacks stay, "nonNegative" among them.
    // That bound matters: without it A1 = -1 and A2 = 6 would beat the expected answer.
    f.app.dialog->values->update(m);
    f.frames(1);
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    // The dialog is now a different one: a successful solve puts Solver Results in place of the
    // parameters.
    ASSERT_EQ(f.app.dialog->name, "solverResults") << f.app.dialog->values->dump();
    EXPECT_EQ((*f.app.dialog->values)["changed"], true);
    // Each unit in A2 is worth three of A1, and the two share a limit of 5. All of it goes to A2,
    // for an objective of 15, where A1 = 4 and A2 = 1 would give only 7. The tolerance allows for
    // rounding in the solver.
    EXPECT_NEAR(f.value("A2").get<double>(), 5, 1e-6);
    // With restore set, confirming by Enter closes the results and puts back the cells as they
    // were before the solve.
    f.app.dialog->set_field("restore", true);
    f.frames(1);
    f.frame(test::key(toolkit::Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    const Json a2 = f.value("A2");
    EXPECT_TRUE(a2.is_null() || a2 == Json(0)) << "the empty cell is back: " << a2;
}

TEST(SolverReports, OnlyJsonTrueChoosesAReport) {
    using V = std::vector<std::string>;
    // Builds the results state from plain values, so the choice of reports is tested without an
    // app or a solve.
    const auto chosen = [](const Json& values) {
        return SolverResultsState(values).chosen_reports();
    };
    EXPECT_EQ(chosen(Json{{"answerReport", true}, {"limitsReport", false}}), V{"answer"});
    EXPECT_EQ(chosen(Json{{"answerReport", true}, {"limitsReport", true}}),
              (V{"answer", "limits"}));
    // The text "true" is not the boolean, so it chooses no report.
    EXPECT_EQ(chosen(Json{{"answerReport", "true"}}), V{});
}

}  // namespace
}  // namespace calvix::ui::dialogs
