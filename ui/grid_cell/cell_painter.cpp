// ui/grid_cell/cell_painter.cpp — ClipScope: pushing and popping a
// painter's clip on its draw list.
#include "ui/grid_cell/cell_painter.h"

#include <imgui.h>

namespace calvix::ui::grid {

ClipScope::ClipScope(const CellPainter& painter) : list_(painter.list) {
    list_->PushClipRect(
        {painter.clip.x0, painter.clip.y0},
        {std::max(painter.clip.x0, painter.clip.x1), std::max(painter.clip.y0, painter.clip.y1)},
        false);
}

ClipScope::~ClipScope() {
    list_->PopClipRect();
}

}  // namespace calvix::ui::grid
