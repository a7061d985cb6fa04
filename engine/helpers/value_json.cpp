// engine/helpers/value_json.cpp — cell values as JSON.
#include "engine/helpers/value_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/helpers/small_lists.h"

namespace calvix::engine {

nlohmann::json value_to_json(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            break;
        case ValueKind::Number:
            if (std::isfinite(value.as_number())) return value.as_number();
            break;
        case ValueKind::Text:
            return std::string(value.as_text());
        case ValueKind::Bool:
            return value.as_bool();
        case ValueKind::Error:
            return nlohmann::json{{"error", std::string(error_literal(value.as_error()))}};
        case ValueKind::Array:
            return array_to_json(value.as_array(), value_to_json);
    }
    return nullptr;
}

}  // namespace calvix::engine
