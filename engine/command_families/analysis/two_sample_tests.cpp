// engine/command_families/analysis/two_sample_tests.cpp — the paired, equal-variance and
// unequal-variance t-tests and the F-test for variances: two samples in, a
// report of fixed layout out.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The enumerator values index the title table in t_test, so their order and that table's order
// must change together.
enum class TTest { Paired, Equal, Unequal };

// A missing or unreadable alpha falls back to 0.05, while a readable one outside the open interval
// is refused: 0, 1 and 5 all fail, so 5 is not taken as a percentage.
calvix::Expected<double, CommandError> read_alpha(const Json& params) {
    const std::optional<double> a = param_number(params, "alpha");
    if (!a) return 0.05;
    if (!(*a > 0 && *a < 1))
        return std::unexpected(
            CommandError::invalid(kToolPakCommand, "alpha must be between 0 and 1"));
    return *a;
}

// The longer key wins when it reads as a number. Otherwise "difference" is tried, and then 0 is
// used.
double hypothesized_difference(const Json& params) {
    if (auto h = param_number(params, "hypothesizedDifference")) return *h;
    return param_number(params, "difference").value_or(0.0);
}

// The title, the names and the Mean, Variance and Observations rows.
void common_block(ReportGrid& grid, std::string_view title, const TwoSamples& s) {
    // Row 1 stays blank and the block ends at row 5, so callers place their own rows from row 6
    // on.
    grid.put_text(0, 0, title);
    grid.put_text(2, 1, s.first.name);
    grid.put_text(2, 2, s.second.name);
    const auto& x = s.first.numbers;
    const auto& y = s.second.numbers;
    put_stat_row(grid, 3, "Mean", number_value(mean_of(x)), number_value(mean_of(y)));
    put_stat_row(grid, 4, "Variance", number_value(sample_variance(x)),
                 number_value(sample_variance(y)));
    put_stat_row(grid, 5, "Observations", number_value(static_cast<double>(x.size())),
                 number_value(static_cast<double>(y.size())));
}

void put_row(ReportGrid& grid, std::uint32_t row, std::string_view label, Value v) {
    grid.put_text(row, 0, label);
    put_report_value(grid, row, 1, std::move(v));
}

// Parameters are read before the ranges, so a bad alpha is the error reported even when a range is
// bad too. Each variant then sets t and df, and the rows below the switch are shared.
ToolResult t_test(const Engine& engine, const Json& params, TTest kind) {
    auto alpha = read_alpha(params);
    if (!alpha) return std::unexpected(alpha.error());
    const double h = hypothesized_difference(params);
    // The paired test refuses blanks because dropping one would shift every later pair: with 1,
    // blank, 3 in the first range, the 3 would meet the second value of the other range.
    auto samples = read_two_ranges(engine, params, kind != TTest::Paired);
    if (!samples) return std::unexpected(samples.error());
    const auto& x = samples->first.numbers;
    const auto& y = samples->second.numbers;
    if (kind == TTest::Paired && x.size() != y.size())
        return std::unexpected(
            CommandError::message("Input ranges must have the same number of values."));

    ReportGrid grid;
    static constexpr std::string_view kTitles[] = {"t-Test: Paired Two Sample for Means",
                                                   "t-Test: Two-Sample Assuming Equal Variances",
                                                   "t-Test: Two-Sample Assuming Unequal Variances"};
    common_block(grid, kTitles[static_cast<int>(kind)], *samples);

    const double nx = static_cast<double>(x.size());
    const double ny = static_cast<double>(y.size());
    const double vx = sample_variance(x);
    const double vy = sample_variance(y);
    const double diff = mean_of(x) - mean_of(y) - h;
    double t = 0;
    double df = 0;
    // First row of the shared block. Row 6 holds an extra figure for the equal and paired tests;
    // the unequal test has none and starts at 6.
    std::uint32_t k = 7;
    switch (kind) {
        case TTest::Equal: {
            // Each variance is weighted by its degrees of freedom: sizes 3 and 5 with variances 1
            // and 4 give (2·1 + 4·4) / 6 = 3. The divisor is at least 2, as each sample has two or
            // more numbers.
            const double pooled = ((nx - 1) * vx + (ny - 1) * vy) / (nx + ny - 2);
            put_row(grid, 6, "Pooled Variance", number_value(pooled));
            df = nx + ny - 2;
            t = diff / std::sqrt(pooled * (1 / nx + 1 / ny));
            break;
        }
        case TTest::Paired: {
            // Shown for information only; t comes from the differences below.
            put_row(grid, 6, "Pearson Correlation", pearson_value(x, y));
            std::vector<double> d(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) d[i] = x[i] - y[i];
            df = nx - 1;
            // Differences 1, 2, 3 with h = 0 have mean 2 and variance 1, so t = 2 / (1/√3) ≈ 3.46.
            // Equal differences have no spread, and t is then not finite.
            t = (mean_of(d) - h) / (std::sqrt(sample_variance(d)) / std::sqrt(nx));
            break;
        }
        case TTest::Unequal: {
            k = 6;
            const double a = vx / nx;
            const double b = vy / ny;
            t = diff / std::sqrt(a + b);
            // Welch–Satterthwaite degrees of freedom, rounded to a whole number: a = 1 from 4
            // values and b = 2 from 5 give 9 / (1/3 + 4/4) = 6.75, so 7.
            df = std::round((a + b) * (a + b) / (a * a / (nx - 1) + b * b / (ny - 1)));
            break;
        }
    }
    // Without variation t is infinite or NaN, and both P rows then show #DIV/0!. The critical
    // values don't depend on t, so they are looked up regardless.
    const bool t_ok = std::isfinite(t);
    const double abs_t = std::fabs(t);
    const Value div0 = Value::error(ErrorKind::Div0);
    put_row(grid, k, "Hypothesized Mean Difference", number_value(h));
    put_row(grid, k + 1, "df", number_or(df, ErrorKind::Div0));
    put_row(grid, k + 2, "t Stat", number_or(t, ErrorKind::Div0));
    put_row(grid, k + 3, "P(T<=t) one-tail",
            t_ok ? call_catalogue_function("T.DIST.RT", abs_t, df) : div0);
    // T.INV works from the left tail, hence 1 − alpha; T.INV.2T below takes alpha whole and splits
    // it between the tails.
    put_row(grid, k + 4, "t Critical one-tail", call_catalogue_function("T.INV", 1 - *alpha, df));
    put_row(grid, k + 5, "P(T<=t) two-tail",
            t_ok ? call_catalogue_function("T.DIST.2T", abs_t, df) : div0);
    put_row(grid, k + 6, "t Critical two-tail", call_catalogue_function("T.INV.2T", *alpha, df));
    return grid;
}

}  // namespace

