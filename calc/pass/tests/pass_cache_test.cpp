// calc/pass/tests/pass_cache_test.cpp — the ranges a pass keeps: the same array
// handed out from the second read on, never for a rectangle holding a formula
// cell or under an array this pass spilled, and whole recalculations whose
// many calls over shared ranges give what the plain per-call reading gives.
#include "calc/pass/pass_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/deps/calc_state.h"
#include "calc/eval/catalogue_call.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/recalc.h"
#include "calc/tests/call_fixture.h"
#include "calc/tests/range_fixture.h"
#include "formula/parser.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace calvix::calc {
namespace {

using range_testing::put;
using range_testing::put_formula;

constexpr std::uint32_t kRows = 2'000;  // above the smallest range a pass keeps

model::Workbook column_book() {
    model::Workbook book = range_testing::book({"Sheet1"});
    for (std::uint32_t r = 0; r < kRows; ++r)
        book.sheet_mut(0).set_value(r, 0, Value::number(r % 10)).value();
    return book;
}

Value read_area(CalcHost& host, const Area& area) {
    EvalState ctx(host, area.sheet, 0, 30);
    return materialise_area(ctx, area);
}

const Area kColumn{0, 0, kRows - 1, 0, 0};

// A formula evaluated in AE1 through the pass's host.
Value eval_in(range_testing::Pass& pass, std::string_view text) {
    const auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree.has_value()) << text;
    EvalState ctx(pass.host, 0, 0, 30);
    return eval_value(ctx, tree->root());
}

TEST(PassCache, SecondReadKeepsOneArrayForEveryLaterReader) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    const Value first = read_area(pass.host, kColumn);
    const Value second = read_area(pass.host, kColumn);
    const Value third = read_area(pass.host, kColumn);
    ASSERT_TRUE(first.is_array() && second.is_array() && third.is_array());
    EXPECT_NE(&first.as_array(), &second.as_array());
    EXPECT_EQ(&second.as_array(), &third.as_array());
    EXPECT_TRUE(first.eq(third));
    EXPECT_EQ(pass.host.shared_indexes(first.as_array()), nullptr);
    EXPECT_NE(pass.host.shared_indexes(third.as_array()), nullptr);
}

TEST(PassCache, SmallRangesAndFormulaCellsAreReadAfresh) {
    model::Workbook book = column_book();
    put_formula(book, 0, "B5", "=A5*2");
    for (std::uint32_t r = 0; r < kRows; ++r)
        book.sheet_mut(0).set_value(r, 2, Value::number(r)).value();
    range_testing::Pass pass(book);
    const Area with_formula{0, 1, kRows - 1, 2, 0};  // B1:C2000
    const Area small{0, 0, 99, 0, 0};
    for (const Area& area : {with_formula, small}) {
        const Value a = read_area(pass.host, area);
        const Value b = read_area(pass.host, area);
        const Value c = read_area(pass.host, area);
        ASSERT_TRUE(b.is_array() && c.is_array());
        EXPECT_NE(&b.as_array(), &c.as_array());
        EXPECT_TRUE(a.eq(c));
    }
    EXPECT_EQ(read_area(pass.host, with_formula).as_array().at(4, 0).as_number(), 8);
    EXPECT_EQ(pass.host.shared.kept_cells(), 0u);
}

TEST(PassCache, ArrayOfThisPassOverAKeptRangeIsSeen) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    read_area(pass.host, kColumn);
    ASSERT_NE(pass.host.shared_indexes(read_area(pass.host, kColumn).as_array()), nullptr);
    // A formula elsewhere spills over A3:A4 in the middle of the pass.
    const std::vector<Value> spilled{Value::number(100), Value::number(200), Value::number(300)};
    pass.host.spills.insert_or_assign(CellKey{0, 1, 0},
                                      Value::from_array(*Array::from_vec(3, 1, spilled)));
    const Value after = read_area(pass.host, kColumn);
    ASSERT_TRUE(after.is_array());
    EXPECT_EQ(after.as_array().at(2, 0).as_number(), 200);
    EXPECT_EQ(after.as_array().at(3, 0).as_number(), 300);
    EXPECT_EQ(pass.host.shared_indexes(after.as_array()), nullptr);
}

// The values of a column of the sheet, rows 1 to kRows, as an array.
Value column_array(const model::Sheet& sheet, std::uint32_t col, std::uint32_t cols = 1) {
    std::vector<Value> values;
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = col; c < col + cols; ++c) values.push_back(sheet.value_at(r, c));
    return Value::from_array(*Array::from_vec(kRows, cols, std::move(values)));
}

