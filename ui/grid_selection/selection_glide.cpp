// ui/grid_selection/selection_glide.cpp — the glide of the selection
// rectangle between two places.
#include "ui/grid_selection/selection_glide.h"

#include <algorithm>
#include <cmath>

namespace calvix::ui::grid {

namespace {

// Whether `r` meets the cell area grown by 48 points on every side.
bool near_cells(const ScreenRect& r, const ScreenRect& cells) {
    constexpr float kMargin = 48;
    // An overlap test with inclusive edges: a rectangle that only touches the grown area still
    // counts.
    return r.x1 >= cells.x0 - kMargin && r.x0 <= cells.x1 + kMargin && r.y1 >= cells.y0 - kMargin &&
           r.y0 <= cells.y1 + kMargin;
}

float clamped(float delta, float limit) {
    if (!std::isfinite(delta)) return 0;
    // The absolute value keeps -l at or below l, which std::clamp requires.
    const float l = std::isfinite(limit) ? std::abs(limit) : 0.0f;
    return std::clamp(delta, -l, l);
}

bool all_zero(const ScreenRect& r) {
    return r.x0 == 0 && r.y0 == 0 && r.x1 == 0 && r.y1 == 0;
}

}  // namespace

ScreenRect SelectionGlide::update(SelectionGlide& s, const GlideTarget& t) {
    // Unsigned: a frame number lower than the last one wraps to a large gap and so rules out a
    // glide.
    const std::uint64_t gap = t.frame - s.frame;
    s.frame = t.frame;
    // The rectangle is not compared. When the same range moves on screen, as by scrolling, the
    // running glide goes on towards the new place without a restart.
    const bool same = s.has_target && s.document_id == t.document_id &&
                      s.sheet_index == t.sheet_index && s.range == t.range;
    if (!same) {
        ScreenRect offset{};
        const bool glide = s.has_target && s.document_id == t.document_id &&
                           s.sheet_index == t.sheet_index && gap <= 1 &&
                           near_cells(s.shown, t.cells) && near_cells(t.target, t.cells);
        if (glide) {
            const float w = t.cells.width(), h = t.cells.height();
            // Measured from the rectangle last drawn, not from the old target, so a change in
            // mid-glide carries on from where the eye left it.
            offset = ScreenRect{
                clamped(s.shown.x0 - t.target.x0, w), clamped(s.shown.y0 - t.target.y0, h),
                clamped(s.shown.x1 - t.target.x1, w), clamped(s.shown.y1 - t.target.y1, h)};
        }
        s.offset = offset;
        s.start_time = t.time;
        s.has_target = true;
        s.document_id = t.document_id;
        s.sheet_index = t.sheet_index;
        s.range = t.range;
    }
    // Comes after the new range is stored, so the dropped offset stays dropped when animation is
    // allowed again.
    if (!t.animate) s.offset = ScreenRect{};
    double k = 0;
    if (all_zero(s.offset)) {
        s.animating = false;
    } else {
        const double progress = (t.time - s.start_time) / kGlideSeconds;
        s.animating = progress >= 0 && progress < 1;
        // The share of the offset still left. Halfway, at 0.06 s, it is 0.5 cubed = 0.125, so an
        // offset of 16 points has shrunk to 2.
        if (s.animating) k = std::pow(1 - std::min(progress, 1.0), 3);
    }
    const auto f = static_cast<float>(k);
    s.shown = ScreenRect{t.target.x0 + s.offset.x0 * f, t.target.y0 + s.offset.y0 * f,
                         t.target.x1 + s.offset.x1 * f, t.target.y1 + s.offset.y1 * f};
    return s.shown;
}

}  // namespace calvix::ui::grid
