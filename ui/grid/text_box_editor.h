// ui/grid/text_box_editor.h — the text box editor on the grid: while a text
// box's text is edited, a multi-line field lies over the shape (less a
// 4-point margin, clipped to the cell area) in the cell font scaled with
// the zoom. The save shortcuts are taken from the input before the field
// sees them and run after it was drawn. Drawn first among the grid's popups.
#pragma once

#include <optional>
#include <string>

#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// "file.saveAs" for Ctrl+Shift+S, else "file.save" for Ctrl+S, taken out of
// this frame's input; nothing when neither was pressed.
std::optional<std::string> take_save_shortcut(toolkit::Context& context);

// The editor's screen rectangle for the shape rectangle `shape` (already
// mirrored on right-to-left sheets); none when nothing of it is left.
std::optional<ScreenRect> text_box_editor_rect(const ScreenRect& shape, const ScreenRect& cells);

void show_text_box_editor(const GridContext& grid, toolkit::Context& context,
                          const GridGeometry& geometry, const model::Sheet& sheet);

}  // namespace calvix::ui::grid
