// ui/ribbon/row_group.cpp — drawing ribbon buttons from the interface rows.
//
// The rows hold each button's texts and place; the tab file keeps only the
// order of its groups, its separators and the controls whose layout or click
// is its own (drop-downs, galleries, split buttons, the file picker), those
// in a line of row buttons drawn in their rows' places through its cells.
#include "ui/ribbon/row_group.h"

#include <imgui.h>

#include <cstdint>

#include "ui/command_rows/interface_rows.h"
#include "ui/keytips/keytip_table.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

Response draw_row_button(const TabFrame& tab, const InterfaceRow& row, bool on) {
    const RibbonPlace& place = row.place;
    const std::string_view name = place.name.empty() ? place.tooltip : place.name;
    const Tooltip tooltip{place.tooltip, row.shortcut};
    Response r;
    switch (place.button) {
        case RibbonButton::Large:
            r = tab_large(tab, name, place.icon, place.label, tooltip, false);
            break;
        case RibbonButton::Icon:
            r = icon_button(tab.context, place.icon, tab.palette.text, tooltip, place.width, 23);
            tab.note(name, r);
            break;
        case RibbonButton::Toggle:
            r = icon_toggle_button(tab.context, place.icon, on, tooltip);
            tab.note(name, r);
            if (!place.label.empty()) tab_caption(tab, place.label);
            break;
        default:
            r = tab_small(tab, name, place.icon, place.label, tooltip, false);
    }
    if (place.badge) tab.badge(place.opens ? keytips::dialog_command(*place.opens) : row.id, r);
    return r;
}

// What a click on the row's button does: opens the place's dialog, or runs
// the command with {}.
void act(const TabFrame& tab, const InterfaceRow& row) {
    if (row.place.opens)
        tab.open(*row.place.opens);
    else
        tab.send(row.id);
}

}  // namespace

void tab_row_group(const TabFrame& tab, std::string_view tab_name, std::string_view group,
                   const RowCells* cells) {
    // The run the last button drew: none (a large button, which continues
    // the line itself), a stack of small ones, or a line.
    enum class Run : std::uint8_t { None, Stack, Line };
    Run run = Run::None;
    for (const InterfaceRow* row : ribbon_place_rows(tab_name)) {
        if (row->place.group != group) continue;
        const RibbonButton kind = row->place.button;
        const Run next = kind == RibbonButton::Small   ? Run::Stack
                         : kind == RibbonButton::Large ? Run::None
                                                       : Run::Line;
        if (run == Run::Stack && next != Run::Stack) {
            ImGui::EndGroup();
            ImGui::SameLine();
        }
        if (run == Run::Line) ImGui::SameLine();
        if (next == Run::Stack && run != Run::Stack) ImGui::BeginGroup();
        run = next;
        if (kind == RibbonButton::Own) {
            if (cells) cells->draw(*row);
        } else if (draw_row_button(tab, *row, cells && cells->on(row->id)).clicked) {
            act(tab, *row);
        }
    }
    if (run == Run::Stack) {
        ImGui::EndGroup();
        ImGui::SameLine();
    }
}

Response tab_row_button(const TabFrame& tab, std::string_view id, bool on) {
    // A button without its row's place draws nothing (the tabs' tests click
    // every button, so they catch it) rather than reading past the table.
    const InterfaceRow* row = find_interface_row(id);
    if (!row || row->place.tab.empty() || row->place.button == RibbonButton::Own) return {};
    return draw_row_button(tab, *row, on);
}

void tab_row_command(const TabFrame& tab, std::string_view id, bool on) {
    const InterfaceRow* row = find_interface_row(id);
    if (row && tab_row_button(tab, id, on).clicked) act(tab, *row);
}

}  // namespace calvix::ui
