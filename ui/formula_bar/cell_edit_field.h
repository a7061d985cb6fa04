// ui/formula_bar/cell_edit_field.h — the one text field in which a cell edit
// is typed. The formula bar shows it every frame of an edit (id
// "calvix.formula_bar"), the in-cell overlay too while the edit is in the
// cell (id "calvix.cell_editor"); both edit the window's one CellEditor, so the
// bar and the cell always show the same text. The field named by the
// editor's `in_formula_bar` is the active surface: only it takes the keys,
// keeps the keyboard and opens the function popup.
//
// The field draws the formula's references in colour and the AutoComplete
// proposal after the text, and ends the edit: Enter, Tab and their kin
// commit through the context's services (finish_cell_edit), Escape cancels.
#pragma once

#include <cstddef>
#include <optional>

#include "ui/toolkit/program_ids.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

struct FormulaBarContext;
namespace toolkit {
class Context;
}

struct EditFieldResult {
    // Rows of the laid-out text; 0 when no edit is in progress.
    std::size_t rows = 0;
    // The caret in screen coordinates (top-left, bottom-right).
    std::optional<std::pair<ImVec2, ImVec2>> caret;
};

// What the field laid out in its last call, kept in the toolkit's memory
// under id_with(field, "layout work"): the characters of every layout made.
struct FieldLayoutWork {
    std::size_t chars = 0;
};

// Shows the field at the layout cursor, `width` × `height` points; the
// formula bar's field wraps (multi_line) and scrolls inside that height.
// `popup_area` (min, max) is where the function popup must stay: the
// in-cell field's drawing area, the grid; without one, the screen.
EditFieldResult cell_edit_field(const FormulaBarContext& bar, toolkit::Context& context,
                                toolkit::Id field, const TextFont& font, bool multi_line,
                                float width, float height,
                                std::optional<std::pair<ImVec2, ImVec2>> popup_area = std::nullopt);

}  // namespace calvix::ui
