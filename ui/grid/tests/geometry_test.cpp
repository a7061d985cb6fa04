// Grid geometry: positions, lookups, headings and frozen panes.
#include "ui/grid/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/limits.h"
#include "model/sheet.h"
#include "ui/grid/scrolling.h"

namespace calvix::ui::grid {
namespace {

const ScreenRect kRect{0, 0, 1000, 800};

model::Sheet sheet_with(std::uint16_t zoom = 100) {
    model::Sheet s("Sheet1");
    s.zoom = zoom;
    return s;
}

TEST(GridGeometryTest, NewSheetAtActualSize) {
    const model::Sheet s = sheet_with();
    const GridGeometry g = GridGeometry::for_sheet(s, kRect, 0, 0);
    EXPECT_FLOAT_EQ(g.zoom, 0.8f);
    EXPECT_FLOAT_EQ(g.col_header_height, 21.0f);
    EXPECT_FLOAT_EQ(g.row_header_width, 28.0f);
    const ScreenRect a1 = cell_screen_rect(g, s, 0, 0);
    EXPECT_FLOAT_EQ(a1.width(), 51.2f);
    EXPECT_FLOAT_EQ(a1.height(), 16.0f);
    EXPECT_FLOAT_EQ(a1.x0, 28.0f);
    EXPECT_FLOAT_EQ(a1.y0, 21.0f);
    // Without stored properties an offset is index × default size, and the
    // middle of the fourth column maps to column 3.
    EXPECT_DOUBLE_EQ(g.col_axis->offset_of(7), 7 * 64.0);
    EXPECT_EQ(g.col_at(g.cells.x0 + 3.5f * 64.0f * g.zoom), 3u);
    // Outside the cells: column 0 left of them, the last row far below.
    EXPECT_EQ(g.col_at(5.0f), 0u);
    EXPECT_EQ(g.row_at(1e12f), kLastRow);
    EXPECT_EQ(g.col_at(1e12f), kLastCol);
}

// Heading sizes by zoom and by the last visible row's digits.
TEST(GridGeometryTest, HeadingSizes) {
    struct Case {
        std::uint16_t zoom;
        float scroll_y;
        float row_header;
        float col_header;
        float zoom_factor;
    };
    const std::vector<Case> cases{
        {100, 0, 28, 21, 0.8f},
        // The last visible row (with the look-ahead) is row 12,345 or so:
        // five digits.
        {100, 12300 * 20.0f, 49, 21, 0.8f},
        {50, 0, 21, 16, 0.4f},
        {50, 12300 * 20.0f, 37, 16, 0.4f},
        // 5 % behaves as 10 %: 7,700 pixels show, reaching row 385.
        {5, 0, 26, 16, 0.08f},
        {400, 0, 112, 84, 3.2f},
        {1000, 0, 112, 84, 3.2f},
    };
    for (const Case& c : cases) {
        const model::Sheet s = sheet_with(c.zoom);
        const ScreenRect rect{0, 0, 1000, 600};
        const GridGeometry g = GridGeometry::for_sheet(s, rect, 0, c.scroll_y);
        EXPECT_FLOAT_EQ(g.row_header_width, c.row_header) << c.zoom << " " << c.scroll_y;
        EXPECT_FLOAT_EQ(g.col_header_height, c.col_header) << c.zoom;
        EXPECT_FLOAT_EQ(g.zoom, c.zoom_factor) << c.zoom;
    }
}

TEST(GridGeometryTest, HiddenColumnTakesNoSpace) {
    model::Sheet s = sheet_with();
    s.cols.write()[2].hidden = true;
    const GridGeometry g = GridGeometry::for_sheet(s, kRect, 0, 0);
    EXPECT_FLOAT_EQ(g.col_x(3), g.col_x(2));
    for (float x = g.cells.x0; x < g.col_x(6); x += 0.25f) EXPECT_NE(g.col_at(x), 2u) << x;
}

TEST(GridGeometryTest, FrozenColumnsAndRows) {
    model::Sheet s = sheet_with();
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{3, 2};  // 3 rows, 2 columns
    const float scroll_x = 64 * 10 + 20;                       // into column 12 by 20 pixels
    const GridGeometry g = GridGeometry::for_sheet(s, kRect, scroll_x, 0);
    EXPECT_FLOAT_EQ(g.frozen_width, 2 * 51.2f);
    EXPECT_FLOAT_EQ(g.frozen_height, 3 * 16.0f);
    const float split = g.cells.x0 + g.frozen_width;
    // Over the frozen part nothing scrolls.
    EXPECT_EQ(g.col_at(g.cells.x0 + 60), 1u);
    EXPECT_FLOAT_EQ(g.col_x(1), g.cells.x0 + 51.2f);
    // Just right of the split: the first scrolled column at the offset.
    EXPECT_EQ(g.col_at(split + 0.5f), 12u);
    // Column 12 starts 20 pixels under the frozen part, yet is not hidden
    // by it; column 11 ends at the split and is.
    EXPECT_LT(g.col_x(12), split);
    EXPECT_FALSE(g.hidden_by_frozen_panes(s, 5, 12));
    EXPECT_TRUE(g.hidden_by_frozen_panes(s, 5, 11));
    EXPECT_FALSE(g.hidden_by_frozen_panes(s, 5, 1));

    const std::vector<ScreenRect> clips = g.pane_clips(RangeRef{{0, 0}, {10, 10}});
    ASSERT_EQ(clips.size(), 4u);
    const float split_y = g.cells.y0 + g.frozen_height;
    EXPECT_EQ(clips[0], (rect_of(rect_min(g.cells), ImVec2(split, split_y))));
    EXPECT_EQ(clips[1], (rect_of(ImVec2(split, g.cells.y0), ImVec2(g.cells.x1, split_y))));
    EXPECT_EQ(clips[2], (rect_of(ImVec2(g.cells.x0, split_y), ImVec2(split, g.cells.y1))));
    EXPECT_EQ(clips[3], (rect_of(ImVec2(split, split_y), rect_max(g.cells))));
    EXPECT_EQ(g.pane_clips(RangeRef{{5, 5}, {6, 6}}).size(), 1u);
}

TEST(GridGeometryTest, NoFrozenPanesGiveOneClip) {
    const model::Sheet s = sheet_with();
    const GridGeometry g = GridGeometry::for_sheet(s, kRect, 0, 0);
    const auto clips = g.pane_clips(RangeRef{{0, 0}, {3, 3}});
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], g.cells);
}

