// ui/grid/zoom_gesture.cpp — wheel zoom gestures and their animation.
#include "ui/grid/zoom_gesture.h"

#include <algorithm>
#include <cmath>

#include "ui/grid/zoom_steps.h"

namespace calvix::ui::grid {

namespace {

// Turns wheel notches into a target preset and moves the shown zoom toward it frame by frame. Both
// entry points first bind the gesture to its document and sheet, which starts it afresh on a
// switch and stops the animation if the sheet's zoom is not the one last applied. The caller must
// therefore apply each returned zoom before the next call.
void bind(ZoomGesture& g, std::uint64_t document, std::uint64_t sheet, std::uint16_t sheet_zoom) {
    if (g.document != document || g.sheet != sheet) g = ZoomGesture{document, sheet};
    if (g.animating && g.last_applied != sheet_zoom) g.animating = false;
}

}  // namespace

bool add_zoom_notches(ZoomGesture& g, std::uint64_t document, std::uint64_t sheet,
                      std::uint16_t sheet_zoom, float notches, double now) {
    bind(g, document, sheet, sheet_zoom);
    if (!std::isfinite(notches)) return false;
    // The negated test also resets on a NaN time.
    if (!(now - g.last_time <= 0.75)) g.accumulator = 0;
    g.accumulator = std::clamp(g.accumulator + notches, -32.0f, 32.0f);
    const std::uint16_t start = g.animating ? g.target : sheet_zoom;
    std::uint16_t base = start;
    // Two notches of 0.6 make one step: the first leaves -0.4, the second only 0.2.
    while (g.accumulator >= 0.6f) {
        base = zoom_step(base, true);
        g.accumulator -= 1.0f;
    }
    while (g.accumulator <= -0.6f) {
        base = zoom_step(base, false);
        g.accumulator += 1.0f;
    }
    g.last_time = now;
    if (base == start) return false;
    // Without this the next bind would see a mismatch and cancel the new animation.
    if (!g.animating) g.last_applied = sheet_zoom;
    g.animating = true;
    g.target = base;
    return true;
}

std::optional<std::uint16_t> zoom_animation_step(ZoomGesture& g, std::uint64_t document,
                                                 std::uint64_t sheet, std::uint16_t sheet_zoom,
                                                 bool instant, double dt) {
    bind(g, document, sheet, sheet_zoom);
    if (!g.animating) return std::nullopt;
    std::uint16_t next = g.target;
    if (!instant) {
        const double t = std::clamp(std::isfinite(dt) ? dt : 0.1, 0.0, 0.1);
        // A tenth of the way, as a ratio, remains after 0.1 s, however the frames divide that
        // time.
        next = ease_zoom(sheet_zoom, g.target, static_cast<float>(1.0 - std::pow(0.1, t / 0.1)));
    }
    g.animating = next != g.target;
    g.last_applied = next;
    return next;
}

}  // namespace calvix::ui::grid