// A recalculation of many formulas over shared ranges (each range read in
// place by its first call, shared and indexed from the second on) against
// the same calls made with plain arrays and a plain context.
// With `formula_inside`, a formula cell lies inside the ranges: the pass
// decides its value, so they are read through the pass, neither in place
// nor shared.
void expect_recalculation_matches_plain_calls(bool formula_inside) {
    model::Workbook book = range_testing::book({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    const std::vector<std::string> keys{"k1", "K1", "k2", "k*", "5", " 5 ", "x", ""};
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 11 != 10)
            sheet.set_value(r, 0, Value::text_from_str(keys[(r * 7) % keys.size()])).value();
        if (r % 13 == 0) sheet.set_value(r, 0, Value::number(5)).value();
        if (r % 29 == 0) sheet.set_value(r, 0, Value::error(ErrorKind::NA)).value();
        sheet.set_value(r, 1, Value::number(r % 17)).value();
        if (r % 301 == 0) sheet.set_value(r, 1, Value::error(ErrorKind::Div0)).value();
    }
    if (formula_inside) put_formula(book, 0, "A1999", "=\"k\"&1");
    const auto ref = [](Value v) { return CallArg{std::move(v), true}; };
    const auto lit = [](Value v) { return CallArg{std::move(v), false}; };
    const std::vector<std::string> criteria{"k1", "=5", "5", "k*", "<>k1", "", "#N/A", "x", "nope"};
    struct Case {
        std::string formula;  // {r}: the row of the criterion in D
        const char* name;
        std::vector<CallArg> (*args)(const CallArg& crit, const CallArg& a, const CallArg& b,
                                     const CallArg& ab);
    };
    const std::vector<Case> cases{
        {"SUMIFS(B1:B2000,A1:A2000,D{r})", "SUMIFS",
         [](const CallArg& c, const CallArg& a, const CallArg& b, const CallArg&) {
             return std::vector<CallArg>{b, a, c};
         }},
        {"COUNTIFS(A1:A2000,D{r},B1:B2000,\">3\")", "COUNTIFS",
         [](const CallArg& c, const CallArg& a, const CallArg& b, const CallArg&) {
             return std::vector<CallArg>{a, c, b, CallArg{Value::text_from_str(">3"), false}};
         }},
        {"AVERAGEIFS(B1:B2000,A1:A2000,D{r},A1:A2000,\"<>x\")", "AVERAGEIFS",
         [](const CallArg& c, const CallArg& a, const CallArg& b, const CallArg&) {
             return std::vector<CallArg>{b, a, c, a, CallArg{Value::text_from_str("<>x"), false}};
         }},
        {"COUNTIF(A1:A2000,D{r})", "COUNTIF",
         [](const CallArg& c, const CallArg& a, const CallArg&, const CallArg&) {
             return std::vector<CallArg>{a, c};
         }},
        {"SUMIF(A1:A2000,D{r},B1:B2000)", "SUMIF",
         [](const CallArg& c, const CallArg& a, const CallArg& b, const CallArg&) {
             return std::vector<CallArg>{a, c, b};
         }},
        {"MATCH(D{r},A1:A2000,0)", "MATCH",
         [](const CallArg& c, const CallArg& a, const CallArg&, const CallArg&) {
             return std::vector<CallArg>{c, a, CallArg{Value::number(0), false}};
         }},
        {"VLOOKUP(D{r},A1:B2000,2,FALSE)", "VLOOKUP",
         [](const CallArg& c, const CallArg&, const CallArg&, const CallArg& ab) {
             return std::vector<CallArg>{c, ab, CallArg{Value::number(2), false},
                                         CallArg{Value::boolean(false), false}};
         }},
        {"XMATCH(D{r},A1:A2000,0,-1)", "XMATCH",
         [](const CallArg& c, const CallArg& a, const CallArg&, const CallArg&) {
             return std::vector<CallArg>{c, a, CallArg{Value::number(0), false},
                                         CallArg{Value::number(-1), false}};
         }},
        {"XLOOKUP(D{r},A1:A2000,B1:B2000,\"none\")", "XLOOKUP",
         [](const CallArg& c, const CallArg& a, const CallArg& b, const CallArg&) {
             return std::vector<CallArg>{c, a, b, CallArg{Value::text_from_str("none"), false}};
         }},
    };
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < criteria.size() * cases.size(); ++i) {
        const std::uint32_t r = std::uint32_t(i);
        const Case& c = cases[i / criteria.size()];
        const Value crit = Value::text_from_str(criteria[i % criteria.size()]);
        sheet.set_value(r, 3, crit).value();
        const std::string row = std::to_string(r + 1);
        std::string text = c.formula;
        text.replace(text.find("{r}"), 3, row);
        texts.push_back(text);
        put_formula(book, 0, "E" + row, "=" + text);
    }
    // A criterion given as an array lifts the call over ranges read in place.
    put_formula(book, 0, "F1", "=COUNTIFS(A1:A2000,{\"k1\";\"x\"},B1:B2000,\"<9\")");
    auto state = std::make_unique<CalcState>();
    ASSERT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));
    if (formula_inside) {
        ASSERT_TRUE(book.sheet(0).value_at(1998, 0).eq(Value::text_from_str("k1")));
    }

    // The same calls with arrays of the calculated cells, in a plain context.
    const Value a = column_array(book.sheet(0), 0);
    const Value b = column_array(book.sheet(0), 1);
    const Value ab = column_array(book.sheet(0), 0, 2);
    functions::PlainEvalContext plain;
    std::vector<Value> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i / criteria.size()];
        const CallArg crit = ref(Value::text_from_str(criteria[i % criteria.size()]));
        const std::vector<CallArg> args = c.args(crit, ref(a), ref(b), ref(ab));
        Value want = functions::call_function(*functions::find_function(c.name), args, plain);
        expected.push_back(want.is_empty() ? Value::number(0) : want);
    }
    const Value lifted = functions::call_function(
        *functions::find_function("COUNTIFS"),
        std::vector<CallArg>{ref(a),
                             lit(Value::from_array(*Array::from_vec(
                                 2, 1, {Value::text_from_str("k1"), Value::text_from_str("x")}))),
                             ref(b), lit(Value::text_from_str("<9"))},
        plain);
    ASSERT_TRUE(lifted.is_array());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Value got = book.sheet(0).value_at(std::uint32_t(i), 4);
        EXPECT_TRUE(expected[i].eq(got))
            << texts[i] << " with " << criteria[i % criteria.size()] << ": "
            << range_testing::value_text(got) << " vs " << range_testing::value_text(expected[i]);
    }
    EXPECT_TRUE(lifted.as_array().at(0, 0).eq(book.sheet(0).value_at(0, 5)));
    EXPECT_TRUE(lifted.as_array().at(1, 0).eq(book.sheet(0).value_at(1, 5)));
}

