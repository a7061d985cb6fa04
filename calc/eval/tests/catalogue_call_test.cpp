// calc/eval/tests/catalogue_call_test.cpp — catalogue calls through a small test
// catalogue whose functions report what they were given: argument
// preparation, the SUMIF resize, the LAMBDA of GROUPBY and PIVOTBY, computed
// database criteria, the arity check and the SUM/COUNT/AVERAGE walk.
#include "calc/eval/catalogue_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/base/limits.h"
#include "calc/tests/call_fixture.h"
#include "functions/args.h"
#include "functions/catalogue.h"

namespace calvix::calc {
namespace {

using call_testing::Case;
using call_testing::run_in;
using call_testing::set;
using functions::Args;
using functions::FunctionCatalogue;
using functions::FunctionCategory;
using functions::FunctionEntry;
using testing::EvalBook;
using testing::show;

// "r:" or "v:" (read from cells or not) and the value, per argument.
std::string describe(Args args) {
    std::string s;
    for (const functions::FunctionArg& a : args) {
        if (!s.empty()) s += "|";
        s += (a.from_reference ? "r:" : "v:") + show(a.value);
    }
    return s;
}

Value fn_echo(Args args, functions::EvalContext&) {
    return Value::text_from_string(describe(args));
}

// The arguments, whether a LAMBDA came on the side, and that LAMBDA applied
// to 5.
Value fn_callable_probe(Args args, functions::EvalContext& context) {
    std::string s = describe(args);
    s += context.has_callable() ? "|callable:yes" : "|callable:no";
    const std::optional<Value> applied = context.apply_callable(Value::number(5));
    s += "|applied:" + (applied ? show(*applied) : std::string("none"));
    return Value::text_from_string(std::move(s));
}

// DPROBE(database, record, criteria, [i = 1], [j = 0]): the criteria cell
// (i, j) of the criteria area judged for the record.
Value fn_criteria_probe(Args args, functions::EvalContext& context) {
    const functions::ArrayView database = functions::value_as_array(args[0].value);
    const auto record = functions::arg_number(args, 1);
    const auto i = functions::arg_number_or(args, 3, 1);
    const auto j = functions::arg_number_or(args, 4, 0);
    if (!record || !i || !j) return Value::error(ErrorKind::Value);
    const std::optional<bool> verdict = context.eval_criteria_formula(
        std::uint64_t(*i), std::uint64_t(*j), database.array(), std::uint64_t(*record));
    if (!verdict) return Value::text_from_str("none");
    return Value::boolean(*verdict);
}

// DSWEEP(database, records, criteria): within one call, as a database
// function asks, every criteria cell below the header row judged for each
// record in turn (1 to `records`), record after record: "T", "F" or "-"
// (no formula there) each, the records apart by "|".
Value fn_criteria_sweep(Args args, functions::EvalContext& context) {
    const functions::ArrayView database = functions::value_as_array(args[0].value);
    const functions::ArrayView criteria = functions::value_as_array(args[2].value);
    const auto records = functions::arg_number(args, 1);
    if (!records) return Value::error(ErrorKind::Value);
    std::string s;
    for (std::uint64_t k = 1; k <= std::uint64_t(*records); ++k) {
        if (k > 1) s += "|";
        for (std::uint64_t i = 1; i < criteria.array().rows; ++i)
            for (std::uint64_t j = 0; j < criteria.array().cols; ++j) {
                const std::optional<bool> verdict =
                    context.eval_criteria_formula(i, j, database.array(), k);
                s += !verdict ? "-" : *verdict ? "T" : "F";
            }
    }
    return Value::text_from_string(std::move(s));
}

// SUM and COUNT as the aggregates count (enough for the walk's tests).
Value fn_sum(Args args, functions::EvalContext&) {
    const auto numbers = functions::collect_numbers(args);
    if (!numbers) return Value::error(numbers.error());
    double s = 0;
    for (double x : *numbers) s += x;
    return Value::number(s);
}

Value fn_count(Args args, functions::EvalContext&) {
    double n = 0;
    for (const functions::FunctionArg& a : args) {
        if (a.value.is_array()) {
            for (const Value& v : a.value.as_array().data) n += v.is_number() ? 1 : 0;
        } else if (a.value.is_number()) {
            n += 1;
        } else if (!a.from_reference && !a.value.is_error() && !a.value.is_empty()) {
            n += a.value.to_number_1900().has_value() ? 1 : 0;
        }
    }
    return Value::number(n);
}

// The walk never calls the catalogue's AVERAGE.
Value fn_not_called(Args, functions::EvalContext&) {
    return Value::error(ErrorKind::GettingData);
}

FunctionEntry entry(std::string_view name, std::uint32_t min_args, std::uint32_t max_args,
                    functions::FunctionImpl impl,
                    FunctionCategory category = FunctionCategory::MathTrig) {
    FunctionEntry made;
    made.name = name;
    made.arg_kinds = {functions::ArgKind::Whole};
    made.min_args = min_args;
    made.max_args = max_args;
    made.implementation = impl;
    made.category = category;
    return made;
}

constexpr std::uint32_t kCatalogueCallAny = functions::kUnlimitedArgs;

// The rows with the rule fields the calls under test need.
FunctionEntry with(FunctionEntry row, void (*set)(FunctionEntry&)) {
    set(row);
    return row;
}

FunctionCatalogue test_catalogue(bool with_count = true) {
    using functions::StoredCellWalk;
    std::vector<FunctionEntry> entries;
    entries.push_back(entry("ECHO", 0, kCatalogueCallAny, fn_echo));
    entries.push_back(entry("ECHO2", 1, 2, fn_echo));
    entries.push_back(
        with(entry("SUMIF", 2, 3, fn_echo), [](FunctionEntry& f) { f.resizes_sum_range = true; }));
    entries.push_back(with(entry("AVERAGEIF", 2, 3, fn_echo),
                           [](FunctionEntry& f) { f.resizes_sum_range = true; }));
    entries.push_back(with(entry("GROUPBY", 3, kCatalogueCallAny, fn_callable_probe),
                           [](FunctionEntry& f) { f.lambda_at = 2; }));
    entries.push_back(with(entry("PIVOTBY", 4, kCatalogueCallAny, fn_callable_probe),
                           [](FunctionEntry& f) { f.lambda_at = 3; }));
    entries.push_back(with(entry("DPROBE", 3, 5, fn_criteria_probe, FunctionCategory::Database),
                           [](FunctionEntry& f) { f.criteria_at = 2; }));
    entries.push_back(with(entry("DSWEEP", 3, 3, fn_criteria_sweep, FunctionCategory::Database),
                           [](FunctionEntry& f) { f.criteria_at = 2; }));
    entries.push_back(with(entry("SUM", 1, kCatalogueCallAny, fn_sum),
                           [](FunctionEntry& f) { f.stored_cell_walk = StoredCellWalk::Sum; }));
    if (with_count)
        entries.push_back(
            with(entry("COUNT", 1, kCatalogueCallAny, fn_count),
                 [](FunctionEntry& f) { f.stored_cell_walk = StoredCellWalk::Count; }));
    entries.push_back(with(entry("AVERAGE", 1, kCatalogueCallAny, fn_not_called),
                           [](FunctionEntry& f) { f.stored_cell_walk = StoredCellWalk::Average; }));
    return FunctionCatalogue::from_entries(std::move(entries));
}

void expect_cases(EvalBook& book, const FunctionCatalogue& catalogue,
                  std::initializer_list<Case> cases) {
    call_testing::expect_shown(
        cases, [&](const char* formula) { return run_in(book, catalogue, formula); });
}

TEST(CatalogueCallTest, ArgumentsAsTheFunctionReceivesThem) {
    EvalBook book = call_testing::call_book();
    const FunctionCatalogue catalogue = test_catalogue();
    expect_cases(book, catalogue,
                 {
                     {"=ECHO(A1)", "\"r:1\""},
                     {"=ECHO(A9)", "\"r:<empty>\""},
                     {"=ECHO(A1:A2)", "\"r:{1;2}\""},
                     {"=ECHO((A1:A2,B1:B2))", "\"r:{1,2,10,20}\""},
                     {"=ECHO((A1,B1:B2))", "\"r:{1,10,20}\""},
                     {"=ECHO(IF(TRUE,A1:A2))", "\"r:{1;2}\""},
                     {"=ECHO(A:A)", "\"r:{1;2;3;#N/A}\""},
                     {"=ECHO(Sheet2!A:A)", "\"r:{<empty>}\""},
                     {"=ECHO(1,,\"t\")", "\"v:1|v:<empty>|v:\"t\"\""},
                     {"=ECHO({1,2})", "\"v:{1,2}\""},
                     {"=ECHO(LAMBDA(x,x))", "\"v:#CALC!\""},
                     {"=ECHO(1/0,A1)", "\"v:#DIV/0!|r:1\""},
                     {"=ECHO()", "\"\""},
                     // Up to four arguments lie in place, more on the heap.
                     {"=ECHO(1,A1,\"t\",B1)", "\"v:1|r:1|v:\"t\"|r:10\""},
                     {"=ECHO(1,A1,\"t\",B1,A1:A2)", "\"v:1|r:1|v:\"t\"|r:10|r:{1;2}\""},
                     {"=ECHO(1,2,3,4,5,6,7,8,A2)", "\"v:1|v:2|v:3|v:4|v:5|v:6|v:7|v:8|r:2\""},
                 });
}

TEST(CatalogueCallTest, SumRangeTakesTheShapeOfTheCriteriaRange) {
    EvalBook book = call_testing::call_book();
    const FunctionCatalogue catalogue = test_catalogue();
    expect_cases(book, catalogue,
                 {
                     {"=SUMIF(A1:A3,1,B1)", "\"r:{1;2;3}|v:1|r:{10;20;30}\""},
                     {"=AVERAGEIF(A1:A3,1,B1)", "\"r:{1;2;3}|v:1|r:{10;20;30}\""},
                     {"=SUMIF(A1:A2,1,B1:B3)", "\"r:{1;2}|v:1|r:{10;20}\""},
                     {"=SUMIF(A1:B2,1,B1)", "\"r:{1,10;2,20}|v:1|r:{10,\"x\";20,<empty>}\""},
                     {"=SUMIF({1,2},1,B1)", "\"v:{1,2}|v:1|r:{10,\"x\"}\""},
                     {"=SUMIF(5,1,B2)", "\"v:5|v:1|r:20\""},
                     {"=SUMIF(A1:A3,1,B1048575)", "\"r:{1;2;3}|v:1|r:{<empty>;<empty>}\""},
                     // No resize: two arguments, a union on either side, a
                     // sum range that is no reference, another function.
                     {"=SUMIF(A1:A3,1)", "\"r:{1;2;3}|v:1\""},
                     {"=SUMIF(A1:A3,1,(B1,B2))", "\"r:{1;2;3}|v:1|r:{10,20}\""},
                     {"=SUMIF((A1,A2),1,B1)", "\"r:{1,2}|v:1|r:10\""},
                     {"=SUMIF(A1:A3,1,7)", "\"r:{1;2;3}|v:1|v:7\""},
                     {"=ECHO(A1:A3,1,B1)", "\"r:{1;2;3}|v:1|r:10\""},
                 });
}

TEST(CatalogueCallTest, LambdaOfGroupbyAndPivotbyTravelsOnTheSide) {
    EvalBook book = call_testing::call_book();
    const FunctionCatalogue catalogue = test_catalogue();
    expect_cases(
        book, catalogue,
        {
            {"=GROUPBY(A1:A2,B1:B2,LAMBDA(x,x*2))",
             "\"r:{1;2}|r:{10;20}|v:<empty>|callable:yes|applied:10\""},
            {"=GROUPBY(A1,B1,LAMBDA(x,y,x+y))",
             "\"r:1|r:10|v:<empty>|callable:yes|applied:#VALUE!\""},
            {"=GROUPBY(A1,B1,LAMBDA(x,{1;2}))",
             "\"r:1|r:10|v:<empty>|callable:yes|applied:#CALC!\""},
            {"=GROUPBY(A1,B1,LAMBDA(x,{7}))", "\"r:1|r:10|v:<empty>|callable:yes|applied:7\""},
            {"=GROUPBY(A1,B1,LAMBDA(x,1/0))",
             "\"r:1|r:10|v:<empty>|callable:yes|applied:#DIV/0!\""},
            {"=GROUPBY(A1,B1,LAMBDA(x,A1:A2))",
             "\"r:1|r:10|v:<empty>|callable:yes|applied:#CALC!\""},
            {"=GROUPBY(LAMBDA(x,x),B1,5)", "\"v:#CALC!|r:10|v:5|callable:no|applied:none\""},
            {"=PIVOTBY(A1,B1,A2,LAMBDA(x,x+1))",
             "\"r:1|r:10|r:2|v:<empty>|callable:yes|applied:6\""},
            {"=PIVOTBY(A1,B1,LAMBDA(x,x+1),5)",
             "\"r:1|r:10|v:#CALC!|v:5|callable:no|applied:none\""},
        });
}

TEST(CatalogueCallTest, ArgumentCountOutsideTheArityEvaluatesNothing) {
    EvalBook book = call_testing::call_book();
    const FunctionCatalogue catalogue = test_catalogue();
    for (const char* formula : {"=ECHO2(A1,A2,A3)", "=ECHO2()", "=SUM()", "=DPROBE(A1,A2)"}) {
        const auto r = run_in(book, catalogue, formula);
        EXPECT_EQ(r.shown(), "#VALUE!") << formula;
        EXPECT_EQ(r.cell_reads + r.range_reads, 0) << formula;
    }
}

// A small database in A1:B4 (a header with blanks round it) and criteria
// formulas in row 2 under a header in row 1.
class CriteriaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        call_testing::set_all(book, {{"A1", "Name"},
                                     {"B1", " Amount "},
                                     {"A2", "p"},
                                     {"A3", "q"},
                                     {"A4", "r"},
                                     {"B2", "50"},
                                     {"B3", "150"},
                                     {"B4", "300"}});
        const char* criteria[][2] = {
            {"D", "=B2>100"},     {"E", "=Amount>100"},       {"F", "=$B$2>100"},
            {"G", "=z>0"},        {"H", "=\"TRUE\""},         {"I", "={0,1}"},
            {"J", "yes"},         {"K", "=LAMBDA(x,x)(1)>0"}, {"L", "=\"yes\""},
            {"M", "=Name=\"q\""},
        };
        for (const auto& c : criteria) {
            set(book, std::string(c[0]) + "1", "c");
            set(book, std::string(c[0]) + "2", c[1]);
        }
    }

