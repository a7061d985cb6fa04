// model/rules/data_validation.h — Validation: a data-validation rule over ranges of
// a sheet, with its input message and error alert.
//
// `f1` and `f2` are kept as entered or read (formula or value text; for a
// List rule `f1` is the list source) and evaluated where the rule is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"
#include "model/rules/rule_operator.h"

namespace calvix::model {

// What an entry must be.
enum class ValidationKind : std::uint8_t {
    Any,
    Whole,
    Decimal,
    List,
    Date,
    Time,
    TextLength,
    Custom
};
constexpr EnumNames<8> enum_names(ValidationKind) noexcept {
    return {"Any", "Whole", "Decimal", "List", "Date", "Time", "TextLength", "Custom"};
}
static_assert(names_cover(ValidationKind::Custom));

// The kind of error alert.
enum class ErrorStyle : std::uint8_t { Stop, Warning, Information };
constexpr EnumNames<3> enum_names(ErrorStyle) noexcept {
    return {"Stop", "Warning", "Information"};
}
static_assert(names_cover(ErrorStyle::Information));

// A default-constructed rule holds zeros, empty texts and first variants;
// the validation commands fill in every field.
struct Validation {
    std::vector<RangeRef> ranges;  // the cells the rule applies to
    ValidationKind kind = ValidationKind::Any;
    RuleOperator op = RuleOperator::Between;
    std::string f1;                 // first formula or value; a List's source
    std::optional<std::string> f2;  // second operand of Between and NotBetween
    bool allow_blank = false;
    bool in_cell_dropdown = false;
    std::string input_title;
    std::string input_message;
    bool show_input = false;
    std::string error_title;
    std::string error_message;
    ErrorStyle error_style = ErrorStyle::Stop;
    bool show_error = false;

    friend bool operator==(const Validation&, const Validation&) = default;
};

}  // namespace calvix::model
