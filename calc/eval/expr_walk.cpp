// calc/eval/expr_walk.cpp — the expression walk declared in
// calc/eval/evaluator.h: the two guards, the literal and array-constant
// nodes, the dispatch of every other node kind, turning operands into
// values, bare names and materialising areas. It sits above every part it
// dispatches to; those reach back into it only through the header.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/base/value_operators.h"
#include "calc/eval/call_eval.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/lambda_apply.h"
#include "calc/eval/name_trees.h"
#include "calc/eval/operator_eval.h"
#include "calc/eval/reference_eval.h"
#include "calc/eval/trim_operand.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/plain_evaluation.h"
#include "core/sheet_name.h"
#include "formula/rewrite.h"
#include "formula/walk.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

Value array_constant(EvalState& ctx, formula::Node node) {
    const std::uint32_t rows = node.array_rows();
    const std::uint32_t cols = node.array_cols();
    std::vector<Value> values;
    values.reserve(std::size_t(rows) * cols);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            values.push_back(eval_value(ctx, node.element(r, c)));
    std::optional<Array> array = Array::from_vec(rows, cols, std::move(values));
    if (!array) return Value::error(ErrorKind::Value);
    return Value::from_array(std::move(*array));
}

Operand apply_callee(EvalState& ctx, formula::Node call) {
    Operand callee = eval_expr(ctx, call.callee());
    if (callee.is_lambda()) {
        const LambdaPtr lambda = callee.lambda();  // keeps it alive during the application
        return apply_lambda_to_exprs(ctx, *lambda, call);
    }
    if (callee.is_error()) return callee;
    return Operand::error(ErrorKind::Value);
}

Operand eval_node(EvalState& ctx, formula::Node node) {
    switch (node.kind()) {
        case formula::ExprKind::Number:
            return number_literal(node.number());
        case formula::ExprKind::Text:
            return Value(node.text_value());
        case formula::ExprKind::Bool:
            return Value::boolean(node.boolean());
        case formula::ExprKind::Error:
            return Value::error(node.error());
        case formula::ExprKind::Array:
            return array_constant(ctx, node);
        case formula::ExprKind::Ref: {
            calvix::Expected<AreaList, ErrorKind> areas = eval_reference_node(ctx, node);
            if (!areas) return Operand::error(areas.error());
            return Operand(std::move(*areas));
        }
        case formula::ExprKind::Name:
            return resolve_name(ctx, node.name());
        case formula::ExprKind::StructRef:
            return eval_structured_reference(ctx, node);
        case formula::ExprKind::Unary:
            return eval_unary_node(ctx, node.unary_op(), node.operand());
        case formula::ExprKind::Binary:
            return eval_binary_node(ctx, node.binary_op(), node.left(), node.right());
        case formula::ExprKind::Func:
            return eval_call(ctx, node);
        case formula::ExprKind::Call:
            return apply_callee(ctx, node);
        case formula::ExprKind::Missing:
            return Value();
        case formula::ExprKind::Paren:
            return eval_expr(ctx, node.inner());
    }
    return Operand::error(ErrorKind::Value);
}

// A defined name's formula evaluated at the context's cell: the tree the
// name keeps, else the one the host keeps for its text, else its text parsed
// here.
Operand eval_defined_name(EvalState& ctx, const model::DefinedName& name) {
    formula::Expr tree;
    bool relative = false;
    if (const model::Formula* kept = name.kept_formula()) {
        if (!kept->parsed_tree()) return Operand::error(ErrorKind::Name);
        tree = *kept->parsed_tree();
        relative = formula::has_relative_refs(tree);
    } else if (NameTrees* trees = ctx.host->name_trees()) {
        const NameTree& parsed = trees->of(name.formula);
        tree = parsed.tree;
        relative = parsed.relative;
    } else {
        NameTree parsed = parse_name_tree(name.formula);
        tree = std::move(parsed.tree);
        relative = parsed.relative;
    }
    if (tree.empty()) return Operand::error(ErrorKind::Name);
    // Relative parts are relative to A1 and follow the formula's cell,
    // wrapping round at the grid's edge.
    if (relative) tree = formula::offset_refs_wrapping(std::move(tree), ctx.row, ctx.col);
    if (!name.scope) return eval_expr(ctx, tree.root());
    const std::uint64_t saved = ctx.sheet;
    ctx.sheet = *name.scope;
    Operand result = eval_expr(ctx, tree.root());
    ctx.sheet = saved;
    return result;
}

// The data rows of a table, or #NAME? when it has none.
Operand table_data(const model::Workbook& wb, const model::TableLocation& at) {
    if (at.sheet >= wb.sheets.size()) return Operand::error(ErrorKind::Name);
    const std::vector<model::Table>& tables = *wb.sheet(at.sheet).tables;
    if (at.table >= tables.size()) return Operand::error(ErrorKind::Name);
    const model::Table& table = tables[at.table];
    const auto rows = table.data_rows();
    if (!rows) return Operand::error(ErrorKind::Name);
    return AreaList{
        Area{rows->first, table.range.start.col, rows->second, table.range.end.col, at.sheet}};
}

// Whether the evaluation may go one node deeper: false when the stack it
// runs on is nearly spent (noted with the host) or the nesting too deep.
bool room_for_node(EvalState& ctx) {
    const std::uintptr_t here = current_stack_position();
    if (ctx.depth == 0) {
        const std::optional<std::uintptr_t> base = ctx.host->stack_base();
        ctx.stack_origin = base ? *base : here;
    }
    const std::uintptr_t used =
        here > ctx.stack_origin ? here - ctx.stack_origin : ctx.stack_origin - here;
    if (used > kStackGuardBytes) {
        ctx.host->note_stack_overflow();
        return false;
    }
    return ctx.depth < kMaxExprDepth;
}

}  // namespace

