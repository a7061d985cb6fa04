// functions/engineering/bessel.cpp — J, Y, I and K of integer order.
#include "functions/engineering/bessel.h"

#include <cmath>
#include <vector>

#include "functions/numerics/gamma.h"

namespace calvix::functions {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kFourOverPi = 1.2732395447351628;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kEulerGamma = 0.5772156649015329;

constexpr double kMaxOrder = 100'000;
// BESSELJ's quadrature takes one cosine per point; beyond this many points
// the asymptotic series is both cheaper and accurate.
constexpr double kMaxQuadraturePoints = 4'000'000;
constexpr int kMaxHankelTerms = 200;
constexpr int kMaxSeriesTerms = 1'000'000;
// BESSELK's trapezoid rule: step and the end of the integration range.
constexpr double kKStep = 0.02;
constexpr double kKEnd = 800;

struct XAndOrder {
    double x;
    int n;
};

// x, then the order truncated toward zero; an order outside 0 … 100,000 is
// #NUM!.
[[nodiscard]] calvix::Expected<XAndOrder, ErrorKind> read_x_and_order(Args args) {
    calvix::Expected<double, ErrorKind> x =
        (args.size() > 0 ? args[0].value : Value()).to_scalar().to_number_1900();
    if (!x) return std::unexpected(x.error());
    calvix::Expected<double, ErrorKind> n =
        (args.size() > 1 ? args[1].value : Value()).to_scalar().to_number_1900();
    if (!n) return std::unexpected(n.error());
    const double order = std::trunc(*n);
    if (!(order >= 0 && order <= kMaxOrder)) return std::unexpected(ErrorKind::Num);
    return XAndOrder{*x, static_cast<int>(order)};
}

// The Hankel asymptotic expansion for large arguments: with P and Q its two
// series and s = sqrt(2 / (a π)), the pair (s (P cos χ − Q sin χ),
// s (P sin χ + Q cos χ)), the J-like and Y-like values.
struct HankelPair {
    double j;
    double y;
};

HankelPair hankel(double mu, double a, double chi) {
    double p = 0;
    double q = 0;
    double term = 1;
    for (int k = 0; k < kMaxHankelTerms; ++k) {
        if (k > 0) {
            const double next = term * (mu - (2.0 * k - 1) * (2.0 * k - 1)) / (8.0 * k * a);
            if (std::fabs(next) > std::fabs(term)) break;
            term = next;
        }
        const double signed_term = (k / 2) % 2 == 0 ? term : -term;
        if (k % 2 == 0)
            p += signed_term;
        else
            q += signed_term;
        if (std::fabs(term) < 1e-17) break;
    }
    const double s = std::sqrt(2.0 / (a * kPi));
    return {s * (p * std::cos(chi) - q * std::sin(chi)),
            s * (p * std::sin(chi) + q * std::cos(chi))};
}

bool finite(HankelPair h) noexcept {
    return std::isfinite(h.j) && std::isfinite(h.y);
}

// Y_0 and Y_1 for 0 < x <= 25: Miller's backward recurrence for J_k,
// normalised by J_0 + 2 (J_2 + J_4 + …), then Neumann's series.
std::optional<HankelPair> small_y01(double x) {
    long u = static_cast<long>(std::ceil(x)) +
             static_cast<long>(std::floor(std::sqrt(40.0 * std::max(x, 1.0))));
    if (u % 2 != 0) ++u;
    const long v = u + 30;
    std::vector<double> j(static_cast<std::size_t>(v + 2), 0.0);
    j[v] = 1e-30;
    for (long k = v; k >= 1; --k) {
        j[k - 1] = ((2.0 * k) / x) * j[k] - j[k + 1];
        if (std::fabs(j[k - 1]) > 1e250) {
            for (double& e : j) e *= 1e-250;
        }
    }
    double even = 0;
    for (long k = 2; k <= v; k += 2) even += j[k];
    const double s = j[0] + 2.0 * even;
    if (s != 0) {
        for (double& e : j) e /= s;
    }
    const double g = std::log(x * 0.5) + kEulerGamma;
    double sigma0 = 0;
    double sigma1 = 0;
    for (long k = 1; k <= v / 2; ++k) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        sigma0 += sign * j[2 * k] / k;
        sigma1 += sign * (j[2 * k - 1] - j[2 * k + 1]) / k;
    }
    const double y0 = kTwoOverPi * g * j[0] - kFourOverPi * sigma0;
    const double y1 = kTwoOverPi * sigma1 + (j[0] / x - g * j[1]) * (-kTwoOverPi);
    if (!std::isfinite(y0) || !std::isfinite(y1)) return std::nullopt;
    return HankelPair{y0, y1};
}

