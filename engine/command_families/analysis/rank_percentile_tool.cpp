// engine/command_families/analysis/rank_percentile_tool.cpp — each variable's numbers from
// largest to smallest with their input position, rank and percentage rank.
#include <algorithm>
#include <cmath>
#include <compare>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"

namespace calvix::engine {

namespace {

// One non-blank input value with its 1-based place in the series, kept together so that sorting by
// value doesn't lose where the number came from.
struct RankPoint {
    std::size_t position = 0;
    double value = 0;
};

}  // namespace

ToolResult rank_percentile_tool(const Engine& engine, const nlohmann::json& params) {
    auto input = read_input_range(engine, params, {"range", "input"});
    if (!input) return std::unexpected(input.error());
    auto vars =
        split_series(engine, input->sheet, input->range, grouped_by_rows(params),
                     *param_bool(params, "labels", false, BoolType::Truthy), column_name_tight);
    if (!vars) return std::unexpected(vars.error());
    ReportGrid grid;
    for (std::size_t g = 0; g < vars->size(); ++g) {
        // Each variable takes four columns side by side, so the third one (g = 2) starts at column
        // 8.
        const auto col = static_cast<std::uint32_t>(4 * g);
        put_text_row(grid, 0, col, {"Point", (*vars)[g].name, "Rank", "Percent"});
        std::vector<RankPoint> points;
        std::size_t position = 0;
        for (const Value& v : (*vars)[g].values) {
            // Blanks advance the position though they are not ranked: 5, blank, 7 gives positions
            // 1 and 3.
            ++position;
            if (v.is_empty()) continue;
            if (!v.is_number()) return std::unexpected(CommandError::message(kNonNumeric));
            points.push_back({position, v.as_number()});
        }
        // The bound searches below need an ascending copy, ordered by the same total_less they
        // search with.
        std::vector<double> sorted(points.size());
        std::ranges::transform(points, sorted.begin(), &RankPoint::value);
        sort_total_order(sorted);
        // Largest first; the stable sort leaves equal values in input order.
        std::ranges::stable_sort(points, [](const RankPoint& a, const RankPoint& b) {
            return total_less(b.value, a.value);
        });
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto row = static_cast<std::uint32_t>(i + 1);
            const double v = points[i].value;
            // Counts the values not above v, so equal values share the best rank. For 30, 20, 20,
            // 10 the count for 20 is 3 and the rank 4 - 3 + 1 = 2; 10 then gets rank 4.
            const auto not_above = static_cast<std::size_t>(
                std::ranges::upper_bound(sorted, v, total_less) - sorted.begin());
            const auto below = static_cast<std::size_t>(
                std::ranges::lower_bound(sorted, v, total_less) - sorted.begin());
            // The share of the other values lying below v, cut rather than rounded to three
            // decimals: with one of four values below, 1000 / 3 becomes 333 and then 0.333. The
            // 1e-9 keeps a quotient that lands just under a whole number from losing a step. A
            // lone value gets 1, which also avoids dividing by zero.
            const double percent =
                n >= 2
                    ? std::floor(1000.0 * static_cast<double>(below) / static_cast<double>(n - 1) +
                                 1e-9) /
                          1000.0
                    : 1.0;
            put_report_number(grid, row, col, static_cast<double>(points[i].position));
            put_report_value(grid, row, col + 1, number_value(v));
            put_report_number(grid, row, col + 2, static_cast<double>(n - not_above + 1));
            put_report_value(grid, row, col + 3, number_value(percent));
            // Stored as a grid position; analysis_toolpak later gives the cell its percent format.
            grid.percent_cells.push_back({row, col + 3});
        }
    }
    return grid;
}

}  // namespace calvix::engine
