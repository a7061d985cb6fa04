// ui/widgets/widget_response.h — Response: what one of the program's own widgets
// reports about this frame's interaction, and `interact`, which allocates a
// rectangle in the current layout and senses clicks (and drags) on it.
#pragma once

#include <imgui.h>

#include <string_view>

namespace calvix::ui {

enum class Sense : unsigned char { Hover, Click, ClickAndDrag };

struct Response {
    ImVec2 min{0, 0}, max{0, 0};
    unsigned id = 0;
    bool hovered = false;
    // The primary button is down on the widget.
    bool held = false;
    // A primary click: the primary button released over the widget (not at
    // the end of a drag), or the keyboard activation of the focused widget.
    bool clicked = false;
    bool secondary_clicked = false;
    // Set together with `clicked` on the release that ends a double click.
    bool double_clicked = false;
    bool drag_started = false;
    bool dragging = false;
    // The frame in which a drag of this widget ended.
    bool drag_stopped = false;

    float width() const noexcept { return max.x - min.x; }
    float height() const noexcept { return max.y - min.y; }
    ImVec2 center() const noexcept { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// Allocates exactly `size` at the layout cursor under `id` (combined with
// the id stack) and senses it.
Response interact(std::string_view id, ImVec2 size, Sense sense = Sense::Click);

// Senses a rectangle without taking layout space.
Response interact_rect(std::string_view id, ImVec2 min, ImVec2 max, Sense sense = Sense::Click);

// Opens the popup `popup` (an id in the current window) when `button` was
// clicked while it was closed, and leaves it closed when the click's press
// closed it: a click on its button toggles the popup.
void toggle_popup(const Response& button, std::string_view popup);

}  // namespace calvix::ui
