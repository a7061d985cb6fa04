// calc/eval/call_eval.cpp — the dispatch of a function call: the called name is
// found in the catalogue once, and its row says the rest (the evaluator's
// own form, volatility, a function name at a LAMBDA position).
#include "calc/eval/call_eval.h"

#include <optional>
#include <string>
#include <utility>

#include "calc/eval/call_forms.h"
#include "calc/eval/catalogue_call.h"
#include "calc/eval/lambda_apply.h"
#include "formula/expr_builder.h"

namespace calvix::calc {

namespace {

// A row with a LAMBDA position (GROUPBY, PIVOTBY) given a bare function name
// (SUM) there: the catalogue gets the name as text. A LAMBDA there travels
// on the side (catalogue_call.cpp).
Operand call_with_function_name(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                                const functions::FunctionEntry& fn, formula::Node call) {
    const std::uint32_t at = fn.lambda_at;
    if (call.arg_count() > at) {
        if (const std::optional<std::string> function = function_name_of(ctx, call.arg(at))) {
            formula::ExprBuilder builder;
            const formula::Expr literal = builder.finish(builder.text(*function));
            return call_catalogue_entry(ctx, catalogue, fn, ArgExprs(call, at, literal.root()));
        }
    }
    return call_catalogue_entry(ctx, catalogue, fn, ArgExprs(call));
}

}  // namespace

Operand eval_call(EvalState& ctx, formula::Node call) {
    // Asked of this call alone, not of the calls its arguments make.
    const bool takes_stack = std::exchange(ctx.stack_wanted, false);
    const functions::FunctionCatalogue& catalogue = functions::function_catalogue_init();
    const functions::FunctionEntry* fn = catalogue.find(call.name());
    if (fn == nullptr) return call_unknown_function(ctx, call.name(), call);
    // NOW, RAND and the like: the formula is volatile, whatever the call gives.
    if (fn->is_volatile) ctx.host->note_volatile();
    if (fn->lazy_form != functions::LazyForm::None) {
        const CallForm& form = call_form(fn->lazy_form);
        if (form.run == nullptr) return call_unknown_function(ctx, call.name(), call);
        if (!form_accepts(form, *fn, call.arg_count())) return Operand::error(ErrorKind::Value);
        return form.run(ctx, call);
    }
    if (fn->lambda_at != functions::kNoArgPosition)
        return call_with_function_name(ctx, catalogue, *fn, call);
    return call_catalogue_entry(ctx, catalogue, *fn, ArgExprs(call), takes_stack);
}

}  // namespace calvix::calc
