// calc/eval/reference_info.cpp — ROW, COLUMN, ROWS, COLUMNS, AREAS, ISREF, SHEET,
// SHEETS, ISFORMULA, FORMULATEXT and TRIMRANGE.
#include "calc/eval/reference_info.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/eval/evaluator.h"
#include "calc/eval/reference_functions.h"
#include "calc/eval/trim_operand.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

Operand count_operand(std::uint64_t n) {
    return Value::number(static_cast<double>(n));
}

// A value argument where a reference is wanted: its own error, else `other`.
Operand error_or(const Value& v, ErrorKind other) {
    // The value's own error wins, so ROW over a #DIV/0! argument reports #DIV/0!; `other` is used
    // only for numbers, text and the like.
    return Operand::error(v.is_error() ? v.as_error() : other);
}

// ROW (`rows`) or COLUMN: the number of every row (column) of the first
// area, a whole column's too. Stored, a million of them are 12 MB: an
// operator beside an array whose rest they meet works out without them
// (calc/eval/line_numbers_ops.h), and every other reader of a pass shares
// one array of them (EvalHost::line_numbers).
Operand line_numbers(EvalState& ctx, formula::Node call, bool rows) {
    // The Operand alternative carries errors and also the single-number results; LineNumbers comes
    // back only for two or more rows or columns. Asking for `line.count` numbers below means a
    // fully stored array, which is the case the host shares.
    std::variant<LineNumbers, Operand> numbers = line_numbers_of(ctx, call, rows);
    if (Operand* plain = std::get_if<Operand>(&numbers)) return std::move(*plain);
    const LineNumbers& line = std::get<LineNumbers>(numbers);
    return line_numbers_made(ctx, line, line.count);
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
            // An array may store fewer rows than it stands for, so the full extent is counted, not
            // the stored block.
            if (v.is_array())
                return count_operand(rows ? v.as_array().full_rows() : v.as_array().full_cols());
            return count_operand(1);
        }
        case Operand::Kind::Ref: {
            // Unlike ROW and COLUMN, which take the first area of several, a shape is defined here
            // for exactly one area; none or several give #REF!.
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
    // Two kinds of "nothing" leave this function: nullopt when there is no reference to look at,
    // and an engaged optional holding null when the place exists but is empty. ISFORMULA relies on
    // the difference, answering #N/A for the first and FALSE for the second.
    if (call.arg_count() == 0) return std::nullopt;
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (!arg.is_ref() || arg.areas().empty()) return std::nullopt;
    const Area& a = arg.areas().front();
    const model::Sheet* sheet = ctx.host->workbook().find_sheet(a.sheet);
    return sheet != nullptr ? sheet->cells().get(a.start_row, a.start_col) : nullptr;
}

}  // namespace

std::variant<LineNumbers, Operand> line_numbers_of(EvalState& ctx, formula::Node call, bool rows) {
    // Rows and columns are held 0-based, so one is added, after widening to 64 bits.
    if (!arg_given(call, 0)) return count_operand(std::uint64_t(rows ? ctx.row : ctx.col) + 1);
    const Operand arg = eval_expr(ctx, call.arg(0));
    if (arg.is_lambda()) return Operand::error(ErrorKind::Value);
    if (arg.is_value()) return error_or(arg.value(), ErrorKind::Value);
    // Lambdas and values have returned by now, so the operand is a reference and its areas may be
    // read.
    if (arg.areas().empty()) return Operand::error(ErrorKind::Ref);

    const Area& a = arg.areas().front();
    const std::uint32_t first = rows ? a.start_row : a.start_col;
    const std::uint32_t last = rows ? a.end_row : a.end_col;
    // One row or column gives a plain number, not a 1 × 1 array. For B2:D5, ROW has first 1 and
    // last 4, giving numbers from 2 with count 4 (2, 3, 4, 5); COLUMN has first 1 and last 3,
    // giving 2, 3, 4.
    if (first == last) return count_operand(std::uint64_t(first) + 1);
    return LineNumbers{std::int64_t(first) + 1, std::size_t(last) - first + 1, rows};
}

Value line_numbers_value(const LineNumbers& line, std::size_t stored) {
    // `line.count` must be at least 1, or the clamp's bounds would cross. line_numbers_of never
    // returns a count below 2.
    stored = std::clamp<std::size_t>(stored, 1, line.count);
    std::vector<Value> numbers;
    numbers.reserve(stored);
    for (std::size_t i = 0; i < stored; ++i)
        numbers.push_back(Value::number(double(line.first + std::int64_t(i))));
    Value head = Value::from_array(line.down ? Array::column_of(std::move(numbers))
                                             : Array::row_of(std::move(numbers)));
    if (stored == line.count) return head;
    const std::size_t more = line.count - stored;
    return with_rest(std::move(head), line.down ? more : 0, line.down ? 0 : more,
                     Value::number(double(line.first + std::int64_t(stored))));
}

Value line_numbers_made(EvalState& ctx, const LineNumbers& line, std::size_t stored) {
    // A shortened array is built directly and never reaches the host, so the shared entry for a
    // line always comes from a builder that stores every number.
    if (stored < line.count) return line_numbers_value(line, stored);
    return ctx.host->line_numbers(line.first, line.count, line.down,
                                  [&] { return line_numbers_value(line, line.count); });
}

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
    // A reference without areas counts as 0 here, where ROW and SHEET give #REF!.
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
    // Only text is looked up as a sheet name. Anything else that is not a reference, an error
    // value included, ends in #N/A, as does a name the workbook lacks.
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
        // An empty `previous` differs from every sheet, so the first area always counts. Only
        // neighbouring areas are compared: areas on sheets 0, 0, 1, 0 give 3.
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
    // The order matters: the optional is tested before it is dereferenced, and the cell pointer
    // before its formula is asked for.
    if (!cell || *cell == nullptr || !(*cell)->has_formula()) return Operand::error(ErrorKind::NA);
    return Value::text_from_str("=" + std::string((*cell)->formula->text()));
}

Operand eval_trimrange(EvalState& ctx, formula::Node call) {
    // Both modes are read before the range is evaluated, so a bad mode is reported ahead of an
    // error in the range, and the rows mode ahead of the columns mode. Modes 1 and 2 become the
    // edges true, false, false, true: leading rows and trailing columns.
    const calvix::Expected<TrimMode, ErrorKind> rows = trim_mode_arg(ctx, call, 1);
    if (!rows) return Operand::error(rows.error());
    const calvix::Expected<TrimMode, ErrorKind> cols = trim_mode_arg(ctx, call, 2);
    if (!cols) return Operand::error(cols.error());
    return trim_operand(ctx, eval_expr(ctx, call.arg(0)),
                        TrimEdges{rows->leading, rows->trailing, cols->leading, cols->trailing});
}

}  // namespace calvix::calc
