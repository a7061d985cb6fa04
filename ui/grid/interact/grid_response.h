// ui/grid/interact/grid_response.h — GridResponse: what the grid's one
// interactive widget (the whole grid area, headings included) reports about
// the pointer in this frame, in the terms the grid's gestures use: a click
// is a press released without moving past the drag threshold, a drag starts
// when the pointer moves past it while a button is held and stops at the
// release. Read right after the widget is laid out.
#pragma once

#include <imgui.h>

#include <optional>

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

struct GridResponse {
    bool hovered = false;
    // A release of the primary (secondary) button that ends a click.
    bool clicked = false;
    bool secondary_clicked = false;
    // The click ends the second press of a toolkit double click.
    bool double_clicked = false;
    bool drag_started = false;
    // A drag is in progress this frame (its first frame included).
    bool dragged = false;
    bool drag_stopped = false;
    // The button the press began with is the secondary one.
    bool secondary_press = false;
    // A button went down this frame on something other than the grid (a
    // pop-up over it, the ribbon): the grid's clicks before it are not the
    // first half of a double click.
    bool pressed_elsewhere = false;
    // Where the press began, while one is known.
    std::optional<ImVec2> press_origin;
    // The widget wants the keyboard focus (set by the pointer step).
    bool focus_requested = false;
};

// The response of the widget just laid out (the last toolkit item), with
// the press tracked across frames in the toolkit's memory.
GridResponse read_grid_response(toolkit::Context& context, bool hovered);

}  // namespace calvix::ui::grid
