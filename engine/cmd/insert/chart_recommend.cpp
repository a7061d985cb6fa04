// engine/cmd/insert/chart_recommend.cpp — recommend_charts and
// "insert.chartRecommendations".
#include "engine/cmd/insert/chart_recommend.h"

#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/cmd/insert/chart_series.h"
#include "engine/commands/param_readers.h"
#include "engine/engine.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

using R = ChartRecommendation;
// Each entry gives type, subtype and label in that order, and an empty subtype means the plain
// form of the type. recommend_charts picks from these by the number of series, the number of
// points and the sign of the values, and chart_recommendations sends the same three texts out as
// JSON.
constexpr R kClusteredColumn{"column", "", "Clustered Column"};
constexpr R kClusteredBar{"bar", "", "Clustered Bar"};
constexpr R kStackedColumn{"column", "stacked", "Stacked Column"};
constexpr R kStackedBar{"bar", "stacked", "Stacked Bar"};
constexpr R kLine{"line", "", "Line"};
constexpr R kLineMarkers{"line", "markers", "Line with Markers"};
constexpr R kArea{"area", "", "Area"};
constexpr R kPie{"pie", "", "Pie"};
constexpr R kDoughnut{"doughnut", "", "Doughnut"};
constexpr R kScatter{"scatter", "", "Scatter"};

// all_non_negative starts true and stays true when no number is found, so it means something only
// once any is true.
struct NumberScan {
    bool any = false;
    bool all_non_negative = true;
};

// Only numbers count; the cells are read row by row, rectangle by rectangle.
NumberScan scan_numbers(const model::Sheet& sheet, const std::vector<RangeRef>& ranges) {
    NumberScan out;
    for (const RangeRef& r : ranges) {
        for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
            for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
                const Value v = sheet.value_at(row, col);
                // Text, blanks and other kinds are skipped, so a stray label among the values
                // doesn't rule out a pie.
                if (v.kind() != ValueKind::Number) continue;
                out.any = true;
                // Written as a negated >= so that a NaN also clears the flag; a plain < 0 test
                // would let it through.
                if (!(v.as_number() >= 0)) out.all_non_negative = false;
            }
        }
    }
    return out;
}

}  // namespace

std::expected<std::vector<ChartRecommendation>, CommandError> recommend_charts(
    const Engine& engine, const nlohmann::json& params) {
    auto areas = chart_source_areas(engine, params);
    if (!areas) return std::unexpected(areas.error());
    // Checked before the series are built and the cells are scanned, which keeps the work on a
    // huge selection bounded.
    if (area_cells(*areas) > kMaxChartCells)
        return std::unexpected(
            CommandError::invalid("insert.chart", "range too large for a chart"));
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(*sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    auto layout = build_chart_series(*sheet, quote_sheet_name(sheet->name), *areas);
    if (!layout) return std::unexpected(layout.error());
    const std::size_t n = layout->series.size();
    const std::vector<RangeRef> values = series_value_ranges(layout->series);
    // The point count comes from the first value range alone: B2:B13 gives 12. The empty test
    // keeps front() from being called on an empty list.
    const std::uint64_t p = values.empty() ? 0 : area_cells({values.front()});
    const NumberScan numbers = scan_numbers(*sheet, values);
    if (!numbers.any || n == 0)
        return std::unexpected(CommandError::message("Select data for the chart first."));

    // Two column series with no categories can be read as x and y pairs. This is tested before the
    // point limits, so it applies at any length.
    if (n == 2 && !layout->series.front().categories && !layout->by_rows)
        return std::vector<R>{kScatter, kLineMarkers, kClusteredColumn};
    if (n == 1 && p <= 12) {
        std::vector<R> out{kClusteredColumn, kClusteredBar};
        // One point or a negative value makes no useful split of a whole: 5, 3, 0 gets pie and
        // doughnut, while 5, -3 gets just the column, bar and line choices.
        if (p >= 2 && numbers.all_non_negative) {
            out.push_back(kPie);
            out.push_back(kDoughnut);
        }
        out.push_back(kLineMarkers);
        return out;
    }
    if (n == 1) return std::vector<R>{kLine, kClusteredColumn, kArea};
    // Two or more series from here on; up to 12 points still fit side by side as columns or bars,
    // and longer ones lead with a line.
    if (p <= 12)
        return std::vector<R>{kClusteredColumn, kClusteredBar, kStackedColumn, kLineMarkers,
                              kStackedBar};
    return std::vector<R>{kLine, kClusteredColumn, kArea, kStackedColumn};
}

CommandResult chart_recommendations(Engine& engine, const nlohmann::json& params) {
    auto list = recommend_charts(engine, params);
    if (!list) return std::unexpected(list.error());
    nlohmann::json out = nlohmann::json::array();
    for (const ChartRecommendation& r : *list)
        out.push_back({{"type", r.type}, {"subtype", r.subtype}, {"label", r.label}});
    return out;
}

}  // namespace calvix::engine
