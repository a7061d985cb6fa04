// functions/stats/shape_dists.cpp — the exponential, gamma, beta and Weibull
// distributions, GAMMA and GAMMALN.
#include <algorithm>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"
#include "functions/numerics/inverse_cdf.h"
#include "functions/stats/dist_args.h"
#include "functions/stats/distributions.h"

namespace calvix::functions::stats {

namespace sp = numerics;

namespace {

// The interval [A, B] of the beta functions: A at position a_pos and B at
// a_pos + 1 when given (B only when the call has that many positions).
struct Interval {
    // The defaults are the standard interval, kept for an end the call leaves out.
    double a = 0.0;
    double b = 1.0;
};

// Fills in whichever ends are given and passes on the first read error, A before B. The ends are
// not compared here, so each caller has to refuse a >= b itself before it uses b - a as a width.
[[nodiscard]] calvix::Expected<Interval, ErrorKind> beta_interval(Args args, std::size_t a_pos,
                                                                  std::size_t positions) {
    Interval iv;
    if (args.size() > a_pos && arg_given(args, a_pos)) {
        auto a = arg_number(args, a_pos);
        if (!a) return std::unexpected(a.error());
        iv.a = *a;
    }
    // Both callers pass positions = a_pos + 2, so B is read only when its own position exists.
    // With a_pos = 3 that takes five arguments.
    if (args.size() >= positions && arg_given(args, a_pos + 1)) {
        auto b = arg_number(args, a_pos + 1);
        if (!b) return std::unexpected(b.error());
        iv.b = *b;
    }
    return iv;
}

// The beta density at z in [0, 1], over an interval of width `width`.
Value beta_density(double z, double alpha, double beta, double width) {
    // The density at an end whose exponent is zero: 1 / B(alpha, beta), divided by the width
    // because z is x rescaled. For alpha = 1, beta = 3 and width 1, B is 1/3 and edge is 3.
    const double edge = std::exp(-sp::ln_beta(alpha, beta)) / width;
    // The ends have to leave before the log formula: with alpha = 1 it would compute 0 * log(0),
    // which is NaN. Below 1 the density grows without bound here, above 1 it is zero.
    if (z == 0.0) {
        if (alpha < 1.0) return error_result(ErrorKind::Num);
        return number_result(alpha == 1.0 ? edge : 0.0);
    }
    if (z == 1.0) {
        if (beta < 1.0) return error_result(ErrorKind::Num);
        return number_result(beta == 1.0 ? edge : 0.0);
    }
    // Summing logarithms keeps the separate powers from overflowing or vanishing before they are
    // combined. For z = 0.5, alpha = beta = 2 and width 2, B is 1/6, so the result is 0.25 * 6 / 2
    // = 0.75.
    return number_result(std::exp((beta - 1.0) * std::log(1.0 - z) + (alpha - 1.0) * std::log(z) -
                                  sp::ln_beta(alpha, beta)) /
                         width);
}

// BETA.DIST and BETADIST: x, alpha, beta, then the interval, then (BETA.DIST)
// the flag at position 3.
Value beta_dist(Args args, bool has_flag) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const std::size_t a_pos = has_flag ? 4 : 3;
    // The interval is read before the flag, so an error in A or B is reported ahead of one in
    // position 3.
    auto iv = beta_interval(args, a_pos, a_pos + 2);
    if (!iv) return error_result(iv.error());
    bool cumulative = true;
    if (has_flag) {
        auto cum = arg_bool(args, 3);
        if (!cum) return error_result(cum.error());
        cumulative = *cum;
    }
    const auto [x, alpha, beta] = *v;
    if (iv->a >= iv->b) return error_result(ErrorKind::Num);
    // Both ends of the interval are allowed. x = A gives z of exactly 0 and x = B exactly 1, which
    // the equality tests in beta_density rely on.
    if (x > iv->b || alpha <= 0.0 || beta <= 0.0 || x < iv->a) return error_result(ErrorKind::Num);
    const double z = (x - iv->a) / (iv->b - iv->a);
    // A probability does not change when x is rescaled, so only the density needs the width.
    if (cumulative) return number_result(sp::beta_inc(z, alpha, beta));
    return beta_density(z, alpha, beta, iv->b - iv->a);
}

// x, alpha (shape), beta (scale) and the flag; #NUM! unless x >= 0 and
// both parameters are positive.
[[nodiscard]] calvix::Expected<NumbersAndFlag<3>, ErrorKind> shape_scale_args(Args args) {
    auto read = read_numbers_and_flag<3>(args);
    if (!read) return read;
    const auto [x, alpha, beta] = read->v;
    if (x < 0.0 || alpha <= 0.0 || beta <= 0.0) return std::unexpected(ErrorKind::Num);
    return read;
}

}  // namespace

