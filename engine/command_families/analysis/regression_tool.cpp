// engine/command_families/analysis/regression_tool.cpp — ordinary least squares of one Y
// column on up to 16 X columns, with the summary, ANOVA and coefficient
// tables and the optional residual and probability outputs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"
#include "engine/helpers/small_lists.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

// Solves the normal equations by inverting the k × k matrix of X products, because the standard
// errors need the inverse as well as the coefficients. The result holds the intercept at index 0
// and column j at j + 1; it is empty when a pivot is too small to divide by. For y = 3, 5, 7 and x
// = 1, 2, 3 the centred sums are a = 2 and c = 4, so the slope is 2 and the intercept 5 - 2 * 2 =
// 1.
std::optional<LeastSquaresFit> least_squares_fit(std::span<const double> y,
                                                 std::span<const std::vector<double>> x,
                                                 bool through_origin) {
    const std::size_t n = y.size();
    const std::size_t k = x.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double y_mean = 0;
    std::vector<double> x_mean(k, 0.0);
    // Subtracting the means takes the intercept out of the system, and it is recovered from them
    // afterwards. Through the origin the means stay 0, so the same loops build uncentred sums.
    if (!through_origin) {
        y_mean = mean_of(y);
        // An empty column gets a NaN mean, which spreads into the matrix and ends at the pivot
        // test instead of passing as a column of zeros.
        for (std::size_t j = 0; j < k; ++j) x_mean[j] = x[j].empty() ? nan : mean_of(x[j]);
    }
    std::vector<std::vector<double>> a(k, std::vector<double>(k, 0.0));
    std::vector<double> c(k, 0.0);
    std::vector<double> f(k);
    for (std::size_t i = 0; i < n; ++i) {
        // A column shorter than y counts as 0 in its lacking rows; the prediction loop below reads
        // it the same way.
        for (std::size_t j = 0; j < k; ++j) f[j] = (i < x[j].size() ? x[j][i] : 0.0) - x_mean[j];
        const double dy = y[i] - y_mean;
        for (std::size_t j = 0; j < k; ++j) {
            c[j] += dy * f[j];
            double* row = a[j].data();
            const double fj = f[j];
            for (std::size_t l = 0; l < k; ++l) row[l] += f[l] * fj;
        }
    }
    // The pivot tolerance is relative to the largest diagonal entry, so it follows the scale of
    // the data: a largest entry of 2,000,000 makes pivots up to 0.000002 count as zero. NaN
    // entries are left out here and caught at the pivot test.
    double m = 0;
    for (std::size_t j = 0; j < k; ++j)
        if (!std::isnan(a[j][j])) m = std::max(m, std::fabs(a[j][j]));
    const double tol = 1e-12 * std::max(m, std::numeric_limits<double>::min());

    // Each row operation done on a is repeated on b, so when a has been reduced to the identity, b
    // holds the inverse of the original matrix.
    std::vector<std::vector<double>> b = identity_matrix(k, 0, k);
    for (std::size_t p = 0; p < k; ++p) {
        // Partial pivoting: the row with the largest absolute entry in column p is moved up, which
        // limits rounding error and avoids a zero pivot while another row can supply a better one.
        std::size_t r = p;
        for (std::size_t q = p + 1; q < k; ++q) {
            const double cand = std::fabs(a[q][p]);
            const double best = std::fabs(a[r][p]);
            // The later row wins ties; NaN sorts above every number.
            if (std::isnan(cand) || (!std::isnan(best) && cand >= best)) r = q;
        }
        // Taken as a copy because the division below overwrites a[p][p] while the rest of the row
        // still needs the old value.
        const double pivot = a[r][p];
        // A pivot this small means the column is, within the tolerance, a linear combination of
        // the earlier ones, so no unique solution exists. NaN needs its own test because it fails
        // the comparison.
        if (std::isnan(pivot) || std::fabs(pivot) <= tol) return std::nullopt;
        std::swap(a[p], a[r]);
        std::swap(b[p], b[r]);
        for (std::size_t l = 0; l < k; ++l) {
            a[p][l] /= pivot;
            b[p][l] /= pivot;
        }
        // Clears column p above the pivot as well as below it, so no back substitution is needed.
        // The factor u is copied first, since a[q][p] changes during the inner loop.
        for (std::size_t q = 0; q < k; ++q) {
            if (q == p) continue;
            const double u = a[q][p];
            if (u == 0.0) continue;
            for (std::size_t l = 0; l < k; ++l) {
                a[q][l] -= u * a[p][l];
                b[q][l] -= u * b[p][l];
            }
        }
    }
    std::vector<double> beta(k, 0.0);
    // The coefficients are the inverse times the X-Y products.
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t l = 0; l < k; ++l) beta[j] += b[j][l] * c[l];
    // The fitted plane passes through the point of means, which fixes the intercept once the
    // slopes are known.
    double b0 = 0;
    if (!through_origin) {
        b0 = y_mean;
        for (std::size_t j = 0; j < k; ++j) b0 -= beta[j] * x_mean[j];
    }
    LeastSquaresFit fit;
    fit.predicted.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double yh = b0;
        for (std::size_t j = 0; j < k; ++j) yh += beta[j] * (i < x[j].size() ? x[j][i] : 0.0);
        fit.predicted[i] = yh;
        fit.ss_res += (y[i] - yh) * (y[i] - yh);
        // Measured from y_mean, which is 0 through the origin; the regression and total sums of
        // squares are then uncentred.
        fit.ss_reg += (yh - y_mean) * (yh - y_mean);
    }
    const double nd = static_cast<double>(n);
    const double kd = static_cast<double>(k);
    fit.df_reg = kd;
    // The intercept costs one degree of freedom. Ten rows and two columns leave 7 for the residual
    // and 9 in total, or 8 and 10 through the origin.
    fit.df_res = through_origin ? nd - kd : nd - kd - 1;
    fit.df_tot = through_origin ? nd : nd - 1;
    const double ms_res = fit.ss_res / fit.df_res;
    fit.coefficients.push_back(b0);
    // The intercept keeps its slot even when it is forced to 0, so that the indexes of the other
    // coefficients don't shift; NaN marks that it has no standard error.
    if (through_origin) {
        fit.std_errors.push_back(nan);
    } else {
        // The intercept's variance has a part from the mean of y, 1 / n, and a part from the
        // slopes' uncertainty carried to the X means, which is this quadratic form in the inverse.
        double q = 0;
        for (std::size_t j = 0; j < k; ++j)
            for (std::size_t l = 0; l < k; ++l) q += x_mean[j] * b[j][l] * x_mean[l];
        fit.std_errors.push_back(std::sqrt(ms_res * (1 / nd + q)));
    }
    for (std::size_t j = 0; j < k; ++j) {
        fit.coefficients.push_back(beta[j]);
        // The diagonal of the inverse scales the residual variance into the variance of each
        // slope.
        fit.std_errors.push_back(std::sqrt(ms_res * b[j][j]));
    }
    return fit;
}

