// ui/ribbon/draw/draw_tab.cpp — the Draw tab: its buttons, whose texts come
// from their interface rows but for the pens (one command, four presets),
// and the outline of the active pen or eraser.
#include "ui/ribbon/draw/draw_tab.h"

#include <imgui.h>

#include <string>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

const std::array<PenPreset, 4> PEN_PRESETS = {{
    {"Pen\nBlue", "#1F5FC9"},
    {"Pen\nBlack", "#000000"},
    {"Pen\nRed", "#D13B2F"},
    {"Highlighter", "#F2E33A"},
}};

double pen_preset_width(std::string_view label) noexcept {
    return label == "Highlighter" ? 12.0 : 2.0;
}

void draw_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    // Every button is judged against the tool as the frame found it.
    const std::string tool = ribbon.engine.ink_tool;
    tab_row_group(tab, "Draw", "select");
    tab_separator();
    for (const PenPreset& pen : PEN_PRESETS) {
        const bool active =
            tool == "pen" && eq_ignore_ascii_case(ribbon.engine.pen_color, pen.color);
        const Response r = tab_large(tab, pen.label, Icon::Pen, pen.label, "Draw with ink", false);
        if (active) paint_outline(r, tab.palette.accent, 2);
        if (r.clicked)
            tab.send(engine::command_ids::kDrawPen, Json{{"on", !active},
                                                         {"color", std::string(pen.color)},
                                                         {"width", pen_preset_width(pen.label)}});
    }
    const Response eraser = tab_row_button(tab, engine::command_ids::kDrawEraser);
    if (tool == "eraser") paint_outline(eraser, tab.palette.accent, 2);
    if (eraser.clicked) tab.send(engine::command_ids::kDrawEraser);
    tab_separator();
    tab_row_group(tab, "Draw", "convert");
}

}  // namespace calvix::ui
