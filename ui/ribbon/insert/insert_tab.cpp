// ui/ribbon/insert/insert_tab.cpp — the Insert tab's controls, left to
// right, and its charts group.
#include "ui/ribbon/insert/insert_tab.h"

#include <imgui.h>

#include <array>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/context.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// A large button with a drop-down from the menu layer.
void menu_button(const TabFrame& tab, Icon icon, std::string_view label, std::string_view tooltip,
                 std::string_view group_command, std::string_view popup) {
    // The tooltip is passed twice, first as the name of the control and then as its hover text, so
    // changing it changes both. The click is not read here: the response goes on to tab_menu,
    // which handles the drop-down.
    const Response r = tab_large(tab, tooltip, icon, label, tooltip, true);
    // group_badge takes a list of commands, so the single command is wrapped in an array that
    // lives until the call returns.
    const std::array<std::string_view, 1> commands = {group_command};
    tab.group_badge(commands, r);
    tab_menu(tab, popup, r);
}

// Lays the chart types out as small buttons, three to a row, so the six entries of
// chart_type_buttons fill two rows. Each entry's command id serves as badge id, keytip request id
// and popup id at once, so the three stay in step.
void charts_group(const TabFrame& tab) {
    const std::vector<ChartTypeButton> buttons = chart_type_buttons();
    tab_column([&] {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const ChartTypeButton& b = buttons[i];
            const Response r = tab_small(tab, b.tooltip, b.icon, "", b.tooltip, true);
            tab.badge(b.command, r);
            // Asked for each button on every frame, clicked or not, so that a keytip request can
            // open the list without the mouse.
            const bool forced = tab.take_pending(b.command);
            // The subtype list is the menu layer's, under the button's id.
            tab_menu(tab, b.command, r, forced);
            // Indexes 0 and 1 keep the next button on their row, while 2 and 5 end theirs. A count
            // that is not a multiple of three would leave the last row open for whatever is drawn
            // next.
            if (i % 3 != 2) ImGui::SameLine();
        }
    });
}

// Header & Footer opens the header and footer editor of the page layout
// view, switching to that view first when needed.
void header_footer_button(const TabFrame& tab) {
    if (!tab_row_button(tab, engine::command_ids::kPageLayoutHeaderFooter).clicked) return;
    // With no active sheet the view command is skipped, yet the editor request below is still
    // made. A sheet already in page layout view is not sent the command again.
    if (const model::Sheet* sheet = active_sheet(tab.ribbon.engine);
        sheet && sheet->view != model::SheetView::PageLayout)
        tab.send(engine::command_ids::kViewPageLayout);
    paper_view::paper_view_state(tab.context).header_footer_request = true;
}

}  // namespace

// The order here is the order on screen, row by row. Each subtype carries its own chart type
// because one button can mix several: "Column or Bar" holds both "column" and "bar" entries. An
// empty last field marks the plain form of a type.
std::vector<ChartTypeButton> chart_type_buttons() {
    return {
        {"Column or Bar",
         reserved_ids::kInsertChartColumn,
         Icon::ChartType,
         {{"Clustered Column", "column", ""},
          {"Stacked Column", "column", "stacked"},
          {"100% Stacked Column", "column", "stacked100"},
          {"Clustered Bar", "bar", ""},
          {"Stacked Bar", "bar", "stacked"},
          {"100% Stacked Bar", "bar", "stacked100"}}},
        {"Line or Area",
         reserved_ids::kInsertChartLine,
         Icon::LineChart,
         {{"Line", "line", ""},
          {"Line with Markers", "line", "markers"},
          {"Stacked Line", "line", "stacked"},
          {"Area", "area", ""},
          {"Stacked Area", "area", "stacked"},
          {"100% Stacked Area", "area", "stacked100"}}},
        {"Pie or Doughnut",
         reserved_ids::kInsertChartPie,
         Icon::PieChart,
         {{"Pie", "pie", ""}, {"Doughnut", "doughnut", ""}}},
        {"Scatter or Bubble",
         reserved_ids::kInsertChartScatter,
         Icon::Scatter,
         {{"Scatter", "scatter", ""},
          {"Scatter with Lines", "scatter", "lines"},
          {"Bubble", "bubble", ""}}},
        {"Statistic",
         reserved_ids::kInsertChartStatistic,
         Icon::Chart,
         {{"Histogram", "histogram", ""}, {"Box & Whisker", "boxWhisker", ""}}},
        {"Hierarchy & more",
         reserved_ids::kInsertChartHierarchy,
         Icon::Theme,
         {{"Treemap", "treemap", ""},
          {"Sunburst", "sunburst", ""},
          {"Waterfall", "waterfall", ""},
          {"Funnel", "funnel", ""},
          {"Radar", "radar", ""},
          {"Stock", "stock", ""},
          {"Combo", "combo", ""}}},
    };
}

// Stacked Bar, for example, gives type "bar" and subtype "stacked". A plain chart still sends the
// subtype key, with an empty text. The explicit strings give the JSON its own copies of the
// entry's texts.
Json chart_insert_params(const ChartSubtype& entry) {
    return Json{{"type", std::string(entry.type)}, {"subtype", std::string(entry.subtype)}};
}

// Controls appear in the order of these calls, so moving a call moves its control on the ribbon.
void insert_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    // The plain buttons come from their interface rows; the menus, the chart
    // types and the buttons whose click is the tab's own are drawn here.
    tab_row_group(tab, "Insert", "tables");
    tab_separator();
    menu_button(tab, Icon::Picture, "Pictures", "Insert a picture",
                engine::command_ids::kInsertPicture, "pictures_menu");
    menu_button(tab, Icon::Shapes, "Shapes", "Shapes", engine::command_ids::kInsertShape,
                "shapes_menu");
    menu_button(tab, Icon::Theme, "Icons", "Insert an icon", engine::command_ids::kInsertIcons,
                "icons_menu");
    tab_separator();
    tab_row_group(tab, "Insert", "charts");
    charts_group(tab);
    tab_separator();
    tab_row_group(tab, "Insert", "filters");
    tab_separator();
    // The badge stands for the sparkline dialog's command, while the click opens a menu with an id
    // of its own.
    menu_button(tab, Icon::Sparkline, "Sparklines", "Sparklines", "dialog:sparkline",
                "sparklines_menu");
    tab_separator();
    tab_row_group(tab, "Insert", "controls");
    tab_separator();
    tab_row_group(tab, "Insert", "links");
    // The comment opens threaded, which the Review tab's row does not say.
    const Response comment =
        tab_large(tab, "New Comment", Icon::Comment, "Comment", "New Comment", false);
    tab.badge("dialog:comment", comment);
    // The parameter is what makes this button's dialog threaded; the badge above it carries only
    // the dialog's id.
    if (comment.clicked) tab.open(DialogId::Comment, Json{{"threaded", true}});
    tab_separator();
    tab_row_group(tab, "Insert", "text");
    header_footer_button(tab);
    const Response symbol = tab_large(tab, "Symbol", Icon::Symbol, "Symbol", "Symbol", true);
    tab.badge(engine::command_ids::kInsertSymbol, symbol);
    tab_menu(tab, "symbol_menu", symbol);
}

}  // namespace calvix::ui
