// functions/stats/least_squares.cpp — reading regression data and fitting
// it by least squares.
#include "functions/stats/least_squares.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "functions/args.h"

namespace calvix::functions::stats {

namespace {

// A number element, its own error, or #VALUE! for anything else.
[[nodiscard]] calvix::Expected<double, ErrorKind> number_element(const Value& v) {
    if (v.is_number()) return v.as_number();
    if (v.is_error()) return std::unexpected(v.as_error());
    return std::unexpected(ErrorKind::Value);
}

// Element (r, c) of an array, Empty beyond its data.
const Value& cell(const Array& a, std::size_t r, std::size_t c) {
    return a.at(r, c);
}

// One Householder reflection H = I − 2·v·vᵀ/(vᵀv) acting on the rows from
// `top` down. v's first entry is kept here; the others stand below the
// diagonal of the factored column they were made from, where they are the
// column's own entries.
struct Reflection {
    std::size_t top = 0;
    std::size_t column = 0;
    double v0 = 0.0;
    double vv = 0.0;
};

// A regressor whose part orthogonal to the regressors before it is this
// small against its own length is dropped: it adds nothing the others do
// not already give (a repeated, constant or exactly collinear column, whose
// part left over is rounding only). Rounding leaves parts well below this
// bound; ill-conditioned data such as high powers of x leave parts well
// above it, and keep all their regressors.
constexpr double kDropRatio = 1e-12;

// The length of col[from…], scaled so that no square overflows or vanishes.
double length_from(const double* col, std::size_t from, std::size_t n) {
    double scale = 0.0;
    for (std::size_t j = from; j < n; ++j) scale = std::max(scale, std::fabs(col[j]));
    if (scale == 0.0) return 0.0;
    double s = 0.0;
    for (std::size_t j = from; j < n; ++j) s += (col[j] / scale) * (col[j] / scale);
    return scale * std::sqrt(s);
}

// The centred regressors X (N rows, column-major) and ys y factored as
// X = Q·R over the kept regressors, one regressor after the other.
class CentredQr {
  public:
    CentredQr(const std::vector<double>& ys, const std::vector<double>& xs, std::size_t k,
              const std::vector<double>& xbar, double ybar)
        : n_(ys.size()), k_(k), xs_(xs), xbar_(xbar), a_(n_ * k), y_(n_), dropped_(k, false) {
        for (std::size_t j = 0; j < n_; ++j) {
            for (std::size_t l = 0; l < k; ++l) a_[l * n_ + j] = xs[j * k + l] - xbar[l];
            y_[j] = ys[j] - ybar;
        }
        for (std::size_t i = 0; i < k; ++i) {
            const double* col = &a_[i * n_];
            const std::size_t top = kept_.size();
            const double rest = top < n_ ? length_from(col, top, n_) : 0.0;
            if (rest * rest < 1e-300 || rest <= length_from(col, 0, n_) * kDropRatio) {
                dropped_[i] = true;
                continue;
            }
            // Takes col[top…] to (alpha, 0, …), alpha of the sign that
            // avoids cancellation.
            const double alpha = col[top] > 0.0 ? -rest : rest;
            Reflection h{top, i, col[top] - alpha, 0.0};
            h.vv = h.v0 * h.v0;
            for (std::size_t j = top + 1; j < n_; ++j) h.vv += col[j] * col[j];
            for (std::size_t later = i + 1; later < k; ++later) reflect(h, &a_[later * n_]);
            a_[i * n_ + top] = alpha;
            reflections_.push_back(h);
            kept_.push_back(i);
        }
        const std::size_t m = kept_.size();
        r_.assign(m * m, 0.0);
        for (std::size_t row = 0; row < m; ++row)
            for (std::size_t c = row; c < m; ++c) r_[row * m + c] = a_[kept_[c] * n_ + row];
    }

    const std::vector<bool>& dropped() const noexcept { return dropped_; }