namespace {

// Gives "Lower 95.0%" for 95, so at the default level the heading still differs from the fixed
// "Lower 95%" beside it.
std::string percent_label(std::string_view side, double c) {
    return std::string(side) + " " + one_decimal(c) + "%";
}

// The T.INV.2T multiplier, NaN when the function gives no Number.
double t_multiplier(double p, double df) {
    // A NaN multiplier passes through the interval arithmetic and comes out of number_value as a
    // Num error in those cells, while the rest of the report is still written.
    const Value v = call_catalogue_function("T.INV.2T", p, df);
    return v.is_number() ? v.as_number() : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// Reads and checks both ranges, fits the model, then fills the grid at fixed rows down to the
// coefficient table. What follows that table is placed relative to the number of X columns.
// Everything that can refuse the request comes before the first grid write.
ToolResult regression_tool(const Engine& engine, const Json& params) {
    const bool labels = *param_bool(params, "labels", false, BoolType::Truthy);
    auto y_in = read_input_range(engine, params, {"inputY", "y"});
    if (!y_in) return std::unexpected(y_in.error());
    auto x_in = read_input_range(engine, params, {"inputX", "x"});
    if (!x_in) return std::unexpected(x_in.error());
    const RangeRef& yr = y_in->range;
    const RangeRef& xr = x_in->range;
    if (yr.end.col != yr.start.col)
        return std::unexpected(CommandError::message("Input Y range must be a single column."));
    // Rows of Y and X are paired by offset from the start of their ranges, so the heights must
    // agree, though the ranges may start on different rows.
    if (yr.end.row - yr.start.row != xr.end.row - xr.start.row)
        return std::unexpected(CommandError::message(
            "Input Y range and input X range must have the same number of rows."));
    if (xr.end.col - xr.start.col + 1 > kMaxRegressionColumns)
        return std::unexpected(CommandError::message("Input X range must have " +
                                                     std::to_string(kMaxRegressionColumns) +
                                                     " columns or fewer."));
    // The default name stands unless labels are on and the first cell has visible text. Both
    // ranges are split by columns with the same labels setting, which keeps their rows aligned
    // after the header is dropped.
    auto y_vars = split_series(engine, y_in->sheet, yr, false, labels,
                               [](std::size_t) { return std::string("Y"); });
    if (!y_vars) return std::unexpected(y_vars.error());
    if (y_vars->empty())
        return std::unexpected(CommandError::invalid(kToolPakCommand, "empty input Y range"));
    auto x_vars = split_series(engine, x_in->sheet, xr, false, labels,
                               [](std::size_t i) { return "X Variable " + std::to_string(i + 1); });
    if (!x_vars) return std::unexpected(x_vars.error());
    // Blanks are refused rather than skipped: dropping one would shift the later Y values against
    // their X rows.
    auto y = numbers_of(y_vars->front().values, false);
    if (!y) return std::unexpected(y.error());
    std::vector<std::vector<double>> x;
    x.reserve(x_vars->size());
    for (const Variable& var : *x_vars) {
        auto nums = numbers_of(var.values, false);
        if (!nums) return std::unexpected(nums.error());
        x.push_back(std::move(*nums));
    }
    const std::size_t n = y->size();
    const std::size_t k = x.size();
    const bool origin = *param_bool(params, "constantZero", false, BoolType::Truthy);
    // At least one residual degree of freedom must remain, since the residual mean square divides
    // by it. Two X columns need four rows with an intercept and three without.
    if (origin ? k >= n : k + 1 >= n)
        return std::unexpected(
            CommandError::message("Too few observations for this many X variables."));
    auto fit = least_squares_fit(*y, x, origin);
    if (!fit)
        return std::unexpected(CommandError::message(
            "The X variables are collinear; the regression can't be computed."));
    auto level = read_confidence_level(params);
    if (!level) return std::unexpected(level.error());
    const double c = level->value_or(95.0);
    const bool residuals = *param_bool(params, "residuals", false, BoolType::Truthy);
    const bool standardized = *param_bool(params, "standardizedResiduals", false, BoolType::Truthy);
    const bool normal = *param_bool(params, "normalProbability", false, BoolType::Truthy);

    // The total is the sum of the two parts rather than a separate pass over y, so the ANOVA
    // column adds up.
    const double ss_tot = fit->ss_reg + fit->ss_res;
    // Without any variation R Square is undefined; the NaN becomes a Div0 error in the statistics
    // that depend on it.
    const double r2 = ss_tot > 0 ? fit->ss_reg / ss_tot : std::numeric_limits<double>::quiet_NaN();
    const double ms_res = fit->ss_res / fit->df_res;
    const double ms_reg = fit->ss_reg / static_cast<double>(k);
    // A fit without residual error makes this infinite or NaN; f_ok below then shows Div0 for both
    // F and its significance instead of calling the function.
    const double f = ms_reg / ms_res;
    const Value div0 = Value::error(ErrorKind::Div0);

    ReportGrid grid;
    grid.put_text(0, 0, "SUMMARY OUTPUT");
    grid.put_text(2, 0, "Regression Statistics");
    const std::pair<std::string_view, Value> stats[] = {
        {"Multiple R", number_or(r2 == 0 ? 0.0 : std::sqrt(r2), ErrorKind::Div0)},
        {"R Square", number_or(r2, ErrorKind::Div0)},
        {"Adjusted R Square", number_or(1 - ms_res / (ss_tot / fit->df_tot), ErrorKind::Div0)},
        {"Standard Error", number_or(std::sqrt(ms_res), ErrorKind::Div0)},
        {"Observations", number_value(static_cast<double>(n))},
    };
    // The five statistics fill rows 3 to 7, which leaves row 8 blank before the ANOVA title at its
    // fixed row 9. Another statistic here would need the later row numbers moved.
    std::uint32_t row = 3;
    for (const auto& [label, v] : stats) {
        grid.put_text(row, 0, label);
        put_report_value(grid, row++, 1, v);
    }
    grid.put_text(9, 0, "ANOVA");
    put_text_row(grid, 10, 1, {"df", "SS", "MS", "F", "Significance F"});
    put_text_row(grid, 11, 0, {"Regression"});
    put_report_value(grid, 11, 1, number_value(static_cast<double>(k)));
    put_report_value(grid, 11, 2, number_value(fit->ss_reg));
    put_report_value(grid, 11, 3, number_value(ms_reg));
    const bool f_ok = std::isfinite(f);
    put_report_value(grid, 11, 4, f_ok ? number_value(f) : div0);
    put_report_value(
        grid, 11, 5,
        f_ok ? call_catalogue_function("F.DIST.RT", f, static_cast<double>(k), fit->df_res) : div0);
    grid.put_text(12, 0, "Residual");
    put_report_value(grid, 12, 1, number_value(fit->df_res));
    put_report_value(grid, 12, 2, number_value(fit->ss_res));
    put_report_value(grid, 12, 3, number_value(ms_res));
    grid.put_text(13, 0, "Total");
    put_report_value(grid, 13, 1, number_value(fit->df_tot));
    put_report_value(grid, 13, 2, number_value(ss_tot));

    const std::string lower_c = percent_label("Lower", c);
    const std::string upper_c = percent_label("Upper", c);
    put_text_row(grid, 15, 1,
                 {"Coefficients", "Standard Error", "t Stat", "P-value", "Lower 95%", "Upper 95%",
                  lower_c, upper_c});
    const double t95 = t_multiplier(0.05, fit->df_res);
    // T.INV.2T takes the probability in both tails together, so a level of 90 asks for 0.10.
    const double tc = t_multiplier(1 - c / 100, fit->df_res);
    // Row 16 is the intercept and the X columns follow, so coefficient j belongs to variable j -
    // 1.
    for (std::size_t j = 0; j <= k; ++j) {
        const auto r = static_cast<std::uint32_t>(16 + j);
        grid.put_text(r, 0, j == 0 ? std::string_view("Intercept") : (*x_vars)[j - 1].name);
        const double b = fit->coefficients[j];
        put_report_value(grid, r, 1, number_value(b));
        // A forced intercept is shown as 0, but it was not estimated, so its error, test and
        // limits are NA.
        if (j == 0 && origin) {
            for (std::uint32_t col = 2; col <= 8; ++col)
                put_report_value(grid, r, col, Value::error(ErrorKind::NA));
            continue;
        }
        const double s = fit->std_errors[j];
        // A zero standard error makes t infinite or NaN; t and its P-value then show Div0, while
        // the zero itself is written as a number.
        const double t = b / s;
        put_report_value(grid, r, 2, number_or(s, ErrorKind::Div0));
        put_report_value(grid, r, 3, number_or(t, ErrorKind::Div0));
        put_report_value(grid, r, 4,
                         std::isfinite(t)
                             ? call_catalogue_function("T.DIST.2T", std::fabs(t), fit->df_res)
                             : div0);
        put_report_value(grid, r, 5, number_value(b - t95 * s));
        put_report_value(grid, r, 6, number_value(b + t95 * s));
        put_report_value(grid, r, 7, number_value(b - tc * s));
        put_report_value(grid, r, 8, number_value(b + tc * s));
    }

    // The coefficient rows end at 16 + k, so three blank rows follow: with two X columns the table
    // ends at row 18 and this block starts at row 22.
    const auto r0 = static_cast<std::uint32_t>(20 + k);
    const std::string& y_name = y_vars->front().name;
    if (residuals || standardized) {
        grid.put_text(r0, 0, "RESIDUAL OUTPUT");
        const std::string predicted = "Predicted " + y_name;
        // The empty fourth heading writes nothing, because put_text_row skips empty texts.
        put_text_row(grid, r0 + 2, 0,
                     {"Observation", predicted, "Residuals",
                      standardized ? std::string_view("Standard Residuals") : std::string_view()});
        // Standard residuals divide by n - 1, not by the residual degrees of freedom behind the
        // Standard Error above. With ten rows and two X columns that is 9 instead of 7.
        const double var_r = fit->ss_res / static_cast<double>(n - 1);
        const double s_r = std::sqrt(var_r);
        for (std::size_t i = 0; i < n; ++i) {
            const auto r = static_cast<std::uint32_t>(r0 + 3 + i);
            const double e = (*y)[i] - fit->predicted[i];
            put_report_value(grid, r, 0, number_value(static_cast<double>(i + 1)));
            put_report_value(grid, r, 1, number_value(fit->predicted[i]));
            put_report_value(grid, r, 2, number_value(e));
            if (standardized) {
                Value v = var_r == 0 || !std::isfinite(s_r) || !std::isfinite(e)
                              ? div0
                              : number_value(e / s_r);
                put_report_value(grid, r, 3, std::move(v));
            }
        }
    }
    if (normal) {
        // Leaves one blank column after the residual table, which is four columns wide with
        // standard residuals and three without. On its own the block starts at the left edge.
        const std::uint32_t c0 = standardized ? 5 : residuals ? 4 : 0;
        grid.put_text(r0, c0, "PROBABILITY OUTPUT");
        put_text_row(grid, r0 + 2, c0, {"Percentile", y_name});
        // The sort works on a copy, independent of the observation order used for the residuals.
        std::vector<double> sorted = *y;
        sort_total_order(sorted);
        for (std::size_t i = 0; i < n; ++i) {
            const auto r = static_cast<std::uint32_t>(r0 + 3 + i);
            // Each sorted value stands at the middle of its share of 100: four values get 12.5,
            // 37.5, 62.5 and 87.5.
            put_report_value(
                grid, r, c0,
                number_value(100.0 * (static_cast<double>(i) + 0.5) / static_cast<double>(n)));
            put_report_value(grid, r, c0 + 1, number_value(sorted[i]));
        }
    }
    return grid;
}

}  // namespace calvix::engine
