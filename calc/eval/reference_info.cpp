// calc/eval/reference_info.cpp — ROW, COLUMN, ROWS, COLUMNS, AREAS, ISREF, SHEET,
// SHEETS, ISFORMULA, FORMULATEXT and TRIMRANGE.
#include "calc/eval/reference_info.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/eval/evaluator.h"
#include "calc/eval/reference_functions.h"
#include "calc/eval/trim_operand.h"
#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

Operand count_operand(std::uint64_t n) {
    return Value::number(static_cast<double>(n));
}

// A value argument where a reference is wanted: its own error, else `other`.
Operand error_or(const Value& v, ErrorKind other) {
    return Operand::error(v.is_error() ? v.as_error() : other);
}

// An area spanning every row (`rows`: a whole column) or every column (a
// whole row).
bool spans_every_line(const Area& a, bool rows) noexcept {
    return rows ? a.start_row == 0 && a.end_row == kLastRow
                : a.start_col == 0 && a.end_col == kLastCol;
}

// ROW (`rows`) or COLUMN.
Operand line_numbers(EvalState& ctx, formula::Node call, bool rows) {
    if (!arg_given(call, 0)) return count_operand(std::uint64_t(rows ? ctx.row : ctx.col) + 1);
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (arg.is_lambda()) return Operand::error(ErrorKind::Value);
    if (arg.is_value()) return error_or(arg.value(), ErrorKind::Value);
    if (arg.areas().empty()) return Operand::error(ErrorKind::Ref);

    Area a = arg.areas().front();
    // Only the lines counted are clipped: ROW(1:12) numbers its twelve rows
    // however few columns are used, ROW(A:A) the used rows.
    if (spans_every_line(a, rows)) {
        // The clipped numbers follow the sheet's used extent, which a cell
        // anywhere on the sheet can change, not only one in the reference.
        ctx.host->note_volatile();
        a = clip_to_used_extent(ctx, a);
    }
    const std::uint32_t first = rows ? a.start_row : a.start_col;
    const std::uint32_t last = rows ? a.end_row : a.end_col;
    if (first == last) return count_operand(std::uint64_t(first) + 1);
    std::vector<Value> numbers;
    numbers.reserve(std::size_t(last) - first + 1);
    for (std::uint64_t i = first; i <= last; ++i) numbers.push_back(Value::number(double(i + 1)));
    return Value::from_array(rows ? Array::column_of(std::move(numbers))
                                  : Array::row_of(std::move(numbers)));
}

// ROWS (`rows`) or COLUMNS.
Operand shape_count(EvalState& ctx, formula::Node call, bool rows) {
    const Operand arg = eval_expr(ctx, call.arg(0));
    switch (arg.kind()) {
        case Operand::Kind::Lambda:
            break;
        case Operand::Kind::Value: {
            const Value& v = arg.value();
            if (v.is_error()) return arg;
            if (v.is_array())
                return count_operand(rows ? v.as_array().full_rows() : v.as_array().full_cols());
            return count_operand(1);
        }
        case Operand::Kind::Ref: {
            if (arg.areas().size() != 1) return Operand::error(ErrorKind::Ref);
            const Area& a = arg.areas().front();
            return count_operand(rows ? a.rows() : a.cols());
        }
    }
    return Operand::error(ErrorKind::Value);
}

// The cell at the top-left corner of the argument's first area: none when
// there is no argument or it is no reference with an area; a null cell when
// nothing is stored there (or the sheet does not exist).
std::optional<model::CellPtr> first_cell(EvalState& ctx, formula::Node call) {
    if (call.arg_count() == 0) return std::nullopt;
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (!arg.is_ref() || arg.areas().empty()) return std::nullopt;
    const Area& a = arg.areas().front();
    const model::Sheet* sheet = ctx.host->workbook().find_sheet(a.sheet);
    return sheet != nullptr ? sheet->cells().get(a.start_row, a.start_col) : nullptr;
}

}  // namespace

Operand eval_row(EvalState& ctx, formula::Node call) {
    return line_numbers(ctx, call, true);
}

Operand eval_column(EvalState& ctx, formula::Node call) {
    return line_numbers(ctx, call, false);
}

Operand eval_rows(EvalState& ctx, formula::Node call) {
    return shape_count(ctx, call, true);
}

Operand eval_columns(EvalState& ctx, formula::Node call) {
    return shape_count(ctx, call, false);
}

Operand eval_areas(EvalState& ctx, formula::Node call) {
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (arg.is_ref()) return count_operand(arg.areas().size());
    if (arg.is_value()) return error_or(arg.value(), ErrorKind::Value);
    return Operand::error(ErrorKind::Value);
}

Operand eval_isref(EvalState& ctx, formula::Node call) {
    if (call.arg_count() == 0) return Value::boolean(false);
    return Value::boolean(eval_expr(ctx, call.arg(0)).is_ref());
}

Operand eval_sheet(EvalState& ctx, formula::Node call) {
    if (call.arg_count() == 0) return count_operand(ctx.sheet + 1);
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (arg.is_ref()) {
        if (arg.areas().empty()) return Operand::error(ErrorKind::Ref);
        return count_operand(arg.areas().front().sheet + 1);
    }
    if (arg.is_value() && arg.value().is_text()) {
        const std::optional<std::size_t> at =
            ctx.host->workbook().sheet_index(arg.value().as_text());
        if (at) return count_operand(*at + 1);
    }
    return Operand::error(ErrorKind::NA);
}

Operand eval_sheets(EvalState& ctx, formula::Node call) {
    if (call.arg_count() == 0) return count_operand(ctx.host->workbook().sheets.size());
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (!arg.is_ref()) return Operand::error(ErrorKind::NA);
    std::uint64_t sheets = 0;
    std::optional<std::uint64_t> previous;
    for (const Area& a : arg.areas()) {
        if (previous != a.sheet) ++sheets;
        previous = a.sheet;
    }
    return count_operand(sheets);
}

Operand eval_isformula(EvalState& ctx, formula::Node call) {
    const std::optional<model::CellPtr> cell = first_cell(ctx, call);
    if (!cell) return Operand::error(ErrorKind::NA);
    return Value::boolean(*cell != nullptr && (*cell)->has_formula());
}

Operand eval_formulatext(EvalState& ctx, formula::Node call) {
    const std::optional<model::CellPtr> cell = first_cell(ctx, call);
    if (!cell || *cell == nullptr || !(*cell)->has_formula()) return Operand::error(ErrorKind::NA);
    return Value::text_from_str("=" + std::string((*cell)->formula->text()));
}

Operand eval_trimrange(EvalState& ctx, formula::Node call) {
    const calvix::Expected<TrimMode, ErrorKind> rows = trim_mode_arg(ctx, call, 1);
    if (!rows) return Operand::error(rows.error());
    const calvix::Expected<TrimMode, ErrorKind> cols = trim_mode_arg(ctx, call, 2);
    if (!cols) return Operand::error(cols.error());
    return trim_operand(ctx, eval_expr(ctx, call.arg(0)),
                        TrimEdges{rows->leading, rows->trailing, cols->leading, cols->trailing});
}

}  // namespace calvix::calc
