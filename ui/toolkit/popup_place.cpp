// ui/toolkit/popup_place.cpp — shifting pop-ups back inside the window.
#include "ui/toolkit/popup_place.h"

#include <imgui_internal.h>

#include <algorithm>

namespace calvix::ui::toolkit {

namespace {

float shift_axis(float wanted, float size, float min, float max) {
    return std::max(std::min(wanted, max - size), min);
}

}  // namespace

ImVec2 shift_inside(ImVec2 wanted, ImVec2 size, ImVec2 min, ImVec2 max) {
    return ImVec2(shift_axis(wanted.x, size.x, min.x, max.x),
                  shift_axis(wanted.y, size.y, min.y, max.y));
}

ImVec2 popup_inside_window(const char* name, ImVec2 wanted, ImVec2 pivot) {
    if (!ImGui::GetCurrentContext()) return wanted;
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    // A window that fits its contents takes, in the Begin to come, the size
    // its contents had last frame; its Size is still the one before that.
    // Shifted by that older size, a card on its first shown frame (measured
    // unseen the frame before, at no size yet) would hang past the edge.
    const ImVec2 size = !window ? ImVec2(0, 0)
                        : (window->Flags & ImGuiWindowFlags_AlwaysAutoResize)
                            ? ImGui::CalcWindowNextAutoFitSize(window)
                            : window->Size;
    const ImVec2 corner(wanted.x - pivot.x * size.x, wanted.y - pivot.y * size.y);
    const ImGuiViewport& screen = *ImGui::GetMainViewport();
    const ImVec2 inside = shift_inside(
        corner, size, screen.WorkPos,
        ImVec2(screen.WorkPos.x + screen.WorkSize.x, screen.WorkPos.y + screen.WorkSize.y));
    // Only a shift moves the pivot point: the window keeps its pivot, so
    // ImGui places it by the size it has in this frame.
    return ImVec2(wanted.x + (inside.x - corner.x), wanted.y + (inside.y - corner.y));
}

}  // namespace calvix::ui::toolkit
