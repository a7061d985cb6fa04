// calc/eval/lambda_rest.cpp — the test of a LAMBDA body for what could make
// two applications to the same arguments differ, and the charge of the
// applications a run does not make.
#include "calc/eval/lambda_rest.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "calc/eval/eval_host.h"
#include "core/name_compare.h"
#include "formula/expr.h"
#include "functions/catalogue.h"
#include "functions/catalogue_entry.h"
#include "functions/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The walk reads at most this many nodes over all the bodies it enters, and
// enters LAMBDA values nested at most this deep; past either it answers false.
constexpr std::size_t kMaxWalkedNodes = 4'096;
constexpr std::size_t kMaxLambdaNesting = 8;

class BodyWalk {
  public:
    explicit BodyWalk(const EvalState& ctx) noexcept : ctx_(ctx) {}

    bool fixed(const LambdaValue& fn, std::size_t nesting) {
        if (nesting > kMaxLambdaNesting) return false;
        std::vector<formula::Node> todo{fn.body.root()};
        while (!todo.empty()) {
            const formula::Node node = todo.back();
            todo.pop_back();
            if (++walked_ > kMaxWalkedNodes) return false;
            if (!node_fixed(fn, node, nesting)) return false;
            // Nodes waiting count against the bound before they are held.
            if (walked_ + todo.size() + node.child_count() > kMaxWalkedNodes) return false;
            for (std::uint32_t i = 0; i < node.child_count(); ++i) todo.push_back(node.child(i));
        }
        return true;
    }

  private:
    // The binding of `name` the body's scope holds (its parameters, then
    // what it captured, innermost first), or null.
    static const Binding* bound(const LambdaValue& fn, std::string_view name) {
        for (const std::string& param : fn.params)
            if (eq_ignore_case(param, name)) return &kParameter;
        for (std::size_t i = fn.captured.size(); i-- > 0;)
            if (eq_ignore_case(fn.captured[i].name, name)) return &fn.captured[i];
        return nullptr;
    }

    // A name the body's scope does not bind is a name of the body's own (a
    // LET, an inner LAMBDA), a table or nothing, unless a defined name is
    // spelt so: its formula might draw.
    bool unbound_fixed(std::string_view name) const {
        if (name.find('!') != std::string_view::npos) return false;
        return ctx_.host->workbook().find_name(name, ctx_.sheet) == nullptr;
    }

    bool binding_fixed(const Binding& b, std::size_t nesting) {
        if (!b.value.is_lambda()) return true;
        return fixed(*b.value.lambda(), nesting + 1);
    }

    bool node_fixed(const LambdaValue& fn, formula::Node node, std::size_t nesting) {
        switch (node.kind()) {
            case formula::ExprKind::Name: {
                const Binding* b = bound(fn, node.name());
                return b != nullptr ? binding_fixed(*b, nesting) : unbound_fixed(node.name());
            }
            case formula::ExprKind::Func: {
                if (const Binding* b = bound(fn, node.name())) return binding_fixed(*b, nesting);
                if (const functions::FunctionEntry* entry = functions::find_function(node.name()))
                    return !entry->is_volatile && !entry->volatile_when_collected;
                return unbound_fixed(node.name());
            }
            default:
                return true;
        }
    }

    static const Binding kParameter;
    const EvalState& ctx_;
    std::size_t walked_ = 0;
};

const Binding BodyWalk::kParameter{};

}  // namespace

bool same_result_for_same_arguments(const EvalState& ctx, const LambdaValue& fn) {
    return BodyWalk(ctx).fixed(fn, 0);
}

bool ApplicationCost::charge_repeats(EvalState& ctx, std::uint64_t count) const noexcept {
    // A budget spent inside the measured application is set to 0: nothing
    // says the next one would have done the same with what was left.
    if (ctx.lambda_budget == 0 || ctx.lambda_budget > budget_) return false;
    const std::uint64_t units = budget_ - ctx.lambda_budget;
    const std::uint64_t bytes = ctx.array_text_bytes - text_bytes_;
    std::uint64_t all_units = 0;
    std::uint64_t all_bytes = 0;
    if (__builtin_mul_overflow(units, count, &all_units) ||
        __builtin_mul_overflow(bytes, count, &all_bytes))
        return false;
    if (all_units > ctx.lambda_budget || ctx.array_text_bytes > functions::kMaxArrayTextBytes ||
        all_bytes > functions::kMaxArrayTextBytes - ctx.array_text_bytes)
        return false;
    ctx.lambda_budget -= all_units;
    ctx.array_text_bytes += all_bytes;
    return true;
}

}  // namespace calvix::calc
