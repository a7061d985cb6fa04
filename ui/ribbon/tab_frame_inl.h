// ui/ribbon/tab_frame_inl.h — the templates of the tab bodies' kit, which
// need the toolkit's layout calls.
#pragma once

#include <imgui.h>

#include <string>

#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

template <typename Body>
void tab_column(Body&& body) {
    begin_tab_column();
    body();
    ImGui::EndGroup();
    ImGui::SameLine();
}

}  // namespace calvix::ui
