// engine/tests/formula_auditing_test.cpp — tests of the formula-auditing commands.
//
// Tracing, selecting precedents and dependents, the error report and
// evaluation without writing, through the registry: results, messages, and
// that the queries leave the version, selection and history as they were.
#include <gtest/gtest.h>

#include "core/cell_text_limit.h"
#include "engine/limits.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

class AuditTest : public EditTest {
  protected:
    // Runs a query and checks it changed nothing a user can see.
    Json query(std::string_view id, Json params = Json::object()) {
        const WorkbookPtr before = doc().workbook_ptr();
        const Selection selection = doc().selection;
        const std::size_t undo = doc().undo.size();
        const std::size_t requests = engine.ui_requests.size();
        Json got = ok(id, std::move(params));
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << id;
        EXPECT_EQ(doc().selection, selection) << id;
        EXPECT_EQ(doc().undo.size(), undo) << id;
        EXPECT_EQ(engine.ui_requests.size(), requests) << id;
        return got;
    }
    std::vector<RangeRef> selected() { return doc().selection.ranges; }
    // Every step of Evaluate Formula at H1 gives what its own text gives
    // evaluated afresh there, and so does the result.
    void expect_steps_match_fresh(const char* formula) {
        const Json got = query("formulas.evaluateFormula", {{"formula", formula}, {"cell", "H1"}});
        ASSERT_FALSE(got["steps"].empty()) << formula;
        for (const Json& step : got["steps"]) {
            const std::string text = step["expression"];
            EXPECT_EQ(step["value"],
                      query("formulas.evaluate", {{"formula", "=" + text}, {"cell", "H1"}}))
                << formula << ": " << text;
        }
        EXPECT_EQ(got["result"], query("formulas.evaluate", {{"formula", formula}, {"cell", "H1"}}))
            << formula;
    }
    static RangeRef r(const char* a1) {
        const std::string t(a1);
        const auto colon = t.find(':');
        const CellRef a = *parse_cell_ref(t.substr(0, colon));
        const CellRef b = colon == std::string::npos ? a : *parse_cell_ref(t.substr(colon + 1));
        return RangeRef{a, b};
    }
};

TEST_F(AuditTest, TracesComeFromTheIndex) {
    set("A1", 1);
    set("A2", 2);
    set("B1", "=SUM(A1:A3)");
    set("C1", "=A1+SUM(A1:A2)");
    EXPECT_EQ(query("formulas.tracePrecedents", {{"cell", "B1"}}),
              Json::parse(R"([{"sheet":"Sheet1","range":"A1:A3"}])"));
    EXPECT_EQ(query("formulas.traceDependents", {{"cell", "A1"}}),
              Json::parse(R"([{"sheet":"Sheet1","cell":"B1"},{"sheet":"Sheet1","cell":"C1"}])"));
    EXPECT_EQ(query("formulas.tracePrecedents", {{"cell", "A1"}}), Json::array());
    EXPECT_EQ(query("formulas.traceDependents", {{"cell", "Z9"}}), Json::array());
    EXPECT_NE(fails("formulas.tracePrecedents", {{"cell", "nonsense!!"}}), "");
}

TEST_F(AuditTest, SelectPrecedentsOneLevelAndEveryLevel) {
    set("A1", 1);
    set("A3", "=A5");
    set("A5", 5);
    set("B1", "=SUM(A1:A3)");
    EXPECT_EQ(ok("formulas.selectPrecedents", {{"cell", "B1"}}).is_null(), false);
    EXPECT_EQ(selected(), std::vector{r("A1:A3")});
    ok("formulas.selectPrecedents", {{"cell", "B1"}, {"all", true}});
    // A2 is not stored; A3's formula leads on to A5.
    EXPECT_EQ(selected(), (std::vector{r("A1"), r("A3"), r("A5")}));
    ok("formulas.selectPrecedents", {{"cell", "B1"}, {"all", "yes"}});
    EXPECT_EQ(selected(), std::vector{r("A1:A3")}) << "a text is not a boolean";
}

