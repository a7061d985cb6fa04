// core/general_format.cpp — General number text, scientific text and 15-digit rounding.
//
// Every path asks <charconv> for digits. Rounding |x| to 15 significant
// digits and writing it with d = 14 - floor(log10 |x|) decimals put the cut
// at the same digit, so the 15 significant digits and their exponent give
// both the plain and the scientific form.
//
// Those digits come from the shortest round-trip text s of x when possible,
// because that conversion is about twice as fast as one with a fixed
// precision. Let m be the midpoint between two neighbouring 15-digit
// numbers (15 digits and a 5) nearest x.
//   - s with at most 15 digits is itself the 15-digit rounding of x: x is
//     within half an ulp of s, far below half a unit in the 15th digit.
//   - s with 17 digits: no decimal of 16 or fewer digits rounds to x, so m
//     does not, and x and s lie on the same side of m.
//   - s with 16 digits other than m: if m rounds to x, s is among the
//     16-digit texts that do and is the nearest to x (<charconv> picks the
//     nearest of the shortest candidates), so again x and s lie on the same
//     side of m.
// So s rounds like x at the 15th digit unless s is m itself. Only then, and
// for subnormal numbers (fewer bits, so "5e-324" is no 15-digit rounding of
// 4.94065645841247e-324), does the fixed-precision conversion run.
#include "core/general_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// zeros, and the decimal exponent of the first one: value = d1.d2d3… × 10^exponent.
struct Digits {
    std::array<char, 24> text{};
    int count = 0;
    int exponent = 0;
};

// Reads the mantissa digits and the exponent from <charconv> scientific
// text of a positive number ("1.2345e+04", "5e-324"); trailing zeros of the
// mantissa are dropped.
Digits parse_scientific(const char* first, const char* last) noexcept {
    const char* e = last;
    while (e != first && e[-1] != 'e') --e;
    const char* exp_digits = e;
    bool negative = exp_digits != last && *exp_digits == '-';
    if (exp_digits != last && (*exp_digits == '-' || *exp_digits == '+')) ++exp_digits;
    int exponent = 0;
    for (const char* p = exp_digits; p != last; ++p) exponent = exponent * 10 + (*p - '0');
    --e;  // at the 'e'

    Digits d;
    d.exponent = negative ? -exponent : exponent;
    char* out = d.text.data();
    out[0] = first[0];
    int count = 1;
    if (e - first > 2) {  // "d.ddd"
        auto fraction = static_cast<std::size_t>(e - first - 2);
        std::memcpy(out + 1, first + 2, fraction);
        count += static_cast<int>(fraction);
    }
    while (count > 1 && out[count - 1] == '0') --count;
    d.count = count;
    return d;
}

// Rounds the 16 or 17 digits of a shortest text to 15, unless they are a
// midpoint between two 15-digit numbers (see the top of the file).
bool round_shortest_to_15(Digits& d) noexcept {
    char* t = d.text.data();
    int tail = (t[15] - '0') * 10 + (d.count > 16 ? t[16] - '0' : 0);
    if (tail == 50) return false;
    int count = kGeneralDigits;
    if (tail > 50) {
        int i = count - 1;
        while (i >= 0 && t[i] == '9') t[i--] = '0';
        if (i < 0) {  // 999…9 rounds up to 1000…0
            t[0] = '1';
            ++d.exponent;
        } else {
            ++t[i];
        }
    }
    while (count > 1 && t[count - 1] == '0') --count;
    d.count = count;
    return true;
}

// |x| (positive, finite) rounded to 15 significant digits.
Digits digits_15(double b) noexcept {
    std::array<char, 40> buf;
    if (b >= std::numeric_limits<double>::min()) {
        auto end =
            std::to_chars(buf.data(), buf.data() + buf.size(), b, std::chars_format::scientific)
                .ptr;
        Digits d = parse_scientific(buf.data(), end);
        if (d.count <= kGeneralDigits || round_shortest_to_15(d)) return d;
    }
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), b, std::chars_format::scientific,
                             kGeneralDigits - 1)
                   .ptr;
    return parse_scientific(buf.data(), end);
}

