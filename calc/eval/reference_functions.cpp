// calc/eval/reference_functions.cpp — OFFSET, INDEX and the reference form of
// XLOOKUP, with the optional-argument readers they and TRIMRANGE share.
//
// Positions and sizes are carried as int64 with saturating arithmetic, so no
// argument, however large, wraps around into a valid cell; an area is only
// built once every bound has been checked against the grid.
#include "calc/eval/reference_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/eval/broadcast.h"
#include "calc/eval/call_context.h"
#include "calc/eval/catalogue_call.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/lookup_walk_call.h"
#include "calc/eval/stored_area.h"
#include "calc/eval/whole_read.h"
#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "core/whole_broadcast.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/catalogue_entry.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

std::int64_t saturating_add(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kInt64Max : kInt64Min;
    return sum;
}

bool reference_date1904(const EvalState& ctx) {
    return model::is_1904(ctx.host->workbook().date_system);
}

// A value read as a number the way every numeric argument here is: arrays by
// their first element, text parsed, logicals 1 and 0, Empty 0.
[[nodiscard]] calvix::Expected<double, ErrorKind> reference_number_of(const EvalState& ctx,
                                                                      const Value& v) {
    if (v.is_number()) return v.as_number();
    return v.to_number(reference_date1904(ctx));
}

