// functions/numerics/inverse_cdf.cpp — bracket expansion and bisection, and
// the distribution functions the inverters drive to their target.
#include "functions/numerics/inverse_cdf.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"

namespace calvix::functions::numerics {

namespace {

// Each public inverter pairs a file-local distribution function with its parameters in a Cdf and
// hands it to invert_cdf, which looks for a root of f(a, b, x) - p. The search steers by the sign
// of that difference alone, so rising distribution functions and falling right tails share one
// routine. Nothing is kept between calls.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxDoublings = 200;
constexpr int kMaxBisections = 300;

// The chi-squared members carry ln_gamma(k/2) as their second parameter,
// computed once per inversion instead of once per evaluation.
double chisq_rt_cdf(double k, double ln_gamma_half_k, double x) {
    return gamma_q_given(k / 2.0, ln_gamma_half_k, x / 2.0);
}
double chisq_cdf(double k, double ln_gamma_half_k, double x) {
    return gamma_p_given(k / 2.0, ln_gamma_half_k, x / 2.0);
}
// x enters squared, so for v > 0 the value peaks at 0.5 where x = 0, and a target above 0.5 finds
// no straddle and gives NaN. The unnamed parameter only fits the Cdf signature.
double t_rt_cdf(double v, double, double x) {
    return 0.5 * beta_inc(v / (v + x * x), v / 2.0, 0.5);
}
double f_cdf(double d1, double d2, double x) {
    // For negative x the ratio below can leave 0 to 1, where beta_inc gives NaN: d1 = d2 = 1 and x
    // = -0.5 make it -1.
    if (x <= 0.0) return 0.0;
    return beta_inc(d1 * x / (d1 * x + d2), d1 / 2.0, d2 / 2.0);
}
// The tail comes from the swapped ratio and parameters rather than 1 - f_cdf, which would lose the
// digits of a tiny tail.
double f_rt_cdf(double d1, double d2, double x) {
    if (x <= 0.0) return 1.0;
    return beta_inc(d2 / (d2 + d1 * x), d2 / 2.0, d1 / 2.0);
}
double beta_cdf(double a, double b, double x) {
    return beta_inc(x, a, b);
}
// The scale occupies the second parameter, so ln_gamma(a) is looked up or computed again at each
// evaluation, unlike in the chi-squared pair.
double gamma_cdf(double a, double b, double x) {
    return gamma_p(a, x / b);
}

}  // namespace

double invert_cdf(const Cdf& cdf, double p, double lo, double hi, double hi_max) {
    auto g = [&](double x) { return cdf.f(cdf.a, cdf.b, x) - p; };
    const bool capped = !std::isnan(hi_max);
    auto below_cap = [&](double x) { return !capped || x < hi_max; };

    double g_lo = g(lo);
    double g_hi = g(hi);
    // Widen the bracket upwards until it straddles the target.
    double prev = hi;
    double g_prev = g_hi;
    int doublings = 0;
    while (below_cap(hi) && g_lo * g_hi > 0.0 && doublings < kMaxDoublings) {
        prev = hi;
        g_prev = g_hi;
        // The last step lands on the cap itself: from hi = 3 with hi_max = 10 the bound goes to 6,
        // then 10, and the loop ends.
        hi = (!capped || 2.0 * hi < hi_max) ? 2.0 * hi : hi_max;
        g_hi = g(hi);
        ++doublings;
    }
    // The difference had not changed sign at prev, so the root lies beyond it. With lo = 0, hi = 1
    // and a root at 5, hi runs through 2, 4 and 8, and bisection starts from 4 to 8.
    if (doublings > 0) {
        lo = prev;
        g_lo = g_prev;
    }
    if (g_lo == 0.0) return lo;
    if (g_hi == 0.0) return hi;
    if (std::isnan(g_lo) || std::isnan(g_hi) || g_lo * g_hi > 0.0) return kNaN;

    // Remembering the sign at lo, instead of assuming the function rises, is what lets the halving
    // below work in either direction.
    const bool lo_positive = g_lo >= 0.0;
    for (int step = 0; step < kMaxBisections; ++step) {
        const double mid = (lo + hi) / 2.0;
        // When lo and hi are neighbouring doubles, their midpoint rounds to one of them and no
        // further narrowing is possible.
        if (mid <= lo || mid >= hi) return mid;
        const double g_mid = g(mid);
        if (g_mid == 0.0) return mid;
        if ((g_mid >= 0.0) == lo_positive) {
            lo = mid;
        } else {
            hi = mid;
        }
        // The 1e-300 floor keeps the tolerance above zero when the root is at or near 0.
        if (std::fabs(hi - lo) <= std::max(std::fabs(mid), 1e-300) * 1e-15) break;
    }
    return (lo + hi) / 2.0;
}

double chisq_inv_rt(double k, double p, double lo, double hi, double hi_max) {
    return invert_cdf({chisq_rt_cdf, k, ln_gamma(k / 2.0)}, p, lo, hi, hi_max);
}
double chisq_inv(double k, double p, double lo, double hi, double hi_max) {
    return invert_cdf({chisq_cdf, k, ln_gamma(k / 2.0)}, p, lo, hi, hi_max);
}
double t_inv_rt(double v, double p, double lo, double hi, double hi_max) {
    return invert_cdf({t_rt_cdf, v, 0.0}, p, lo, hi, hi_max);
}
double f_inv(double d1, double d2, double p, double lo, double hi, double hi_max) {
    return invert_cdf({f_cdf, d1, d2}, p, lo, hi, hi_max);
}
double f_inv_rt(double d1, double d2, double p, double lo, double hi, double hi_max) {
    return invert_cdf({f_rt_cdf, d1, d2}, p, lo, hi, hi_max);
}
double beta_inv(double a, double b, double p, double lo, double hi, double hi_max) {
    return invert_cdf({beta_cdf, a, b}, p, lo, hi, hi_max);
}
double gamma_inv(double a, double b, double p, double lo, double hi, double hi_max) {
    return invert_cdf({gamma_cdf, a, b}, p, lo, hi, hi_max);
}

}  // namespace calvix::functions::numerics
