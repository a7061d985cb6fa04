// chart/trend/trend_fit.cpp — normal equations solved by Gaussian elimination
// with partial pivoting over the normalised x.
#include "chart/trend/trend_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calvix::chart {

namespace {

// Fits a curve by reducing each kind to a polynomial in a transformed x, where logarithms of x, y
// or both make the curved kinds linear. Usable points are transformed, x is centred and scaled,
// and the normal equations are summed and solved. The solution is kept for evaluation and also
// expanded into raw coefficients for the texts. Evaluation repeats the same x transform and undoes
// the one on y, so both directions depend on the same two predicates.
constexpr int kMaxUnknowns = kMaxTrendDegree + 1;

bool logs_x(TrendKind k) {
    return k == TrendKind::Logarithmic || k == TrendKind::Power;
}
bool logs_y(TrendKind k) {
    return k == TrendKind::Exponential || k == TrendKind::Power;
}

double horner(std::span<const double> a, double u) {
    double y = 0;
    // Runs from the highest coefficient down; testing before the decrement lets the unsigned index
    // stop at 0. An empty span gives 0.
    for (std::size_t k = a.size(); k-- > 0;) y = y * u + a[k];
    return y;
}

double binomial(int n, int k) {
    double c = 1;
    // Multiplying before dividing keeps every intermediate value a whole number: 6 over 3 goes 4,
    // 10, 20.
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// The fixed intercept in the transformed space, when the kind takes one.
std::optional<double> fixed_intercept(const model::Trendline& line, TrendKind kind) {
    if (!line.intercept) return std::nullopt;
    const double b = *line.intercept;
    if ((kind == TrendKind::Linear || kind == TrendKind::Polynomial) && std::isfinite(b)) return b;
    // y = b * e^(cx) becomes ln y = ln b + cx, so the intercept must be positive and enters as its
    // logarithm. Logarithmic and power fits ignore an intercept.
    if (kind == TrendKind::Exponential && b > 0 && std::isfinite(std::log(b))) return std::log(b);
    return std::nullopt;
}

// Solves the n × n system in place; false when a pivot is too small or a
// solution not finite.
bool solve(std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns>& a,
           std::array<double, kMaxUnknowns>& b, int n) {
    // The largest magnitude in the matrix. Pivots are judged relative to it, so the size of the
    // entries as such does not decide whether the system counts as singular.
    double v = 0;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) v = std::max(v, std::fabs(a[j][k]));
    if (!std::isfinite(v) || !(v > 0)) return false;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) >= std::fabs(a[pivot][col])) pivot = row;
        const double p = a[pivot][col];
        if (!std::isfinite(p) || std::fabs(p) <= 1e-13 * v) return false;
        // The right-hand side must be swapped along with the matrix rows, or the equations would
        // be mixed up.
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int row = col + 1; row < n; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < n; ++k) a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    // Back substitution from the last row up; b[k] for k > row already holds a solution when it is
    // read.
    for (int row = n - 1; row >= 0; --row) {
        double s = b[row];
        for (int k = row + 1; k < n; ++k) s -= a[row][k] * b[k];
        b[row] = s / a[row][row];
        if (!std::isfinite(b[row])) return false;
    }
    return true;
}

}  // namespace

int trend_degree(const model::TrendlineKind& kind) {
    if (const auto* p = std::get_if<model::TrendlineKind::Polynomial>(&kind.data))
        return std::clamp<int>(p->order, 2, kMaxTrendDegree);
    return 1;
}

std::size_t moving_average_period(const model::TrendlineKind& kind) {
    // The lower limit also keeps the divisor of the average from being 0.
    if (const auto* m = std::get_if<model::TrendlineKind::MovingAverage>(&kind.data))
        return std::clamp<std::uint32_t>(m->period, 2, 255);
    return 2;
}

double TrendFit::evaluate(double x) const {
    double xt = x;
    if (logs_x(kind)) {
        if (!(x > 0)) return std::nan("");
        xt = std::log(x);
    }
    const double y = horner(normalised, (xt - centre) / scale);
    return logs_y(kind) ? std::exp(y) : y;
}

