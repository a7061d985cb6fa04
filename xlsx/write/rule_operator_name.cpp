// xlsx/write/rule_operator_name.cpp — comparison operator names.
#include "xlsx/write/rule_operator_name.h"

#include <array>
#include <cstddef>

namespace calvix::xlsx {

// Uses the operator's numeric value as an index, so kNames must follow the enum's order; the
// modulo bounds the index, a value of 8 wrapping to 0.
std::string_view rule_operator_name(model::RuleOperator op) noexcept {
    static constexpr std::array<std::string_view, 8> kNames{
        "between",  "notBetween",         "equal",          "notEqual", "greaterThan",
        "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
    return kNames[static_cast<std::size_t>(op) % kNames.size()];
}

}  // namespace calvix::xlsx
