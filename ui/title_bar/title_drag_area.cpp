// ui/title_bar/title_drag_area.cpp — moving and maximizing the window by its
// title bar.
#include "ui/title_bar/title_drag_area.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/toolkit/context.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

bool viewport_is_maximized(const toolkit::Context& context) {
    return context.frame_input().viewport.maximized.value_or(false);
}

void title_drag_area(toolkit::Context& context, FunctionRef<void()> contents) {
    ImGuiWindow* bar = ImGui::GetCurrentWindow();
    ImRect area(bar->Pos, ImVec2(bar->Pos.x + bar->Size.x, bar->Pos.y + bar->Size.y));
    area.ClipWith(bar->ClipRect);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    contents();
    // Sensed after the contents: a button of the bar that the pointer is over
    // keeps the press, and only the bar's free space moves the window.
    const Response r = interact_rect("drag_title", area.Min, area.Max, Sense::ClickAndDrag);
    ImGui::SetCursorScreenPos(cursor);
    if (r.drag_started) context.commands().start_drag = true;
    if (r.clicked && r.double_clicked)
        context.commands().maximized = !viewport_is_maximized(context);
}

}  // namespace calvix::ui
