// engine/json_format/json_number.cpp — number text of the JSON workbook file.
#include "engine/json_format/json_number.h"

#include <charconv>
#include <cmath>

namespace calvix::engine {

namespace {

// Lays out the shortest scientific digits that <charconv> gives ("d.ddde±x")
// in the file's form: plain while 10^plain_low <= |v| < 10^plain_high,
// exponent notation otherwise.
void append_layout(std::string& out, const char* first, const char* last, int plain_low,
                   int plain_high) {
    const char* p = first;
    if (*p == '-') {
        out.push_back('-');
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
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits, static_cast<std::size_t>(count));
            return;
        }
        const int whole = exponent + 1;
        if (count <= whole) {
            out.append(digits, static_cast<std::size_t>(count));
            out.append(static_cast<std::size_t>(whole - count), '0');
            out.append(".0");
        } else {
            out.append(digits, static_cast<std::size_t>(whole));
            out.push_back('.');
            out.append(digits + whole, static_cast<std::size_t>(count - whole));
        }
        return;
    }
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    char buffer[8];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    out.append(buffer, end);
}

}  // namespace

namespace {

// The file's text of a float of either width: plain from 10^plain_low up to
// below 10^plain_high.
template <class Float>
void append_float(std::string& out, Float value, int plain_low, int plain_high) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    if (value == 0) {
        out.append("0.0");
        return;
    }
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    append_layout(out, buffer, end, plain_low, plain_high);
}

}  // namespace

void append_json_f64(std::string& out, double value) {
    append_float(out, value, -5, 16);
}

void append_json_f32(std::string& out, float value) {
    append_float(out, value, -6, 13);
}

void append_json_u64(std::string& out, std::uint64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void append_json_i64(std::string& out, std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace calvix::engine