    std::string judge(const std::string& formula) {
        return run_in(book, catalogue, formula).shown();
    }

    EvalBook book;
    FunctionCatalogue catalogue = test_catalogue();
};

TEST_F(CriteriaTest, RelativeReferencesMoveDownOneRowPerRecord) {
    EXPECT_EQ(judge("=DPROBE(A1:B4,1,D1:D2)"), "FALSE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,2,D1:D2)"), "TRUE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,3,D1:D2)"), "TRUE");
    // An absolute reference stays on the first record.
    EXPECT_EQ(judge("=DPROBE(A1:B4,2,F1:F2)"), "FALSE");
}

TEST_F(CriteriaTest, HeadersNameTheRecordsValues) {
    EXPECT_EQ(judge("=DPROBE(A1:B4,1,E1:E2)"), "FALSE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,3,E1:E2)"), "TRUE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,2,M1:M2)"), "TRUE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,3,M1:M2)"), "FALSE");
    // A record beyond the database binds its headers to Empty.
    EXPECT_EQ(judge("=DPROBE(A1:B4,9,E1:E2)"), "FALSE");
}

TEST_F(CriteriaTest, TheCallersScopeIsNotVisible) {
    const auto r = call_testing::run_with(
        book, "=DPROBE(A1:B4,1,G1:G2)", [&](EvalState& ctx, formula::Node root) {
            ctx.scopes.push_back(Binding{"z", Operand(Value::number(1))});
            Operand result = call_catalogue_function(ctx, catalogue, root.name(), ArgExprs(root));
            ctx.scopes.pop_back();
            return result;
        });
    EXPECT_EQ(r.shown(), "FALSE");
}

