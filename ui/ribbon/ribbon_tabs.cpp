// ui/ribbon/ribbon_tabs.cpp — the ribbon's tab row, body selection and panel.
#include "ui/ribbon/ribbon_tabs.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/objects/chart.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace {

// The order is the order on screen. The same English strings are also the stored setting, the keys
// of the installed bodies and the input to tr, so renaming one means changing it in all those
// places.
constexpr std::array<std::string_view, 9> kStandardTabs = {
    "Home", "Insert", "Draw", "Page Layout", "Formulas", "Data", "Review", "View", "Automate"};

// These must match the names contextual_ribbon_tabs produces. ribbon_panel uses the list to decide
// which selected tabs may be replaced by Home.
constexpr std::array<std::string_view, 3> kContextualTabs = {"Table Design", "Chart Design",
                                                             "Header & Footer"};

// Says whether the name is a known tab, not whether its body is installed; ribbon_tab_body checks
// that separately.
bool has_body(std::string_view tab) {
    return std::ranges::find(kStandardTabs, tab) != kStandardTabs.end() ||
           std::ranges::find(kContextualTabs, tab) != kContextualTabs.end();
}

// One tab of the row.
Response draw_ribbon_tab(toolkit::Context& context, AppAccess& app, const RibbonTabColours& colours,
                         bool collapsed_at_start, std::string_view name, bool contextual) {
    (void)context;
    const bool selected = ui_state_of(app).ribbon_tab == name;
    // Only the painted label is translated. The id, the comparison and the stored setting keep the
    // English name, so changing the language does not lose the selection.
    const std::string_view label = tr(name, ui_state_of(app).language);
    // Measured in the regular face for every tab, so selecting one (bold)
    // does not move the row.
    const float w = text_size(family_font("ui", 13.5f), label).x;
    ImGui::SameLine();
    // The label gets 11 on either side: a text 40 wide makes a tab 62 wide.
    const Response r = interact(name, ImVec2(w + 22, 30));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (r.hovered && !selected)
        painter.AddRectFilled(ImVec2(r.min.x + 2, r.min.y + 4), ImVec2(r.max.x - 2, r.max.y - 4),
                              colours.hover.packed(), 5);
    const theme::Color color = contextual ? colours.accent
                               : selected ? colours.text
                                          : colours.text_secondary;
    paint_text_centred(painter, family_font(selected ? "ui-bold" : "ui", 13.5f), r.min, r.max,
                       color, label);
    if (selected) {
        // The underline follows the label's width but stays between 20 and 40: a label of 12 gets
        // 20, one of 30 gets 30 and one of 90 gets 40. The value here is half of that, measured
        // out from the centre.
        const float hw = std::min(40.0f, std::max(20.0f, w)) / 2;
        const float cx = r.center().x;
        painter.AddRectFilled(ImVec2(cx - hw, r.max.y - 4.5f), ImVec2(cx + hw, r.max.y - 1.5f),
                              colours.accent.packed(), 2);
    }
    // Clicking another tab selects it and opens the ribbon; clicking the selected one switches
    // between open and collapsed.
    if (r.clicked) {
        if (!selected) {
            ui_state_of(app).ribbon_tab = std::string(name);
            ui_state_of(app).ribbon_collapsed = false;
        } else {
            ui_state_of(app).ribbon_collapsed = !collapsed_at_start;
        }
    }
    // Both toggles write the opposite of the flag as it stood when the frame began. If one
    // response reports a click and a double click together, they write the same value, where two
    // toggles of the live flag would cancel out.
    if (r.double_clicked) ui_state_of(app).ribbon_collapsed = !collapsed_at_start;
    return r;
}

// The File button at the start of the row (46 × 30).
Response file_button(AppAccess& app, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const Response r = interact("calvix.file_tab", ImVec2(46, 30));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (r.hovered) painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 5);
    paint_text_centred(painter, family_font("ui", 13.5f), r.min, r.max, palette.text,
                       tr("File", ui_state_of(app).language));
    // The ribbon's selected tab is left alone, so the same tab is still current when the File view
    // closes.
    if (r.clicked) app.open_backstage(BackstagePage::Home);
    return r;
}

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run.
std::span<const std::string_view> standard_ribbon_tabs() noexcept {
    return kStandardTabs;
}