[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> whole_arg_or(EvalState& ctx,
                                                                     formula::Node call,
                                                                     std::uint32_t index,
                                                                     std::int64_t fallback) {
    if (!arg_given(call, index)) return fallback;
    const calvix::Expected<double, ErrorKind> x = number_arg_or(ctx, call, index, 0);
    if (!x) return std::unexpected(x.error());
    return whole_number(*x);
}

// The rows (or columns) an OFFSET result spans along one axis: from `from`
// moved by `by`, `size` long, growing back toward the start when negative.
struct OffsetSpan {
    std::int64_t first;
    std::int64_t last;
};
OffsetSpan offset_span(std::int64_t from, std::int64_t by, std::int64_t size) noexcept {
    const std::int64_t at = saturating_add(from, by);
    if (size > 0) return {at, saturating_add(at, size - 1)};
    return {saturating_add(at, size + 1), at};
}

// ---------------------------------------------------------------------------
// INDEX

// The area INDEX picks out of one area of a reference.
Operand index_area(const Area& a, std::int64_t r, std::int64_t c, bool only_two) {
    const auto rows = static_cast<std::int64_t>(a.rows());
    const auto cols = static_cast<std::int64_t>(a.cols());
    Area out = a;
    if (only_two && rows > 1 && cols > 1) return Operand::error(ErrorKind::Ref);
    if (only_two && rows == 1) {
        if (r > cols) return Operand::error(ErrorKind::Ref);
        if (r > 0) out.start_col = out.end_col = a.start_col + static_cast<std::uint32_t>(r - 1);
        return AreaList{out};
    }
    if (r > rows || c > cols) return Operand::error(ErrorKind::Ref);
    if (r > 0) out.start_row = out.end_row = a.start_row + static_cast<std::uint32_t>(r - 1);
    if (c > 0) out.start_col = out.end_col = a.start_col + static_cast<std::uint32_t>(c - 1);
    return AreaList{out};
}

// The part of an array value INDEX picks out (1-based r and c, 0 for all),
// of the whole when the array stands for a larger one. One element is a
// value, as a single cell of a range is: a row of a one-column array, a
// column of a one-row array.
Value index_array(const Value& source, std::int64_t r, std::int64_t c, bool only_two) {
    const Array& a = source.as_array();
    const auto rows = static_cast<std::int64_t>(a.full_rows());
    const auto cols = static_cast<std::int64_t>(a.full_cols());
    const auto element = [&a](std::int64_t i, std::int64_t j) {
        return a.element(std::size_t(i), std::size_t(j));
    };
    if (only_two && rows == 1) {
        if (r > cols) return Value::error(ErrorKind::Ref);
        if (r == 0) return source;
        return element(0, r - 1);
    }
    if (r > rows || c > cols) return Value::error(ErrorKind::Ref);
    if (r == 0 && c == 0) return source;
    if (r == 0) return rows == 1 ? element(0, c - 1) : whole_line(a, std::size_t(c - 1), true);
    if (c == 0) return cols == 1 ? element(r - 1, 0) : whole_line(a, std::size_t(r - 1), false);
    return element(r - 1, c - 1);
}

// A row or column number argument of INDEX: none, or its value.
std::optional<Value> index_number_arg(EvalState& ctx, formula::Node call, std::uint32_t index) {
    if (!arg_given(call, index)) return std::nullopt;
    return eval_value(ctx, call.arg(index));
}

// A row or column number as a whole number (none is 0).
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> index_number(
    const EvalState& ctx, const std::optional<Value>& v) {
    if (!v) return 0;
    const calvix::Expected<double, ErrorKind> x = reference_number_of(ctx, *v);
    if (!x) return std::unexpected(x.error());
    return whole_number(*x);
}

// The numbers argument as an array value for lifting: none is {0}, a scalar
// 1 × 1, an array itself (shared, not copied).
Value lifting_array(const std::optional<Value>& v) {
    if (!v) return Value::from_array(Array::single(Value::number(0)));
    if (v->is_array()) return *v;
    return Value::from_array(Array::single(*v));
}

// INDEX over arrays of row and column numbers: one value per pair, a
// one-row (one-column) array repeating down (across), #N/A outside a
// smaller one. Arrays that stand for larger ones are lifted over as the
// wholes: where both read one value past the block the result stores, that
// pair is picked once for the result's rest.
Value index_lifted(EvalState& ctx, const Operand& source, const std::optional<Value>& row_arg,
                   const std::optional<Value>& col_arg, std::int64_t area, bool only_two) {
    const Value row_numbers = lifting_array(row_arg);
    const Value col_numbers = lifting_array(col_arg);
    WholeShape shape;
    shape.add(row_numbers);
    shape.add(col_numbers);
    shape.finish();
    if (!whole_shape_fits(shape)) return Value::error(ErrorKind::Num);
    const Value not_available = Value::error(ErrorKind::NA);
    const WholeReader rows(row_numbers, not_available);
    const WholeReader cols(col_numbers, not_available);
    const Value* row_past = rows.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols);
    const Value* col_past = cols.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols);
    const bool keeps_rest = shape.keeps_rest() && row_past != nullptr && col_past != nullptr &&
                            !plain_evaluation(SpeedDevice::LineNumbersRest);
    const std::size_t out_rows = keeps_rest ? shape.rows : shape.full_rows;
    const std::size_t out_cols = keeps_rest ? shape.cols : shape.full_cols;
    const std::optional<std::size_t> cells = broadcast_cells(out_rows, out_cols);
    if (!cells || *cells == 0) return Value::error(ErrorKind::Num);

    const auto pick = [&](const Value& row, const Value& col) -> Value {
        const calvix::Expected<std::int64_t, ErrorKind> r = index_number(ctx, row);
        const calvix::Expected<std::int64_t, ErrorKind> c = index_number(ctx, col);
        if (!r || !c) return Value::error(!r ? r.error() : c.error());
        Value picked = Operand::to_value(ctx, index_operand(source, *r, *c, area, only_two));
        if (!picked.is_array()) return picked;
        const Array& a = picked.as_array();
        if (a.data.size() > 1 || a.has_rest()) return Value::error(ErrorKind::Calc);
        return a.data.empty() ? Value() : Value(a.data.front());
    };
    std::vector<Value> out;
    out.reserve(*cells);
    for (std::size_t i = 0; i < out_rows; ++i)
        for (std::size_t j = 0; j < out_cols; ++j)
            out.push_back(pick(rows.at(i, j), cols.at(i, j)));
    Value result = Value::from_array(Array{out_rows, out_cols, std::move(out)});
    if (!keeps_rest) return result;
    return with_rest(std::move(result), shape.full_rows - out_rows, shape.full_cols - out_cols,
                     pick(*row_past, *col_past));
}

// ---------------------------------------------------------------------------
// XLOOKUP

// XLOOKUP computed by the catalogue from its arguments, evaluated afresh.
Operand xlookup_by_catalogue(EvalState& ctx, formula::Node call) {
    return call_catalogue_function(ctx, call.name(), ArgExprs(call));
}

bool is_one_area(const Operand& o) noexcept {
    return o.is_ref() && o.areas().size() == 1;
}

}  // namespace

// ---------------------------------------------------------------------------

