// ui/sheet_tabs/sheet_tabs_panel.cpp — the sheet tab strip.
#include "ui/sheet_tabs/sheet_tabs_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/app_state/tabs_context.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::sheet_tabs {

// Draws the strip's background and top border in a child window that fills the width left, then
// hands the row below the border to the shell's sheet_tab_bar_row service. The colours are read
// from the context's theme on each call, so a theme change shows the next time the panel is drawn.
void show_sheet_tabs_panel(const TabsContext& strip, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("sheet_tabs", ImVec2(width, kSheetTabsHeight), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect panel = window->Rect();
    ImDrawList& painter = *window->DrawList;
    // The fill goes first so that the border lies on top of it; the panel test reads both from the
    // draw list in this order.
    painter.AddRectFilled(panel.Min, panel.Max, palette.background.packed());
    painter.AddLine(ImVec2(panel.Min.x, panel.Min.y + 0.5f),
                    ImVec2(panel.Max.x, panel.Min.y + 0.5f), palette.surface_raised.packed(), 1.0f);
    // The bar's row is centred below the border line.
    ImGui::SetCursorScreenPos(ImVec2(panel.Min.x, panel.Min.y + 1));
    strip.services.sheet_tab_bar_row(context, palette);
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui::sheet_tabs
