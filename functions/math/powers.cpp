// functions/math/powers.cpp — powers, logarithms and trigonometry over the
// platform's double-precision math library.
#include "functions/math/powers.h"

#include <cmath>
#include <numbers>

namespace calvix::functions {

namespace {

// Beyond 2^27 the argument reduction of the periodic functions has lost too
// many digits to mean anything; the bound holds for the hyperbolic
// reciprocals too.
constexpr double kMaxAngle = 134217728.0;

// The bound itself is refused. NaN compares false and passes, so it reaches the frame as a NaN
// result.
bool angle_too_large(double x) noexcept {
    return std::fabs(x) >= kMaxAngle;
}

}  // namespace

FnResult sqrt_of(double x) {
    if (x < 0) return ErrorKind::Num;
    return std::sqrt(x);
}

FnResult sqrtpi_of(double x) {
    if (x < 0) return ErrorKind::Num;
    return std::sqrt(x * std::numbers::pi);
}

// A negative base needs a whole exponent: (-2)^3 is -8, while (-8)^0.5 is #NUM!. Base 0 never
// reaches std::pow, which would give 1 for 0^0; here that is #NUM!, and a negative exponent is
// #DIV/0!.
FnResult power_of(double x, double y) {
    if (x != 0.0) {
        if (x < 0 && y != std::trunc(y)) return ErrorKind::Num;
        return std::pow(x, y);
    }
    if (y == 0.0) return ErrorKind::Num;
    if (y < 0) return ErrorKind::Div0;
    return 0.0;
}

// Large inputs overflow to infinity (from about 710), which the frame reports; sinh_of and cosh_of
// depend on it in the same way.
FnResult exp_of(double x) {
    return std::exp(x);
}

FnResult ln_of(double x) {
    if (x <= 0) return ErrorKind::Num;
    return std::log(x);
}

FnResult log10_of(double x) {
    if (x <= 0) return ErrorKind::Num;
    return std::log10(x);
}

// Both arguments are read before either is tested, so an error in the base wins over a number
// outside the domain. The sign test comes before the base 1 test: LOG(-1, 1) is #NUM!, not
// #DIV/0!.
Value fn_log(Args args, EvalContext&) {
    const calvix::Expected<double, ErrorKind> x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    const calvix::Expected<double, ErrorKind> base = arg_number_or(args, 1, 10.0);
    if (!base) return Value::error(base.error());
    if (*x <= 0 || *base <= 0) return Value::error(ErrorKind::Num);
    if (*base == 1.0) return Value::error(ErrorKind::Div0);
    // The dedicated functions avoid the rounding of a quotient: log(1000) / log(10) comes out just
    // below 3, log10(1000) is 3.
    if (*base == 10.0) return finish_result(std::log10(*x));
    if (*base == 2.0) return finish_result(std::log2(*x));
    return finish_result(std::log(*x) / std::log(*base));
}

Value fn_pi(Args, EvalContext&) {
    return Value::number(std::numbers::pi);
}

FnResult sin_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    return std::sin(x);
}

FnResult cos_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    return std::cos(x);
}

FnResult tan_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    return std::tan(x);
}

FnResult asin_of(double x) {
    if (std::fabs(x) > 1) return ErrorKind::Num;
    return std::asin(x);
}

FnResult acos_of(double x) {
    if (std::fabs(x) > 1) return ErrorKind::Num;
    return std::acos(x);
}

FnResult atan_of(double x) {
    return std::atan(x);
}

// The arguments come x first, the reverse of std::atan2. (0, 1) points straight up and gives pi/2.
// The origin has no angle, though std::atan2 would return one.
FnResult atan2_of(double x_num, double y_num) {
    if (x_num == 0.0 && y_num == 0.0) return ErrorKind::Div0;
    return std::atan2(y_num, x_num);
}

FnResult sinh_of(double x) {
    return std::sinh(x);
}
FnResult cosh_of(double x) {
    return std::cosh(x);
}
FnResult tanh_of(double x) {
    return std::tanh(x);
}
FnResult asinh_of(double x) {
    return std::asinh(x);
}

FnResult acosh_of(double x) {
    if (x < 1) return ErrorKind::Num;
    return std::acosh(x);
}

FnResult atanh_of(double x) {
    if (std::fabs(x) >= 1) return ErrorKind::Num;
    // Equal to half the logarithm of (1 + x) / (1 - x), written as 1 + 2x / (1 - x) so that log1p
    // keeps the digits of a small x. For 0.5 it is half of ln 3, about 0.549.
    return 0.5 * std::log1p(2 * x / (1 - x));
}

FnResult cot_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    // Without this test the division would give an infinity, which the frame turns into #NUM!
    // instead of #DIV/0!. The other reciprocals that are infinite at 0 test it for the same
    // reason.
    if (x == 0.0) return ErrorKind::Div0;
    return 1 / std::tan(x);
}

FnResult coth_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    if (x == 0.0) return ErrorKind::Div0;
    return 1 / std::tanh(x);
}

FnResult csc_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    if (x == 0.0) return ErrorKind::Div0;
    return 1 / std::sin(x);
}

FnResult csch_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    if (x == 0.0) return ErrorKind::Div0;
    // Where sinh overflows, the reciprocal is 0, a valid result; sech_of behaves alike with cosh.
    return 1 / std::sinh(x);
}

FnResult sec_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    return 1 / std::cos(x);
}

FnResult sech_of(double x) {
    if (angle_too_large(x)) return ErrorKind::Num;
    return 1 / std::cosh(x);
}

// Taking the arctangent from pi/2 keeps results between 0 and pi without a jump at 0: -1 gives 3
// pi/4, where atan(1 / x) would give -pi/4.
FnResult acot_of(double x) {
    return std::numbers::pi / 2 - std::atan(x);
}

FnResult acoth_of(double x) {
    if (std::fabs(x) <= 1) return ErrorKind::Num;
    // Both parts of the ratio have the same sign beyond 1 and -1, so the logarithm is defined: 2
    // gives 3/1, -2 gives -1/-3.
    return 0.5 * std::log((1 + x) / (x - 1));
}

FnResult degrees_of(double x) {
    return x * 180 / std::numbers::pi;
}
FnResult radians_of(double x) {
    return x * std::numbers::pi / 180;
}

}  // namespace calvix::functions
