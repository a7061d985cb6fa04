// ui/dialogs/form_fields.h — the row builders the catalogue's generic forms
// are written with, and the reading of an opening's string parameters.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs::form {

using Kind = DialogField::Kind;
using Options = std::vector<std::pair<std::string, std::string>>;

inline DialogField text(std::string key, std::string label) {
    return {Kind::Text, std::move(key), std::move(label)};
}
inline DialogField password(std::string key, std::string label) {
    return {Kind::Password, std::move(key), std::move(label)};
}
inline DialogField number(std::string key, std::string label) {
    return {Kind::Number, std::move(key), std::move(label)};
}
inline DialogField check(std::string key, std::string label) {
    return {Kind::Check, std::move(key), std::move(label)};
}
inline DialogField choice(std::string key, std::string label, Options options) {
    return {Kind::Choice, std::move(key), std::move(label), std::move(options)};
}
inline DialogField note(std::string text) {
    return {Kind::Note, {}, std::move(text)};
}

// params[key] when it is a string.
inline std::optional<std::string> string_param(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Copies params[key] into values[key] when params has that member.
inline void copy_param(const Json& params, const char* key, Json& values) {
    if (params.is_object() && params.contains(key)) values[key] = params[key];
}

}  // namespace calvix::ui::dialogs::form
