// ui/ribbon/view/view_tab.cpp — the View tab's controls and its columns.
#include "ui/ribbon/view/view_tab.h"

#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/prefs.h"
#include "model/sheet.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/input.h"
#include "ui/toolkit/popup_look.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui {

namespace {

// Draws the body of the View tab from left to right: workbook views, boxes for what surrounds the
// grid, zoom, document windows and the program's own settings. view_tab builds one TabFrame and
// hands it to a helper per group. Each draw reads its values afresh from the active sheet, the
// engine preferences or the ribbon settings, and a change leaves as a command or opens a dialog,
// so the new state shows once a later draw reads it. The combos report through dispatcher, whose
// result refers to the RibbonContext and must not outlive it.
Dispatch dispatcher(const RibbonContext& ribbon) {
    return [&ribbon](std::string_view command, const Json& params) {
        ribbon.commands.dispatch(std::string(command), params);
    };
}

void show_columns(const TabFrame& tab) {
    const RibbonContext& ribbon = tab.ribbon;
    const std::uint8_t lang = ribbon.settings.language;
    const model::Sheet* sheet = active_sheet(ribbon.engine);
    // Without an active sheet this is false, so the Ruler box is disabled, while gridlines and
    // headings fall back to shown.
    const bool page_layout = sheet && sheet->view == model::SheetView::PageLayout;
    const bool gridlines = sheet ? sheet->show_gridlines : true;
    const bool headings = sheet ? sheet->show_headings : true;
    // The engine answers whether rulers are hidden and the box shows the opposite, so the negation
    // has to stay.
    const bool ruler = !engine::rulers_hidden(ribbon.engine);
    const bool formula_bar = engine::prefs(ribbon.engine).formula_bar;
    // Draws one box and turns a change into its command. tab_check edits the local copy, so the
    // sheet or preference changes through the command and not here.
    const auto box = [&](std::string_view command, std::string_view caption, bool shown,
                         bool enabled) {
        bool value = shown;
        const bool changed = tab_check(tab, command, tr(caption, lang), value, enabled);
        // The badge needs the box's own response, which is looked up after tab_check has run. Both
        // the drawn record and the entry in it may be absent, and then no badge is placed.
        if (tab.drawn)
            if (const Response* r = tab.drawn->find(command)) tab.badge(command, *r);
        // A click sends the new value. Without one, the formula bar alone also answers a pending
        // request, sending the opposite of what is shown: a visible bar sends "on": false. The
        // else keeps the two from both sending in one frame, and testing the command first leaves
        // requests for the other boxes untouched.
        if (changed)
            tab.send(command, Json{{"on", value}});
        else if (command == engine::command_ids::kViewFormulaBar && tab.take_pending(command))
            tab.send(command, Json{{"on", !shown}});
    };
    tab_column([&] {
        box(engine::command_ids::kViewRuler, "Ruler", ruler, page_layout);
        box(engine::command_ids::kViewGridlines, "Gridlines", gridlines, true);
    });
    // Dummy ends its line, so SameLine is needed to start the second column beside this 6 point
    // gap instead of below it.
    ImGui::Dummy(ImVec2(6, 1));
    ImGui::SameLine();
    tab_column([&] {
        box(engine::command_ids::kViewFormulaBar, "Formula Bar", formula_bar, true);
        box(engine::command_ids::kViewHeadings, "Headings", headings, true);
    });
}

void zoom_buttons(const TabFrame& tab) {
    // This button opens a dialog and sends no command, so its badge is filed under a dialog key.
    // The command's own id belongs to the 100% button below.
    const Response zoom = tab_large(tab, "Zoom…", Icon::Zoom, "Zoom", "Zoom…", false);
    tab.badge("dialog:zoom", zoom);
    if (zoom.clicked) tab.open(DialogId::Zoom);
    const Response hundred =
        tab_large(tab, "Zoom to 100%", Icon::Search, "100%", "Zoom to 100%", false);
    tab.badge(engine::command_ids::kViewZoom, hundred);
    // The keytip does the same as a click here: both set 100 percent without passing through the
    // dialog.
    if (hundred.clicked || tab.take_pending(engine::command_ids::kViewZoom))
        tab.send(engine::command_ids::kViewZoom, Json{{"percent", 100}});
    // Zoom to Selection sends the grid's size, which no row can hold.
    if (tab_row_button(tab, engine::command_ids::kViewZoomToSelection).clicked) {
        const auto [w, h] = grid_view_size(tab.ribbon);
        tab.send(engine::command_ids::kViewZoomToSelection,
                 Json{{"viewWidth", w}, {"viewHeight", h}});
    }
}

void window_buttons(const TabFrame& tab) {
    tab_row_group(tab, "View", "window");
    // Arrange All's keytip is its command's, though a click opens its dialog.
    if (tab_row_button(tab, engine::command_ids::kViewArrangeAll).clicked)
        tab.open(DialogId::ArrangeAll);
    const Response freeze =
        tab_large(tab, "Freeze Panes", Icon::FreezePanes, "Freeze\nPanes", "Freeze Panes", true);
    // One button stands for these three commands, so its single response is passed on with the
    // whole list for their badges.
    static constexpr std::array<std::string_view, 3> kFreeze = {
        engine::command_ids::kViewFreezePanes, engine::command_ids::kViewFreezeTopRow,
        engine::command_ids::kViewFreezeFirstColumn};
    tab.group_prefix_badges(kFreeze, freeze);
    tab_menu(tab, "freeze_panes_menu", freeze);
    const Response windows =
        tab_large(tab, "Switch Windows", Icon::Book, "Switch\nWindows", "Switch Windows", true);
    tab.badge(engine::command_ids::kViewSwitchWindows, windows);
    // Reads the request and clears it in one step, so one request opens the menu once and not
    // again on the next frame.
    const bool requested = std::exchange(tab.ribbon.window.switch_windows_menu, false);
    // Taken into its own variable before the two are combined. Written inside the || below, it
    // would be skipped whenever requested is true, and the key request would stay pending and open
    // the menu again later.
    const bool by_keys = tab.take_pending(engine::command_ids::kViewSwitchWindows);
    tab_menu(tab, "switch_windows_menu", windows, requested || by_keys);
}

// The program's own settings; each box carries its caption beside it.
void program_columns(const TabFrame& tab) {
    const RibbonContext& ribbon = tab.ribbon;
    const std::uint8_t lang = ribbon.settings.language;
    tab_column([&] {
        // Two settings, follow the system and dark, are folded into the one mode the combo shows.
        display_theme_combo(tab.context,
                            display_theme_mode(ribbon.settings.system_theme, ribbon.settings.dark),
                            lang, dispatcher(ribbon));
        bool animations = ribbon.settings.animations;
        if (tab_check(tab, ui_command_ids::kViewAnimations, tr("Animations", lang), animations))
            tab.send(ui_command_ids::kViewAnimations, Json{{"on", animations}});
        // ImGui reports hover for the last item submitted, so this test has to stay directly after
        // the check box.
        if (ImGui::IsItemHovered())
            toolkit::tooltip(
                std::string(tr("Glide the selection outline to the cell you "
                               "move to instead of jumping there",
                               lang)));
    });
    tab_separator();
    tab_column([&] {
        interface_size_combo(tab.context, ribbon.settings.interface_scale, lang,
                             dispatcher(ribbon));
        ribbon_language_combo(tab.context, lang, dispatcher(ribbon));
    });
}

}  // namespace

std::pair<double, double> grid_view_size(const RibbonContext& ribbon) {
    const std::optional<toolkit::Rect>& rect = ribbon.services.grid_rect();
    // Callers get a usable size even without a grid rectangle, so Zoom to Selection can send its
    // parameters without a special case.
    if (!rect) return {1200.0, 700.0};
    return {rect->width, rect->height};
}

// The helpers run in the order the groups appear on screen, because each one continues from where
// the layout cursor was left.
void view_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    tab_row_group(tab, "View", "views");
    tab_separator();
    show_columns(tab);
    tab_separator();
    zoom_buttons(tab);
    tab_separator();
    window_buttons(tab);
    program_columns(tab);
}

}  // namespace calvix::ui
