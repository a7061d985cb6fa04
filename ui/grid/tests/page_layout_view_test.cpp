// The page layout view run headless and read back from the draw data: the
// rulers' strips and the pages on the grey background, the washed empty
// pages and the cap on pages painted with cells, the printed header, the
// hint and outlines of an empty band under the pointer, and the header and
// footer editor opened by a click, typed into and committed.
#include "ui/grid/page_layout_view.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/page_layout_geometry.h"
#include "ui/theme/palette.h"

namespace calvix::ui::grid::test {
namespace {

constexpr unsigned kViewBackground = 0xDEDEDE;
constexpr unsigned kWash = 0xBFBFBF;  // white at 75 %, alpha included

struct PageFixture : GridFixture {
    PageFixture() {
        run("view.pageLayout");
        frames(2);
    }
    unsigned at(ImVec2 p) { return rgb_at(last_draw, p); }
    ScreenRect screen(const paper_view::SheetRect& r) {
        const paper_view::PageView v = page_view_of(geometry());
        return {v.screen_x(r.x0), v.screen_y(r.y0), v.screen_x(r.x1), v.screen_y(r.y1)};
    }
    const engine::PageLayoutGeometry& pages() { return *geometry().page_layout; }
    // Whether any probe inside `r` sees a colour other than white or the
    // gridlines'.
    bool has_ink(const ScreenRect& r) {
        for (float y = r.y0 + 1; y < r.y1 - 1; y += 1)
            for (float x = r.x0 + 1; x < r.x1 - 1; x += 0.5f)
                if (const unsigned c = at(ImVec2(x, y)); c != 0xFFFFFF && c != 0xE1E1E1)
                    return true;
        return false;
    }
    std::array<ScreenRect, 3> sections(bool footer) {
        return paper_view::header_footer_section_rects(page_view_of(geometry()), pages(), 0, 0,
                                                       footer);
    }
};

TEST(PageLayoutView, PagesOnTheViewBackgroundBesideTheRulers) {
    PageFixture f;
    f.select("E5");
    f.run("cell.set", Json{{"cell", "B2"}, {"value", "text"}});
    f.frame();
    const GridGeometry& g = f.geometry();
    ASSERT_TRUE(g.page_layout);
    ASSERT_TRUE(f.state().grid_rect.has_value());
    const ScreenRect grid = *f.state().grid_rect;
    EXPECT_FLOAT_EQ(g.rect.y0, grid.y0 + 18);
    EXPECT_FLOAT_EQ(g.rect.x0, grid.x0 + 18);
    EXPECT_EQ(g.frozen_rows, 0u);

    const ScreenRect page = f.screen(paper_view::page_rect(f.pages(), 0, 0));
    const ScreenRect printable = f.screen(paper_view::printable_rect(f.pages(), 0, 0));
    const float y = page.y0 + 100;
    EXPECT_EQ(f.at(ImVec2(page.x0 - 3, y)), kViewBackground);
    EXPECT_EQ(f.at(ImVec2(page.x0 + 3, y)), 0xFFFFFFu);
    EXPECT_EQ(f.at(ImVec2(page.x0 + 50, page.y0 - 3)), kViewBackground);
    // B2 sits on the page where its page position puts it, inside the
    // printable area, and shows its text.
    const ScreenRect b2 = cell_screen_rect(g, f.sheet(), 1, 1);
    EXPECT_FLOAT_EQ(b2.x0,
                    g.cells.x0 + static_cast<float>(f.pages().col_x(1) - g.scroll.x) * g.zoom);
    EXPECT_GE(b2.x0, printable.x0);
    EXPECT_GE(b2.y0, printable.y0);
    EXPECT_TRUE(f.has_ink(b2));
    // A click on B2 selects it through the pages' hit test.
    f.click(ImVec2((b2.x0 + b2.x1) / 2, (b2.y0 + b2.y1) / 2));
    EXPECT_EQ(f.active_cell(), "B2");

    // Without rulers the pages take the whole grid rectangle.
    f.run("view.ruler");
    f.frames(2);
    EXPECT_FLOAT_EQ(f.geometry().rect.y0, grid.y0);
    EXPECT_FLOAT_EQ(f.geometry().rect.x0, grid.x0);
    // The normal view has no pages.
    f.run("view.normal");
    f.frames(2);
    EXPECT_FALSE(f.geometry().page_layout);
}

TEST(PageLayoutView, ThePrintedHeaderAndTheHintOfAnEmptyBand) {
    PageFixture f;
    f.run("view.zoom", Json{{"percent", 50}});
    f.run("pageLayout.headerFooter", Json{{"header", "&CHello"}});
    f.frames(2);
    const auto header = f.sections(false);
    const auto footer = f.sections(true);
    ASSERT_LT(footer[1].y1, f.geometry().cells.y1) << "the footer must be in view";
    EXPECT_TRUE(f.has_ink(header[1]));
    EXPECT_FALSE(f.has_ink(header[0]));
    // The empty footer shows nothing until the pointer is over it.
    EXPECT_FALSE(f.has_ink(footer[1]));
    const ImVec2 over((footer[0].x0 + footer[0].x1) / 2, (footer[0].y0 + footer[0].y1) / 2);
    f.frame({toolkit::PointerMoved{over.x, over.y}});
    f.frame();
    EXPECT_EQ(f.at(ImVec2(footer[0].x0 + 0.5f, over.y)), 0xB9B9B9u);
    bool hint = false;
    for (float x = footer[1].x0; x < footer[1].x1 && !hint; x += 0.5f)
        for (float y = footer[1].y0; y < footer[1].y1 && !hint; y += 0.5f)
            hint = f.at(ImVec2(x, y)) == 0x787878u;
    EXPECT_TRUE(hint);
}

TEST(PageLayoutView, TheEditorOpensOnAClickTakesTypingAndCommits) {
    PageFixture f;
    f.run("view.zoom", Json{{"percent", 50}});
    f.run("pageLayout.headerFooter", Json{{"header", "&LLeft&CHello"}});
    f.frames(2);
    const auto header = f.sections(false);
    f.click(ImVec2((header[1].x0 + header[1].x1) / 2, (header[1].y0 + header[1].y1) / 2));
    const auto& editor = paper_view::paper_view_state(f.context).editor;
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(editor->section, 1u);
    EXPECT_FALSE(editor->footer);
    f.frame();
    // The active section is outlined in the accent colour; the others show
    // their text in white boxes.
    EXPECT_EQ(f.at(ImVec2(header[1].x0 + 0.75f, (header[1].y0 + header[1].y1) / 2)), 0x107C41u);
    EXPECT_TRUE(f.has_ink(header[0]));
    f.frame({toolkit::TextEvent{"!"}});
    f.settle();
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(editor->sections[1], "Hello!");
    EXPECT_EQ(editor->caret, 6u);
    EXPECT_FALSE(f.app.cell_edit) << "the typing went to the grid as well";
    // Nothing reaches the sheet before the commit; a click on a cell commits.
    EXPECT_EQ(f.sheet().print->header, "&LLeft&CHello");
    const ScreenRect e10 = cell_screen_rect(f.geometry(), f.sheet(), 9, 4);
    f.click(ImVec2((e10.x0 + e10.x1) / 2, (e10.y0 + e10.y1) / 2));
    EXPECT_FALSE(editor.has_value());
    EXPECT_EQ(f.sheet().print->header, "&LLeft&CHello!");
}

// Pages 100 pixels square with 10-pixel margins and gaps, one column and
// four rows each, only the first of them printed.
std::shared_ptr<const engine::PageLayoutGeometry> small_pages(const model::Sheet& sheet) {
    auto g = std::make_shared<engine::PageLayoutGeometry>();
    for (std::uint32_t i = 0; i < 40; ++i) {
        g->row_pages.push_back({4 * i, 4 * i + 3});
        g->col_pages.push_back({i, i});
    }
    g->rows = model::axis_offsets(*sheet.rows, sheet.default_row_height, 1'048'576);
    g->cols = model::axis_offsets(*sheet.cols, sheet.default_col_width, 16'384);
    g->page_width = g->page_height = 100;
    for (float& m : g->margins) m = 10;
    g->gap = 10;
    return g;
}

TEST(PageLayoutView, CellsOnTheFirst96PagesAndEmptyPagesWashed) {
    ui::test::BarFixture f;
    std::vector<GridQuadrant> quadrants;
    GridGeometry g;
    f.draw = [&] {
        auto doc = f.app.engine->active_document();
        const model::Workbook& wb = (*doc)->workbook();
        const model::Sheet& sheet = wb.sheet(0);
        g = GridGeometry::for_page_layout(sheet, ScreenRect{0, 0, 1440, 900}, 0, 0,
                                          small_pages(sheet));
        engine::CfStatsCache cf;
        with_app_grid(f.app, [&](const GridContext& grid) {
            quadrants = paint_pages(grid, f.context, *ImGui::GetWindowDrawList(), g, wb, 0, sheet,
                                    (*doc)->selection, theme::palette(f.context), cf);
        });
    };
    f.frames(2);
    f.frame();
    const ImDrawData* draw = ImGui::GetDrawData();
    // 88-point pages: 16 page columns and 10 page rows touch the cell area
    // the headings leave.
    ASSERT_EQ(quadrants.size(), 16u * 10u);
    // Visited down each page column, then across.
    EXPECT_EQ(quadrants[1].first_row, 4u);
    EXPECT_EQ(quadrants[1].first_col, 0u);
    EXPECT_EQ(quadrants[10].first_col, 1u);
    const auto corner = [&](const GridQuadrant& q) {
        return rgb_at(draw, ImVec2(q.rect.x0 + 1.5f, q.rect.y0 + 1.5f));
    };
    // The printed page keeps its cells unwashed; the next pages are washed
    // up to the 96th; past it the pages are bare paper.
    EXPECT_NE(corner(quadrants[0]), kWash);
    EXPECT_EQ(corner(quadrants[1]), kWash);
    EXPECT_EQ(corner(quadrants[95]), kWash);
    EXPECT_EQ(corner(quadrants[96]), 0xFFFFFFu);
    EXPECT_EQ(corner(quadrants[150]), 0xFFFFFFu);
    // The gap between pages is the view's background.
    EXPECT_EQ(rgb_at(draw, ImVec2(quadrants[0].rect.x0 - 10, 40)), kViewBackground);
}

// First, even and default headers by page number: pages are numbered down
// the page column. Each text stands in its own section so the ink tells
// which one a page printed.
TEST(PageLayoutView, EachPagePrintsTheHeaderOfItsKind) {
    PageFixture f;
    f.run("view.zoom", Json{{"percent", 30}});
    f.run("cell.set", Json{{"cell", "A1"}, {"value", 1}});
    f.run("cell.set", Json{{"cell", "A120"}, {"value", 1}});
    f.run("pageLayout.headerFooter", Json{{"header", "&CPlain"},
                                          {"firstHeader", "&LFirst"},
                                          {"evenHeader", "&REven"},
                                          {"differentFirst", true},
                                          {"differentOddEven", true}});
    f.frames(2);
    const paper_view::PageView v = page_view_of(f.geometry());
    ASSERT_GE(f.pages().row_pages.size(), 3u);
    const char* const shown[] = {"left", "right", "centre"};
    for (std::uint32_t r = 0; r < 3; ++r) {
        const auto s = paper_view::header_footer_section_rects(v, f.pages(), r, 0, false);
        ASSERT_LT(s[0].y1, f.geometry().cells.y1) << "page " << r + 1 << " must be in view";
        const bool ink[] = {f.has_ink(s[0]), f.has_ink(s[2]), f.has_ink(s[1])};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ink[i], i == static_cast<int>(r)) << "page " << r + 1 << ", " << shown[i];
    }
}

// A two-line footer stands on the footer margin line: its last line ends
// there, its first starts two line heights above it.
TEST(PageLayoutView, AFooterOfTwoLinesStandsOnTheFooterMarginLine) {
    PageFixture f;
    f.run("view.zoom", Json{{"percent", 50}});
    f.run("pageLayout.headerFooter", Json{{"footer", "&CHigh\nLow"}});
    f.frames(2);
    const paper_view::PageView v = page_view_of(f.geometry());
    const paper_view::SheetRect page = paper_view::page_rect(f.pages(), 0, 0);
    const float line = v.screen_y(page.y1 - f.pages().margins[engine::kMarginFooter]);
    const float size = std::clamp(10 * 96 / 72.0f * f.pages().hf_font_scale * v.zoom, 4.0f, 120.0f);
    const auto s = f.sections(true);
    ASSERT_LT(s[1].y1, f.geometry().cells.y1);
    const auto ink_between = [&](float y0, float y1) {
        return f.has_ink(ScreenRect{s[1].x0, y0, s[1].x1, y1});
    };
    EXPECT_TRUE(ink_between(line - 2 * size * 1.2f, line - size * 1.2f));
    EXPECT_TRUE(ink_between(line - size * 1.2f, line + 1));
    EXPECT_FALSE(ink_between(line + 1, s[1].y1 + 3));
    EXPECT_FALSE(ink_between(s[1].y0 - 3, line - 2 * size * 1.2f - 1));
}

}  // namespace
}  // namespace calvix::ui::grid::test
