// chart/finish_primitives.cpp — repairing or dropping each primitive in order.
#include "chart/finish_primitives.h"

#include <algorithm>
#include <cmath>

namespace calvix::chart {

namespace {

// Fits a list of drawing primitives into the chart area and removes those that cannot be drawn.
// finish_primitives visits each entry, and the finish overload for its type corrects it in place
// or returns false. The overloads test for finite numbers before clamping, because clamping does
// not remove NaN. Survivors are moved to the front of the same list, so their order is kept.
struct Bounds {
    float w, h;

    float cx(float x) const { return std::clamp(x, 0.0f, w); }
    float cy(float y) const { return std::clamp(y, 0.0f, h); }
};

bool finite(float v) {
    return std::isfinite(v);
}

// A stroke survives only with a finite positive width, at most 50.
void finish_stroke(std::optional<ChartStroke>& stroke) {
    if (!stroke) return;
    if (!finite(stroke->width) || stroke->width <= 0) {
        // A bad stroke is only removed, and the shape it belongs to stays.
        stroke.reset();
        return;
    }
    stroke->width = std::min(stroke->width, 50.0f);
}

bool finish_points(std::vector<ChartPoint>& points, std::size_t min_count, const Bounds& b) {
    if (points.size() < min_count) return false;
    // All points are tested before any is moved, and one bad point rejects the whole shape.
    for (const auto& [x, y] : points)
        if (!finite(x) || !finite(y)) return false;
    for (auto& [x, y] : points) {
        x = b.cx(x);
        y = b.cy(y);
    }
    return true;
}

// Clamps the centre and limits the radius to the distance from the clamped
// centre to the nearest edge; false when nothing is left.
bool finish_round(float& x, float& y, float& radius, const Bounds& b) {
    x = b.cx(x);
    y = b.cy(y);
    // In a 100 by 100 area, a centre at (90, 50) cuts a radius of 30 to 10. A centre on or beyond
    // an edge leaves 0, so the shape is dropped.
    radius = std::min({radius, x, b.w - x, y, b.h - y});
    return radius > 0;
}

bool finish(RectPrim& r, const Bounds& b) {
    if (!finite(r.x) || !finite(r.y) || !finite(r.width) || !finite(r.height)) return false;
    // Sorting the two edges accepts negative sizes, and clamping edges cuts off what lies outside:
    // x -10 with width 30 becomes 0 to 20.
    const float x0 = b.cx(std::min(r.x, r.x + r.width));
    const float x1 = b.cx(std::max(r.x, r.x + r.width));
    const float y0 = b.cy(std::min(r.y, r.y + r.height));
    const float y1 = b.cy(std::max(r.y, r.y + r.height));
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0)) return false;
    r.x = x0;
    r.y = y0;
    r.width = x1 - x0;
    r.height = y1 - y0;
    // The corner limit uses the size after clipping, so this must follow the new width and height.
    r.corner_radius = finite(r.corner_radius)
                          ? std::clamp(r.corner_radius, 0.0f, std::min(r.width, r.height) / 2.0f)
                          : 0.0f;
    finish_stroke(r.stroke);
    return true;
}

bool finish(PolylinePrim& p, const Bounds& b) {
    if (!finite(p.width) || !finish_points(p.points, 2, b)) return false;
    // Unlike a stroke, a line with zero or negative width is kept and raised to 0.1.
    p.width = std::clamp(p.width, 0.1f, 50.0f);
    return true;
}

bool finish(PolygonPrim& p, const Bounds& b) {
    if (!finish_points(p.points, 3, b)) return false;
    finish_stroke(p.stroke);
    return true;
}

bool finish(WedgePrim& w, const Bounds& b) {
    if (!finite(w.center_x) || !finite(w.center_y) || !finite(w.radius) ||
        !finite(w.inner_radius) || !finite(w.start_angle) || !finite(w.end_angle))
        return false;
    if (!finish_round(w.center_x, w.center_y, w.radius, b)) return false;
    // This must follow finish_round, which may shrink the radius and ensures it is positive, as
    // the upper bound of clamp needs.
    w.inner_radius = std::clamp(w.inner_radius, 0.0f, w.radius);
    finish_stroke(w.stroke);
    return true;
}

bool finish(CirclePrim& c, const Bounds& b) {
    if (!finite(c.center_x) || !finite(c.center_y) || !finite(c.radius)) return false;
    if (!finish_round(c.center_x, c.center_y, c.radius, b)) return false;
    finish_stroke(c.stroke);
    return true;
}

bool finish(TextPrim& t, const Bounds& b) {
    if (!finite(t.x) || !finite(t.y) || !finite(t.size) || !finite(t.angle) || t.text.empty())
        return false;
    // Only the anchor point is clamped; the text's width plays no part here.
    t.x = b.cx(t.x);
    t.y = b.cy(t.y);
    t.size = std::clamp(t.size, 1.0f, 200.0f);
    return true;
}

}  // namespace

std::vector<ChartPrimitive> finish_primitives(std::vector<ChartPrimitive> list, float width,
                                              float height) {
    // A chart size that is not finite or is negative leaves no room at all.
    const Bounds b{finite(width) && width > 0 ? width : 0.0f,
                   finite(height) && height > 0 ? height : 0.0f};
    std::size_t kept = 0;
    for (auto& prim : list) {
        const bool keep = std::visit([&](auto& p) { return finish(p, b); }, prim);
        if (!keep) continue;
        // kept trails the current entry, so nothing unread is overwritten. The address test avoids
        // moving an entry onto itself.
        if (&list[kept] != &prim) list[kept] = std::move(prim);
        ++kept;
    }
    list.resize(kept);
    return list;
}

}  // namespace calvix::chart
