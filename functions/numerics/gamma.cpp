// functions/numerics/gamma.cpp — log-gamma (Lanczos, g = 7), gamma, and the
// incomplete gamma functions (series below a + 1, Lentz continued fraction
// above).
#include "functions/numerics/gamma.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace calvix::functions::numerics {

namespace {

constexpr double kGammaNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
// ln sqrt(2 pi).
constexpr double kLnSqrt2Pi = 0.9189385332046727;
// The Lanczos coefficients for g = 7, nine terms.
constexpr double kLanczos[9] = {
    0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
    771.32342877765313,   -176.61502916214059,   12.507343278686905,
    -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7,
};

constexpr int kSeriesTerms = 10'000;
constexpr int kGammaFractionSteps = 9'999;
constexpr double kGammaTiny = 1e-300;
constexpr double kGammaBig = 1.0 / 1e-300;

bool is_whole(double x) {
    return std::floor(x) == x;
}

// 2 x 3 x ... x (n - 1), multiplied in that order: (n - 1)! for whole n >= 2.
double factorial_product(double n) {
    double product = 1.0;
    for (double k = 2.0; k < n; k += 1.0) product *= k;
    return product;
}

// ln_gamma by its formulas, as the public function documents them.
double ln_gamma_formula(double x) {
    if (!std::isfinite(x) || (x <= 0.0 && is_whole(x))) return kGammaNaN;
    if (x < 0.5) return std::log(kPi / std::fabs(std::sin(kPi * x))) - ln_gamma_formula(1.0 - x);
    if (is_whole(x) && x < 15.0) return x <= 2.0 ? 0.0 : std::log(factorial_product(x));
    const double y = x - 1.0;
    const double t = y + 7.5;
    double s = kLanczos[0];
    for (int k = 1; k < 9; ++k) s += kLanczos[k] / (y + k);
    return std::log(s) + (std::log(t) * (y + 0.5) + kLnSqrt2Pi - t);
}

// ln_gamma of the whole numbers 1 to kTabledWholes, computed once by the
// formula on first use and never changed after: the binomial sums ask for
// ln_gamma(k + 1) and ln_gamma(n - k + 1) of every count they add, up to
// 10,000 trials, and a lookup costs a fraction of the formula.
constexpr double kTabledWholes = 10'001;
using WholeLnGammas = std::array<double, static_cast<std::size_t>(kTabledWholes) + 1>;

const WholeLnGammas& whole_ln_gammas() {
    static const WholeLnGammas table = [] {
        WholeLnGammas t{};
        t[0] = kGammaNaN;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = ln_gamma_formula(static_cast<double>(i));
        return t;
    }();
    return table;
}

// P and Q together, so the two public functions share one code path.
struct GammaTails {
    double p;
    double q;
};

// ln_gamma_a is ln_gamma(a), which the caller may have computed once for
// many x.
GammaTails incomplete_gamma(double a, double x, double ln_gamma_a) {
    if (!std::isfinite(a) || !(a > 0.0) || !(x >= 0.0)) return {kGammaNaN, kGammaNaN};
    if (x == 0.0) return {0.0, 1.0};
    if (std::isinf(x)) return {1.0, 0.0};
    const double e = std::exp(a * std::log(x) - x - ln_gamma_a);
    if (x < a + 1.0) {
        double term = 1.0 / a;
        double sum = term;
        double ap = a;
        for (int i = 0; i < kSeriesTerms; ++i) {
            ap += 1.0;
            term = term * x / ap;
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-17) break;
        }
        return {sum * e, 1.0 - sum * e};
    }
    double b = x + 1.0 - a;
    double c = kGammaBig;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i <= kGammaFractionSteps; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        const double denominator = an * d + b;
        d = std::fabs(denominator) < kGammaTiny ? kGammaBig : 1.0 / denominator;
        c = b + an / c;
        if (std::fabs(c) < kGammaTiny) c = kGammaTiny;
        const double del = c * d;
        h *= del;
        if (std::fabs(del - 1.0) < 1e-17) break;
    }
    return {1.0 - h * e, h * e};
}

}  // namespace

double ln_gamma(double x) {
    // Whole arguments come from the table, which holds exactly what the
    // formula gives for them.
    if (x >= 1.0 && x <= kTabledWholes && is_whole(x))
        return whole_ln_gammas()[static_cast<std::size_t>(x)];
    return ln_gamma_formula(x);
}

std::span<const double> ln_gamma_of_wholes() {
    return whole_ln_gammas();
}

double gamma_fn(double x) {
    if (!std::isfinite(x) || (x <= 0.0 && is_whole(x))) return kGammaNaN;
    if (is_whole(x) && x <= 171.0) return factorial_product(x);
    if (x < 0.5) return kPi / (gamma_fn(1.0 - x) * std::sin(kPi * x));
    if (x > 171.7) return std::numeric_limits<double>::infinity();
    return std::exp(ln_gamma(x));
}

double ln_beta(double a, double b) {
    return ln_gamma(a) + ln_gamma(b) - ln_gamma(a + b);
}

double gamma_p(double a, double x) {
    return incomplete_gamma(a, x, ln_gamma(a)).p;
}

double gamma_q(double a, double x) {
    return incomplete_gamma(a, x, ln_gamma(a)).q;
}

double gamma_p_given(double a, double ln_gamma_a, double x) {
    return incomplete_gamma(a, x, ln_gamma_a).p;
}

double gamma_q_given(double a, double ln_gamma_a, double x) {
    return incomplete_gamma(a, x, ln_gamma_a).q;
}

}  // namespace calvix::functions::numerics
