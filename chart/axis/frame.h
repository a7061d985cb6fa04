// chart/axis/frame.h — the axis frame around a plot: value axes with their
// tick texts and gridlines, category texts and category groups, or a numeric
// horizontal axis; it hands the inner rectangle back to the plot.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "chart/axis/number_text.h"
#include "chart/axis/scale.h"
#include "chart/canvas.h"

namespace calvix::chart {

// Colours and sizes of the frame and of chart labels in general.
inline constexpr Rgba kLabelGrey = Rgba::from_rgb(0x595959);
inline constexpr Rgba kGridlineGrey = Rgba::from_rgb(0xD9D9D9);
inline constexpr Rgba kAxisLineGrey = Rgba::from_rgb(0xBFBFBF);
inline constexpr float kLabelSize = 9.0f;
inline constexpr float kLabelRowHeight = 12.6f;
inline constexpr float kFrameLineWidth = 0.75f;
// Category texts whose widths are measured at most, per level.
inline constexpr std::size_t kMaxMeasuredCategories = 2'000;

struct ValueAxis {
    AxisScale scale;
    SeriesNumberFormat format;
};

// Category texts with their outer levels (nearest first); views into the
// resolved chart.
struct CategoryTexts {
    std::span<const std::string> categories;
    std::span<const std::vector<std::string>> levels;
};

// Categories, or a numeric horizontal axis (scatter charts).
using CategoryAxis = std::variant<CategoryTexts, ValueAxis>;

struct PlotRect {
    float x = 0, y = 0, width = 0, height = 0;

    // Wide and high enough to draw marks in.
    bool drawable() const;

    friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

// Draws the frame into `plot_rect` and gives the inner rectangle. The value
// axis runs up the left side (categories along the bottom) unless
// `horizontal`, where it runs along the bottom and the categories up the left
// side (no secondary axis then). Nothing is drawn when the inner rectangle
// is not drawable; it is returned all the same.
PlotRect draw_axis_frame(const ChartCanvas& canvas, const PlotRect& plot_rect,
                         const CategoryAxis& categories, const ValueAxis& primary,
                         const ValueAxis* secondary, bool horizontal, bool gridlines);

// A label text: size 9, grey, not bold, not turned; skipped when empty.
void add_label(const ChartCanvas& canvas, std::string text, float x, float y, TextAnchor h,
               TextBaseline v, Rgba color = kLabelGrey);

// A frame line: width 0.75, not dashed.
void add_frame_line(const ChartCanvas& canvas, float x0, float y0, float x1, float y1, Rgba color);

}  // namespace calvix::chart
