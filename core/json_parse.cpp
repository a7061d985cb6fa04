// core/json_parse.cpp — the nesting scan and the bounded parse of outside
// JSON text.
#include "core/json_parse.h"

#include <nlohmann/json.hpp>

namespace calvix {

namespace {

// Scans the text's bracket depth in one loop without recursion, and only text within the limit
// reaches the JSON library. Exceptions the library throws come back as error strings, trimmed here
// of their bracketed prefix.
std::string describe_parse_error(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    // The library prefixes its own category ("[json.exception.parse_error.101] ").
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

}  // namespace

std::size_t json_nesting_depth(std::string_view text, std::size_t limit) noexcept {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                in_string = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // Depth grows by one at a time, so the first excess is exactly limit + 1: with
                    // limit 2, "[[[" returns 3 and the rest goes unread.
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                // The scan also meets malformed text; a stray closer at depth 0 must not wrap the
                // unsigned count. "]][" gives 1.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

calvix::Expected<nlohmann::json, std::string> parse_json_within_depth(std::string_view text,
                                                                      std::size_t max_depth) {
    // Runs before any syntax check, so text both too deep and malformed reports the nesting limit.
    if (json_nesting_depth(text, max_depth) > max_depth) {
        return std::unexpected("arrays and objects nest deeper than " + std::to_string(max_depth) +
                               " levels");
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(describe_parse_error(error));
    }
}

}  // namespace calvix
