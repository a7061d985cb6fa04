// ui/widgets/icons/icon_canvas.h — the square an icon is painted in: design
// points of the 16-unit grid to screen points, the pens (lines scale their
// width with the unit between 1× and 2×; outlines and thin rings stay 1
// point), and the ink of one icon: its main colour, that colour faint, and
// the icon colours with their tints. Colours are straight-alpha, so a
// "faint" or "tint" colour (every channel of a premultiplied colour times k)
// is the same colour with its alpha times k.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "ui/theme/palette.h"
#include "ui/widgets/icon.h"

namespace calvix::ui {

// `c` with its alpha times `k`, rounded.
theme::Color times_alpha(theme::Color c, float k);

inline constexpr float kDefaultPen = 1.15f;
enum class IconTextStyle : std::uint8_t { Regular, Bold, Italic };

struct Pt {
    float x, y;
};

// The colours one icon paints with.
struct IconInk : IconColors {
    theme::Color main, faint;
    theme::Color blue_tint, red_tint, gold_tint;
};
IconInk icon_ink(theme::Color main, const IconColors& colors);

// The icon square on the painter: design points to screen points, pens.
class IconCanvas {
  public:
    IconCanvas(ImDrawList& dl, float left, float top, float unit)
        : dl_(dl), left_(left), top_(top), unit_(unit), pen_scale_(std::clamp(unit, 1.0f, 2.0f)) {}

    ImVec2 p(float x, float y) const { return ImVec2(left_ + x * unit_, top_ + y * unit_); }
    float unit() const { return unit_; }

    void line(float x0, float y0, float x1, float y1, theme::Color c, float w = kDefaultPen) {
        dl_.AddLine(p(x0, y0), p(x1, y1), c.packed(), w * pen_scale_);
    }
    // Open unless the last point repeats the first.
    void polyline(std::initializer_list<Pt> pts, theme::Color c, float w = kDefaultPen) {
        std::array<ImVec2, 16> v{};
        int n = 0;
        for (const Pt& q : pts) v[n++] = p(q.x, q.y);
        bool closed = false;
        if (n > 2 && pts.begin()->x == (pts.end() - 1)->x && pts.begin()->y == (pts.end() - 1)->y) {
            closed = true;
            --n;
        }
        dl_.AddPolyline(v.data(), n, c.packed(), closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                        w * pen_scale_);
    }
    void fill(float x, float y, float w, float h, theme::Color c) {
        dl_.AddRectFilled(p(x, y), p(x + w, y + h), c.packed(), 1.0f);
    }
    void outline(float x, float y, float w, float h, theme::Color c) {
        dl_.AddRect(p(x, y), p(x + w, y + h), c.packed(), 1.0f, 0, 1.0f);
    }
    void box(float x, float y, float w, float h, theme::Color fill_color, theme::Color line_color) {
        fill(x, y, w, h, fill_color);
        outline(x, y, w, h, line_color);
    }
    void disc(float x, float y, float r, theme::Color c) {
        dl_.AddCircleFilled(p(x, y), r * unit_, c.packed(), segments(r));
    }
    void ring(float x, float y, float r, theme::Color c, float width = 1.0f) {
        dl_.AddCircle(p(x, y), r * unit_, c.packed(), segments(r), width);
    }
    void ring_pen(float x, float y, float r, theme::Color c) {
        ring(x, y, r, c, kDefaultPen * pen_scale_);
    }
    void polygon(std::initializer_list<Pt> pts, theme::Color c) {
        std::array<ImVec2, 16> v{};
        int n = 0;
        for (const Pt& q : pts) v[n++] = p(q.x, q.y);
        fill_polygon(v.data(), n, c);
    }
    void polygon(const std::vector<ImVec2>& pts, theme::Color c) {
        fill_polygon(pts.data(), static_cast<int>(pts.size()), c);
    }
    void bezier(Pt a, Pt b, Pt c2, Pt d, theme::Color c, float width) {
        if (c.a == 0) return;
        dl_.AddBezierCubic(p(a.x, a.y), p(b.x, b.y), p(c2.x, c2.y), p(d.x, d.y), c.packed(), width,
                           12);
    }
    void text(std::string_view s, float x, float y, float size, theme::Color c,
              IconTextStyle style = IconTextStyle::Regular);

  private:
    int segments(float r) const { return std::clamp(int(r * unit_ * 1.5f) + 8, 8, 48); }

    // Convex outlines go to the toolkit as they are (anti-aliased edges); a
    // concave one (funnels, arrows, bubbles) is cut into ears first, since the
    // toolkit's convex fill would fill across its notches.
    void fill_polygon(const ImVec2* v, int n, theme::Color c);

    ImDrawList& dl_;
    float left_, top_, unit_, pen_scale_;
};

// One icon's painting function.
using IconShape = void (*)(IconCanvas& k, const IconInk& ink);

}  // namespace calvix::ui
