// The page layout view's pages: the derived geometry (pages, printable
// areas, bands, the page under a point, numbers and header kinds), and the
// cache that composes pages lazily and previews a dragged margin.
#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/page_layout_geometry.h"
#include "ui/paper_view/page_view.h"

namespace calvix::ui::paper_view {
namespace {

// Pages 800 × 1000 pixels with a 20-pixel gap; 3 page rows of 40 rows and
// 2 page columns of 10 columns, the first two page rows and the first page
// column printed.
PageLayoutGeometry sample() {
    PageLayoutGeometry g;
    g.row_pages = {{0, 39}, {40, 79}, {80, 119}};
    g.col_pages = {{0, 9}, {10, 19}};
    g.page_width = 800;
    g.page_height = 1000;
    g.margins[kMarginLeft] = 50;
    g.margins[kMarginRight] = 60;
    g.margins[kMarginTop] = 70;
    g.margins[kMarginBottom] = 80;
    g.gap = 20;
    g.printed_rows = {0, 1};
    g.printed_cols = {0, 0};
    return g;
}

TEST(PageGeometry, PagesPrintableAreasAndBands) {
    const PageLayoutGeometry g = sample();
    EXPECT_EQ(page_rect(g, 1, 1), (SheetRect{840, 1040, 1640, 2040}));
    EXPECT_EQ(printable_rect(g, 1, 1), (SheetRect{890, 1110, 1580, 1960}));
    EXPECT_EQ(band_rect(g, 0, 0, false), (SheetRect{20, 20, 820, 90}));
    EXPECT_EQ(band_rect(g, 0, 0, true), (SheetRect{20, 940, 820, 1020}));
    // Margins wider than the page still leave a printable pixel.
    PageLayoutGeometry tight = g;
    tight.margins[kMarginLeft] = tight.margins[kMarginRight] = 500;
    const SheetRect p = printable_rect(tight, 0, 0);
    EXPECT_EQ(p.x1 - p.x0, 1);
}

TEST(PageGeometry, ThePageUnderAPoint) {
    const PageLayoutGeometry g = sample();
    struct Case {
        float x, y;
        PageHit hit;
    };
    const Case cases[] = {
        {20, 20, {0, 0, true}},        {819.9f, 100, {0, 0, true}},
        {820, 100, {0, 0, false}},  // the page's right edge is outside
        {835, 100, {0, 1, false}},  // past the gap's middle: the next column
        {900, 1500, {1, 1, true}},     {-100, -100, {0, 0, false}},
        {99999, 99999, {2, 1, false}},
    };
    for (const Case& c : cases) {
        const PageHit h = page_at(g, c.x, c.y);
        EXPECT_EQ(h.page_row, c.hit.page_row) << c.x << "," << c.y;
        EXPECT_EQ(h.page_col, c.hit.page_col) << c.x << "," << c.y;
        EXPECT_EQ(h.on_page, c.hit.on_page) << c.x << "," << c.y;
    }
}

TEST(PageGeometry, PagesAreNumberedDownThenAcrossAndOthersCountAsOne) {
    PageLayoutGeometry g = sample();
    g.printed_cols = {0, 1};
    EXPECT_EQ(page_number(g, 0, 0), 1u);
    EXPECT_EQ(page_number(g, 1, 0), 2u);
    EXPECT_EQ(page_number(g, 0, 1), 3u);
    EXPECT_EQ(page_number(g, 1, 1), 4u);
    EXPECT_EQ(page_number(g, 2, 1), 1u);  // outside the printed rows
    EXPECT_EQ(page_count(g), 4u);

    model::PrintSettings s;
    EXPECT_EQ(header_footer_kind(s, 1), HeaderFooterKind::Default);
    s.different_first = true;
    EXPECT_EQ(header_footer_kind(s, 1), HeaderFooterKind::First);
    EXPECT_EQ(header_footer_kind(s, 2), HeaderFooterKind::Default);
    s.different_odd_even = true;
    EXPECT_EQ(header_footer_kind(s, 2), HeaderFooterKind::Even);
    EXPECT_EQ(header_footer_kind(s, 3), HeaderFooterKind::Default);
}

// A composer that lays out pages of 50 rows × 10 columns as far as asked,
// and records what it was asked for.
struct FakeComposer {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    std::vector<float> left_margins;
    bool fail = false;

