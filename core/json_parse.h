// core/json_parse.h — reading JSON text that comes from outside the program
// (a file, a stored macro, the control channel, a downloaded feed, text a
// person types) with the nesting limit every such reader applies.
//
// The limit is checked on the text before the JSON library builds anything:
// the library's own parser keeps a stack of its own, but copying, comparing
// and writing a value recurse once per level, so a few kilobytes of brackets
// would otherwise become a tree deep enough to overflow the stack of whoever
// walks it later.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/limits.h"

namespace calvix {

// The deepest nesting of arrays and objects in `text`, counted outside
// strings, stopping as soon as it passes `limit` (then limit + 1). For text
// that is valid JSON this is the depth of the value it holds.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit) noexcept;

// Parses `text` as one JSON value whose arrays and objects nest at most
// `max_depth` deep (the outermost counting as 1). The error is a sentence:
// the nesting limit, or the JSON library's description of the fault without
// its category prefix (a syntax error, or a number beyond a double's range).
[[nodiscard]] calvix::Expected<nlohmann::json, std::string> parse_json_within_depth(
    std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace calvix
