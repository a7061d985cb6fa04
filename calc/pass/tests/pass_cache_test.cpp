// calc/pass/tests/pass_cache_test.cpp — the ranges a pass keeps: the same array
// handed out from the second read on, never for a rectangle holding a formula
// cell or under an array this pass spilled, and whole recalculations whose
// many calls over shared ranges give what the plain per-call reading gives.
#include "calc/pass/pass_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/eval/catalogue_call.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/recalc.h"
#include "calc/tests/range_fixture.h"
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

}  // namespace
}  // namespace calvix::calc
