// ui/grid_cell/cell_painter.h — CellPainter: where the cell layer draws (a
// draw list with a clip rectangle and the toolkit context), and the colour
// form it draws with.
//
// The grid's quadrant painter makes one per quadrant, pushes its clip on the
// draw list, and hands it to every routine of this folder; routines that
// draw within that clip (borders, icons) add shapes as they are, and one
// that needs a tighter clip pushes a copy with the clip cut down
// (`clipped_to`, `ClipScope`) and never widens it.
#pragma once

#include <algorithm>
#include <cstdint>

// The toolkit's draw list; the files that draw on one include <imgui.h>.
struct ImDrawList;

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

// A screen colour: the toolkit's packed 32-bit form (red in the low byte,
// alpha in the high byte). Every colour the cell layer makes is opaque.
using ScreenColor = std::uint32_t;

constexpr ScreenColor opaque_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | 0xFF000000u;
}
// 0xRRGGBB as an opaque screen colour.
constexpr ScreenColor opaque_hex(std::uint32_t rrggbb) noexcept {
    return opaque_rgb(std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb));
}

// An axis-aligned rectangle in screen points (min inclusive, max exclusive).
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const noexcept { return x1 - x0; }
    float height() const noexcept { return y1 - y0; }
    // The common part (empty, with x1 <= x0 or y1 <= y0, when they miss).
    ScreenRect intersect(const ScreenRect& o) const noexcept {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // True when the rectangles overlap or touch.
    bool meets(const ScreenRect& o) const noexcept {
        return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Paints one of the program's vector icons into a rectangle in a colour
// (the icon painter of the interface; the grid hands it down).
using IconPainter = void (*)(ImDrawList& list, const ScreenRect& rect, std::uint8_t code,
                             ScreenColor color);

struct CellPainter {
    ImDrawList* list = nullptr;
    ScreenRect clip;
    toolkit::Context* context = nullptr;
    // The icon painter; none draws a plain placeholder mark instead.
    IconPainter paint_icon = nullptr;

    // A copy whose clip is this clip cut down to `rect`.
    CellPainter clipped_to(const ScreenRect& rect) const noexcept {
        CellPainter p = *this;
        p.clip = clip.intersect(rect);
        return p;
    }
};

// Pushes the painter's clip on its draw list for the life of the guard.
class ClipScope {
  public:
    explicit ClipScope(const CellPainter& painter);
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope();

  private:
    ImDrawList* list_;
};

}  // namespace calvix::ui::grid
