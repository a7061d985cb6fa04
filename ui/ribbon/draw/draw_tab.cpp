// ui/ribbon/draw/draw_tab.cpp — the Draw tab's buttons and the outline of
// the active pen or eraser.
#include "ui/ribbon/draw/draw_tab.h"

#include <imgui.h>

#include <string>

#include "core/name_compare.h"
#include "engine/cmd/command_ids.h"
#include "engine/engine.h"
#include "ui/app/app_access.h"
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

void draw_tab(App& app, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(app, context, drawn);
    // Every button is judged against the tool as the frame found it.
    const std::string tool = engine_of(app).ink_tool;
    const Response lasso = tab_large(tab, "Select Objects", 67, "Select\nObjects",
                                     "Select and move ink and shapes", false);
    tab.badge(engine::command_ids::kDrawLasso, lasso);
    if (lasso.clicked) tab.send(engine::command_ids::kDrawLasso);
    tab_separator();
    for (const PenPreset& pen : PEN_PRESETS) {
        const bool active =
            tool == "pen" && eq_ignore_ascii_case(engine_of(app).pen_color, pen.color);
        const Response r = tab_large(tab, pen.label, 100, pen.label, "Draw with ink", false);
        if (active) paint_outline(r, tab.palette.accent, 2);
        if (r.clicked)
            tab.send(engine::command_ids::kDrawPen, Json{{"on", !active},
                                                         {"color", std::string(pen.color)},
                                                         {"width", pen_preset_width(pen.label)}});
    }
    const Response eraser = tab_large(tab, "Eraser", 39, "Eraser", "Erase ink strokes", false);
    if (tool == "eraser") paint_outline(eraser, tab.palette.accent, 2);
    if (eraser.clicked) tab.send(engine::command_ids::kDrawEraser);
    tab_separator();
    const Response shape = tab_large(tab, "Ink to Shape", 67, "Ink to\nShape",
                                     "Convert the last ink stroke to a shape", false);
    tab.badge(engine::command_ids::kDrawInkToShape, shape);
    if (shape.clicked) tab.send(engine::command_ids::kDrawInkToShape);
}

}  // namespace calvix::ui
