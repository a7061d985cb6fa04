// engine/command_families/print/chart_primitives.cpp — chart primitives as PDF operations.
#include "engine/command_families/print/chart_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/command_families/print/text/print_text_layout.h"

namespace calvix::engine {

namespace {

// Draws a chart's display list by handing each primitive, in list order, to one Drawer whose
// overload for that primitive's type issues the PDF calls. Placement holds the origin and scale:
// points go through map, while radii, widths and text sizes are multiplied by the scale alone.
// Colours are flattened first, so a translucent shape covers what was drawn before it instead of
// blending with it.
constexpr float kArcStep = std::numbers::pi_v<float> / 36;

// The colour over white, alpha dropped.
pdf::PdfColor flatten(chart::Rgba c) {
    // Integer blend for one channel: alpha 255 keeps the value, alpha 0 gives 255, and black at
    // alpha 128 gives 255 * 127 / 255 = 127. Red ends up in the low byte.
    const unsigned a = c.a();
    auto mix = [&](unsigned v) { return (v * a + 255 * (255 - a)) / 255; };
    return pdf::PdfColor{mix(c.r())} | (pdf::PdfColor{mix(c.g())} << 8) |
           (pdf::PdfColor{mix(c.b())} << 16);
}

struct Placement {
    float ox, oy, s;
    pdf::PdfPoint map(float x, float y) const { return {x * s + ox, y * s + oy}; }
    std::vector<pdf::PdfPoint> map(std::span<const chart::ChartPoint> points) const {
        std::vector<pdf::PdfPoint> out;
        out.reserve(points.size());
        for (const auto& [x, y] : points) out.push_back(map(x, y));
        return out;
    }
    std::optional<pdf::PdfStroke> stroke(const std::optional<chart::ChartStroke>& st) const {
        if (!st) return std::nullopt;
        // The floor of 0.1 keeps thin strokes from vanishing at small scales.
        return pdf::PdfStroke{flatten(st->color), std::max(st->width * s, 0.1f)};
    }
};

struct Drawer {
    pdf::PdfPage& pdf;
    Placement p;

    void operator()(const chart::RectPrim& r) const {
        const auto [x, y] = p.map(r.x, r.y);
        const float w = r.width * p.s, h = r.height * p.s;
        if (r.fill) pdf.fill_rect(x, y, w, h, flatten(*r.fill));
        if (const auto st = p.stroke(r.stroke)) pdf.stroke_rect(x, y, w, h, st->width, st->color);
    }
    void operator()(const chart::PolylinePrim& l) const {
        // The dash pattern shrinks and grows with the drawing, unlike the line width, which has a
        // floor.
        const float dash[] = {3 * p.s, 2 * p.s};
        pdf.polyline(p.map(l.points), std::max(l.width * p.s, 0.1f), flatten(l.color),
                     l.dashed ? std::span<const float>(dash) : std::span<const float>());
    }
    void operator()(const chart::PolygonPrim& g) const {
        pdf.polygon(p.map(g.points), flatten(g.fill), p.stroke(g.stroke));
    }
    void operator()(const chart::WedgePrim& w) const {
        const float sweep = w.end_angle - w.start_angle;
        // The cap bounds the step count only; the points below still follow the full signed sweep.
        const float span = std::min(std::fabs(sweep), 2 * std::numbers::pi_v<float>);
        // Steps of at most 5 degrees: a sweep of 0.3 radians is 3.44 steps, so n is 4 and the arc
        // has 5 points.
        const int n = std::clamp(static_cast<int>(std::ceil(span / kArcStep)), 2, 400);
        std::vector<chart::ChartPoint> points;
        // Angle 0 points to smaller y and a quarter turn to larger x, which is clockwise from the
        // top when y grows downwards.
        auto arc_point = [&](int i, float radius) {
            const float t = w.start_angle + sweep * static_cast<float>(i) / static_cast<float>(n);
            return chart::ChartPoint{w.center_x + radius * std::sin(t),
                                     w.center_y - radius * std::cos(t)};
        };
        for (int i = 0; i <= n; ++i) points.push_back(arc_point(i, w.radius));
        // A ring returns along the inner arc in reverse so that the outline does not cross itself;
        // a full wedge closes through its centre.
        if (w.inner_radius > 0)
            for (int i = n; i >= 0; --i) points.push_back(arc_point(i, w.inner_radius));
        else
            points.emplace_back(w.center_x, w.center_y);
        pdf.polygon(p.map(points), flatten(w.fill), p.stroke(w.stroke));
    }
    void operator()(const chart::CirclePrim& c) const {
        const auto [x, y] = p.map(c.center_x, c.center_y);
        pdf.circle(x, y, c.radius * p.s, c.fill ? std::optional{flatten(*c.fill)} : std::nullopt,
                   p.stroke(c.stroke));
    }
    void operator()(const chart::TextPrim& t) const {
        const float size = t.size * p.s;
        const auto font =
            t.bold ? pdf::PdfStandardFont::HelveticaBold : pdf::PdfStandardFont::Helvetica;
        // Measured at the scaled size, so the alignment shift is already in page units.
        const float w = print_text_width(t.text, font, size);
        const float k = t.h_align == chart::TextAnchor::Middle ? -w / 2
                        : t.h_align == chart::TextAnchor::End  ? -w
                                                               : 0.0f;
        // Distance from the anchor to the baseline: at size 10, Top puts the baseline 7.8 further
        // along y.
        const float l = t.v_align == chart::TextBaseline::Top      ? 0.78f * size
                        : t.v_align == chart::TextBaseline::Middle ? 0.35f * size
                                                                   : -0.21f * size;
        const float angle = std::isfinite(t.angle) ? t.angle : 0.0f;
        const auto [x, y] = p.map(t.x, t.y);
        const float c = std::cos(angle), s = std::sin(angle);
        // The alignment shift (k, l) is turned by the same angle as the text, so rotated text
        // stays aligned to its anchor along its own direction.
        pdf.text(x + k * c - l * s, y + k * s + l * c, size, font, flatten(t.color), t.text, angle);
    }
};

}  // namespace

void draw_chart_primitives(pdf::PdfPage& pdf, std::span<const chart::ChartPrimitive> primitives,
                           float ox, float oy, float scale) {
    const Drawer drawer{pdf, {ox, oy, scale}};
    for (const chart::ChartPrimitive& primitive : primitives) std::visit(drawer, primitive);
}

}  // namespace calvix::engine
