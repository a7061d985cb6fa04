// ui/formula_bar/formula_bar_row.h — the row inside the formula bar: the name box,
// the Cancel, Enter and Insert Function buttons, the framed text box showing
// the active cell's content (or the cell being edited) and the button that
// expands the bar. The row reports its geometry for the panel around it.
//
// The name box and the formula editor are the formula bar's own widgets and
// come with the grid's editing layer: the panel hands them in as parts; an
// absent name box leaves its place empty, and without an editor the text
// of the open edit is shown as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/theme/palette.h"
#include "ui/toolkit/memory.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

struct BarRect {
    ImVec2 min{0, 0}, max{0, 0};
    friend bool operator==(const BarRect&, const BarRect&) = default;
};

// What the formula editor reports about its caret; the row passes it on
// unread.
struct FormulaCaret {
    std::array<std::uint8_t, 16> bytes{};
    std::uint32_t extra = 0;
};

struct FormulaEditorReport {
    std::size_t line_count = 1;
    FormulaCaret caret;
};

struct FormulaBarLayout {
    BarRect name_box_rect;
    BarRect buttons_rect;
    BarRect editor_rect;
    std::size_t line_count = 1;
    std::size_t visible_lines = 1;
    FormulaCaret caret;
};

struct FormulaBarParts {
    std::function<Response(AppAccess&, toolkit::Context&, const theme::Palette&)> name_box;
    // (app, context, text field id, font, editable, width, height).
    std::function<FormulaEditorReport(AppAccess&, toolkit::Context&, toolkit::Id, const TextFont&,
                                      bool, float, float)>
        formula_editor;
};

// The text the bar shows for the active cell: its formula, or the value as
// it is edited; empty without an active cell.
std::string formula_bar_text(const AppAccess& app);

// Whether the active cell (the top-left cell of its merged range) lies in a
// dynamic array's spill range without being its anchor.
bool active_cell_spilled(const AppAccess& app);

// Draws the row; `row_height` is the height of one text line in `font`.
void formula_bar_row(toolkit::Context& context, AppAccess& app, const theme::Palette& palette,
                     const TextFont& font, float row_height, FormulaBarLayout& layout,
                     const FormulaBarParts& parts = {});

}  // namespace calvix::ui
