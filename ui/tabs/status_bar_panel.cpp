// ui/tabs/status_bar_panel.cpp — the status bar strip and its menu.
#include "ui/tabs/status_bar_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/cmd/command_ids.h"
#include "ui/app/app.h"
#include "ui/app/status_bar_rows.h"
#include "ui/i18n/tr.h"
#include "ui/tabs/status_statistics.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::tabs {

namespace {

constexpr float kMenuWidth = 180.0f;
constexpr const char* kMenuPopup = "calvix.status_bar_menu";

// The right-click area under the bar's contents. It senses the secondary
// button only and lets the widgets drawn over it take the pointer, so the
// zoom and view controls keep working on top of it. Its id is global, not
// derived from the panel's.
bool secondary_click_area(const ImRect& bb) {
    const ImGuiID id = ImHashStr("calvix.status_bar");
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    const bool pressed =
        ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_MouseButtonRight);
    ImGui::SetItemAllowOverlap();
    return pressed;
}

}  // namespace

void show_status_bar_panel(App& app, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 0));
    ImGui::BeginChild("status_bar", ImVec2(width, kStatusBarHeight), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect panel = window->Rect();
    window->DrawList->AddRectFilled(panel.Min, panel.Max, palette.background.packed());

    ImRect area = panel;
    area.ClipWith(window->ClipRect);
    if (secondary_click_area(area)) ImGui::OpenPopup(kMenuPopup);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMenuWidth, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup(kMenuPopup)) {
        status_bar_menu(app, context);
        ImGui::EndPopup();
    }

    status_messages(context, app, palette.text_secondary, palette.error,
                    {palette.text_secondary, palette.hover, palette.pressed});
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void status_bar_menu(App& app, toolkit::Context& context) {
    (void)context;
    const std::uint8_t lang = app.ui_state.language;
    for (const StatusStatistic& s : kStatusStatistics) {
        bool on = app.engine->prefs.status_bar.*s.flag;
        if (ImGui::Checkbox(std::string(tr(s.label, lang)).c_str(), &on))
            app.dispatch(engine::command_ids::kViewStatusBar, Json{{std::string(s.key), on}});
    }
}

void install_status_bar_statistics(App& app) {
    app.panels.status_bar_stats = kept_status_bar_stats_texts;
}

}  // namespace calvix::ui::tabs
