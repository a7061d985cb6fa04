// functions/stats/least_squares.h — ordinary least squares for one or more
// regressors: the reader of known_ys and known_xs, the fitting engine and its
// result, shared by LINEST, LOGEST, TREND and GROWTH.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions::stats {

// At most this many regressors, and N·k² at most kMaxRegressionWork, both
// checked before any matrix is built.
inline constexpr std::size_t kMaxRegressors = 255;
inline constexpr double kMaxRegressionWork = 1'000'000'000.0;

struct RegressionInputs {
    std::vector<double> ys;
    // N observations of k values each, observation j at [j·k, j·k + k).
    std::vector<double> xs;
    std::size_t k = 1;
    // The shape of known_ys; row is set for a single row of several columns.
    std::size_t rows = 1;
    std::size_t cols = 1;
    bool row = false;

    std::size_t n() const noexcept { return ys.size(); }
};

// known_xs absent: observations 1 … N. Same shape as known_ys: one
// regressor. Otherwise one regressor per row of known_xs (known_ys a row) or
// per column (otherwise). Non-numbers are #VALUE!, mismatched shapes #REF!,
// an error element its own error.
[[nodiscard]] calvix::Expected<RegressionInputs, ErrorKind> regression_inputs(
    const Value& known_ys, const std::optional<Value>& known_xs);

struct LeastSquaresFit {
    std::vector<double> coefficients;  // m1 … mk; 0 for a dropped regressor
    std::vector<double> coefficient_errors;
    double intercept = 0.0;
    std::optional<double> intercept_error;  // only with a constant
    double r2 = 0.0;
    bool r2_fails = false;
    double se_y = 0.0;
    bool se_y_fails = false;
    double f = 0.0;
    bool f_fails = false;
    double df = 0.0;
    double ss_reg = 0.0;
    double ss_resid = 0.0;

    // b + Σ mi·xi for one observation.
    double predict(const double* x) const noexcept;
};

// The centred regressors factored by Householder reflections, one regressor
// after the other; a regressor that adds nothing to those before it
// (collinear or constant) is dropped with coefficient and standard error 0,
// never an error.
LeastSquaresFit least_squares(const std::vector<double>& ys, const std::vector<double>& xs,
                              std::size_t k, bool constant);

}  // namespace calvix::functions::stats
