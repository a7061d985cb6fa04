// ui/ribbon/tab_frame_inl.h — the templates of the tab bodies' kit, which
// need the toolkit's layout calls.
#pragma once

#include <imgui.h>

#include <string>

namespace calvix::ui {

bool open_own_menu(std::string_view popup, const Response& anchor, bool force_open);

template <typename Body>
void tab_own_menu(std::string_view popup, const Response& anchor, bool force_open, Body&& body) {
    if (!open_own_menu(popup, anchor, force_open)) return;
    body();
    ImGui::EndPopup();
}

template <typename Body>
void tab_column(Body&& body) {
    ImGui::BeginGroup();
    body();
    ImGui::EndGroup();
    ImGui::SameLine();
}

}  // namespace calvix::ui