bool arg_given(formula::Node call, std::uint32_t index) noexcept {
    return index < call.arg_count() && !call.arg(index).is(formula::ExprKind::Missing);
}

std::int64_t whole_number(double x) noexcept {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    // 2^63 is the first double past the int64 range.
    if (t >= 9223372036854775808.0) return kInt64Max;
    if (t < -9223372036854775808.0) return kInt64Min;
    return static_cast<std::int64_t>(t);
}

calvix::Expected<double, ErrorKind> number_arg_or(EvalState& ctx, formula::Node call,
                                                  std::uint32_t index, double fallback) {
    if (!arg_given(call, index)) return fallback;
    return reference_number_of(ctx, eval_value(ctx, call.arg(index)));
}

calvix::Expected<TrimMode, ErrorKind> trim_mode_arg(EvalState& ctx, formula::Node call,
                                                    std::uint32_t index) {
    const calvix::Expected<std::int64_t, ErrorKind> mode = whole_arg_or(ctx, call, index, 3);
    if (!mode) return std::unexpected(mode.error());
    if (*mode < 0 || *mode > 3) return std::unexpected(ErrorKind::Value);
    return TrimMode{(*mode & 1) != 0, (*mode & 2) != 0};
}

Operand eval_offset(EvalState& ctx, formula::Node call) {
    ctx.host->note_volatile();
    const std::uint32_t count = call.arg_count();
    if (count < 3 || count > 5) return Operand::error(ErrorKind::Value);

    Operand base = eval_expr(ctx, call.arg(0));
    if (base.is_error()) return base;
    if (!is_one_area(base)) return Operand::error(ErrorKind::Value);
    const Area from = base.areas().front();

    std::int64_t moves[4] = {0, 0, std::int64_t(from.rows()), std::int64_t(from.cols())};
    for (std::uint32_t i = 0; i < 4; ++i) {
        const calvix::Expected<std::int64_t, ErrorKind> n =
            whole_arg_or(ctx, call, i + 1, moves[i]);
        if (!n) return Operand::error(n.error());
        moves[i] = *n;
    }
    const auto [rows_by, cols_by, height, width] = moves;
    if (height == 0 || width == 0) return Operand::error(ErrorKind::Ref);

    const OffsetSpan rows = offset_span(from.start_row, rows_by, height);
    const OffsetSpan cols = offset_span(from.start_col, cols_by, width);
    if (rows.first < 0 || cols.first < 0 || rows.last > kLastRow || cols.last > kLastCol)
        return Operand::error(ErrorKind::Ref);
    return AreaList{Area{std::uint32_t(rows.first), std::uint32_t(cols.first),
                         std::uint32_t(rows.last), std::uint32_t(cols.last), from.sheet}};
}

Operand index_operand(Operand source, std::int64_t row, std::int64_t col, std::int64_t area,
                      bool only_two) {
    if (row < 0 || col < 0) return Operand::error(ErrorKind::Value);
    switch (source.kind()) {
        case Operand::Kind::Ref: {
            const AreaList& areas = source.areas();
            const std::int64_t which = area == 0 ? 0 : area - 1;
            if (which < 0 || std::uint64_t(which) >= areas.size())
                return Operand::error(ErrorKind::Ref);
            return index_area(areas[std::size_t(which)], row, col, only_two);
        }
        case Operand::Kind::Value: {
            const Value& v = source.value();
            if (v.is_array()) return index_array(v, row, col, only_two);
            if (v.is_error()) return source;
            if (row <= 1 && col <= 1) return source;
            return Operand::error(ErrorKind::Ref);
        }
        case Operand::Kind::Lambda:
            break;
    }
    return Operand::error(ErrorKind::Value);
}

Operand eval_index(EvalState& ctx, formula::Node call) {
    const std::uint32_t count = call.arg_count();
    if (count == 0 || count > 4) return Operand::error(ErrorKind::Value);

    Operand source = eval_expr(ctx, call.arg(0));
    const std::optional<Value> row_arg = index_number_arg(ctx, call, 1);
    const std::optional<Value> col_arg = index_number_arg(ctx, call, 2);
    const calvix::Expected<std::int64_t, ErrorKind> area = whole_arg_or(ctx, call, 3, 1);
    const bool only_two = count == 2;

    if ((row_arg && row_arg->is_array()) || (col_arg && col_arg->is_array())) {
        if (!area) return Operand::error(area.error());
        return index_lifted(ctx, source, row_arg, col_arg, *area, only_two);
    }
    // Errors count in argument order: the source, the row, the column, the
    // area number.
    if (source.is_error()) return source;
    const calvix::Expected<std::int64_t, ErrorKind> row = index_number(ctx, row_arg);
    if (!row) return Operand::error(row.error());
    const calvix::Expected<std::int64_t, ErrorKind> col = index_number(ctx, col_arg);
    if (!col) return Operand::error(col.error());
    if (!area) return Operand::error(area.error());
    return index_operand(std::move(source), *row, *col, *area, only_two);
}

