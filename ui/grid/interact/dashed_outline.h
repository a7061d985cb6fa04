// ui/grid/interact/dashed_outline.h — the dashes of a dashed rectangle
// (the marquee around copied cells, the preview of a fill) that lie in
// view. A range's outline can run a million rows long; only the part
// inside the clip is cut into dashes, so the cost follows what is seen.
// The pattern is laid from the rectangle's top-left corner clockwise, so a
// dash keeps its place on the cells however far the view is scrolled.
#pragma once

#include <array>
#include <vector>

namespace calvix::ui::grid {

// `dash` points drawn, `gap` points left out, the whole pattern moved
// `phase` points along the outline (the marquee's march).
struct DashPattern {
    double dash = 4;
    double gap = 4;
    double phase = 0;
};

// A rectangle in screen points, held in double precision: the far edge of
// a whole column lies millions of points away, where a float has no room
// left for the fraction of a dash.
struct OutlineRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One edge of an outline: it runs from `from` to `to` (either direction)
// along x when `horizontal`, along y otherwise, at `across` on the other
// axis; `along` is the outline's length before its start.
struct OutlineEdge {
    bool horizontal = true;
    double from = 0, to = 0;
    double across = 0;
    double along = 0;
};

// One dash: from `from` to `to` on its edge's axis, screen points.
struct DashSpan {
    double from = 0, to = 0;
};

// The four edges of `r` clockwise from its top-left corner: top, right,
// bottom, left.
std::array<OutlineEdge, 4> outline_edges(const OutlineRect& r) noexcept;

// The dashes of `edge` that fall within [lo, hi] on its axis, cut at the
// bounds, in the order the edge runs; at most the visible length over the
// pattern's period plus two.
std::vector<DashSpan> visible_dashes(const OutlineEdge& edge, double lo, double hi,
                                     const DashPattern& pattern);

}  // namespace calvix::ui::grid
