// mcp/control_json.cpp — guarded JSON reading and reply writing of the
// control channel.
#include "mcp/control_json.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/json_parse.h"
#include "core/unicode.h"
#include "mcp/limits.h"
#include "mcp/reply_text.h"
#include "mcp/simple_json.h"

namespace calvix::mcp {

namespace {

// At most kMaxErrorText bytes of the reader's description, never ending
// inside a UTF-8 sequence.
std::string shortened(std::string text) {
    if (text.size() <= kMaxErrorText) return text;
    std::size_t cut = kMaxErrorText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "…";
}

}  // namespace

calvix::Expected<nlohmann::json, std::string> parse_control_json(std::string_view text) {
    // Most lines are plain enough for the quick reader, which gives up past
    // the nesting limit; the bounded reader reads the rest and words every
    // error (a syntax error, a number too large for a double, the limit).
    if (auto quick = read_simple_json(text)) return std::move(*quick);
    auto parsed = parse_json_within_depth(text);
    if (!parsed) return std::unexpected(shortened(std::move(parsed.error())));
    return parsed;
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
