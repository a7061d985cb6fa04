// functions/numerics/beta.cpp — the regularised incomplete beta function by
// its continued fraction (modified Lentz), using the symmetry
// I_x(a, b) = 1 - I_{1-x}(b, a) on the side where the fraction converges
// slowly.
#include "functions/numerics/beta.h"

#include <cmath>
#include <limits>

#include "functions/numerics/gamma.h"

namespace calvix::functions::numerics {

namespace {

constexpr double kTiny = 1e-300;
constexpr double kBig = 1.0 / 1e-300;
constexpr int kFractionSteps = 9'999;

// 1/v, or the big stand-in when v is too close to zero to divide by.
double reciprocal_or_big(double v) {
    return std::fabs(v) < kTiny ? kBig : 1.0 / v;
}

double at_least_tiny(double v) {
    return std::fabs(v) < kTiny ? kTiny : v;
}

}  // namespace

double beta_cf(double a, double b, double x) {
    double c = 1.0;
    double d = reciprocal_or_big(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    for (int m = 1; m <= kFractionSteps; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
        d = reciprocal_or_big(1.0 + aa * d);
        c = at_least_tiny(1.0 + aa / c);
        h = h * d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
        d = reciprocal_or_big(1.0 + aa * d);
        c = at_least_tiny(1.0 + aa / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < 1e-16) break;
    }
    return h;
}

double beta_inc(double x, double a, double b) {
    if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0) || !(x <= 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0) return 0.0;
    if (x == 1.0) return 1.0;
    const double bt = std::exp(a * std::log(x) - (ln_gamma(b) + ln_gamma(a) - ln_gamma(a + b)) +
                               b * std::log(1.0 - x));
    if (x < (a + 1.0) / (a + b + 2.0)) return bt * beta_cf(a, b, x) / a;
    return 1.0 - bt * beta_cf(b, a, 1.0 - x) / b;
}

}  // namespace calvix::functions::numerics
