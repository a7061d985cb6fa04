// ui/toolkit/window_focus.cpp — the focus request that spares open popups.
#include "ui/toolkit/window_focus.h"

#include <imgui.h>

namespace calvix::ui::toolkit {

void focus_next_window_unless_popup() {
    if (ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return;
    ImGui::SetNextWindowFocus();
}

}  // namespace calvix::ui::toolkit
