// ui/grid/cell_editor_overlay.h — the editor drawn over the edited cell
// while an edit is in the cell: a box that covers the cell (its merged area)
// and grows right and down as the text needs, in the cell's font, fill and
// zoom, clipped to the cell's pane, holding the cell edit field.
#pragma once

#include <cstdint>
#include <optional>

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

// The box's size for `lines` lines whose widest is `text_width` (or wrapped
// to `wrapped_height`), in a cell of `cell_w` × `cell_h`; font size in points.
struct OverlayBox {
    float width = 0, height = 0;
    bool multi_line = false;
};
OverlayBox overlay_box(float cell_w, float cell_h, float font_size, std::size_t lines,
                       float text_width, bool wrap, float wrapped_height, float room_right);

// The editor over the edited cell, from the geometry the grid view published
// for this frame; nothing unless an edit is open in the cell of the active
// document's active sheet.
void cell_editor_overlay(const GridContext& grid, toolkit::Context& context);

}  // namespace calvix::ui::grid
