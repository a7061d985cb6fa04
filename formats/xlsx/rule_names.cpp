// formats/xlsx/rule_names.cpp — operator and validation-kind names of the file.
#include "formats/xlsx/rule_names.h"

#include <array>
#include <cstddef>
#include <utility>

#include "core/unicode.h"
#include "model/enum_text.h"

namespace calvix::xlsx {

namespace {

// Translates operator and validation-kind names of the file to enum values and back. One array per
// enum serves both directions: a name's position is its enumerator's index. Filter signs have a
// table of pairs, searched from either side, with equality as the case left out.
constexpr model::EnumNames<8> kOperatorNames{
    "between",  "notBetween",         "equal",          "notEqual", "greaterThan",
    "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
// Checks the count only; the names must also follow the order of the enumerators.
static_assert(kOperatorNames.size() == model::enum_count<model::RuleOperator>());

constexpr model::EnumNames<8> kKindNames{"none", "whole", "decimal",    "list",
                                         "date", "time",  "textLength", "custom"};
static_assert(kKindNames.size() == model::enum_count<model::ValidationKind>());

// (operator name, sign) of the custom AutoFilter conditions; equality has
// no entry because it is written without the attribute.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFilterSigns{{
    {"notEqual", "<>"},
    {"greaterThan", ">"},
    {"greaterThanOrEqual", ">="},
    {"lessThan", "<"},
    {"lessThanOrEqual", "<="},
}};

// The position of the match becomes the enumerator: "equal" is found at 2 and gives the operator
// of index 2.
template <typename E, std::size_t N>
std::optional<E> named(const model::EnumNames<N>& names, std::string_view name) noexcept {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view rule_operator_name(model::RuleOperator op) noexcept {
    // The remainder keeps the lookup inside the table: an index of 9 would read entry 1.
    return kOperatorNames[model::enum_index(op) % kOperatorNames.size()];
}

std::optional<model::RuleOperator> rule_operator_named(std::string_view name) noexcept {
    return named<model::RuleOperator>(kOperatorNames, name);
}

std::string_view validation_kind_name(model::ValidationKind kind) noexcept {
    return kKindNames[model::enum_index(kind) % kKindNames.size()];
}

std::optional<model::ValidationKind> validation_kind_named(std::string_view name) noexcept {
    return named<model::ValidationKind>(kKindNames, name);
}

std::string_view custom_filter_sign(std::optional<std::string_view> name) noexcept {
    if (name)
        for (const auto& [op, sign] : kFilterSigns)
            if (*name == op) return sign;
    return "=";
}

std::optional<std::string_view> custom_filter_operator(std::string_view sign) noexcept {
    // Trimming lets " >= " match; "=" finds no pair and gives none.
    const std::string_view trimmed = trim_white_space(sign);
    for (const auto& [op, s] : kFilterSigns)
        if (trimmed == s) return op;
    return std::nullopt;
}

}  // namespace calvix::xlsx