// The General text is assembled in a fixed buffer and becomes a string once,
// so a text longer than the string's inline capacity allocates only once.
// The longest texts are "-0.000000001" followed by 14 more digits and
// "-1.23456789012345E-308".
class TextBuffer {
  public:
    void put(char c) noexcept { data_[size_++] = c; }
    void put(const char* s, std::size_t n) noexcept {
        std::memcpy(data_.data() + size_, s, n);
        size_ += n;
    }
    void fill(std::size_t n, char c) noexcept {
        std::memset(data_.data() + size_, c, n);
        size_ += n;
    }
    char* end() noexcept { return data_.data() + size_; }
    void set_end(char* end) noexcept { size_ = static_cast<std::size_t>(end - data_.data()); }
    std::string str() const { return std::string(data_.data(), size_); }

  private:
    std::array<char, 48> data_;
    std::size_t size_ = 0;
};

// "E", the sign and the exponent's magnitude in at least two digits.
void put_exponent(TextBuffer& out, int exponent) noexcept {
    out.put('E');
    out.put(exponent < 0 ? '-' : '+');
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10) out.put('0');
    out.set_end(std::to_chars(out.end(), out.end() + 8, magnitude).ptr);
}

void put_scientific(TextBuffer& out, const Digits& d) noexcept {
    out.put(d.text[0]);
    if (d.count > 1) {
        out.put('.');
        out.put(d.text.data() + 1, static_cast<std::size_t>(d.count - 1));
    }
    put_exponent(out, d.exponent);
}

void put_plain(TextBuffer& out, const Digits& d) noexcept {
    const char* digits = d.text.data();
    std::size_t count = static_cast<std::size_t>(d.count);
    if (d.exponent < 0) {
        out.put("0.", 2);
        out.fill(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.put(digits, count);
        return;
    }
    std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
    if (count <= whole) {
        out.put(digits, count);
        out.fill(whole - count, '0');
        return;
    }
    out.put(digits, whole);
    out.put('.');
    out.put(digits + whole, count - whole);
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
    TextBuffer out;
    // Whole numbers below 1e15 have at most 15 digits and print exactly.
    if (b < kPlainLimit && x == std::trunc(x)) {
        out.set_end(std::to_chars(out.end(), out.end() + 24, static_cast<std::int64_t>(x)).ptr);
        return out.str();
    }
    Digits d = digits_15(b);
    if (x < 0) out.put('-');
    // The exponent is that of the rounded number, so a number that reaches
    // 1e15 only by rounding goes scientific as well.
    if (b < kPlainMin || d.exponent >= kGeneralDigits) {
        put_scientific(out, d);
    } else {
        put_plain(out, d);
    }
    return out.str();
}

std::string format_scientific(double x, int digits) {
    int precision = std::clamp(digits - 1, 0, kMaxPrecision);
    std::string buf(static_cast<std::size_t>(precision) + 32, '\0');
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific,
                             precision)
                   .ptr;
    buf.resize(static_cast<std::size_t>(end - buf.data()));
    std::size_t e = buf.find('e');
    if (e == std::string::npos) return buf;  // nan, inf
    std::string out = strip_trailing_zeros(std::string_view(buf).substr(0, e));
    int exponent = 0;
    std::from_chars(buf.data() + e + 1 + (buf[e + 1] == '+'), buf.data() + buf.size(), exponent);
    TextBuffer tail;
    put_exponent(tail, exponent);
    return out + tail.str();
}

double round_15_significant(double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    Digits d = digits_15(std::fabs(x));
    // "d.dddde<exponent>", read back correctly rounded.
    std::array<char, 40> buf;
    char* p = buf.data();
    *p++ = d.text[0];
    *p++ = '.';
    std::memcpy(p, d.text.data() + 1, static_cast<std::size_t>(d.count - 1));
    p += d.count - 1;
    *p++ = 'e';
    p = std::to_chars(p, buf.data() + buf.size(), d.exponent).ptr;
    double r = 0;
    auto [ptr, ec] = std::from_chars(buf.data(), p, r);
    (void)ptr;
    // Only the largest doubles can round past the finite range
    // (1.7976931348623157e308 becomes 1.79769313486232e308); the nearest
    // double to that is the largest finite one.
    if (ec == std::errc::result_out_of_range) r = std::numeric_limits<double>::max();
    return std::copysign(r, x);
}

}  // namespace calvix