Operand eval_expr(EvalState& ctx, formula::Node node) {
    if (!room_for_node(ctx)) return Operand::error(ErrorKind::Num);
    ++ctx.depth;
    Operand result = eval_node(ctx, node);
    --ctx.depth;
    return result;
}

std::optional<Area> own_sheet_area(EvalState& ctx, formula::Node node) {
    if (!node.is(formula::ExprKind::Ref) || node.sheet_kind() != formula::SheetTarget::Current ||
        !room_for_node(ctx))
        return std::nullopt;
    return Area::of_range(ctx.sheet, formula::ref_bounds(node.area()));
}

Value eval_value(EvalState& ctx, formula::Node node) {
    // A reference on the formula's own sheet is read as to_value reads it,
    // without making the operand.
    if (const std::optional<Area> area = own_sheet_area(ctx, node))
        return materialise_whole(ctx, *area);
    Operand operand = eval_expr(ctx, node);
    // Most operands are values or one area, taken here as to_value takes
    // them, without handing the operand on.
    if (operand.is_value()) return std::move(operand.value());
    if (operand.is_ref() && operand.areas().size() == 1)
        return materialise_whole(ctx, operand.areas().front());
    return Operand::to_value(ctx, std::move(operand));
}

Value Operand::to_value(EvalState& ctx, Operand operand) {
    switch (operand.kind()) {
        case Kind::Value:
            return std::move(operand.value());
        case Kind::Ref:
            if (operand.areas().size() == 1) return materialise_whole(ctx, operand.areas().front());
            return Value::error(ErrorKind::Value);
        case Kind::Lambda:
            return Value::error(ErrorKind::Calc);
    }
    return Value::error(ErrorKind::Value);
}

Operand resolve_name(EvalState& ctx, std::string_view name) {
    for (std::size_t i = ctx.scopes.size(); i-- > 0;)
        if (eq_ignore_case(ctx.scopes[i].name, name)) return ctx.scopes[i].value;

    const model::Workbook& wb = ctx.host->workbook();
    std::uint64_t lookup_sheet = ctx.sheet;
    if (const std::size_t bang = name.find('!'); bang != std::string_view::npos) {
        const std::optional<std::size_t> sheet =
            wb.sheet_index(unquote_sheet_name(name.substr(0, bang)));
        if (!sheet) return Operand::error(ErrorKind::Name);
        lookup_sheet = *sheet;
        name = name.substr(bang + 1);
    }
    if (const model::DefinedName* defined = wb.find_name(name, lookup_sheet))
        return eval_defined_name(ctx, *defined);
    if (const std::optional<model::TableLocation> table = wb.find_table(name))
        return table_data(wb, *table);
    return Operand::error(ErrorKind::Name);
}

Area read_extent(EvalState& ctx, const Area& area) {
    // The plain evaluation reads every cell of the range that it can: past
    // the cell limit, only those that can hold a value.
    if (plain_evaluation(SpeedDevice::ReadExtent))
        return area.cells() > kMaxRangeCells ? cut_past_limit(ctx, area) : area;
    const std::uint64_t cells = area.cells();
    const bool to_last_row = area.end_row == kLastRow;
    const bool as_is = to_last_row
                           ? cells < 16'385
                           : (cells < 16'385 || (cells < 1'048'577 && area.end_col != kLastCol));
    return as_is ? area : clip_to_used_extent(ctx, area);
}

Value materialise_area(EvalState& ctx, const Area& area) {
    if (area.is_cell()) return ctx.host->read_cell(area.sheet, area.start_row, area.start_col);
    const Area a = read_extent(ctx, area);
    if (a.cells() > kMaxRangeCells) return Value::error(ErrorKind::Num);
    if (std::optional<Value> shared = ctx.host->shared_range(a.sheet, a.range()))
        return std::move(*shared);
    return read_area_afresh(ctx, a);
}

Value materialise_whole(EvalState& ctx, const Area& area) {
    Value v = materialise_area(ctx, area);
    if (area.is_cell() || !v.is_array()) return v;
    // The stored block: the extent read, or less where a rest already
    // stands for the extent's blank cells.
    const Array& stored = v.as_array();
    if (stored.rows == area.rows() && stored.cols == area.cols()) return v;
    const Area read = read_extent(ctx, area);
    const std::size_t more_rows = area.rows() - stored.rows;
    const std::size_t more_cols = area.cols() - stored.cols;
    // An array the pass shares would be copied to take a rest of its own:
    // every reader of the same whole range takes the one the pass keeps.
    if (!stored.has_rest() && v.use_count() != 1)
        if (std::optional<Value> shared =
                ctx.host->shared_range_with_rest(read.sheet, read.range(), more_rows, more_cols))
            return std::move(*shared);
    return with_rest(std::move(v), more_rows, more_cols, Value());
}

Value read_area_afresh(EvalState& ctx, const Area& extent) {
    std::optional<Array> array = Array::from_vec(
        extent.rows(), extent.cols(), ctx.host->read_range(extent.sheet, extent.range()));
    if (!array) return Value::error(ErrorKind::Value);
    return Value::from_array(std::move(*array));
}

}  // namespace calvix::calc
