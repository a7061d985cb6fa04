// chart/resolved_chart.h — a chart's data evaluated against the workbook:
// numbers, display texts and resolved colours, ready to draw. It is built
// anew for every drawing and never kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/primitive.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::chart {

// The most series resolved; later ones are ignored.
inline constexpr std::size_t kMaxResolvedSeries = 255;
// The most outer category levels kept.
inline constexpr std::size_t kMaxCategoryLevels = 3;
// The size of the per-point palette (drawing repeats it).
inline constexpr std::size_t kPointColorCount = 36;

// One data point: valid only for a finite number.
struct PointValue {
    bool valid = false;
    double value = 0;

    friend bool operator==(const PointValue&, const PointValue&) = default;
};

// A trendline as stored, with its colour resolved.
struct ResolvedTrendline {
    model::Trendline line;
    Rgba color;

    friend bool operator==(const ResolvedTrendline&, const ResolvedTrendline&) = default;
};

struct ResolvedSeries {
    std::string name;
    std::vector<PointValue> values;
    std::vector<ResolvedTrendline> trendlines;
    std::string number_format;  // the code of the values' first cell, else "General"
    std::optional<std::vector<PointValue>> x_values;
    std::optional<std::vector<PointValue>> bubble_sizes;
    Rgba color;
    bool secondary = false;
    bool smooth = false;
    model::ChartKind kind = model::ChartKind::ColumnClustered;  // the effective kind

    friend bool operator==(const ResolvedSeries&, const ResolvedSeries&) = default;
};

struct ResolvedChart {
    std::vector<std::string> categories;
    // Outer category levels, the one next to the categories first; each has
    // one text per category.
    std::vector<std::vector<std::string>> category_levels;
    std::vector<ResolvedSeries> series;
    std::vector<Rgba> point_colors;

    friend bool operator==(const ResolvedChart&, const ResolvedChart&) = default;
};

// Evaluates the chart's series texts against the workbook from the chart's
// sheet. Never fails and never writes: a text that does not evaluate gives
// invalid points or a literal name.
ResolvedChart resolve_chart_data(const model::Workbook& workbook, std::uint64_t sheet,
                                 const model::Chart& chart);

// The i-th category text, or the decimal form of i + 1 beyond the list.
std::string category_text(const ResolvedChart& resolved, std::size_t index);

}  // namespace calvix::chart