    // The coefficients m1 … mk, 0 for a dropped regressor: R·m = Qᵀ·y, then
    // once more for the residual left by rounding, which gives back the
    // exact fit of data that has one (2, 4, 6 against 1, 2, 3 is 2x + 0).
    std::vector<double> coefficients() const {
        std::vector<double> z = solve(y_);
        std::vector<double> residual = y_;
        for (std::size_t i = 0; i < kept_.size(); ++i)
            for (std::size_t j = 0; j < n_; ++j)
                residual[j] -= (xs_[j * k_ + kept_[i]] - xbar_[kept_[i]]) * z[i];
        const std::vector<double> correction = solve(residual);
        std::vector<double> out(k_, 0.0);
        for (std::size_t i = 0; i < kept_.size(); ++i) out[kept_[i]] = z[i] + correction[i];
        return out;
    }

    // (XᵀX)⁻¹ = R⁻¹·R⁻ᵀ over all k regressors, zero in the rows and
    // columns of the dropped ones.
    std::vector<double> inverse_gram() const {
        const std::size_t m = kept_.size();
        // R⁻¹, upper triangular, by back substitution column by column.
        std::vector<double> inv(m * m, 0.0);
        for (std::size_t col = 0; col < m; ++col) {
            for (std::size_t i = col + 1; i-- > 0;) {
                double s = i == col ? 1.0 : 0.0;
                for (std::size_t j = i + 1; j <= col; ++j) s -= r_[i * m + j] * inv[j * m + col];
                inv[i * m + col] = s / r_[i * m + i];
            }
        }
        std::vector<double> g(k_ * k_, 0.0);
        for (std::size_t a = 0; a < m; ++a) {
            for (std::size_t b = 0; b < m; ++b) {
                double s = 0.0;
                for (std::size_t j = std::max(a, b); j < m; ++j)
                    s += inv[a * m + j] * inv[b * m + j];
                g[kept_[a] * k_ + kept_[b]] = s;
            }
        }
        return g;
    }

  private:
    // target ← H·target over its rows from h.top down.
    void reflect(const Reflection& h, double* target) const {
        const double* v = &a_[h.column * n_];
        double dot = h.v0 * target[h.top];
        for (std::size_t j = h.top + 1; j < n_; ++j) dot += v[j] * target[j];
        const double f = 2.0 * dot / h.vv;
        target[h.top] -= f * h.v0;
        for (std::size_t j = h.top + 1; j < n_; ++j) target[j] -= f * v[j];
    }

    // The least-squares solution over the kept regressors for `rhs`:
    // R·z = the first rows of Qᵀ·rhs.
    std::vector<double> solve(std::vector<double> rhs) const {
        for (const Reflection& h : reflections_) reflect(h, rhs.data());
        const std::size_t m = kept_.size();
        std::vector<double> z(m, 0.0);
        for (std::size_t i = m; i-- > 0;) {
            double s = rhs[i];
            for (std::size_t j = i + 1; j < m; ++j) s -= r_[i * m + j] * z[j];
            z[i] = s / r_[i * m + i];
        }
        return z;
    }

    std::size_t n_;
    std::size_t k_;
    // The observations and their means, as the caller holds them: the
    // refinement reads the centred regressors from them again.
    const std::vector<double>& xs_;
    const std::vector<double>& xbar_;
    // The factored regressors, column-major: R on and above the diagonal of
    // the kept columns, the reflections below it.
    std::vector<double> a_;
    std::vector<double> y_;  // centred ys
    std::vector<bool> dropped_;
    std::vector<std::size_t> kept_;  // the regressor of each row of R
    std::vector<Reflection> reflections_;
    std::vector<double> r_;  // kept × kept, row-major, upper triangular
};

}  // namespace

calvix::Expected<RegressionInputs, ErrorKind> regression_inputs(
    const Value& known_ys, const std::optional<Value>& known_xs) {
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
    // 2., 3. The centred regressors and ys, factored as Q·R by Householder
    // reflections, one regressor after the other. The normal equations
    // square the condition of the data, which on ill-conditioned data
    // (high powers of x) loses every digit; the reflections keep them.
    const CentredQr qr(ys, xs, k, xbar, ybar);
    const std::vector<bool>& dropped = qr.dropped();
    const std::vector<double> g = qr.inverse_gram();
    // 4., 5. Coefficients and intercept.
    LeastSquaresFit fit;
    fit.coefficients = qr.coefficients();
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
