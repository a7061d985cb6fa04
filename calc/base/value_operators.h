// calc/base/value_operators.h — which operators act on plain values: the
// arithmetic, "&" and comparison operators, prefix - and + and postfix %
// (not the reference operators, ranges, unions and intersections, nor
// implicit intersection or a spill reference).
#pragma once

#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "formula/expr.h"

namespace calvix::calc {

constexpr bool is_value_binary(formula::BinaryOp op) noexcept {
    return static_cast<std::uint8_t>(op) <= static_cast<std::uint8_t>(formula::BinaryOp::Ge);
}

constexpr bool is_value_unary(formula::UnaryOp op) noexcept {
    return op == formula::UnaryOp::Neg || op == formula::UnaryOp::Plus ||
           op == formula::UnaryOp::Percent;
}

// A number literal's value: #NUM! when it is not finite, and -0 read as +0.
inline Value number_literal(double x) noexcept {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0.0 ? 0.0 : x);
}

}  // namespace calvix::calc