TEST(PassCache, RecalculationMatchesPlainCalls) {
    expect_recalculation_matches_plain_calls(false);
}

TEST(PassCache, RangesHoldingAFormulaMatchPlainCalls) {
    expect_recalculation_matches_plain_calls(true);
}

// Which readings of a line of keys get an index and over what: none while
// every position read is new (touching a run is not reading it again); the
// whole run read so far once a position is read again; the same index for a
// range inside it; a larger one only once the run has doubled; the cells of
// the dropped index no longer counted.
TEST(PassCache, StretchIndexesCoverTheRunsReadAgain) {
    PassCache cache;
    std::vector<KeyStretch> built;
    const auto read = [&](const KeyStretch& s) {
        built.push_back(s);
        static const Value blank;
        return std::vector<const Value*>(s.size(), &blank);
    };
    const auto ask = [&](std::uint32_t first, std::uint32_t last, std::uint64_t sheet = 0,
                         bool down = true) {
        const std::shared_ptr<const StretchIndex> index =
            cache.stretch_index(sheet, down, 0, KeyStretch{first, last}, read);
        return index ? std::optional<KeyStretch>(index->stretch) : std::nullopt;
    };
    const auto is = [](std::optional<KeyStretch> got, std::uint32_t first, std::uint32_t last) {
        return got && got->first == first && got->last == last;
    };
    EXPECT_FALSE(ask(0, 1999));
    EXPECT_FALSE(ask(1, 1999, 1));         // another sheet
    EXPECT_FALSE(ask(1, 1999, 0, false));  // a row of the sheet
    EXPECT_TRUE(is(ask(1, 1999), 0, 1999));
    EXPECT_TRUE(is(ask(5, 1000), 0, 1999));
    EXPECT_FALSE(ask(3000, 4999));  // new cells only
    EXPECT_FALSE(ask(2000, 2500));  // touches the run, reads nothing again
    EXPECT_FALSE(ask(2400, 2600));  // read again, but the run is not yet twice the index
    EXPECT_TRUE(is(ask(2500, 3500), 0, 4999));
    EXPECT_TRUE(is(ask(0, 4999), 0, 4999));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(cache.kept_cells(), 5000u);
}

// -- Summaries of ranges: many calls over the same ranges, each range worked
//    out once for the pass, against the same calls made without summaries.

// What the data columns hold: keys, blanks, empty texts and numbers in A;
// numbers with formula cells among them in C (one summing part of C itself);
// constants in D. A variant adds an error to C, an array spilled over C, or a
// formula in C that reads C whole (a circular reference).
enum class SummaryData { Plain, Error, Spill, Circular };

void put_summary_data(model::Workbook& book, SummaryData data) {
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 7 == 3) {
            sheet.set_value(r, 0, Value::text_from_str("")).value();
        } else if (r % 5 == 1) {
            sheet.set_value(r, 0, Value::number(r * 0.5)).value();
        } else if (r % 3 != 0) {
            sheet.set_value(r, 0, Value::text_from_str(r % 2 ? "k1" : "k2")).value();
        }
        if (r % 11 != 4) sheet.set_value(r, 2, Value::number((r % 97) * 0.1 - 3)).value();
        sheet.set_value(r, 3, Value::number(r % 13 + 0.25)).value();
    }
    put_formula(book, 0, "C10", "=C9*2");
    put_formula(book, 0, "C20", "=SUM(C1:C19)");
    switch (data) {
        case SummaryData::Plain:
            break;
        case SummaryData::Error:
            put_formula(book, 0, "C1500", "=1/0");
            break;
        case SummaryData::Spill:
            // One array spilled from inside C, one into C from beside it,
            // placed after some of the formulas over C were evaluated.
            put_formula(book, 0, "C1990", "=SEQUENCE(3)");
            put_formula(book, 0, "B30", "=SEQUENCE(3,2,100)");
            for (const std::uint32_t row : {1990u, 1991u, 29u, 30u, 31u})
                book.sheet_mut(0).remove_cell(row, 2);
            break;
        case SummaryData::Circular:
            put_formula(book, 0, "C30", "=COUNT(C:C)");
            break;
    }
}

