// chart/primitive.h — the display list of charts and sparklines: colours,
// strokes, text alignment and the six kinds of drawing primitive.
//
// Coordinates are 32-bit floats in chart units with the origin at the top-left
// corner and y growing downward; angles are radians clockwise from 12
// o'clock. The list is appended to in drawing order, so later primitives cover
// earlier ones; the painters of the grid, printing and HTML export only read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace calvix::chart {

// A colour held as 0xAABBGGRR: red in the low byte, alpha in the high one,
// channels not premultiplied.
struct Rgba {
    std::uint32_t value = 0;

    static constexpr Rgba from_channels(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a = 255) noexcept {
        return Rgba{static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                    (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24)};
    }
    // An opaque colour from 0xRRGGBB.
    static constexpr Rgba from_rgb(std::uint32_t rrggbb) noexcept {
        return from_channels(static_cast<std::uint8_t>(rrggbb >> 16),
                             static_cast<std::uint8_t>(rrggbb >> 8),
                             static_cast<std::uint8_t>(rrggbb));
    }
    constexpr std::uint8_t r() const noexcept { return static_cast<std::uint8_t>(value); }
    constexpr std::uint8_t g() const noexcept { return static_cast<std::uint8_t>(value >> 8); }
    constexpr std::uint8_t b() const noexcept { return static_cast<std::uint8_t>(value >> 16); }
    constexpr std::uint8_t a() const noexcept { return static_cast<std::uint8_t>(value >> 24); }

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct ChartStroke {
    Rgba color;
    float width = 0;

    friend bool operator==(const ChartStroke&, const ChartStroke&) = default;
};

// Horizontal alignment of a text about its x.
enum class TextAnchor : std::uint8_t { Start = 0, Middle = 1, End = 2 };
// Vertical alignment of a text about its y.
enum class TextBaseline : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

using ChartPoint = std::pair<float, float>;

struct RectPrim {
    float x = 0, y = 0, width = 0, height = 0, corner_radius = 0;
    std::optional<Rgba> fill;
    std::optional<ChartStroke> stroke;
    friend bool operator==(const RectPrim&, const RectPrim&) = default;
};

struct PolylinePrim {
    std::vector<ChartPoint> points;
    Rgba color;
    float width = 0;
    bool dashed = false;
    friend bool operator==(const PolylinePrim&, const PolylinePrim&) = default;
};

// A closed area. One that is not convex is given as one edge in order and
// then the opposite edge in reverse, with as many points on each, because
// the chart view fills it as a band joining point j with point n - 1 - j.
struct PolygonPrim {
    std::vector<ChartPoint> points;
    Rgba fill;
    std::optional<ChartStroke> stroke;
    friend bool operator==(const PolygonPrim&, const PolygonPrim&) = default;
};

// A pie or doughnut sector; the point at angle a and radius r is
// (center_x + r sin a, center_y - r cos a).
struct WedgePrim {
    float center_x = 0, center_y = 0, radius = 0, inner_radius = 0;
    float start_angle = 0, end_angle = 0;
    Rgba fill;
    std::optional<ChartStroke> stroke;
    friend bool operator==(const WedgePrim&, const WedgePrim&) = default;
};

struct CirclePrim {
    float center_x = 0, center_y = 0, radius = 0;
    std::optional<Rgba> fill;
    std::optional<ChartStroke> stroke;
    friend bool operator==(const CirclePrim&, const CirclePrim&) = default;
};

// One line of text; the painter places a text of width w and height h at
// x - a w, y - b h (a, b = 0, 0.5, 1 by the alignments), then turns it
// clockwise by `angle` about (x, y).
struct TextPrim {
    std::string text;
    float x = 0, y = 0, size = 0;
    Rgba color;
    float angle = 0;
    bool bold = false;
    TextAnchor h_align = TextAnchor::Start;
    TextBaseline v_align = TextBaseline::Top;
    friend bool operator==(const TextPrim&, const TextPrim&) = default;
};

// The kinds in their order: Rect 0, Polyline 1, Polygon 2, Wedge 3, Circle 4,
// Text 5 (the variant index).
using ChartPrimitive =
    std::variant<RectPrim, PolylinePrim, PolygonPrim, WedgePrim, CirclePrim, TextPrim>;

}  // namespace calvix::chart
