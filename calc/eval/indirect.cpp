// calc/eval/indirect.cpp — INDIRECT.
#include "calc/eval/indirect.h"

#include <cstdint>
#include <string>

#include "calc/eval/evaluator.h"
#include "calc/eval/r1c1_text.h"
#include "calc/eval/reference_functions.h"
#include "formula/lexer.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// Whether the a1 argument asks for R1C1 notation: given, and reading FALSE
// (TRUE, an error or a text that is no logical mean A1).
bool wants_r1c1(EvalState& ctx, formula::Node call) {
    if (!arg_given(call, 1)) return false;
    const calvix::Expected<bool, ErrorKind> a1 = eval_value(ctx, call.arg(1)).to_scalar().to_bool();
    return a1.has_value() && !*a1;
}

// A sheet name that starts with a digit must be quoted in a formula ("1S!A1"
// lexes as the number 1 before S!A1), yet reference texts written as
// "1S!A1" are common and name the sheet when it exists: such a prefix, a
// digit and identifier characters up to "!", is quoted before the text is
// parsed when the workbook has that sheet. Typed formulas are not touched.
void quote_digit_sheet(std::string& text, const model::Workbook& wb) {
    const std::size_t at = text.starts_with('=') ? 1 : 0;
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return;
    const std::size_t end = formula::identifier_run_end(text, at);
    if (end >= text.size() || text[end] != '!') return;
    const std::string_view name = std::string_view(text).substr(at, end - at);
    if (!wb.sheet_index(name)) return;
    // Identifier characters hold no apostrophe, so nothing needs doubling.
    text.insert(end, 1, '\'');
    text.insert(at, 1, '\'');
}

// Whether a parsed text is a reference form: a defined name, a structured
// reference, a reference when `cells` (A1 text), or such forms joined by
// the range operator (Data!A1:Data!A6), as a typed reference may be. The
// parser bounds the tree's depth; `depth` bounds the walk here as well.
bool is_reference_form(formula::Node n, bool cells, std::uint32_t depth = 0) {
    using formula::ExprKind;
    if (n.is(ExprKind::Name) || n.is(ExprKind::StructRef)) return true;
    if (n.is(ExprKind::Ref)) return cells;
    constexpr std::uint32_t kMaxDepth = 64;
    return depth < kMaxDepth && n.is(ExprKind::Binary) &&
           n.binary_op() == formula::BinaryOp::Range &&
           is_reference_form(n.left(), cells, depth + 1) &&
           is_reference_form(n.right(), cells, depth + 1);
}

}  // namespace

Operand indirect_of_text(EvalState& ctx, formula::Node call, const Value& ref_text) {
    calvix::Expected<std::string, ErrorKind> text = ref_text.to_scalar().to_text();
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

    quote_digit_sheet(*text, ctx.host->workbook());
    const calvix::Expected<formula::Expr, formula::ParseError> tree = formula::parse_formula(*text);
    if (!tree) return Operand::error(ErrorKind::Ref);
    const formula::Node root = tree->root();
    if (!is_reference_form(root, cell_text_allowed)) return Operand::error(ErrorKind::Ref);
    Operand result = eval_expr(ctx, root);
    if (!result.is_ref()) return Operand::error(ErrorKind::Ref);
    return result;
}

const IndirectPin* indirect_pin(const EvalState& ctx, formula::Node call) noexcept {
    for (const IndirectPin* pin = ctx.indirect_pins; pin != nullptr; pin = pin->outer)
        if (pin->call.same_node(call) && pin->lambda_depth == ctx.lambda_depth &&
            pin->scope_count == ctx.scopes.size())
            return pin;
    return nullptr;
}

bool names_several(const Value& ref_text) noexcept {
    if (!ref_text.is_array()) return false;
    const Array& a = ref_text.as_array();
    return a.full_rows() * a.full_cols() > 1;
}

Operand eval_indirect(EvalState& ctx, formula::Node call) {
    ctx.host->note_volatile();
    const std::uint32_t count = call.arg_count();
    if (count < 1 || count > 2) return Operand::error(ErrorKind::Value);
    if (const IndirectPin* pin = indirect_pin(ctx, call)) return pin->reference;

    const Value text = eval_value(ctx, call.arg(0));
    // Several texts name several references, which one operand cannot
    // carry: the calls lifted over them (indirect_lift.h) take each in turn,
    // anywhere else it is #VALUE! rather than the first reference alone.
    if (names_several(text)) return Operand::error(ErrorKind::Value);
    return indirect_of_text(ctx, call, text);
}

}  // namespace calvix::calc
