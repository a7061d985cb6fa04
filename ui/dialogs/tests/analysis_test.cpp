// ui/dialogs/tests/analysis_test.cpp — Goal Seek and Solver Results in
// headless frames: the target text read as a number or sent as it stands,
// Enter running the seek, the outcome in a message box or the status
// message, and Restore Original Values undoing only the solver's own step;
// what Solver Results' OK sends for the choices of its typed state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/analysis/goal_seek.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

struct Analysis : ::testing::Test {
    test::AppFixture f;
    Analysis() { install_dialogs(f.app); }
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    // The three boxes set as agents set them.
    void set_fields(const char* set, const char* to, const char* changing) {
        for (auto [key, text] : {std::pair{"set", set}, {"to", to}, {"changing", changing}})
            f.app.dialog->set_field(key, text);
    }
    double number(const std::string& cell) {
        const Json v = f.value(cell);
        return v.is_number() ? v.get<double>() : -1e300;
    }
};

TEST(GoalSeekTarget, ReadsTheTrimmedTextWholeOrSendsItAsItStands) {
    struct Case {
        const char* text;
        Json sent;
    };
    const std::vector<Case> cases = {
        {"12.5", 12.5}, {" 7 ", 7.0}, {"-3e2", -300.0}, {"1,2", "1,2"},
        {"abc", "abc"}, {"", ""},     {"inf", Json()},  {"12 5", "12 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(goal_seek_target(c.text), c.sent) << c.text;
}

TEST_F(Analysis, GoalSeekOpensOnTheActiveCell) {
    f.select("B5");
    f.app.open_dialog(DialogId::GoalSeek, Json::object());
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Goal Seek");
    EXPECT_EQ(*f.app.dialog->values, (Json{{"set", "B5"}, {"to", "0"}, {"changing", ""}}));
    EXPECT_FALSE(f.app.dialog->ok_command);
}

TEST_F(Analysis, GoalSeekByEnterReachesTheTargetAndReportsTheValueFound) {
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1*3"}});
    f.app.open_dialog(DialogId::GoalSeek, Json::object());
    f.frames(2);
    set_fields("B1", "12", "A1");
    f.frames(1);
    enter();
    EXPECT_NEAR(number("A1"), 4, 1e-6);
    EXPECT_FALSE(f.app.dialog);
    ASSERT_TRUE(f.app.toast);
    const std::string lead = "Goal Seeking found a solution: ";
    ASSERT_EQ(f.app.toast->text.rfind(lead, 0), 0u) << f.app.toast->text;
    EXPECT_NEAR(std::stod(f.app.toast->text.substr(lead.size())), 4, 1e-6);
}

// The command succeeds without converging when the target is out of reach:
// that is no solution, said in a message box, and the closest value found
// stays in the changing cell.
TEST_F(Analysis, GoalSeekThatFindsNoSolutionSaysSo) {
    f.run("cell.set", Json{{"cell", "H1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "H2"}, {"input", "=H1^2+3"}});
    f.app.open_dialog(DialogId::GoalSeek, Json::object());
    f.frames(2);
    set_fields("H2", "0", "H1");
    f.frames(1);
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.toast) << f.app.toast->text;
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Goal Seek");
    EXPECT_EQ(f.app.message_box->text,
              "Goal Seeking with cell H2 found no solution.\n"
              "Target value: 0\n"
              "Current value: 3.000099609\n"
              "H1 holds the closest value found: 0.009980425582\n"
              "Undo puts back the value H1 had.");
    EXPECT_NEAR(number("H1"), 0.009980425582, 1e-12);
    EXPECT_NEAR(number("H2"), 3.000099609, 1e-9);
}

TEST_F(Analysis, AGoalSeekTargetThatIsNoNumberChangesNothing) {
    for (const char* to : {"1,2", "abc"}) {
        SCOPED_TRACE(to);
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
        f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1*3"}});
        f.app.message_box.reset();
        f.app.open_dialog(DialogId::GoalSeek, Json::object());
        f.frames(2);
        set_fields("B1", to, "A1");
        f.frames(1);
        enter();
        EXPECT_EQ(number("A1"), 2);
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->title, "Goal Seek");
        EXPECT_EQ(f.app.message_box->text, "`to` must be a number");
        EXPECT_FALSE(f.app.dialog) << "OK closes the dialog whatever the outcome";
    }
}

// What OK sends, as opened, after agents' sets and after a person's typing:
// the texts as the boxes hold them, a value of another type set by an agent
// counting as the empty text once a frame has drawn the boxes.
TEST_F(Analysis, GoalSeekSendsWhatItsBoxesHold) {
    struct Case {
        const char* what;
        std::function<void(Analysis&)> steps;
        Json sent;  // the journal's "data.goalSeek"; null for a refusal
        const char* refusal;
    };
    const auto agents = [](Json to) {
        return [to](Analysis& a) {
            a.f.app.dialog->set_field("to", to);
            a.f.app.dialog->set_field("changing", "A1");
        };
    };
    const std::vector<Case> cases = {
        {"as opened", [](Analysis&) {}, Json(), "`changing` is not a cell: ``"},
        {"agents' texts", agents(" 12 "), Json{{"changing", "A1"}, {"set", "B1"}, {"to", 12.0}},
         nullptr},
        {"a number set by an agent", agents(12), Json(), "`to` must be a number"},
        {"a person's typing",
         [&](Analysis& a) {
             agents("1")(a);
             a.f.frames(1);
             a.f.click(*a.f.widget_centre("field:to"));
             a.f.frame(key(toolkit::Key::End));
             a.f.frame(test::typed("2"));
         },
         Json{{"changing", "A1"}, {"set", "B1"}, {"to", 12.0}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
        f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1*3"}});
        f.select("B1");
        f.app.message_box.reset();
        const std::size_t journal = f.app.engine->journal.entries.size();
        f.app.open_dialog(DialogId::GoalSeek, Json::object());
        f.frames(2);
        c.steps(*this);
        f.frames(1);
        enter();
        EXPECT_FALSE(f.app.dialog);
        const auto& entries = f.app.engine->journal.entries;
        Json sent;
        for (std::size_t i = journal; i < entries.size(); ++i)
            if (entries[i].id == "data.goalSeek") sent = entries[i].params.get();
        EXPECT_EQ(sent.dump(), c.sent.dump());
        if (c.refusal) {
            ASSERT_TRUE(f.app.message_box);
            EXPECT_EQ(f.app.message_box->text, c.refusal);
        }
    }
}

// A value of another type set by an agent shows as set until the next
// frame draws the boxes, and as the empty text they take it as from then on.
TEST_F(Analysis, GoalSeekShowsAnAgentsValueUntilTheBoxesTakeIt) {
    f.select("B5");
    f.app.open_dialog(DialogId::GoalSeek, Json::object());
    f.frames(2);
    f.app.dialog->set_field("to", 12);
    f.app.dialog->set_field("changing", "C1");
    EXPECT_EQ(f.app.dialog->shown_values(), (Json{{"set", "B5"}, {"to", 12}, {"changing", "C1"}}));
    f.frames(1);
    EXPECT_EQ(f.app.dialog->shown_values(), (Json{{"set", "B5"}, {"to", ""}, {"changing", "C1"}}));
}

struct SolverResults : Analysis {
    // A cell changed by a command that makes one undo step, standing in for
    // the solver's change, and the results dialog opened on it.
    void solved(Json extra = Json::object()) {
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
        Json result{{"message", "Solver found a solution."}, {"changed", true}};
        result.update(extra);
        f.app.open_dialog(DialogId::SolverResults, std::move(result));
        f.frames(2);
    }
    std::vector<std::string> sent;
    void watch() {
        f.app.dispatch_observer = [this](const std::string& id, const Json&) {
            sent.push_back(id);
        };
    }
};

TEST_F(SolverResults, RestoreUndoesTheSolversStepWhileItIsTheNewest) {
    solved();
    f.app.dialog->set_field("restore", true);
    enter();
    EXPECT_EQ(number("A1"), 1);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box);
}

TEST_F(SolverResults, RestoreAfterALaterEditUndoesNothingAndSaysWhy) {
    solved();
    f.run("cell.set", Json{{"cell", "C3"}, {"input", "later"}});
    f.app.dialog->set_field("restore", true);
    enter();
    EXPECT_EQ(number("A1"), 5);
    EXPECT_EQ(f.value("C3"), "later") << "the user's later edit stays";
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Solver Results", std::string(kSolverChangedText)}));
}

TEST_F(SolverResults, OkKeepsBySendsOnlyTheCheckedReports) {
    struct Case {
        const char* name;
        Json choices;
        Json values;
        bool report;
    };
    const std::vector<Case> cases = {
        {"no report checked", Json::object(), Json{{"A1", 5}}, false},
        {"limits only", Json{{"limitsReport", true}}, Json{{"A1", 5}}, true},
        {"no solution values", Json{{"answerReport", true}}, Json::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solved(Json{{"values", c.values}});
        watch();
        sent.clear();
        for (const auto& [key, value] : c.choices.items()) f.app.dialog->set_field(key, value);
        enter();
        EXPECT_EQ(number("A1"), 5) << "keeping is the default";
        EXPECT_EQ(std::ranges::count(sent, "data.solverReport"), c.report ? 1 : 0);
        EXPECT_EQ(std::ranges::count(sent, "edit.undo"), 0);
        f.app.message_box.reset();
    }
}

// What OK sends for each choice, made by the dialog's own radio buttons
// and check boxes (the state edited as they edit it) or set by an agent,
// byte for byte as the values' flags sent it; a choice of another type set
// by an agent is no choice and shows as it came until the dialog's own
// button or box makes it a boolean.
TEST_F(SolverResults, OkSendsTheChoicesByteForByte) {
    using Key = SolverResultsState::Key;
    const auto person = [](Key key) {
        return [key](Dialog& d) {
            SolverResultsState& s = solver_results_state(d);
            bool* choices[] = {&s.restore, &s.answer_report, &s.limits_report};
            *choices[static_cast<int>(key)] = true;
            s.hold(key);
        };
    };
    const auto agent = [](Json choices) {
        return [choices](Dialog& d) {
            for (const auto& [key, value] : choices.items()) d.set_field(key, value);
        };
    };
    const std::string report =
        R"({"message":"Solver found a solution.","model":{"objective":"B1"},)"
        R"("original":{"A1":1},"reports":%s,"values":{"A1":5}})";
    const auto report_of = [&](const char* reports) {
        return "data.solverReport " + report.substr(0, report.find("%s")) + reports +
               report.substr(report.find("%s") + 2);
    };
    struct Case {
        const char* name;
        std::vector<std::function<void(Dialog&)>> choose;
        std::vector<std::string> sent;
        double a1;
        Json shown;  // the choices agents see
    };
    const std::vector<Case> cases = {
        {"untouched", {}, {}, 5, Json::object()},
        {"Answer checked",
         {person(Key::AnswerReport)},
         {report_of(R"(["answer"])")},
         5,
         Json{{"answerReport", true}}},
        {"Restore chosen", {person(Key::Restore)}, {"edit.undo {}"}, 1, Json{{"restore", true}}},
        {"both reports set",
         {agent(Json{{"answerReport", true}, {"limitsReport", true}})},
         {report_of(R"(["answer","limits"])")},
         5,
         Json{{"answerReport", true}, {"limitsReport", true}}},
        {"restore set to a number", {agent(Json{{"restore", 1}})}, {}, 5, Json{{"restore", 1}}},
        {"a report set to a text",
         {agent(Json{{"limitsReport", "true"}})},
         {},
         5,
         Json{{"limitsReport", "true"}}},
        {"a text checked over",
         {agent(Json{{"limitsReport", "yes"}}), person(Key::LimitsReport)},
         {report_of(R"(["limits"])")},
         5,
         Json{{"limitsReport", true}}},
        {"restore set back",
         {person(Key::Restore), agent(Json{{"restore", false}})},
         {},
         5,
         Json{{"restore", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solved(Json{
            {"values", {{"A1", 5}}}, {"model", {{"objective", "B1"}}}, {"original", {{"A1", 1}}}});
        std::vector<std::string> dispatched;
        f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
            dispatched.push_back(id + " " + params.dump());
        };
        for (const auto& choose : c.choose) choose(*f.app.dialog);
        f.frames(1);
        Json shown = Json::object();
        for (const char* key : {"restore", "answerReport", "limitsReport"})
            if (const Json all = f.app.dialog->shown_values(); all.contains(key))
                shown[key] = all[key];
        EXPECT_EQ(shown, c.shown);
        enter();
        EXPECT_FALSE(f.app.dialog);
        EXPECT_EQ(dispatched, c.sent);
        EXPECT_EQ(number("A1"), c.a1);
        f.app.dispatch_observer = nullptr;
        f.app.message_box.reset();
    }
}

// The result's texts stay in the values, which agents may set: the body
// draws what they hold now, and the report travels with it.
TEST_F(SolverResults, TheResultAnAgentSetsIsWhatTheBodyDraws) {
    solved(Json{{"values", Json::object()}});
    Dialog& d = *f.app.dialog;
    EXPECT_EQ(solver_results_state(d).message(), "Solver found a solution.");
    EXPECT_TRUE(solver_results_state(d).changed());
    EXPECT_FALSE(solver_results_state(d).reports_offered());
    d.set_field("message", 12);
    d.set_field("values", Json{{"A1", 5}});
    d.set_field("changed", "true");
    EXPECT_EQ(solver_results_state(d).message(), "");
    EXPECT_TRUE(solver_results_state(d).reports_offered());
    EXPECT_FALSE(solver_results_state(d).changed());
    EXPECT_EQ(d.shown_values(),
              (Json{{"message", 12}, {"changed", "true"}, {"values", {{"A1", 5}}}}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
