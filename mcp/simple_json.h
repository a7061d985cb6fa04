// mcp/simple_json.h — a quick reader for the JSON most request lines hold:
// objects, arrays, strings without escapes, plain numbers, true, false and
// null.
//
// It gives the value the JSON library would give for the same text, or
// nothing when the text holds anything else (an escape, a number it cannot
// read exactly as the library does, a syntax error, nesting deeper than the
// channel's limit): the library then reads the text and words any error.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace calvix::mcp {

std::optional<nlohmann::json> read_simple_json(std::string_view text);

}  // namespace calvix::mcp
