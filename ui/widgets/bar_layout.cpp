// ui/widgets/bar_layout.cpp — right-to-left placement of a bar's items.
#include "ui/widgets/bar_layout.h"

namespace calvix::ui {

RightToLeft RightToLeft::in_window() {
    // ImGui gives the content region relative to the window, hence the added position.
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 max = ImGui::GetWindowContentRegionMax();
    const ImVec2 min = ImGui::GetWindowContentRegionMin();
    return RightToLeft(origin.x + max.x, origin.y + min.y, max.y - min.y);
}

void RightToLeft::place(float width, float height) {
    // The edge moves first because the cursor needs the item's left side: from 500, an 80-wide
    // item starts at 420.
    right_ -= width;
    ImGui::SetCursorScreenPos(ImVec2(right_, top_ + (height_ - height) * 0.5f));
}

}  // namespace calvix::ui
