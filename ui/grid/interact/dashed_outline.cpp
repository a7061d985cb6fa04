// ui/grid/interact/dashed_outline.cpp — cutting the visible part of a
// dashed outline into dashes.
#include "ui/grid/interact/dashed_outline.h"

#include <algorithm>
#include <cmath>

namespace calvix::ui::grid {

std::array<OutlineEdge, 4> outline_edges(const OutlineRect& r) noexcept {
    const double w = std::abs(r.x1 - r.x0), h = std::abs(r.y1 - r.y0);
    return {OutlineEdge{true, r.x0, r.x1, r.y0, 0}, OutlineEdge{false, r.y0, r.y1, r.x1, w},
            OutlineEdge{true, r.x1, r.x0, r.y1, w + h},
            OutlineEdge{false, r.y1, r.y0, r.x0, 2 * w + h}};
}

std::vector<DashSpan> visible_dashes(const OutlineEdge& edge, double lo, double hi,
                                     const DashPattern& pattern) {
    std::vector<DashSpan> out;
    const double period = pattern.dash + pattern.gap;
    if (!(pattern.dash > 0) || !std::isfinite(period) || !(period > 0)) return out;
    if (!std::isfinite(edge.from) || !std::isfinite(edge.to) || !std::isfinite(edge.along) ||
        !std::isfinite(pattern.phase))
        return out;
    const double dir = edge.to >= edge.from ? 1.0 : -1.0;
    const double length = std::abs(edge.to - edge.from);
    // The visible stretch as distances from the edge's start.
    const double t0 = std::max(0.0, dir > 0 ? lo - edge.from : edge.from - hi);
    const double t1 = std::min(length, dir > 0 ? hi - edge.from : edge.from - lo);
    if (!(t1 > t0)) return out;
    // Where in the pattern the outline's start lies: the march moves the
    // pattern forward.
    const double shift = period - std::fmod(std::fmod(pattern.phase, period) + period, period);
    const double first = t0 - std::fmod(edge.along + t0 + shift, period);
    for (double k = 0;; ++k) {
        const double t = first + k * period;
        if (!(t < t1)) break;
        const double a = std::max(t, t0), b = std::min(t + pattern.dash, t1);
        if (b > a) out.push_back(DashSpan{edge.from + dir * a, edge.from + dir * b});
    }
    return out;
}

}  // namespace calvix::ui::grid