std::optional<TrendFit> fit_trendline(const model::Trendline& line,
                                      std::span<const std::pair<double, double>> data) {
    const TrendKind kind = line.kind.kind();
    if (kind == TrendKind::MovingAverage) return std::nullopt;
    const int degree = trend_degree(line.kind);

    std::vector<std::pair<double, double>> pts;
    pts.reserve(data.size());
    // The pair is copied, so taking logarithms below leaves the caller's data unchanged.
    for (auto [x, y] : data) {
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (logs_x(kind)) {
            if (!(x > 0)) continue;
            x = std::log(x);
        }
        if (logs_y(kind)) {
            if (!(y > 0)) continue;
            y = std::log(y);
        }
        if (std::isfinite(x) && std::isfinite(y)) pts.emplace_back(x, y);
    }
    // A polynomial of degree d has d + 1 coefficients and needs at least as many points.
    if (pts.size() < 2 || pts.size() <= static_cast<std::size_t>(degree)) return std::nullopt;

    const std::optional<double> fixed = fixed_intercept(line, kind);
    const double e = fixed.value_or(0.0);
    TrendFit fit;
    fit.kind = kind;
    // With a fixed intercept the centre must stay 0, since only then does u = 0 coincide with x' =
    // 0, where the intercept applies.
    if (!fixed) {
        double sum = 0;
        for (const auto& p : pts) sum += p.first;
        fit.centre = sum / static_cast<double>(pts.size());
    }
    double scale = 0;
    // The largest distance from the centre brings u into [-1, 1], so its powers stay bounded. It
    // is 0 when all x' equal the centre, and dividing by it would then fail.
    for (const auto& p : pts) scale = std::max(scale, std::fabs(p.first - fit.centre));
    if (!std::isfinite(scale) || !(scale > 0)) return std::nullopt;
    fit.scale = scale;

    // A fixed intercept removes the constant from the unknowns: the powers start at 1 and the
    // system shrinks by one. Its value is subtracted from y instead.
    const int first = fixed ? 1 : 0;
    const int n = degree + 1 - first;
    std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns> a{};
    std::array<double, kMaxUnknowns> b{};
    std::array<double, 2 * kMaxUnknowns> powers{};
    for (const auto& [x, y] : pts) {
        const double u = (x - fit.centre) / scale;
        powers[0] = 1;
        for (int k = 1; k <= 2 * degree; ++k) powers[k] = powers[k - 1] * u;
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) a[j][k] += powers[j + first] * powers[k + first];
            b[j] += powers[j + first] * (y - e);
        }
    }
    if (!solve(a, b, n)) return std::nullopt;

    fit.normalised.assign(degree + 1, 0.0);
    if (fixed) fit.normalised[0] = e;
    for (int j = 0; j < n; ++j) fit.normalised[j + first] = b[j];

    fit.raw.assign(degree + 1, 0.0);
    // Expands each ((x' - centre) / scale)^j with the binomial theorem and collects the powers of
    // x'. Coefficients {4, 2} with centre 2 and scale 1 give the raw values 4 - 4 = 0 and 2.
    for (int k = 0; k <= degree; ++k) {
        double c = 0;
        for (int j = k; j <= degree; ++j)
            c += fit.normalised[j] / std::pow(scale, j) * binomial(j, k) *
                 std::pow(-fit.centre, j - k);
        // Overflow in one raw coefficient rejects the whole fit, even though evaluation does not
        // use them.
        if (!std::isfinite(c)) return std::nullopt;
        fit.raw[k] = c;
    }

    double mean = 0;
    for (const auto& p : pts) mean += p.second;
    mean /= static_cast<double>(pts.size());
    double ss_res = 0, ss_tot = 0;
    for (const auto& [x, y] : pts) {
        // Residuals are taken in the transformed space, so for exponential and power fits R²
        // describes ln y.
        const double r = y - horner(fit.normalised, (x - fit.centre) / scale);
        ss_res += r * r;
        // With a fixed intercept the spread is measured from that value and not from the mean. For
        // (1, 1), (2, 3) through 0 it is 1 + 9 = 10, the residuals sum to 0.2 and R² is 0.98.
        const double d = y - (fixed ? e : mean);
        ss_tot += d * d;
    }
    fit.r2_valid = std::isfinite(ss_res) && std::isfinite(ss_tot) && ss_tot > 0;
    fit.r2 = fit.r2_valid ? 1 - ss_res / ss_tot : 0;
    return fit;
}

}  // namespace calvix::chart
