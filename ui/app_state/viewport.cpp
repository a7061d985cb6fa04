// ui/app_state/viewport.cpp — viewport snapshots from the toolkit and from input.
#include "ui/app_state/viewport.h"

#include <cmath>

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// A flag the toolkit did not report stays Unknown and is not taken as No;
// viewport_snapshot_from_input derives `restored` from that difference.
TriState tri(const std::optional<bool>& flag) noexcept {
    if (!flag) return TriState::Unknown;
    return *flag ? TriState::Yes : TriState::No;
}

// A missing rectangle, a NaN or infinite side and a side of zero or less are all refused, so a
// caller may read width and height without a further test.
bool usable(const std::optional<toolkit::Rect>& r) noexcept {
    return r && std::isfinite(r->width) && r->width > 0 && std::isfinite(r->height) &&
           r->height > 0;
}

}  // namespace

bool ViewportSnapshot::same_as(const ViewportSnapshot& o) const noexcept {
    // Written as !(a == b) so that a NaN on either side makes the snapshots differ; a snapshot
    // holding one does not even match itself.
    if (!(pixels_per_point == o.pixels_per_point) || !(zoom_factor == o.zoom_factor)) return false;
    if (viewport != o.viewport || size_known != o.size_known) return false;
    // size_known is equal on both sides by now, so testing one is enough. While both sizes are
    // unknown, the width and height are ignored.
    if (size_known && (!(width_points == o.width_points) || !(height_points == o.height_points)))
        return false;
    return max_texture_side == o.max_texture_side && minimized == o.minimized &&
           maximized == o.maximized && restored == o.restored;
}

ViewportSnapshot viewport_snapshot_from_input(const toolkit::RawInput& input,
                                              const toolkit::Context& context) {
    ViewportSnapshot s;
    s.viewport = input.viewport.id;
    s.max_texture_side = input.max_texture_side;
    s.zoom_factor = context.zoom_factor();
    const auto& native = input.viewport.native_pixels_per_point;
    // The input's native scale does not contain the zoom, so it is multiplied in: 2 native at zoom
    // 1.25 gives 2.5. The context's own value is taken as it is.
    if (native && std::isfinite(*native) && *native > 0)
        s.pixels_per_point = *native * s.zoom_factor;
    else
        s.pixels_per_point = context.pixels_per_point();
    s.minimized = tri(input.viewport.minimized);
    s.maximized = tri(input.viewport.maximized);
    // A minimized window keeps size_known false even if the input carries a rectangle. Unknown
    // still reads the size, with inner_rect preferred over screen_rect.
    if (s.minimized != TriState::Yes) {
        if (usable(input.viewport.inner_rect)) {
            s.size_known = true;
            s.width_points = input.viewport.inner_rect->width;
            s.height_points = input.viewport.inner_rect->height;
        } else if (usable(input.screen_rect)) {
            s.size_known = true;
            s.width_points = input.screen_rect->width;
            s.height_points = input.screen_rect->height;
        }
    }
    // Restored means neither minimized nor maximized. A Yes in either makes it No, Yes needs both
    // to be No, and the rest is Unknown: minimized Unknown with maximized No gives Unknown.
    if (s.minimized == TriState::No)
        s.restored = s.maximized == TriState::Unknown
                         ? TriState::Unknown
                         : (s.maximized == TriState::Yes ? TriState::No : TriState::Yes);
    else if (s.minimized == TriState::Yes)
        s.restored = TriState::No;
    else
        s.restored = s.maximized == TriState::Yes ? TriState::No : TriState::Unknown;
    return s;
}

ViewportSnapshot viewport_snapshot(const toolkit::Context& context) {
    return viewport_snapshot_from_input(context.frame_input(), context);
}

}  // namespace calvix::ui
