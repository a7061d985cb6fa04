// engine/tests/solver_reports_test.cpp — the Answer and Limits reports:
// their sheets' names and places, their contents, the refusals made before
// anything is written, and "data.solverReport".
#include "engine/command_families/solver/solver_reports.h"

#include <gtest/gtest.h>

#include "engine/command_families/solver/solver_model.h"
#include "engine/command_families/solver/solver_params.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine {
namespace solver_report_tests {

using namespace test;

// These tests drive the solver's report building from end to end: a small linear model goes into a
// workbook, a command solves it or reports on given values, and the new sheets are read back cell
// by cell. The helpers below supply the workbook, the command parameters and the cell readers.
// Expected numbers follow from the model's optimum, so changing a formula or a bound changes them
// too. Report sheets are inserted before the model's sheet, so sheet indexes taken before a
// command no longer name the same sheets afterwards.
void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text) {
    ASSERT_TRUE(sheet.set_cell(row, col, formula_cell(text)));
}

// On the last of `at` + 1 sheets: A1, A2 the variables, B1 = 3*A1+5*A2,
// B2 = 2*A2, B3 = 3*A1+2*A2, and a text in D1.
model::Workbook report_book(std::size_t at = 0) {
    model::Workbook book;
    // The loop starts at 1 because a new workbook already has its first sheet. With `at` = 2 it
    // adds only "Other1", and "Model" then lands at index 2.
    for (std::size_t i = 1; i < at; ++i) EXPECT_TRUE(book.add_sheet("Other" + std::to_string(i)));
    if (at > 0) EXPECT_TRUE(book.add_sheet("Model"));
    // The model always sits on the last sheet, which is also made the active one at the end, since
    // the tests' parameters name cells without a sheet.
    const std::size_t s = at == 0 ? 0 : book.sheets.size() - 1;
    model::Sheet& sheet = book.sheet_mut(s);
    EXPECT_TRUE(sheet.set_value(0, 0, Value::number(0)));
    EXPECT_TRUE(sheet.set_value(1, 0, Value::number(0)));
    put_formula(sheet, 0, 1, "3*A1+5*A2");
    put_formula(sheet, 1, 1, "2*A2");
    put_formula(sheet, 2, 1, "3*A1+2*A2");
    EXPECT_TRUE(sheet.set_value(0, 3, Value::text_from_str("Profit")));
    book.active_sheet.set(s);
    return book;
}

// Maximises 3*A1 + 5*A2; no goal is given, so the tests rely on the default being a maximum. The
// optimum is A1 = 2, A2 = 6: B2 = 12 and B3 = 6 + 12 = 18 reach their bounds, A1 stays under 4,
// and B1 = 6 + 30 = 36.
Json lp() {
    return Json{{"objective", "B1"},
                {"variables", "A1:A2"},
                {"method", "simplex"},
                {"constraints", Json::array({"A1 <= 4", "B2 <= 12", "B3 <= 18"})}};
}

// The value at a 1-based row and a column letter index of sheet `s`.
Value cell(const Engine& engine, std::size_t s, std::uint32_t row, std::uint32_t col) {
    // Only the row is shifted, the column is already 0-based: (9, 3) reads D9. A row of 0 would
    // wrap around, so callers start at 1.
    return engine.documents.at(engine.active_doc).workbook().sheet(s).value_at(row - 1, col);
}
// The marker for other kinds keeps an empty cell apart from a cell holding an empty text, which a
// later test depends on.
std::string text_at(const Engine& e, std::size_t s, std::uint32_t row, std::uint32_t col) {
    const Value v = cell(e, s, row, col);
    return v.kind() == ValueKind::Text ? std::string(v.as_text()) : "(not text)";
}
// The fallback is a number that no test expects, so a text or an empty cell fails the comparison
// instead of passing as 0.
double num_at(const Engine& e, std::size_t s, std::uint32_t row, std::uint32_t col) {
    const Value v = cell(e, s, row, col);
    return v.kind() == ValueKind::Number ? v.as_number() : -12345.0;
}