// The result points into the sheet's own table list and is not owned by the caller, so it should
// not be kept across changes to the workbook. Without an active document it is null.
const model::Table* table_at_active_cell(const AppAccess& app) {
    auto doc = engine::active_document(engine_of(app));
    if (!doc) return nullptr;
    const engine::Document& d = **doc;
    const model::Workbook& wb = d.workbook();
    // The active sheet's index is checked against the workbook before it is used, so an index past
    // the end gives no table instead of a bad access.
    if (d.active_sheet() >= wb.sheets.size()) return nullptr;
    const CellRef at = d.selection.active;
    // Both ends of a range are inclusive: for a table on rows 2 to 5, row 5 matches and row 6 does
    // not.
    for (const model::Table& t : *wb.sheet(d.active_sheet()).tables)
        if (t.range.start.row <= at.row && at.row <= t.range.end.row &&
            t.range.start.col <= at.col && at.col <= t.range.end.col)
            return &t;
    return nullptr;
}

std::vector<std::string> contextual_ribbon_tabs(const AppAccess& app) {
    const WindowUiState& window = window_of(app);
    std::vector<std::string> tabs;
    if (table_at_active_cell(app)) tabs.emplace_back("Table Design");
    // A chart can stay selected while another sheet is active, so its id is looked up among the
    // active sheet's charts. If it is not there, the tab is not listed.
    if (window.selected_chart)
        if (auto doc = engine::active_document(engine_of(app))) {
            const model::Workbook& wb = (*doc)->workbook();
            const std::size_t index = (*doc)->active_sheet();
            if (index < wb.sheets.size() &&
                std::ranges::any_of(*wb.sheet(index).charts, [&](const model::Chart& c) {
                    return c.id == *window.selected_chart;
                }))
                tabs.emplace_back("Chart Design");
        }
    if (ribbon_of(app).header_footer_editing) tabs.emplace_back("Header & Footer");
    return tabs;
}

void file_tab_button(AppAccess& app, toolkit::Context& context) {
    (void)file_button(app, context);
}

void ribbon_tab_row(toolkit::Context& context, AppAccess& app, const RibbonTabColours& colours,
                    bool collapsed_at_start, RibbonTabRects* drawn) {
    // Only the horizontal gap is set to 2; the vertical spacing keeps the style's value. The pop
    // at the end of the row restores both.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    ImGui::Dummy(ImVec2(8, 30));
    ImGui::SameLine();
    // Records each tab's rectangle twice: in the caller's list, if one was given, and in the
    // frame's widget notes under a name such as "tab:Home".
    const auto place = [&](std::string_view tab, const Response& r) {
        if (drawn) drawn->emplace_back(tab, r);
        context.widgets().note("tab:" + std::string(tab), r.min.x, r.min.y, r.max.x - r.min.x,
                               r.max.y - r.min.y);
    };
    place("File", file_button(app, context));
    for (const std::string_view tab : kStandardTabs)
        place(tab, draw_ribbon_tab(context, app, colours, collapsed_at_start, tab, false));
    for (const std::string& tab : contextual_ribbon_tabs(app))
        place(tab, draw_ribbon_tab(context, app, colours, collapsed_at_start, tab, true));
    ImGui::PopStyleVar();
}

std::string_view ribbon_body_for(std::string_view tab) noexcept {
    // An unknown name only changes which body is drawn; the stored setting is not corrected here.
    return has_body(tab) ? tab : std::string_view("Home");
}

void ribbon_tab_body(toolkit::Context& context, AppAccess& app) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    // The bodies sit in a layer above the App, which installs them; a tab
    // whose body is not installed yet draws nothing.
    const auto body =
        panels_of(app).ribbon_bodies.find(ribbon_body_for(ui_state_of(app).ribbon_tab));
    // Covers both a name with no entry and an entry holding an empty function, so a body that is
    // not installed is never called.
    if (body != panels_of(app).ribbon_bodies.end() && body->second) body->second(app, context);
    ImGui::PopStyleVar();
}

void ribbon_panel(AppAccess& app, toolkit::Context& context, const theme::Palette& palette) {
    // Read once before the tab row, which may change the setting. The panel's height, the row's
    // toggles and the test for drawing the body all use this value.
    const bool collapsed = ui_state_of(app).ribbon_collapsed;
    const std::vector<std::string> contextual = contextual_ribbon_tabs(app);
    // A reference to the setting itself, so the assignment below changes what the row and the body
    // see in this same frame.
    const std::string& tab = ui_state_of(app).ribbon_tab;
    if (std::ranges::find(kContextualTabs, tab) != kContextualTabs.end() &&
        std::ranges::find(contextual, tab) == contextual.end())
        ui_state_of(app).ribbon_tab = "Home";

    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("ribbon", ImVec2(0, collapsed ? 34.0f : 126.0f), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ribbon_tab_row(
        context, app,
        RibbonTabColours{palette.text, palette.text_secondary, palette.accent, palette.hover},
        collapsed);
    if (!collapsed) {
        ImGui::BeginChild("ribbon_body", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        ribbon_tab_body(context, app);
        ImGui::EndChild();
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