// Formulas over whole and bounded ranges ({r}: the formula's own row); the
// ones reading two areas, or a cell before an area, add to a running sum.
const std::vector<std::string> kSummaryFormulas{
    "=SUM(C:C)",
    "=C{r}/SUM(C:C)",
    "=COUNT(C:C)",
    "=AVERAGE(C:C)",
    "=SUM(C1:C1500)",
    "=SUM(A2,C:C)",
    "=SUM(C:C,C:C)",
    "=COUNT(A:A,C:C)",
    "=COUNTBLANK(A:A)",
    "=COUNTA(A:A)",
    "=MIN(C:C)",
    "=MAX(A:A)",
    "=AVERAGE(A:A)",
    "=SUM(D:D)",
    "=AVERAGE(D1:D2000)",
    "=COUNTBLANK(C1:C2000)",
    "=MIN(D:D)",
    "=SUM(Sheet1!D:D)/COUNT(D:D)",
    "=SUMPRODUCT((A:A=\"k1\")*C:C)",
    "=SUMPRODUCT((A:A=A{r})*D:D)",
    "=COUNTIF(A:A,\"k1*\")",
    "=COUNTIF(A:A,A{r})",
    "=COUNTIF(A:A,\"\")",
    "=COUNTIF(C:C,1.5)",
    "=COUNTIF(C:C,\"1.5\")",
    "=SUMIF(C:C,\">1\")",
    "=AVERAGEIF(D:D,D{r})",
    "=SUMIF(A:A,\"k1\",C:C)",
    // Criteria written as expressions, each call keyed by the value its
    // criterion gives.
    "=COUNTIF(D:D,\">\"&D{r})",
    "=SUMIF(D:D,\"<=\"&D{r})",
    "=AVERAGEIF(D:D,\"<>\"&D{r})",
    "=SUMIF(C:C,\">=\"&(D{r}-4))",
    "=COUNTIF(C:C,\"<>\"&C{r})",
    "=COUNTIF(A:A,\">\"&A{r})",
    "=COUNTIF(A:A,\"<>\"&A{r})",
    "=COUNTIF(D:D,\">=\"&TEXT(D{r},\"0.00\"))",
    "=COUNTIF(D:D,\"<\"&D{r}*100&\"%\")",
    "=SUMIFS(D:D,D:D,\">\"&D{r})",
    "=COUNTIFS(A:A,\"<=\"&A{r})",
    "=SUMIFS(C:C,A:A,\"k1\",D:D,\">\"&D{r})",
    "=AVERAGEIFS(D:D,A:A,\"<>k2\",C:C,\">=\"&(D{r}-5))",
    "=MAXIFS(C:C,D:D,\"<\"&D{r})",
    "=COUNTIFS(A1:A1500,\">\"&A{r},D1:D1500,\">2\")",
    "=SUMIFS(C1:C1500,D:D,\">\"&D{r})",
};
constexpr std::uint32_t kSummaryCopies = 3;

std::string summary_formula(std::uint32_t row) {
    std::string text = kSummaryFormulas[row % kSummaryFormulas.size()];
    if (const std::size_t at = text.find("{r}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(row + 1));
    return text;
}

std::uint32_t summary_formula_count() {
    return std::uint32_t(kSummaryFormulas.size()) * kSummaryCopies;
}

// The book with every formula in F, recalculated on `threads` threads.
struct SummaryPass {
    SummaryPass(SummaryData data, unsigned threads) : book(range_testing::book({"Sheet1"})) {
        put_summary_data(book, data);
        for (std::uint32_t r = 0; r < summary_formula_count(); ++r)
            put_formula(book, 0, "F" + std::to_string(r + 1), summary_formula(r));
        state->eval_threads = threads;
        state->parallel_from = threads > 1 ? 1 : std::numeric_limits<std::size_t>::max();
        EXPECT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));
    }
    model::Workbook book;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
};

// Each formula of the pass's book evaluated again over its calculated data
// through a host that keeps nothing between calls (every call walks or reads
// its ranges afresh), in order, as the pass met them.
void expect_plain_evaluation_gives(const model::Workbook& calculated) {
    range_testing::Pass pass(calculated);
    call_testing::CountingHost plain(pass.host);
    for (std::uint32_t r = 0; r < summary_formula_count(); ++r) {
        const range_testing::Parsed parsed(summary_formula(r));
        Value want = Value::error(ErrorKind::GettingData);
        ASSERT_TRUE(run_on_eval_stack([&] {
            EvalState ctx(plain, 0, r, 5);
            want = eval_value(ctx, parsed.root());
        }));
        if (want.is_empty()) want = Value::number(0);
        const Value got = calculated.sheet(0).value_at(r, 5);
        EXPECT_TRUE(want.eq(got)) << summary_formula(r) << " in F" << r + 1 << ": "
                                  << range_testing::value_text(got) << " vs "
                                  << range_testing::value_text(want);
    }
}

TEST(PassCache, SummariesOfRangesMatchPlainEvaluation) {
    for (const SummaryData data :
         {SummaryData::Plain, SummaryData::Error, SummaryData::Spill, SummaryData::Circular}) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(::testing::Message() << "data " << int(data) << ", threads " << threads);
            SummaryPass pass(data, threads);
            expect_plain_evaluation_gives(pass.book);
        }
    }
}

