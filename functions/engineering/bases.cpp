// functions/engineering/bases.cpp — reading and writing whole numbers in
// bases 2, 8 and 16.
#include "functions/engineering/bases.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/general_format.h"
#include "core/unicode.h"

namespace calvix::functions {

namespace {

// Every base text holds at most ten digits; that is also the width of a
// negative value's two's complement.
constexpr std::size_t kMaxDigits = 10;
// Decimal input beyond this magnitude cannot fit any width and is refused
// before it is converted to an integer.
constexpr double kMaxDecimalInput = 1e15;

int width_bits(int base) noexcept {
    switch (base) {
        case 2:
            return 10;
        case 8:
            return 30;
        default:
            return 40;
    }
}

// The value of one character as a digit of `base`, or -1.
int digit_value(char c, int base) noexcept {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    return d < base ? d : -1;
}

// The value of base-`base` digit text: at most ten digits, ten with the top
// bit set being a negative two's complement.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> digits_value(std::string_view text,
                                                                     int base) {
    if (text.size() > kMaxDigits) return std::unexpected(ErrorKind::Num);
    std::int64_t v = 0;
    for (char c : text) {
        // Signs fail here too: no digit of any base is "+" or "-".
        const int d = digit_value(c, base);
        if (d < 0) return std::unexpected(ErrorKind::Num);
        v = v * base + d;
    }
    const int w = width_bits(base);
    if (text.size() == kMaxDigits && v >= (std::int64_t{1} << (w - 1))) v -= std::int64_t{1} << w;
    return v;
}

// Argument 1 read as base-`base` text: a blank is 0, a whole non-negative
// number is read by its General text, text is trimmed (and read in place, so
// a long text costs no copy), a logical is #VALUE!.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> base_value(const Value& arg, int base) {
    const Value v = arg.to_scalar();
    switch (v.kind()) {
        case ValueKind::Number: {
            const double x = v.as_number();
            // Infinities are refused with the other numbers that have no
            // digits, rather than printed as "0".
            if (!std::isfinite(x) || x < 0 || x != std::trunc(x))
                return std::unexpected(ErrorKind::Num);
            return digits_value(format_general(x), base);
        }
        case ValueKind::Bool:
            return std::unexpected(ErrorKind::Value);
        case ValueKind::Error:
            return std::unexpected(v.as_error());
        case ValueKind::Text:
            return digits_value(trim_white_space(v.as_text()), base);
        case ValueKind::Empty:
        case ValueKind::Array:  // a nested array: no digits
            return 0;
    }
    return 0;
}

// The places argument when given: absent or left empty counts as not given,
// a blank cell is given (and reads as 0).
[[nodiscard]] calvix::Expected<std::optional<double>, ErrorKind> places_arg(Args args) {
    if (arg_omitted(args, 1)) return std::optional<double>();
    calvix::Expected<double, ErrorKind> p = arg_number(args, 1);
    if (!p) return std::unexpected(p.error());
    return std::optional<double>(*p);
}

}  // namespace

std::string to_base_digits(std::uint64_t value, int base) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buf[64];
    std::size_t n = 0;
    do {
        buf[n++] = kDigits[value % static_cast<std::uint64_t>(base)];
        value /= static_cast<std::uint64_t>(base);
    } while (value != 0);
    std::string out(n, '0');
    for (std::size_t i = 0; i < n; ++i) out[i] = buf[n - 1 - i];
    return out;
}

FnResult format_in_base(std::int64_t value, int base, std::optional<double> places) {
    const int w = width_bits(base);
    const std::int64_t half = std::int64_t{1} << (w - 1);
    if (value < -half || value >= half) return ErrorKind::Num;
    if (value < 0) {
        const auto twos = static_cast<std::uint64_t>(value + (std::int64_t{1} << w));
        return Value::text_from_string(to_base_digits(twos, base));
    }
    std::string digits = to_base_digits(static_cast<std::uint64_t>(value), base);
    if (!places) return Value::text_from_string(std::move(digits));
    const double k = std::trunc(*places);
    if (!(k >= 1 && k <= static_cast<double>(kMaxDigits) &&
          k >= static_cast<double>(digits.size()))) {
        return ErrorKind::Num;
    }
    digits.insert(0, static_cast<std::size_t>(k) - digits.size(), '0');
    return Value::text_from_string(std::move(digits));
}

FnResult parse_base_arg(Args args, int from_base, int to_base) {
    calvix::Expected<std::int64_t, ErrorKind> v =
        base_value(args.empty() ? Value() : args[0].value, from_base);
    if (!v) return v.error();
    if (to_base == 10) return static_cast<double>(*v);
    calvix::Expected<std::optional<double>, ErrorKind> places = places_arg(args);
    if (!places) return places.error();
    return format_in_base(*v, to_base, *places);
}

FnResult dec_to_base(Args args, int to_base) {
    const Value v = args.empty() ? Value() : args[0].value.to_scalar();
    if (v.is_bool()) return ErrorKind::Value;
    calvix::Expected<double, ErrorKind> x = v.to_number_1900();
    if (!x) return x.error();
    const double t = std::trunc(*x);
    if (std::fabs(t) > kMaxDecimalInput) return ErrorKind::Num;
    calvix::Expected<std::optional<double>, ErrorKind> places = places_arg(args);
    if (!places) return places.error();
    // NaN reads as 0; the magnitude check above keeps every other value in range.
    const std::int64_t whole = std::isnan(t) ? 0 : static_cast<std::int64_t>(t);
    return format_in_base(whole, to_base, *places);
}

}  // namespace calvix::functions
