// ui/dialogs/tests/formula_dialogs_test.cpp — what Evaluate Formula and
// Error Checking read from the engine's answers: steps and results as cells
// show them, the error cells in order with the circular ones after, and
// where Ignore Error leaves the dialog.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/app_dialogs/error_checking.h"
#include "ui/dialogs/app_dialogs/evaluate_formula.h"

namespace calvix::ui::dialogs {
namespace {

// Every test gets its own app and engine. set() goes through the real "cell.set" command, so
// inputs are parsed as typed text would be, and the tests hand the engine's raw JSON answer to the
// reading functions; a change in that answer's shape shows up here.
struct FormulaDialogs : ::testing::Test {
    test::AppFixture f;
    void set(const char* cell, const char* input) {
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    }
};

TEST_F(FormulaDialogs, EvaluationStepsReadAsTheCellsShowThem) {
    set("A1", "1");
    set("A2", "2");
    set("A3", "pear");
    set("B1", "5");
    const Json answer = f.run("formulas.evaluateFormula", Json{{"formula", "=SUM(A1:A3)*2+B1/0"}});
    const auto evaluation = read_evaluation(&answer);
    ASSERT_TRUE(evaluation) << answer.dump();
    EXPECT_EQ(evaluation->formula, "=SUM(A1:A3)*2+B1/0");
    // The list is compared in order: the right side of the plus is stepped before the left. SUM
    // skips the text "pear", so 1+2 gives 3, doubled 6, and adding #DIV/0! keeps the error. The
    // literals 2 and 0 get no step of their own.
    const std::vector<EvaluationStep> want{
        {"B1", "5"},         {"B1/0", "#DIV/0!"},   {"A1:A3", "{1;2;\"pear\"}"},
        {"SUM(A1:A3)", "3"}, {"SUM(A1:A3)*2", "6"}, {"SUM(A1:A3)*2+B1/0", "#DIV/0!"}};
    EXPECT_EQ(evaluation->steps, want);
    EXPECT_EQ(evaluation->result, "#DIV/0!");
}

TEST_F(FormulaDialogs, ALiteralFormulaHasOnlyItsResult) {
    const Json answer = f.run("formulas.evaluateFormula", Json{{"formula", "=\"ripe\""}});
    const auto evaluation = read_evaluation(&answer);
    ASSERT_TRUE(evaluation);
    EXPECT_TRUE(evaluation->steps.empty());
    // A text result loses its quotes here, while text inside an array step keeps them, as in
    // {1;2;"pear"}.
    EXPECT_EQ(evaluation->result, "ripe");
}

TEST(EvaluationRead, NothingToStepWithoutAFormula) {
    EXPECT_FALSE(read_evaluation(nullptr)) << "the command failed: no formula in the cell";
    const Json no_formula{{"steps", Json::array()}};
    EXPECT_FALSE(read_evaluation(&no_formula));
    // An answer that is not an object must be refused, not indexed by key.
    const Json array = Json::array();
    EXPECT_FALSE(read_evaluation(&array));
}

TEST_F(FormulaDialogs, ErrorEntriesInSheetOrderThenTheCircularOnes) {
    // The space in the name makes every reference carry a quoted sheet name.
    f.run("sheet.rename", Json{{"name", "My Data"}});
    set("A1", "=1/0");
    set("B2", "#N/A");
    set("C3", "=NOPE()");
    Json answer = f.run("formulas.errorChecking");
    // The circular cell is written into the answer by hand, so no cyclic formula has to be set up.
    answer["circular"] = Json::array({"'My Data'!D4"});
    const std::vector<ErrorCheckEntry> want{{"'My Data'!A1", "#DIV/0!", "=1/0"},
                                            {"'My Data'!B2", "#N/A", ""},
                                            {"'My Data'!C3", "#NAME?", "=NOPE()"},
                                            {"'My Data'!D4", "Circular reference", ""}};
    EXPECT_EQ(error_check_entries(&answer), want) << answer.dump();
    EXPECT_TRUE(error_check_entries(nullptr).empty());
}

TEST(ErrorCheckIgnore, ShowsTheNextEntryOrTheNewLast) {
    // The second argument counts the entries left after the removal. With 2 left the valid indexes
    // are 0 and 1, so 2 falls back to 1; with none left the result stays 0 and must not wrap below
    // zero.
    EXPECT_EQ(after_ignore(0, 2), 0u) << "the next one moved into place";
    EXPECT_EQ(after_ignore(1, 2), 1u);
    EXPECT_EQ(after_ignore(2, 2), 1u) << "the last was ignored: the new last";
    EXPECT_EQ(after_ignore(0, 0), 0u) << "nothing left";
}

}  // namespace
}  // namespace calvix::ui::dialogs
