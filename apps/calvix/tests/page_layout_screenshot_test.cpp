// apps/calvix/tests/page_layout_screenshot_test.cpp — the page views as the
// real program draws them, read from its screenshots: the page layout view's
// grey background and white pages where page composition puts them, a
// cell's text inside its page's printable area, no grey left once the
// normal view is back, and the page break preview's frames on the pages
// "file.printPreview" lists.
//
// Places are computed with the geometry the grid draws with, from the grid
// rectangle and scroll offset the program reports; no reference images.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/calvix/tests/grid_screenshots.h"
#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/paper/page_layout_geometry.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/geometry.h"
#include "ui/paper_view/page_layout_geometry.h"
#include "ui/paper_view/page_view.h"

namespace calvix::app {
namespace {

using namespace testing;
using ui::grid::GridGeometry;
using ui::grid::ScreenRect;

constexpr unsigned kViewBackground = 0xDEDEDE;
constexpr unsigned kPaper = 0xFFFFFF;
constexpr unsigned kPreviewBlue = 0x2E6FD8;
// The rulers' strips along the top and the left of the grid.
constexpr float kRuler = 18;

unsigned pixel(const Image& image, float x, float y) {
    const auto px = static_cast<std::size_t>(std::floor(x));
    const auto py = static_cast<std::size_t>(std::floor(y));
    if (px >= image.width || py >= image.height) return 0x1000000;  // no pixel
    const std::size_t i = (py * image.width + px) * 4;
    return unsigned{image.rgba[i]} << 16 | unsigned{image.rgba[i + 1]} << 8 | image.rgba[i + 2];
}

bool dark(unsigned c) {
    return (c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x90;
}

// The workbook both the program and the test lay out: text in A1 and B3, a
// number in A60 (a second page down).
model::Workbook fixture_workbook() {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    engine::Document& doc = **engine.active_document();
    EXPECT_TRUE(
        engine::run_command_text(engine, "cell.set", Json{{"cell", "A1"}, {"value", "Ink"}}));
    EXPECT_TRUE(
        engine::run_command_text(engine, "cell.set", Json{{"cell", "B3"}, {"value", "More"}}));
    EXPECT_TRUE(engine::run_command_text(engine, "cell.set", Json{{"cell", "A60"}, {"value", 60}}));
    return doc.workbook();
}

class PageViewScreenshots : public GridScreenshotProgram {
  protected:
    void SetUp() override {
        make_home();
        const fs::path fixture = home_ / "pages.json";
        {
            engine::Engine engine;
            engine::new_blank_workbook(engine);
            (*engine.active_document())->workbook_mut() = fixture_workbook();
            const auto saved =
                engine::run_command_text(engine, "file.saveAs", Json{{"path", fixture.string()}});
            ASSERT_TRUE(saved.has_value()) << saved.error();
        }
        workbook_ = fixture_workbook();
        start_with(fixture);
    }

    // The page layout geometry of the last screenshot.
    GridGeometry page_geometry() {
        auto pages = engine::page_layout_geometry(workbook_, 0, 200, 40);
        EXPECT_TRUE(pages.has_value());
        const ScreenRect content{grid_.x0 + kRuler, grid_.y0 + kRuler, grid_.x1, grid_.y1};
        return GridGeometry::for_page_layout(
            workbook_.sheet(0), content, scroll_.x, scroll_.y,
            std::make_shared<const engine::PageLayoutGeometry>(std::move(*pages)));
    }

    ScreenRect on_screen(const GridGeometry& g, const ScreenRect& sheet_rect) {
        return {g.cells.x0 + (sheet_rect.x0 - g.scroll.x) * g.zoom,
                g.cells.y0 + (sheet_rect.y0 - g.scroll.y) * g.zoom,
                g.cells.x0 + (sheet_rect.x1 - g.scroll.x) * g.zoom,
                g.cells.y0 + (sheet_rect.y1 - g.scroll.y) * g.zoom};
    }

    unsigned at(float x, float y) { return pixel(shot_, x, y); }

    model::Workbook workbook_;
};

TEST_F(PageViewScreenshots, ThePageLayoutViewShowsComposedPages) {
    // The active cell's frame stays away from the cells and edges probed.
    run("selection.set", {{"cell", "E20"}});
    shoot();
    const ScreenRect cells_before{grid_.x0, grid_.y0 + 21, grid_.x1, grid_.y1};
    run("view.pageLayout");
    shoot();
    const GridGeometry g = page_geometry();
    ASSERT_TRUE(g.page_layout);
    const engine::PageLayoutGeometry& pages = *g.page_layout;
    // US Letter portrait at 100 %: 8.5 × 11 inches at 96 pixels, 0.7-inch
    // side margins.
    EXPECT_NEAR(pages.page_width, 816, 0.01);
    EXPECT_NEAR(pages.page_height, 1056, 0.01);
    EXPECT_NEAR(pages.margins[engine::kMarginLeft], 67.2, 0.01);
    EXPECT_FLOAT_EQ(g.zoom, 0.8f);

    const ScreenRect page = on_screen(g, ui::paper_view::page_rect(pages, 0, 0));
    const ScreenRect printable = on_screen(g, ui::paper_view::printable_rect(pages, 0, 0));
    ASSERT_GT(g.cells.y1, page.y0 + 60) << "the window is too small for the checks";
    const float mid_y = std::min(page.y0 + 200, g.cells.y1 - 4);
    // The gaps left of and above the first page are the view's background;
    // the paper starts at the page's edges and is white in its margins.
    EXPECT_EQ(at(page.x0 - 3, mid_y), kViewBackground);
    EXPECT_EQ(at(page.x0 + 3, mid_y), kPaper);
    EXPECT_EQ(at((page.x0 + printable.x0) / 2, mid_y), kPaper);
    EXPECT_EQ(at(page.x0 + 100, page.y0 - 3), kViewBackground);
    EXPECT_EQ(at(page.x0 + 100, page.y0 + 3), kPaper);
    // Its right edge, 652.8 points from its left at 80 %, where the window
    // reaches that far (the shadow takes 1.5 points past the edge).
    if (page.x1 + 6 < g.cells.x1) {
        EXPECT_NEAR(page.width(), 652.8f, 0.01f);
        EXPECT_EQ(at(page.x1 - 3, mid_y), kPaper);
        EXPECT_EQ(at(page.x1 + 5, mid_y), kViewBackground);
    }

    // The text of A1 and B3 has ink, and every dark pixel on the page lies
    // inside its printable area.
    int ink = 0, strays = 0;
    const ScreenRect seen = page.intersect(g.cells);
    for (float y = seen.y0; y < seen.y1; y += 1)
        for (float x = seen.x0; x < seen.x1; x += 1) {
            if (!dark(at(x, y))) continue;
            const bool inside =
                x >= printable.x0 && x < printable.x1 && y >= printable.y0 && y < printable.y1;
            (inside ? ink : strays) += 1;
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(strays, 0);
    const ScreenRect a1 = ui::grid::cell_screen_rect(g, workbook_.sheet(0), 0, 0);
    EXPECT_GE(a1.x0, printable.x0 - 0.01f);
    EXPECT_GE(a1.y0, printable.y0 - 0.01f);

    // The normal view leaves no page background in the cell area.
    run("view.normal");
    shoot();
    int grey = 0;
    for (float y = cells_before.y0 + 30; y < cells_before.y1; y += 5)
        for (float x = cells_before.x0 + 40; x < cells_before.x1; x += 5)
            grey += at(x, y) == kViewBackground;
    EXPECT_EQ(grey, 0);
}

TEST_F(PageViewScreenshots, ThePageBreakPreviewFramesTheListedPages) {
    const Json preview = run("file.printPreview")["result"];
    ASSERT_EQ(preview.value("pages", 0), 2) << preview.dump();
    const auto first = parse_range_ref(preview["pageList"][0]["range"].get<std::string>());
    const auto second = parse_range_ref(preview["pageList"][1]["range"].get<std::string>());
    ASSERT_TRUE(first && second) << preview.dump();
    EXPECT_EQ(second->start.row, first->end.row + 1);
    // At half size both pages fit the window.
    run("selection.set", {{"cell", "E5"}});
    run("view.zoom", {{"percent", 50}});
    run("view.pageBreakPreview");
    shoot();
    const model::Sheet& sheet = workbook_.sheet(0);
    model::Sheet shown = sheet;
    shown.view = model::SheetView::PageBreakPreview;
    shown.zoom = 50;
    const GridGeometry g = GridGeometry::for_sheet(shown, grid_, scroll_.x, scroll_.y);
    const ScreenRect one = g.range_rect(sheet, *first);
    ASSERT_LT(one.y1 + 4, g.cells.y1) << "the window is too small for the checks";
    // The first page's frame runs along its bottom edge, where the second
    // page's starts: some of it is blue. Half way down the page there is
    // none.
    const auto blue_along = [&](float y) {
        int n = 0;
        for (float x = one.x0 + 4; x < std::min(one.x1, g.cells.x1) - 4; x += 1)
            for (float dy = -2; dy <= 2; dy += 1) n += at(x, y + dy) == kPreviewBlue;
        return n;
    };
    EXPECT_GT(blue_along(one.y1), 0);
    EXPECT_EQ(blue_along(std::round((one.y0 + one.y1) / 2) + 0.5f), 0);
    // The printed area's 3-point border runs down the first page's left
    // edge.
    int border = 0;
    for (float dx = -3; dx <= 3; dx += 1)
        border += at(one.x0 + dx, (one.y0 + one.y1) / 2) == kPreviewBlue;
    EXPECT_GT(border, 0);
}

// How many rows of `r` hold dark pixels, from the first to the last.
float ink_height(const Image& image, const ScreenRect& r) {
    float top = -1, bottom = -1;
    for (float y = std::floor(r.y0); y < r.y1; y += 1)
        for (float x = std::floor(r.x0); x < r.x1; x += 1)
            if (dark(pixel(image, x, y))) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A sheet printed at 40 % with its header scaled with it prints a header
// of 4 points, and the view shows it so; the header being edited is drawn
// at the view's own zoom, where its text can be read and typed.
TEST_F(PageViewScreenshots, TheHeaderBeingEditedIsDrawnAtTheViewsZoom) {
    run("pageLayout.headerFooter", {{"header", "&LHHHH&CHHHH&RHHHH"}});
    run("pageLayout.pageSetup", {{"scale", 40}});
    workbook_.sheet_mut(0).print.write().scale = 40;
    run("selection.set", {{"cell", "C30"}});
    run("view.pageLayout");
    shoot();
    const GridGeometry g = page_geometry();
    ASSERT_TRUE(g.page_layout);
    ASSERT_NEAR(g.page_layout->print_scale, 0.4f, 1e-6);
    const ui::paper_view::PageView view{g.zoom, g.scroll, g.cells, g.rect, false};
    const auto sections =
        ui::paper_view::header_footer_section_rects(view, *g.page_layout, 0, 0, false);
    const auto inner = [](const ScreenRect& r) {
        return ScreenRect{r.x0 + 3, r.y0 + 2, r.x1 - 3, r.y1 - 2};
    };
    // As printed: 13.33 points at 100 %, scaled with the page to 40 %.
    EXPECT_LT(ink_height(shot_, inner(sections[0])), 0.6f * 0.4f * 0.8f * 13.333333f + 1);
    const float x = (sections[1].x0 + sections[1].x1) / 2;
    const float y = (sections[1].y0 + sections[1].y1) / 2;
    EXPECT_EQ(agent_->request("ui.click", {{"x", x}, {"y", y}}).value("ok", false), true);
    shoot();
    shoot();
    // The editor's letters: 0.8 × 13.33 points at 100 % whatever the print
    // scale; a capital H stands about six tenths of that.
    const float size = 0.8f * 13.333333f;
    for (std::size_t i = 0; i < 3; ++i) {
        const float h = ink_height(shot_, inner(sections[i]));
        EXPECT_GT(h, 0.5f * size) << "section " << i << " of the open editor";
        EXPECT_LT(h, 0.9f * size) << "section " << i << " of the open editor";
    }
}

// The dark columns of `r`, first and last; none without ink.
std::optional<std::pair<float, float>> ink_columns(const Image& image, const ScreenRect& r) {
    std::optional<std::pair<float, float>> out;
    for (float x = std::floor(r.x0); x < r.x1; x += 1)
        for (float y = std::floor(r.y0); y < r.y1; y += 1)
            if (dark(pixel(image, x, y))) {
                out = std::pair{out ? out->first : x, x};
                break;
            }
    return out;
}

// The text field of the section being edited holds its text where the
// section prints it: in the middle of the centre section, at the right of
// the right one.
TEST_F(PageViewScreenshots, TheEditedSectionAlignsItsTextAsItPrints) {
    run("pageLayout.headerFooter", {{"header", "&LHHHH&CHHHH&RHHHH"}});
    run("selection.set", {{"cell", "C30"}});
    run("view.pageLayout");
    shoot();
    const GridGeometry g = page_geometry();
    ASSERT_TRUE(g.page_layout);
    const ui::paper_view::PageView view{g.zoom, g.scroll, g.cells, g.rect, false};
    const auto sections =
        ui::paper_view::header_footer_section_rects(view, *g.page_layout, 0, 0, false);
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
        const ScreenRect& r = sections[i];
        EXPECT_EQ(agent_->request("ui.click", {{"x", (r.x0 + r.x1) / 2}, {"y", (r.y0 + r.y1) / 2}})
                      .value("ok", false),
                  true);
        shoot();
        shoot();
        const auto ink = ink_columns(shot_, ScreenRect{r.x0 + 3, r.y0 + 2, r.x1 - 3, r.y1 - 2});
        ASSERT_TRUE(ink) << "section " << i;
        const float middle = (r.x0 + r.x1) / 2;
        if (i == 1) {
            EXPECT_NEAR((ink->first + ink->second) / 2, middle, 6) << "the centre section";
            // Typed letters, one by one, keep the whole text centred.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(agent_->request("ui.text", {{"text", "W"}}).value("ok", false), true);
            shoot();
            shoot();
            const auto typed =
                ink_columns(shot_, ScreenRect{r.x0 + 3, r.y0 + 2, r.x1 - 3, r.y1 - 2});
            ASSERT_TRUE(typed);
            EXPECT_GT(typed->second - typed->first, ink->second - ink->first + 20)
                << "the four letters show";
            EXPECT_NEAR((typed->first + typed->second) / 2, middle, 6) << "still centred";
        } else {
            EXPECT_GT(ink->first, middle) << "the right section";
            EXPECT_GT(ink->second, r.x1 - 16) << "the right section";
        }
    }
}

// A right-to-left sheet's pages run from the right: the first page, its
// cells and its header stand where the left-to-right view has them,
// mirrored about the grid, and the text keeps reading left to right.
TEST_F(PageViewScreenshots, ARightToLeftSheetsPagesAreMirrored) {
    run("pageLayout.headerFooter", {{"header", "&LHHHH"}});
    run("view.rightToLeft");
    workbook_.sheet_mut(0).right_to_left = true;
    run("selection.set", {{"cell", "C30"}});
    run("view.pageLayout");
    shoot();
    auto pages = engine::page_layout_geometry(workbook_, 0, 200, 40);
    ASSERT_TRUE(pages.has_value());
    // The rulers take the top strip and the right one.
    const ScreenRect content{grid_.x0, grid_.y0 + kRuler, grid_.x1 - kRuler, grid_.y1};
    const GridGeometry g = GridGeometry::for_page_layout(
        workbook_.sheet(0), content, scroll_.x, scroll_.y,
        std::make_shared<const engine::PageLayoutGeometry>(std::move(*pages)));
    ASSERT_TRUE(g.right_to_left);
    const float axis = g.rect.x0 + g.rect.x1;
    const auto mirrored = [&](const ScreenRect& r) {
        return ScreenRect{axis - r.x1, r.y0, axis - r.x0, r.y1};
    };
    const ScreenRect page = mirrored(on_screen(g, ui::paper_view::page_rect(*g.page_layout, 0, 0)));
    const float mid_y = std::min(page.y0 + 200, g.cells.y1 - 4);
    // The gap right of the first page is the view's background, the paper
    // starts at its right edge.
    EXPECT_EQ(at(page.x1 + 3, mid_y), kViewBackground);
    EXPECT_EQ(at(page.x1 - 3, mid_y), kPaper);
    // A1's text stands in A1's mirrored place, and not where the
    // left-to-right view puts it.
    const ScreenRect a1 = ui::grid::cell_screen_rect(g, workbook_.sheet(0), 0, 0);
    const auto ink = [&](const ScreenRect& r) {
        int n = 0;
        for (float y = r.y0 + 1; y < r.y1 - 1; y += 1)
            for (float x = r.x0 + 1; x < r.x1 - 1; x += 1) n += dark(at(x, y));
        return n;
    };
    EXPECT_GT(ink(mirrored(a1)), 0);
    EXPECT_EQ(ink(a1), 0);
    // The text reads left to right: "Ink" starts with the I's upright stem,
    // so its leftmost inked column is its tallest.
    const ScreenRect m = mirrored(a1);
    float first = -1;
    for (float x = m.x0 + 1; x < m.x1 - 1 && first < 0; x += 1)
        for (float y = m.y0 + 1; y < m.y1 - 1; y += 1)
            if (dark(at(x, y))) {
                first = x;
                break;
            }
    ASSERT_GE(first, 0);
    int stem = 0, next = 0;
    for (float y = m.y0 + 1; y < m.y1 - 1; y += 1) {
        stem += dark(at(first, y));
        next += dark(at(first + 3, y));
    }
    EXPECT_GT(stem, next) << "the I comes first";

    // The header's left section prints at the mirrored page's right; a click
    // there edits it, in a box drawn there, its text at the box's right.
    const ui::paper_view::PageView view{g.zoom, g.scroll, g.cells, g.rect, true};
    const ScreenRect left =
        mirrored(ui::paper_view::header_footer_section_rects(view, *g.page_layout, 0, 0, false)[0]);
    EXPECT_EQ(
        agent_
            ->request("ui.click", {{"x", (left.x0 + left.x1) / 2}, {"y", (left.y0 + left.y1) / 2}})
            .value("ok", false),
        true);
    shoot();
    shoot();
    int green = 0;
    for (float y = left.y0; y < left.y1; y += 1)
        for (float x = left.x0; x < left.x1; x += 1) {
            const unsigned c = at(x, y);
            green += (c >> 8 & 0xFF) > 0x60 && (c >> 16) < 0x40 && (c & 0xFF) < 0x70;
        }
    EXPECT_GT(green, 20) << "the active section's green outline";
    const auto text =
        ink_columns(shot_, ScreenRect{left.x0 + 3, left.y0 + 2, left.x1 - 3, left.y1 - 2});
    ASSERT_TRUE(text);
    EXPECT_GT(text->first, (left.x0 + left.x1) / 2) << "the text stands at the right";

    // The normal view mirrors its cells the same way.
    run("view.normal");
    shoot();
    model::Sheet normal = workbook_.sheet(0);
    normal.view = model::SheetView::Normal;
    const GridGeometry n = GridGeometry::for_sheet(normal, grid_, scroll_.x, scroll_.y);
    const float normal_axis = n.rect.x0 + n.rect.x1;
    const ScreenRect a1_normal = ui::grid::cell_screen_rect(n, normal, 0, 0);
    EXPECT_GT(ink(ScreenRect{normal_axis - a1_normal.x1, a1_normal.y0, normal_axis - a1_normal.x0,
                             a1_normal.y1}),
              0);
    EXPECT_EQ(ink(a1_normal), 0);
}

}  // namespace
}  // namespace calvix::app
