// Formula steps: defined-name renames, calculated-field checks and the
// Evaluate Formula steps.
#include "engine/command_families/formula_steps.h"

#include <gtest/gtest.h>

#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::engine {
namespace {

// A parse failure is recorded against the text and gives an empty expression, so the remaining
// cases still run.
formula::Expr parse(std::string_view text) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree) << text;
    return tree ? *tree : formula::Expr();
}

TEST(FormulaSteps, RenameNameRefsFoldsAsciiCaseOnly) {
    struct Case {
        std::string_view before, after;
        bool changed;
    };
    // Only a whole name matches: the function RATE, the longer Rates and a name with a non-ASCII
    // letter before rate all stay, and `changed` stays false.
    const Case cases[] = {
        {"Rate+RATE*rate", "Tax+Tax*Tax", true},
        {"RATE(1,2,3)+Rates", "RATE(1,2,3)+Rates", false},
        {"\xC3\x84rate+1", "\xC3\x84rate+1", false},
    };
    for (const Case& c : cases) {
        // One flag serves all nodes of a formula, so it starts false again for each case.
        bool changed = false;
        const formula::Expr out =
            formula::rewrite(parse(c.before), [&](formula::RewriteContext& ctx, formula::Node n) {
                return rename_name_refs("Rate", "Tax", changed, ctx, n);
            });
        EXPECT_EQ(formula::formula_text(out), c.after);
        EXPECT_EQ(changed, c.changed) << c.before;
    }
}

TEST(FormulaSteps, CalcFieldRefsKeepTheFirstError) {
    struct Case {
        std::string_view text;
        std::optional<std::string> error;
    };
    const std::string cells = "A calculated field can't refer to cells or tables; use field names.";
    // A1+Bonus and Bonus+A1 hold the same two mistakes, and the one visited first decides the
    // message. A table reference is refused with the same message as a cell.
    const Case cases[] = {
        {"__pcf0*2+__pcf1", std::nullopt},
        {"A1+Bonus", cells},
        {"Bonus+A1", "There's no field named 'Bonus'."},
        {"__pcf0+Sales[Q1]", cells},
        {"SUM(__pcf0)", std::nullopt},
    };
    for (const Case& c : cases) {
        // Kept across the whole visit, so that a later node can see that an error was already
        // found.
        std::optional<std::string> error;
        formula::visit(parse(c.text), [&](formula::Node n) { check_calc_field_refs(error, n); });
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FormulaSteps, EvalStepsInPreOrder) {
    std::vector<formula::Node> steps;
    const formula::Expr tree = parse("SUM(A1,2)*(B2+\"x\")");
    formula::visit(tree, [&](formula::Node n) { collect_eval_steps(steps, n); });
    std::vector<formula::ExprKind> kinds;
    for (const formula::Node n : steps) kinds.push_back(n.kind());
    using K = formula::ExprKind;
    // Parents come before their operands, left to right: the product, SUM, A1, the sum in
    // parentheses, B2. The literals 2 and "x" give no step, nor do the parentheses. Read
    // backwards, the list has operands before the operations that use them.
    EXPECT_EQ(kinds, (std::vector<K>{K::Binary, K::Func, K::Ref, K::Binary, K::Ref}));
}

}  // namespace
}  // namespace calvix::engine