Value fn_expon_dist(Args args, EvalContext&) {
    auto read = read_numbers_and_flag<2>(args);
    if (!read) return error_result(read.error());
    const auto& v = read->v;
    const bool cum = read->cumulative;
    const auto [x, lambda] = v;
    if (x < 0.0 || lambda <= 0.0) return error_result(ErrorKind::Num);
    // expm1 keeps the digits that 1 - exp(...) loses near zero: for lambda * x = 1e-20 the
    // subtraction would give 0, this gives 1e-20.
    if (cum) return number_result(-std::expm1(-lambda * x));
    return number_result(lambda * std::exp(-lambda * x));
}

Value fn_gamma(Args args, EvalContext&) {
    auto x = arg_number(args, 0);
    if (!x) return error_result(x.error());
    // Negative x goes through to gamma_fn, whereas fn_gammaln refuses everything up to zero.
    return number_result(sp::gamma_fn(*x));
}

Value fn_gammaln(Args args, EvalContext&) {
    auto x = arg_number(args, 0);
    if (!x) return error_result(x.error());
    if (*x <= 0.0) return error_result(ErrorKind::Num);
    return number_result(sp::ln_gamma(*x));
}

Value fn_gamma_dist(Args args, EvalContext&) {
    auto read = shape_scale_args(args);
    if (!read) return error_result(read.error());
    const auto [x, alpha, beta] = read->v;
    const bool cum = read->cumulative;
    // Dividing by the scale reduces the problem to scale 1. This return comes before the x = 0
    // case, so only the density can fail there.
    if (cum) return number_result(sp::gamma_p(alpha, x / beta));
    // log(0) must not reach the formula below; at alpha = 1 the limit is 1 / beta.
    if (x == 0.0) {
        if (alpha < 1.0) return error_result(ErrorKind::Num);
        return number_result(alpha == 1.0 ? 1.0 / beta : 0.0);
    }
    return number_result(std::exp((alpha - 1.0) * std::log(x) - x / beta - alpha * std::log(beta) -
                                  sp::ln_gamma(alpha)));
}

Value fn_gamma_inv(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const auto [p, alpha, beta] = *v;
    // Written as a negated range so that a NaN p is refused too. p = 1 is out because its quantile
    // is infinite.
    if (!(p >= 0.0 && p < 1.0) || alpha <= 0.0 || beta <= 0.0) return error_result(ErrorKind::Num);
    if (p == 0.0) return number_result(0.0);
    // alpha * beta is the mean of the distribution; the max holds that argument at 0.001 or more,
    // as when both parameters are 0.01 and the product is 0.0001.
    return number_result(
        sp::gamma_inv(alpha, beta, p, 0.0, std::max(alpha * beta, 0.001), kSolverLimit));
}

Value fn_beta_dist(Args args, EvalContext&) {
    return beta_dist(args, true);
}

Value fn_betadist(Args args, EvalContext&) {
    return beta_dist(args, false);
}

Value fn_beta_inv(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    auto iv = beta_interval(args, 3, 5);
    if (!iv) return error_result(iv.error());
    const auto [p, alpha, beta] = *v;
    if (iv->a >= iv->b) return error_result(ErrorKind::Num);
    // Unlike in fn_gamma_inv, p = 1 is accepted, since the interval has a finite upper end to
    // return.
    if (alpha <= 0.0 || beta <= 0.0 || !(p >= 0.0 && p <= 1.0)) return error_result(ErrorKind::Num);
    if (p == 0.0) return number_result(iv->a);
    if (p == 1.0) return number_result(iv->b);
    // The quantile is found on [0, 1] and then stretched: 0.5 on the interval [1, 3] becomes 1 + 2
    // * 0.5 = 2.
    return number_result(iv->a + (iv->b - iv->a) * sp::beta_inv(alpha, beta, p, 0.0, 1.0, 1.0));
}

Value fn_weibull_dist(Args args, EvalContext&) {
    auto read = shape_scale_args(args);
    if (!read) return error_result(read.error());
    const auto [x, alpha, beta] = read->v;
    const bool cum = read->cumulative;
    // Both forms use this power. For x = 4, alpha = 2 and beta = 2 it is 4, so the cumulative
    // value is 1 - exp(-4), about 0.982.
    const double t = std::pow(x / beta, alpha);
    if (cum) return number_result(-std::expm1(-t));
    // x = 0 with alpha = 1 needs no branch of its own: pow(0, 0) is 1, which leaves 1 / beta.
    return number_result(std::pow(x, alpha - 1.0) * (alpha / std::pow(beta, alpha)) * std::exp(-t));
}

}  // namespace calvix::functions::stats