TEST_F(CriteriaTest, ResultsReadAsLogicals) {
    EXPECT_EQ(judge("=DPROBE(A1:B4,1,H1:H2)"), "TRUE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,1,I1:I2)"), "FALSE");
    EXPECT_EQ(judge("=DPROBE(A1:B4,1,L1:L2)"), "FALSE");
}

TEST_F(CriteriaTest, NotAvailable) {
    for (const char* formula : {
             "=DPROBE(A1:B4,1,J1:J2)",          // a constant, no formula
             "=DPROBE(A1:B4,1,D1:D2,2,0)",      // below the criteria area
             "=DPROBE(A1:B4,1,D1:D2,1,1)",      // beside it
             "=DPROBE(A1:B4,1,D1:D3,2,0)",      // a blank cell inside it
             "=DPROBE(A1:B4,1,{1})",            // no reference: nothing captured
             "=DPROBE(A1:B4,1,(D1:D2,E1:E2))",  // a union: nothing captured
         }) {
        EXPECT_EQ(judge(formula), "\"none\"") << formula;
    }
}

// One call asks for the same criteria cells again for every record: each
// answers as it does asked alone, formulas and constants mixed over two
// criteria rows, and more cells than the call keeps looked up.
TEST_F(CriteriaTest, EveryRecordAsksTheCriteriaCellsAfresh) {
    // D1:H3: row 2 the criteria of the fixture, row 3 others and constants.
    call_testing::set_all(
        book, {{"D3", "=B2<100"}, {"E3", "yes"}, {"F3", "=Name<>\"p\""}, {"H3", "=Amount=150"}});
    std::string want;
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) want += "|";
        for (int i = 1; i <= 2; ++i)
            for (const char* col : {"D", "E", "F", "G", "H"}) {
                const std::string criteria = std::string(col) + "1:" + col + "3";
                const std::string asked = judge("=DPROBE(A1:B4," + std::to_string(k) + "," +
                                                criteria + "," + std::to_string(i) + ",0)");
                want += asked == "TRUE" ? "T" : asked == "FALSE" ? "F" : "-";
            }
    }
    // Both verdicts and cells without a formula among them.
    for (const char c : {'T', 'F', '-'}) EXPECT_NE(want.find(c), std::string::npos) << want;
    EXPECT_EQ(judge("=DSWEEP(A1:B4,4,D1:H3)"), "\"" + want + "\"");
}

