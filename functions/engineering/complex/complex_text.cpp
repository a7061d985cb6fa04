// functions/engineering/complex/complex_text.cpp — reading and writing
// complex-number text.
#include "functions/engineering/complex/complex_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/general_format.h"

namespace calvix::functions {

namespace {

bool is_real_char(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// Whether a decimal text that <charconv> found out of range is too small
// (it underflows to zero) rather than too large: the decimal exponent of its
// first significant digit decides.
bool underflows(std::string_view digits_and_exponent) noexcept {
    std::string_view mantissa = digits_and_exponent;
    long exponent = 0;
    if (const std::size_t e = digits_and_exponent.find_first_of("Ee");
        e != std::string_view::npos) {
        mantissa = digits_and_exponent.substr(0, e);
        std::string_view exp_text = digits_and_exponent.substr(e + 1);
        bool negative = false;
        if (!exp_text.empty() && (exp_text[0] == '+' || exp_text[0] == '-')) {
            negative = exp_text[0] == '-';
            exp_text.remove_prefix(1);
        }
        for (char c : exp_text) exponent = std::min<long>(exponent * 10 + (c - '0'), 100000);
        if (negative) exponent = -exponent;
    }
    // The decimal exponent of the first significant digit.
    long integer_digits = 0;
    long first_significant = -1;
    long index = 0;
    bool before_point = true;
    for (char c : mantissa) {
        if (c == '.') {
            before_point = false;
            continue;
        }
        if (before_point) ++integer_digits;
        if (c != '0' && first_significant < 0) first_significant = index;
        ++index;
    }
    return integer_digits - 1 - first_significant + exponent < 0;
}

}  // namespace

std::optional<double> parse_real_text(std::string_view s) noexcept {
    if (s.empty()) return std::nullopt;
    for (char c : s) {
        if (!is_real_char(c)) return std::nullopt;
    }
    bool negative = false;
    std::string_view body = s;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // <charconv> takes no sign of its own here, so a second sign fails.
    if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
    // Whole numbers of up to 15 digits (most parts written by hand) are
    // exact as doubles and need no general parse.
    if (body.size() <= 15) {
        std::uint64_t whole = 0;
        bool digits = true;
        for (char c : body) {
            digits = digits && c >= '0' && c <= '9';
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (digits) return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
    double x = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), x);
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        if (!underflows(body)) return std::nullopt;
        x = 0;
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
    if (!std::isfinite(x)) return std::nullopt;
    return negative ? -x : x;
}

calvix::Expected<ParsedComplex, ErrorKind> parse_complex(const Value& value) {
    // An array stands for its first element, looked into while that is an
    // array too (an empty one is blank).
    Value v = value;
    while (v.is_array()) v = v.to_scalar();
    switch (v.kind()) {
        case ValueKind::Empty:
            return ParsedComplex{};
        case ValueKind::Number:
            return ParsedComplex{v.as_number(), 0, 0};
        case ValueKind::Bool:
            return std::unexpected(ErrorKind::Value);
        case ValueKind::Error:
            return std::unexpected(v.as_error());
        case ValueKind::Array:
            return ParsedComplex{};
        case ValueKind::Text:
            break;
    }
    const std::string_view t = v.as_text();
    if (t.empty()) return ParsedComplex{};
    const char last = t.back();
    if (last != 'i' && last != 'j') {
        const std::optional<double> re = parse_real_text(t);
        if (!re) return std::unexpected(ErrorKind::Num);
        return ParsedComplex{*re, 0, 0};
    }
    const std::string_view b = t.substr(0, t.size() - 1);
    if (b.empty()) return ParsedComplex{0, 1, last};
    if (b.size() == 1) {
        if (b[0] == '+') return ParsedComplex{0, 1, last};
        if (b[0] == '-') return ParsedComplex{0, -1, last};
        const std::optional<double> im = parse_real_text(b);
        if (!im) return std::unexpected(ErrorKind::Num);
        return ParsedComplex{0, *im, last};
    }
    // The split is the last sign that does not belong to an exponent; the
    // first character is never one (it is the real part's own sign).
    for (std::size_t p = b.size() - 1; p >= 1; --p) {
        if ((b[p] == '+' || b[p] == '-') && b[p - 1] != 'E' && b[p - 1] != 'e') {
            const std::optional<double> re = parse_real_text(b.substr(0, p));
            if (!re) return std::unexpected(ErrorKind::Num);
            const std::string_view im_text = b.substr(p);
            if (im_text.size() == 1)
                return ParsedComplex{*re, im_text[0] == '-' ? -1.0 : 1.0, last};
            const std::optional<double> im = parse_real_text(im_text);
            if (!im) return std::unexpected(ErrorKind::Num);
            return ParsedComplex{*re, *im, last};
        }
    }
    const std::optional<double> im = parse_real_text(b);
    if (!im) return std::unexpected(ErrorKind::Num);
    return ParsedComplex{0, *im, last};
}

double round_15_digits(double x) noexcept {
    const double r = round_15_significant(x);
    // Rounding the largest doubles up leaves the finite range; they stay.
    if (std::fabs(r) == std::numeric_limits<double>::max()) return x;
    return r;
}

FnResult format_complex(double re, double im, char suffix) {
    if (!std::isfinite(re) || !std::isfinite(im)) return ErrorKind::Num;
    const double r = round_15_digits(re);
    const double i = round_15_digits(im);
    if (i == 0) return Value::text_from_string(format_general(r));
    std::string out;
    if (r != 0) {
        out = format_general(r);
        if (i > 0) out.push_back('+');
    }
    if (i == -1)
        out.push_back('-');
    else if (i != 1)
        out += format_general(i);
    out.push_back(suffix == 0 ? 'i' : suffix);
    return Value::text_from_string(std::move(out));
}

std::optional<char> join_suffix(char current, char next) noexcept {
    if (current == 0) return next;
    if (next == 0 || next == current) return current;
    return std::nullopt;
}

}  // namespace calvix::functions
