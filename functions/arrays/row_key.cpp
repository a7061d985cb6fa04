// functions/arrays/row_key.cpp — building key texts.
#include "functions/arrays/row_key.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "core/unicode.h"
#include "functions/information/error_type.h"

namespace calvix::functions {

namespace {

// The largest 64-bit number has 20 digits, so the buffer always suffices and `ec` needs no check.
void append_decimal(std::string& out, std::uint64_t n) {
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    out.append(digits.data(), end);
}

// "<length>:<tag><body>".
void append_piece(std::string& out, char tag, std::string_view body) {
    // The length counts the tag as well: the body "true" gives 5:btrue.
    append_decimal(out, body.size() + 1);
    out += ':';
    out += tag;
    out += body;
}

// Lowercasing beyond ASCII can change the number of bytes, so one such byte sends the whole text
// through lowercase_full, and the length is taken from its result. Both paths must write the same
// form, or equal texts would get different keys.
void append_text_piece(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            append_piece(out, 't', lowercase_full(text));
            return;
        }
    }
    // ASCII lowercases byte for byte: write the piece in place.
    append_decimal(out, text.size() + 1);
    out += ":t";
    for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

void append_row_key(std::string& key, const Value& value) {
    const Value* v = &value;
    // Follows first elements down through nested arrays until a plain value or an empty array is
    // reached.
    while (v->is_array()) {
        const Array& a = v->as_array();
        if (a.data.empty()) {
            append_piece(key, 'e', {});
            return;
        }
        v = &a.data.front();
    }
    switch (v->kind()) {
        case ValueKind::Number: {
            // -0 compares equal to 0 and is replaced by +0, since their bit patterns differ. NaN
            // fails the comparison and keeps its own bits.
            const double x = v->as_number() == 0.0 ? 0.0 : v->as_number();
            std::array<char, 24> digits{};
            const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                 std::bit_cast<std::uint64_t>(x));
            append_piece(key, 'n', std::string_view(digits.data(), end));
            return;
        }
        case ValueKind::Text:
            append_text_piece(key, v->as_text());
            return;
        case ValueKind::Bool:
            append_piece(key, 'b', v->as_bool() ? "true" : "false");
            return;
        case ValueKind::Error: {
            std::array<char, 8> digits{};
            const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                 error_type_code(v->as_error()));
            append_piece(key, 'x', std::string_view(digits.data(), end));
            return;
        }
        // The loop above has already resolved arrays, so only blanks arrive here; the Array case
        // completes the switch.
        case ValueKind::Empty:
        case ValueKind::Array:
            append_piece(key, 'e', {});
            return;
    }
}

// The tuple ("a", "b") gives 2:ta2:tb and ("ab") gives 3:tab, so moving a boundary changes the
// key. An empty tuple gives an empty text.
std::string row_key(std::span<const Value> values) {
    std::string key;
    for (const Value& v : values) append_row_key(key, v);
    return key;
}

}  // namespace calvix::functions
