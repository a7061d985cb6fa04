// formats/xlsx/rule_names.h — the file's names of comparison operators (data
// validations, cellIs conditional formats and custom AutoFilter conditions)
// and of validation kinds, one table each for the reader and the writer.
#pragma once

#include <optional>
#include <string_view>

#include "model/rules/data_validation.h"
#include "model/rules/rule_operator.h"

namespace calvix::xlsx {

// "between", "notBetween", "equal", "notEqual", "greaterThan", "lessThan",
// "greaterThanOrEqual", "lessThanOrEqual".
std::string_view rule_operator_name(model::RuleOperator op) noexcept;
// The operator of exactly that name (case-sensitive); none for any other text.
std::optional<model::RuleOperator> rule_operator_named(std::string_view name) noexcept;

// "none", "whole", "decimal", "list", "date", "time", "textLength", "custom".
std::string_view validation_kind_name(model::ValidationKind kind) noexcept;
// The kind of exactly that name (case-sensitive); none for any other text.
std::optional<model::ValidationKind> validation_kind_named(std::string_view name) noexcept;

// The comparison sign of a customFilter `operator` name: "<>" for notEqual,
// ">", ">=", "<", "<=" for greaterThan, greaterThanOrEqual, lessThan,
// lessThanOrEqual; "=" for equal, any other text or none.
std::string_view custom_filter_sign(std::optional<std::string_view> name) noexcept;
// The `operator` name of a sign (surrounding white space ignored); none for
// "=" and for any sign the format has no name for, which are written without
// the attribute.
std::optional<std::string_view> custom_filter_operator(std::string_view sign) noexcept;

}  // namespace calvix::xlsx
