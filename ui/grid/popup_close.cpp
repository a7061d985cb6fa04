// ui/grid/popup_close.cpp — the grid popups' shared closing rule.
#include "ui/grid/popup_close.h"

#include <imgui.h>

#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

// Decides for the grid's popups when they close: Escape or a lost focus works even in the opening
// frame, a press outside only later.
ScreenRect current_window_area() {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    return ScreenRect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}

bool popup_dismissed(toolkit::Context& context, const ScreenRect& area, bool hovered,
                     bool already_open) {
    // Escape is tested first and taken out of the input, whatever the focus.
    if (context.consume_key(toolkit::Key::Escape) ||
        context.frame_input().viewport.focused == false)
        return true;
    if (!already_open) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool pressed = io.MouseClicked[0] || io.MouseClicked[1] || io.MouseClicked[2];
    const ImVec2 p = io.MousePos;
    // Edges count as inside; hovered covers child windows reaching past the area.
    const bool inside = p.x >= area.x0 && p.x <= area.x1 && p.y >= area.y0 && p.y <= area.y1;
    return pressed && !hovered && !inside;
}

}  // namespace calvix::ui::grid
