// calc/eval/indirect.cpp — INDIRECT.
#include "calc/eval/indirect.h"

#include <string>

#include "calc/eval/evaluator.h"
#include "calc/eval/r1c1_text.h"
#include "calc/eval/reference_functions.h"
#include "formula/parser.h"

namespace calvix::calc {

namespace {

// Whether the a1 argument asks for R1C1 notation: given, and reading FALSE
// (TRUE, an error or a text that is no logical mean A1).
bool wants_r1c1(EvalState& ctx, formula::Node call) {
    if (!arg_given(call, 1)) return false;
    const calvix::Expected<bool, ErrorKind> a1 = eval_value(ctx, call.arg(1)).to_scalar().to_bool();
    return a1.has_value() && !*a1;
}

}  // namespace

Operand eval_indirect(EvalState& ctx, formula::Node call) {
    ctx.host->note_volatile();
    const std::uint32_t count = call.arg_count();
    if (count < 1 || count > 2) return Operand::error(ErrorKind::Value);

    calvix::Expected<std::string, ErrorKind> text =
        eval_value(ctx, call.arg(0)).to_scalar().to_text();
    if (!text) return Operand::error(text.error());

    // A text that is not R1C1 keeps only its name forms: "A1" given with a1
    // FALSE is a name, not a cell.
    bool cell_text_allowed = true;
    if (wants_r1c1(ctx, call)) {
        R1C1Conversion converted = r1c1_ref_to_a1(*text, ctx.row, ctx.col);
        if (converted && !*converted) return Operand::error(converted->error());
        if (converted) {
            *text = std::move(**converted);
        } else {
            cell_text_allowed = false;
        }
    }

    const calvix::Expected<formula::Expr, formula::ParseError> tree = formula::parse_formula(*text);
    if (!tree) return Operand::error(ErrorKind::Ref);
    const formula::Node root = tree->root();
    const bool reference_form = root.is(formula::ExprKind::Name) ||
                                root.is(formula::ExprKind::StructRef) ||
                                (cell_text_allowed && root.is(formula::ExprKind::Ref));
    if (!reference_form) return Operand::error(ErrorKind::Ref);
    Operand result = eval_expr(ctx, root);
    if (!result.is_ref()) return Operand::error(ErrorKind::Ref);
    return result;
}

}  // namespace calvix::calc
