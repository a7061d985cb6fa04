// core/json_value.cpp — JsonValue: sharing, equality and the compact-text
// size, walked without recursion.
#include "core/json_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/small_vector.h"
#include "core/unicode.h"

namespace calvix {

namespace {

using Json = nlohmann::json;

// How many bytes the JSON library writes for one ASCII byte inside a string.
constexpr std::uint64_t escaped_ascii_size(unsigned char byte) noexcept {
    switch (byte) {
        case '"':
        case '\\':
        case '\b':
        case '\f':
        case '\n':
        case '\r':
        case '\t':
            return 2;
        default:
            return byte < 0x20 ? 6 : 1;  // other control characters as \u00XX
    }
}

// Commas between n elements, and the brackets or braces around them.
constexpr std::uint64_t container_punctuation(std::size_t n) noexcept {
    return 2 + (n == 0 ? 0 : n - 1);
}

void add(JsonTextSize& total, const JsonTextSize& part) noexcept {
    total.bytes += part.bytes;
    total.chars += part.chars;
}

void add_ascii(JsonTextSize& total, std::uint64_t n) noexcept {
    total.bytes += n;
    total.chars += n;
}

// The length of an integer's decimal text.
template <class Int>
std::uint64_t integer_text_size(Int n) noexcept {
    std::uint64_t size = 1;
    // Negative values count their sign; dividing keeps the most negative
    // value from overflowing.
    if (n < 0) ++size;
    while (n / 10 != 0) {
        n /= 10;
        ++size;
    }
    return size;
}

// The length of the text the library prints for a null, boolean or number,
// without printing it where it can be counted: printing builds a serializer
// and an output buffer for a few bytes, on every journal entry.
std::uint64_t scalar_text_size(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return 4;
        case Json::value_t::boolean:
            return value.get<bool>() ? 4 : 5;
        case Json::value_t::number_integer:
            return integer_text_size(value.get<Json::number_integer_t>());
        case Json::value_t::number_unsigned:
            return integer_text_size(value.get<Json::number_unsigned_t>());
        case Json::value_t::number_float: {
            const double x = value.get<double>();
            if (!std::isfinite(x)) return 4;  // printed as null
            // The very routine the library prints doubles with.
            std::array<char, 64> buf;
            return static_cast<std::uint64_t>(
                nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), x) - buf.data());
        }
        default:
            return value.dump().size();
    }
}

}  // namespace

JsonTextSize json_string_size(std::string_view text) noexcept {
    JsonTextSize size{2, 2};  // the quotes
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            add_ascii(size, escaped_ascii_size(byte));
            ++pos;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, pos);
        size.bytes += c.valid ? c.length : 3;  // an invalid byte is written as U+FFFD
        size.chars += 1;
        pos += c.length;
    }
    return size;
}

JsonValue::JsonValue(nlohmann::json value) {
    if (!value.is_null()) rep_ = std::make_shared<const Json>(std::move(value));
}

const nlohmann::json& JsonValue::get() const noexcept {
    static const Json null_value;  // immutable, shared by every null JsonValue
    return rep_ ? *rep_ : null_value;
}

JsonTextSize json_compact_size(const Json& root) {
    JsonTextSize size;
    // Small parameters (most commands') fit the inline room: no allocation.
    SmallVector<const Json*, 16> pending;
    pending.push_back(&root);
    while (!pending.empty()) {
        const Json& value = *pending.back();
        pending.pop_back();
        switch (value.type()) {
            case Json::value_t::array:
                add_ascii(size, container_punctuation(value.size()));
                for (const Json& element : value) pending.push_back(&element);
                break;
            case Json::value_t::object:
                add_ascii(size, container_punctuation(value.size()));
                for (const auto& [key, element] : value.items()) {
                    add(size, json_string_size(key));
                    add_ascii(size, 1);  // the colon
                    pending.push_back(&element);
                }
                break;
            case Json::value_t::string:
                add(size, json_string_size(value.get_ref<const std::string&>()));
                break;
            default:  // null, booleans, numbers: ASCII text of their own, never nested
                add_ascii(size, scalar_text_size(value));
                break;
        }
    }
    return size;
}

std::size_t json_depth(const Json& root) {
    std::size_t deepest = 0;
    // Each container waiting to be looked in, with the depth it stands at.
    struct Pending {
        const Json* value;
        std::size_t depth;
    };
    SmallVector<Pending, 16> pending;
    if (root.is_structured()) pending.push_back({&root, 1});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, next.depth);
        for (const Json& element : *next.value)
            if (element.is_structured()) pending.push_back({&element, next.depth + 1});
    }
    return deepest;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.same(b)) return true;
    std::vector<std::pair<const Json*, const Json*>> pending{{&a.get(), &b.get()}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->is_array() && y->is_array()) {
            if (x->size() != y->size()) return false;
            for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
        } else if (x->is_object() && y->is_object()) {
            if (x->size() != y->size()) return false;
            // Objects keep their keys sorted, so equal objects list them alike.
            for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
                if (i.key() != j.key()) return false;
                pending.emplace_back(&i.value(), &j.value());
            }
        } else if (x->is_structured() || y->is_structured()) {
            return false;
        } else if (*x != *y) {
            return false;
        }
    }
    return true;
}

}  // namespace calvix