ToolResult t_test_paired_tool(const Engine& engine, const Json& params) {
    return t_test(engine, params, TTest::Paired);
}

ToolResult t_test_equal_tool(const Engine& engine, const Json& params) {
    return t_test(engine, params, TTest::Equal);
}

ToolResult t_test_unequal_tool(const Engine& engine, const Json& params) {
    return t_test(engine, params, TTest::Unequal);
}

ToolResult f_test_tool(const Engine& engine, const Json& params) {
    auto alpha = read_alpha(params);
    if (!alpha) return std::unexpected(alpha.error());
    auto samples = read_two_ranges(engine, params, true);
    if (!samples) return std::unexpected(samples.error());
    ReportGrid grid;
    common_block(grid, "F-Test Two-Sample for Variances", *samples);
    const double df1 = static_cast<double>(samples->first.numbers.size()) - 1;
    const double df2 = static_cast<double>(samples->second.numbers.size()) - 1;
    put_stat_row(grid, 6, "df", number_value(df1), number_value(df2));
    // A second sample without variation makes this infinite or NaN, which leaves F, P and the
    // critical value at #DIV/0!.
    const double f =
        sample_variance(samples->first.numbers) / sample_variance(samples->second.numbers);
    put_row(grid, 7, "F", number_or(f, ErrorKind::Div0));
    Value p = Value::error(ErrorKind::Div0);
    Value crit = Value::error(ErrorKind::Div0);
    if (std::isfinite(f)) {
        // The tail follows the side of 1 on which F falls: variances 2 and 8 give 0.25 and the
        // left tail, 8 and 2 give 4 and the right. Exactly 1 goes right. P and the critical value
        // must come from the same tail.
        if (f < 1) {
            // F.DIST needs a fourth argument, TRUE for the cumulative probability rather than the
            // density, so the call goes through the list overload.
            const Value args[] = {Value::number(f), Value::number(df1), Value::number(df2),
                                  Value::boolean(true)};
            p = call_catalogue_function("F.DIST", args);
            crit = call_catalogue_function("F.INV", *alpha, df1, df2);
        } else {
            p = call_catalogue_function("F.DIST.RT", f, df1, df2);
            crit = call_catalogue_function("F.INV.RT", *alpha, df1, df2);
        }
    }
    put_row(grid, 8, "P(F<=f) one-tail", std::move(p));
    put_row(grid, 9, "F Critical one-tail", std::move(crit));
    return grid;
}

}  // namespace calvix::engine
