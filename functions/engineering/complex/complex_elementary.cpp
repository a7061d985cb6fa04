// functions/engineering/complex/complex_elementary.cpp — the functions of one
// complex argument: IMSQRT, IMEXP, the logarithms, and the circular and
// hyperbolic functions with their reciprocals.
#include <cmath>

#include "functions/engineering/complex/complex_functions.h"
#include "functions/engineering/complex/complex_math.h"
#include "functions/engineering/complex/complex_text.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Evaluates functions of one complex argument by giving each entry point a small step on a pair of
// doubles. The shared driver parses the argument, runs the step and formats the outcome with the
// argument's own suffix letter. The circular and hyperbolic formulas are written once as helpers,
// and the quotient and reciprocal functions are built from them. A step signals an undefined point
// by returning nothing, while overflow is left to show as a non-finite part that the formatter
// rejects. These two constants turn natural logarithms into base 10 and base 2.
constexpr double kLn10 = 2.302585092994046;
constexpr double kLn2 = 0.6931471805599453;

// A function of one complex value; none is #NUM!.
using ComplexStep = std::optional<Cx> (*)(Cx z);

// A parse error is passed on as it is, and an empty step result becomes #NUM!. The step never sees
// the suffix, so "2j" gives an answer written with "j".
Value unary(Args args, ComplexStep step) {
    calvix::Expected<ParsedComplex, ErrorKind> z =
        parse_complex(args.empty() ? Value() : args[0].value);
    if (!z) return finish_result(z.error());
    const std::optional<Cx> w = step(Cx{z->re, z->im});
    if (!w) return finish_result(ErrorKind::Num);
    return finish_result(format_complex(w->re, w->im, z->suffix));
}

bool is_zero(Cx z) noexcept {
    return z.re == 0 && z.im == 0;
}

// Splits sin(a + bi) into sin a · cosh b and cos a · sinh b, so only real library functions are
// needed; the three helpers below use the matching identities.
Cx sin_of(Cx z) noexcept {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}
Cx cos_of(Cx z) noexcept {
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}
Cx sinh_of(Cx z) noexcept {
    return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}
Cx cosh_of(Cx z) noexcept {
    return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}

// The logarithm divided by a base's natural logarithm (1 for ln itself,
// which divides exactly).
std::optional<Cx> log_over(Cx z, double ln_base) noexcept {
    // Zero has no logarithm; stopping here makes it #NUM! for all three bases.
    if (is_zero(z)) return std::nullopt;
    // The real part is the logarithm of the modulus and the imaginary part the angle in (-π, π],
    // both divided by ln_base. For "100" in base 10 that is 2 and 0, written "2".
    return Cx{std::log(std::hypot(z.re, z.im)) / ln_base, std::atan2(z.im, z.re) / ln_base};
}

// Gives the principal root, whose real part is not negative. For "3+4i", r is 5, so the parts are
// √4 and √1 and the result is "2+i".
std::optional<Cx> sqrt_step(Cx z) {
    const double r = std::hypot(z.re, z.im);
    const double im = std::sqrt((r - z.re) * 0.5);
    // The root of the half difference has lost its sign, so it is taken from z.im: "3-4i" gives
    // "2-i". A zero imaginary part counts as positive, so "-4" gives "2i".
    return Cx{std::sqrt((r + z.re) * 0.5), z.im < 0 ? -im : im};
}

std::optional<Cx> exp_step(Cx z) {
    const double e = std::exp(z.re);
    // For a real part such as 1000, e is infinite and the parts are no longer finite, which ends
    // as #NUM!.
    return Cx{std::cos(z.im) * e, e * std::sin(z.im)};
}

}  // namespace

Value fn_imsqrt(Args args, EvalContext&) {
    return unary(args, sqrt_step);
}
Value fn_imexp(Args args, EvalContext&) {
    return unary(args, exp_step);
}
Value fn_imln(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return log_over(z, 1.0); });
}
Value fn_imlog10(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return log_over(z, kLn10); });
}
Value fn_imlog2(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return log_over(z, kLn2); });
}
Value fn_imsin(Args args, EvalContext&) {
    // The explicit optional is needed because the lambda converts to a ComplexStep pointer, which
    // requires exactly that return type.
    return unary(args, [](Cx z) { return std::optional<Cx>(sin_of(z)); });
}
Value fn_imcos(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return std::optional<Cx>(cos_of(z)); });
}
Value fn_imsinh(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return std::optional<Cx>(sinh_of(z)); });
}
Value fn_imcosh(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return std::optional<Cx>(cosh_of(z)); });
}
Value fn_imtan(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return cx_divide(sin_of(z), cos_of(z)); });
}
Value fn_imcot(Args args, EvalContext&) {
    // At 0 the sine pair is (0, 0), so cx_divide returns nothing and the result is #NUM!; the two
    // cosecants below fail at 0 in the same way.
    return unary(args, [](Cx z) { return cx_divide(cos_of(z), sin_of(z)); });
}
Value fn_imsec(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return cx_reciprocal(cos_of(z)); });
}
Value fn_imcsc(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return cx_reciprocal(sin_of(z)); });
}
Value fn_imsech(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return cx_reciprocal(cosh_of(z)); });
}
Value fn_imcsch(Args args, EvalContext&) {
    return unary(args, [](Cx z) { return cx_reciprocal(sinh_of(z)); });
}

}  // namespace calvix::functions
