// ui/grid_cell/cell_text_fit.cpp — shrink to fit and rotated placement.
#include "ui/grid_cell/cell_text_fit.h"

#include <algorithm>
#include <cmath>

namespace calvix::ui::grid {

// Works out sizes and positions without drawing: one function scales a font down to a given width,
// the other turns a text block's four corners and aligns the box around them.
std::optional<FontId> shrink_font_to_fit(const CellFonts& fonts, std::string_view text,
                                         const FontId& font, float available_width) {
    const float w = measure_line(fonts, font, text).x;
    const float a = std::max(available_width, 1.0f);
    // A NaN width fails every comparison, so it needs its own test. Past this line w is above a,
    // hence above 1, and can be divided by.
    if (std::isnan(w) || a >= w) return std::nullopt;
    FontId smaller = font;
    // Size 20 with text 200 wide and 100 available gives 20 × 0.5 × 0.97 = 9.7.
    smaller.size = std::max(font.size * a / w * 0.97f, 1.0f);
    return smaller;
}

ImVec2 rotated_text_origin(const ScreenRect& rect, float width, float height, float angle,
                           model::HAlign h, model::VAlign v, float inset, float indent) {
    const float c = std::cos(angle), s = std::sin(angle);
    const ImVec2 corners[4] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
    float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x * c - corners[i].y * s;
        const float y = corners[i].x * s + corners[i].y * c;
        if (i == 0 || x < min_x) min_x = x;
        if (i == 0 || x > max_x) max_x = x;
        if (i == 0 || y < min_y) min_y = y;
        if (i == 0 || y > max_y) max_y = y;
    }
    // A 40 × 10 block at −90° spans x 0…10 and y −40…0, so its box is 10 × 40.
    const float bw = max_x - min_x, bh = max_y - min_y;

    float x;
    switch (h) {
        case model::HAlign::Center:
        case model::HAlign::CenterAcross:
        case model::HAlign::Distributed:
            x = (rect.x0 + rect.x1) / 2 - bw / 2;
            break;
        case model::HAlign::Right:
            x = rect.x1 - inset - indent - bw;
            break;
        default:
            x = rect.x0 + inset + indent;
            break;
    }
    float y;
    switch (v) {
        case model::VAlign::Top:
            y = rect.y0 + inset;
            break;
        case model::VAlign::Bottom:
            // Text rising to the right sits on the bottom; falling text hangs from the top.
            y = angle < 0 ? rect.y1 - inset - bh : rect.y0 + inset;
            break;
        default:
            y = (rect.y0 + rect.y1) / 2 - bh / 2;
            break;
    }
    // x and y are the box's top-left corner; taking off the minima gives the text's origin, 40
    // points below the box top in the −90° case.
    return {x - min_x, y - min_y};
}

}  // namespace calvix::ui::grid
