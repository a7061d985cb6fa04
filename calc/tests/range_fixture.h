// calc/tests/range_fixture.h — small workbooks for the reference, range-read
// and spill tests: sheets by name, cells written from A1 text, formula cells,
// tables, stored spills, and a recalculation host over the formula cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pass/calc_host.h"
#include "core/cell_ref.h"
#include "core/value.h"
#include "formula/parser.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc::range_testing {

inline CellRef cell(std::string_view a1) {
    const std::optional<CellRef> c = parse_cell_ref(a1);
    EXPECT_TRUE(c.has_value()) << a1;
    return c.value_or(CellRef{});
}

inline RangeRef range(std::string_view a1) {
    const std::optional<RangeRef> r = parse_range_ref(a1);
    EXPECT_TRUE(r.has_value()) << a1;
    return r.value_or(RangeRef{});
}

inline model::Workbook book(std::initializer_list<const char*> names) {
    model::Workbook b = model::Workbook::without_sheets();
    for (const char* name : names) b.add_sheet(name).value();
    return b;
}

inline void put(model::Workbook& b, std::size_t sheet, std::string_view a1, Value v) {
    const CellRef at = cell(a1);
    EXPECT_TRUE(b.sheet_mut(sheet).set_value(at.row, at.col, std::move(v)));
}

inline void put(model::Workbook& b, std::size_t sheet, std::string_view a1, double x) {
    put(b, sheet, a1, Value::number(x));
}

// A formula cell whose stored value is Empty until a pass evaluates it.
inline void put_formula(model::Workbook& b, std::size_t sheet, std::string_view a1,
                        std::string_view text) {
    const CellRef at = cell(a1);
    model::Cell c;
    c.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    EXPECT_TRUE(b.sheet_mut(sheet).set_cell(at.row, at.col, std::move(c)));
}

inline void put_style(model::Workbook& b, std::size_t sheet, std::string_view a1,
                      std::uint32_t style = 3) {
    const CellRef at = cell(a1);
    EXPECT_TRUE(b.sheet_mut(sheet).set_cell_style(at.row, at.col, style));
}

// A value an earlier recalculation spilled into `a1`.
inline void put_spilled(model::Workbook& b, std::size_t sheet, std::string_view a1, double x) {
    b.sheet_mut(sheet).spill_values.write()[cell(a1)] = Value::number(x);
}

// An earlier spill range with its anchor (its first cell).
inline void put_spill_range(model::Workbook& b, std::size_t sheet, std::string_view a1) {
    const RangeRef r = range(a1);
    b.sheet_mut(sheet).spill_ranges.write()[r] = r.start;
}

inline void put_table(model::Workbook& b, std::size_t sheet, std::string name, std::string_view a1,
                      bool header, bool totals, std::vector<std::string> columns) {
    model::Table t;
    t.name = std::move(name);
    t.range = range(a1);
    t.header_row = header;
    t.totals_row = totals;
    for (std::string& c : columns) {
        model::TableColumn column;
        column.name = std::move(c);
        t.columns.push_back(std::move(column));
    }
    b.sheet_mut(sheet).tables.write().push_back(std::move(t));
}

// One recalculation host over every formula cell of a workbook (which must
// outlive it and stay unchanged while it lives).
struct Pass {
    explicit Pass(const model::Workbook& b)
        : formulas(collect_formulas(b)), host(b, formulas, random, 45000.0) {}

    FormulaMap formulas;
    std::uint64_t random = 0x123456789ABCDEF0ull;
    CalcHost host;
};

// A parsed formula kept alive with its root.
struct Parsed {
    explicit Parsed(std::string_view text) {
        auto parsed = formula::parse_formula(text);
        EXPECT_TRUE(parsed.has_value()) << text;
        if (parsed) tree = std::move(*parsed);
    }
    formula::Node root() const { return tree.root(); }
    formula::Expr tree;
};

// "1!B2:C3": the sheet index and the A1 text of an area's rectangle.
inline std::string area_text(std::uint64_t sheet, const RangeRef& r) {
    return std::to_string(sheet) + "!" + r.to_a1();
}

// A Number value, or the literal of an error, or the text, or "" for Empty.
inline std::string value_text(const Value& v) {
    if (v.is_empty()) return "";
    if (v.is_error()) return std::string(error_literal(v.as_error()));
    return v.display_text();
}

inline std::vector<std::string> value_texts(const std::vector<Value>& values) {
    std::vector<std::string> out;
    for (const Value& v : values) out.push_back(value_text(v));
    return out;
}

}  // namespace calvix::calc::range_testing
