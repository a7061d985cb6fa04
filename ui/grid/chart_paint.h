// ui/grid/chart_paint.h — DrawListChartPainter: the chart view's painter
// interface drawn with the toolkit's draw list, so charts, sparklines,
// slicer frames and object handles reach the screen. Text is set in the
// interface fonts ("ui", "ui-bold").
#pragma once

#include <imgui.h>

#include "chart/view/painter.h"

namespace calvix::ui::grid {

class DrawListChartPainter final : public chart::ChartPainter {
  public:
    explicit DrawListChartPainter(ImDrawList& list) : list_(list) {}

    void fill_rect(const chart::ScreenRect& rect, float corner_radius,
                   chart::PaintColor color) override;
    void stroke_rect(const chart::ScreenRect& rect, float corner_radius, chart::PaintColor color,
                     float width) override;
    void stroke_path(std::span<const chart::ChartPoint> points, bool closed,
                     chart::PaintColor color, float width) override;
    void fill_convex(std::span<const chart::ChartPoint> points, chart::PaintColor color) override;
    void fill_mesh(std::span<const chart::MeshVertex> vertices,
                   std::span<const std::uint32_t> triangles) override;
    void fill_circle(float x, float y, float radius, chart::PaintColor color) override;
    void stroke_circle(float x, float y, float radius, chart::PaintColor color,
                       float width) override;
    chart::TextExtent text_extent(std::string_view text, float size, bool bold) const override;
    void draw_text(std::string_view text, float x, float y, float size, bool bold,
                   chart::PaintColor color, float angle) override;
    void push_clip(const chart::ScreenRect& rect) override;
    void pop_clip() override;

  private:
    ImDrawList& list_;
};

// A premultiplied chart colour in the toolkit's packed straight-alpha form.
ImU32 packed_color(chart::PaintColor color) noexcept;

}  // namespace calvix::ui::grid
