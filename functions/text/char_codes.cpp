// functions/text/char_codes.cpp — CHAR, CODE, UNICHAR and UNICODE.
#include "functions/text/char_codes.h"

#include <array>
#include <cmath>
#include <string>

#include "core/unicode.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Both ends of the range are inclusive. These code points are halves of UTF-16 pairs, not
// characters, and have no valid UTF-8 form, so fn_unichar turns them away before one_char encodes
// anything.
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

// The whole number of a code argument, truncated; NaN stays NaN.
[[nodiscard]] calvix::Expected<double, ErrorKind> code_number(Args args) {
    auto number = arg_number(args, 0);
    if (!number) return std::unexpected(number.error());
    // Callers test their range after this truncation, so 255.9 counts as 255 and is accepted by
    // CHAR, while 0.9 becomes 0 and is refused.
    return std::trunc(*number);
}

// The first character of the text argument; an empty text is #VALUE!.
[[nodiscard]] calvix::Expected<char32_t, ErrorKind> first_char(Args args) {
    auto text = read_text(args, 0);
    if (!text) return std::unexpected(text.error());
    const std::string_view t = text->view();
    // There has to be a character at position 0 before next_code_point reads one.
    if (t.empty()) return std::unexpected(ErrorKind::Value);
    std::size_t pos = 0;
    return next_code_point(t, pos);
}

Value one_char(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return Value::text_from_string(std::move(out));
}

}  // namespace

char32_t windows_1252_char(unsigned char byte) noexcept {
    // Only 0x80 to 0x9F need the table, so byte 0x80 gives entry 0, U+20AC. Elsewhere the code
    // page agrees with Latin-1 and the byte is the code point.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

std::optional<unsigned char> windows_1252_byte(char32_t c) noexcept {
    // U+0080 to U+009F are left out here on purpose: the table holds just five of them, so U+0081
    // is found below as byte 0x81 while U+0080 has no byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // The index is the distance from 0x80: U+2122 stands at index 25, which gives byte 0x99.
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

Value fn_char(Args args, EvalContext&) {
    auto x = code_number(args);
    if (!x) return Value::error(x.error());
    // NaN needs its own test because it compares false with both bounds. The check must precede
    // the cast, since converting a double that does not fit the integer type is undefined.
    if (std::isnan(*x) || *x < 1 || *x > 255) return Value::error(ErrorKind::Value);
    return one_char(windows_1252_char(static_cast<unsigned char>(*x)));
}

Value fn_code(Args args, EvalContext&) {
    auto c = first_char(args);
    if (!c) return Value::error(c.error());
    // The fallback '?' is 63, so a character outside the code page and a real question mark give
    // the same result.
    return Value::number(windows_1252_byte(*c).value_or('?'));
}

Value fn_unichar(Args args, EvalContext&) {
    auto x = code_number(args);
    if (!x) return Value::error(x.error());
    // As in fn_char, NaN and out-of-range numbers must be gone before the conversion to char32_t.
    if (std::isnan(*x) || *x < 1 || *x > kMaxCodePoint) return Value::error(ErrorKind::Value);
    const auto c = static_cast<char32_t>(*x);
    // A surrogate lies inside the accepted range, so it needs this separate test, and it reports a
    // different error from a number out of range.
    if (c >= kFirstSurrogate && c <= kLastSurrogate) return Value::error(ErrorKind::NA);
    return one_char(c);
}

Value fn_unicode(Args args, EvalContext&) {
    auto c = first_char(args);
    if (!c) return Value::error(c.error());
    // A double holds every char32_t value exactly, so no code point is rounded.
    return Value::number(static_cast<double>(*c));
}

}  // namespace calvix::functions