// K_ν(x) = ∫_0^∞ exp(−x cosh t) cosh(νt) dt for ν = 0 or 1, by the trapezoid
// rule, each term formed so that cosh(νt) cannot overflow.
double k_integral(double x, double nu) {
    double sum = 0.5 * std::exp(-x);
    for (long k = 1;; ++k) {
        const double t = k * kKStep;
        const double nt = std::fabs(nu * t);
        const double c = x * std::cosh(t);
        const double term = std::exp(std::log(1 + std::exp(-2 * nt)) + nt - kLn2 - c);
        sum += term;
        if (t + kKStep >= kKEnd) break;
        // Past x cosh t > 50 the terms only fall, so once one is negligible
        // (or has underflowed to 0, as every term does for a huge x, where
        // the sum is 0 too) no later term can change the sum.
        if ((term < sum * 1e-18 || term == 0) && c > 50) break;
    }
    return sum * kKStep;
}

// Upward recurrence from orders 0 and 1: f_{i+1} = (2i/x) f_i + sign·f_{i−1};
// none as soon as a value is not finite.
std::optional<double> recur_up(double f0, double f1, double x, int n, double sign) {
    if (n == 0) return f0;
    double prev = f0;
    double cur = f1;
    for (int i = 1; i < n; ++i) {
        const double next = ((2.0 * i) / x) * cur + sign * prev;
        if (!std::isfinite(next)) return std::nullopt;
        prev = cur;
        cur = next;
    }
    return cur;
}

}  // namespace

FnResult bessel_j(Args args) {
    calvix::Expected<XAndOrder, ErrorKind> in = read_x_and_order(args);
    if (!in) return in.error();
    const double x = in->x;
    const int n = in->n;
    const double a = std::fabs(x);
    const double points = std::ceil(2 * (a + n) + 64);
    if (points <= kMaxQuadraturePoints) {
        // Bessel's integral over one full period by the rectangle rule, which
        // is exact to rounding for the smooth periodic integrand.
        const long m = static_cast<long>(points);
        const double step = kTwoPi / static_cast<double>(m);
        double sum = 0;
        for (long k = 0; k < m; ++k) {
            const double theta = static_cast<double>(k) * step;
            sum += std::cos(n * theta - x * std::sin(theta));
        }
        return (1.0 / static_cast<double>(m)) * sum;
    }
    const HankelPair h = hankel(4.0 * n * n, a, a - (n * 0.5 + 0.25) * kPi);
    if (!finite(h)) return ErrorKind::Num;
    return x < 0 && n % 2 == 1 ? -h.j : h.j;
}

FnResult bessel_y(Args args) {
    calvix::Expected<XAndOrder, ErrorKind> in = read_x_and_order(args);
    if (!in) return in.error();
    const double x = in->x;
    if (!(x > 0)) return ErrorKind::Num;
    double y0 = 0;
    double y1 = 0;
    if (x > 25) {
        const HankelPair h0 = hankel(0, x, x - kQuarterPi);
        const HankelPair h1 = hankel(4, x, x - kThreeQuarterPi);
        if (!finite(h0) || !finite(h1)) return ErrorKind::Num;
        y0 = h0.y;
        y1 = h1.y;
    } else {
        const std::optional<HankelPair> small = small_y01(x);
        if (!small) return ErrorKind::Num;
        y0 = small->j;
        y1 = small->y;
    }
    const std::optional<double> y = recur_up(y0, y1, x, in->n, -1.0);
    if (!y) return ErrorKind::Num;
    return *y;
}

FnResult bessel_i(Args args) {
    calvix::Expected<XAndOrder, ErrorKind> in = read_x_and_order(args);
    if (!in) return in.error();
    const double x = in->x;
    const int n = in->n;
    if (x == 0) return n == 0 ? 1.0 : 0.0;
    const double quarter_square = x * x * 0.25;
    double sum = 1;
    double term = 1;
    for (int k = 1; k <= kMaxSeriesTerms; ++k) {
        term = term * (quarter_square / ((static_cast<double>(k) + n) * k));
        sum += term;
        if (!std::isfinite(sum)) return ErrorKind::Num;
        if (term < sum * 1e-17) break;
    }
    const double value =
        std::exp(std::log(sum) + (std::log(std::fabs(x) * 0.5) * n - numerics::ln_gamma(n + 1.0)));
    if (!std::isfinite(value)) return ErrorKind::Num;
    return x < 0 && n % 2 == 1 ? -value : value;
}

FnResult bessel_k(Args args) {
    calvix::Expected<XAndOrder, ErrorKind> in = read_x_and_order(args);
    if (!in) return in.error();
    const double x = in->x;
    if (!(x > 0)) return ErrorKind::Num;
    const double k0 = k_integral(x, 0);
    if (in->n == 0) return k0;
    const std::optional<double> k = recur_up(k0, k_integral(x, 1), x, in->n, 1.0);
    if (!k) return ErrorKind::Num;
    return *k;
}

Value fn_besselj(Args args, EvalContext&) {
    return finish_result(bessel_j(args));
}
Value fn_bessely(Args args, EvalContext&) {
    return finish_result(bessel_y(args));
}
Value fn_besseli(Args args, EvalContext&) {
    return finish_result(bessel_i(args));
}
Value fn_besselk(Args args, EvalContext&) {
    return finish_result(bessel_k(args));
}

}  // namespace calvix::functions