Operand eval_xlookup_reference(EvalState& ctx, formula::Node call) {
    return eval_xlookup_reference_with(ctx, call, functions::find_function("XMATCH"));
}

Operand eval_xlookup_reference_with(EvalState& ctx, formula::Node call,
                                    const functions::FunctionEntry* xmatch) {
    const std::uint32_t count = call.arg_count();
    if (count < 3 || count > 6) return xlookup_by_catalogue(ctx, call);

    const Operand lookup = eval_expr(ctx, call.arg(1));
    const Operand back = eval_expr(ctx, call.arg(2));
    if (!is_one_area(lookup) || !is_one_area(back) || xmatch == nullptr)
        return xlookup_by_catalogue(ctx, call);
    const Value wanted = eval_value(ctx, call.arg(0));

    const Area& in = lookup.areas().front();
    const Area& out = back.areas().front();
    const bool vertical = in.rows() >= 2 && in.cols() == 1 && out.rows() == in.rows();
    const bool horizontal = in.rows() == 1 && in.cols() >= 2 && out.cols() == in.cols();
    if (wanted.is_array() || (!vertical && !horizontal)) return xlookup_by_catalogue(ctx, call);

    std::vector<functions::FunctionArg> args;
    args.reserve(4);
    args.push_back({wanted, false});
    // A lookup range of constants is searched where it is stored
    // (lookup_walk_call.h).
    const std::optional<Area> stored = stored_area(ctx, in);
    args.push_back({stored ? Value() : materialise_area(ctx, in), true});
    const std::uint32_t modes_end = arg_given(call, 5) ? 6 : arg_given(call, 4) ? 5 : 4;
    for (std::uint32_t i = 4; i < modes_end; ++i)
        args.push_back(
            {arg_given(call, i) ? eval_value(ctx, call.arg(i)) : Value::number(0), false});

    // A blank may be found only past the used cells (calc/eval/whole_read.h).
    std::optional<Value> past;
    if (wanted.is_empty()) {
        const auto mode = [&](std::size_t i, double fallback) {
            return i < args.size() && args[i].value.is_number() ? args[i].value.as_number()
                                                                : fallback;
        };
        past =
            lookup_table_past_cut(ctx, in, vertical, true, mode(2, 0) == 0 && mode(3, 1) == 1, 0);
        if (past) args[1].value = std::move(*past);
    }
    std::optional<Value> walked;
    if (stored && !past)
        walked = settle_stored_table(ctx, functions::LookupWalk::XMatch, args, *stored);
    // A lookup range read cut to the used cells is searched as the whole.
    const std::optional<Area> ranges[] = {std::nullopt, in};
    CallContext call_context(ctx);
    call_context.note_ranges(ranges);
    const Value found =
        walked ? std::move(*walked) : functions::call_function(*xmatch, args, call_context);
    if (found.is_number()) {
        const double p = found.as_number();
        const std::uint64_t length = vertical ? in.rows() : in.cols();
        // A position past the lookup range would leave the return range.
        if (!(p >= 1) || std::min(std::trunc(p), 4294967295.0) > double(length))
            return Operand::error(ErrorKind::Value);
        const auto step = static_cast<std::uint32_t>(std::trunc(p)) - 1;
        Area hit = out;
        if (vertical) {
            hit.start_row = hit.end_row = out.start_row + step;
        } else {
            hit.start_col = hit.end_col = out.start_col + step;
        }
        return AreaList{hit};
    }
    if (found.is_error()) {
        if (found.as_error() == ErrorKind::NA && arg_given(call, 3))
            return eval_expr(ctx, call.arg(3));
        return found;
    }
    return Operand::error(ErrorKind::Value);
}

}  // namespace calvix::calc
