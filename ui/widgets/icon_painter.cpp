// ui/widgets/icon_painter.cpp — the shapes of every icon on the 16-unit design
// grid. Lines scale their width with the unit between 1× and 2×; outlines and
// thin rings stay 1 point. Colours are straight-alpha, so the "faint" and
// "tint" colours (every channel of a premultiplied colour times k) are the
// same colour with its alpha times k.
#include "ui/widgets/icon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

theme::Color times_alpha(theme::Color c, float k) {
    const float a = std::clamp(std::floor(float(c.a) * k + 0.5f), 0.0f, 255.0f);
    c.a = static_cast<std::uint8_t>(a);
    return c;
}

constexpr float kDefaultPen = 1.15f;
enum class IconTextStyle : std::uint8_t { Regular, Bold, Italic };

struct Pt {
    float x, y;
};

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
              IconTextStyle style = IconTextStyle::Regular) {
        const float px = size * unit_;
        if (!(px > 0)) return;
        const char* family = style == IconTextStyle::Bold     ? "cell-bold"
                             : style == IconTextStyle::Italic ? "cell-italic"
                                                              : "cell";
        const TextFont font = family_font(family, px);
        const ImVec2 at = p(x, y);
        const ImVec2 sz = text_size(font, s);
        paint_text(dl_, font, ImVec2(at.x - sz.x * 0.5f, at.y - sz.y * 0.5f), c, s);
    }

  private:
    int segments(float r) const { return std::clamp(int(r * unit_ * 1.5f) + 8, 8, 48); }

    static float cross(ImVec2 a, ImVec2 b, ImVec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }
    static bool inside(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c, float sign) {
        return cross(a, b, p) * sign > 0 && cross(b, c, p) * sign > 0 && cross(c, a, p) * sign > 0;
    }

    // Convex outlines go to the toolkit as they are (anti-aliased edges); a
    // concave one (funnels, arrows, bubbles) is cut into ears first, since the
    // toolkit's convex fill would fill across its notches.
    void fill_polygon(const ImVec2* v, int n, theme::Color c) {
        if (n < 3) return;
        float area = 0;
        for (int i = 0; i < n; ++i) {
            const ImVec2 a = v[i], b = v[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
        const float sign = area >= 0 ? 1.0f : -1.0f;
        bool convex = true;
        for (int i = 0; i < n && convex; ++i)
            if (cross(v[i], v[(i + 1) % n], v[(i + 2) % n]) * sign < 0) convex = false;
        if (convex) {
            dl_.AddConvexPolyFilled(v, n, c.packed());
            return;
        }
        std::array<int, 16> idx{};
        for (int i = 0; i < n; ++i) idx[i] = i;
        int m = n, guard = 0;
        while (m > 3 && guard++ < 64) {
            for (int k = 0; k < m; ++k) {
                const ImVec2 a = v[idx[(k + m - 1) % m]], b = v[idx[k]], d = v[idx[(k + 1) % m]];
                if (cross(a, b, d) * sign <= 0) continue;
                bool ear = true;
                for (int j = 0; j < m && ear; ++j) {
                    const int q = idx[j];
                    if (q == idx[(k + m - 1) % m] || q == idx[k] || q == idx[(k + 1) % m]) continue;
                    if (inside(v[q], a, b, d, sign)) ear = false;
                }
                if (!ear) continue;
                dl_.AddTriangleFilled(a, b, d, c.packed());
                for (int j = k; j + 1 < m; ++j) idx[j] = idx[j + 1];
                --m;
                break;
            }
        }
        if (m == 3) dl_.AddTriangleFilled(v[idx[0]], v[idx[1]], v[idx[2]], c.packed());
    }

    ImDrawList& dl_;
    float left_, top_, unit_, pen_scale_;
};

// The boxed cross of the border icons, in `c`.
void border_cross(IconCanvas& k, theme::Color c) {
    k.line(8, 2.5f, 8, 13.5f, c);
    k.line(2.5f, 8, 13.5f, 8, c);
}

// Four text lines at y 3.5, 6.5, 9.5, 12.5 with the spans given.
void four_lines(IconCanvas& k, theme::Color c, std::array<std::array<float, 2>, 4> spans) {
    const float ys[] = {3.5f, 6.5f, 9.5f, 12.5f};
    for (int i = 0; i < 4; ++i) k.line(spans[i][0], ys[i], spans[i][1], ys[i], c);
}

void small_grid(IconCanvas& k, theme::Color main, theme::Color faint, theme::Color paper) {
    k.fill(2, 3, 12, 10, paper);
    k.outline(2, 3, 12, 10, faint);
    (void)main;
    k.line(2, 6.5f, 14, 6.5f, faint);
    k.line(2, 10, 14, 10, faint);
    k.line(6, 3, 6, 13, faint);
}

void bracket(IconCanvas& k, theme::Color main, theme::Color faint) {
    k.polyline({{3, 3}, {3, 13}, {6, 13}}, main);
    k.line(7, 4, 14, 4, faint);
    k.line(7, 7, 14, 7, faint);
    k.line(7, 10, 14, 10, faint);
}

void page_icon(IconCanvas& k, theme::Color line_color) {
    k.outline(3.5f, 1.5f, 9, 13, line_color);
}

void hash_page(IconCanvas& k, float dx, float dy, theme::Color main, const IconColors& ic) {
    k.box(3 + dx, 1.5f + dy, 10, 13, ic.paper, main);
    k.line(7.2f + dx, 5 + dy, 6.5f + dx, 11 + dy, ic.blue, 1.1f);
    k.line(9.9f + dx, 5 + dy, 9.2f + dx, 11 + dy, ic.blue, 1.1f);
    k.line(5.4f + dx, 7 + dy, 11 + dx, 7 + dy, ic.blue, 1.1f);
    k.line(5.2f + dx, 9 + dy, 10.8f + dx, 9 + dy, ic.blue, 1.1f);
}

void folded_page(IconCanvas& k, theme::Color main) {
    k.polyline({{3, 1.5f}, {9.5f, 1.5f}, {13, 5}, {13, 14.5f}, {3, 14.5f}, {3, 1.5f}}, main, 1.0f);
    k.polyline({{9.5f, 1.5f}, {9.5f, 5}, {13, 5}}, main, 1.0f);
}

void speech_bubble(IconCanvas& k, theme::Color fill, theme::Color main) {
    k.polygon({{2, 3}, {14, 3}, {14, 11}, {8, 11}, {5, 14}, {5, 11}, {2, 11}}, fill);
    k.polyline({{2, 3}, {14, 3}, {14, 11}, {8, 11}, {5, 14}, {5, 11}, {2, 11}, {2, 3}}, main, 1.0f);
}

void editor_box(IconCanvas& k, theme::Color main) {
    k.outline(2, 8, 12, 6, main);
    k.fill(3.5f, 9.5f, 9, 3, main);
}

void paint(IconCanvas& k, Icon icon, theme::Color m, const IconColors& ic) {
    const theme::Color f = times_alpha(m, 0.45f);
    const theme::Color blue_tint = times_alpha(ic.blue, 0.3f), red_tint = times_alpha(ic.red, 0.3f),
                       gold_tint = times_alpha(ic.gold, 0.3f);
    switch (icon) {
        case Icon::Paste:
            k.fill(3, 2.5f, 9, 12, ic.gold);
            k.fill(5, 1.5f, 5, 2.5f, ic.slate);
            k.box(6.5f, 6, 7.5f, 9, ic.paper, m);
            k.line(8, 8.5f, 12.5f, 8.5f, f);
            k.line(8, 10.5f, 12.5f, 10.5f, f);
            k.line(8, 12.5f, 12.5f, 12.5f, f);
            return;
        case Icon::Cut:
            k.ring(5, 12, 2, m);
            k.ring(11, 12, 2, m);
            k.line(6.3f, 10.6f, 11.5f, 2, m);
            k.line(9.7f, 10.6f, 4.5f, 2, m);
            return;
        case Icon::Copy:
            k.box(2.5f, 2.5f, 7.5f, 9, ic.paper, m);
            k.box(6, 5.5f, 7.5f, 9, ic.paper, m);
            return;
        case Icon::FormatPainter:
            k.box(3, 2, 10, 4, ic.gold, m);
            k.polyline({{8, 6}, {8, 8.5f}, {5, 8.5f}, {5, 10}}, m);
            k.fill(4, 10, 2, 4.5f, m);
            return;
        case Icon::Bold:
            k.text("B", 8, 8.5f, 12, m, IconTextStyle::Bold);
            return;
        case Icon::Italic:
            k.text("I", 8, 8.5f, 12, m, IconTextStyle::Italic);
            return;
        case Icon::Underline:
            k.text("U", 8, 7.5f, 11, m);
            k.line(4, 14, 12, 14, m);
            return;
        case Icon::Strikethrough:
            k.text("ab", 8, 8, 10, m);
            k.line(2.5f, 8.5f, 13.5f, 8.5f, m);
            return;
        case Icon::BorderBottom:
            k.outline(2.5f, 2.5f, 11, 11, f);
            border_cross(k, f);
            k.line(2, 13.5f, 14, 13.5f, m, 1.6f);
            return;
        case Icon::BorderAll:
            k.outline(2.5f, 2.5f, 11, 11, f);
            border_cross(k, f);
            k.outline(2.5f, 2.5f, 11, 11, m);
            border_cross(k, m);
            return;
        case Icon::BorderNone: {
            const float at[] = {2.5f, 4.7f, 6.9f, 9.1f, 11.3f, 13.5f};
            for (const float t : at) {
                k.disc(t, 2.5f, 0.4f, f);
                k.disc(t, 13.5f, 0.4f, f);
                k.disc(2.5f, t, 0.4f, f);
                k.disc(13.5f, t, 0.4f, f);
            }
            return;
        }
        case Icon::BorderOutside:
        case Icon::BorderThickOutside:
            border_cross(k, f);
            k.polyline({{2.5f, 2.5f}, {13.5f, 2.5f}, {13.5f, 13.5f}, {2.5f, 13.5f}, {2.5f, 2.5f}},
                       m, icon == Icon::BorderOutside ? 1.2f : 2.2f);
            return;
        case Icon::FillColor:
            k.polygon({{3, 7}, {8, 2}, {13, 7}, {8, 12}}, ic.paper);
            k.polyline({{3, 7}, {8, 2}, {13, 7}, {8, 12}, {3, 7}}, m, 1.1f);
            k.disc(13.5f, 10, 1.2f, m);
            return;
        case Icon::FontColor:
            k.text("A", 8, 7, 11, m);
            return;
        case Icon::AlignTop:
            k.line(2, 1.5f, 14, 1.5f, f);
            k.line(3, 3, 13, 3, m);
            k.line(4, 5.5f, 12, 5.5f, m);
            k.line(3, 8, 13, 8, m);
            return;
        case Icon::AlignMiddle:
            k.line(3, 5.5f, 13, 5.5f, m);
            k.line(4, 8, 12, 8, m);
            k.line(3, 10.5f, 13, 10.5f, m);
            return;
        case Icon::AlignBottom:
            k.line(2, 14.5f, 14, 14.5f, f);
            k.line(3, 8, 13, 8, m);
            k.line(4, 10.5f, 12, 10.5f, m);
            k.line(3, 13, 13, 13, m);
            return;
        case Icon::AlignLeft:
            four_lines(k, m, {{{2, 14}, {2, 10}, {2, 14}, {2, 10}}});
            return;
        case Icon::AlignCenter:
            four_lines(k, m, {{{2, 14}, {4, 12}, {2, 14}, {4, 12}}});
            return;
        case Icon::AlignRight:
            four_lines(k, m, {{{2, 14}, {6, 14}, {2, 14}, {6, 14}}});
            return;
        case Icon::IndentDecrease:
        case Icon::IndentIncrease:
            four_lines(k, m, {{{2, 14}, {7, 14}, {7, 14}, {2, 14}}});
            if (icon == Icon::IndentDecrease)
                k.polygon({{5, 6}, {2, 8}, {5, 10}}, ic.blue);
            else
                k.polygon({{2, 6}, {5, 8}, {2, 10}}, ic.blue);
            return;
        case Icon::TextOrientation:
            k.text("ab", 6, 9, 8.5f, m);
            k.line(9, 13, 14, 3, ic.blue);
            k.polygon({{14.5f, 2}, {12, 4}, {14.6f, 5.2f}}, ic.blue);
            return;
        case Icon::WrapText:
            k.line(2, 4, 14, 4, m);
            k.line(2, 8, 12, 8, m);
            k.bezier({12, 8}, {15, 8}, {15, 12}, {11, 12}, ic.blue, 1.1f);
            k.polygon({{9, 12}, {11.5f, 10.5f}, {11.5f, 13.5f}}, ic.blue);
            k.line(2, 12, 7, 12, m);
            return;
        case Icon::MergeCenter:
            k.outline(1.5f, 3.5f, 13, 9, m);
            k.line(4, 8, 12, 8, ic.blue);
            k.polygon({{3, 8}, {5.5f, 6.5f}, {5.5f, 9.5f}}, ic.blue);
            k.polygon({{13, 8}, {10.5f, 6.5f}, {10.5f, 9.5f}}, ic.blue);
            return;
        case Icon::Accounting:
            k.text("$", 8, 8.5f, 12, m);
            return;
        case Icon::Percent:
            k.text("%", 8, 8.5f, 11, m);
            return;
        case Icon::Comma:
            k.text(",", 8, 7, 14, m, IconTextStyle::Bold);
            return;
        case Icon::DecimalIncrease:
            k.text(".0", 5, 5, 6.5f, m);
            k.text(".00", 10, 11, 6.5f, m);
            k.line(2, 12, 5, 12, ic.blue);
            k.polygon({{1, 12}, {2.8f, 10.6f}, {2.8f, 13.4f}}, ic.blue);
            return;
        case Icon::DecimalDecrease:
            k.text(".00", 6, 5, 6.5f, m);
            k.text(".0", 11, 11, 6.5f, m);
            k.line(2, 12, 5.5f, 12, ic.blue);
            k.polygon({{7, 12}, {5.2f, 10.6f}, {5.2f, 13.4f}}, ic.blue);
            return;
        case Icon::ConditionalFormat:
            k.box(2, 2, 12, 12, ic.paper, f);
            k.fill(3, 3.5f, 4, 2.5f, ic.red);
            k.fill(3, 7, 7, 2.5f, ic.gold);
            k.fill(3, 10.5f, 10, 2.5f, ic.blue);
            return;
        case Icon::FormatAsTable:
            k.box(2, 2.5f, 12, 11, ic.paper, f);
            k.fill(2, 2.5f, 12, 3, ic.blue);
            k.fill(2, 8, 12, 2.5f, blue_tint);
            k.line(6, 2.5f, 6, 13.5f, f);
            k.line(10, 2.5f, 10, 13.5f, f);
            return;
        case Icon::CellStyles:
            k.box(1.5f, 2.5f, 6, 11, blue_tint, ic.blue);
            k.box(8.5f, 2.5f, 6, 11, red_tint, ic.red);
            k.line(3, 8, 6, 8, ic.green);
            k.line(10, 8, 13, 8, ic.red);
            return;
        case Icon::InsertCells:
            small_grid(k, m, f, ic.paper);
            k.box(6, 6.5f, 8, 3.5f, blue_tint, ic.blue);
            k.line(1, 8.2f, 4.5f, 8.2f, ic.green, 1.6f);
            k.line(2.75f, 6.5f, 2.75f, 10, ic.green, 1.6f);
            return;
        case Icon::DeleteCells:
            small_grid(k, m, f, ic.paper);
            k.line(8, 6, 13, 11, ic.red, 1.6f);
            k.line(13, 6, 8, 11, ic.red, 1.6f);
            return;
        case Icon::FormatCells:
            small_grid(k, m, f, ic.paper);
            k.fill(6, 6.5f, 8, 3.5f, blue_tint);
            return;
        case Icon::Sum:
            k.text("\xCE\xA3", 8, 8, 13, m);
            return;
        case Icon::FillDown:
            k.box(3, 1.5f, 5, 13, ic.paper, m);
            k.line(11.5f, 3, 11.5f, 11, ic.blue);
            k.polygon({{9.5f, 10.5f}, {13.5f, 10.5f}, {11.5f, 14}}, ic.blue);
            return;
        case Icon::Eraser:
            k.polygon({{8, 2}, {14, 8}, {10, 12}, {4, 6}}, times_alpha(ic.red, 0.55f));
            k.polygon({{4, 6}, {10, 12}, {8, 14}, {2, 8}}, ic.red);
            k.line(8, 14.5f, 14, 14.5f, m);
            return;
        case Icon::SortFilter:
            k.text("A", 4.5f, 4.5f, 6, m);
            k.text("Z", 4.5f, 11.5f, 6, m);
            k.line(8, 3, 8, 13, ic.blue);
            k.polygon({{6.5f, 11}, {9.5f, 11}, {8, 13.5f}}, ic.blue);
            k.polygon({{10, 3}, {15, 3}, {13, 7.5f}, {13, 12}, {12, 11}, {12, 7.5f}}, f);
            return;
        case Icon::Find:
        case Icon::Zoom:
        case Icon::Search:
            k.ring(6.5f, 6.5f, 4, m);
            k.line(9.5f, 9.5f, 14, 14, m, 1.6f);
            return;
        case Icon::Undo:
            k.bezier({4, 7}, {9, 3}, {15, 6}, {12, 12.5f}, m, 1.2f);
            k.polygon({{2.5f, 7.5f}, {6.5f, 4.5f}, {6.5f, 9.5f}}, m);
            return;
        case Icon::Redo:
            k.bezier({12, 7}, {7, 3}, {1, 6}, {4, 12.5f}, m, 1.2f);
            k.polygon({{13.5f, 7.5f}, {9.5f, 4.5f}, {9.5f, 9.5f}}, m);
            return;
        case Icon::Save:
            k.outline(2.5f, 2.5f, 11, 11, m);
            k.outline(5, 2.5f, 6, 4, m);
            k.outline(4.5f, 9, 7, 4.5f, m);
            return;
        case Icon::Home:
            k.polyline({{2, 8}, {8, 2.5f}, {14, 8}}, m, 1.2f);
            k.polyline({{4, 6.5f}, {4, 13.5f}, {12, 13.5f}, {12, 6.5f}}, m, 1.2f);
            return;
        case Icon::More:
            k.disc(4, 8, 1, m);
            k.disc(8, 8, 1, m);
            k.disc(12, 8, 1, m);
            return;
        case Icon::ChevronDown:
            k.polyline({{4.5f, 6.5f}, {8, 10}, {11.5f, 6.5f}}, m, 1.2f);
            return;
        case Icon::ChevronUp:
            k.polyline({{4.5f, 10}, {8, 6.5f}, {11.5f, 10}}, m, 1.2f);
            return;
        case Icon::ChevronLeft:
            k.polyline({{10, 4}, {6, 8}, {10, 12}}, m, 1.2f);
            return;
        case Icon::ChevronRight:
            k.polyline({{6, 4}, {10, 8}, {6, 12}}, m, 1.2f);
            return;
        case Icon::Close:
            k.line(4, 4, 12, 12, m, 1.3f);
            k.line(12, 4, 4, 12, m, 1.3f);
            return;
        case Icon::Check:
            k.polyline({{3, 8.5f}, {6.5f, 12}, {13, 4.5f}}, m, 1.3f);
            return;
        case Icon::Plus:
            k.line(8, 3, 8, 13, m, 1.3f);
            k.line(3, 8, 13, 8, m, 1.3f);
            return;
        case Icon::Minus:
            k.line(3, 8, 13, 8, m, 1.3f);
            return;
        case Icon::FormulaFx:
            k.text("fx", 8, 8, 10.5f, m, IconTextStyle::Italic);
            return;
        case Icon::ViewNormal:
        case Icon::Grid:
        case Icon::SheetGrid:
            k.outline(2, 2.5f, 12, 11, m);
            k.line(6, 2.5f, 6, 13.5f, m);
            k.line(10, 2.5f, 10, 13.5f, m);
            k.line(2, 6.2f, 14, 6.2f, m);
            k.line(2, 9.8f, 14, 9.8f, m);
            return;
        case Icon::ViewPageLayout:
        case Icon::PaperSize:
            page_icon(k, m);
            k.line(5.5f, 5, 10.5f, 5, f);
            k.line(5.5f, 8, 10.5f, 8, f);
            k.line(5.5f, 11, 10.5f, 11, f);
            return;
        case Icon::PageBreak:
            page_icon(k, m);
            k.line(1.5f, 8, 14.5f, 8, ic.blue, 1.4f);
            return;
        case Icon::Table:
            k.box(2, 2.5f, 12, 11, ic.paper, m);
            k.fill(2, 2.5f, 12, 3, ic.blue);
            k.line(2, 9.5f, 14, 9.5f, f);
            k.line(8, 5.5f, 8, 13.5f, f);
            return;
        case Icon::PivotTable:
            k.box(2, 2.5f, 12, 11, ic.paper, m);
            k.fill(2, 2.5f, 12, 3, ic.green);
            k.line(6, 5.5f, 6, 13.5f, f);
            k.polygon({{14, 13.5f}, {14, 9.5f}, {10, 13.5f}}, ic.orange);
            return;
        case Icon::Chart:
        case Icon::ChartType:
            k.line(2, 14, 14, 14, m);
            k.fill(3, 8, 2.5f, 6, ic.blue);
            k.fill(6.8f, 4, 2.5f, 10, ic.green);
            k.fill(10.6f, 6, 2.5f, 8, ic.orange);
            return;
        case Icon::LineChart:
        case Icon::Sparkline:
            k.line(2, 14, 14, 14, f);
            k.line(2, 2, 2, 14, f);
            k.polyline({{3, 11}, {6, 7}, {9, 9}, {13, 3}}, ic.blue, 1.3f);
            return;
        case Icon::PieChart:
            k.disc(8, 8, 6, ic.blue);
            k.polygon({{8, 8}, {8, 2}, {12, 3.4f}, {14, 8}}, ic.orange);
            return;
        case Icon::Scatter:
            k.polyline({{2, 2}, {2, 14}, {14, 14}}, m);
            k.disc(5, 10, 0.9f, ic.blue);
            k.disc(7, 6, 0.9f, ic.blue);
            k.disc(9, 9, 0.9f, ic.blue);
            k.disc(11, 4, 0.9f, ic.blue);
            k.disc(13, 7, 0.9f, ic.blue);
            return;
        case Icon::Picture:
            k.box(2, 3, 12, 10, blue_tint, ic.blue);
            k.polygon({{3, 12}, {7, 7}, {10, 10}, {11.5f, 8.5f}, {13, 12}}, ic.green);
            k.disc(11, 6, 1.3f, ic.gold);
            return;
        case Icon::Shapes:
            k.disc(6, 6, 4, ic.blue);
            k.fill(7, 7, 7, 7, ic.orange);
            return;
        case Icon::Link:
            k.outline(1.5f, 1.5f, 6, 6, m);
            k.outline(8.5f, 8.5f, 6, 6, m);
            k.line(6, 10, 10, 6, m, 1.3f);
            return;
        case Icon::Comment:
            speech_bubble(k, ic.paper, m);
            return;
        case Icon::Note:
            speech_bubble(k, gold_tint, m);
            return;
        case Icon::Text:
            k.outline(2, 3, 12, 10, m);
            k.text("A", 8, 8, 8, m);
            return;
        case Icon::Symbol:
            k.text("\xCE\xA9", 8, 8, 12, m);
            return;
        case Icon::Checkbox:
            k.outline(2.5f, 2.5f, 11, 11, m);
            k.polyline({{4.5f, 8}, {7, 10.5f}, {11.5f, 5.5f}}, m, 1.3f);
            return;
        case Icon::Function:
            k.text("fx", 8, 8, 11, m, IconTextStyle::Italic);
            return;
        case Icon::Name:
            k.outline(1.5f, 4, 13, 8, m);
            k.text("ab", 8, 8, 8, m);
            return;
        case Icon::Trace:
            k.disc(3, 12, 1.5f, ic.blue);
            k.disc(13, 4, 1.5f, ic.blue);
            k.line(4.5f, 10.8f, 10, 6.4f, ic.blue);
            k.polygon({{11.8f, 5}, {8.8f, 5.6f}, {10.6f, 8}}, ic.blue);
            return;
        case Icon::Calculator:
            k.box(3, 1.5f, 10, 13, ic.paper, m);
            k.fill(4.5f, 3, 7, 3, f);
            for (const float y : {8.0f, 11.0f})
                for (const float x : {4.8f, 7.2f, 9.6f}) k.fill(x, y, 1.6f, 1.6f, m);
            return;
        case Icon::Filter:
            k.polygon({{2, 3}, {14, 3}, {9.5f, 8}, {9.5f, 13.5f}, {6.5f, 12}, {6.5f, 8}}, m);
            return;
        case Icon::SortAscending:
        case Icon::SortDescending: {
            const bool up = icon == Icon::SortAscending;
            k.text(up ? "A" : "Z", 5, 4.5f, 6.5f, m);
            k.text(up ? "Z" : "A", 5, 11.5f, 6.5f, m);
            k.line(11, 2.5f, 11, 13, ic.blue);
            k.polygon({{9, 11}, {13, 11}, {11, 14}}, ic.blue);
            return;
        }
        case Icon::RemoveDuplicates:
            k.box(1.5f, 3, 9, 4, ic.paper, m);
            k.box(4, 7.5f, 9, 4, ic.paper, m);
            k.line(10, 10, 14, 14, ic.red, 1.4f);
            k.line(14, 10, 10, 14, ic.red, 1.4f);
            return;
        case Icon::TextToColumns:
            k.outline(1.5f, 2.5f, 4.5f, 11, m);
            k.outline(10, 2.5f, 4.5f, 11, m);
            k.line(6.8f, 8, 8.6f, 8, ic.blue);
            k.polygon({{9.6f, 8}, {7.8f, 6.6f}, {7.8f, 9.4f}}, ic.blue);
            return;
        case Icon::Validation:
            k.outline(2, 2, 12, 12, m);
            k.polyline({{4.5f, 8.5f}, {7, 11}, {11.5f, 5}}, ic.green, 1.4f);
            return;
        case Icon::Group:
        case Icon::Ungroup:
            bracket(k, m, f);
            k.text(icon == Icon::Group ? "+" : "\xE2\x88\x92", 3, 2.5f, 6, ic.blue,
                   IconTextStyle::Bold);
            return;
        case Icon::Subtotal:
            bracket(k, m, f);
            k.text("\xCE\xA3", 11, 13, 6, ic.blue);
            return;
        case Icon::Lock:
            k.polyline({{5, 7}, {5, 4.5f}, {6.5f, 2.5f}, {9.5f, 2.5f}, {11, 4.5f}, {11, 7}},
                       ic.gold, 1.3f);
            k.fill(3, 7, 10, 7.5f, ic.gold);
            k.disc(8, 10.2f, 1, ic.paper);
            return;
        case Icon::Spelling:
            k.text("abc", 7, 6, 7, m);
            k.polyline({{4, 11}, {6.5f, 13.5f}, {12, 8.5f}}, ic.green, 1.4f);
            return;
        case Icon::FreezePanes:
            k.outline(2, 2, 12, 12, m);
            k.fill(2, 2, 12, 3.5f, blue_tint);
            k.fill(2, 5.5f, 3.5f, 8.5f, blue_tint);
            k.line(2, 5.5f, 14, 5.5f, ic.blue);
            k.line(5.5f, 2, 5.5f, 14, ic.blue);
            return;
        case Icon::Theme:
            k.fill(2, 2, 5.5f, 5.5f, ic.blue);
            k.fill(8.5f, 2, 5.5f, 5.5f, ic.orange);
            k.fill(2, 8.5f, 5.5f, 5.5f, ic.green);
            k.fill(8.5f, 8.5f, 5.5f, 5.5f, ic.purple);
            return;
        case Icon::Margins:
            k.outline(3, 1.5f, 10, 13, m);
            k.outline(5, 3.5f, 6, 9, ic.blue);
            return;
        case Icon::PageOrientation:
            k.outline(2, 1.5f, 8, 12, m);
            k.box(5, 7, 9.5f, 7, ic.paper, ic.blue);
            return;
        case Icon::RightToLeft:
            k.outline(2, 1.5f, 12, 8, m);
            k.line(6, 1.5f, 6, 9.5f, m);
            k.line(10, 1.5f, 10, 9.5f, m);
            k.line(2, 5.5f, 14, 5.5f, m);
            k.line(4, 12.5f, 14, 12.5f, ic.blue);
            k.polygon({{2, 12.5f}, {4.5f, 10.8f}, {4.5f, 14.2f}}, ic.blue);
            return;
        case Icon::PrintArea:
            k.outline(2.5f, 1.5f, 11, 13, f);
            k.polyline({{4.5f, 4}, {11.5f, 4}, {11.5f, 12}, {4.5f, 12}, {4.5f, 4}}, ic.blue, 1.2f);
            return;
        case Icon::Console:
            k.outline(1.5f, 2.5f, 13, 11, m);
            k.line(1.5f, 5, 14.5f, 5, m);
            k.polyline({{4, 7.5f}, {6.5f, 9.5f}, {4, 11.5f}}, ic.green, 1.2f);
            k.line(8, 11.5f, 11.5f, 11.5f, m);
            return;
        case Icon::Pen:
            k.polygon({{3, 13}, {3.5f, 10.5f}, {11, 3}, {13, 5}, {5.5f, 12.5f}}, ic.blue);
            return;
        case Icon::Share:
            k.polyline({{2.5f, 9}, {2.5f, 13.5f}, {13.5f, 13.5f}, {13.5f, 9}}, m, 1.2f);
            k.line(8, 11, 8, 2.5f, m, 1.2f);
            k.polyline({{5, 5.5f}, {8, 2.5f}, {11, 5.5f}}, m, 1.2f);
            return;
        case Icon::Settings:
            k.ring(8, 8, 5, m);
            k.disc(8, 8, 2, m);
            return;
        case Icon::DarkMode: {
            k.ring(8, 8, 5.5f, m);
            std::vector<ImVec2> half;
            for (int i = 0; i <= 12; ++i) {
                const float t = (float(i) / 12.0f - 0.5f) * 3.14159265f;
                half.push_back(k.p(8 + 5.5f * std::cos(t), 8 + 5.5f * std::sin(t)));
            }
            k.polygon(half, m);
            return;
        }
        case Icon::List:
            for (const float y : {3.0f, 7.0f, 11.0f}) {
                k.fill(2, y, 2, 2, m);
                k.line(6, y + 1, 14, y + 1, m);
            }
            return;
        case Icon::Book:
            k.fill(2, 2, 12, 12, ic.green);
            k.fill(6, 4, 6.5f, 8, ic.paper);
            k.line(6, 8, 12.5f, 8, ic.green);
            k.line(9.25f, 4, 9.25f, 12, ic.green);
            return;
        case Icon::Folder:
            k.polygon({{1.5f, 4}, {6, 4}, {7.5f, 5.5f}, {14.5f, 5.5f}, {14.5f, 13}, {1.5f, 13}},
                      ic.gold);
            return;
        case Icon::GoToHeader:
            k.outline(3, 1.5f, 10, 13, m);
            k.fill(3, 1.5f, 10, 3.5f, ic.blue);
            return;
        case Icon::GoToFooter:
            k.outline(3, 1.5f, 10, 13, m);
            k.fill(3, 11, 10, 3.5f, ic.blue);
            return;
        case Icon::PageNumber:
            hash_page(k, 0, 0, m, ic);
            return;
        case Icon::PageCount:
            k.outline(5, 0.5f, 9.5f, 12.5f, f);
            hash_page(k, -1, 1, m, ic);
            return;
        case Icon::CurrentDate:
            k.box(2, 3, 12, 11, ic.paper, m);
            k.fill(2, 3, 12, 3, ic.blue);
            for (const Pt q :
                 {Pt{3.9f, 7.9f}, Pt{6.9f, 7.9f}, Pt{9.9f, 7.9f}, Pt{3.9f, 10.9f}, Pt{6.9f, 10.9f}})
                k.fill(q.x, q.y, 1.4f, 1.4f, m);
            return;
        case Icon::CurrentTime:
            k.ring_pen(8, 8, 6, m);
            k.polyline({{8, 4.5f}, {8, 8}, {10.8f, 9.6f}}, ic.blue);
            return;
        case Icon::FileName:
            folded_page(k, m);
            k.line(5, 8, 11, 8, ic.blue);
            k.line(5, 11, 11, 11, f);
            return;
        case Icon::Back:
            k.ring(8, 8, 6.5f, m);
            k.line(11.5f, 8, 4.8f, 8, m, 1.2f);
            k.polyline({{7.5f, 5.3f}, {4.8f, 8}, {7.5f, 10.7f}}, m, 1.2f);
            return;
        case Icon::NewDocument:
            folded_page(k, m);
            return;
        case Icon::Open:
            k.polyline({{1.5f, 13}, {1.5f, 3.5f}, {5.5f, 3.5f}, {7, 5}, {12.5f, 5}, {12.5f, 7}}, m,
                       1.1f);
            k.polyline({{1.5f, 13}, {4, 7}, {14.5f, 7}, {12, 13}, {1.5f, 13}}, m, 1.1f);
            return;
        case Icon::Info:
            k.ring(8, 8, 6.5f, m);
            k.line(8, 7, 8, 11.8f, m, 1.3f);
            k.disc(8, 4.8f, 0.8f, m);
            return;
        case Icon::Print:
            k.outline(4, 1.5f, 8, 4, m);
            k.box(1.5f, 5.5f, 13, 6, ic.paper, m);
            k.box(4, 9, 8, 5.5f, ic.paper, m);
            k.line(5.5f, 11.5f, 10.5f, 11.5f, f);
            return;
        case Icon::Macro:
            k.box(3, 1.5f, 10, 13, ic.paper, m);
            k.line(5, 4, 11, 4, f);
            k.line(5, 6.5f, 9, 6.5f, f);
            k.polygon({{7, 8.5f}, {7, 13.5f}, {11.5f, 11}}, ic.green);
            return;
        case Icon::Record:
            k.ring(8, 8, 6, m);
            k.disc(8, 8, 3.5f, ic.alert);
            return;
        case Icon::MoveBox:
            k.box(1.5f, 1.5f, 5, 5, ic.paper, m);
            k.outline(9.5f, 9.5f, 5, 5, m);
            k.polyline({{4, 7}, {4, 12}, {7.8f, 12}}, m, 1.2f);
            k.polygon({{9.5f, 12}, {7.5f, 10.5f}, {7.5f, 13.5f}}, m);
            return;
        case Icon::CollapseEditor:
            editor_box(k, m);
            k.line(8, 6.5f, 8, 3.5f, m);
            k.polygon({{8, 1}, {5.5f, 4}, {10.5f, 4}}, m);
            return;
        case Icon::ExpandEditor:
            editor_box(k, m);
            k.line(8, 1.5f, 8, 4.5f, m);
            k.polygon({{8, 7}, {5.5f, 4}, {10.5f, 4}}, m);
            return;
        case Icon::Run:
            k.polygon({{4.5f, 2.5f}, {4.5f, 13.5f}, {13, 8}}, ic.green);
            return;
        case Icon::Step:
            k.line(8, 2, 8, 9, m);
            k.polygon({{5, 8}, {11, 8}, {8, 11.5f}}, m);
            k.line(3, 14, 13, 14, m, 1.3f);
            return;
        case Icon::Continue:
            k.fill(2.5f, 3, 2.5f, 10, m);
            k.polygon({{7, 3}, {7, 13}, {14, 8}}, ic.green);
            return;
        case Icon::RunToHere:
            k.line(2, 7, 9, 7, m);
            k.polygon({{11.5f, 7}, {8.5f, 4.5f}, {8.5f, 9.5f}}, m);
            k.line(13, 2.5f, 13, 11.5f, m, 1.3f);
            k.line(2, 14, 14, 14, m, 1.8f);
            return;
        case Icon::Stop:
            k.fill(3, 3, 10, 10, ic.alert);
            return;
    }
}

constexpr NamedIcon kNamedIcons[] = {
    {"check", Icon::Check},
    {"close", Icon::Close},
    {"plus", Icon::Plus},
    {"minus", Icon::Minus},
    {"chart", Icon::Chart},
    {"line chart", Icon::LineChart},
    {"pie chart", Icon::PieChart},
    {"scatter", Icon::Scatter},
    {"table", Icon::Table},
    {"sum", Icon::Sum},
    {"filter", Icon::Filter},
    {"lock", Icon::Lock},
    {"comment", Icon::Comment},
    {"note", Icon::Note},
    {"picture", Icon::Picture},
    {"book", Icon::Book},
    {"folder", Icon::Folder},
    {"search", Icon::Search},
    {"calculator", Icon::Calculator},
    {"link", Icon::Link},
    {"pen", Icon::Pen},
    {"share", Icon::Share},
    {"settings", Icon::Settings},
    {"home", Icon::Home},
    {"save", Icon::Save},
    {"theme", Icon::Theme},
    {"shapes", Icon::Shapes},
    {"text", Icon::Text},
    {"trace", Icon::Trace},
    {"validation", Icon::Validation},
};

}  // namespace

