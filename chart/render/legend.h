// chart/render/legend.h — a chart's legend entries, their keys and the
// legend's layout at one side of the plot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "model/objects/chart.h"

namespace calvix::chart {

// Legend entries by category at most.
inline constexpr std::size_t kMaxLegendCategories = 20'000;

enum class LegendKey : std::uint8_t { Box, Line, LineMarker, Marker };

struct LegendEntry {
    std::string text;
    Rgba color;
    LegendKey key = LegendKey::Box;

    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

// The width a key takes before its text.
float legend_key_width(LegendKey key);

// The entries the chart's legend lists (none when it has no legend).
std::vector<LegendEntry> legend_entries(const model::Chart& chart, const ResolvedChart& resolved);

// The key at (x, y), y being the middle of its row.
void draw_legend_key(const ChartCanvas& canvas, LegendKey key, float x, float y, Rgba color);

// Draws the entries at the chart's legend position inside `plot` and takes
// the room they use from it.
void layout_legend(const ChartCanvas& canvas, model::LegendPos position,
                   const std::vector<LegendEntry>& entries, PlotRect& plot);

}  // namespace calvix::chart
