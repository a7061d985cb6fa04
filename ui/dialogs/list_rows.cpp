// ui/dialogs/list_rows.cpp — the scrolled row lists of the dialogs, laid
// out through the toolkit's list clipper.
#include "ui/dialogs/list_rows.h"

#include <imgui.h>

#include <algorithm>

namespace calvix::ui::dialogs {

void clipped_rows(const char* id, std::size_t count, float max_height,
                  FunctionRef<void(std::size_t)> row) {
    const float row_height = ImGui::GetFrameHeightWithSpacing();
    const float wanted = row_height * static_cast<float>(count);
    const float height = std::clamp(wanted, 64.f, std::max(64.f, max_height));
    if (ImGui::BeginChild(id, ImVec2(0, height), true)) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(std::min<std::size_t>(count, 1u << 30)), row_height);
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::PushID(i);
                row(static_cast<std::size_t>(i));
                ImGui::PopID();
            }
    }
    ImGui::EndChild();
}

}  // namespace calvix::ui::dialogs
