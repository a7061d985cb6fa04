// functions/stats/least_squares.cpp — reading regression data and fitting
// it by least squares.
#include "functions/stats/least_squares.h"

#include <cmath>
#include <limits>

#include "functions/args.h"

namespace calvix::functions::stats {

namespace {

// A number element, its own error, or #VALUE! for anything else.
[[nodiscard]] std::expected<double, ErrorKind> number_element(const Value& v) {
    if (v.is_number()) return v.as_number();
    if (v.is_error()) return std::unexpected(v.as_error());
    return std::unexpected(ErrorKind::Value);
}

// Element (r, c) of an array, Empty beyond its data.
const Value& cell(const Array& a, std::size_t r, std::size_t c) {
    return a.at(r, c);
}

}  // namespace

std::expected<RegressionInputs, ErrorKind> regression_inputs(const Value& known_ys,
                                                             const std::optional<Value>& known_xs) {
    RegressionInputs in;
    const ArrayView ys_view = value_as_array(known_ys);
    const Array& ys = ys_view.array();
    // The observations are laid out by the shape, so an array whose values
    // do not fill its shape has none to fit.
    if (ys.rows == 0 || ys.cols == 0 || ys.data.size() / ys.cols != ys.rows ||
        ys.data.size() % ys.cols != 0)
        return std::unexpected(ErrorKind::Value);
    in.rows = ys.rows;
    in.cols = ys.cols;
    in.row = ys.rows == 1 && ys.cols > 1;
    in.ys.reserve(ys.data.size());
    for (const Value& v : ys.data) {
        auto y = number_element(v);
        if (!y) return std::unexpected(y.error());
        in.ys.push_back(*y);
    }
    const std::size_t n = in.ys.size();
    if (!known_xs) {
        in.k = 1;
        in.xs.resize(n);
        for (std::size_t i = 0; i < n; ++i) in.xs[i] = static_cast<double>(i + 1);
        return in;
    }
    const ArrayView xs_view = value_as_array(*known_xs);
    const Array& xs = xs_view.array();
    // Observation j's regressor l sits at (row, col) = at(j, l).
    bool by_column = false;  // observation j is column j of known_xs
    if (xs.rows == ys.rows && xs.cols == ys.cols) {
        in.k = 1;
    } else if (in.row) {
        if (xs.cols != n) return std::unexpected(ErrorKind::Ref);
        in.k = xs.rows;
        by_column = true;
    } else {
        if (xs.rows != n) return std::unexpected(ErrorKind::Ref);
        in.k = xs.cols;
    }
    // An array without rows or columns holds no regressor to fit.
    if (in.k == 0) return std::unexpected(ErrorKind::Ref);
    if (in.k > kMaxRegressors) return std::unexpected(ErrorKind::Value);
    const double work =
        static_cast<double>(n) * static_cast<double>(in.k) * static_cast<double>(in.k);
    if (work > kMaxRegressionWork) return std::unexpected(ErrorKind::Num);
    in.xs.reserve(n * in.k);
    const bool same_shape = xs.rows == ys.rows && xs.cols == ys.cols;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t l = 0; l < in.k; ++l) {
            const Value& v = same_shape  ? xs.at(j / xs.cols, j % xs.cols)
                             : by_column ? cell(xs, l, j)
                                         : cell(xs, j, l);
            auto x = number_element(v);
            if (!x) return std::unexpected(x.error());
            in.xs.push_back(*x);
        }
    }
    return in;
}

double LeastSquaresFit::predict(const double* x) const noexcept {
    double s = 0.0;
    for (std::size_t i = 0; i < coefficients.size(); ++i) s += coefficients[i] * x[i];
    return intercept + s;
}

