// chart/render/stat_plots.h — histogram, waterfall, box-and-whisker and stock
// plots: each derives its own categories and value scale, has the axis frame
// drawn and puts its marks inside.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "model/objects/chart.h"

namespace calvix::chart {

// Histogram bins at most; waterfall and stock points; outliers per series.
inline constexpr std::size_t kMaxHistogramBins = 100;
inline constexpr std::size_t kMaxStatPoints = 20'000;
inline constexpr std::size_t kMaxOutliers = 5'000;

struct Histogram {
    std::vector<double> upper_edges;
    std::vector<std::uint64_t> counts;
    double min = 0;
    double width = 1;
};

// Up to 100 equal bins from the smallest to the largest datum (at least one
// datum), closed on the right; the first also holds the smallest.
Histogram histogram_bins(std::span<const double> data);

struct WaterfallStep {
    enum class Kind : std::uint8_t { Total, Increase, Decrease };
    double start = 0;
    double end = 0;
    Kind kind = Kind::Increase;

    friend bool operator==(const WaterfallStep&, const WaterfallStep&) = default;
};

struct BoxStats {
    double q1 = 0, median = 0, q3 = 0;
    double lower_fence = 0, upper_fence = 0;
    double lower_end = 0, upper_end = 0;
    double mean = 0;
};

// The statistics of sorted data (at least one value), quartiles inclusive or
// exclusive.
BoxStats box_stats(std::span<const double> sorted, bool inclusive);

void plot_histogram(const ChartCanvas& canvas, const model::Chart& chart,
                    const ResolvedChart& resolved, const PlotRect& plot_rect);
void plot_waterfall(const ChartCanvas& canvas, const model::Chart& chart,
                    const ResolvedChart& resolved, const PlotRect& plot_rect);
void plot_box_whisker(const ChartCanvas& canvas, const model::Chart& chart,
                      const ResolvedChart& resolved, const PlotRect& plot_rect);
void plot_stock(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
                const PlotRect& plot_rect);

}  // namespace calvix::chart
