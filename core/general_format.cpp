// core/general_format.cpp — General number text, scientific text and 15-digit rounding.
//
// Every path asks <charconv> for digits. Rounding |x| to 15 significant
// digits and writing it with d = 14 - floor(log10 |x|) decimals put the cut
// at the same digit, so one scientific conversion with 14 decimals gives the
// digits of both the plain and the scientific form. When the shortest
// round-trip text of x already has at most 15 digits, those digits are that
// rounding (a double is within half an ulp of its shortest text, and half an
// ulp is far below half a unit in the 15th digit), which skips the slower
// fixed-precision conversion for most everyday numbers. Subnormal numbers
// carry fewer bits, so their shortest text can be much shorter than 15
// digits without being the 15-digit rounding ("5e-324"); they always take
// the fixed-precision conversion.
#include "core/general_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace calvix {

namespace {

// Plain notation is used from here up to 1e15.
constexpr double kPlainMin = 1e-9;
constexpr double kPlainLimit = 1e15;
constexpr int kGeneralDigits = 15;

// A double's exact decimal expansion has at most 767 significant digits, so
// asking for more only appends zeros that stripping removes again.
constexpr int kMaxPrecision = 780;

// The significant digits of a positive finite number, without trailing
// zeros, and the decimal exponent of the first one: value = 0.d1d2… × 10^(exponent + 1).
struct Digits {
    std::array<char, 24> text{};
    int count = 0;
    int exponent = 0;
};

// Reads the mantissa digits and the exponent from <charconv> scientific
// text of a positive number ("1.2345e+04").
Digits parse_scientific(const char* first, const char* last) {
    Digits d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') d.text[static_cast<std::size_t>(d.count++)] = *p;
    }
    while (d.count > 1 && d.text[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
    bool negative = false;
    if (p != last) ++p;  // 'e'
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int exponent = 0;
    for (; p != last; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = negative ? -exponent : exponent;
    return d;
}

// True when the shortest round-trip text of b (positive, finite) has at most
// 15 significant digits and so already is its 15-digit rounding.
bool shortest_is_15_digits(double b, Digits& d) {
    if (b < std::numeric_limits<double>::min()) return false;
    std::array<char, 40> buf;
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), b, std::chars_format::scientific).ptr;
    d = parse_scientific(buf.data(), end);
    return d.count <= kGeneralDigits;
}

// |x| (positive, finite) rounded to 15 significant digits.
Digits digits_15(double b) {
    Digits d;
    if (shortest_is_15_digits(b, d)) return d;
    std::array<char, 40> buf;
    auto fixed = std::to_chars(buf.data(), buf.data() + buf.size(), b, std::chars_format::scientific,
                               kGeneralDigits - 1);
    return parse_scientific(buf.data(), fixed.ptr);
}

void append_exponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10) out += '0';
    std::array<char, 12> buf;
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude).ptr;
    out.append(buf.data(), end);
}

void append_scientific(std::string& out, const Digits& d) {
    out += d.text[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.text.data() + 1, static_cast<std::size_t>(d.count - 1));
    }
    append_exponent(out, d.exponent);
}

void append_plain(std::string& out, const Digits& d) {
    const char* digits = d.text.data();
    std::size_t count = static_cast<std::size_t>(d.count);
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(digits, count);
        return;
    }
    std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
        return;
    }
    out.append(digits, whole);
    out += '.';
    out.append(digits + whole, count - whole);
}

void strip_in_place(std::string& t) {
    if (t.find('.') == std::string::npos) return;
    while (!t.empty() && t.back() == '0') t.pop_back();
    while (!t.empty() && t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
}

}  // namespace

std::string strip_trailing_zeros(std::string_view text) {
    std::string t(text);
    strip_in_place(t);
    return t;
}

std::string format_general(double x) {
    if (x == 0 || !std::isfinite(x)) return "0";
    double b = std::fabs(x);
    std::string out;
    // Whole numbers below 1e15 have at most 15 digits and print exactly.
    if (b < kPlainLimit && x == std::trunc(x)) {
        std::array<char, 24> buf;
        auto end = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::int64_t>(x)).ptr;
        out.assign(buf.data(), end);
        return out;
    }
    Digits d = digits_15(b);
    if (x < 0) out += '-';
    // The exponent is that of the rounded number, so a number that reaches
    // 1e15 only by rounding goes scientific as well.
    if (b < kPlainMin || d.exponent >= kGeneralDigits) {
        append_scientific(out, d);
    } else {
        append_plain(out, d);
    }
    return out;
}

std::string format_scientific(double x, int digits) {
    int precision = std::clamp(digits - 1, 0, kMaxPrecision);
    std::string buf(static_cast<std::size_t>(precision) + 32, '\0');
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, precision).ptr;
    buf.resize(static_cast<std::size_t>(end - buf.data()));
    std::size_t e = buf.find('e');
    if (e == std::string::npos) return buf;  // nan, inf
    std::string out = strip_trailing_zeros(std::string_view(buf).substr(0, e));
    int exponent = 0;
    std::from_chars(buf.data() + e + 1 + (buf[e + 1] == '+'), buf.data() + buf.size(), exponent);
    append_exponent(out, exponent);
    return out;
}

double round_15_significant(double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    Digits d;
    if (shortest_is_15_digits(std::fabs(x), d)) return x;
    std::array<char, 40> buf;
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific,
                             kGeneralDigits - 1).ptr;
    double r = x;
    auto [ptr, ec] = std::from_chars(buf.data(), end, r);
    (void)ptr;
    // Only the largest doubles can round past the finite range
    // (1.7976931348623157e308 becomes 1.79769313486232e308); the nearest
    // double to that is the largest finite one.
    if (ec == std::errc::result_out_of_range) return std::copysign(std::numeric_limits<double>::max(), x);
    return r;
}

}  // namespace calvix
