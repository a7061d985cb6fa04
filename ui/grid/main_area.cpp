// ui/grid/main_area.cpp — the grid's share of the main window. The grid takes
// what the bars above leave, less the sheet tab row and, while the setting is
// on, the status bar row, which are drawn below it in that order.
#include "ui/grid/main_area.h"

#include <imgui.h>

#include <algorithm>

#include "ui/app/app.h"
#include "ui/app/bar_text.h"
#include "ui/app/sheet_tab_bar.h"
#include "ui/app/status_bar_rows.h"
#include "ui/formula_bar/formula_bar.h"
#include "ui/grid/scrollbars.h"
#include "ui/grid/show.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

constexpr float kSheetTabsHeight = 30.0f;
constexpr float kStatusBarHeight = 26.0f;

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

void central_area(App& app, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const bool status = app.ui_state.status_bar;
    const float below = kSheetTabsHeight + (status ? kStatusBarHeight : 0.0f);
    strip("calvix.grid_area", avail.x, std::max(avail.y - below, 1.0f),
          [&] { show_grid(app, context); });
    strip("sheet_tabs", avail.x, kSheetTabsHeight,
          [&] { sheet_tab_bar_row(context, palette, app); });
    if (status) {
        strip("status_bar", avail.x, kStatusBarHeight, [&] {
            status_messages(context, app, palette.text_secondary, palette.error,
                            {palette.text_secondary, palette.hover, palette.pressed});
        });
    }
}

}  // namespace

void install_main_panels(App& app) {
    app.panels.formula_bar_panel = show_formula_bar;
    app.panels.grid_view = central_area;
    app.panels.sheet_hscrollbar = [](App& app, toolkit::Context& context, float x0, float y0,
                                     float x1, float y1) {
        show_hscroll(app, context, ScreenRect{x0, y0, x1, y1}, theme::palette(context));
    };
}

}  // namespace calvix::ui::grid