    PageComposer composer() {
        return [this](const model::Workbook& wb, std::size_t sheet, std::uint32_t rows,
                      std::uint32_t cols) -> GeometryPtr {
            calls.emplace_back(rows, cols);
            left_margins.push_back(wb.sheet(sheet).print->margins.left);
            if (fail) return nullptr;
            auto g = std::make_shared<PageLayoutGeometry>();
            for (std::uint32_t r = 0; r <= rows; r += 50) g->row_pages.emplace_back(r, r + 49);
            for (std::uint32_t c = 0; c <= cols; c += 10) g->col_pages.emplace_back(c, c + 9);
            g->page_width = 700;
            g->page_height = 1000;
            g->gap = 20;
            return g;
        };
    }
};

struct CacheFixture {
    engine::WorkbookPtr workbook = engine::make_workbook_ptr(model::Workbook());
    FakeComposer fake;
    PageGeometryCache cache;
    CacheFixture() { cache.composer = fake.composer(); }
};

TEST(PageGeometryCache, WithoutPageCompositionThereAreNoPages) {
    CacheFixture f;
    f.cache.composer = nullptr;
    EXPECT_EQ(f.cache.for_view(f.workbook, 0, 1000, 800, 0, 0), nullptr);
    f.cache.ensure(f.workbook, 0, 5000, 5);
    EXPECT_EQ(f.cache.kept(f.workbook, 0), nullptr);
}

TEST(PageGeometryCache, PagesAreComposedInBlocksAndOnlyWhenTheViewGoesBeyondThem) {
    CacheFixture f;
    // 800 points tall at 0.8 points per pixel: 1,000 pixels, rows of 20:
    // row 50 is the last visible one, so row 51 is needed, then 512.
    ASSERT_NE(f.cache.for_view(f.workbook, 0, 1000, 800, 0, 0), nullptr);
    EXPECT_EQ(f.fake.calls,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {512, 32}}));
    f.fake.calls.clear();
    // Scrolling within the composed pages composes nothing.
    EXPECT_NE(f.cache.for_view(f.workbook, 0, 1000, 800, 0, 4000), nullptr);
    EXPECT_TRUE(f.fake.calls.empty());
    // Beyond them: the next block.
    EXPECT_NE(f.cache.for_view(f.workbook, 0, 1000, 800, 0, 20000), nullptr);
    EXPECT_EQ(f.fake.calls, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1536, 32}}));
}

TEST(PageGeometryCache, ANewVersionOrAnotherSheetComposesAgain) {
    CacheFixture f;
    (void)f.cache.for_view(f.workbook, 0, 1000, 800, 0, 0);
    f.fake.calls.clear();
    engine::WorkbookPtr next = f.workbook;
    next.make_mut().sheet_mut(0).print.write().margins.left = 1;
    (void)f.cache.for_view(next, 0, 1000, 800, 0, 0);
    EXPECT_EQ(f.fake.calls.front(), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(f.cache.kept(f.workbook, 0), nullptr);
    EXPECT_NE(f.cache.kept(next, 0), nullptr);
}

TEST(PageGeometryCache, AScrollTargetFarBelowComposesSixtyFourRowsBeyondIt) {
    CacheFixture f;
    (void)f.cache.for_view(f.workbook, 0, 1000, 800, 0, 0);
    f.fake.calls.clear();
    f.cache.ensure(f.workbook, 0, 10, 3);  // already covered
    EXPECT_TRUE(f.fake.calls.empty());
    f.cache.ensure(f.workbook, 0, 100000, 3);
    EXPECT_EQ(f.fake.calls,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{100064, 39 + 8}}));
    // A failed composition keeps what was there.
    f.fake.fail = true;
    const GeometryPtr before = f.cache.kept(f.workbook, 0);
    f.cache.ensure(f.workbook, 0, 900000, 3);
    EXPECT_EQ(f.cache.kept(f.workbook, 0), before);
}

