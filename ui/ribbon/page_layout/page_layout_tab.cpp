// ui/ribbon/page_layout/page_layout_tab.cpp — the Page Layout tab's
// controls and the Sheet Options columns.
#include "ui/ribbon/page_layout/page_layout_tab.h"

#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

namespace {

// Draws the Page Layout tab and the rows of its Themes menu. page_layout_tab wraps its inputs in a
// TabFrame, through which the controls are drawn, badged and their commands sent. Sheet state is
// read from the active sheet on each call and not stored between frames, so a box shows a new
// value only once the sheet holds it. The defaults in SheetFlags are what the boxes show when no
// sheet is active.
struct SheetFlags {
    bool view_gridlines = true, view_headings = true;
    bool print_gridlines = false, print_headings = false;
    bool right_to_left = false;
};

// Copies the active sheet's settings into a plain struct. Screen flags sit on the sheet itself and
// print flags under its print settings; a null sheet leaves the defaults, with screen gridlines
// and headings on and the printed ones off.
SheetFlags sheet_flags(const RibbonContext& ribbon) {
    SheetFlags f;
    if (const model::Sheet* sheet = active_sheet(ribbon.engine)) {
        f.view_gridlines = sheet->show_gridlines;
        f.view_headings = sheet->show_headings;
        f.print_gridlines = sheet->print->gridlines;
        f.print_headings = sheet->print->headings;
        f.right_to_left = sheet->right_to_left;
    }
    return f;
}

// One Sheet Options box: a change sends the new value; otherwise a keytip
// request for its command toggles the flag shown, once.
void option_box(const TabFrame& tab, std::string_view command, std::string_view caption,
                bool shown) {
    // tab_check works on a copy, so `shown` still holds the sheet's value for the keytip branch.
    // With `shown` true, a click and a keytip both send "on" as false.
    bool value = shown;
    const bool changed = tab_check(tab, command, caption, value);
    if (tab.drawn)
        if (const Response* r = tab.drawn->find(command)) tab.badge(command, *r);
    // The else matters: if the box changed in this frame, the pending request is not taken, so one
    // call sends at most one command.
    if (changed)
        tab.send(command, Json{{"on", value}});
    else if (tab.take_pending(command))
        tab.send(command, Json{{"on", !shown}});
}

// Stacks a heading over a screen box and a print box for the same feature. The heading is
// translated here, whereas both captions must arrive already translated.
void options_column(const TabFrame& tab, std::string_view heading, std::string_view view_command,
                    bool view_value, std::string_view print_command, bool print_value,
                    std::string_view view_caption, std::string_view print_caption) {
    tab_column([&] {
        strong_label(tr(heading, tab.ribbon.settings.language));
        option_box(tab, view_command, view_caption, view_value);
        option_box(tab, print_command, print_caption, print_value);
    });
}

}  // namespace