TEST(GridGeometryTest, OutlineGutters) {
    struct Case {
        bool headings;
        std::uint8_t row_level;
        float col_gutter;
        float row_gutter;
    };
    // u = 15 at 100 %; a gutter is u × (levels + 1) + 3.
    const std::vector<Case> cases{
        {true, 0, 0, 0},
        {true, 2, 0, 48},
        // Headings hidden and rows grouped: the column gutter still holds
        // the level buttons.
        {false, 1, 18, 33},
    };
    for (const Case& c : cases) {
        model::Sheet s = sheet_with();
        s.show_headings = c.headings;
        if (c.row_level > 0) s.rows.write()[4].outline = c.row_level;
        const GridGeometry g = GridGeometry::for_sheet(s, kRect, 0, 0);
        EXPECT_FLOAT_EQ(g.col_gutter_height, c.col_gutter) << int(c.row_level);
        EXPECT_FLOAT_EQ(g.row_gutter_width, c.row_gutter) << int(c.row_level);
        EXPECT_FLOAT_EQ(g.cells.x0, c.row_gutter + g.row_header_width);
    }
}

TEST(GridGeometryTest, DeepRowsStayExact) {
    model::Sheet s = sheet_with();
    s.rows.write()[1000].size = 40.0f;
    const double top = s.row_top(1000000);
    const GridGeometry g = GridGeometry::for_sheet(s, kRect, 0, static_cast<float>(top));
    EXPECT_EQ(g.row_at(g.cells.y0 + 1), 1000000u);
    EXPECT_NEAR(g.row_y(1000000), g.cells.y0, 1.0);
    EXPECT_EQ(g.row_at(g.row_y(1000001) + 1), 1000001u);
}

