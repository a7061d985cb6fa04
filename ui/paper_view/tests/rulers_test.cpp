// The rulers: drawn only where the view left them room, with the strips,
// the page and printable bands, the tick colour, the margin markers and the
// edge lines in the theme's ruler colours.
#include "ui/paper_view/rulers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::paper_view {
namespace {

PageLayoutGeometry letter_pages() {
    // Letter at 100 %: 816 × 1056 pixels, margins 0.7/0.7/0.75/0.75/0.3/0.3
    // inches at 96 pixels an inch.
    PageLayoutGeometry g;
    g.row_pages = {{0, 45}, {46, 91}};
    g.col_pages = {{0, 9}, {10, 19}};
    g.page_width = 816;
    g.page_height = 1056;
    const float m[6] = {67.2f, 67.2f, 72, 72, 28.8f, 28.8f};
    std::copy(m, m + 6, g.margins);
    g.gap = 20;
    return g;
}

// The vertex colours painted by the rulers for a grid area of 800 × 600 at
// (0, 0) whose view starts `room` points below and right of it.
std::vector<ImU32> ruler_colours(float room, const theme::Palette& palette) {
    test::BarFixture f;
    std::vector<ImU32> colours;
    f.draw = [&] {
        const grid::ScreenRect area{0, 0, 800, 600};
        PageView view;
        view.rect = {room, room, 800, 600};
        view.cells = view.rect;
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const int before = painter.VtxBuffer.Size;
        paint_rulers(painter, area, view, letter_pages(), palette, 0);
        for (int i = before; i < painter.VtxBuffer.Size; ++i)
            colours.push_back(painter.VtxBuffer[i].col);
    };
    f.frame();
    return colours;
}

TEST(Rulers, NothingIsDrawnWithoutRoomForThem) {
    EXPECT_TRUE(ruler_colours(0, theme::Palette::light()).empty());
    EXPECT_TRUE(ruler_colours(17, theme::Palette::light()).empty());
}

TEST(Rulers, TheStripsBandsTicksMarkersAndEdgesTakeTheThemesColours) {
    for (const theme::Palette& p : {theme::Palette::light(), theme::Palette::dark_set()}) {
        const std::vector<ImU32> colours = ruler_colours(18, p);
        const auto has = [&](theme::Color c) {
            return std::find(colours.begin(), colours.end(), c.packed()) != colours.end();
        };
        const theme::Color tick{static_cast<std::uint8_t>(p.grey_strong.r * 0.6f + 0.5f),
                                static_cast<std::uint8_t>(p.grey_strong.g * 0.6f + 0.5f),
                                static_cast<std::uint8_t>(p.grey_strong.b * 0.6f + 0.5f), 153};
        EXPECT_TRUE(has(p.background)) << p.dark;       // the strips
        EXPECT_TRUE(has(p.line_alt)) << p.dark;         // the page bands
        EXPECT_TRUE(has(p.background_soft)) << p.dark;  // the printable bands
        EXPECT_TRUE(has(p.grey_strong)) << p.dark;      // labels and markers
        EXPECT_TRUE(has(tick)) << p.dark;
        EXPECT_TRUE(has(p.line)) << p.dark;  // the edge lines
    }
}

}  // namespace
}  // namespace calvix::ui::paper_view
