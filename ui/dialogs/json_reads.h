// ui/dialogs/json_reads.h — the reads the dialog bodies make of their values
// and of the records commands answer: a member that is missing or of
// another kind counts as the fallback.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace calvix::ui::dialogs {

// The member's text when `object` is an object holding a string there.
inline std::string json_text(const nlohmann::json& object, const char* key,
                             std::string_view fallback = {}) {
    if (object.is_object())
        if (auto it = object.find(key); it != object.end() && it->is_string())
            return it->get<std::string>();
    return std::string(fallback);
}

// The member's value when it is a boolean.
inline bool json_flag(const nlohmann::json& object, const char* key, bool fallback = false) {
    if (object.is_object())
        if (auto it = object.find(key); it != object.end() && it->is_boolean())
            return it->get<bool>();
    return fallback;
}

}  // namespace calvix::ui::dialogs
