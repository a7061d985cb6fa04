// ui/app/ribbon_tabs.cpp — the ribbon's tab row, body selection and panel.
#include "ui/app/ribbon_tabs.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "ui/app/app.h"
#include "ui/app/bar_text.h"
#include "ui/app/widget_response.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Draws the ribbon as a row of tabs with a body beneath it, driven by two interface settings: the
// selected tab's English name and whether the ribbon is collapsed. ribbon_panel first makes sure
// the selected tab is on offer, then draws the row, whose clicks write those settings, and then
// the body unless collapsed. The collapsed flag is read once at the start and handed down, so a
// click changes the panel's height in the next frame, not halfway through this one.
constexpr std::array<std::string_view, 9> kStandardTabs = {
    "Home", "Insert", "Draw", "Page Layout", "Formulas", "Data", "Review", "View", "Automate"};

// These names count as having a body, but a tab appears in the row only when
// contextual_ribbon_tabs returns it.
constexpr std::array<std::string_view, 3> kContextualTabs = {"Table Design", "Chart Design",
                                                             "Header & Footer"};

bool has_body(std::string_view tab) {
    return std::ranges::find(kStandardTabs, tab) != kStandardTabs.end() ||
           std::ranges::find(kContextualTabs, tab) != kContextualTabs.end();
}

// One tab of the row.
void ribbon_tab(toolkit::Context& context, App& app, const RibbonTabColours& colours,
                bool collapsed_at_start, std::string_view name, bool contextual) {
    (void)context;
    const bool selected = app.ui_state.ribbon_tab == name;
    const std::string_view label = tr(name, app.ui_state.language);
    // Measured in the regular face for every tab, so selecting one (bold)
    // does not move the row.
    const float w = text_size(family_font("ui", 13.5f), label).x;
    // Places the tab to the right of the item before it, so the row must have drawn something
    // first.
    ImGui::SameLine();
    // The English name serves as the widget's id, so the id does not change with the language. The
    // 22 extra pixels are split around the centred label: one 40 wide gets a tab of 62.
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
        // The underline follows the label's width but stays between 20 and 40 pixels. A label of
        // 30 gives a half width of 15, one of 60 is cut to 20, and one of 10 is raised to 10.
        const float hw = std::min(40.0f, std::max(20.0f, w)) / 2;
        const float cx = r.center().x;
        painter.AddRectFilled(ImVec2(cx - hw, r.max.y - 4.5f), ImVec2(cx + hw, r.max.y - 1.5f),
                              colours.accent.packed(), 2);
    }
    if (r.clicked) {
        if (!selected) {
            app.ui_state.ribbon_tab = std::string(name);
            // Choosing another tab also expands a collapsed ribbon, so its body can be seen.
            app.ui_state.ribbon_collapsed = false;
        } else {
            app.ui_state.ribbon_collapsed = !collapsed_at_start;
        }
    }
    // Writes a value derived from the frame's start instead of flipping the current one. When a
    // click and a double click arrive together on the selected tab, both write the same value; two
    // flips would cancel out. On an unselected tab this line overrides the expansion above.
    if (r.double_clicked) app.ui_state.ribbon_collapsed = !collapsed_at_start;
}

}  // namespace

std::span<const std::string_view> standard_ribbon_tabs() noexcept {
    return kStandardTabs;
}

std::vector<std::string> contextual_ribbon_tabs(const App& app) {
    (void)app;
    return {};
}

// File is a button, not a tab: it is absent from kStandardTabs and a click leaves ribbon_tab as it
// was.
void file_tab_button(App& app, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const Response r = interact("calvix.file_tab", ImVec2(46, 30));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (r.hovered) painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 5);
    paint_text_centred(painter, family_font("ui", 13.5f), r.min, r.max, palette.text,
                       tr("File", app.ui_state.language));
    if (r.clicked) app.open_backstage(BackstagePage::Home);
}

void ribbon_tab_row(toolkit::Context& context, App& app, const RibbonTabColours& colours,
                    bool collapsed_at_start) {
    // Narrows only the horizontal gap between tabs; the vertical spacing is taken over from the
    // current style. The matching pop comes after the last tab.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    ImGui::Dummy(ImVec2(8, 30));
    ImGui::SameLine();
    file_tab_button(app, context);
    for (const std::string_view tab : kStandardTabs)
        ribbon_tab(context, app, colours, collapsed_at_start, tab, false);
    for (const std::string& tab : contextual_ribbon_tabs(app))
        ribbon_tab(context, app, colours, collapsed_at_start, tab, true);
    ImGui::PopStyleVar();
}

// The comparison is exact, including case: "Data" gives "Data", while "data" or an unknown name
// gives "Home". The result may view the argument's own characters, so it must not outlive them.
std::string_view ribbon_body_for(std::string_view tab) noexcept {
    return has_body(tab) ? tab : std::string_view("Home");
}

void ribbon_tab_body(toolkit::Context& context, App& app) {
    (void)context;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    // The groups and controls of each tab come with a later version; the
    // body chosen for the tab is known already and draws nothing yet.
    (void)ribbon_body_for(app.ui_state.ribbon_tab);
    ImGui::PopStyleVar();
}

void ribbon_panel(App& app, toolkit::Context& context, const theme::Palette& palette) {
    const bool collapsed = app.ui_state.ribbon_collapsed;
    const std::vector<std::string> contextual = contextual_ribbon_tabs(app);
    const std::string& tab = app.ui_state.ribbon_tab;
    // Only a contextual name that is no longer offered is reset. An unknown name stays in the
    // settings and is handled by ribbon_body_for. The reset comes before the row is drawn, so Home
    // is already highlighted in this frame.
    if (std::ranges::find(kContextualTabs, tab) != kContextualTabs.end() &&
        std::ranges::find(contextual, tab) == contextual.end())
        app.ui_state.ribbon_tab = "Home";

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
    // ImGui needs EndChild after each BeginChild, whatever that call returned, so neither call's
    // result is tested.
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
