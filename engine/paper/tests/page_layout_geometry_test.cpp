// engine/paper/tests/page_layout_geometry_test.cpp — the page layout view's
// paper: page sizes and gaps, pages from A1, positions and hit tests of rows
// and columns, and how far the pages reach.
#include "engine/paper/page_layout_geometry.h"

#include <gtest/gtest.h>

#include "model/cells/cell.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

struct PaperBook {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    PageLayoutGeometry geometry(std::uint32_t rows = 200, std::uint32_t cols = 30) {
        auto g = page_layout_geometry(wb, 0, rows, cols);
        EXPECT_TRUE(g.has_value());
        return g ? std::move(*g) : PageLayoutGeometry{};
    }
};

TEST(PageLayoutGeometry, LetterPagesAtFullAndHalfScale) {
    PaperBook b;
    PageLayoutGeometry g = b.geometry();
    EXPECT_FLOAT_EQ(g.page_width, 816);
    EXPECT_FLOAT_EQ(g.page_height, 1'056);
    EXPECT_FLOAT_EQ(g.margins[kMarginLeft], 67.2f);
    EXPECT_FLOAT_EQ(g.gap, 14);
    b.sheet().print.write().scale = 50;
    g = b.geometry();
    EXPECT_FLOAT_EQ(g.page_width, 1'632);
    EXPECT_FLOAT_EQ(g.page_height, 2'112);
    EXPECT_FLOAT_EQ(g.gap, 28);
    EXPECT_FALSE(page_layout_geometry(b.wb, 3, 0, 0));
}

// Margins are held in single precision, so positions agree to 1e-4 pixel.
TEST(PageLayoutGeometry, PositionsAndHitsAcrossPagesAndGaps) {
    PaperBook b;
    const PageLayoutGeometry g = b.geometry();
    ASSERT_GE(g.col_pages.size(), 2u);
    const std::uint32_t second_first = g.col_pages[1].first;
    // Page 2's first column starts past its left margin.
    EXPECT_NEAR(g.col_x(second_first), 14 + 830 + 67.2, 1e-4);
    EXPECT_NEAR(g.col_x(1), 14 + 67.2 + 64, 1e-4);
    // The middle of the gap between pages 1 and 2 belongs to page 2.
    const double gap_middle = 14 + 816 + 7;
    EXPECT_EQ(g.col_at(gap_middle), second_first);
    EXPECT_EQ(g.col_at(gap_middle - 0.5), g.col_pages[0].second);
    EXPECT_FALSE(g.cell_at(gap_middle, 200));
    // The top margin gives the first row and no cell.
    EXPECT_EQ(g.row_at(14 + 10), 0u);
    EXPECT_FALSE(g.cell_at(200, 14 + 10));
    EXPECT_TRUE(g.cell_at(14 + 67.2 + 1, 14 + 72 + 1));
    for (std::uint32_t c = 0; c < 20; ++c) EXPECT_EQ(g.col_at(g.col_x(c) + 1), c) << c;
    for (std::uint32_t r = 0; r < 150; ++r) EXPECT_EQ(g.row_at(g.row_y(r) + 1), r) << r;
}

TEST(PageLayoutGeometry, PrintAreaMarksItsPagesWhilePagesStartAtA1) {
    PaperBook b;
    b.sheet().print.write().print_area = RangeRef{{4, 2}, {9, 3}};
    const PageLayoutGeometry g = b.geometry(300, 40);
    EXPECT_EQ(g.row_pages.front().first, 0u);
    EXPECT_EQ(g.col_pages.front().first, 0u);
    EXPECT_EQ(g.printed_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(g.printed_cols, (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
}

TEST(PageLayoutGeometry, ReachAndTheSheetsEnd) {
    PaperBook b;
    PageLayoutGeometry g = b.geometry(5'000, 10);
    EXPECT_GE(g.row_pages.back().second, 5'000u);
    EXPECT_FALSE(g.rows_complete);
    g = b.geometry(2'000'000, 10);
    EXPECT_EQ(g.row_pages.back().second, 1'048'575u);
    EXPECT_TRUE(g.rows_complete);
    EXPECT_GT(g.row_pages.size(), 2'000u) << "the view is not cut at a print job's pages";
}

TEST(PageLayoutGeometry, InsetsAndHiddenColumns) {
    PaperBook b;
    auto& p = b.sheet().print.write();
    p.hf_align_with_margins = false;
    p.paper = "Foolscap";
    PageLayoutGeometry g = b.geometry();
    EXPECT_FLOAT_EQ(g.hf_inset_left, 50.4f / 0.75f);
    p.hf_align_with_margins = true;
    g = b.geometry();
    EXPECT_FLOAT_EQ(g.hf_inset_left, g.margins[kMarginLeft]);
    // A column hidden at the start of a page: the next one starts at the margin.
    b.sheet().cols.write()[0].hidden = true;
    g = b.geometry();
    EXPECT_NEAR(g.col_x(1), 14 + 67.2, 1e-4);
    EXPECT_EQ(g.col_at(14 + 67.2 + 1), 1u);
}

// The hit tests read each page's first-line offset from the kept table;
// dropping it must change no answer, on a sheet whose rows vary in height,
// hide and break by hand.
TEST(PageLayoutGeometry, KeptPageOffsetsGiveTheComputedAnswers) {
    PaperBook b;
    auto& rows = b.sheet().rows.write();
    for (std::uint32_t r = 3; r < 400; r += 7) rows[r].size = 5 + static_cast<float>(r % 50);
    for (std::uint32_t r = 40; r < 400; r += 13) rows[r].hidden = true;
    b.sheet().cols.write()[2].size = 150;
    b.sheet().print.write().row_breaks = {17, 18, 120};
    const PageLayoutGeometry kept = b.geometry(400, 40);
    ASSERT_EQ(kept.row_page_offsets.size(), kept.row_pages.size() + 1);
    ASSERT_EQ(kept.col_page_offsets.size(), kept.col_pages.size() + 1);
    PageLayoutGeometry bare = kept;
    bare.row_page_offsets.clear();
    bare.col_page_offsets.clear();
    const double height = kept.row_y(399) + 200, width = kept.col_x(39) + 200;
    for (double y = 0; y < height; y += 3.7) {
        ASSERT_EQ(kept.row_at(y), bare.row_at(y)) << y;
        for (double x = 0; x < width; x += 97.3) ASSERT_EQ(kept.cell_at(x, y), bare.cell_at(x, y));
    }
    for (double x = 0; x < width; x += 1.9) ASSERT_EQ(kept.col_at(x), bare.col_at(x)) << x;
    for (std::uint32_t r = 0; r < 400; ++r) ASSERT_EQ(kept.row_y(r), bare.row_y(r)) << r;
}

}  // namespace
}  // namespace calvix::engine
