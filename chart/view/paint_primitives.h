// chart/view/paint_primitives.h — painting a display list through the chart
// view's painter at an origin and scale, and the chart view's text measure.
#pragma once

#include <span>
#include <vector>

#include "chart/canvas.h"
#include "chart/view/painter.h"

namespace calvix::chart {

// Most segments one wedge is cut into.
inline constexpr std::size_t kMaxWedgeSegments = 400;

// Chart text measured with the painter's interface fonts at a display scale,
// in chart units.
class ViewTextMeasure final : public TextMeasure {
  public:
    ViewTextMeasure(const ChartPainter& painter, float scale) : painter_(painter), scale_(scale) {}
    float measure(std::string_view text, float size, bool bold) const override;

  private:
    const ChartPainter& painter_;
    float scale_;
};

// Paints the list in order, each point at origin + point × scale; radii and
// font sizes scale, stroke widths scale by at least half.
void paint_chart_primitives(ChartPainter& painter, float origin_x, float origin_y,
                            std::span<const ChartPrimitive> list, float scale);

// The segments a wedge sweeping `sweep` radians is cut into: 2 to 400.
std::size_t wedge_segments(float sweep);

// Whether the polygon is convex (turns that nearly vanish ignored).
bool is_convex(std::span<const ChartPoint> points);

// The pieces of a polyline under a dash pattern of `dash` on, `gap` off,
// carried along the whole line.
std::vector<std::vector<ChartPoint>> dash_polyline(std::span<const ChartPoint> points, float dash,
                                                   float gap);

}  // namespace calvix::chart