// A sum over an area worked out once for the pass adds up, to the last bit,
// as the call's own walk does: one number after another in the order of
// the cells, from where the call's earlier arguments left the sum.
TEST(PassCache, SummedAreasAddUpInWalkOrder) {
    SummaryPass pass(SummaryData::Plain, 1);
    const model::Sheet& sheet = pass.book.sheet(0);
    const auto add_column = [&](double sum, std::uint32_t col) {
        for (std::uint32_t r = 0; r < kRows; ++r)
            if (const Value v = sheet.value_at(r, col); v.is_number()) sum += v.as_number();
        return sum;
    };
    const double column = add_column(0.0, 2);
    const auto value_of = [&](const std::string& text) {
        for (std::uint32_t r = 0; r < summary_formula_count(); ++r)
            if (summary_formula(r) == text) return sheet.value_at(r, 5);
        ADD_FAILURE() << text;
        return Value();
    };
    ASSERT_TRUE(sheet.value_at(1, 0).is_number());
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"=SUM(C:C)", column},
        {"=SUM(A2,C:C)", add_column(sheet.value_at(1, 0).as_number(), 2)},
        {"=SUM(C:C,C:C)", add_column(column, 2)},
    };
    for (const auto& c : cases) {
        const Value got = value_of(c.text);
        ASSERT_TRUE(got.is_number()) << c.text;
        EXPECT_EQ(got.as_number(), c.want) << c.text;
    }
}

TEST(PassCache, SummariesFollowEditsBetweenRecalculations) {
    for (const unsigned threads : {1u, 4u}) {
        SummaryPass pass(SummaryData::Plain, threads);
        model::Sheet& sheet = pass.book.sheet_mut(0);
        // A number and a blank in C, a blank and a text in A, a constant in
        // D, and the formula cell in C read by the others.
        sheet.set_value(4, 2, Value::number(1e6)).value();
        sheet.set_value(15, 2, Value()).value();
        sheet.set_value(0, 0, Value::number(-7)).value();
        sheet.set_value(1, 0, Value()).value();
        sheet.set_value(6, 3, Value::text_from_str("x")).value();
        put_formula(pass.book, 0, "C10", "=C9*3");
        const std::vector<CellKey> changed{{0, 4, 2}, {0, 15, 2}, {0, 0, 0},
                                           {0, 1, 0}, {0, 6, 3},  {0, 9, 2}};
        ASSERT_TRUE(run_on_eval_stack(
            [&] { recalc_changed(*pass.state, pass.book, changed, system_clock()); }));
        expect_plain_evaluation_gives(pass.book);
    }
}

