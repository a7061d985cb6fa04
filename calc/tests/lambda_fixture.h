// calc/tests/lambda_fixture.h — a workbook and one evaluation context for the
// LAMBDA tests: formula texts parsed and kept alive, forms called on the
// parsed call node, LAMBDA values bound in the context's scope by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/lambda_forms.h"
#include "calc/eval/lambda_value.h"
#include "calc/tests/eval_fixture.h"
#include "formula/expr.h"
#include "formula/parser.h"

namespace calvix::calc::lambda_testing {

using Form = Operand (*)(EvalState&, formula::Node);

struct LambdaBench {
    testing::EvalBook book;
    std::unique_ptr<testing::Pass> pass;
    std::unique_ptr<EvalState> ctx_;
    std::deque<formula::Expr> trees;

    // The context, made on first use: set the book's cells and names first.
    EvalState& ctx() {
        if (!ctx_) {
            pass = std::make_unique<testing::Pass>(book);
            ctx_ = std::make_unique<EvalState>(pass->host, 0, 0, 0);
        }
        return *ctx_;
    }

    // The root of the parsed text, valid while the bench lives.
    formula::Node parse(std::string_view text) {
        auto tree = formula::parse_formula(text);
        EXPECT_TRUE(tree.has_value()) << text;
        if (!tree) tree = formula::parse_formula("#N/A");
        trees.push_back(std::move(*tree));
        return trees.back().root();
    }

    // A form applied to the call that `text` parses to.
    Operand form(Form f, std::string_view text) { return f(ctx(), parse(text)); }
    Value form_value(Form f, std::string_view text) {
        return Operand::to_value(ctx(), form(f, text));
    }

    // The LAMBDA value that `text` ("LAMBDA(…)") makes in the current scope.
    LambdaPtr lambda(std::string_view text) {
        Operand made = form(eval_lambda, text);
        EXPECT_TRUE(made.is_lambda()) << text;
        return made.is_lambda() ? made.lambda() : nullptr;
    }

    // Binds `name` to the LAMBDA that `text` makes.
    void bind(std::string name, std::string_view text) {
        ctx().scopes.push_back({std::move(name), lambda(text)});
    }
    void bind(std::string name, Value value) {
        ctx().scopes.push_back({std::move(name), std::move(value)});
    }
    void bind(std::string name, LambdaPtr value) {
        ctx().scopes.push_back({std::move(name), std::move(value)});
    }
    // Binds `name` as a parameter its call left out.
    void bind_omitted(std::string name) {
        ctx().scopes.push_back({std::move(name), Value(), true});
    }

    // The value of `text` evaluated by the walk in the context.
    Value eval(std::string_view text) { return eval_value(ctx(), parse(text)); }
};

inline std::string shown(const Operand& op, EvalState& ctx) {
    if (op.is_lambda()) return "<lambda>";
    if (op.is_ref()) return "<ref>";
    return testing::show(Operand::to_value(ctx, op));
}

}  // namespace calvix::calc::lambda_testing