TEST(SolverReports, AnswerAndLimitsAfterASolve) {
    Engine engine;
    open(engine, report_book());
    Json params = lp();
    // Report names are matched without regard to case and a repeated one is dropped, so three
    // entries give two sheets, in the order of first mention.
    params["reports"] = Json::array({"answer", "LIMITS", "answer"});
    auto r = run_command(engine, "data.solver", params);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ((*r)["reports"], Json::array({"Answer Report 1", "Limits Report 1"}));
    const model::Workbook& book = active(engine).workbook();
    // Both reports go in front of the model's sheet, which moves from index 0 to index 2.
    ASSERT_EQ(book.sheets.size(), 3u);
    EXPECT_EQ(book.sheets[0]->name, "Answer Report 1");
    EXPECT_EQ(book.sheets[1]->name, "Limits Report 1");
    EXPECT_EQ(book.sheets[2]->name, "Sheet1");
    EXPECT_EQ(number_at(engine, 0, 0, 2), 2);  // the solution on the moved sheet
    // The solution and both new sheets form a single undo step.
    EXPECT_EQ(active(engine).undo.size(), 1u);

    // Answer report.
    EXPECT_EQ(text_at(engine, 0, 1, 0), "Tessary Answer Report");
    const model::Sheet& answer = book.sheet(0);
    EXPECT_TRUE(book.styles->get(answer.cells().get(0, 0)->style).font.bold);
    EXPECT_EQ(answer.col_width(2), 140.0f);
    EXPECT_EQ(text_at(engine, 0, 2, 0), "Worksheet: Sheet1");
    EXPECT_EQ(text_at(engine, 0, 4, 0),
              "Result: Solver found an optimal solution. All constraints are satisfied.");
    EXPECT_EQ(text_at(engine, 0, 5, 0), "Engine: Simplex LP");
    EXPECT_EQ(text_at(engine, 0, 7, 0), "Objective Cell (Max)");
    EXPECT_EQ(text_at(engine, 0, 9, 1), "$B$1");
    // Column D holds the value before the solve, when A1 and A2 were both 0; column E holds the
    // value after it.
    EXPECT_EQ(num_at(engine, 0, 9, 3), 0);
    EXPECT_NEAR(num_at(engine, 0, 9, 4), 36, 1e-9);
    EXPECT_EQ(text_at(engine, 0, 11, 0), "Variable Cells");
    EXPECT_EQ(text_at(engine, 0, 13, 1), "$A$1");
    // The variables start at row 13, one row for each, so A2 is on row 14 with its final value 6.
    EXPECT_NEAR(num_at(engine, 0, 14, 4), 6, 1e-9);
    EXPECT_EQ(text_at(engine, 0, 14, 5), "Contin");
    EXPECT_EQ(text_at(engine, 0, 16, 0), "Constraints");  // 14 + n
    // A1 <= 4 at 2: not binding, slack 2; B2 <= 12 and B3 <= 18 binding.
    EXPECT_EQ(text_at(engine, 0, 18, 4), "$A$1<=4");
    EXPECT_EQ(text_at(engine, 0, 18, 5), "Not Binding");
    // The slack is the distance from the bound: 4 - 2 = 2. A binding constraint shows 0 here, as
    // B2 does with 2*6 = 12.
    EXPECT_NEAR(num_at(engine, 0, 18, 6), 2, 1e-9);
    EXPECT_EQ(text_at(engine, 0, 19, 5), "Binding");
    EXPECT_EQ(num_at(engine, 0, 19, 6), 0);
    EXPECT_EQ(text_at(engine, 0, 20, 4), "$B$3<=18");

    // Limits report: A1 may go from 0 to 2 with A2 at 6; A2 from 0 to 6.
    EXPECT_EQ(text_at(engine, 1, 1, 0), "Tessary Limits Report");
    EXPECT_NEAR(num_at(engine, 1, 5, 3), 36, 1e-9);
    EXPECT_EQ(text_at(engine, 1, 7, 4), "Lower Limit");
    EXPECT_NEAR(num_at(engine, 1, 8, 4), 0, 1e-9);
    // The objective is worked out with this one variable at its limit and the other at its final
    // value: 3*0 + 5*6 = 30.
    EXPECT_NEAR(num_at(engine, 1, 8, 5), 30, 1e-9);
    // B3 <= 18 stops A1 before A1 <= 4 does: with A2 at 6, 3*A1 + 12 <= 18 gives 2.
    EXPECT_NEAR(num_at(engine, 1, 8, 6), 2, 1e-9);
    EXPECT_NEAR(num_at(engine, 1, 8, 7), 36, 1e-9);
    EXPECT_NEAR(num_at(engine, 1, 9, 4), 0, 1e-9);
    // With A2 at 0 and A1 kept at 2, the objective is 3*2 + 5*0 = 6.
    EXPECT_NEAR(num_at(engine, 1, 9, 5), 6, 1e-9);
    // At A1 = 2 both B2 <= 12 and B3 <= 18 give 6 as the highest A2.
    EXPECT_NEAR(num_at(engine, 1, 9, 6), 6, 1e-9);
}

