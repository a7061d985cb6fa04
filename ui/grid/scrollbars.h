// ui/grid/scrollbars.h — the grid's scrollbars: the vertical one in its
// strip beside the grid (drawn by the grid frame) and the horizontal one
// that the sheet tab row hosts (`show_hscroll`). A bar maps the offsets up
// to its extent — the used range plus a margin, or the offset itself when
// scrolled further — onto its track; the extent is fixed while the thumb
// is dragged so the thumb keeps its size under the pointer.
#pragma once

#include <imgui.h>

#include <optional>

#include "model/sheet.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::engine {
class Engine;
}
namespace calvix::ui {
struct DocumentsState;
namespace toolkit {
class Context;
}
namespace theme {
struct Palette;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// The thumb of a bar: its length and its position along the track.
struct Thumb {
    float length = 0;
    float position = 0;
};

// The thumb for `offset` on a track of `track` points showing `visible`
// sheet pixels out of `extent` + `visible`.
Thumb scroll_thumb(float track, float visible, float extent, float offset) noexcept;

// The vertical extent: the rows of the used range plus 10 (at least 100)
// beyond the frozen rows, less the visible height, at least the offset, and
// within 0 … `maximum`.
float vertical_extent(const GridGeometry& geometry, std::optional<RangeRef> used, float visible,
                      float offset, float maximum);
// The horizontal extent likewise with the columns (at least 26).
float horizontal_extent(const GridGeometry& geometry, std::optional<RangeRef> used, float visible,
                        float offset);

// The vertical scrollbar in `strip`; stores a changed offset with the
// active window's others.
void vertical_scrollbar(const engine::Engine& engine, DocumentsState& documents,
                        toolkit::Context& context, ImDrawList& painter, ScreenRect strip,
                        const GridGeometry& geometry, const model::SheetPtr& sheet, float maximum,
                        const theme::Palette& palette);

// The horizontal scrollbar in `rect`, for the sheet tab row; uses the last
// drawn grid frame's geometry.
void show_hscroll(const engine::Engine& engine, DocumentsState& documents,
                  toolkit::Context& context, ScreenRect rect, const theme::Palette& palette);

}  // namespace calvix::ui::grid
