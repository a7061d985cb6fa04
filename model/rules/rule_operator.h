// model/rules/rule_operator.h — RuleOperator: how a data-validation entry or a
// conditional-format `CellIs` value is compared with its one or two operands.
#pragma once

#include <cstdint>

#include "model/enum_text.h"

namespace calvix::model {

// `Between` and `NotBetween` take two operands (both ends included); the
// others one.
enum class RuleOperator : std::uint8_t {
    Between,
    NotBetween,
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
};
constexpr EnumNames<8> enum_names(RuleOperator) noexcept {
    return {"Between", "NotBetween", "Equal",          "NotEqual",
            "Greater", "Less",       "GreaterOrEqual", "LessOrEqual"};
}
static_assert(names_cover(RuleOperator::LessOrEqual));

// The name the file formats and the conditional-format code use for it.
using CfOperator = RuleOperator;

}  // namespace calvix::model
