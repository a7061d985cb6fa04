// ui/grid_cell/tests/cell_text_fit_test.cpp — shrinking a font to fit and
// placing a turned block of text in its cell.
#include "ui/grid_cell/cell_text_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

using model::HAlign;
using model::VAlign;

TEST(ShrinkFontToFit, ScalesBelowTheAvailableWidth) {
    toolkit::Context context;
    context.make_current();
    const CellFonts fonts;
    const FontId font{"cell", 12};
    const std::string_view text = "a text to shrink";
    const float w = measure_line(fonts, font, text).x;
    ASSERT_GT(w, 60);

    const std::optional<FontId> half = shrink_font_to_fit(fonts, text, font, w / 2);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->family, "cell");
    EXPECT_NEAR(half->size, 12 * 0.5f * 0.97f, 1e-4);
    EXPECT_LT(measure_line(fonts, *half, text).x, w / 2 + 1e-3f);

    EXPECT_FALSE(shrink_font_to_fit(fonts, text, font, w));  // already fits
    EXPECT_FALSE(shrink_font_to_fit(fonts, "", font, 0));
    // A space below one point counts as one, and the size never drops below 1.
    const std::optional<FontId> tiny = shrink_font_to_fit(fonts, text, font, 0.5f);
    ASSERT_TRUE(tiny);
    EXPECT_FLOAT_EQ(tiny->size, std::max(12 * 1 / w * 0.97f, 1.0f));
}

// The bounding box of a width × height block placed at `origin` and turned
// by `angle` about it.
ScreenRect turned_box(ImVec2 origin, float width, float height, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    ScreenRect b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const ImVec2 p :
         {ImVec2(0, 0), ImVec2(width, 0), ImVec2(0, height), ImVec2(width, height)}) {
        const float x = origin.x + p.x * c - p.y * s, y = origin.y + p.x * s + p.y * c;
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    return b;
}

TEST(RotatedTextOrigin, PlacesTheTurnedBlockAsAligned) {
    constexpr float pi = std::numbers::pi_v<float>;
    const ScreenRect cell{100, 50, 300, 250};
    const float w = 80, h = 14, inset = 2.5f;
    const struct {
        float angle;
        HAlign h;
        VAlign v;
        float indent;
        // Which edges must land where (NaN: not checked).
        float x0, x1, y0, y1;
    } cases[] = {
        // Rising text (counter-clockwise) sits on the bottom inset.
        {-pi / 4, HAlign::Left, VAlign::Bottom, 0, 102.5f, NAN, NAN, 247.5f},
        // Falling text hangs from the top inset even when bottom-aligned.
        {pi / 4, HAlign::Left, VAlign::Bottom, 0, 102.5f, NAN, 52.5f, NAN},
        {pi / 2, HAlign::Right, VAlign::Top, 18, NAN, 300 - 2.5f - 18, 52.5f, NAN},
        {0, HAlign::General, VAlign::Top, 9, 111.5f, NAN, 52.5f, NAN},
    };
    for (const auto& c : cases) {
        const ImVec2 o = rotated_text_origin(cell, w, h, c.angle, c.h, c.v, inset, c.indent);
        const ScreenRect b = turned_box(o, w, h, c.angle);
        if (!std::isnan(c.x0)) {
            EXPECT_NEAR(b.x0, c.x0, 1e-3) << c.angle;
        }
        if (!std::isnan(c.x1)) {
            EXPECT_NEAR(b.x1, c.x1, 1e-3) << c.angle;
        }
        if (!std::isnan(c.y0)) {
            EXPECT_NEAR(b.y0, c.y0, 1e-3) << c.angle;
        }
        if (!std::isnan(c.y1)) {
            EXPECT_NEAR(b.y1, c.y1, 1e-3) << c.angle;
        }
    }
    for (const HAlign centred : {HAlign::Center, HAlign::CenterAcross, HAlign::Distributed}) {
        const ImVec2 o =
            rotated_text_origin(cell, w, h, -pi / 3, centred, VAlign::Center, inset, 0);
        const ScreenRect b = turned_box(o, w, h, -pi / 3);
        EXPECT_NEAR((b.x0 + b.x1) / 2, 200, 1e-3);
        EXPECT_NEAR((b.y0 + b.y1) / 2, 150, 1e-3);
    }
}

}  // namespace
}  // namespace calvix::ui::grid
