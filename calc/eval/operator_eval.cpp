// calc/eval/operator_eval.cpp — operator nodes: the reference operators work on
// areas and never read a cell (except @, which reads the one cell it picks);
// the value operators turn their operands into values and combine them with
// the element-by-element rules of calc/eval/operators.h.
#include "calc/eval/operator_eval.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/value_operators.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/line_numbers_ops.h"
#include "calc/eval/operators.h"
#include "calc/eval/trim_operand.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

bool operator_date1904(const EvalState& ctx) {
    return model::is_1904(ctx.host->workbook().date_system);
}

// @: the one value a reference or array stands for at the formula's cell.
Operand implicit_intersection(EvalState& ctx, Operand operand) {
    if (operand.is_ref()) {
        const AreaList& areas = operand.areas();
        if (areas.size() != 1) return Operand::error(ErrorKind::Value);
        const Area& a = areas.front();
        if (a.is_cell()) return ctx.host->read_cell(a.sheet, a.start_row, a.start_col);
        if (a.start_col == a.end_col) {
            if (ctx.row >= a.start_row && ctx.row <= a.end_row)
                return ctx.host->read_cell(a.sheet, ctx.row, a.start_col);
        } else if (a.start_row == a.end_row) {
            if (ctx.col >= a.start_col && ctx.col <= a.end_col)
                return ctx.host->read_cell(a.sheet, a.start_row, ctx.col);
        }
        return Operand::error(ErrorKind::Value);
    }
    if (operand.is_value() && operand.value().is_array()) {
        const Array& array = operand.value().as_array();
        if (array.data.empty()) return Value();
        return Value(array.data.front());
    }
    return operand;
}

// #: the rectangle the array anchored at one cell spills over.
Operand spill_reference(EvalState& ctx, const Operand& operand) {
    if (operand.is_ref()) {
        const AreaList& areas = operand.areas();
        if (areas.size() != 1 || !areas.front().is_cell()) return Operand::error(ErrorKind::Ref);
        const Area& a = areas.front();
        const std::optional<RangeRef> spilled =
            ctx.host->spill_range(a.sheet, a.start_row, a.start_col);
        if (!spilled) return Operand::error(ErrorKind::Ref);
        return AreaList{Area::of_range(a.sheet, *spilled)};
    }
    if (operand.is_error()) return operand;
    return Operand::error(ErrorKind::Ref);
}

// The error of a reference operator whose operands are not both references:
// the left operand's error (when `left_error_counts`), else the right one's,
// else #VALUE!.
Operand not_references(const Operand& left, const Operand& right, bool left_error_counts) {
    if (left_error_counts && left.is_error()) return left;
    if (right.is_error()) return right;
    return Operand::error(ErrorKind::Value);
}

// A:B — the box round every area of both sides, all on one sheet.
Operand range_operator(const Operand& left, const Operand& right) {
    if (!left.is_ref() || !right.is_ref()) return not_references(left, right, true);
    std::optional<Area> box;
    for (const AreaList* side : {&left.areas(), &right.areas()}) {
        for (const Area& a : *side) {
            if (!box) {
                box = a;
                continue;
            }
            if (a.sheet != box->sheet) return Operand::error(ErrorKind::Value);
            box->start_row = std::min(box->start_row, a.start_row);
            box->start_col = std::min(box->start_col, a.start_col);
            box->end_row = std::max(box->end_row, a.end_row);
            box->end_col = std::max(box->end_col, a.end_col);
        }
    }
    if (!box) return Operand::error(ErrorKind::Ref);
    return AreaList{*box};
}

// A,B — the left areas followed by the right ones.
Operand union_operator(Operand left, const Operand& right) {
    if (left.is_error()) return left;
    if (!left.is_ref() || !right.is_ref()) return not_references(left, right, false);
    AreaList out = std::move(left.areas());
    out.reserve(out.size() + right.areas().size());
    for (const Area& a : right.areas()) out.push_back(a);
    return out;
}

// A B — every overlap of a left area with a right area on the same sheet.
Operand intersect_operator(const Operand& left, const Operand& right) {
    if (left.is_error()) return left;
    if (!left.is_ref() || !right.is_ref()) return not_references(left, right, false);
    AreaList out;
    for (const Area& l : left.areas()) {
        for (const Area& r : right.areas()) {
            if (l.sheet != r.sheet) continue;
            const Area overlap{std::max(l.start_row, r.start_row),
                               std::max(l.start_col, r.start_col), std::min(l.end_row, r.end_row),
                               std::min(l.end_col, r.end_col), l.sheet};
            if (overlap.start_row > overlap.end_row || overlap.start_col > overlap.end_col)
                continue;
            out.push_back(overlap);
        }
    }
    if (out.empty()) return Operand::error(ErrorKind::Null);
    return out;
}

// One step of a chain of value operators: an operator and its right operand.
struct ChainLink {
    formula::BinaryOp op = formula::BinaryOp::Add;
    formula::Node right;
};