// Summaries of one range and computation whose values almost never come
// again stop being kept or looked up once the trial is over; those found
// often enough stay, and other ranges are not touched.
TEST(PassCache, SeldomFoundSummariesAreNoLongerKept) {
    PassCache cache;
    const RangeRef column{{0, 0}, {99'999, 0}};
    const RangeRef other{{0, 1}, {99'999, 1}};
    static const int seldom = 0;
    static const int often = 0;
    const auto key = [](std::uint64_t i) { return "k" + std::to_string(i); };
    for (std::uint64_t i = 0; i < kSummaryTrialEntries; ++i) {
        EXPECT_FALSE(cache.find_summary(0, column, &seldom, key(i)).has_value());
        cache.keep_summary(0, column, &seldom, key(i), Value::number(double(i)));
        // The other computation finds each of its values again many times.
        cache.keep_summary(0, column, &often, key(i % 10), Value::number(double(i % 10)));
        for (int again = 0; again < 2; ++again)
            EXPECT_TRUE(cache.find_summary(0, column, &often, key(i % 10)).has_value());
    }
    ASSERT_TRUE(cache.find_summary(0, column, &seldom, key(3)).has_value());
    cache.keep_summary(0, column, &seldom, key(kSummaryTrialEntries), Value::number(-1));
    // Closed: nothing kept is found, nothing more is kept.
    EXPECT_FALSE(cache.find_summary(0, column, &seldom, key(3)).has_value());
    EXPECT_FALSE(cache.find_summary(0, column, &seldom, key(kSummaryTrialEntries)).has_value());
    EXPECT_TRUE(cache.find_summary(0, column, &often, key(3)).has_value());
    cache.keep_summary(0, other, &seldom, key(3), Value::number(3));
    const std::optional<Value> found = cache.find_summary(0, other, &seldom, key(3));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->eq(Value::number(3)));
}

// Once the pass keeps no more summaries of a range and computation, the
// host that learnt so makes their calls at once, each value what its own
// call makes; another computation over the range is kept still.
TEST(PassCache, AHostMakesItsCallsAtOnceOverSummariesNoLongerKept) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    static const int seldom = 0;
    static const int other = 0;
    std::uint64_t computed = 0;
    const auto summary = [&](const void* what, std::uint64_t i) {
        const std::string values = "k" + std::to_string(i);
        return pass.host.summary_of_range(0, kColumn.range(), what, values, [&] {
            ++computed;
            return Value::number(double(i));
        });
    };
    for (std::uint64_t i = 0; i <= kSummaryTrialEntries; ++i)
        EXPECT_EQ(summary(&seldom, i).as_number(), double(i));
    EXPECT_EQ(computed, kSummaryTrialEntries + 1);
    EXPECT_TRUE(pass.host.summaries_closed(0, kColumn.range(), &seldom));
    EXPECT_FALSE(pass.host.summaries_closed(0, kColumn.range(), &other));
    EXPECT_FALSE(pass.host.summaries_closed(0, RangeRef{{0, 0}, {kRows - 2, 0}}, &seldom));
    EXPECT_EQ(summary(&seldom, 3).as_number(), 3);
    EXPECT_EQ(summary(&seldom, kSummaryTrialEntries + 5).as_number(),
              double(kSummaryTrialEntries + 5));
    EXPECT_EQ(computed, kSummaryTrialEntries + 3);
    EXPECT_EQ(summary(&other, 7).as_number(), 7);
    EXPECT_EQ(summary(&other, 7).as_number(), 7);
    EXPECT_EQ(computed, kSummaryTrialEntries + 4);
}

// Ten calls over one column in a pass of their own: each whole-column
// reader of the kept column gets one array standing for the whole column,
// and every summary of it is worked out once.
TEST(PassCache, WholeColumnReadersShareOneArrayWithItsRest) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 30);
    const Area whole{0, 0, kLastRow, 0, 0};
    const Value first = materialise_whole(ctx, whole);
    const Value second = materialise_whole(ctx, whole);
    const Value third = materialise_whole(ctx, whole);
    ASSERT_TRUE(third.is_array());
    EXPECT_EQ(&second.as_array(), &third.as_array());
    EXPECT_TRUE(first.eq(third));
    EXPECT_EQ(third.as_array().full_rows(), std::size_t{kLastRow} + 1);
    EXPECT_EQ(third.as_array().rows, kRows);

    int made = 0;
    int other = 0;
    const auto summary = [&](const void* what, int& count) {
        return pass.host.summary_of_range(0, whole.range(), what, {}, [&] {
            ++count;
            return Value::number(count);
        });
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(summary(&made, made).as_number(), 1);
    EXPECT_EQ(summary(&other, other).as_number(), 1);  // another computation
    EXPECT_EQ(made, 1);
    EXPECT_EQ(other, 1);
}

// ROW of a whole column, where nothing works it out without its million
// numbers, is made once a pass: every call gets that one array, and
// COLUMN's numbers, or rows from another first row, are not taken for it.
TEST(PassCache, LineNumbersAreMadeOnceAPass) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    const auto eval = [&](std::string_view text) { return eval_in(pass, text); };
    const Value first = eval("=ROW(A:A)");
    const Value second = eval("=ROW(C:C)");
    const Value rows_from_two = eval("=ROW(A2:A1048576)");
    const Value columns = eval("=COLUMN(1:1)");
    ASSERT_TRUE(first.is_array() && second.is_array() && rows_from_two.is_array() &&
                columns.is_array());
    EXPECT_EQ(&first.as_array(), &second.as_array());
    EXPECT_NE(&first.as_array(), &rows_from_two.as_array());
    EXPECT_EQ(first.as_array().rows, std::size_t{kLastRow} + 1);
    EXPECT_EQ(first.as_array().data.back().as_number(), double(kLastRow) + 1);
    EXPECT_EQ(rows_from_two.as_array().data.front().as_number(), 2.0);
    EXPECT_EQ(columns.as_array().cols, std::size_t{kLastCol} + 1);
    EXPECT_EQ(columns.as_array().data[2].as_number(), 3.0);
    // The numbers kept take a quarter of the cells a pass keeps at most:
    // past that each call makes its own.
    const Value beyond = eval("=ROW(A3:A1048576)");
    const Value again = eval("=ROW(A3:A1048576)");
    ASSERT_TRUE(beyond.is_array() && again.is_array());
    EXPECT_NE(&beyond.as_array(), &again.as_array());
    EXPECT_TRUE(beyond.eq(again));
    EXPECT_EQ(&eval("=ROW(A2:A1048576)").as_array(), &rows_from_two.as_array());
    // The numbers kept have indexes of their own, as kept ranges do.
    EXPECT_NE(pass.host.shared_indexes(first.as_array()), nullptr);
    EXPECT_EQ(pass.host.shared_indexes(beyond.as_array()), nullptr);
}

// ROW of a whole column plus or minus a whole number is the numbers kept
// for another first row, 0 and below too: every call gets that one array,
// with indexes of its own, while a fraction gives a new array each call.
TEST(PassCache, ShiftedLineNumbersAreTheNumbersKeptFromAnotherFirst) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    const auto eval = [&](std::string_view text) { return eval_in(pass, text); };
    const Value from_zero = eval("=ROW(A:A)-1");
    const Value again = eval("=-1+ROW(C:C)");
    const Value from_one = eval("=ROW(A:A)+0");
    const Value rows = eval("=ROW(A:A)");
    ASSERT_TRUE(from_zero.is_array() && again.is_array() && from_one.is_array() && rows.is_array());
    EXPECT_EQ(&from_zero.as_array(), &again.as_array());
    EXPECT_EQ(&from_one.as_array(), &rows.as_array());
    EXPECT_NE(&from_zero.as_array(), &rows.as_array());
    EXPECT_NE(pass.host.shared_indexes(from_zero.as_array()), nullptr);
    EXPECT_TRUE(same_bits(from_zero.as_array().data.front(), Value::number(0)));
    const Value half = eval("=ROW(A:A)-0.5");
    const Value half_again = eval("=ROW(A:A)-0.5");
    ASSERT_TRUE(half.is_array() && half_again.is_array());
    EXPECT_NE(&half.as_array(), &half_again.as_array());
    EXPECT_EQ(half.as_array().data.front().as_number(), 0.5);
}

