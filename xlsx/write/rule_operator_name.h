// xlsx/write/rule_operator_name.h — the file's name of a comparison operator,
// shared by data validations and `cellIs` conditional formats.
#pragma once

#include <string_view>

#include "model/rules/rule_operator.h"

namespace calvix::xlsx {

// "between", "notBetween", "equal", "notEqual", "greaterThan", "lessThan",
// "greaterThanOrEqual", "lessThanOrEqual".
std::string_view rule_operator_name(model::RuleOperator op) noexcept;

}  // namespace calvix::xlsx