TEST_F(CriteriaTest, LambdaCallsOfACriterionCountAgainstTheCallersBudget) {
    const auto r = run_in(book, catalogue, "=DPROBE(A1:B4,1,K1:K2)");
    EXPECT_EQ(r.shown(), "TRUE");
    EXPECT_EQ(r.lambda_budget, kLambdaBudget - 1);
}

// A1:A3 = 1, 2, 3 and A100 = 4 (so column A is used to row 100); C1:C3 =
// 5, #DIV/0!, 7; D1:D3 texts; E1 spills {1;2;3} in this pass.
class AggregateWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        call_testing::set_all(book, {{"A1", "1"},
                                     {"A2", "2"},
                                     {"A3", "3"},
                                     {"A100", "4"},
                                     {"C1", "5"},
                                     {"C2", "=1/0"},
                                     {"C3", "7"},
                                     {"D1", "text"},
                                     {"D2", "text"},
                                     {"D3", "text"},
                                     {"E1", "={1;2;3}"}});
    }

    EvalBook book;
    FunctionCatalogue catalogue = test_catalogue();
};

TEST_F(AggregateWalkTest, Results) {
    expect_cases(book, catalogue,
                 {
                     {"=SUM(A:A)", "10"},
                     {"=COUNT(A:A)", "4"},
                     {"=AVERAGE(A:A)", "2.5"},
                     {"=SUM(C1:C3)", "#DIV/0!"},
                     {"=COUNT(C1:C3)", "2"},
                     {"=AVERAGE(C1:C3)", "#DIV/0!"},
                     {"=SUM(1/0,A1)", "#DIV/0!"},
                     {"=SUM(#N/A,1/0)", "#N/A"},
                     {"=SUM(C1:C3,#N/A)", "#DIV/0!"},
                     {"=SUM(A1:A3,1/0)", "#DIV/0!"},
                     {"=AVERAGE(D1:D3)", "#DIV/0!"},
                     {"=COUNT(D1:D3)", "0"},
                     {"=SUM(1E+308,1E+308)", "#NUM!"},
                     {"=AVERAGE(1E+308,1E+308)", "#NUM!"},
                     {"=SUM(-1,1)", "0"},
                     {"=SUM(\"3\",TRUE,A1)", "5"},
                     {"=COUNT(\"3\",\"x\",A1,D1)", "2"},
                     {"=AVERAGE(\"3\",A1,D1)", "2"},
                     {"=SUM((A1:A2,A3))", "6"},
                     {"=SUM(E1:E3)", "6"},
                     {"=SUM(LAMBDA(x,x))", "#CALC!"},
                     {"=SUM({1,2,3})", "6"},
                 });
}

