// ui/dialogs/data/validation_setup.h — ValidationSetup: the Data Validation
// dialog's state, typed: what the rule allows, its comparison and error
// style as the rule's own enums, the two flags and the formula and message
// texts.
//
// The generic form's rows draw and edit the state itself; an agent's value
// reaches it through `take`. A field holds its key's value only while that
// value has the field's type: a value of another kind is refused by the
// field and kept by the values, so OK sends it as it stands for the command
// to judge. The body rebuilds the form only when the allowed type or the
// comparison changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/rules/data_validation.h"
#include "ui/app_state/dialog.h"
#include "ui/dialogs/form_row_state.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

using ValidationType = model::ValidationKind;
using ValidationOperator = model::RuleOperator;
using ValidationErrorStyle = model::ErrorStyle;

class ValidationSetup final : public TypedDialogState, public FormRowState {
  public:
    enum class Key : std::uint8_t {
        Type,
        Operator,
        ErrorStyle,
        IgnoreBlank,
        Dropdown,
        Formula1,
        Formula2,
        InputTitle,
        InputMessage,
        ErrorTitle,
        ErrorMessage,
    };

    // Takes every key of `values` that is a field's.
    explicit ValidationSetup(const Json& values);

    // None for a text the dialog does not offer; a value that is no text
    // counts as Any, as the form reads it.
    std::optional<ValidationType> type = ValidationType::Any;
    // None for a text the dialog does not offer; a value that is no text
    // counts as Between.
    std::optional<ValidationOperator> op = ValidationOperator::Between;
    std::optional<ValidationErrorStyle> error_style;
    bool ignore_blank = false;
    bool dropdown = false;
    std::string formula1;
    std::string formula2;
    std::string input_title;
    std::string input_message;
    std::string error_title;
    std::string error_message;

    // Whether the field of `key` holds the key's value.
    bool holds(Key key) const noexcept;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

    // A choice shows its option while its field holds the key's value; no
    // field of the dialog is a number, so no key has one.
    std::string* text(std::string_view key) override;
    bool* flag(std::string_view key) override;
    void edited(std::string_view key) override;
    std::optional<double> number(std::string_view key) const override;
    void set_number(std::string_view key, double number) override;
    std::string_view choice(std::string_view key) const override;
    void set_choice(std::string_view key, std::string_view option) override;

  private:
    KeyFlags<11> held_{{"type", "operator", "errorStyle", "ignoreBlank", "dropdown", "formula1",
                        "formula2", "inputTitle", "inputMessage", "errorTitle", "errorMessage"},
                       false};
};

// The type's and the comparison's texts in the values ("textLength",
// "greaterOrEqual", …); the empty text for none.
std::string_view validation_type_key(std::optional<ValidationType> type) noexcept;
std::string_view validation_operator_key(std::optional<ValidationOperator> op) noexcept;

}  // namespace calvix::ui::dialogs
