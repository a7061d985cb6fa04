// ui/widgets/drag_drop_markers.h — the two painters of a vertical list whose
// items are reordered by dragging (the macro step list uses them): the drop
// marker, a line where the dragged item would land inside the outlined list,
// and the drag ghost, the dragged item's label in a box beside the pointer.
// Both are stateless: the caller paints them in every frame of the drag.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace calvix::ui {

namespace toolkit {
class Context;
}

struct ItemRect {
    ImVec2 min, max;
};

// The number of items whose vertical centre lies strictly above `pointer_y`.
std::size_t drop_index(std::span<const ItemRect> items, float pointer_y) noexcept;

// Where the marker stands: 4 points below the list's top without items, 2
// above item `drop_index` when there is one, else 2 below the last item.
float drop_marker_y(const ItemRect& list, std::span<const ItemRect> items,
                    float pointer_y) noexcept;

// The list outlined in the accent colour and the marker line across it, in
// the foreground layer "dnd_drop_marker".
void paint_drop_marker(toolkit::Context& context, const ItemRect& list,
                       std::span<const ItemRect> items, float pointer_y);

// The label in a box whose top-left lies 12 right of and 8 below the
// pointer, in the layer "dnd_ghost" above popups.
void paint_drag_ghost(toolkit::Context& context, std::string_view label, ImVec2 pointer);

}  // namespace calvix::ui