// Inserting sheets in the middle of a workbook must shift whatever refers to sheets by index. Here
// two reports go in at index 2, so "Model" moves to 4, while the two sheets before it stay where
// they are.
TEST(SolverReports, ModelOnTheThirdSheet) {
    Engine engine;
    open(engine, report_book(2));
    {
        model::DefinedName scoped;
        scoped.name = "Mine";
        // The scope is a sheet index, not a name, so it has to follow the sheet from 2 to 4.
        scoped.scope = 2;
        scoped.set_formula("Model!$A$1");
        active(engine).workbook_mut().names.write().push_back(scoped);
    }
    Json params = lp();
    params["reports"] = Json::array({"answer", "limits"});
    auto r = run_command(engine, "data.solver", params);
    ASSERT_TRUE(r) << r.error().text();
    const model::Workbook& book = active(engine).workbook();
    ASSERT_EQ(book.sheets.size(), 5u);
    EXPECT_EQ(book.sheets[2]->name, "Answer Report 1");
    EXPECT_EQ(book.sheets[3]->name, "Limits Report 1");
    EXPECT_EQ(book.sheets[4]->name, "Model");
    // The loop covers every name in the book, not just "Mine"; one left at scope 2 would belong to
    // the Answer report.
    for (const auto& n : *book.names) EXPECT_EQ(n.scope, std::optional<std::uint64_t>(4)) << n.name;
    // The model saved by the solve must be found under the sheet's new index.
    EXPECT_TRUE(load_solver_model(book, 4));
    // The document keeps one selection per sheet, and that list must grow along with the two
    // inserted sheets.
    EXPECT_EQ(active(engine).sheet_selections.size(), 5u);
}

TEST(SolverReports, RefusalsComeBeforeAnythingIsWritten) {
    struct Case {
        // Laid over the parameters from lp(), so a case states only the keys it changes.
        Json patch;
        const char* reports;
        const char* error;
    };
    const Case cases[] = {
        {{{"constraints", Json::array({"B2 <= 12", "B3 <= 18", "A1:A2 int"})}},
         "limits",
         "The Limits report doesn't apply to models with integer or binary constraints."},
        {{{"method", "evolutionary"}, {"constraints", Json::array({"A1:A2 <= 3"})}},
         "limits",
         "The Limits report is available for Simplex LP and GRG Nonlinear."},
    };
    for (const Case& c : cases) {
        Engine engine;
        open(engine, report_book());
        // Holding the pointer from before the command lets the test check identity: the document
        // must still share this very workbook, not merely an equal one.
        const WorkbookPtr before = active(engine).workbook_ptr();
        Json params = lp();
        params.update(c.patch);
        // "answer" comes first and would be possible by itself, so these cases also show that one
        // refused report stops the whole command, solution included.
        params["reports"] = Json::array({"answer", c.reports});
        auto r = run_command(engine, "data.solver", params);
        ASSERT_FALSE(r) << c.patch.dump();
        EXPECT_EQ(r.error().text(), c.error);
        EXPECT_TRUE(active(engine).workbook_ptr().same(before));
    }
    Engine engine;
    model::Workbook book = report_book();
    // Reports add sheets, which a protected structure forbids, so the command is refused although
    // the solve itself would only change cells.
    book.protected_structure = true;
    open(engine, std::move(book));
    Json params = lp();
    params["reports"] = Json::array({"answer"});
    auto r = run_command(engine, "data.solver", params);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "The workbook is protected and cannot be changed.");
}

