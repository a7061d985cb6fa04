// calc/call_eval.cpp — the dispatch of a function call: the evaluator's own
// forms by name, the few catalogue functions that need a step first, and
// every other name to the catalogue.
#include "calc/call_eval.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/catalogue_call.h"
#include "calc/lambda_apply.h"
#include "calc/operator_eval.h"
#include "calc/own_functions.h"
#include "calc/reference_functions.h"
#include "formula/expr_builder.h"

namespace calvix::calc {

using formula::Node;
using formula::UnaryOp;

namespace {

// NOW, RAND and the like: the formula is volatile, the call is the
// catalogue's.
Operand volatile_call(EvalContext& ctx, Node call) {
    ctx.host->note_volatile();
    return call_catalogue_function(ctx, call);
}

// GROUPBY and PIVOTBY given a bare function name (SUM) at their function
// position: the catalogue gets the name as text. A LAMBDA there travels on
// the side (catalogue_call.cpp).
Operand aggregating_call(EvalContext& ctx, Node call, std::uint32_t function_at) {
    if (call.arg_count() <= function_at) return call_catalogue_function(ctx, call);
    const std::optional<std::string> function = function_name_of(ctx, call.arg(function_at));
    if (!function) return call_catalogue_function(ctx, call);
    formula::ExprBuilder builder;
    const formula::Expr literal = builder.finish(builder.text(*function));
    return call_catalogue_function(ctx, call.name(), ArgExprs(call, function_at, literal.root()));
}

Operand groupby_call(EvalContext& ctx, Node call) { return aggregating_call(ctx, call, 2); }
Operand pivotby_call(EvalContext& ctx, Node call) { return aggregating_call(ctx, call, 3); }

// Function forms that the parser keeps as calls where their operator form
// cannot stand (ANCHORARRAY over a range or a name, a trim function over a
// single cell or a name): evaluated as the operator over their one argument.
template <UnaryOp op>
Operand operator_call(EvalContext& ctx, Node call) {
    if (call.arg_count() != 1) return call_catalogue_function(ctx, call);
    return eval_unary_node(ctx, op, call.arg(0));
}

// Catalogue functions that get a step of preparation first.
struct PreparedCall {
    std::string_view name;
    OwnForm run;
};

constexpr std::array<PreparedCall, 12> kPreparedCalls{{
    {"NOW", volatile_call},
    {"RAND", volatile_call},
    {"TODAY", volatile_call},
    {"RANDARRAY", volatile_call},
    {"RANDBETWEEN", volatile_call},
    {"XLOOKUP", eval_xlookup_reference},
    {"GROUPBY", groupby_call},
    {"PIVOTBY", pivotby_call},
    {"ANCHORARRAY", operator_call<UnaryOp::Spill>},
    {"_TRO_LEADING", operator_call<UnaryOp::TrimLeading>},
    {"_TRO_TRAILING", operator_call<UnaryOp::TrimTrailing>},
    {"_TRO_ALL", operator_call<UnaryOp::TrimAll>},
}};

}  // namespace

Operand eval_call(EvalContext& ctx, Node call) {
    const std::string_view name = call.name();
    if (const OwnFunction* own = find_own_function(name); own != nullptr && own->form != nullptr) {
        if (!own->form_checks_count && !own->accepts(call.arg_count())) return Operand::error(ErrorKind::Value);
        return own->form(ctx, call);
    }
    for (const PreparedCall& prepared : kPreparedCalls)
        if (prepared.name == name) return prepared.run(ctx, call);
    return call_catalogue_function(ctx, call);
}

}  // namespace calvix::calc
