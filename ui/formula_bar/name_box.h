// ui/formula_bar/name_box.h — the name box at the left of the formula bar:
// it shows the active cell's address, the defined name covering exactly the
// selected range, or the size of a selection being dragged out; typing a
// reference, a name or a table goes there (Enter), typing a new name defines
// it for the selection; its arrow lists the workbook's names.
#pragma once

#include <string>
#include <vector>

#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::model {
struct DefinedName;
}

namespace calvix::ui {

struct FormulaBarContext;
namespace toolkit {
class Context;
}

// What the box shows for the active window's selection; `dragging` says
// that the pointer is dragging out the selection.
std::string name_box_text(const FormulaBarContext& bar, bool dragging = false);
// The names the dropdown lists: not hidden, every scope, workbook order.
std::vector<std::string> name_box_names(const std::vector<model::DefinedName>& names);
// Goes to or defines what was typed (the trimmed text).
void name_box_commit(const FormulaBarContext& bar, const std::string& text);
// Removes every Enter key event from this frame's input.
void drop_enter_events(toolkit::Context& context);

// Draws the box and handles its input; the rectangle it occupies.
Response show_name_box(const FormulaBarContext& bar, toolkit::Context& context,
                       const theme::Palette& palette);

}  // namespace calvix::ui
