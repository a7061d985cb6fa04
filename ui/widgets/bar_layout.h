// ui/widgets/bar_layout.h — RightToLeft: places the items of a bar's trailing
// group from a right edge leftwards, each centred vertically on the row, so
// the first item added sits at the right end.
#pragma once

#include <imgui.h>

namespace calvix::ui {

class RightToLeft {
  public:
    // A row whose right edge is `right` and whose vertical extent is
    // [top, top + height], in screen coordinates.
    RightToLeft(float right, float top, float height) noexcept
        : right_(right), top_(top), height_(height) {}
    // The row filling the current window's content area.
    static RightToLeft in_window();

    void space(float width) noexcept { right_ -= width; }
    // Puts the layout cursor where an item of this size ends at the
    // current right edge, and moves the edge past it.
    void place(float width, float height);
    float left() const noexcept { return right_; }
    float top() const noexcept { return top_; }
    float height() const noexcept { return height_; }

  private:
    float right_, top_, height_;
};

}  // namespace calvix::ui
