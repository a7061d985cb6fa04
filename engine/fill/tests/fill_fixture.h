// Small sheets for the fill tests: cells put by A1 address, read back as
// numbers, texts or formula texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/cell_ref.h"
#include "core/date_serial.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine::test {

inline CellRef at(std::string_view a1) {
    auto ref = parse_cell_ref(a1);
    EXPECT_TRUE(ref) << a1;
    return ref.value_or(CellRef{});
}

inline RangeRef range(std::string_view a1) {
    auto ref = parse_range_ref(a1);
    EXPECT_TRUE(ref) << a1;
    return ref.value_or(RangeRef{});
}

// A style whose number format is `code`.
inline std::uint32_t format_style(model::Workbook& book, std::string_view code) {
    return book.styles.write().with_num_fmt_text(0, code);
}

inline void put(model::Workbook& book, std::string_view a1, Value v, std::uint32_t style = 0) {
    const CellRef c = at(a1);
    ASSERT_TRUE(book.sheet_mut(0).set_cell(c.row, c.col, model::Cell{std::move(v), {}, style}));
}
inline void put(model::Workbook& book, std::string_view a1, double x, std::uint32_t style = 0) {
    put(book, a1, Value::number(x), style);
}
inline void put_text(model::Workbook& book, std::string_view a1, std::string_view text,
                     std::uint32_t style = 0) {
    put(book, a1, Value::text_from_str(text), style);
}
inline void put_formula(model::Workbook& book, std::string_view a1, std::string_view text) {
    const CellRef c = at(a1);
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    ASSERT_TRUE(book.sheet_mut(0).set_cell(c.row, c.col, std::move(cell)));
}

inline model::CellPtr cell_at(const model::Workbook& book, std::string_view a1) {
    const CellRef c = at(a1);
    return book.sheet(0).cells().get(c.row, c.col);
}

// What a cell shows in a test's expectation: a number in shortest form, a
// text as itself, "=text" for a formula, "#…" for errors, "" when empty.
inline std::string shown(const model::Workbook& book, std::string_view a1) {
    model::CellPtr cell = cell_at(book, a1);
    if (!cell) return "";
    if (cell->formula) return "=" + std::string(cell->formula->text());
    const Value& v = cell->value;
    if (v.is_number()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v.as_number());
        return buf;
    }
    if (v.is_text()) return std::string(v.as_text());
    if (v.is_error()) return std::string(error_literal(v.as_error()));
    if (v.is_bool()) return v.as_bool() ? "TRUE" : "FALSE";
    return "";
}

// A date as the serial the 1900 system gives it, in shown() form.
inline std::string date_text(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", date_to_serial(false, y, m, d).value_or(-1));
    return buf;
}

// shown() of each cell of a column or row, from `first` to `last`.
inline std::vector<std::string> shown_line(const model::Workbook& book, std::string_view a1_range) {
    const RangeRef r = range(a1_range);
    std::vector<std::string> out;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
            out.push_back(shown(book, RangeRef{{row, col}, {row, col}}.start.to_a1()));
    return out;
}

}  // namespace calvix::engine::test
