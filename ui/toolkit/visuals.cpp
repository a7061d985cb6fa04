// ui/toolkit/visuals.cpp — the toolkit's stock visuals.
#include "ui/toolkit/visuals.h"

namespace calvix::ui::toolkit {

Visuals Visuals::stock(Theme theme) {
    Visuals v;
    v.dark = theme == Theme::Dark;
    if (v.dark)
        ImGui::StyleColorsDark(&v.style);
    else
        ImGui::StyleColorsLight(&v.style);
    v.selection_fill = ImGui::ColorConvertFloat4ToU32(v.style.Colors[ImGuiCol_TextSelectedBg]);
    v.selection_stroke = ImGui::ColorConvertFloat4ToU32(v.style.Colors[ImGuiCol_NavHighlight]);
    v.hyperlink = ImGui::ColorConvertFloat4ToU32(v.style.Colors[ImGuiCol_ButtonHovered]);
    v.panel_fill = ImGui::ColorConvertFloat4ToU32(v.style.Colors[ImGuiCol_WindowBg]);
    v.extreme_background = ImGui::ColorConvertFloat4ToU32(v.style.Colors[ImGuiCol_FrameBg]);
    v.hovered_rounding = v.style.FrameRounding;
    return v;
}

}  // namespace calvix::ui::toolkit
