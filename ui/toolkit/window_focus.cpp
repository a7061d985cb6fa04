// ui/toolkit/window_focus.cpp — the focus request that spares open popups.
#include "ui/toolkit/window_focus.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace calvix::ui::toolkit {

bool any_popup_open() {
    return ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

bool popup_shown_last_frame() {
    // WasActive still holds the previous frame's state, so a popup that has already left ImGui's
    // stack of open popups in this frame is found here, though any_popup_open no longer reports
    // it.
    for (const ImGuiWindow* window : GImGui->Windows)
        if ((window->Flags & ImGuiWindowFlags_Popup) && window->WasActive) return true;
    return false;
}

void focus_next_window_unless_popup() {
    if (!any_popup_open()) ImGui::SetNextWindowFocus();
}

}  // namespace calvix::ui::toolkit
