// ui/grid/main_area.cpp — the grid's share of the main window. The grid takes
// what the bars above leave, less the sheet tab row and, while the setting is
// on, the status bar row, which are drawn below it in that order.
#include "ui/grid/main_area.h"

#include <imgui.h>

#include <algorithm>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/tabs_context.h"
#include "ui/formula_bar/formula_bar.h"
#include "ui/grid/app_grid.h"
#include "ui/grid/app_tabs.h"
#include "ui/grid/scrollbars.h"
#include "ui/grid/show.h"
#include "ui/host/ui_state.h"
#include "ui/sheet_tabs/sheet_tabs_panel.h"
#include "ui/status_bar/status_bar_panel.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::grid {

namespace {

using sheet_tabs::kSheetTabsHeight;
using status_bar::kStatusBarHeight;

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoScrollWithMouse |
                                         ImGuiWindowFlags_NoBackground;

// A strip of the main window `height` points high and as wide as the space
// left, without padding of its own, holding what `draw` puts in it.
template <class Draw>
void strip(const char* id, float width, float height, Draw draw) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(id, ImVec2(width, height), false, kPanelFlags);
    draw();
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void central_area(AppAccess& app, toolkit::Context& context) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const bool status = ui_state_of(app).status_bar;
    // Below the grid: the sheet tabs and the status bar, each after the
    // spacing between items.
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    const float below = kSheetTabsHeight + gap + (status ? kStatusBarHeight + gap : 0.0f);
    const float height = std::max(avail.y - below, 1.0f);
    // The side panes sit at the right of the grid's row; the grid takes
    // the width they leave.
    float panes = 0;
    if (panels_of(app).side_panes) {
        const ImVec2 start = ImGui::GetCursorScreenPos();
        panes = std::clamp(panels_of(app).side_panes(app, context, avail.x, height), 0.0f, avail.x);
        ImGui::SetCursorScreenPos(start);
    }
    strip("calvix.grid_area", std::max(avail.x - panes, 1.0f), height,
          [&] { with_app_grid(app, [&](const GridContext& grid) { show_grid(grid, context); }); });
    with_app_tabs(app, [&](const TabsContext& strips) {
        sheet_tabs::show_sheet_tabs_panel(strips, context);
        if (status) status_bar::show_status_bar_panel(strips, context);
    });
}

}  // namespace

void install_main_panels(AppAccess& app) {
    install_formula_bar(app);
    panels_of(app).grid_view = central_area;
    status_bar::install_status_bar_statistics(app);
    panels_of(app).sheet_hscrollbar = [](AppAccess& app, toolkit::Context& context, float x0,
                                         float y0, float x1, float y1) {
        show_hscroll(engine_of(app), documents_of(app), context, ScreenRect{x0, y0, x1, y1},
                     theme::palette(context));
    };
}

}  // namespace calvix::ui::grid
