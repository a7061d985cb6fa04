// ui/widgets/drag_drop_markers.cpp — the drop marker and the drag ghost.
#include "ui/widgets/drag_drop_markers.h"

#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

// Both layers lie above every window; the toolkit draws its foreground list
// after popups and tooltips.
ImDrawList& top_layer() {
    return *ImGui::GetForegroundDrawList();
}

}  // namespace

// The result is an insertion position from 0 to `items.size()`, so it can't index `items`
// unchecked. With items spanning 0–20 and 20–40, the centres are 10 and 30, and a pointer at 25
// gives 1.
std::size_t drop_index(std::span<const ItemRect> items, float pointer_y) noexcept {
    std::size_t n = 0;
    for (const ItemRect& item : items)
        if ((item.min.y + item.max.y) * 0.5f < pointer_y) ++n;
    return n;
}

float drop_marker_y(const ItemRect& list, std::span<const ItemRect> items,
                    float pointer_y) noexcept {
    if (items.empty()) return list.min.y + 4;
    const std::size_t j = drop_index(items, pointer_y);
    // `j` equals the size once the pointer is below the last centre; `back()` relies on the empty
    // case having returned above. For items at 0–20 and 20–40, a pointer at 25 puts the line at
    // 18, and one at 35 puts it at 42.
    return j < items.size() ? items[j].min.y - 2 : items.back().max.y + 2;
}

void paint_drop_marker(toolkit::Context& context, const ItemRect& list,
                       std::span<const ItemRect> items, float pointer_y) {
    const ImU32 accent = theme::palette(context).accent.packed();
    ImDrawList& painter = top_layer();
    painter.AddRect(list.min, list.max, accent, 4.0f, 0, 2.0f);
    const float y = drop_marker_y(list, items, pointer_y);
    painter.AddLine(ImVec2(list.min.x + 4, y), ImVec2(list.max.x - 4, y), accent, 2.0f);
}

void paint_drag_ghost(toolkit::Context& context, std::string_view label, ImVec2 pointer) {
    const theme::Palette palette = theme::palette(context);
    const TextFont font = family_font("ui", 12.0f);
    const ImVec2 text = text_size(font, label);
    const ImVec2 min(pointer.x + 12, pointer.y + 8);
    // The 12 and 6 are twice the text's inset of 6 and 3 below, so change them together: a 40 by
    // 14 label gets a 52 by 20 box.
    const ImVec2 max(min.x + text.x + 12, min.y + text.y + 6);
    ImDrawList& painter = top_layer();
    // The draw list paints in call order, so the fill must precede the border and label.
    painter.AddRectFilled(min, max, palette.surface_base.packed(), 3.0f);
    painter.AddRect(min, max, palette.accent.packed(), 3.0f, 0, 1.0f);
    if (!label.empty())
        paint_text(painter, font, ImVec2(min.x + 6, min.y + 3), palette.text, label);
}

}  // namespace calvix::ui
