// engine/cmd/draw_commands.cpp — the records of the drawing family: pen, eraser, lasso, strokes and
// ink to shape (5), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

// Lists the drawing commands as constant rows, which draw_commands turns into CommandDefs through
// later_commands. No row names a function to run. The initialisers are positional, so a new row
// must keep the field order; the leading {} is the empty shortcut, and the {} in draw.stroke is an
// empty menu path.
constexpr CommandRow kRows[] = {
    {{},
     "draw.pen",
     "Pen",
     {"Draw", "Tools"},
     "{on?: bool, color?: hex, width?: 2}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "draw.eraser",
     "Eraser",
     {"Draw", "Tools"},
     "{on?: bool}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "draw.lasso",
     "Lasso Select",
     {"Draw", "Tools"},
     "{} (selects ink by dragging; same as Select Objects)",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "draw.stroke",
     "Ink Stroke",
     {},
     "{points: [[x,y],…] in sheet points, color?: hex, width?: 2}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "draw.inkToShape",
     "Ink to Shape",
     {"Draw", "Convert"},
     "{id?} converts an ink stroke (default: the last) into a rectangle, ellipse, triangle or line",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
};

}  // namespace

// The vector is built anew on each call and belongs to the caller.
std::vector<CommandDef> draw_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