TEST(SolverReports, NoReportsWithoutASolution) {
    Engine engine;
    open(engine, report_book());
    Json params = lp();
    // No value of A1 can be both at least 5 and at most 4, so the model has no solution.
    params["constraints"] = Json::array({"A1 >= 5", "A1 <= 4"});
    params["reports"] = Json::array({"answer"});
    auto r = run_command(engine, "data.solver", params);
    // An infeasible model is a result and not an error: the command succeeds, and the missing
    // "reports" key shows that none were made.
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["status"], "infeasible");
    EXPECT_FALSE(r->contains("reports"));
    EXPECT_EQ(active(engine).workbook().sheets.size(), 1u);
    params = lp();
    // An empty list is accepted by "data.solver" and answered with an empty list. The report
    // command refuses the same list, as the parameter test below checks.
    params["reports"] = Json::array();
    r = run_command(engine, "data.solver", params);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["reports"], Json::array());
    EXPECT_EQ(active(engine).workbook().sheets.size(), 1u);
}

TEST(SolverReports, ReportCommandParameters) {
    struct Case {
        Json params;
        // A part of the message is enough, because the command may put words around it.
        std::string error;
    };
    const Case cases[] = {
        {Json::object(), "missing `reports` (answer, limits)"},
        {{{"reports", "answer"}}, "`reports` must be an array of answer and limits"},
        {{{"reports", Json::array({"summary"})}}, "unknown report \"summary\" (answer or limits)"},
        {{{"reports", Json::array()}}, "`reports` is empty (answer, limits)"},
        {{{"reports", Json::array({"answer"})}, {"model", 3}},
         "`model` must be data.solver params"},
        {{{"reports", Json::array({"answer"})}, {"values", {{"Z9", 1}}}},
         "`Z9` is not a variable cell"},
        {{{"reports", Json::array({"answer"})}, {"values", {{"$A$2", "x"}}}},
         "`values.$A$2` must be a number"},
        {{{"reports", Json::array({"answer"})}, {"original", Json::array()}},
         "`original` must map cells to numbers"},
        {{{"reports", Json::array({"answer"})}, {"values", {{"A1B", 1}}}}, "not a cell: `A1B`"},
    };
    for (const Case& c : cases) {
        Engine engine;
        open(engine, report_book());
        Json params = c.params;
        // The model's keys are added only where the case gives a non-empty array of reports and no
        // "model" of its own. The others must fail on those parameters alone, for example
        // {"reports": "answer"}, which is sent as it stands.
        if (!params.contains("model") && params.contains("reports") &&
            params["reports"].is_array() && !params["reports"].empty())
            params.update(lp());
        auto r = run_command(engine, "data.solverReport", params);
        ASSERT_FALSE(r) << c.params.dump();
        EXPECT_NE(r.error().text().find(c.error), std::string::npos) << r.error().text();
    }
}