// Two page columns of columns 0-4 and 5-9 and two page rows of rows 0-9 and
// 10-19; pages 400 × 300 with a 40-pixel left and a 30-pixel top margin,
// 10 apart, composed at 50 %.
PageLayoutPtr two_by_two(const model::Sheet& s) {
    auto g = std::make_shared<engine::PageLayoutGeometry>();
    g->col_pages = {{0, 4}, {5, 9}};
    g->row_pages = {{0, 9}, {10, 19}};
    g->cols = model::axis_offsets(*s.cols, s.default_col_width, kLastCol + 1);
    g->rows = model::axis_offsets(*s.rows, s.default_row_height, kLastRow + 1);
    g->page_width = 400;
    g->page_height = 300;
    g->margins[engine::kMarginLeft] = 40;
    g->margins[engine::kMarginTop] = 30;
    g->gap = 10;
    g->print_scale = 0.5f;
    return g;
}

TEST(GridGeometryTest, PageLayoutPositionsAndHitsGoThroughThePages) {
    model::Sheet s = sheet_with();
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{2, 2};
    const PageLayoutPtr pages = two_by_two(s);
    const GridGeometry g = GridGeometry::for_page_layout(s, kRect, 100, 50, pages);
    // The print scale joins the zoom; the view has no frozen panes.
    EXPECT_FLOAT_EQ(g.zoom, 0.4f);
    EXPECT_EQ(g.frozen_rows, 0u);
    EXPECT_EQ(g.frozen_cols, 0u);
    EXPECT_FLOAT_EQ(g.frozen_width, 0.0f);
    // Column 5 starts the second page column: 10 + 410 + 40 pixels in.
    EXPECT_FLOAT_EQ(g.col_x(5), g.cells.x0 + (460 - 100) * 0.4f);
    EXPECT_FLOAT_EQ(g.col_x(1), g.cells.x0 + (10 + 40 + 64 - 100) * 0.4f);
    // Row 10 starts the second page row: 10 + 310 + 30.
    EXPECT_FLOAT_EQ(g.row_y(10), g.cells.y0 + (350 - 50) * 0.4f);
    struct Case {
        float page_x;  // sheet pixels on the pages
        std::uint32_t col;
    };
    const Case cases[] = {
        {460 + 1, 5},   // just inside column 5
        {460 + 64, 6},  // column 6's left edge
        {440, 5},       // the second page's left margin: its first column
        {412, 4},       // the first half of the gap: the first page's last column
        {0, 0},         // the gap before the first page
    };
    for (const Case& c : cases) {
        const float x = g.cells.x0 + (c.page_x - 100) * 0.4f;
        EXPECT_EQ(g.col_at(x), c.col) << c.page_x;
        EXPECT_EQ(g.cell_at(x, g.row_y(10) + 1).col, c.col) << c.page_x;
    }
    EXPECT_EQ(g.row_at(g.row_y(10) + 1), 10u);
    // A cell's rectangle starts at its page position and keeps its size.
    const ScreenRect r = cell_screen_rect(g, s, 10, 5);
    EXPECT_FLOAT_EQ(r.x0, g.col_x(5));
    EXPECT_FLOAT_EQ(r.width(), 64 * 0.4f);
}

TEST(GridGeometryTest, BuildAsksForPagesOfThePageRectsCellArea) {
    const model::Sheet s = sheet_with();
    const ScreenRect grid{0, 0, 1000, 800};
    const ScreenRect page{18, 18, 1000, 800};
    std::vector<std::array<float, 4>> asked;
    PageLayoutPtr answer = two_by_two(s);
    const PageSource source = [&](float w, float h, float x, float y) {
        asked.push_back({w, h, x, y});
        return answer;
    };
    const GridGeometry g = GridGeometry::build(true, s, grid, page, source, 30, 40);
    ASSERT_EQ(asked.size(), 1u);
    const GridGeometry provisional = GridGeometry::for_sheet(s, page, 30, 40);
    EXPECT_FLOAT_EQ(asked[0][0], provisional.cells.width());
    EXPECT_FLOAT_EQ(asked[0][1], provisional.cells.height());
    EXPECT_FLOAT_EQ(asked[0][2], 30);
    EXPECT_FLOAT_EQ(asked[0][3], 40);
    EXPECT_EQ(g.page_layout, answer);
    EXPECT_EQ(g.rect, page);

    // The normal view never asks; without pages the page layout view falls
    // back to the normal grid over the whole grid rectangle.
    const GridGeometry normal = GridGeometry::build(false, s, grid, page, source, 30, 40);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(normal.page_layout);
    answer = nullptr;
    const GridGeometry fallback = GridGeometry::build(true, s, grid, page, source, 30, 40);
    EXPECT_FALSE(fallback.page_layout);
    EXPECT_EQ(fallback.rect, grid);
    EXPECT_FLOAT_EQ(fallback.zoom, 0.8f);
}

