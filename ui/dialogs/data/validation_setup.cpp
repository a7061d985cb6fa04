// ui/dialogs/data/validation_setup.cpp — the Data Validation dialog's typed
// state: taken from its values as they are set, written back to JSON only
// for an agent who looks and for the rule OK sends.
#include "ui/dialogs/data/validation_setup.h"

namespace calvix::ui::dialogs {

namespace {

using Key = ValidationSetup::Key;

constexpr ChoiceNames<ValidationType, 8> kTypes = {{{"any", ValidationType::Any},
                                                    {"whole", ValidationType::Whole},
                                                    {"decimal", ValidationType::Decimal},
                                                    {"list", ValidationType::List},
                                                    {"date", ValidationType::Date},
                                                    {"time", ValidationType::Time},
                                                    {"textLength", ValidationType::TextLength},
                                                    {"custom", ValidationType::Custom}}};

constexpr ChoiceNames<ValidationOperator, 8> kOperators = {
    {{"between", ValidationOperator::Between},
     {"notBetween", ValidationOperator::NotBetween},
     {"equal", ValidationOperator::Equal},
     {"notEqual", ValidationOperator::NotEqual},
     {"greater", ValidationOperator::Greater},
     {"less", ValidationOperator::Less},
     {"greaterOrEqual", ValidationOperator::GreaterOrEqual},
     {"lessOrEqual", ValidationOperator::LessOrEqual}}};

constexpr ChoiceNames<ValidationErrorStyle, 3> kErrorStyles = {
    {{"stop", ValidationErrorStyle::Stop},
     {"warning", ValidationErrorStyle::Warning},
     {"information", ValidationErrorStyle::Information}}};

// A choice as the form reads it: a text it offers, none for another text,
// `otherwise` for a value that is no text. True when it fits.
template <class E, std::size_t N>
bool take_choice(const Json& v, const ChoiceNames<E, N>& names, std::optional<E> otherwise,
                 std::optional<E>& out) {
    out = v.is_string() ? choice_named(v.get_ref<const std::string&>(), names) : otherwise;
    return v.is_string() && out.has_value();
}

// A text as its box shows it: a string as it stands, nothing for null, any
// other value as its JSON text. True when it fits.
bool take_text(const Json& v, std::string& out) {
    out = v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
    return v.is_string();
}

}  // namespace

std::string_view validation_type_key(std::optional<ValidationType> type) noexcept {
    return choice_name(type, kTypes);
}

std::string_view validation_operator_key(std::optional<ValidationOperator> op) noexcept {
    return choice_name(op, kOperators);
}

ValidationSetup::ValidationSetup(const Json& values) {
    if (!values.is_object()) return;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (auto it = values.find(held_.name(i)); it != values.end())
            take(std::string(held_.name(i)), *it);
}

bool ValidationSetup::holds(Key key) const noexcept {
    return held_.test(static_cast<std::size_t>(key));
}

void ValidationSetup::show(Json& shown) const {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (!held_.test(i)) continue;
        const std::string key(held_.name(i));
        switch (static_cast<Key>(i)) {
            case Key::Type:
                shown[key] = validation_type_key(type);
                break;
            case Key::Operator:
                shown[key] = validation_operator_key(op);
                break;
            case Key::ErrorStyle:
                shown[key] = choice_name(error_style, kErrorStyles);
                break;
            case Key::IgnoreBlank:
                shown[key] = ignore_blank;
                break;
            case Key::Dropdown:
                shown[key] = dropdown;
                break;
            case Key::Formula1:
                shown[key] = formula1;
                break;
            case Key::Formula2:
                shown[key] = formula2;
                break;
            case Key::InputTitle:
                shown[key] = input_title;
                break;
            case Key::InputMessage:
                shown[key] = input_message;
                break;
            case Key::ErrorTitle:
                shown[key] = error_title;
                break;
            case Key::ErrorMessage:
                shown[key] = error_message;
                break;
        }
    }
}

void ValidationSetup::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    bool fits = false;
    switch (static_cast<Key>(*index)) {
        case Key::Type:
            fits = take_choice(v, kTypes, {ValidationType::Any}, type);
            break;
        case Key::Operator:
            fits = take_choice(v, kOperators, {ValidationOperator::Between}, op);
            break;
        case Key::ErrorStyle:
            fits = take_choice(v, kErrorStyles, {}, error_style);
            break;
        case Key::IgnoreBlank:
            fits = v.is_boolean();
            ignore_blank = v == true;
            break;
        case Key::Dropdown:
            fits = v.is_boolean();
            dropdown = v == true;
            break;
        case Key::Formula1:
            fits = take_text(v, formula1);
            break;
        case Key::Formula2:
            fits = take_text(v, formula2);
            break;
        case Key::InputTitle:
            fits = take_text(v, input_title);
            break;
        case Key::InputMessage:
            fits = take_text(v, input_message);
            break;
        case Key::ErrorTitle:
            fits = take_text(v, error_title);
            break;
        case Key::ErrorMessage:
            fits = take_text(v, error_message);
            break;
    }
    held_.set(*index, fits);
}

}  // namespace calvix::ui::dialogs
