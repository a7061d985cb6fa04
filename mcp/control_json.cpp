// mcp/control_json.cpp — guarded JSON reading and reply writing of the
// control channel.
#include "mcp/control_json.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "mcp/limits.h"
#include "mcp/reply_text.h"
#include "mcp/simple_json.h"

namespace calvix::mcp {

namespace {

std::string describe_parse_error(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    // The library prefixes its own category ("[json.exception.parse_error.101] ").
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    if (text.size() > kMaxErrorText) {
        std::size_t cut = kMaxErrorText;
        // Never end inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        return std::string(text.substr(0, cut)) + "…";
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
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

calvix::Expected<nlohmann::json, std::string> parse_control_json(std::string_view text) {
    if (json_nesting_depth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        return std::unexpected("arrays and objects nest deeper than " +
                               std::to_string(kMaxJsonDepth) + " levels");
    }
    // Most lines are plain enough for the quick reader; the library reads
    // the rest and words every error.
    if (auto quick = read_simple_json(text)) return std::move(*quick);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number too large for a double ("1e400"),
        // which the library reports as out of range.
        return std::unexpected(describe_parse_error(error));
    }
}

bool is_valid_utf8(std::string_view text) noexcept {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Eight ASCII bytes at a time: request lines are mostly ASCII.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

std::string serialise_reply(const nlohmann::json& reply) {
    // Written here rather than by the library's writer, which hands the text
    // over a character at a time; the bytes are the same.
    ReplyText out;
    out.put_json(reply);
    out.put('\n');
    return out.take();
}

}  // namespace calvix::mcp
