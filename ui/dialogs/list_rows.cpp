// ui/dialogs/list_rows.cpp — the scrolled row lists of the dialogs, laid
// out through the toolkit's list clipper.
#include "ui/dialogs/list_rows.h"

#include <imgui.h>

#include <algorithm>

namespace calvix::ui::dialogs {

// Draws scrolling lists and widgets whose labels may contain "##". clipped_rows pushes each row's
// index as an id, which lets the literal widgets share one hidden label; elsewhere the caller must
// push its own. Those widgets draw an item without visible text, then paint the text over it.
void clipped_rows(const char* id, std::size_t count, float max_height,
                  FunctionRef<void(std::size_t)> row) {
    const float row_height = ImGui::GetFrameHeightWithSpacing();
    const float wanted = row_height * static_cast<float>(count);
    // With rows of 26 points, two rows get 64 and a hundred get max_height. The inner max keeps
    // the upper bound from falling below the lower, which std::clamp forbids.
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

bool literal_selectable(std::string_view text, bool selected, int flags) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false);
    // Read before the item is submitted, because that moves the cursor.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::Selectable("##literal", selected, flags, ImVec2(0, size.y));
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size());
    return clicked;
}

bool literal_button(std::string_view text) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Sized as text plus padding on both sides, matching the offset the text is painted at.
    const bool clicked = ImGui::Button(
        "##literal", ImVec2(size.x + style.FramePadding.x * 2, size.y + style.FramePadding.y * 2));
    ImGui::GetWindowDrawList()->AddText(
        ImVec2(at.x + style.FramePadding.x, at.y + style.FramePadding.y),
        ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    return clicked;
}

}  // namespace calvix::ui::dialogs
