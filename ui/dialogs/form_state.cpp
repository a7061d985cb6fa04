// ui/dialogs/form_state.cpp — the generic form's typed state: taking a
// value by the field's kind, the JSON made of it, and the wiping of the
// password texts.
#include "ui/dialogs/form_state.h"

#include <openssl/crypto.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

// Whether a row of `kind` writes values of the type of `value`.
bool row_type(Kind kind, const Json& value) {
    // A whole number fails the Number test: 5 is kept as the integer it came as, while 5.0 counts
    // as the row's own type. Text, password and choice rows share the string test.
    switch (kind) {
        case Kind::Number:
            return value.is_number_float();
        case Kind::Check:
            return value.is_boolean();
        default:
            return value.is_string();
    }
}

// OPENSSL_cleanse is used because a plain memset of memory about to be freed may be optimised
// away. The text keeps its length and only its bytes change.
void cleanse(std::string& text) noexcept {
    OPENSSL_cleanse(text.data(), text.size());
}

}  // namespace

FormState::FormState(const std::vector<DialogField>& form, const Json& values) {
    // Room for the whole form up front means the slots don't move while they fill, so no short
    // password text is left behind in old storage.
    slots_.reserve(form.size());
    for (const DialogField& field : form) {
        // Notes and keyless fields get no slot, and of two fields with the same key the first
        // wins.
        if (field.kind == Kind::Note || field.key.empty() || slot(field.key)) continue;
        slots_.push_back(Slot{field.kind, field.key, Held::None, Value{}, Json()});
        if (!values.is_object()) continue;
        if (auto it = values.find(field.key); it != values.end()) take(field.key, *it);
    }
}

FormState::~FormState() {
    for (Slot& s : slots_)
        if (s.kind == Kind::Password) cleanse(s.value.text);
}

const FormState::Slot* FormState::slot(std::string_view key) const noexcept {
    for (const Slot& s : slots_)
        if (s.key == key) return &s;
    return nullptr;
}

FormState::Slot* FormState::slot(std::string_view key) noexcept {
    // The cast is allowed because this overload runs only on a non-const FormState.
    return const_cast<Slot*>(std::as_const(*this).slot(key));
}

bool FormState::holds(std::string_view key) const noexcept {
    const Slot* s = slot(key);
    return s && s->held != Held::None;
}

Json FormState::json_of(const Slot& s) {
    // An unheld slot also returns here, with the null that kept starts as.
    if (s.held != Held::Typed) return s.kept;
    switch (s.kind) {
        case Kind::Number:
            return Json(s.value.number);
        case Kind::Check:
            return Json(s.value.on);
        default:
            return Json(s.value.text);
    }
}

Json FormState::json(std::string_view key) const {
    const Slot* s = slot(key);
    return s ? json_of(*s) : Json();
}

// Overwrites or adds the held keys and leaves other members of `shown` as they are.
void FormState::show(Json& shown) const {
    if (!shown.is_object()) return;
    for (const Slot& s : slots_)
        if (s.held != Held::None) shown[s.key] = json_of(s);
}

void FormState::take(const std::string& key, const Json& value) {
    Slot* s = slot(key);
    if (!s) return;
    Value& v = s->value;
    switch (s->kind) {
        case Kind::Number:
            v.number = value.is_number() ? value.get<double>() : 0;
            break;
        case Kind::Check:
            take_form_flag(value, v.on);
            break;
        case Kind::Choice:
            v.text = value.is_string() ? value.get<std::string>() : std::string();
            break;
        default:
            // Wiped before the new text is assigned, since the assignment may free the old buffer
            // or leave its tail in place.
            if (s->kind == Kind::Password) cleanse(v.text);
            take_form_text(value, v.text);
            break;
    }
    // The drawn value is already set by now. An integer 5 in a Number row draws as 5.0 but is
    // Kept, so json() still gives 5.
    const bool typed = row_type(s->kind, value);
    s->held = typed ? Held::Typed : Held::Kept;
    s->kept = typed ? Json() : value;
}

// After writing through the pointer the caller must call edited(); until then a Kept value is
// still what json() returns.
std::string* FormState::text(std::string_view key) {
    Slot* s = slot(key);
    return s && (s->kind == Kind::Text || s->kind == Kind::Password) ? &s->value.text : nullptr;
}

bool* FormState::flag(std::string_view key) {
    Slot* s = slot(key);
    return s && s->kind == Kind::Check ? &s->value.on : nullptr;
}

void FormState::edited(std::string_view key) {
    if (Slot* s = slot(key)) {
        s->held = Held::Typed;
        s->kept = Json();
    }
}

std::optional<double> FormState::number(std::string_view key) const {
    const Slot* s = slot(key);
    if (!s || s->kind != Kind::Number || s->held == Held::None) return std::nullopt;
    // A kept null or string draws as 0 but is reported here as no number; a kept integer gives its
    // value.
    if (s->held == Held::Kept && !s->kept.is_number()) return std::nullopt;
    return s->value.number;
}

void FormState::set_number(std::string_view key, double number) {
    Slot* s = slot(key);
    if (!s || s->kind != Kind::Number) return;
    if (std::isfinite(number)) {
        s->value.number = number;
        edited(key);
        return;
    }
    // NaN and infinity end up as a held null: holds() is true, json() is null and number() is
    // empty.
    s->value.number = 0;
    s->held = Held::Kept;
    s->kept = Json();
}

std::string_view FormState::choice(std::string_view key) const {
    const Slot* s = slot(key);
    // The view points into the slot, so it lasts only until the choice's text next changes.
    return s && s->kind == Kind::Choice ? std::string_view(s->value.text) : std::string_view();
}

void FormState::set_choice(std::string_view key, std::string_view option) {
    Slot* s = slot(key);
    if (!s || s->kind != Kind::Choice) return;
    s->value.text = option;
    edited(key);
}

FormState* form_state_of(Dialog& dialog) noexcept {
    return dynamic_cast<FormState*>(dialog.typed_state.get());
}

Dialog with_form_state(Dialog dialog) {
    // `values` must not be null here, as it is dereferenced unchecked.
    dialog.typed_state = std::make_shared<FormState>(dialog.form, *dialog.values);
    return dialog;
}

}  // namespace calvix::ui::dialogs