TEST_F(AggregateWalkTest, WholeColumnsWalkStoredCellsWithoutReadingTheRange) {
    for (const char* formula :
         {"=SUM(A:A)", "=COUNT(A:A)", "=AVERAGE(A1:A1048576)", "=SUM(A1:B10)"}) {
        const auto r = run_in(book, catalogue, formula);
        EXPECT_EQ(r.walks, 1) << formula;
        EXPECT_EQ(r.range_reads, 0) << formula;
    }
    // This pass's spill lies over E1:E3: the host declines the walk and the
    // area is read as an array.
    const auto spilled = run_in(book, catalogue, "=SUM(E1:E3)");
    EXPECT_EQ(spilled.walks, 0);
    EXPECT_EQ(spilled.range_reads, 1);
}

TEST_F(AggregateWalkTest, ArgumentsAfterAStopAreStillEvaluated) {
    const auto r = run_in(book, catalogue, "=SUM(1/0,A1,A2:A3)");
    EXPECT_EQ(r.shown(), "#DIV/0!");
    EXPECT_EQ(r.cell_reads, 1);
    EXPECT_EQ(r.walks, 1);
}

// Values that are not walked go through the catalogue's SUM and COUNT; when
// one of them is missing each such value is #NAME?.
TEST_F(AggregateWalkTest, WithoutCountInTheCatalogue) {
    const FunctionCatalogue no_count = test_catalogue(false);
    EXPECT_EQ(run_in(book, no_count, "=SUM(A1:A3)").shown(), "6");
    EXPECT_EQ(run_in(book, no_count, "=SUM(1)").shown(), "#NAME?");
    EXPECT_EQ(run_in(book, no_count, "=SUM(A1)").shown(), "#NAME?");
}

}  // namespace
}  // namespace calvix::calc
