// engine/command_families/draw_commands.cpp — the records of the drawing family: pen, eraser,
// lasso, strokes and ink to shape (5), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/draw/ink_commands.h"
#include "engine/command_families/extra/cells/cell_extras.h"

namespace calvix::engine {

namespace {

// Binds the drawing commands to their handlers, in the order callers see them. Pen, eraser and
// lasso are marked RecordOnly; the pen and eraser handlers change only fields of the engine. The
// stroke and conversion rows carry no such flag, because their handlers commit a change to the
// sheet.
constexpr CommandRow kDrawCommandRows[] = {
    {.id = "draw.pen",
     .label = "Pen",
     .menu = {"Draw", "Tools"},
     .params = "{on?: bool, color?: hex, width?: 2}",
     .flags = RowFlags::RecordOnly,
     .run = draw_pen},
    {.id = "draw.eraser",
     .label = "Eraser",
     .menu = {"Draw", "Tools"},
     .params = "{on?: bool}",
     .flags = RowFlags::RecordOnly,
     .run = draw_eraser},
    {.id = "draw.lasso",
     .label = "Lasso Select",
     .menu = {"Draw", "Tools"},
     .params = "{} (selects ink by dragging; same as Select Objects)",
     .flags = RowFlags::RecordOnly,
     .run = cells::lasso},
    {.id = "draw.stroke",
     .label = "Ink Stroke",
     .params = "{points: [[x,y],…] in sheet points, color?: hex, width?: 2}",
     .run = draw_stroke},
    {.id = "draw.inkToShape",
     .label = "Ink to Shape",
     .menu = {"Draw", "Convert"},
     .params = "{id?} converts an ink stroke (default: the last) into a rectangle, ellipse, "
               "triangle or line",
     .run = ink_to_shape},
};

}  // namespace

// The view points at static storage, so it stays valid for the whole run, and its length follows
// the array.
std::span<const CommandRow> draw_commands() {
    return kDrawCommandRows;
}

}  // namespace calvix::engine
