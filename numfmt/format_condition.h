// numfmt/format_condition.h — FormatCondition: the "[<100]" of a section.
#pragma once

#include <cstdint>

namespace calvix::numfmt {

// Comparison operators of a condition; the codes are fixed.
enum class CompareOp : std::uint8_t {
    Eq = 0,  // =
    Ne = 1,  // <>
    Lt = 2,  // <
    Le = 3,  // <=
    Gt = 4,  // >
    Ge = 5,  // >=
};

// The operator code that stands for "no condition" where a condition is
// stored as a plain code.
inline constexpr std::uint8_t kNoCompareOp = 255;

struct FormatCondition {
    CompareOp op = CompareOp::Eq;
    double value = 0;

    // True when `x op value` holds.
    constexpr bool holds(double x) const noexcept {
        switch (op) {
            case CompareOp::Eq:
                return x == value;
            case CompareOp::Ne:
                return x != value;
            case CompareOp::Lt:
                return x < value;
            case CompareOp::Le:
                return x <= value;
            case CompareOp::Gt:
                return x > value;
            case CompareOp::Ge:
                return x >= value;
        }
        return false;
    }

    friend constexpr bool operator==(const FormatCondition&,
                                     const FormatCondition&) noexcept = default;
};

}  // namespace calvix::numfmt
