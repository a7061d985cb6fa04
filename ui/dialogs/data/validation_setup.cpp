// ui/dialogs/data/validation_setup.cpp — the Data Validation dialog's typed
// state: taken from its values as they are set, written back to JSON only
// for an agent who looks and for the rule OK sends.
#include "ui/dialogs/data/validation_setup.h"

#include <array>
#include <utility>

namespace calvix::ui::dialogs {

namespace {

using ValidationKey = ValidationSetup::Key;

// Serves both directions, from key to enum when a value is taken or chosen and from enum to key
// when it is shown. The keys must stay equal to those in type_options, or an offered option would
// find no enum value.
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

// The keys match the options of the "errorStyle" row in validation_form.
constexpr ChoiceNames<ValidationErrorStyle, 3> kErrorStyles = {
    {{"stop", ValidationErrorStyle::Stop},
     {"warning", ValidationErrorStyle::Warning},
     {"information", ValidationErrorStyle::Information}}};

// A choice as the form reads it: a text it offers, none for another text,
// `otherwise` for a value that is no text. True when it fits.
template <class E, std::size_t N>
bool take_choice(const Json& v, const ChoiceNames<E, N>& names, std::optional<E> otherwise,
                 std::optional<E>& out) {
    // The result and the member can differ on purpose. With `otherwise` at Any, the text "list"
    // stores List and returns true, an unknown text stores none and returns false, and the number
    // 5 stores Any but also returns false, so the form has a type to work with while the key does
    // not count as held.
    out = v.is_string() ? choice_named(v, names) : otherwise;
    return v.is_string() && out.has_value();
}

// Pairs each text key with its member, so show, take and text share one list and a further text
// needs its entry only here, besides its key and member.
constexpr std::array<std::pair<ValidationKey, std::string ValidationSetup::*>, 6> kValidationTexts =
    {{{ValidationKey::Formula1, &ValidationSetup::formula1},
      {ValidationKey::Formula2, &ValidationSetup::formula2},
      {ValidationKey::InputTitle, &ValidationSetup::input_title},
      {ValidationKey::InputMessage, &ValidationSetup::input_message},
      {ValidationKey::ErrorTitle, &ValidationSetup::error_title},
      {ValidationKey::ErrorMessage, &ValidationSetup::error_message}}};

constexpr std::array<std::pair<ValidationKey, bool ValidationSetup::*>, 2> kValidationFlags = {
    {{ValidationKey::IgnoreBlank, &ValidationSetup::ignore_blank},
     {ValidationKey::Dropdown, &ValidationSetup::dropdown}}};

// A key's enum value doubles as its position in held_, and take, choice and set_choice cast that
// position back to a Key. The order of the enum and the order of the names in held_ therefore have
// to agree.
std::size_t index_of(ValidationKey key) {
    return static_cast<std::size_t>(key);
}

}  // namespace

std::string_view validation_type_key(std::optional<ValidationType> type) noexcept {
    return choice_name(type, kTypes);
}

std::string_view validation_operator_key(std::optional<ValidationOperator> op) noexcept {
    return choice_name(op, kOperators);
}

ValidationSetup::ValidationSetup(const Json& values) {
    take_present(*this, held_, values);
}

// True while the member stands for the key's value: after a fitting take or set_choice, or after
// edited. A value that does not fit turns it off again.
bool ValidationSetup::holds(Key key) const noexcept {
    return held_.test(index_of(key));
}

// Writes only the held keys and leaves the other entries of `shown` untouched. If "type" was set
// to the number 5, the member is Any but the key is not held, so the entry is not overwritten with
// "any".
void ValidationSetup::show(Json& shown) const {
    const auto put = [&](ValidationKey key, Json value) {
        if (holds(key)) shown[std::string(held_.name(index_of(key)))] = std::move(value);
    };
    put(ValidationKey::Type, validation_type_key(type));
    put(ValidationKey::Operator, validation_operator_key(op));
    put(ValidationKey::ErrorStyle, choice_name(error_style, kErrorStyles));
    for (const auto& [key, member] : kValidationTexts) put(key, this->*member);
    for (const auto& [key, member] : kValidationFlags) put(key, this->*member);
}

// Unknown keys are ignored. A known key matches exactly one of the branches and loops below, which
// stores the value and says whether it fits.
void ValidationSetup::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    const ValidationKey field = static_cast<Key>(*index);
    bool fits = false;
    if (field == ValidationKey::Type) fits = take_choice(v, kTypes, {ValidationType::Any}, type);
    if (field == ValidationKey::Operator)
        fits = take_choice(v, kOperators, {ValidationOperator::Between}, op);
    // Unlike the type and the comparison, the error style has no fallback: a value that is no text
    // leaves it empty.
    if (field == ValidationKey::ErrorStyle) fits = take_choice(v, kErrorStyles, {}, error_style);
    for (const auto& [k, member] : kValidationTexts)
        if (k == field) fits = take_form_text(v, this->*member);
    for (const auto& [k, member] : kValidationFlags)
        if (k == field) fits = take_form_flag(v, this->*member);
    // Set on failure too, so a misfit clears the mark an earlier good value left and show stops
    // writing the member over it.
    held_.set(*index, fits);
}

// Hands out the member itself, so the caller's edit changes the setup directly without passing
// through take; edited has to follow for the key to count as held. Null for an unknown key or one
// that is not a text.
std::string* ValidationSetup::text(std::string_view key) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (index)
        for (const auto& [k, member] : kValidationTexts)
            if (index_of(k) == *index) return &(this->*member);
    return nullptr;
}

// The same contract as text, for the two check boxes.
bool* ValidationSetup::flag(std::string_view key) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (index)
        for (const auto& [k, member] : kValidationFlags)
            if (index_of(k) == *index) return &(this->*member);
    return nullptr;
}

void ValidationSetup::edited(std::string_view key) {
    held_.set(key);
}

// No key of this dialog is numeric; formulas stay texts even for the whole and decimal types, so
// this is empty for every key and set_number does nothing.
std::optional<double> ValidationSetup::number(std::string_view) const {
    return std::nullopt;
}

void ValidationSetup::set_number(std::string_view, double) {}

// Goes by the held mark, not just the member: after "type" was set to 5 this returns an empty
// view, though the form is built for Any. Keys that are not choices give an empty view as well.
std::string_view ValidationSetup::choice(std::string_view key) const {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index || !held_.test(*index)) return {};
    switch (static_cast<Key>(*index)) {
        case ValidationKey::Type:
            return validation_type_key(type);
        case ValidationKey::Operator:
            return validation_operator_key(op);
        case ValidationKey::ErrorStyle:
            return choice_name(error_style, kErrorStyles);
        default:
            return {};
    }
}

// An option missing from the table empties the member and clears its held mark, so the old choice
// does not linger.
void ValidationSetup::set_choice(std::string_view key, std::string_view option) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    bool fits = false;
    switch (static_cast<Key>(*index)) {
        case ValidationKey::Type:
            type = choice_named(option, kTypes);
            fits = type.has_value();
            break;
        case ValidationKey::Operator:
            op = choice_named(option, kOperators);
            fits = op.has_value();
            break;
        case ValidationKey::ErrorStyle:
            error_style = choice_named(option, kErrorStyles);
            fits = error_style.has_value();
            break;
        default:
            // Returns before the mark is written, so a call with a text or flag key leaves that
            // key's held state alone.
            return;
    }
    held_.set(*index, fits);
}

}  // namespace calvix::ui::dialogs
