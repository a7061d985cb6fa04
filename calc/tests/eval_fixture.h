// calc/tests/eval_fixture.h — a small workbook to evaluate formulas in: cells
// set from typed text ("=A1+1", "7"), formulas evaluated at a cell through a
// CalcHost whose pass covers every formula cell of the workbook.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/calc_host.h"
#include "core/value.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::calc::testing {

struct EvalBook {
    model::Workbook wb = model::Workbook::new_workbook();
    std::uint64_t random_state = 0x123456789ABCDEF0ull;
    // The document's file path the host hands CELL("filename").
    std::string file_path;

    // Adds a sheet and gives its index.
    std::uint64_t add_sheet(std::string name) { return wb.add_sheet(name).value(); }

    // A formula when the text begins with "=", else a value.
    void set(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, std::string_view text) {
        model::Cell cell;
        if (!text.empty() && text.front() == '=') {
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
        } else if (text == "TRUE" || text == "FALSE") {
            cell.value = Value::boolean(text == "TRUE");
        } else if (double x;
                   !text.empty() &&
                   std::from_chars(text.data(), text.data() + text.size(), x).ec == std::errc{}) {
            cell.value = Value::number(x);
        } else {
            cell.value = Value::text_from_str(text);
        }
        EXPECT_TRUE(wb.sheet_mut(sheet).set_cell(row, col, std::move(cell)));
    }
    void set(std::uint32_t row, std::uint32_t col, std::string_view text) {
        set(0, row, col, text);
    }

    void name(std::string name, std::string formula,
              std::optional<std::uint64_t> scope = std::nullopt) {
        model::DefinedName n;
        n.name = std::move(name);
        n.set_formula(std::move(formula));
        n.scope = scope;
        wb.names.write().push_back(std::move(n));
    }
};

// A pass over every formula cell of a workbook, kept alive with its host.
struct Pass {
    FormulaMap formulas;
    CalcHost host;

    explicit Pass(EvalBook& book, bool iterative = false)
        : formulas(collect_formulas(book.wb)), host(book.wb, formulas, book.random_state, 45000.0) {
        host.iterative = iterative;
        host.file_path_ = book.file_path;
    }

    // The memoised value of a cell after evaluating it to completion.
    Value deep(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
        const CellKey key{sheet, row, col};
        host.evaluate_cell_deep(key);
        const Value* v = host.memo.find(key);
        return v != nullptr ? *v : Value::error(ErrorKind::GettingData);
    }
};

// Evaluates formula text at a cell through a host over the book's formulas.
inline Operand eval_operand_at(EvalBook& book, std::string_view text, std::uint64_t sheet = 0,
                               std::uint32_t row = 0, std::uint32_t col = 0) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree.has_value()) << text;
    if (!tree) return Operand::error(ErrorKind::GettingData);
    Pass pass(book);
    EvalState ctx(pass.host, sheet, row, col);
    Operand result = eval_expr(ctx, tree->root());
    EXPECT_EQ(ctx.depth, 0u);
    return result;
}

inline Value eval_at(EvalBook& book, std::string_view text, std::uint64_t sheet = 0,
                     std::uint32_t row = 0, std::uint32_t col = 0) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree.has_value()) << text;
    if (!tree) return Value::error(ErrorKind::GettingData);
    Pass pass(book);
    EvalState ctx(pass.host, sheet, row, col);
    Value result = eval_value(ctx, tree->root());
    EXPECT_EQ(ctx.depth, 0u);
    return result;
}

// Short texts for comparing results: numbers in General form, errors by
// literal, text in quotes, arrays as {a,b;c,d}.
inline std::string show(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return "<empty>";
        case ValueKind::Text:
            return "\"" + std::string(v.as_text()) + "\"";
        case ValueKind::Array: {
            const Array& a = v.as_array();
            std::string s = "{";
            for (std::size_t r = 0; r < a.rows; ++r)
                for (std::size_t c = 0; c < a.cols; ++c) {
                    if (r + c > 0) s += c == 0 ? ";" : ",";
                    s += show(a.at(r, c));
                }
            return s + "}";
        }
        default:
            return v.display_text();
    }
}

// A reference as "0!B2:C3" (sheet index and rectangle; areas joined by
// spaces), a LAMBDA as "<lambda>", a value as `show` writes it.
inline std::string show(const Operand& o) {
    if (o.is_value()) return show(o.value());
    if (o.is_lambda()) return "<lambda>";
    std::string s;
    for (const Area& a : o.areas())
        s += (s.empty() ? "" : " ") + std::to_string(a.sheet) + "!" + a.range().to_a1();
    return s;
}

}  // namespace calvix::calc::testing
