// calc/eval/tests/ifs_stored_ranges_test.cpp — the ...IFS calls over ranges read
// where their cells are stored, against the same calls given the ranges'
// values as arrays: ranges at different columns, the same range twice,
// several columns, blank rows inside and past the data, criteria that accept
// blanks, errors in the value range, and layouts read range by range (other
// first rows, ranges far apart) or refused (shapes that differ).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/eval/catalogue_call.h"
#include "calc/pass/recalc.h"
#include "calc/tests/range_fixture.h"
#include "core/cell_ref.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace calvix::calc {
namespace {

using range_testing::put_formula;

// Rows 1 to 70 hold data in A:E with rows 30 to 39 left blank; F and Z hold
// nothing. A numbers, B texts and blanks, C numbers with errors and texts,
// D logicals, numbers and blanks, E texts.
model::Workbook data_book() {
    model::Workbook book = range_testing::book({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    const char* words[] = {"k1", "K2", "k10", "x", "", "abc"};
    for (std::uint32_t r = 0; r < 70; ++r) {
        if (r >= 29 && r < 39) continue;
        if (r % 9 != 4) sheet.set_value(r, 0, Value::number(double(r % 11) - 1)).value();
        if (r % 4 != 3) sheet.set_value(r, 1, Value::text_from_str(words[r % 6])).value();
        Value c = Value::number(r * 0.5);
        if (r % 17 == 5) c = Value::error(ErrorKind::Div0);
        if (r % 13 == 7) c = Value::text_from_str("7");
        sheet.set_value(r, 2, c).value();
        if (r % 3 == 0) sheet.set_value(r, 3, Value::boolean(r % 2 == 0)).value();
        if (r % 3 == 1) sheet.set_value(r, 3, Value::number(r)).value();
        sheet.set_value(r, 4, Value::text_from_str(words[(r * 5) % 6])).value();
    }
    return book;
}

// The values of a rectangle as an array.
Value area_array(const model::Sheet& sheet, const RangeRef& r) {
    std::vector<Value> values;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
            values.push_back(sheet.value_at(row, col));
    const std::size_t rows = r.end.row - r.start.row + 1;
    const std::size_t cols = r.end.col - r.start.col + 1;
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}

struct Case {
    const char* function;
    // A1 ranges, and criteria texts (anything that does not read as a range).
    std::vector<std::string> args;
};

TEST(IfsStoredRanges, CallsOverStoredCellsMatchCallsOverArrays) {
    constexpr std::size_t kFirstFormulaRow = 100;
    const std::vector<Case> cases{
        {"COUNTIFS", {"A1:A80", ">2", "C1:C80", "<>x"}},
        {"COUNTIFS", {"A1:A80", ">2", "A1:A80", "<8"}},
        {"COUNTIFS", {"B1:C80", "", "D1:E80", "<>"}},
        {"COUNTIFS", {"B1:C80", "k*", "D1:E80", "<>x"}},
        {"COUNTIFS", {"F1:F80", "=", "A1:A80", "<>"}},
        {"COUNTIFS", {"F1:F80", "", "B1:B80", "<>k1"}},
        {"COUNTIFS", {"D1:D80", "TRUE", "C1:C80", ">=10"}},
        {"COUNTIFS", {"C1:C80", "#DIV/0!"}},
        {"COUNTIFS", {"C1:C80", "7", "E1:E80", "?1*"}},
        {"SUMIFS", {"C1:C80", "A1:A80", ">=1", "B1:B80", "k*"}},
        {"SUMIFS", {"C1:C80", "A1:A80", "<1"}},
        {"SUMIFS", {"C1:C80", "A1:A80", "<1", "B1:B80", "<>x"}},
        {"SUMIFS", {"A1:A80", "A1:A80", ">3"}},
        {"SUMIFS", {"C1:D80", "A1:B80", ">4", "E1:F80", "<>k1"}},
        {"AVERAGEIFS", {"A1:A80", "B1:B80", "<>k1"}},
        {"AVERAGEIFS", {"A1:A80", "F1:F80", "x"}},
        {"MAXIFS", {"A1:A80", "B1:B80", "="}},
        {"MINIFS", {"C1:C80", "E1:E80", "abc", "D1:D80", "<>"}},
        // Other first rows, and ranges far apart: read range by range.
        {"COUNTIFS", {"A2:A81", ">2", "C1:C80", "<>x"}},
        {"SUMIFS", {"C1:C80", "A1:A80", ">2", "Z1:Z80", ""}},
        // Shapes that differ.
        {"COUNTIFS", {"A1:A80", ">2", "C1:C79", "<>x"}},
        {"SUMIFS", {"C1:C80", "A1:B80", ">2"}},
        // Rows too wide to be decided position by position: the positions
        // no range has a cell in go in bulk, the others in reading order.
        {"COUNTIFS", {"A1:BZ80", ">2"}},
        {"COUNTIFS", {"A1:BZ80", ""}},
        {"COUNTIFS", {"A1:BZ80", "<>k1", "B1:CA80", "<>x"}},
        {"SUMIFS", {"B1:CA80", "A1:BZ80", ">4"}},
        {"SUMIFS", {"A1:BZ80", "C1:CB80", "<>"}},
        {"AVERAGEIFS", {"A1:BZ80", "B1:CA80", "<>k1"}},
        {"MAXIFS", {"C1:CB80", "A1:BZ80", ">=0"}},
        {"MINIFS", {"A1:BZ80", "A1:BZ80", "<>x"}},
    };
    model::Workbook book = data_book();
    // Right of every range and below them: the wide ranges are read as
    // wide as they are written, not clipped to the data.
    book.sheet_mut(0).set_value(89, 90, Value::number(1)).value();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string text = std::string(cases[i].function) + "(";
        for (std::size_t a = 0; a < cases[i].args.size(); ++a) {
            const std::string& arg = cases[i].args[a];
            if (a > 0) text += ",";
            text += parse_range_ref(arg) ? arg : "\"" + arg + "\"";
        }
        text += ")";
        texts.push_back(text);
        // Below the ranges, so that none reads a formula.
        put_formula(book, 0, "H" + std::to_string(kFirstFormulaRow + i + 1), "=" + text);
    }
    auto state = std::make_unique<CalcState>();
    ASSERT_TRUE(run_on_eval_stack([&] { recalc_all(*state, book, system_clock()); }));

    functions::PlainEvalContext plain;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<CallArg> args;
        for (const std::string& arg : cases[i].args) {
            if (const std::optional<RangeRef> r = parse_range_ref(arg)) {
                args.push_back(CallArg{area_array(book.sheet(0), *r), true});
            } else {
                args.push_back(CallArg{Value::text_from_str(arg), false});
            }
        }
        Value want =
            functions::call_function(*functions::find_function(cases[i].function), args, plain);
        if (want.is_empty()) want = Value::number(0);
        const Value got = book.sheet(0).value_at(std::uint32_t(kFirstFormulaRow + i), 7);
        EXPECT_TRUE(want.eq(got)) << texts[i] << ": " << range_testing::value_text(got) << " vs "
                                  << range_testing::value_text(want);
    }
}

}  // namespace
}  // namespace calvix::calc
