// functions/stats/sampling_dists.cpp — Student's t, chi-squared and F: the
// distributions of sample statistics.
#include <algorithm>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"
#include "functions/numerics/inverse_cdf.h"
#include "functions/stats/dist_args.h"
#include "functions/stats/distributions.h"

namespace calvix::functions::stats {

namespace sp = numerics;

namespace {

constexpr double kPi = 3.141592653589793;
// Degrees of freedom above this are refused by chi-squared and F.
constexpr double kMaxDegrees = 1e10;

// The two-tailed Student probability of |x| with d degrees of freedom.
double t_tail(double x, double d) {
    // x enters squared, so its sign is lost and callers must handle it. For x = 1 and d = 1 the
    // first argument is 1 / 2 and the result 0.5; x = 0 gives 1.
    return sp::beta_inc(d / (d + x * x), d / 2.0, 0.5);
}

double t_cumulative(double x, double d) {
    const double l = t_tail(x, d);
    return x >= 0.0 ? 1.0 - l / 2.0 : l / 2.0;
}

// x and the truncated degrees of freedom; d < 1 is #NUM!.
[[nodiscard]] calvix::Expected<std::array<double, 2>, ErrorKind> x_and_degrees(Args args) {
    auto v = read_numbers<2>(args);
    if (!v) return v;
    (*v)[1] = std::trunc((*v)[1]);
    // Tested after truncation: 1.9 degrees count as 1, while 0.9 becomes 0 and is refused. No
    // upper limit is applied here; the chi-squared functions add their own.
    if ((*v)[1] < 1.0) return std::unexpected(ErrorKind::Num);
    return v;
}

// x and two truncated degrees of freedom, each within [1, 1e10).
[[nodiscard]] calvix::Expected<std::array<double, 3>, ErrorKind> x_and_two_degrees(Args args) {
    auto v = read_numbers<3>(args);
    if (!v) return v;
    for (std::size_t i : {1u, 2u}) {
        (*v)[i] = std::trunc((*v)[i]);
        // The limit itself is refused here, whereas the chi-squared functions compare with > and
        // accept it.
        if ((*v)[i] >= kMaxDegrees || (*v)[i] < 1.0) return std::unexpected(ErrorKind::Num);
    }
    return v;
}

// The ratio maps x from 0 upwards onto 0 to 1, the range of the incomplete beta function. For d1 =
// d2 = 2 and x = 1 it is 2 / 4, and the result is 0.5.
double f_left(double x, double d1, double d2) {
    if (x == 0.0) return 0.0;
    return sp::beta_inc(d1 * x / (d1 * x + d2), d1 / 2.0, d2 / 2.0);
}

}  // namespace

Value fn_t_dist(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool(args, 2);
    if (!cum) return error_result(cum.error());
    const auto [x, d] = *v;
    if (*cum) return number_result(t_cumulative(x, d));
    // The density is summed in logarithms and exponentiated once, because the gamma functions
    // themselves would overflow for large d. For x = 0 and d = 1 it comes to 1 / kPi, about 0.318.
    return number_result(std::exp(sp::ln_gamma((d + 1.0) / 2.0) - sp::ln_gamma(d / 2.0) -
                                  0.5 * std::log(kPi * d) -
                                  ((d + 1.0) / 2.0) * std::log(1.0 + x * x / d)));
}

Value fn_t_dist_2t(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [x, d] = *v;
    // Needed because t_tail would silently answer for |x|.
    if (x < 0.0) return error_result(ErrorKind::Num);
    return number_result(t_tail(x, d));
}

Value fn_t_dist_rt(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [x, d] = *v;
    return number_result(1.0 - t_cumulative(x, d));
}

Value fn_tdist(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    auto tails = arg_number(args, 2);
    if (!tails) return error_result(tails.error());
    const auto [x, d] = *v;
    // The number of tails is truncated first, so 2.9 counts as 2.
    const double t = std::trunc(*tails);
    if (x < 0.0 || (t != 1.0 && t != 2.0)) return error_result(ErrorKind::Num);
    // One tail takes half of the two-tailed probability, two tails take all of it: 0.25 and 0.5
    // for x = 1, d = 1.
    return number_result(t * 0.5 * t_tail(x, d));
}

Value fn_t_inv(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d] = *v;
    if (!(p > 0.0 && p < 1.0)) return error_result(ErrorKind::Num);
    // The solver is given a right-tail probability of at most one half, and symmetry supplies the
    // sign. With d = 1, p = 0.25 gives -1, and p = 0.75 is solved as 1 - 0.75 = 0.25 and gives 1.
    if (p < 0.5) return number_result(-sp::t_inv_rt(d, p, 0.0, 1.0, kSolverLimit));
    if (p == 0.5) return number_result(0.0);
    return number_result(sp::t_inv_rt(d, 1.0 - p, 0.0, 1.0, kSolverLimit));
}

Value fn_t_inv_2t(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d] = *v;
    if (!(p > 0.0 && p <= 1.0)) return error_result(ErrorKind::Num);
    // After the range check this holds just for p = 1, where both tails together cover everything
    // and meet at 0.
    if (p / 2.0 >= 0.5) return number_result(0.0);
    return number_result(sp::t_inv_rt(d, p / 2.0, 0.0, 1.0, kSolverLimit));
}