// Lays out the controls from left to right. Each drop-down follows the same order: draw the
// button, badge it, then pass the same Response to tab_menu, so the badge and the menu both refer
// to the button just drawn. `drawn` may be null, and option_box checks for that before looking up
// a control.
void page_layout_tab(const RibbonContext& ribbon, toolkit::Context& context,
                     RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    // The tooltip text doubles as the control's name, so the label can be shortened or broken over
    // two lines, as in "Print\nArea", without affecting that name.
    const auto menu_button = [&](Icon icon, std::string_view label, std::string_view tooltip) {
        return tab_large(tab, tooltip, icon, label, tooltip, true);
    };
    const Response themes = menu_button(Icon::Theme, "Themes", "Themes");
    static constexpr std::array<std::string_view, 1> kTheme = {
        engine::command_ids::kPageLayoutTheme};
    tab.group_badge(kTheme, themes);
    tab_menu(tab, "themes_menu", themes);
    tab_separator();
    const Response margins = menu_button(Icon::Margins, "Margins", "Margins");
    // Lists the dialog beside the command because the Margins menu holds both: three presets and a
    // Custom Margins row that opens Page Setup.
    static constexpr std::array<std::string_view, 2> kMargins = {
        engine::command_ids::kPageLayoutMargins, "dialog:pageSetup"};
    tab.group_prefix_badges(kMargins, margins);
    tab_menu(tab, "margins_menu", margins);
    // Drawn without the helper because its name, "Orientation", differs from the caption and
    // tooltip key, "Page Layout|Orientation".
    const Response orientation =
        tab_large(tab, "Orientation", Icon::PageOrientation, "Page Layout|Orientation",
                  "Page Layout|Orientation", true);
    tab.badge(engine::command_ids::kPageLayoutOrientation, orientation);
    tab_menu(tab, "page_orientation_menu", orientation);
    const Response size = menu_button(Icon::PaperSize, "Size", "Paper Size");
    tab.badge(engine::command_ids::kPageLayoutSize, size);
    tab_menu(tab, "paper_size_menu", size);
    const Response area = menu_button(Icon::PrintArea, "Print\nArea", "Print Area");
    static constexpr std::array<std::string_view, 1> kArea = {
        engine::command_ids::kPageLayoutPrintArea};
    tab.group_badge(kArea, area);
    tab_menu(tab, "print_area_menu", area);
    const Response breaks = menu_button(Icon::PageBreak, "Breaks", "Page Breaks");
    static constexpr std::array<std::string_view, 1> kBreaks = {
        engine::command_ids::kPageLayoutBreaks};
    tab.group_prefix_badges(kBreaks, breaks);
    tab_menu(tab, "breaks_menu", breaks);
    // Print Titles opens Page Setup on its Sheet page, under its command's
    // keytip.
    if (tab_row_button(tab, engine::command_ids::kPageLayoutPrintTitles).clicked)
        tab.open(DialogId::PageSetup, Json{{"tab", "Sheet"}});
    tab_separator();
    // The flags as the sheet holds them when the frame starts; a command's
    // effect shows from the next frame.
    const SheetFlags flags = sheet_flags(ribbon);
    // Translated once and kept as strings, so the views passed to both columns stay valid until
    // the calls return.
    const std::string view_caption(tr("Sheet Options|View", ribbon.settings.language));
    const std::string print_caption(tr("Print", ribbon.settings.language));
    // The arguments go in pairs of command and value, screen before print. Both commands are
    // string views and both values are bools, so a swapped pair would still compile.
    options_column(tab, "Gridlines", engine::command_ids::kViewGridlines, flags.view_gridlines,
                   engine::command_ids::kPageLayoutPrintGridlines, flags.print_gridlines,
                   view_caption, print_caption);
    options_column(tab, "Headings", engine::command_ids::kViewHeadings, flags.view_headings,
                   engine::command_ids::kPageLayoutPrintHeadings, flags.print_headings,
                   view_caption, print_caption);
    const bool rtl =
        active_sheet(ribbon.engine) ? active_sheet(ribbon.engine)->right_to_left : false;
    // Acts as a toggle: the outline marks the direction as on, and a click sends the opposite of
    // the state just read. A left-to-right sheet therefore sends "on" as true, as does a click
    // with no active sheet.
    const Response r = tab_row_button(tab, engine::command_ids::kViewRightToLeft);
    if (rtl) paint_outline(r, tab.palette.separator, 1);
    if (r.clicked) tab.send(engine::command_ids::kViewRightToLeft, Json{{"on", !rtl}});
}

void theme_menu_row(const std::array<std::uint32_t, model::kThemeColorCount>& colors,
                    std::string_view name, const RibbonContext& ribbon, toolkit::Context& context) {
    (void)context;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The six accents follow the two dark and two light colours.
    for (std::size_t i = 4; i < 10; ++i) {
        // The position is taken before Dummy, which reserves the 12 by 12 square and moves the
        // cursor on; read afterwards, it would place the swatch off its own space.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(12, 12));
        const std::uint32_t c = colors[i];
        // Colours are packed as 0xRRGGBB, so 0x4472C4 is split into 0x44, 0x72 and 0xC4, and alpha
        // is always opaque.
        painter.AddRectFilled(at, ImVec2(at.x + 12, at.y + 12),
                              IM_COL32((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255), 1);
        ImGui::SameLine();
    }
    // ImGui hides everything from "##" on but still uses it for the button's id, so the row shows
    // just the theme's name.
    const std::string label = std::string(name) + "##theme_row";
    const bool clicked = ImGui::Button(label.c_str());
    Response r;
    // These calls describe the last item submitted, so they must stay directly after the button.
    // Only the rectangle is filled in; the click is kept separately in `clicked`.
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    note_menu_entry(name, r);
    if (clicked) {
        ribbon.commands.dispatch(engine::command_ids::kPageLayoutTheme,
                                 Json{{"name", std::string(name)}});
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace calvix::ui
