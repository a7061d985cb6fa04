// ui/widgets/icons/icon_canvas.cpp — the icon canvas's text and filled
// outlines, and an icon's ink.
#include "ui/widgets/icons/icon_canvas.h"

#include <cmath>

#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

// Twice the signed area of the triangle a, b, c. The sign gives the direction of the turn at b,
// and zero means the three points lie on one line.
float cross(ImVec2 a, ImVec2 b, ImVec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
// `sign` is the winding of the whole outline, so the test works for either direction. A point
// exactly on an edge counts as outside.
bool inside(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c, float sign) {
    return cross(a, b, p) * sign > 0 && cross(b, c, p) * sign > 0 && cross(c, a, p) * sign > 0;
}

}  // namespace

theme::Color times_alpha(theme::Color c, float k) {
    // Adding 0.5 before the floor rounds to nearest: 255 * 0.45 = 114.75 becomes 115. The clamp
    // keeps the value in range for the 8-bit cast.
    const float a = std::clamp(std::floor(float(c.a) * k + 0.5f), 0.0f, 255.0f);
    c.a = static_cast<std::uint8_t>(a);
    return c;
}

IconInk icon_ink(theme::Color main, const IconColors& colors) {
    // Filled by position: the IconColors base, then the members in the order IconInk declares
    // them. Reordering the struct means reordering this list.
    return IconInk{colors,
                   main,
                   times_alpha(main, 0.45f),
                   times_alpha(colors.blue, 0.3f),
                   times_alpha(colors.red, 0.3f),
                   times_alpha(colors.gold, 0.3f)};
}

void IconCanvas::text(std::string_view s, float x, float y, float size, theme::Color c,
                      IconTextStyle style) {
    const float px = size * unit_;
    // Written as a negation so that a NaN size returns too.
    if (!(px > 0)) return;
    const char* family = style == IconTextStyle::Bold     ? "cell-bold"
                         : style == IconTextStyle::Italic ? "cell-italic"
                                                          : "cell";
    const TextFont font = family_font(family, px);
    const ImVec2 at = p(x, y);
    const ImVec2 sz = text_size(font, s);
    // (x, y) is the centre of the text, so half the measured size is taken off to get its top left
    // corner.
    paint_text(dl_, font, ImVec2(at.x - sz.x * 0.5f, at.y - sz.y * 0.5f), c, s);
}

void IconCanvas::fill_polygon(const ImVec2* v, int n, theme::Color c) {
    if (n < 3) return;
    // Shoelace sum, twice the signed area; only its sign is used, as the winding.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const ImVec2 a = v[i], b = v[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float sign = area >= 0 ? 1.0f : -1.0f;
    bool convex = true;
    // A corner turning against the winding makes the outline concave. In the filter icon's funnel
    // the winding is positive, but the turn at (9.5, 8) gives -24.75 in design units.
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
            // An ear needs a corner that turns with the winding; flat and inward corners are
            // passed over.
            if (cross(a, b, d) * sign <= 0) continue;
            bool ear = true;
            for (int j = 0; j < m && ear; ++j) {
                const int q = idx[j];
                if (q == idx[(k + m - 1) % m] || q == idx[k] || q == idx[(k + 1) % m]) continue;
                if (inside(v[q], a, b, d, sign)) ear = false;
            }
            if (!ear) continue;
            dl_.AddTriangleFilled(a, b, d, c.packed());
            // Drops the ear's tip from the index list, leaving `v` untouched, and the search
            // restarts on the smaller outline.
            for (int j = k; j + 1 < m; ++j) idx[j] = idx[j + 1];
            --m;
            break;
        }
    }
    if (m == 3) dl_.AddTriangleFilled(v[idx[0]], v[idx[1]], v[idx[2]], c.packed());
}

}  // namespace calvix::ui