Value fn_chisq_dist(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool(args, 2);
    if (!cum) return error_result(cum.error());
    const auto [x, d] = *v;
    if (x < 0.0 || d > kMaxDegrees) return error_result(ErrorKind::Num);
    // Chi-squared is a gamma distribution with shape d / 2 taken at x / 2. For d = 2 and x = 2
    // this is 1 - exp(-1), about 0.632.
    if (*cum) return number_result(sp::gamma_p(d / 2.0, x / 2.0));
    // Handled apart because log(0) is infinite. The density at 0 is unbounded for one degree of
    // freedom, 0.5 for two and 0 for more.
    if (x == 0.0) {
        if (d == 1.0) return error_result(ErrorKind::Num);
        return number_result(d == 2.0 ? 0.5 : 0.0);
    }
    return number_result(std::exp(-(d / 2.0) * std::log(2.0) + (d / 2.0 - 1.0) * std::log(x) -
                                  x / 2.0 - sp::ln_gamma(d / 2.0)));
}

Value fn_chisq_dist_rt(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [x, d] = *v;
    if (x < 0.0 || d > kMaxDegrees) return error_result(ErrorKind::Num);
    // Uses the upper gamma function directly, since 1 minus the lower one would lose the digits of
    // a very small tail.
    return number_result(sp::gamma_q(d / 2.0, x / 2.0));
}

Value fn_chisq_inv(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d] = *v;
    // p = 0 maps to 0, but p = 1 has no finite quantile and is refused. The right-tailed inverse
    // has these two ends exchanged.
    if (!(p >= 0.0 && p < 1.0) || d > kMaxDegrees) return error_result(ErrorKind::Num);
    if (p == 0.0) return number_result(0.0);
    return number_result(sp::chisq_inv(d, p, 0.0, std::max(d, 1.0), kSolverLimit));
}

Value fn_chisq_inv_rt(Args args, EvalContext&) {
    auto v = x_and_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d] = *v;
    if (!(p > 0.0 && p <= 1.0) || d > kMaxDegrees) return error_result(ErrorKind::Num);
    if (p == 1.0) return number_result(0.0);
    return number_result(sp::chisq_inv_rt(d, p, 0.0, std::max(d, 1.0), kSolverLimit));
}

Value fn_f_dist(Args args, EvalContext&) {
    auto v = x_and_two_degrees(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool(args, 3);
    if (!cum) return error_result(cum.error());
    const auto [x, d1, d2] = *v;
    if (x < 0.0) return error_result(ErrorKind::Num);
    if (*cum) return number_result(f_left(x, d1, d2));
    // As with chi-squared, x = 0 must not reach the logarithm: the density there is unbounded for
    // d1 = 1, 1 for d1 = 2 and 0 above.
    if (x == 0.0) {
        if (d1 == 1.0) return error_result(ErrorKind::Num);
        return number_result(d1 == 2.0 ? 1.0 : 0.0);
    }
    // Summed in logarithms like the t density. For d1 = d2 = 2 and x = 1 the terms leave -2 *
    // log(2), so the density is 0.25.
    return number_result(std::exp((d1 / 2.0 - 1.0) * std::log(x) + (d1 / 2.0) * std::log(d1 / d2) -
                                  ((d1 + d2) / 2.0) * std::log(1.0 + d1 * x / d2) -
                                  sp::ln_beta(d1 / 2.0, d2 / 2.0)));
}

Value fn_f_dist_rt(Args args, EvalContext&) {
    auto v = x_and_two_degrees(args);
    if (!v) return error_result(v.error());
    const auto [x, d1, d2] = *v;
    if (x < 0.0) return error_result(ErrorKind::Num);
    if (x == 0.0) return number_result(1.0);
    // The complement of f_left, obtained by exchanging the two shape parameters and using the
    // other part of the ratio, without a subtraction from 1.
    return number_result(sp::beta_inc(d2 / (d1 * x + d2), d2 / 2.0, d1 / 2.0));
}

Value fn_f_inv(Args args, EvalContext&) {
    auto v = x_and_two_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d1, d2] = *v;
    // Written as a negated range so that a NaN p is refused too. p = 0 is the left end of the
    // distribution and needs no solver.
    if (!(p >= 0.0 && p < 1.0)) return error_result(ErrorKind::Num);
    if (p == 0.0) return number_result(0.0);
    return number_result(sp::f_inv(d1, d2, p, 0.0, 1.0, kSolverLimit));
}

Value fn_f_inv_rt(Args args, EvalContext&) {
    auto v = x_and_two_degrees(args);
    if (!v) return error_result(v.error());
    const auto [p, d1, d2] = *v;
    // The ends are reversed for a right tail: p = 1 lies at x = 0, while p = 0 would lie at
    // infinity.
    if (!(p > 0.0 && p <= 1.0)) return error_result(ErrorKind::Num);
    if (p == 1.0) return number_result(0.0);
    return number_result(sp::f_inv_rt(d1, d2, p, 0.0, 1.0, kSolverLimit));
}

}  // namespace calvix::functions::stats