LeastSquaresFit least_squares(const std::vector<double>& ys, const std::vector<double>& xs,
                              std::size_t k, bool constant) {
    const std::size_t n = ys.size();
    const double nn = static_cast<double>(n);
    // 1. Means (zero without a constant).
    std::vector<double> xbar(k, 0.0);
    double ybar = 0.0;
    if (constant) {
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t l = 0; l < k; ++l) xbar[l] += xs[j * k + l];
            ybar += ys[j];
        }
        for (double& m : xbar) m /= nn;
        ybar /= nn;
    }
    // 2. Centred normal equations, the whole matrix.
    std::vector<double> a(k * k, 0.0);
    std::vector<double> c(k, 0.0);
    std::vector<double> d(k);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t l = 0; l < k; ++l) d[l] = xs[j * k + l] - xbar[l];
        const double dy = ys[j] - ybar;
        for (std::size_t l = 0; l < k; ++l) {
            c[l] += d[l] * dy;
            for (std::size_t m = 0; m < k; ++m) a[l * k + m] += d[l] * d[m];
        }
    }
    // 3. Gauss–Jordan inverse, dropping regressors whose pivot vanishes.
    std::vector<double> w = a;
    std::vector<double> g(k * k, 0.0);
    for (std::size_t i = 0; i < k; ++i) g[i * k + i] = 1.0;
    std::vector<bool> dropped(k, false);
    for (std::size_t i = 0; i < k; ++i) {
        const double scale = std::fabs(a[i * k + i]);
        const double p = w[i * k + i];
        if (std::fabs(p) < 1e-300 || std::fabs(p) <= scale * 1e-12) {
            dropped[i] = true;
            for (std::size_t r = 0; r < k; ++r) w[r * k + i] = 0.0;
            for (std::size_t m = 0; m < k; ++m) {
                w[i * k + m] = 0.0;
                g[i * k + m] = 0.0;
            }
            continue;
        }
        for (std::size_t m = 0; m < k; ++m) {
            w[i * k + m] /= p;
            g[i * k + m] /= p;
        }
        for (std::size_t r = 0; r < k; ++r) {
            if (r == i) continue;
            const double h = w[r * k + i];
            if (h == 0.0) continue;
            for (std::size_t m = 0; m < k; ++m) {
                w[r * k + m] -= h * w[i * k + m];
                g[r * k + m] -= h * g[i * k + m];
            }
        }
    }
    // 4., 5. Coefficients and intercept.
    LeastSquaresFit fit;
    fit.coefficients.assign(k, 0.0);
    for (std::size_t i = 0; i < k; ++i) {
        double s = 0.0;
        for (std::size_t j = 0; j < k; ++j) s += g[i * k + j] * c[j];
        fit.coefficients[i] = s;
    }
    if (constant) {
        double s = 0.0;
        for (std::size_t i = 0; i < k; ++i) s += fit.coefficients[i] * xbar[i];
        fit.intercept = ybar - s;
    }
    // 6. Sums of squares.
    double ss_resid = 0.0;
    double ss_tot = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double e = ys[j] - fit.predict(&xs[j * k]);
        ss_resid += e * e;
        const double t = constant ? ys[j] - ybar : ys[j];
        ss_tot += t * t;
    }
    fit.ss_resid = ss_resid;
    fit.ss_reg = ss_tot - ss_resid;
    // 7. Degrees of freedom and the residual variance.
    double kept = 0.0;
    for (bool gone : dropped) kept += gone ? 0.0 : 1.0;
    const double df = nn - kept - (constant ? 1.0 : 0.0);
    const double s2 = ss_resid / df;
    const double v = df > 0.0 ? s2 : std::numeric_limits<double>::quiet_NaN();
    // 8. Statistics.
    fit.coefficient_errors.assign(k, 0.0);
    for (std::size_t i = 0; i < k; ++i) {
        if (!dropped[i]) fit.coefficient_errors[i] = std::sqrt(g[i * k + i] * v);
    }
    fit.se_y = std::sqrt(s2);
    fit.se_y_fails = df <= 0.0;
    const double nu1 = nn - df - (constant ? 1.0 : 0.0);
    fit.f = (fit.ss_reg / nu1) / s2;
    fit.f_fails = !(s2 > 0.0) || nu1 <= 0.0 || df <= 0.0;
    fit.r2 = fit.ss_reg / ss_tot;
    fit.r2_fails = ss_tot == 0.0;
    if (constant) {
        double q = 0.0;
        for (std::size_t l = 0; l < k; ++l) {
            for (std::size_t m = 0; m < k; ++m) q += xbar[m] * xbar[l] * g[l * k + m];
        }
        fit.intercept_error = std::sqrt(v * (1.0 / nn + q));
    }
    fit.df = df;
    return fit;
}

}  // namespace calvix::functions::stats