TEST(PageGeometryCache, AMarginDragPreviewsOnAPrivateCopyUntilItEnds) {
    CacheFixture f;
    const GeometryPtr pages = f.cache.for_view(f.workbook, 0, 1000, 800, 0, 0);
    f.fake.calls.clear();
    f.fake.left_margins.clear();
    // No drag, or a drag on another sheet: the pages themselves.
    EXPECT_EQ(f.cache.margin_preview(*f.workbook, 0, pages), pages);
    f.cache.drag = MarginDrag{1, 0, 0, nullptr, 0.7f, 1.5f, kMarginLeft};
    EXPECT_EQ(f.cache.margin_preview(*f.workbook, 0, pages), pages);
    // A drag here: composed with the dragged value, once per value.
    f.cache.drag->sheet = 0;
    const GeometryPtr preview = f.cache.margin_preview(*f.workbook, 0, pages);
    EXPECT_NE(preview, pages);
    EXPECT_EQ(f.cache.margin_preview(*f.workbook, 0, pages), preview);
    f.cache.drag->value = 2.0f;
    (void)f.cache.margin_preview(*f.workbook, 0, pages);
    EXPECT_EQ(f.fake.left_margins, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(f.fake.calls.front(),
              (std::pair<std::uint32_t, std::uint32_t>{pages->row_pages.back().second,
                                                       pages->col_pages.back().second}));
    // The document's version is untouched; the drag's end shows the pages.
    EXPECT_EQ(f.workbook->sheet(0).print->margins.left, 0.7f);
    f.cache.drag.reset();
    EXPECT_EQ(f.cache.margin_preview(*f.workbook, 0, pages), pages);
}

}  // namespace
}  // namespace calvix::ui::paper_view

namespace calvix::ui::paper_view {
namespace {

TEST(PageView, HeaderAndFooterSectionsSplitTheTextSpanInThirds) {
    PageLayoutGeometry g;
    g.row_pages = {{0, 39}};
    g.col_pages = {{0, 9}};
    g.page_width = 800;
    g.page_height = 1000;
    g.margins[kMarginTop] = 100;
    g.margins[kMarginBottom] = 60;
    g.gap = 20;
    g.hf_inset_left = 50;
    g.hf_inset_right = 50;
    PageView view;
    view.zoom = 0.5f;
    view.scroll = ImVec2(20, 20);
    view.cells = {100, 50, 900, 650};
    // Header band 20 .. 120 pixels, inset 3 points = 6 pixels: 26 .. 114.
    const auto header = header_footer_section_rects(view, g, 0, 0, false);
    EXPECT_EQ(header[0], (grid::ScreenRect{125, 53, 125 + 350 / 3.0f, 97}));
    EXPECT_FLOAT_EQ(header[2].x1, 100 + 0.5f * (770 - 20));
    // Footer band 960 .. 1020: 966 .. 1014.
    const auto footer = header_footer_section_rects(view, g, 0, 0, true);
    EXPECT_FLOAT_EQ(footer[1].y0, 50 + 0.5f * (966 - 20));
    EXPECT_FLOAT_EQ(footer[1].y1, 50 + 0.5f * (1014 - 20));
    // Insets wider than the page leave a span of 3 pixels.
    g.hf_inset_left = g.hf_inset_right = 600;
    const auto narrow = header_footer_section_rects(view, g, 0, 0, false);
    EXPECT_FLOAT_EQ(narrow[2].x1 - narrow[0].x0, 1.5f);
}

}  // namespace
}  // namespace calvix::ui::paper_view
