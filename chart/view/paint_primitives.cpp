// chart/view/paint_primitives.cpp — display-list primitives turned into
// painter shapes: rectangles, dashed or solid paths, convex fills or band
// meshes, tessellated wedges, circles and aligned, turned text.
#include "chart/view/paint_primitives.h"

#include <algorithm>
#include <cmath>

#include "chart/view/arc_points.h"

namespace calvix::chart {

namespace {

// Dashes one line is cut into at most; a longer pattern is drawn solid.
constexpr double kMaxDashes = 20'000;

struct Mapping {
    float ox, oy, scale;

    ChartPoint at(float x, float y) const { return {ox + x * scale, oy + y * scale}; }
    // Lines stay visible in small charts: at scale 0.2 a width of 2 becomes 1 instead of 0.4.
    float stroke(float w) const { return w * std::max(scale, 0.5f); }
};

std::vector<ChartPoint> mapped(std::span<const ChartPoint> pts, const Mapping& m) {
    std::vector<ChartPoint> out;
    out.reserve(pts.size());
    for (const auto& [x, y] : pts) out.push_back(m.at(x, y));
    return out;
}

void paint(ChartPainter& p, const RectPrim& r, const Mapping& m) {
    const ChartPoint a = m.at(r.x, r.y);
    const ScreenRect rect{a.first, a.second, a.first + r.width * m.scale,
                          a.second + r.height * m.scale};
    const float scaled = std::round(r.corner_radius * m.scale);
    // Clamping does not remove NaN, so a radius that is not finite is replaced by square corners.
    const float radius = std::isfinite(scaled) ? std::clamp(scaled, 0.0f, 255.0f) : 0.0f;
    if (r.fill) p.fill_rect(rect, radius, premultiplied(*r.fill));
    if (r.stroke)
        p.stroke_rect(rect, radius, premultiplied(r.stroke->color), m.stroke(r.stroke->width));
}

void paint(ChartPainter& p, const PolylinePrim& l, const Mapping& m) {
    // One point makes no line, and dash_polyline reads the first point without checking for it.
    if (l.points.size() < 2) return;
    const std::vector<ChartPoint> pts = mapped(l.points, m);
    const PaintColor color = premultiplied(l.color);
    const float width = m.stroke(l.width);
    if (!l.dashed) {
        p.stroke_path(pts, false, color, width);
        return;
    }
    // Points are already mapped to the screen, so the pattern is scaled too: at scale 2 it is 8
    // on, 6 off.
    for (const auto& dash : dash_polyline(pts, 4 * m.scale, 3 * m.scale))
        p.stroke_path(dash, false, color, width);
}

void paint(ChartPainter& p, const PolygonPrim& g, const Mapping& m) {
    const std::size_t n = g.points.size();
    if (n < 3) return;
    const std::vector<ChartPoint> pts = mapped(g.points, m);
    const PaintColor fill = premultiplied(g.fill);
    // The mesh branch takes the points as a band: along one edge, then back along the other, so
    // point j faces point n - 1 - j. With 6 points the quads are 0, 1, 4, 5 and 1, 2, 3, 4, two
    // triangles each. A producer of concave polygons must keep this point order.
    if (is_convex(pts)) {
        p.fill_convex(pts, fill);
    } else {
        std::vector<MeshVertex> vertices;
        vertices.reserve(n);
        for (const auto& [x, y] : pts) vertices.push_back({x, y, fill});
        std::vector<std::uint32_t> tris;
        for (std::size_t j = 0; j + 2 <= n / 2; ++j) {
            const auto a = static_cast<std::uint32_t>(j), b = static_cast<std::uint32_t>(j + 1);
            const auto c = static_cast<std::uint32_t>(n - 2 - j),
                       d = static_cast<std::uint32_t>(n - 1 - j);
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
        p.fill_mesh(vertices, tris);
    }
    if (g.stroke)
        p.stroke_path(pts, true, premultiplied(g.stroke->color), m.stroke(g.stroke->width));
}

void paint(ChartPainter& p, const WedgePrim& w, const Mapping& m) {
    const std::size_t n = wedge_segments(w.end_angle - w.start_angle);
    const ChartPoint c = m.at(w.center_x, w.center_y);
    const bool ring = w.inner_radius > 0;
    const PaintColor fill = premultiplied(w.fill);
    const std::vector<ChartPoint> outer =
        arc_points(c, w.radius, m.scale, w.start_angle, w.end_angle, n, 0, n);
    // A pie slice repeats its centre n + 1 times as the inner arc, so rings and pies share one
    // vertex layout; one triangle of each pair then has no area.
    const std::vector<ChartPoint> inner =
        ring ? arc_points(c, w.inner_radius, m.scale, w.start_angle, w.end_angle, n, 0, n)
             : std::vector<ChartPoint>(n + 1, c);
    std::vector<MeshVertex> vertices;
    vertices.reserve(2 * (n + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        vertices.push_back({outer[i].first, outer[i].second, fill});
        vertices.push_back({inner[i].first, inner[i].second, fill});
    }
    std::vector<std::uint32_t> tris;
    tris.reserve(6 * n);
    // Outer points have even indexes and inner ones odd. Step k = 1 joins 2, 3, 4 and 3, 5, 4, the
    // strip between arc points 1 and 2.
    for (std::uint32_t k = 0; k < n; ++k)
        tris.insert(tris.end(), {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 3, 2 * k + 2});
    p.fill_mesh(vertices, tris);
    if (!w.stroke) return;
    std::vector<ChartPoint> outline = outer;
    if (ring) {
        // The inner arc is appended backwards so that the closed path goes round the ring instead
        // of crossing it.
        outline.insert(outline.end(), inner.rbegin(), inner.rend());
    } else {
        outline.push_back(c);
    }
    p.stroke_path(outline, true, premultiplied(w.stroke->color), m.stroke(w.stroke->width));
}

void paint(ChartPainter& p, const CirclePrim& c, const Mapping& m) {
    const ChartPoint at = m.at(c.center_x, c.center_y);
    const float r = c.radius * m.scale;
    if (c.fill) p.fill_circle(at.first, at.second, r, premultiplied(*c.fill));
    if (c.stroke)
        p.stroke_circle(at.first, at.second, r, premultiplied(c.stroke->color),
                        m.stroke(c.stroke->width));
}

// The share of the text's extent by which its top-left corner moves back from the anchor point.
float factor(TextAnchor a) {
    return a == TextAnchor::Start ? 0.0f : a == TextAnchor::Middle ? 0.5f : 1.0f;
}
float factor(TextBaseline b) {
    return b == TextBaseline::Top ? 0.0f : b == TextBaseline::Middle ? 0.5f : 1.0f;
}

void paint(ChartPainter& p, const TextPrim& t, const Mapping& m) {
    const float size = t.size * m.scale;
    const TextExtent e = p.text_extent(t.text, size, t.bold);
    const ChartPoint anchor = m.at(t.x, t.y);
    const float dx = -factor(t.h_align) * e.width, dy = -factor(t.v_align) * e.height;
    const PaintColor color = premultiplied(t.color);
    if (t.angle == 0) {
        if (!(e.width > 0) || !(e.height > 0)) return;
        p.draw_text(t.text, anchor.first + dx, anchor.second + dy, size, t.bold, color, 0);
        return;
    }
    // The painter turns text about its top-left corner, so the alignment offset is turned by the
    // same angle to keep the anchor in place. For a quarter turn, an offset of (-20, -5) becomes
    // (5, -20).
    const float s = std::sin(t.angle), c = std::cos(t.angle);
    p.draw_text(t.text, anchor.first + dx * c - dy * s, anchor.second + dx * s + dy * c, size,
                t.bold, color, t.angle);
}

}  // namespace

PaintColor premultiplied(Rgba c) {
    auto mul = [a = c.a()](std::uint8_t v) {
        // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
        // plain division gives 100. The product is formed in unsigned, as it does not fit in 8
        // bits.
        return static_cast<std::uint8_t>((static_cast<unsigned>(v) * a + 127) / 255);
    };
    return {mul(c.r()), mul(c.g()), mul(c.b()), c.a()};
}

float ViewTextMeasure::measure(std::string_view text, float size, bool bold) const {
    // Text is measured at its display size and divided back into chart units; the lower bound
    // keeps the divisor away from zero.
    return painter_.text_extent(text, size * scale_, bold).width / std::max(scale_, 0.01f);
}

std::size_t wedge_segments(float sweep) {
    // One segment covers at most 0.05 radians until the cap applies: a quarter turn gives
    // ceil(31.4) = 32, a full turn 126.
    const double n = std::ceil(std::fabs(static_cast<double>(sweep)) / 0.05);
    // Written as a negation so that a NaN sweep also gives 2. The cap below is applied before the
    // cast, as an infinite value cannot be converted to an integer.
    if (!(n >= 2)) return 2;
    return static_cast<std::size_t>(std::min(n, static_cast<double>(kMaxWedgeSegments)));
}

bool is_convex(std::span<const ChartPoint> pts) {
    const std::size_t n = pts.size();
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ChartPoint& a = pts[(i + n - 1) % n];
        const ChartPoint& b = pts[i];
        const ChartPoint& c = pts[(i + 1) % n];
        // The cross product's sign tells which way the outline turns at b; a convex outline never
        // turns both ways.
        const float cross = (b.first - a.first) * (c.second - b.second) -
                            (b.second - a.second) * (c.first - b.first);
        // Straight runs and repeated points give almost zero, where rounding alone could decide
        // the sign.
        if (std::fabs(cross) <= 0.001f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// A line from 0 to 10 with dash 4 and gap 3 gives the pieces 0 to 4 and 7 to 10. A dash that
// passes a corner keeps the corner point, so it bends with the line.
std::vector<std::vector<ChartPoint>> dash_polyline(std::span<const ChartPoint> pts, float dash,
                                                   float gap) {
    std::vector<std::vector<ChartPoint>> out;
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
    // The negated tests also catch NaN. The limit on dashes bounds the loop below as well as the
    // number of paths.
    if (!(dash > 0) || !(gap >= 0) || !std::isfinite(total) || total / (dash + gap) > kMaxDashes) {
        out.emplace_back(pts.begin(), pts.end());
        return out;
    }
    bool on = true;
    float left = dash;  // what remains of the current dash or gap
    std::vector<ChartPoint> current{pts.front()};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        ChartPoint a = pts[i - 1];
        const ChartPoint b = pts[i];
        float seg = std::hypot(b.first - a.first, b.second - a.second);
        while (seg > left) {
            // Both seg and a move on with each cut, so t is a share of what remains of the
            // segment, not of its full length.
            const float t = left / seg;
            const ChartPoint cut{a.first + (b.first - a.first) * t,
                                 a.second + (b.second - a.second) * t};
            if (on) {
                current.push_back(cut);
                out.push_back(std::move(current));
                current.clear();
            } else {
                current = {cut};
            }
            seg -= left;
            a = cut;
            on = !on;
            left = on ? dash : gap;
        }
        // The unused rest of the dash or gap carries over to the next segment, so the pattern does
        // not restart at corners.
        left -= seg;
        if (on) current.push_back(b);
    }
    // A dash that has only just begun at the line's end holds a single point and is dropped.
    if (on && current.size() >= 2) out.push_back(std::move(current));
    return out;
}

void paint_chart_primitives(ChartPainter& painter, float origin_x, float origin_y,
                            std::span<const ChartPrimitive> list, float scale) {
    const Mapping m{origin_x, origin_y, scale};
    // Each primitive's type picks its paint overload, so a new type in the variant needs one too.
    // Later primitives cover earlier ones.
    for (const ChartPrimitive& prim : list)
        std::visit([&](const auto& p) { paint(painter, p, m); }, prim);
}

}  // namespace calvix::chart
