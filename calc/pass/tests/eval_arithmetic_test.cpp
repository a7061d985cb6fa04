// calc/pass/tests/eval_arithmetic_test.cpp — formulas of value operators
// over bound names, worked out as steps: which formulas qualify, and the
// value of every one against the general evaluator on the same bindings,
// bit for bit, over numbers, blanks, logicals, texts, dates written as text
// and errors in both date systems.
#include "calc/pass/eval_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

formula::Expr parsed(const std::string& text) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree) << text;
    return tree ? std::move(*tree) : formula::Expr();
}

// The same value to the bit: kind, number bits, error, logical or text.
::testing::AssertionResult identical(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return ::testing::AssertionFailure() << "kinds differ";
    switch (a.kind()) {
        case ValueKind::Number:
            if (std::bit_cast<std::uint64_t>(a.as_number()) !=
                std::bit_cast<std::uint64_t>(b.as_number()))
                return ::testing::AssertionFailure() << a.as_number() << " vs " << b.as_number();
            break;
        case ValueKind::Error:
            if (a.as_error() != b.as_error()) return ::testing::AssertionFailure() << "errors";
            break;
        case ValueKind::Bool:
            if (a.as_bool() != b.as_bool()) return ::testing::AssertionFailure() << "logicals";
            break;
        case ValueKind::Text:
            if (a.as_text() != b.as_text())
                return ::testing::AssertionFailure() << a.as_text() << " vs " << b.as_text();
            break;
        default:
            break;
    }
    return ::testing::AssertionSuccess();
}

const std::vector<std::string> kNames{"__pcf0", "__pcf1"};

TEST(ArithmeticFormula, WhichFormulasQualify) {
    struct Case {
        std::string text;
        bool compiles;
    };
    std::string deep = "__pcf0";
    for (int i = 0; i < 20; ++i) deep = "__pcf1-(" + deep + ")";
    std::string nested = "__pcf0";
    for (int i = 0; i < 10; ++i) nested = "__pcf1-(" + nested + ")";
    std::string longest = "__pcf0";
    for (int i = 0; i < 40; ++i) longest += "+1";
    const Case cases[] = {
        {"__pcf0/__pcf1", true},
        {"(__pcf0-__pcf1)*1.1", true},
        {"-__pcf0%", true},
        {"__PCF1^2", true},  // names are matched as bindings are, case ignored
        {"__pcf0&__pcf1", true},
        {"__pcf0>=__pcf1", true},
        {"7", true},
        {nested, true},
        {deep, false},     // deeper than the steps' stack
        {longest, false},  // more steps than a short formula has
        {"SUM(__pcf0,__pcf1)", false},
        {"__pcf0*Rate", false},  // a defined name or table, for the evaluator
        {"A1*__pcf0", false},
        {"\"x\"&__pcf0", false},
        {"TRUE+__pcf0", false},
        {"{1,2}*__pcf0", false},
        {"@__pcf0", false},
        {"LET(a,__pcf0,a*2)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArithmeticFormula::compile(parsed(c.text), kNames).has_value(), c.compiles)
            << c.text;
    EXPECT_FALSE(ArithmeticFormula::compile(formula::Expr(), kNames));
}

// Every qualifying formula over every pair of operands gives what the
// general evaluator gives with the names bound to the same values.
TEST(ArithmeticFormula, MatchesTheGeneralEvaluator) {
    std::string nested = "__pcf0";
    for (int i = 0; i < 6; ++i) nested = "__pcf1-(" + nested + ")/2";
    const std::string formulas[] = {
        "__pcf0/__pcf1",
        "__pcf0+__pcf1*2-3",
        "(__pcf0-__pcf1)/(__pcf0+__pcf1)",
        "__pcf1-__pcf0",
        "__pcf0^__pcf1",
        "0^__pcf0",
        "-__pcf0%",
        "+__pcf0",
        "--__pcf1*1e308*10",
        "__pcf0*__pcf1/__pcf1",
        "__pcf0&__pcf1",
        "__pcf0<__pcf1",
        "__pcf0=__pcf1",
        "__pcf1",
        "2.5",
        nested,
    };
    const Value operands[] = {
        Value::number(0),
        Value::number(1),
        Value::number(-2.5),
        Value::number(3),
        Value::number(0.1),
        Value::number(1e308),
        Value::number(-1e-300),
        Value::number(45292),
        Value(),
        Value::boolean(true),
        Value::boolean(false),
        Value::text_from_str("3"),
        Value::text_from_str(" 4 "),
        Value::text_from_str("abc"),
        Value::text_from_str("1/2/2024"),
        Value::text_from_str(""),
        Value::error(ErrorKind::Div0),
        Value::error(ErrorKind::NA),
    };
    for (const model::DateSystem system : {model::DateSystem::D1900, model::DateSystem::D1904}) {
        model::Workbook wb;
        wb.date_system = system;
        EvalOnlySession session(wb, kLambdaBudget);
        const bool date1904 = system == model::DateSystem::D1904;
        for (const std::string& text : formulas) {
            const formula::Expr tree = parsed(text);
            const auto steps = ArithmeticFormula::compile(tree, kNames);
            ASSERT_TRUE(steps) << text;
            for (const Value& a : operands) {
                for (const Value& b : operands) {
                    const std::vector<EvalBinding> bound{{kNames[0], a}, {kNames[1], b}};
                    const Value want = session.eval(tree, bound);
                    const Value values[] = {a, b};
                    EXPECT_TRUE(identical(steps->eval(values, date1904), want))
                        << text << " with " << a.to_text().value_or("?") << ", "
                        << b.to_text().value_or("?") << (date1904 ? " (1904)" : "");
                }
            }
        }
    }
}

// Equal names: the last one is the one a lookup of the bindings finds.
TEST(ArithmeticFormula, TheLastOfEqualNamesWins) {
    const std::vector<std::string> names{"x", "X"};
    const auto steps = ArithmeticFormula::compile(parsed("x*10"), names);
    ASSERT_TRUE(steps);
    const Value values[] = {Value::number(1), Value::number(2)};
    EXPECT_EQ(steps->eval(values, false).as_number(), 20);
    const model::Workbook wb;
    EvalOnlySession session(wb, kLambdaBudget);
    const std::vector<EvalBinding> bound{{"x", values[0]}, {"X", values[1]}};
    EXPECT_TRUE(identical(session.eval(parsed("x*10"), bound), steps->eval(values, false)));
}

}  // namespace
}  // namespace calvix::calc
