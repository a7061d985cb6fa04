// mcp/control_json.h — reading one line of the control channel as JSON, with
// the nesting limit every reader of the channel applies, and writing a reply
// the way the channel writes them all.
//
// A peer decides what it sends; the depth limit keeps a line of a few
// kilobytes of brackets from becoming a tree deep enough to hurt whoever walks
// it later. The check runs on the text before the JSON library builds
// anything.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "mcp/limits.h"

namespace calvix::mcp {

// Parses `text` as one JSON value. The error is a short description of the
// fault (the JSON reader's syntax message, or the nesting limit), at most a
// few hundred bytes whatever the line held.
[[nodiscard]] calvix::Expected<nlohmann::json, std::string> parse_control_json(
    std::string_view text);

// True when every byte sequence of `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text) noexcept;

// The reply as the channel writes it: compact JSON, object members in
// ascending byte order of their keys, non-ASCII as UTF-8 (bytes that are not
// UTF-8 become U+FFFD), then one line feed.
std::string serialise_reply(const nlohmann::json& reply);

}  // namespace calvix::mcp
