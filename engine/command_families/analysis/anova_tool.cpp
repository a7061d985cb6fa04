// engine/command_families/analysis/anova_tool.cpp — one-way analysis of variance over the
// groups of an input range: a summary line per group and the ANOVA table.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"

namespace calvix::engine {

// Splits the input range into groups, gathers each group's numbers, and builds a report of
// per-group statistics followed by the variance table. One pass over the groups writes the summary
// lines and accumulates the between-group and within-group sums of squares, which the second table
// then turns into mean squares, F, its P-value and the critical F. The grand mean must be known
// before that pass. Input errors return before any grid is built.
ToolResult anova_single_factor_tool(const Engine& engine, const nlohmann::json& params) {
    double alpha = 0.05;
    if (const std::optional<double> a = param_number(params, "alpha")) {
        // Written as a negated conjunction so that NaN is refused too; 0 and 1 themselves are out
        // of range.
        if (!(*a > 0 && *a < 1))
            return std::unexpected(
                CommandError::invalid(kToolPakCommand, "alpha must be between 0 and 1"));
        alpha = *a;
    }
    auto input = read_input_range(engine, params, {"range", "input"});
    if (!input) return std::unexpected(input.error());
    auto vars =
        split_series(engine, input->sheet, input->range, grouped_by_rows(params),
                     *param_bool(params, "labels", false, BoolType::Truthy), column_name_spaced);
    if (!vars) return std::unexpected(vars.error());
    std::vector<std::vector<double>> groups;
    groups.reserve(vars->size());
    for (const Variable& var : *vars) {
        auto x = numbers_of(var.values, true);
        if (!x) return std::unexpected(x.error());
        groups.push_back(std::move(*x));
    }
    bool empty_group = false;
    for (const auto& g : groups) empty_group = empty_group || g.empty();
    // The checks keep the divisors below nonzero: k − 1 is at least 1, and each group's n is at
    // least 1.
    if (groups.size() < 2 || empty_group)
        return std::unexpected(CommandError::message(
            "Anova needs at least two groups, each with at least one number."));

    // The mean of all numbers taken together, in group order.
    std::vector<double> all;
    // Pooling the numbers weights the grand mean by group size; averaging the group means would
    // differ when sizes differ.
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    const double grand = mean_of(all);
    const double k = static_cast<double>(groups.size());
    const double total_n = static_cast<double>(all.size());

    ReportGrid grid;
    grid.put_text(0, 0, "Anova: Single Factor");
    grid.put_text(2, 0, "SUMMARY");
    put_text_row(grid, 3, 0, {"Groups", "Count", "Sum", "Average", "Variance"});
    double ssb = 0;
    double ssw = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        const auto row = static_cast<std::uint32_t>(4 + i);
        const double n = static_cast<double>(g.size());
        double sum = 0;
        for (double v : g) sum += v;
        const double m = sum / n;
        double ss = 0;
        for (double v : g) ss += (v - m) * (v - m);
        // For groups {1, 2, 3} and {2, 4, 6} the means are 2 and 4 and the grand mean is 3, so ssb
        // = 3 + 3 = 6 and ssw = 2 + 8 = 10.
        ssb += n * (m - grand) * (m - grand);
        ssw += ss;
        grid.put_text(row, 0, (*vars)[i].name);
        put_report_number(grid, row, 1, n);
        put_report_value(grid, row, 2, number_value(sum));
        put_report_value(grid, row, 3, number_value(m));
        put_report_value(grid, row, 4,
                         number_or(g.size() < 2 ? std::nan("") : ss / (n - 1), ErrorKind::Div0));
    }
    const double df_b = k - 1;
    const double df_w = total_n - k;
    const double msb = ssb / df_b;
    Value msw = Value::error(ErrorKind::Div0);
    double f = std::nan("");
    // With one number in each group df_w is 0, so MS within stays #DIV/0! and F stays NaN. In the
    // example above df_w is 4, w is 2.5 and F is 6 / 2.5 = 2.4.
    if (std::isfinite(ssw) && df_w != 0) {
        const double w = ssw / df_w;
        msw = number_value(w);
        f = msb / w;
    }
    const Value div0 = Value::error(ErrorKind::Div0);
    // Rows below the summary shift with the group count. Three groups fill rows 4 to 6, so the
    // ANOVA title lands on row 9 and the total on row 14, counted from 0.
    const auto r = static_cast<std::uint32_t>(groups.size());
    grid.put_text(6 + r, 0, "ANOVA");
    put_text_row(grid, 7 + r, 0,
                 {"Source of Variation", "SS", "df", "MS", "F", "P-value", "F crit"});
    grid.put_text(8 + r, 0, "Between Groups");
    put_report_value(grid, 8 + r, 1, number_value(ssb));
    put_report_value(grid, 8 + r, 2, number_value(df_b));
    put_report_value(grid, 8 + r, 3, number_value(msb));
    put_report_value(grid, 8 + r, 4, number_or(f, ErrorKind::Div0));
    put_report_value(
        grid, 8 + r, 5,
        df_w > 0 && std::isfinite(f) ? call_catalogue_function("F.DIST.RT", f, df_b, df_w) : div0);
    // The critical value depends on alpha and the degrees of freedom alone, so it is still given
    // when F itself is not finite.
    put_report_value(grid, 8 + r, 6,
                     df_w > 0 ? call_catalogue_function("F.INV.RT", alpha, df_b, df_w) : div0);
    grid.put_text(9 + r, 0, "Within Groups");
    put_report_value(grid, 9 + r, 1, number_value(ssw));
    put_report_value(grid, 9 + r, 2, number_value(df_w));
    put_report_value(grid, 9 + r, 3, msw);
    grid.put_text(11 + r, 0, "Total");
    put_report_value(grid, 11 + r, 1, number_value(ssb + ssw));
    put_report_value(grid, 11 + r, 2, number_value(total_n - 1));
    return grid;
}

}  // namespace calvix::engine
