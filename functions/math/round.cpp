// functions/math/round.cpp — rounding at digits and to multiples.
#include "functions/math/round.h"

#include <algorithm>
#include <cmath>

#include "functions/math/math_args.h"
#include "functions/results.h"
#include "functions/rounding.h"

namespace calvix::functions {

namespace {

// Rounds numbers at a decimal place or to a multiple of a significance. The entry points differ
// only in the rounding rule they pass on: the digit functions share one reader of number and
// digits, the plain multiples go through binary_math, and the MATH and PRECISE forms share a
// helper that asks a callback for the direction. Quotients are cleaned to 15 significant digits
// before they are taken to a whole number, because floor and ceil would otherwise turn a stray
// last bit into a whole step.
constexpr std::int32_t kMaxDigits = 400;

double r15(double x) {
    return round_significant(x, 15);
}

// Meant for magnitudes: on a non-negative r, ceil leads away from zero and floor toward it.
double directed_whole(double r, bool away) {
    return away ? std::ceil(r) : std::floor(r);
}

// A number of digits: truncated toward zero and clamped to -400..400.
[[nodiscard]] calvix::Expected<std::int32_t, ErrorKind> read_digits(Args args, std::size_t pos,
                                                                    bool optional) {
    const calvix::Expected<double, ErrorKind> d =
        optional ? arg_number_or(args, pos, 0.0) : arg_number(args, pos);
    if (!d) return std::unexpected(d.error());
    // std::clamp would let NaN through to the integer cast, which is undefined for it. Infinities
    // are clamped to the limits.
    if (std::isnan(*d)) return std::unexpected(ErrorKind::Num);
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(*d), double(-kMaxDigits), double(kMaxDigits)));
}

template <class Round>
Value at_digits(Args args, bool digits_optional, Round round) {
    const calvix::Expected<double, ErrorKind> x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    const calvix::Expected<std::int32_t, ErrorKind> d = read_digits(args, 1, digits_optional);
    if (!d) return Value::error(d.error());
    return finish_result(round(*x, *d));
}

// The quotient is rounded and scaled back: 7 and 3 give 2.33, then 2, then 6. Opposite signs are
// refused, so the quotient is positive, and -7 with -3 gives -6.
FnResult mround(double n, double s) {
    if (n == 0.0 || s == 0.0) return 0.0;
    if ((n > 0) != (s > 0)) return ErrorKind::Num;
    return r15(round_decimal(n / s, 0) * s);
}

// The sign of the significance sets the direction for negative numbers: -2.5 with 2 gives -1.25,
// then -1, then -2; with -2 it gives 1.25, then 2, then -4.
FnResult ceiling(double n, double s) {
    if (n == 0.0 || s == 0.0) return 0.0;
    if (n > 0 && s < 0) return ErrorKind::Num;
    return r15(std::ceil(r15(n / s)) * s);
}

FnResult floor_(double n, double s) {
    // Unlike in ceiling, a zero significance is an error here unless the number is 0 as well.
    if (s == 0.0) return n == 0.0 ? FnResult(0.0) : FnResult(ErrorKind::Div0);
    if (n == 0.0) return 0.0;
    if (n > 0 && s < 0) return ErrorKind::Num;
    // In doubles 0.3 / 0.1 falls just below 3 and a bare floor would give 2. The inner rounding
    // restores 3, and the outer one makes 3 * 0.1 exactly the double nearest 0.3.
    return r15(std::floor(r15(n / s)) * s);
}

// The MATH and PRECISE forms: number, significance (1 when omitted; its sign
// ignored), and for the MATH forms a mode; `up` decides for each
// (number, mode) whether the quotient is rounded up.
template <class Up>
Value to_multiple(Args args, bool has_mode, Up up) {
    const calvix::Expected<double, ErrorKind> n = arg_number(args, 0);
    if (!n) return Value::error(n.error());
    double s = 1.0;
    if (!arg_omitted(args, 1)) {
        const calvix::Expected<double, ErrorKind> read = arg_number(args, 1);
        if (!read) return Value::error(read.error());
        s = *read;
    }
    double mode = 0.0;
    if (has_mode) {
        const calvix::Expected<double, ErrorKind> read = arg_number_or(args, 2, 0.0);
        if (!read) return Value::error(read.error());
        mode = *read;
    }
    // Tested only after all arguments are read, so an error in the mode is still reported for a
    // number of 0. It also keeps the division below away from 0.
    if (*n == 0.0 || s == 0.0) return Value::number(0.0);
    const double a = std::fabs(s);
    const double g = r15(*n / a);
    return finish_result(r15(a * (up(*n, mode) ? std::ceil(g) : std::floor(g))));
}

}  // namespace

// Works on the magnitude and puts the sign back at the end, so one pair of ceil and floor serves
// both signs: -2.5 at 0 digits becomes 2.5, then 3 away from zero, then -3.
double round_directed(double x, std::int32_t digits, bool away) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    const double m = r15(std::fabs(x));
    double magnitude = 0.0;
    if (digits >= 0) {
        const double p = std::pow(10.0, digits);
        const double scaled = m * p;
        if (!std::isfinite(scaled) || scaled >= 1e17) return x;
        const double r = directed_whole(r15(scaled), away);
        magnitude = r15(r / p);
    } else {
        // Dividing by a positive power avoids 0.01 and the like, which binary cannot hold exactly.
        // 1234 at -2 digits is 12.34, so 1300 away from zero and 1200 toward it.
        const double p = std::pow(10.0, -digits);
        const double scaled = m / p;
        if (!std::isfinite(scaled) || scaled >= 1e17) return x;
        const double r = directed_whole(r15(scaled), away);
        // For digits near -400 the power is infinite and the scaled value 0; their product would
        // be NaN, so 0 is returned directly.
        magnitude = r == 0.0 ? 0.0 : p * r;
    }
    return std::copysign(magnitude, x);
}

Value fn_round(Args args, EvalContext&) {
    return at_digits(args, false, [](double x, std::int32_t d) { return round_decimal(x, d); });
}

Value fn_roundup(Args args, EvalContext&) {
    return at_digits(args, false,
                     [](double x, std::int32_t d) { return round_directed(x, d, true); });
}

Value fn_rounddown(Args args, EvalContext&) {
    return at_digits(args, true,
                     [](double x, std::int32_t d) { return round_directed(x, d, false); });
}

Value fn_mround(Args args, EvalContext& context) {
    return binary_math<mround>(args, context);
}
Value fn_ceiling(Args args, EvalContext& context) {
    return binary_math<ceiling>(args, context);
}
Value fn_floor(Args args, EvalContext& context) {
    return binary_math<floor_>(args, context);
}

// A negative number goes toward zero unless a nonzero mode is given: -5.5 with 2 has the quotient
// -2.75 and gives -4, or -6 with mode 1.
Value fn_ceiling_math(Args args, EvalContext&) {
    return to_multiple(args, true, [](double n, double mode) { return n >= 0 || mode == 0.0; });
}

// The exact opposite choice: -5.5 with 2 gives -6, or -4 with mode 1.
Value fn_floor_math(Args args, EvalContext&) {
    return to_multiple(args, true, [](double n, double mode) { return !(n >= 0 || mode == 0.0); });
}

// Goes toward positive infinity for either sign, so -5.5 with 2 is -4; fn_floor_precise goes the
// other way, to -6.
Value fn_ceiling_precise(Args args, EvalContext&) {
    return to_multiple(args, false, [](double, double) { return true; });
}

Value fn_floor_precise(Args args, EvalContext&) {
    return to_multiple(args, false, [](double, double) { return false; });
}

}  // namespace calvix::functions