IconColors icon_colors(const theme::Palette& p) noexcept {
    return IconColors{p.icon_blue, p.icon_green, p.icon_orange, p.icon_red,   p.icon_purple,
                      p.icon_teal, p.icon_gold,  p.icon_slate,  p.icon_paper, p.red};
}

std::span<const NamedIcon> named_icons() noexcept {
    return kNamedIcons;
}

std::optional<Icon> icon_by_name(std::string_view name) noexcept {
    for (const NamedIcon& n : kNamedIcons)
        if (n.name == name) return n.icon;
    return std::nullopt;
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const IconColors& colors) {
    const float w = max.x - min.x, h = max.y - min.y;
    float side = std::isnan(h) ? w : std::min(w, h);
    if (!(side > 0)) side = 0;
    const float left = (min.x + max.x) * 0.5f - side * 0.5f;
    const float top = (min.y + (std::isnan(h) ? min.y + w : max.y)) * 0.5f - side * 0.5f;
    IconCanvas canvas(painter, left, top, side * 0.0625f);
    paint(canvas, icon, color, colors);
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const theme::Palette& palette) {
    paint_icon(painter, min, max, icon, color, icon_colors(palette));
}

std::optional<Icon> icon_from_code(std::uint8_t code) noexcept {
    if (code >= kIconCount) return std::nullopt;
    return static_cast<Icon>(code);
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette) {
    if (const auto icon = icon_from_code(code))
        paint_icon(painter, min, max, *icon, color, palette);
}

}  // namespace calvix::ui