TEST_F(AuditTest, FoundCellsJoinInByteOrderAndNeverTheTarget) {
    set("Z1", 1);
    for (const char* c : {"A2", "A10", "B3"}) set(c, "=Z1");
    ok("formulas.selectDependents", {{"cell", "Z1"}});
    EXPECT_EQ(selected(), (std::vector{r("A10"), r("A2"), r("B3")}));
    // A cycle ends, and the start never selects itself.
    set("D1", "=D2");
    set("D2", "=D3");
    set("D3", "=D1");
    ok("formulas.selectDependents", {{"cell", "D1"}, {"all", true}});
    EXPECT_EQ(selected(), (std::vector{r("D2"), r("D3")}));
    ok("formulas.selectPrecedents", {{"cell", "D1"}, {"all", true}});
    EXPECT_EQ(selected(), (std::vector{r("D2"), r("D3")}));
    EXPECT_EQ(fails("formulas.selectDependents", {{"cell", "Q7"}}),
              "invalid parameters for `cell`: No dependent cells.");
    EXPECT_NE(fails("formulas.selectPrecedents", {{"cell", "Q7"}}).find("No precedent cells."),
              std::string::npos);
}

TEST_F(AuditTest, PrecedentsOnAnotherSheetMoveThere) {
    ASSERT_TRUE(doc().workbook_mut().add_sheet("Sheet2"));
    set("B2", 4, 1);
    set("A1", "=Sheet2!B2*2");
    ok("formulas.selectPrecedents", {{"cell", "A1"}});
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_EQ(selected(), std::vector{r("B2")});
}

TEST_F(AuditTest, RemoveArrowsChangesNothing) {
    const std::size_t undo = doc().undo.size();
    EXPECT_TRUE(ok("formulas.removeArrows", {{"anything", 1}}).is_null());
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_EQ(engine.journal.entries.back().id, "formulas.removeArrows");
}

TEST_F(AuditTest, ErrorReportListsErrorsAndCycles) {
    set("A1", "=1/0");
    set("B2", "#N/A");
    set("C5", "=C6");
    set("C6", "=C5");
    const Json got = query("formulas.errorChecking");
    ASSERT_GE(got["errors"].size(), 2u);
    EXPECT_EQ(got["errors"][0], Json::parse(R"({"sheet":"Sheet1","cell":"A1","error":"#DIV/0!",
                                                "formula":"=1/0"})"));
    EXPECT_EQ(got["errors"][1], Json::parse(R"({"sheet":"Sheet1","cell":"B2","error":"#N/A",
                                                "formula":null})"));
    ASSERT_EQ(got["circular"].size(), 1u);
    EXPECT_EQ(got["circular"][0].get<std::string>().substr(0, 8), "Sheet1!C");
    ok("formulas.calculationOptions", {{"iterative", true}});
    EXPECT_EQ(query("formulas.errorChecking")["circular"], Json::array());
}

// Errors among many numbers: one stored as any value is, one a formula's
// result, one written in place of a number.
TEST_F(AuditTest, ErrorReportFindsErrorsAmongManyNumbers) {
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    for (std::uint32_t row = 0; row < 300; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            ASSERT_TRUE(s.set_value(row, col, Value::number(row)));
    set("J20", "=1/0");
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_value(149, 4, Value::error(ErrorKind::NA)));
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_result(249, 3, Value::error(ErrorKind::Ref)));
    const Json got = query("formulas.errorChecking");
    std::vector<std::string> cells;
    for (const Json& e : got["errors"]) cells.push_back(e["cell"].get<std::string>());
    EXPECT_EQ(cells, (std::vector<std::string>{"J20", "E150", "D250"}));
}

