// calc/pass/eval_arithmetic.h — formulas made of value operators over
// number literals and bound names only (=Sales/Units, =(a-b)*1.1, =-x%),
// compiled once into a short list of steps and worked out on the names'
// values with the formula operators themselves: the value an
// EvalOnlySession gives for the same formula and bindings, without the
// expression walk, its guards or a name lookup per name and call. For
// callers that evaluate one such formula on many sets of values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/value.h"
#include "formula/expr.h"

namespace calvix::calc {

class ArithmeticFormula {
  public:
    // The steps of `tree` when every node of it is a number literal,
    // parentheses, a value operator (+ - * / ^ & and the comparisons,
    // prefix - and +, postfix %) or a name among `names` (ASCII and
    // Unicode case ignored, the last of equal names winning, as bindings
    // are looked up), and it is small; none otherwise.
    static std::optional<ArithmeticFormula> compile(const formula::Expr& tree,
                                                    std::span<const std::string> names);

    // The formula's value with names[k] bound to values[k]; `date1904`:
    // the workbook's date system, for text read as a number.
    Value eval(std::span<const Value> values, bool date1904) const;

  private:
    // The same steps on numbers alone, for values that are all numbers;
    // none as soon as a step does not give a number, and then eval works
    // the formula out on values from the start.
    std::optional<double> numbers(std::span<const Value> values) const;

    enum class StepKind : std::uint8_t { Number, Name, Unary, Binary };
    struct Step {
        StepKind kind = StepKind::Number;
        std::uint8_t op = 0;      // a UnaryOp or BinaryOp
        std::uint32_t index = 0;  // the name's index (Name)
        Value literal;            // the literal's value (Number)
        // The operator's step on numbers, where it has one.
        Value (*unary_number)(double) = nullptr;
        Value (*binary_number)(double, double) = nullptr;
    };
    std::vector<Step> steps_;
    // Every literal is a number and every operator has its step on
    // numbers (+ - * / ^, prefix - and +, %): numbers in give numbers or
    // errors out.
    bool numeric_ = false;
};

}  // namespace calvix::calc