// A sheet recalculated in full with `copies` copies of each formula from
// E3001 down: A1:A2000 numbers with gaps, B1:B2500 numbers with an error
// past the rows A uses, row 1 numbers across; with a far corner cell when
// `corner`, which makes every whole line store every element.
model::Workbook recalculated_line_book(std::span<const char* const> formulas, std::size_t copies,
                                       bool corner) {
    model::Workbook book = range_testing::book({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r)
        if (r % 7 != 3) sheet.set_value(r, 0, Value::number(r % 10)).value();
    for (std::uint32_t r = 0; r < kRows + 500; ++r)
        sheet.set_value(r, 1, Value::number(r % 3)).value();
    sheet.set_value(kRows + 400, 1, Value::error(ErrorKind::Div0)).value();
    for (std::uint32_t c = 2; c < 40; ++c) sheet.set_value(0, c, Value::number(c)).value();
    for (std::size_t i = 0; i < copies * formulas.size(); ++i)
        put_formula(book, 0, "E" + std::to_string(kRows + 1000 + i), formulas[i % formulas.size()]);
    if (corner) sheet.set_value(kLastRow, kLastCol, Value::number(1)).value();
    auto state = std::make_unique<CalcState>();
    EXPECT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));
    return book;
}

// The value of the i-th formula recalculated_line_book placed.
Value line_book_result(const model::Workbook& book, std::size_t i) {
    return book.sheet(0).value_at(kRows + 999 + std::uint32_t(i), 4);
}

// SUMPRODUCT beside the line numbers a pass keeps walks only the rows the
// other argument stores: three copies of each formula (the later ones read
// the kept numbers and their bounds) give bit for bit what they give on the
// sheet read whole. B holds an error, and a number made of ROW one past the
// rows the sheet uses; row 1 holds numbers across.
TEST(PassCache, SumproductBesideLineNumbersMatchesTheSheetReadWhole) {
    const char* const formulas[] = {
        "=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A))",    "=SUMPRODUCT(ROW(A:A),--(A:A<>\"\"))",
        "=SUMPRODUCT((A:A<>\"\")*1,ROW(A:A))",    "=SUMPRODUCT((A:A>5)*1,ROW(A:A),ROW(A:A))",
        "=SUMPRODUCT(--(A:A>5),ROW(A:A),B:B)",    "=SUMPRODUCT(--(A:A<>\"\"),1/(ROW(A:A)<>5000))",
        "=SUMPRODUCT(--(1:1<>\"\"),COLUMN(1:1))",
    };
    const model::Workbook cut = recalculated_line_book(formulas, 3, false);
    const model::Workbook whole = recalculated_line_book(formulas, 3, true);
    for (std::size_t i = 0; i < 3 * std::size(formulas); ++i) {
        const Value got = line_book_result(cut, i);
        const Value want = line_book_result(whole, i);
        EXPECT_TRUE(same_bits(got, want))
            << formulas[i % std::size(formulas)] << ": " << range_testing::value_text(got) << " vs "
            << range_testing::value_text(want);
    }
    for (const std::uint32_t errs : {4, 5})
        EXPECT_EQ(range_testing::value_text(line_book_result(whole, errs)), "#DIV/0!");
}