// Chains up to this long (nearly all) keep their links on the stack: no
// allocation per evaluation.
constexpr std::size_t kInlineLinks = 16;

bool is_value_binary_node(formula::Node n) noexcept {
    return n.is(formula::ExprKind::Binary) && calc::is_value_binary(n.binary_op());
}

// `running` and the value of `right` under `op`: ROW or COLUMN there is
// worked out beside `running` (calc/eval/line_numbers_ops.h). Kept inline in
// the chain, as the step of every formula with an operator.
[[gnu::always_inline]] inline Value fold_right(EvalState& ctx, formula::BinaryOp op, Value running,
                                               formula::Node right, bool d1904) {
    if (const std::optional<LineNumbersOperand> numbers = line_numbers_operand(right))
        return line_numbers_operator(ctx, op, *numbers, std::move(running), false, d1904);
    Value r = eval_value(ctx, right);
    return broadcast_binary(op, std::move(running), std::move(r), d1904);
}

// The first step of a chain: `left` under `op` with `right`. ROW or COLUMN
// on the left is worked out beside the right operand's value, which is
// evaluated first: neither reads a cell the other depends on.
[[gnu::always_inline]] inline Value first_step(EvalState& ctx, formula::BinaryOp op,
                                               formula::Node left, formula::Node right,
                                               bool d1904) {
    if (const std::optional<LineNumbersOperand> numbers = line_numbers_operand(left)) {
        Value r = eval_value(ctx, right);
        return line_numbers_operator(ctx, op, *numbers, std::move(r), true, d1904);
    }
    return fold_right(ctx, op, eval_value(ctx, left), right, d1904);
}

// A chain of value operators down the left side, folded left to right with a
// list: operands are evaluated strictly in order, every one of them (errors
// travel as values), and the walk never nests deeper than one operand.
Value value_chain(EvalState& ctx, formula::BinaryOp op, formula::Node left, formula::Node right) {
    const bool d1904 = operator_date1904(ctx);
    if (!is_value_binary_node(left)) return first_step(ctx, op, left, right, d1904);
    std::size_t count = 1;
    formula::Node leftmost = left;
    for (; is_value_binary_node(leftmost); leftmost = leftmost.left()) ++count;
    std::array<ChainLink, kInlineLinks> inline_links;
    std::vector<ChainLink> heap_links;
    ChainLink* links = inline_links.data();
    if (count > kInlineLinks) {
        heap_links.resize(count);
        links = heap_links.data();
    }
    links[0] = ChainLink{op, right};
    std::size_t n = 1;
    for (formula::Node at = left; is_value_binary_node(at); at = at.left())
        links[n++] = ChainLink{at.binary_op(), at.right()};
    Value running = first_step(ctx, links[n - 1].op, leftmost, links[n - 1].right, d1904);
    for (std::size_t i = n - 1; i-- > 0;)
        running = fold_right(ctx, links[i].op, std::move(running), links[i].right, d1904);
    return running;
}

}  // namespace

Operand eval_unary_node(EvalState& ctx, formula::UnaryOp op, formula::Node operand) {
    switch (op) {
        case formula::UnaryOp::TrimLeading:
            return trim_operand(ctx, eval_expr(ctx, operand), TrimEdges{true, false, true, false});
        case formula::UnaryOp::TrimTrailing:
            return trim_operand(ctx, eval_expr(ctx, operand), TrimEdges{false, true, false, true});
        case formula::UnaryOp::TrimAll:
            return trim_operand(ctx, eval_expr(ctx, operand), TrimEdges{true, true, true, true});
        case formula::UnaryOp::Neg:
            return apply_unary(eval_value(ctx, operand), op_neg, false, operator_date1904(ctx));
        case formula::UnaryOp::Plus:
            return apply_unary(eval_value(ctx, operand), op_plus, true, operator_date1904(ctx));
        case formula::UnaryOp::Percent:
            return apply_unary(eval_value(ctx, operand), op_percent, false, operator_date1904(ctx));
        case formula::UnaryOp::ImplicitIntersection:
            return implicit_intersection(ctx, eval_expr(ctx, operand));
        case formula::UnaryOp::Spill:
            return spill_reference(ctx, eval_expr(ctx, operand));
    }
    return Operand::error(ErrorKind::Value);
}

Operand eval_binary_node(EvalState& ctx, formula::BinaryOp op, formula::Node left,
                         formula::Node right) {
    if (calc::is_value_binary(op)) return value_chain(ctx, op, left, right);
    Operand l = eval_expr(ctx, left);
    Operand r = eval_expr(ctx, right);
    switch (op) {
        case formula::BinaryOp::Range:
            return range_operator(l, r);
        case formula::BinaryOp::Union:
            return union_operator(std::move(l), r);
        case formula::BinaryOp::Intersect:
            return intersect_operator(l, r);
        default:
            break;
    }
    return Operand::error(ErrorKind::Value);
}

}  // namespace calvix::calc
