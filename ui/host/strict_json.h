// ui/host/strict_json.h — reading a settings file's text as one JSON value
// with the strict rules the settings files keep: UTF-8 only, no byte-order
// mark, nothing but white space after the value, no key twice in an object,
// and at most 128 levels of nesting.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "ui/limits.h"

namespace calvix::ui {

// Fills `out` and gives true, or gives false with the reason in `error`.
bool parse_strict_json(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace calvix::ui
