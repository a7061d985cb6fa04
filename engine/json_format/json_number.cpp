// engine/json_format/json_number.cpp — number text of the JSON workbook file.
#include "engine/json_format/json_number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace calvix::engine {

namespace {

char* put_chars(char* out, const char* text, std::size_t size) noexcept {
    std::memcpy(out, text, size);
    return out + size;
}

char* put_zeros(char* out, std::size_t count) noexcept {
    std::memset(out, '0', count);
    return out + count;
}

// Lays out the shortest scientific digits that <charconv> gives ("d.ddde±x")
// in the file's form: plain while 10^plain_low <= |v| < 10^plain_high,
// exponent notation otherwise.
char* write_layout(char* out, const char* first, const char* last, int plain_low,
                   int plain_high) noexcept {
    const char* p = first;
    if (*p == '-') {
        *out++ = '-';
        ++p;
    }
    char digits[24];
    int count = 0;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    if (exponent >= plain_low && exponent < plain_high) {
        if (exponent < 0) {
            out = put_chars(out, "0.", 2);
            out = put_zeros(out, static_cast<std::size_t>(-exponent - 1));
            return put_chars(out, digits, static_cast<std::size_t>(count));
        }
        const int whole = exponent + 1;
        if (count <= whole) {
            out = put_chars(out, digits, static_cast<std::size_t>(count));
            out = put_zeros(out, static_cast<std::size_t>(whole - count));
            return put_chars(out, ".0", 2);
        }
        out = put_chars(out, digits, static_cast<std::size_t>(whole));
        *out++ = '.';
        return put_chars(out, digits + whole, static_cast<std::size_t>(count - whole));
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        out = put_chars(out, digits + 1, static_cast<std::size_t>(count - 1));
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    return std::to_chars(out, out + 8, exponent < 0 ? -exponent : exponent).ptr;
}

// The file's text of a float of either width: plain from 10^plain_low up to
// below 10^plain_high.
template <class Float>
char* write_float(char* out, Float value, int plain_low, int plain_high) noexcept {
    if (!std::isfinite(value)) return put_chars(out, "null", 4);
    if (value == 0) return put_chars(out, "0.0", 3);
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return write_layout(out, buffer, end, plain_low, plain_high);
}

// Below 2^53 a whole number is exact, and its shortest digits are its own
// (any other number as short is at least 1 away, beyond half its spacing).
constexpr double kExactWhole = 9007199254740992.0;

// An integer's digits written in place, in room for the longest.
template <class Integer>
void append_integer(std::string& out, Integer value) {
    constexpr std::size_t kRoom = 20;  // "-9223372036854775808", "18446744073709551615"
    const std::size_t used = out.size();
    out.resize_and_overwrite(used + kRoom, [&](char* data, std::size_t) {
        return static_cast<std::size_t>(std::to_chars(data + used, data + used + kRoom, value).ptr -
                                        data);
    });
}

}  // namespace

char* write_json_f64(char* out, double value) noexcept {
    // Whole numbers are the most common in sheets: their digits come
    // straight from the integer, with the point and zero the layout gives.
    if (value > -kExactWhole && value < kExactWhole && value != 0) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            out = std::to_chars(out, out + kJsonNumberRoom, whole).ptr;
            return put_chars(out, ".0", 2);
        }
    }
    return write_float(out, value, -5, 16);
}

char* write_json_f32(char* out, float value) noexcept {
    return write_float(out, value, -6, 13);
}

void append_json_f64(std::string& out, double value) {
    char buffer[kJsonNumberRoom];
    out.append(buffer, write_json_f64(buffer, value));
}

void append_json_f32(std::string& out, float value) {
    char buffer[kJsonNumberRoom];
    out.append(buffer, write_json_f32(buffer, value));
}

void append_json_u64(std::string& out, std::uint64_t value) {
    append_integer(out, value);
}

void append_json_i64(std::string& out, std::int64_t value) {
    append_integer(out, value);
}

}  // namespace calvix::engine