TEST(SolverReports, ReportCommandNamesAndSavedModel) {
    Engine engine;
    model::Workbook book = report_book();
    // Sheet names are compared without case, so this lower-case one takes number 1. The next sheet
    // takes 2, and the first free name is "Answer Report 3".
    ASSERT_TRUE(book.add_sheet("answer report 1"));
    ASSERT_TRUE(book.add_sheet("Answer Report 2"));
    open(engine, std::move(book));
    // This solve leaves its model saved on the sheet. The report command below gives no objective,
    // variables or constraints and relies on that saved model.
    ASSERT_TRUE(run_command(engine, "data.solver", lp()));
    auto r = run_command(engine, "data.solverReport",
                         {{"reports", Json::array({"answer", "answer"})},
                          {"values", {{"$A$1", 1}, {"A2", 2}}},
                          {"message", std::string(600, 'm')}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ((*r)["sheets"], Json::array({"Answer Report 3"}));
    const std::string line = text_at(engine, 0, 4, 0);
    // The 600-character message is cut to 500, and the prefix is not counted in that: 8 + 500 =
    // 508.
    EXPECT_EQ(line.size(), std::string("Result: ").size() + 500);
    // Final values as given; original defaults to them.
    EXPECT_EQ(num_at(engine, 0, 13, 4), 1);
    EXPECT_EQ(num_at(engine, 0, 13, 3), 1);
    // The objective comes from the values passed in, 3*1 + 5*2 = 13, not from the sheet, where the
    // solve left A1 = 2 and A2 = 6.
    EXPECT_EQ(num_at(engine, 0, 9, 4), 13);
    EXPECT_EQ(text_at(engine, 0, 9, 2), "");  // B1 has no label to its left or above
}

TEST(SolverReports, UnboundedLimitAndTargetCaption) {
    Engine engine;
    open(engine, report_book());
    // The whole model is given in the parameters, without a solve. The values make B1 8 and not
    // the wanted 12.5, and the reports are built all the same.
    auto r = run_command(engine, "data.solverReport",
                         {{"reports", Json::array({"limits", "answer"})},
                          {"objective", "B1"},
                          {"goal", "value"},
                          {"value", 12.5},
                          {"variables", "A1:A2"},
                          {"method", "simplex"},
                          {"constraints", Json::array({"A1 <= 4"})},
                          {"values", {{"A1", 1}, {"A2", 1}}}});
    ASSERT_TRUE(r) << r.error().text();
    // The sheets stand in the order asked for, so here Limits is sheet 0 and Answer sheet 1.
    EXPECT_EQ((*r)["sheets"], Json::array({"Limits Report 1", "Answer Report 1"}));
    EXPECT_EQ(text_at(engine, 1, 7, 0), "Objective Cell (Value Of 12.5)");
    EXPECT_NEAR(num_at(engine, 0, 8, 6), 4, 1e-9);  // A1's upper limit
    // Nothing bounds A2 from above in this model, so the limit is a word, and the objective at
    // that limit, in column H, is left empty.
    EXPECT_EQ(text_at(engine, 0, 9, 6), "Unbounded");
    EXPECT_TRUE(cell(engine, 0, 9, 7).is_empty());
}

TEST(SolverReports, BuildingChangesNothing) {
    Engine engine;
    open(engine, report_book());
    ASSERT_TRUE(run_command(engine, "data.solver", lp()));
    const Document& doc = active(engine);
    const WorkbookPtr before = doc.workbook_ptr();
    // The sheet's address is kept to check that building does not replace the sheet with a copy,
    // as write access to the workbook could.
    const model::Sheet* sheet = &doc.workbook().sheet(0);
    auto model = solver_model_from_params(engine, lp());
    ASSERT_TRUE(model);
    const SolverProblem problem = compile_solver_problem(*model);
    // The zeros are the variables' values before the solve and 2 and 6 the solution, both in the
    // order of A1:A2.
    const ReportContext context{*model, problem, {0, 0}, {2, 6}, "", 20'000};
    const ReportKind kinds[] = {ReportKind::Limits, ReportKind::Answer};
    // The builder only returns the finished sheets; it adds none to the document.
    auto built = build_solver_reports(doc, kinds, context);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->size(), 2u);
    EXPECT_EQ((*built)[0].name, "Limits Report 1");
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_EQ(&doc.workbook().sheet(0), sheet);
    // The Limits report needs B1 for other values of A1 and A2, so this checks that such trials
    // never reach the live sheet.
    EXPECT_EQ(number_at(engine, 0, 0), 2);
}

TEST(SolverReports, FreeNamesAndLabels) {
    model::Sheet sheet("S");
    ASSERT_TRUE(sheet.set_value(0, 1, Value::text_from_str("   ")));
    ASSERT_TRUE(sheet.set_value(1, 1, Value::number(4)));
    ASSERT_TRUE(sheet.set_value(2, 1, Value::text_from_str(" Cost ")));
    // A text made only of spaces gives no label, and neither does a number.
    EXPECT_FALSE(cell_label_text(sheet, 0, 1));
    EXPECT_FALSE(cell_label_text(sheet, 1, 1));
    // Spaces around a real label are kept; only the test for blank text ignores them.
    EXPECT_EQ(cell_label_text(sheet, 2, 1), std::optional<std::string>(" Cost "));
}

}  // namespace solver_report_tests
}  // namespace calvix::engine
