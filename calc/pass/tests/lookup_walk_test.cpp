// calc/pass/tests/lookup_walk_test.cpp — exact lookups over tables of
// constants, searched where the cells are stored: each formula reads a
// range of its own (other starts, other blank tails), and every result must
// be what the plain call over an array of the same cells gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "calc/tests/range_fixture.h"
#include "core/cell_ref.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace calvix::calc {
namespace {

using range_testing::put_formula;

constexpr std::uint32_t kKeys = 3'000;  // above the smallest range a pass keeps

Value text(std::string_view s) {
    return Value::text_from_str(s);
}

// The keys: texts in several cases (the Kelvin sign lowercases to k), texts
// that read as numbers, numbers (zero of both signs), logicals, errors and
// blanks.
Value key_at(std::uint32_t r) {
    switch (r % 13) {
        case 0:
            return text("k" + std::to_string(r % 40));
        case 1:
            return text("K" + std::to_string(r % 40));
        case 2:
            return text(
                "\xE2\x84\xAA"
                "7");
        case 3:
            return Value::number(r % 25);
        case 4:
            return text(std::to_string(r % 25));
        case 5:
            return Value::boolean(r % 2 == 0);
        case 6:
            return Value::error(ErrorKind::NA);
        case 7:
            return Value();
        case 8:
            return Value::number(-0.0);
        case 9:
            return text("a*b");
        case 10:
            return text("ab" + std::to_string(r % 7));
        case 11:
            return text(
                "Stra\xC3\x9F"
                "e");
        default:
            return text("x" + std::to_string(r));
    }
}

// The cells of a rectangle as an array, blanks where nothing is stored.
Value cells_array(const model::Sheet& sheet, const RangeRef& r) {
    std::vector<Value> values;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
            values.push_back(sheet.value_at(row, col));
    return Value::from_array(*Array::from_vec(r.end.row - r.start.row + 1,
                                              r.end.col - r.start.col + 1, std::move(values)));
}

TEST(LookupWalk, RangesOfTheirOwnGiveThePlainCallsResults) {
    model::Workbook book = range_testing::book({"Sheet1", "Sheet2"});
    model::Sheet& sheet = book.sheet_mut(0);
    model::Sheet& across = book.sheet_mut(1);
    for (std::uint32_t r = 0; r < kKeys; ++r) {
        const Value key = key_at(r);
        if (!key.is_empty()) {
            sheet.set_value(r, 0, key).value();
            if (r < 300) across.set_value(0, r, key).value();
        }
        if (r % 17 != 5) sheet.set_value(r, 1, Value::number(r)).value();
        if (r < 300 && r % 17 != 5) across.set_value(1, r, Value::number(r)).value();
    }
    const std::vector<Value> needles{text("k7"),
                                     text("K7"),
                                     Value::number(7),
                                     text("7"),
                                     Value::boolean(true),
                                     text("ab*"),
                                     text("a~*b"),
                                     text("a*b"),
                                     text("STRASSE"),
                                     text("stra\xC3\x9F"
                                          "e"),
                                     Value::number(0),
                                     text("x2990"),
                                     text("missing"),
                                     Value::boolean(false),
                                     text("")};
    struct Kind {
        const char* name;
        std::string pattern;  // {n}: the needle's cell; {s}, {e}: the range's rows
    };
    const std::vector<Kind> kinds{
        {"MATCH", "MATCH({n},A{s}:A{e},0)"},
        {"XMATCH", "XMATCH({n},A{s}:A{e})"},
        {"XMATCH", "XMATCH({n},A{s}:A{e},2,-1)"},
        {"XLOOKUP", "XLOOKUP({n},A{s}:A{e},B{s}:B{e},\"none\",0,-1)"},
        {"XLOOKUP", "XLOOKUP({n},A{s}:A{e},B{s}:B{e})"},
        {"VLOOKUP", "VLOOKUP({n},A{s}:B{e},2,FALSE)"},
        {"VLOOKUP", "VLOOKUP({n},A{s}:B{e},2,0)"},
        {"HLOOKUP", "HLOOKUP({n},Sheet2!A1:KN2,2,FALSE)"},
    };
    std::mt19937 random(20261227);
    struct Made {
        std::string formula;
        std::size_t kind;
        RangeRef keys;
        std::size_t needle;
    };
    std::vector<Made> made;
    for (std::uint32_t i = 0; i < 400; ++i) {
        const std::size_t kind = i % kinds.size();
        const std::size_t needle = random() % needles.size();
        // Starts that differ, ends inside the keys or past them.
        const std::uint32_t start = 1 + random() % 40;
        const std::uint32_t end = kKeys - 200 + random() % 400;
        std::string f = kinds[kind].pattern;
        const auto put_text = [&](std::string_view tag, const std::string& by) {
            for (std::size_t at; (at = f.find(tag)) != std::string::npos;)
                f.replace(at, tag.size(), by);
        };
        put_text("{n}", "D" + std::to_string(i + 1));
        put_text("{s}", std::to_string(start));
        put_text("{e}", std::to_string(end));
        if (!needles[needle].is_empty() || needles[needle].is_text())
            sheet.set_value(i, 3, needles[needle]).value();
        put_formula(book, 0, "E" + std::to_string(i + 1), "=" + f);
        made.push_back({f, kind, RangeRef{{start - 1, 0}, {end - 1, 1}}, needle});
    }
    auto state = std::make_unique<CalcState>();
    ASSERT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));

    functions::PlainEvalContext plain;
    const auto ref = [](Value v) { return functions::FunctionArg{std::move(v), true}; };
    const auto lit = [](Value v) { return functions::FunctionArg{std::move(v), false}; };
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        const RangeRef& r = m.keys;
        const Value a = cells_array(book.sheet(0), RangeRef{r.start, {r.end.row, 0}});
        const Value b = cells_array(book.sheet(0), RangeRef{{r.start.row, 1}, r.end});
        const Value ab = cells_array(book.sheet(0), r);
        const Value wanted = book.sheet(0).value_at(static_cast<std::uint32_t>(i), 3);
        std::vector<functions::FunctionArg> args;
        switch (i % kinds.size()) {
            case 0:
                args = {ref(wanted), ref(a), lit(Value::number(0))};
                break;
            case 1:
                args = {ref(wanted), ref(a)};
                break;
            case 2:
                args = {ref(wanted), ref(a), lit(Value::number(2)), lit(Value::number(-1))};
                break;
            case 3:
                args = {
                    ref(wanted),           ref(a), ref(b), lit(text("none")), lit(Value::number(0)),
                    lit(Value::number(-1))};
                break;
            case 4:
                args = {ref(wanted), ref(a), ref(b)};
                break;
            case 5:
                args = {ref(wanted), ref(ab), lit(Value::number(2)), lit(Value::boolean(false))};
                break;
            case 6:
                args = {ref(wanted), ref(ab), lit(Value::number(2)), lit(Value::number(0))};
                break;
            default:
                args = {ref(wanted), ref(cells_array(book.sheet(1), RangeRef{{0, 0}, {1, 299}})),
                        lit(Value::number(2)), lit(Value::boolean(false))};
                break;
        }
        Value want =
            functions::call_function(*functions::find_function(kinds[m.kind].name), args, plain);
        if (want.is_empty()) want = Value::number(0);
        const Value got = book.sheet(0).value_at(static_cast<std::uint32_t>(i), 4);
        EXPECT_TRUE(want.eq(got)) << m.formula << " for " << range_testing::value_text(wanted)
                                  << ": " << range_testing::value_text(got) << " vs "
                                  << range_testing::value_text(want);
    }
}

}  // namespace
}  // namespace calvix::calc
