// ui/grid/interact/grid_response.cpp — clicks and drags of the grid widget.
#include "ui/grid/interact/grid_response.h"

#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// The press being tracked between frames.
struct PressTrack {
    bool down = false;
    int button = 0;
    ImVec2 origin{0, 0};
    bool dragging = false;
    // Noted at the press, because the toolkit reports a double click only in the frame the button
    // goes down; it is read at the release.
    bool double_press = false;
};

constexpr toolkit::Id kTrackId = toolkit::id_of("calvix.grid_pointer");

}  // namespace

GridResponse read_grid_response(toolkit::Context& context, bool hovered) {
    const ImGuiIO& io = ImGui::GetIO();
    // A working copy; every change, the final reset included, lasts only through the insert at the
    // end.
    PressTrack track = context.memory().get<PressTrack>(kTrackId).value_or(PressTrack{});
    GridResponse r;
    r.hovered = hovered;
    r.pressed_elsewhere = (io.MouseClicked[0] || io.MouseClicked[1]) && !ImGui::IsItemActivated();
    if (ImGui::IsItemActivated()) {
        track = PressTrack{};
        track.down = true;
        // When both buttons go down in one frame, the primary one wins.
        track.button = io.MouseClicked[1] && !io.MouseClicked[0] ? 1 : 0;
        track.origin = io.MouseClickedPos[track.button];
        track.double_press = track.button == 0 && io.MouseDoubleClicked[0];
    }
    if (track.down) {
        r.press_origin = track.origin;
        r.secondary_press = track.button == 1;
        const bool held = io.MouseDown[track.button];
        if (held && !track.dragging) {
            const float dx = io.MousePos.x - track.origin.x;
            const float dy = io.MousePos.y - track.origin.y;
            const float t = io.MouseDragThreshold;
            // Squares are compared to avoid a root. With a threshold of 6, a move of (3, 4) gives
            // 25 against 36 and stays a click, while (4, 5) gives 41 and drags. Moving back does
            // not undo it.
            if (dx * dx + dy * dy > t * t) {
                track.dragging = true;
                r.drag_started = true;
            }
        }
        r.dragged = held && track.dragging;
        if (!held) {
            if (track.dragging) {
                r.drag_stopped = true;
            } else if (track.button == 0) {
                r.clicked = true;
                r.double_clicked = track.double_press;
            } else {
                r.secondary_clicked = true;
            }
            // Clears the track for the next press; the response keeps its own copy of the origin.
            track = PressTrack{};
        }
    }
    context.memory().insert(kTrackId, track);
    return r;
}

}  // namespace calvix::ui::grid
