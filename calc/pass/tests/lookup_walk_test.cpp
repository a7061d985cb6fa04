// calc/pass/tests/lookup_walk_test.cpp — exact lookups over tables of
// constants, searched where the cells are stored: each formula reads a
// range of its own (other starts, other ends, other blank tails, nested in
// the others, ending a little past the others, down a column or along a
// row), mostly found through the index
// the pass keeps over the stretch they share, and every result must be what
// the plain call over an array of the same cells gives.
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

// The letters of a 0-based column.
std::string column_name(std::uint32_t col) {
    std::string name;
    for (std::uint32_t c = col + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

// A value the walk searches for (the others take the general path).
bool searchable(const Value& v) {
    return v.is_number() || v.is_text() || v.is_bool();
}

TEST(LookupWalk, RangesOfTheirOwnGiveThePlainCallsResults) {
    constexpr std::uint32_t kAcross = 1'500;  // Sheet2's keys along row 1
    model::Workbook book = range_testing::book({"Sheet1", "Sheet2"});
    model::Sheet& sheet = book.sheet_mut(0);
    model::Sheet& across = book.sheet_mut(1);
    for (std::uint32_t r = 0; r < kKeys; ++r) {
        const Value key = key_at(r);
        if (!key.is_empty()) {
            sheet.set_value(r, 0, key).value();
            if (r < kAcross) across.set_value(0, r, key).value();
        }
        if (r % 17 != 5) sheet.set_value(r, 1, Value::number(r)).value();
        if (r < kAcross && r % 17 != 5) across.set_value(1, r, Value::number(r)).value();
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
        // {n}: the needle's cell; {s}, {e}: the range's first and last rows
        // (Sheet1) or columns (Sheet2).
        std::string pattern;
        bool along_row = false;
    };
    const std::vector<Kind> kinds{
        {"MATCH", "MATCH({n},A{s}:A{e},0)"},
        {"XMATCH", "XMATCH({n},A{s}:A{e})"},
        {"XMATCH", "XMATCH({n},A{s}:A{e},2,-1)"},
        {"XLOOKUP", "XLOOKUP({n},A{s}:A{e},B{s}:B{e},\"none\",0,-1)"},
        {"XLOOKUP", "XLOOKUP({n},A{s}:A{e},B{s}:B{e})"},
        {"VLOOKUP", "VLOOKUP({n},A{s}:B{e},2,FALSE)"},
        {"VLOOKUP", "VLOOKUP({n},A{s}:B{e},2,0)"},
        {"HLOOKUP", "HLOOKUP({n},Sheet2!{s}1:{e}2,2,FALSE)", true},
        {"XMATCH", "XMATCH({n},Sheet2!{s}1:{e}1,0,-1)", true},
    };
    std::mt19937 random(20261227);
    struct Made {
        std::string formula;
        std::size_t kind;
        RangeRef keys;  // 0-based, both columns (both rows) of the table
    };
    std::vector<Made> made;
    for (std::uint32_t i = 0; i < 1'000; ++i) {
        const std::size_t kind = i % kinds.size();
        const bool along_row = kinds[kind].along_row;
        const std::uint32_t keys = along_row ? kAcross : kKeys;
        // Ranges that overlap without being equal, every one long enough to
        // be indexed: shifted starts with ends inside the keys or past them,
        // shifted ends, and ranges nested inside the others; then ranges
        // that each end a little lower than the one before, past the index
        // kept over the earlier ones; then ranges from one of two starts
        // that end past the keys, equal once their blank tails are cut.
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        switch (i < 600 ? (i / kinds.size()) % 3 : i < 800 ? 3 : 4) {
            case 0:
                start = 1 + random() % 40;
                end = keys - 200 + random() % 400;
                break;
            case 1:
                start = 1 + random() % 3;
                end = keys - 400 + random() % 400;
                break;
            case 2:
                start = 1 + random() % (keys - 1200);
                end = start + 1023 + random() % (keys + 100 - start - 1023);
                break;
            case 3:
                start = 2 + random() % 2;
                end = keys - 300 + (i - 600);
                break;
            default:
                start = 1 + random() % 2;
                end = keys + random() % 300;
                break;
        }
        // The needle: a value of the list, or the key just before, at or just
        // after either end of the range (held elsewhere too, most of them).
        Value wanted = needles[random() % needles.size()];
        if (random() % 2 == 0) {
            const std::uint32_t near[] = {start - 1, start, start + 1, end - 2, end - 1, end};
            const std::uint32_t at = near[random() % 6];
            if (at >= 1 && at - 1 < keys && searchable(key_at(at - 1))) wanted = key_at(at - 1);
        }
        std::string f = kinds[kind].pattern;
        const auto put_text = [&](std::string_view tag, const std::string& by) {
            for (std::size_t at; (at = f.find(tag)) != std::string::npos;)
                f.replace(at, tag.size(), by);
        };
        put_text("{n}", "D" + std::to_string(i + 1));
        put_text("{s}", along_row ? column_name(start - 1) : std::to_string(start));
        put_text("{e}", along_row ? column_name(end - 1) : std::to_string(end));
        if (!wanted.is_empty() || wanted.is_text()) sheet.set_value(i, 3, wanted).value();
        put_formula(book, 0, "E" + std::to_string(i + 1), "=" + f);
        made.push_back({f, kind,
                        along_row ? RangeRef{{0, start - 1}, {1, end - 1}}
                                  : RangeRef{{start - 1, 0}, {end - 1, 1}}});
    }
    auto state = std::make_unique<CalcState>();
    ASSERT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));

    functions::PlainEvalContext plain;
    const auto ref = [](Value v) { return functions::FunctionArg{std::move(v), true}; };
    const auto lit = [](Value v) { return functions::FunctionArg{std::move(v), false}; };
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        const RangeRef& r = m.keys;
        // The key column and the other one (Sheet1), or the key row and the
        // other one (Sheet2).
        const bool along_row = kinds[m.kind].along_row;
        const model::Sheet& in = book.sheet(along_row ? 1 : 0);
        const Value a = cells_array(
            in, RangeRef{r.start, along_row ? CellRef{0, r.end.col} : CellRef{r.end.row, 0}});
        const Value b = cells_array(
            in, RangeRef{along_row ? CellRef{1, r.start.col} : CellRef{r.start.row, 1}, r.end});
        const Value ab = cells_array(in, r);
        const Value wanted = book.sheet(0).value_at(static_cast<std::uint32_t>(i), 3);
        std::vector<functions::FunctionArg> args;
        switch (m.kind) {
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
            case 7:
                args = {ref(wanted), ref(ab), lit(Value::number(2)), lit(Value::boolean(false))};
                break;
            default:
                args = {ref(wanted), ref(a), lit(Value::number(0)), lit(Value::number(-1))};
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

// Ranges that each end one row lower, or start one row higher, than the
// one before, the key wanted in the row that only this range reaches: the
// rows outside the index kept over the earlier ranges must answer, at the
// right position, forward and backward.
TEST(LookupWalk, RangesReachingPastTheKeptIndexFindTheirOwnRows) {
    constexpr std::uint32_t kRanges = 120;
    model::Workbook book = range_testing::book({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kKeys; ++r)
        sheet.set_value(r, 0, text("x" + std::to_string(r))).value();
    struct Made {
        std::string formula;
        double want;
    };
    std::vector<Made> made;
    for (std::uint32_t i = 0; i < kRanges; ++i) {
        // Down: A1:A{2600+i}, the key of its last row; up: A{500-i}:A2500,
        // the key of its first row; each searched both ways.
        const std::uint32_t last = 2600 + i, first = 500 - i;
        const std::string down_key = "\"x" + std::to_string(last - 1) + "\"";
        const std::string up_key = "\"X" + std::to_string(first - 1) + "\"";
        const std::string down = ",A1:A" + std::to_string(last);
        const std::string up = ",A" + std::to_string(first) + ":A2500";
        made.push_back({"MATCH(" + down_key + down + ",0)", static_cast<double>(last)});
        made.push_back({"XMATCH(" + down_key + down + ",0,-1)", static_cast<double>(last)});
        made.push_back({"XMATCH(" + up_key + up + ",0,-1)", 1.0});
        made.push_back({"MATCH(" + up_key + up + ",0)", 1.0});
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        put_formula(book, 0, "C" + std::to_string(i + 1), "=" + made[i].formula);
    auto state = std::make_unique<CalcState>();
    ASSERT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Value got = book.sheet(0).value_at(static_cast<std::uint32_t>(i), 2);
        EXPECT_TRUE(got.eq(Value::number(made[i].want)))
            << made[i].formula << ": " << range_testing::value_text(got);
    }
}

}  // namespace
}  // namespace calvix::calc
