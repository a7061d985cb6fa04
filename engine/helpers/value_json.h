// engine/helpers/value_json.h — a cell value as command results show it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/value.h"

namespace calvix::engine {

// Empty → null; a number (null when not finite); a text; a boolean; an error
// → {"error": its literal}; an array → one array per row of converted values.
nlohmann::json value_to_json(const Value& value);

}  // namespace calvix::engine