TEST_F(AuditTest, ErrorReportStopsAtTenThousand) {
    ok("sheet.rename", {{"name", "My Sheet"}});
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    for (std::uint32_t row = 0; row < 10'010; ++row)
        ASSERT_TRUE(s.set_value(row, 0, Value::error(ErrorKind::NA)));
    const Json got = query("formulas.errorChecking");
    ASSERT_EQ(got["errors"].size(), 10'000u);
    EXPECT_EQ(got["errors"][9'999]["cell"], "A10000");
    EXPECT_EQ(got["errors"][0]["sheet"], "My Sheet");
}

TEST_F(AuditTest, EvaluateFormulaStepsInnermostFirst) {
    set("A1", 1);
    set("A2", 2);
    set("A3", 3);
    set("B1", 10);
    const Json got = query("formulas.evaluateFormula", {{"formula", "=SUM(A1:A3)*2+B1"}});
    EXPECT_EQ(got["formula"], "=SUM(A1:A3)*2+B1");
    EXPECT_EQ(got["result"], 22);
    std::vector<std::string> expressions;
    for (const Json& s : got["steps"]) expressions.push_back(s["expression"]);
    EXPECT_EQ(expressions, (std::vector<std::string>{"B1", "A1:A3", "SUM(A1:A3)", "SUM(A1:A3)*2",
                                                     "SUM(A1:A3)*2+B1"}));
    EXPECT_EQ(got["steps"][1]["value"], Json::parse("[[1],[2],[3]]"));

    const Json twice = query("formulas.evaluateFormula", {{"formula", "==1+2"}});
    EXPECT_EQ(twice["formula"], "=1+2");
    EXPECT_EQ(twice["steps"], Json::parse(R"([{"expression":"1+2","value":3}])"));
    const Json literal = query("formulas.evaluateFormula", {{"formula", "=5"}});
    EXPECT_EQ(literal["steps"], Json::array());
    EXPECT_EQ(literal["result"], 5);

    set("C1", "=1/0");
    EXPECT_EQ(query("formulas.evaluateFormula", {{"cell", "C1"}})["result"],
              Json::parse(R"({"error":"#DIV/0!"})"));
    EXPECT_EQ(fails("formulas.evaluateFormula", {{"cell", "A1"}}), "The cell has no formula.");
    EXPECT_NE(fails("formulas.evaluateFormula", {{"formula", "=1+"}}), "");
}

TEST_F(AuditTest, EvaluateFormulaStepsInsideFormsKeepTheirMeaning) {
    set("A1", 4);
    const struct {
        const char* formula;
        Json result;
    } cases[] = {
        {"LET(x,2,x*3)+1", 7},
        {"IFERROR(1/0,5)*2", 10},
        {"IF(A1>3,A1*2,1/0)+(A1*2)", 16},
        {"SUM((A1*2)*(A1*2),A1*2)", 72},
        {"MAP(SEQUENCE(2),LAMBDA(v,v*10+1))", Json::parse("[[11],[21]]")},
        // A function's value stands in for it only where an operator reads
        // it: as a range's end or a reference argument it is a reference.
        {"SUM(INDEX(A1:A2,1):A2)+1", 5},
        {"ROWS(OFFSET(A1,0,0,3))*2", 6},
        {"SUM(A1:A2)+SUM(A1:A2)*2", 12},
    };
    for (const auto& c : cases) {
        const Json got = query("formulas.evaluateFormula", {{"formula", c.formula}});
        EXPECT_EQ(got["result"], c.result) << c.formula;
        EXPECT_EQ(got["steps"].back()["value"], c.result) << c.formula;
    }
}

// Every step's value is what the step's own text gives evaluated afresh at
// the same cell: ranges read by more than one step, a range holding a formula
// cell, ranges that differ in one corner only, other sheets, and a column
// past the size recalculation starts sharing at.
TEST_F(AuditTest, EvaluateFormulaStepsMatchFreshEvaluations) {
    (void)doc().workbook_mut().add_sheet("Other");
    for (int r = 1; r <= 1500; ++r) set("E" + std::to_string(r), r % 7);
    for (int r = 1; r <= 4; ++r) {
        set("A" + std::to_string(r), r);
        set("B" + std::to_string(r), 10 * r);
        set("A" + std::to_string(r), 100 + r, 1);
    }
    set("C1", "x");
    set("C2", true);
    set("C3", "=1/0");
    set("C4", "=A1*5");
    set("D2", 2.5);
    set("F1", 1);
    set("F2", "#DIV/0!");
    set("F3", 3);
    const char* formulas[] = {
        "SUM(A1:A4)+MAX(A1:A4)+ROWS(A1:A4)+AVERAGE(A1:A4)",
        "SUM(A1:A3)+SUM(A1:A4)+MIN(A1:B3)+MAX(A2:B4)+COUNT(B1:B4)",
        "COUNTA(C1:C4)+IFERROR(SUM(C1:C4),-1)+COUNT(C1:C4)+SUM(C4:C4)",
        "MAX(A1:B4)*MIN(A1:B4)+INDEX(A1:B4,2,2)+SUM(A1:B4)",
        "SUM(Other!A1:A4)+MAX(Other!A1:A4)+SUM(A1:A4)+MAX(A1:A4)",
        "SUM(E1:E1500)+MAX(E1:E1500)+COUNT(E1:E1500)+MIN(E2:E1500)",
        "SUM(D1:D4)+MAX(D1:D4)+COUNTBLANK(D1:D4)+ROWS(D1:D4)",
        "COUNT(F1:F3)+IFERROR(SUM(F1:F3),7)+IFERROR(AVERAGE(F1:F3),8)+ROWS(F1:F3)",
    };
    for (const char* formula : formulas) expect_steps_match_fresh(formula);
}

// Operations over values already known, literals and references are applied
// to them directly, and steps that read no known value are evaluated where
// they lie: each must still give what its text gives alone, in both date
// systems (a date text becomes a different serial in each), with errors,
// arrays, parentheses, unary operators, functions reading known operations
// as arguments, names bound by a form around them, and calls that draw
// random numbers (each alone draws the first; beside another, a later one).
TEST_F(AuditTest, EvaluateFormulaOperationsMatchFreshEvaluations) {
    set("A1", 4);
    set("A2", "7");
    set("A3", "#N/A");
    set("B1", "2020-01-31");
    set("B2", "=A1*3");
    const char* formulas[] = {
        "1+2*3-4/8^2",
        "A1+A2*A1-B2",
        "(A1+1)*(A1-1)+-A1+A1%",
        "\"2020-01-31\"+1+B1*1",
        "\"ab\"&A1&TRUE&(A1=4)&(A2>\"6\")",
        "A3+1+(1/0)*A1",
        "{1,2;3,4}*A1+SEQUENCE(2,2)-A1:B2*0",
        "SUM(A1:A2)*2+(SUM(A1:A2))*3+MAX(A1*2,A1+1,SUM(A1:A2))",
        "SUM(A1*2,3)+ROWS(A1:A2)*(A1*2)",
        "LET(x,A1*2,x+A1*2)+IF(A1>3,A1*2,1/0)",
        "INDEX(A1:A3,2)+1&\"x\"",
        "ROW()+COLUMN()*2",
        "RAND()+RAND()",
        "RAND()*2+RANDBETWEEN(1,1000)",
    };
    for (const model::DateSystem system : {model::DateSystem::D1900, model::DateSystem::D1904}) {
        doc().workbook_mut().date_system = system;
        for (const char* formula : formulas) expect_steps_match_fresh(formula);
    }
}

// A step's value is read by later steps under a name of its own, which must
// never stand for a defined name of the workbook.
TEST_F(AuditTest, EvaluateFormulaStepValuesHideNoDefinedName) {
    for (const char* name : {"_tessary_step_0", "_tessary_step_2", "step"})
        ok("formulas.defineName", {{"name", name}, {"refersTo", "=5"}});
    const struct {
        const char* formula;
        int result;
    } cases[] = {
        {"=(1+2)+_tessary_step_0", 8},
        {"=(1+2)*(3+4)+_tessary_step_2+step", 31},
    };
    for (const auto& c : cases) {
        const Json got = query("formulas.evaluateFormula", {{"formula", c.formula}});
        EXPECT_EQ(got["result"], c.result) << c.formula;
        EXPECT_EQ(got["steps"].back()["value"], c.result) << c.formula;
    }
}

TEST_F(AuditTest, EvaluateFormulaKeepsTheLastTwoHundredSteps) {
    std::string text = "1";
    for (int i = 0; i < 250; ++i) text += "+A1";
    const Json got = query("formulas.evaluateFormula", {{"formula", text}});
    EXPECT_EQ(got["steps"].size(), 200u);
    EXPECT_EQ(got["steps"][0]["expression"], "A1");
}

// A step or result reading a large block is shown by its first values and
// said to be cut, with its whole extent: the reply stays small, and its
// values are still right.
TEST_F(AuditTest, EvaluateFormulaShowsLargeValuesInPart) {
    set("A1", 1);
    set("B100000", 2);
    set("C1", std::string(40'000, 'a'));
    const Json sum =
        query("formulas.evaluateFormula", {{"formula", "=SUM(A1:B100000+0,A1:B100000+1)"}});
    EXPECT_LT(sum.dump().size(), 1'000'000u);
    EXPECT_EQ(sum["result"], 200'006);
    EXPECT_FALSE(sum.contains("resultTruncated"));
    ASSERT_EQ(sum["steps"].size(), 5u);
    Json cut = Json::array();
    for (std::size_t k = 0; k < 4; ++k) {
        const Json& value = sum["steps"][k]["value"];
        ASSERT_TRUE(value.is_array()) << k;
        EXPECT_EQ(value.size() * value[0].size(), kMaxStepPreviewElements) << k;
        EXPECT_EQ(value[0][0], k % 2 == 0 ? Json(1) : Json(k == 1 ? 2 : 1)) << k;
        cut.push_back({{"columns", 2}, {"rows", 100'000}, {"step", k}});
    }
    EXPECT_EQ(sum["stepsTruncated"], cut);

    const Json block = query("formulas.evaluateFormula", {{"formula", "=A1:B100000*2"}});
    EXPECT_EQ(block["result"][0], Json::parse("[2,0]"));
    EXPECT_EQ(block["resultTruncated"], Json::parse(R"({"columns":2,"rows":100000})"));

    const Json text = query("formulas.evaluateFormula", {{"formula", "=LEN(C1)"}});
    EXPECT_EQ(text["result"], 40'000);
    EXPECT_EQ(text["steps"][0]["value"], std::string(kMaxCellTextChars, 'a'));
    EXPECT_EQ(text["stepsTruncated"], Json::parse(R"([{"characters":40000,"step":0}])"));
    EXPECT_FALSE(text.contains("resultTruncated"));
}

TEST_F(AuditTest, EvaluateAppliesTheChecksOfCellEntry) {
    set("A1", 7);
    EXPECT_EQ(query("formulas.evaluate", {{"formula", "=SUM(1,2"}}), 3);
    EXPECT_EQ(fails("formulas.evaluate", {{"formula", "=SUM(1,2)))"}})
                  .rfind("There's a problem with this formula: ", 0),
              0u);
    EXPECT_EQ(fails("formulas.evaluate", Json::object()),
              "invalid parameters for `formulas.evaluate`: missing `formula`");
    const std::string few = fails("formulas.evaluate", {{"formula", "=ABS()"}});
    EXPECT_EQ(few.rfind("ABS has too few arguments. Use ", 0), 0u) << few;
    std::string many = "=SUM(";
    for (int i = 0; i < 256; ++i) many += i ? ",1" : "1";
    many += ")";
    // 256 arguments are refused already by the parser, as cell entry refuses them.
    EXPECT_NE(fails("formulas.evaluate", {{"formula", many}}).find("too many arguments"),
              std::string::npos);
    EXPECT_EQ(fails("formulas.evaluate", {{"formula", "=ABS(1,2)"}})
                  .rfind("ABS has too many arguments. Use ", 0),
              0u);
    EXPECT_EQ(query("formulas.evaluate", {{"formula", "=A1*2"}, {"cell", "B2"}}), 14);
    EXPECT_EQ(query("formulas.evaluate", {{"formula", "ROW()"}, {"cell", "B2"}}), 2);
    EXPECT_EQ(query("formulas.evaluate", {{"formula", "1/0"}}),
              Json::parse(R"({"error":"#DIV/0!"})"));
    EXPECT_EQ(cell("B2"), nullptr) << "nothing written";
}

}  // namespace
}  // namespace calvix::engine::test