// The line numbers shifted by a whole number, and MAX, MIN, LARGE and SMALL
// over the numbers a pass keeps, in three copies (the later ones read the
// kept numbers and their kept bounds), give bit for bit what the
// element-wise path gives (a shift or a factor inside {} is a 1x1 array:
// the numbers it makes are an array of their own, walked in full), and the
// same on the sheet read whole: through 0 and below, at the last row, with
// an error in another argument, over a part of a column, a fraction.
TEST(PassCache, ShiftedLineNumbersAndTheirExtremesMatchTheElementWisePath) {
    struct Pair {
        const char* kept;
        const char* element_wise;
    };
    const Pair pairs[] = {
        {"=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A)-1)", "=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A)-{1})"},
        {"=SUMPRODUCT(--(B:B>0),ROW(A:A)-1)", "=SUMPRODUCT(--(B:B>0),ROW(A:A)-{1})"},
        {"=MAX(ROW(A:A))", "=MAX(ROW(A:A)*{1})"},
        {"=MIN(ROW(A:A))", "=MIN(ROW(A:A)*{1})"},
        {"=MAX(ROW(A:A)-1)", "=MAX(ROW(A:A)-{1})"},
        {"=MIN(ROW(A:A)-1)", "=MIN(ROW(A:A)-{1})"},
        {"=MAX(ROW(A:A)-1048576)", "=MAX(ROW(A:A)-{1048576})"},
        {"=MIN(ROW(A:A)-1048577)", "=MIN(ROW(A:A)-{1048577})"},
        {"=MAX(ROW(A:A)+4503599627370496)", "=MAX(ROW(A:A)+{4503599627370496})"},
        {"=MIN(ROW(A:A)-B2)", "=MIN(ROW(A:A)-IF({1},B2))"},
        {"=MAX(ROW(A:A)-0.5)", "=MAX(ROW(A:A)-{0.5})"},
        {"=LARGE(ROW(A:A)-1,1)", "=LARGE(ROW(A:A)-{1},1)"},
        {"=SMALL(ROW(A:A)-1,1)", "=SMALL(ROW(A:A)-{1},1)"},
        {"=LARGE(ROW(A:A),2)", "=LARGE(ROW(A:A)*{1},2)"},
        {"=SMALL(ROW(A:A),0.5)", "=SMALL(ROW(A:A)*{1},0.5)"},
        {"=LARGE(ROW(A:A),\"x\")", "=LARGE(ROW(A:A)*{1},\"x\")"},
        {"=MAX(COLUMN(1:1)-1)", "=MAX(COLUMN(1:1)-{1})"},
        {"=MIN(COLUMN(1:1)+5)", "=MIN(COLUMN(1:1)+{5})"},
        {"=MAX(ROW(A:A),1/0)", "=MAX(ROW(A:A)*{1},1/0)"},
        {"=MIN(1/0,ROW(A:A))", "=MIN(1/0,ROW(A:A)*{1})"},
        {"=MAX(ROW(A:A),2^60)", "=MAX(ROW(A:A)*{1},2^60)"},
        {"=MAX(ROW(A2:A10))", "=MAX(ROW(A2:A10)*{1})"},
        {"=MAX(ROW(A:A)/(ROW(A:A)<>7))", "=MAX(ROW(A:A)*{1}/(ROW(A:A)<>7))"},
        {"=SUMPRODUCT(MAX((A:A<>\"\")*(ROW(A:A)-1)))",
         "=SUMPRODUCT(MAX((A:A<>\"\")*(ROW(A:A)-{1})))"},
        {"=MAX((A:A<>\"\")*ROW(A:A))", "=MAX((A:A<>\"\")*ROW(A:A)*{1})"},
    };
    // The element-wise forms once, after the three copies.
    std::vector<const char*> formulas;
    for (int copy = 0; copy < 3; ++copy)
        for (const Pair& p : pairs) formulas.push_back(p.kept);
    for (const Pair& p : pairs) formulas.push_back(p.element_wise);
    const model::Workbook cut = recalculated_line_book(formulas, 1, false);
    const model::Workbook whole = recalculated_line_book(formulas, 1, true);
    const std::size_t n = std::size(pairs);
    for (std::size_t copy = 0; copy < 3; ++copy) {
        for (std::size_t i = 0; i < n; ++i) {
            const Value got = line_book_result(cut, copy * n + i);
            const Value want = line_book_result(cut, 3 * n + i);
            const Value read_whole = line_book_result(whole, copy * n + i);
            EXPECT_TRUE(same_bits(got, want) && same_bits(got, read_whole))
                << pairs[i].kept << ": " << range_testing::value_text(got) << ", not "
                << range_testing::value_text(want) << " / "
                << range_testing::value_text(read_whole);
        }
    }
    EXPECT_EQ(range_testing::value_text(line_book_result(cut, 4)), "1048575");
    EXPECT_EQ(range_testing::value_text(line_book_result(cut, 5)), "0");
    EXPECT_EQ(range_testing::value_text(line_book_result(cut, 7)), "-1048576");
    EXPECT_EQ(range_testing::value_text(line_book_result(cut, 18)), "#DIV/0!");
}

// A summary kept before an array of this pass lands on its range is not
// handed out once it is there; one made while it is there is kept for as
// long as no array of the pass is placed, replaced or taken away.
TEST(PassCache, SummaryUnderAnArrayOfThisPassIsWorkedOutAgain) {
    const model::Workbook book = column_book();
    range_testing::Pass pass(book);
    int made = 0;
    const auto summary = [&] {
        return pass.host.summary_of_range(0, kColumn.range(), &made, {}, [&] {
            ++made;
            return Value::number(made);
        });
    };
    EXPECT_EQ(summary().as_number(), 1);
    EXPECT_EQ(summary().as_number(), 1);
    const auto place = [&](CellKey anchor, std::size_t rows, std::size_t cols, double x) {
        ++pass.host.spill_changes;
        pass.host.spills.insert_or_assign(
            anchor, Value::from_array(*Array::from_vec(
                        rows, cols, std::vector<Value>(rows * cols, Value::number(x)))));
    };
    place(CellKey{0, 5, 1}, 2, 2, 7);
    EXPECT_EQ(summary().as_number(), 1);  // B6:C7 lies beside the range
    place(CellKey{0, 5, 0}, 2, 1, 7);
    EXPECT_EQ(summary().as_number(), 2);
    EXPECT_EQ(summary().as_number(), 2);
    place(CellKey{0, 5, 0}, 2, 1, 8);  // replaced
    EXPECT_EQ(summary().as_number(), 3);
    place(CellKey{0, 5, 1}, 2, 2, 8);  // another array of the pass, elsewhere
    EXPECT_EQ(summary().as_number(), 4);
    EXPECT_EQ(summary().as_number(), 4);
}

}  // namespace
}  // namespace calvix::calc
