// mcp/control_json.cpp — guarded JSON reading and reply writing of the
// control channel.
#include "mcp/control_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "mcp/simple_json.h"

namespace calvix::mcp {

namespace {

// A syntax message may quote what it read last; a line of megabytes must not
// come back as a reply of megabytes.
constexpr std::size_t kMaxErrorText = 240;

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

std::expected<nlohmann::json, std::string> parse_control_json(std::string_view text) {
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

namespace {

using Json = nlohmann::json;

// The library's own text of a value: the reference for every byte written.
std::string library_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The reply text, written through a pointer into room made ahead, so that
// each byte is a store rather than a call.
class ReplyText {
  public:
    ReplyText() { text_.resize(2048); }
    // Room for `n` more bytes; the pointer to the first of them.
    char* room(std::size_t n) {
        if (used_ + n > text_.size()) grow(n);
        return text_.data() + used_;
    }
    void advance(std::size_t n) noexcept { used_ += n; }
    void put(char c) {
        *room(1) = c;
        ++used_;
    }
    void put(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    std::string take() {
        text_.resize(used_);
        return std::move(text_);
    }

  private:
    [[gnu::noinline]] void grow(std::size_t n) {
        text_.resize(std::max(text_.size() * 2, used_ + n));
    }

    std::string text_;
    std::size_t used_ = 0;
};

// What a byte asks of the writer: nothing, an escape (kEscaped) or a check
// of the UTF-8 around it (kNotAscii).
constexpr std::uint8_t kEscaped = 1;
constexpr std::uint8_t kNotAscii = 2;
constexpr std::array<std::uint8_t, 256> kByteNeeds = [] {
    std::array<std::uint8_t, 256> needs{};
    for (std::size_t c = 0; c < 0x20; ++c) needs[c] = kEscaped;
    needs['"'] = kEscaped;
    needs['\\'] = kEscaped;
    for (std::size_t c = 0x80; c < 0x100; ++c) needs[c] = kNotAscii;
    return needs;
}();

// A string whose bytes go out as they stand: no quote, backslash or control
// character, and well-formed UTF-8. Any other string (rare in replies) is
// written by the library, so escapes and replacements stay exactly its own.
void put_string(ReplyText& out, const std::string& text) {
    std::uint8_t needs = 0;
    for (const char byte : text) needs |= kByteNeeds[static_cast<unsigned char>(byte)];
    if ((needs & kEscaped) != 0 || ((needs & kNotAscii) != 0 && !is_valid_utf8(text))) {
        out.put(library_text(Json(text)));
        return;
    }
    char* at = out.room(text.size() + 2);
    *at = '"';
    std::memcpy(at + 1, text.data(), text.size());
    at[text.size() + 1] = '"';
    out.advance(text.size() + 2);
}

template <class Integer>
void put_integer(ReplyText& out, Integer value) {
    constexpr std::size_t kDigits = 24;
    char* at = out.room(kDigits);
    out.advance(static_cast<std::size_t>(std::to_chars(at, at + kDigits, value).ptr - at));
}

void put_value(ReplyText& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out.put('{');
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out.put(',');
                first = false;
                put_string(out, key);
                out.put(':');
                put_value(out, member);
            }
            out.put('}');
            return;
        }
        case Json::value_t::array: {
            out.put('[');
            bool first = true;
            for (const Json& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out.put(',');
                first = false;
                put_value(out, element);
            }
            out.put(']');
            return;
        }
        case Json::value_t::string:
            put_string(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::boolean:
            out.put(value.get<bool>() ? std::string_view("true") : std::string_view("false"));
            return;
        case Json::value_t::number_unsigned:
            put_integer(out, value.get<std::uint64_t>());
            return;
        case Json::value_t::number_integer:
            put_integer(out, value.get<std::int64_t>());
            return;
        case Json::value_t::number_float: {
            const double number = value.get<double>();
            if (!std::isfinite(number)) {
                out.put("null");
                return;
            }
            // The library's shortest-digits formatting, as its own writer
            // calls it (it needs at most 64 bytes).
            constexpr std::size_t kRoom = 64;
            char* at = out.room(kRoom);
            out.advance(
                static_cast<std::size_t>(nlohmann::detail::to_chars(at, at + kRoom, number) - at));
            return;
        }
        case Json::value_t::null:
            out.put("null");
            return;
        case Json::value_t::binary:
        case Json::value_t::discarded:
            break;
    }
    out.put(library_text(value));
}

}  // namespace

std::string serialise_reply(const nlohmann::json& reply) {
    // Written here rather than by the library's writer, which hands the text
    // over a character at a time; the bytes are the same.
    ReplyText out;
    put_value(out, reply);
    out.put('\n');
    return out.take();
}

}  // namespace calvix::mcp