TEST(GridGeometryTest, ThePagesBoundTheScrollOfThePageLayoutView) {
    const model::Sheet s = sheet_with();
    auto pages = std::make_shared<engine::PageLayoutGeometry>(*two_by_two(s));
    const GridGeometry g = GridGeometry::for_page_layout(s, kRect, 0, 0, pages);
    // The last page and its gap reach the far edge of the cell area.
    const ImVec2 top = max_scroll(g);
    EXPECT_FLOAT_EQ(top.x, std::max(10 + 2 * 410 - g.cells.width() / 0.4f, 0.0f));
    EXPECT_FLOAT_EQ(top.y, std::max(10 + 2 * 310 - g.cells.height() / 0.4f, 0.0f));
    // A tiny window scrolls to the end of the pages; an axis without pages
    // is left unbounded by them.
    const GridGeometry small =
        GridGeometry::for_page_layout(s, ScreenRect{0, 0, 200, 150}, 0, 0, pages);
    EXPECT_FLOAT_EQ(max_scroll(small).x, 10 + 2 * 410 - small.cells.width() / 0.4f);
    pages->row_pages.clear();
    const GridGeometry none = GridGeometry::for_page_layout(s, kRect, 0, 0, pages);
    EXPECT_FLOAT_EQ(max_scroll(none).y, 1e9f);
}

// Going to the sheet's last cell shows it whole, whatever the window: a
// pane shorter than 40 rows (narrower than 20 columns) scrolls past the
// usual limit, and a tall one keeps it.
TEST(GridGeometryTest, TheLastCellScrollsWhollyIntoView) {
    struct Case {
        ScreenRect rect;
        std::uint16_t zoom;
        std::uint32_t frozen;
    };
    const Case cases[] = {
        {kRect, 100, 0},
        {ScreenRect{0, 0, 1440, 700}, 100, 0},
        {ScreenRect{0, 0, 200, 150}, 100, 0},
        {ScreenRect{0, 0, 300, 250}, 250, 0},
        {ScreenRect{0, 0, 600, 400}, 100, 3},
    };
    const CellRef last{kLastRow, kLastCol};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.width() << "x" << c.rect.height() << " at "
                                          << c.zoom << "% frozen " << c.frozen);
        model::Sheet s = sheet_with(c.zoom);
        if (c.frozen) s.freeze = std::pair{c.frozen, c.frozen};
        const GridGeometry start = GridGeometry::for_sheet(s, c.rect, 0, 0);
        const auto at = [&](ImVec2 offset) {
            return GridGeometry::for_sheet(s, c.rect, offset.x, offset.y);
        };
        const ImVec2 to = reveal_scroll(at, s, last, std::nullopt, ImVec2(0, 0));
        const GridGeometry there = GridGeometry::for_sheet(s, c.rect, to.x, to.y);
        const ScreenRect cell = cell_screen_rect(there, s, last.row, last.col);
        EXPECT_LE(cell.y1, there.cells.y1);
        EXPECT_LE(cell.x1, there.cells.x1);
        EXPECT_GE(cell.y0, there.cells.y0 + there.frozen_height);
        EXPECT_GE(cell.x0, there.cells.x0 + there.frozen_width);
        // The usual limit still holds as the least: row 1,048,536 and column
        // 16,364 may reach the top-left.
        const ImVec2 top = max_scroll(start);
        EXPECT_GE(top.y + 0.01, start.row_offset(kLastTopRow) - start.row_offset(c.frozen));
        EXPECT_GE(top.x + 0.01, start.col_offset(kLastLeftCol) - start.col_offset(c.frozen));
    }
}

}  // namespace
}  // namespace calvix::ui::grid
