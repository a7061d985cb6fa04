// functions/numerics/normal.cpp — the error function, Phi and its inverse.
//
// Phi is computed as erfc(-x / sqrt 2) / 2 with the erf series near 0 and the
// incomplete gamma functions elsewhere (erfc(z) = Q(1/2, z^2) for z > 0), so
// both tails keep their relative precision.
#include "functions/numerics/normal.h"

#include <cmath>
#include <limits>

#include "functions/numerics/gamma.h"

namespace calvix::functions::numerics {

namespace {

// The inverse starts from a rational approximation and is corrected against norm_s_cdf, so its
// accuracy rests on that function. Both norm_s_cdf and erf_fn use the series for small arguments
// and the incomplete gamma functions of gamma.h beyond |z| = 0.5. All of it is stateless, and the
// coefficient tables are read only by the approximation.
constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt2Pi = 2.5066282746310002;
constexpr int kErfTerms = 59;

// Acklam's rational approximation of the inverse normal distribution.
constexpr double kA[6] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                          1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr double kB[5] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                          6.680131188771972e+01, -1.328068155288572e+01};
constexpr double kC[6] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                          -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr double kD[4] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                          3.754408661907416e+00};
constexpr double kLowBreak = 0.02425;
constexpr double kHighBreak = 1.0 - kLowBreak;

// The tail form of Acklam's approximation, for q = sqrt(-2 ln p).
double acklam_tail(double q) {
    return (((((kC[0] * q + kC[1]) * q + kC[2]) * q + kC[3]) * q + kC[4]) * q + kC[5]) /
           ((((kD[0] * q + kD[1]) * q + kD[2]) * q + kD[3]) * q + 1.0);
}

// The lower tail form yields negative x, and the upper tail reuses it with 1 - p and the sign
// flipped. For p = 0.01, q is about 3.035 and the result about -2.326. The middle form is odd in
// q, so p = 0.5 gives exactly 0.
double acklam(double p) {
    if (p < kLowBreak) return acklam_tail(std::sqrt(-2.0 * std::log(p)));
    if (p > kHighBreak) return -acklam_tail(std::sqrt(-2.0 * std::log(1.0 - p)));
    const double q = p - 0.5;
    const double r = q * q;
    return (((((kA[0] * r + kA[1]) * r + kA[2]) * r + kA[3]) * r + kA[4]) * r + kA[5]) * q /
           (((((kB[0] * r + kB[1]) * r + kB[2]) * r + kB[3]) * r + kB[4]) * r + 1.0);
}

}  // namespace

double erf_series(double z) {
    if (z == 0.0) return 0.0;
    double s = z;
    double term = z;
    for (int i = 1; i <= kErfTerms; ++i) {
        // term holds (-1)^i z^(2i+1) / i!, built from the one before; the divisor 2i + 1 stays out
        // of it, in add. For z = 0.1 the first pass gives term = -0.001 and add = -0.000333.
        term = -(z * z) / i * term;
        const double add = term / (2 * i + 1);
        s += add;
        if (std::fabs(add) < std::fabs(s) * 1e-18) break;
    }
    return 2.0 * s / kSqrtPi;
}

double erf_fn(double z) {
    if (std::isnan(z)) return z;
    if (z == 0.0) return 0.0;
    if (std::fabs(z) < 0.5) return erf_series(z);
    const double p = gamma_p(0.5, z * z);
    // Squaring z dropped its sign, and erf is odd, so the sign is put back here.
    return z < 0.0 ? -p : p;
}

double norm_s_cdf(double x) {
    const double z = x / (-kSqrt2);
    if (std::isnan(z)) return z;
    if (std::fabs(z) < 0.5) return (1.0 - erf_series(z)) / 2.0;
    // A negative x gives a positive z, and its small probability is read from Q directly instead
    // of as 1 minus a number near 1. For x = -2, z * z is 2 and the result about 0.0228.
    if (z >= 0.5) return gamma_q(0.5, z * z) / 2.0;
    return (1.0 + gamma_p(0.5, z * z)) / 2.0;
}

double norm_s_inv(double p) {
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    double x = acklam(p);
    for (int step = 0; step < 2; ++step) {
        const double e = norm_s_cdf(x) - p;
        // Dividing the error by the normal density at x gives the Newton step u; the denominator
        // below adds Halley's curvature term.
        const double u = e * kSqrt2Pi * std::exp(x * x / 2.0);
        const double next = x - u / (1.0 + x * u / 2.0);
        // For p at the very bottom of the double range exp(x * x / 2) can overflow, and the last
        // finite x is then kept.
        if (!std::isfinite(next)) break;
        x = next;
    }
    return x;
}

}  // namespace calvix::functions::numerics
