// mcp/reply_text.cpp — the channel's JSON text writer, of JSON values and of
// cell values.
#include "mcp/reply_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/value.h"
#include "mcp/control_json.h"

namespace calvix::mcp {

namespace {

using Json = nlohmann::json;

// The library's own text of a value: the reference for every byte written.
std::string library_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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

template <class Integer>
void put_integer(ReplyText& out, Integer value) {
    constexpr std::size_t kDigits = 24;
    char* at = out.room(kDigits);
    out.advance(static_cast<std::size_t>(std::to_chars(at, at + kDigits, value).ptr - at));
}

}  // namespace

void ReplyText::grow(std::size_t n) {
    text_.resize(std::max(text_.size() * 2, used_ + n));
}

// A string whose bytes go out as they stand: no quote, backslash or control
// character, and well-formed UTF-8. Any other string (rare in replies) is
// written by the library, so escapes and replacements stay exactly its own.
void ReplyText::put_string(std::string_view text) {
    std::uint8_t needs = 0;
    for (const char byte : text) needs |= kByteNeeds[static_cast<unsigned char>(byte)];
    if ((needs & kEscaped) != 0 || ((needs & kNotAscii) != 0 && !is_valid_utf8(text))) {
        put(library_text(Json(std::string(text))));
        return;
    }
    char* at = room(text.size() + 2);
    *at = '"';
    std::memcpy(at + 1, text.data(), text.size());
    at[text.size() + 1] = '"';
    advance(text.size() + 2);
}

void ReplyText::put_number(double number) {
    if (!std::isfinite(number)) {
        put("null");
        return;
    }
    // The library's shortest-digits formatting, as its own writer calls it
    // (it needs at most 64 bytes).
    constexpr std::size_t kRoom = 64;
    char* at = room(kRoom);
    advance(static_cast<std::size_t>(nlohmann::detail::to_chars(at, at + kRoom, number) - at));
}

void ReplyText::put_value(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            break;
        case ValueKind::Number:
            put_number(value.as_number());
            return;
        case ValueKind::Bool:
            put(value.as_bool() ? std::string_view("true") : std::string_view("false"));
            return;
        case ValueKind::Text:
            put_string(value.as_text());
            return;
        case ValueKind::Error:
            put(R"({"error":)");
            put_string(error_literal(value.as_error()));
            put('}');
            return;
        case ValueKind::Array: {
            const Array& array = value.as_array();
            put('[');
            for (std::size_t r = 0; r < array.rows; ++r) {
                put(r == 0 ? std::string_view("[") : std::string_view(",["));
                for (std::size_t c = 0; c < array.cols; ++c) {
                    if (c != 0) put(',');
                    const std::size_t at = r * array.cols + c;
                    if (at < array.data.size())
                        put_value(array.data[at]);
                    else
                        put("null");
                }
                put(']');
            }
            put(']');
            return;
        }
    }
    put("null");
}

void ReplyText::put_json(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            put('{');
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) put(',');
                first = false;
                put_string(key);
                put(':');
                put_json(member);
            }
            put('}');
            return;
        }
        case Json::value_t::array: {
            put('[');
            bool first = true;
            for (const Json& element : value.get_ref<const Json::array_t&>()) {
                if (!first) put(',');
                first = false;
                put_json(element);
            }
            put(']');
            return;
        }
        case Json::value_t::string:
            put_string(value.get_ref<const std::string&>());
            return;
        case Json::value_t::boolean:
            put(value.get<bool>() ? std::string_view("true") : std::string_view("false"));
            return;
        case Json::value_t::number_unsigned:
            put_integer(*this, value.get<std::uint64_t>());
            return;
        case Json::value_t::number_integer:
            put_integer(*this, value.get<std::int64_t>());
            return;
        case Json::value_t::number_float:
            put_number(value.get<double>());
            return;
        case Json::value_t::null:
            put("null");
            return;
        case Json::value_t::binary:
        case Json::value_t::discarded:
            break;
    }
    put(library_text(value));
}

}  // namespace calvix::mcp
