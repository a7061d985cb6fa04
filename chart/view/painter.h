// chart/view/painter.h — the small painter interface the chart view draws
// through: filled and stroked rectangles with rounded corners, paths, convex
// fills, coloured triangle meshes, circles and text, with clipping. The
// adapter to the interface toolkit's painter implements it; tessellation of
// wedges, bands and dashes happens before, in the chart view.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "chart/primitive.h"

namespace calvix::chart {

// A colour with premultiplied channels, as the painter takes it.
struct PaintColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    friend bool operator==(const PaintColor&, const PaintColor&) = default;
};

// A display-list colour premultiplied by its alpha.
PaintColor premultiplied(Rgba color);

struct ScreenRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // Edges included.
    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    ScreenRect enlarged(float by) const { return {left - by, top - by, right + by, bottom + by}; }

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct MeshVertex {
    float x = 0, y = 0;
    PaintColor color;

    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

struct TextExtent {
    float width = 0;
    float height = 0;
};

class ChartPainter {
  public:
    virtual ~ChartPainter() = default;

    virtual void fill_rect(const ScreenRect& rect, float corner_radius, PaintColor color) = 0;
    virtual void stroke_rect(const ScreenRect& rect, float corner_radius, PaintColor color,
                             float width) = 0;
    // An open or closed path through the points.
    virtual void stroke_path(std::span<const ChartPoint> points, bool closed, PaintColor color,
                             float width) = 0;
    virtual void fill_convex(std::span<const ChartPoint> points, PaintColor color) = 0;
    // Triangles given as triples of indexes into the vertices.
    virtual void fill_mesh(std::span<const MeshVertex> vertices,
                           std::span<const std::uint32_t> triangles) = 0;
    virtual void fill_circle(float x, float y, float radius, PaintColor color) = 0;
    virtual void stroke_circle(float x, float y, float radius, PaintColor color, float width) = 0;
    // One line of text laid out in the interface font "ui-bold" when bold,
    // else "ui", at `size`.
    virtual TextExtent text_extent(std::string_view text, float size, bool bold) const = 0;
    // The text with its top-left corner at (x, y), turned clockwise by
    // `angle` radians about that corner.
    virtual void draw_text(std::string_view text, float x, float y, float size, bool bold,
                           PaintColor color, float angle) = 0;
    // Clipping to the rectangle intersected with the current clip, and back.
    virtual void push_clip(const ScreenRect& rect) = 0;
    virtual void pop_clip() = 0;
};

}  // namespace calvix::chart
