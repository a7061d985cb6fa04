// The page layout view's pointer step: a click in a header or footer band
// opens the editor on the section under the pointer, another click commits
// it, Escape cancels it, and leaving the pages closes it with a commit.
#include "ui/paper_view/paper_view_input.h"

#include <gtest/gtest.h>

#include "model/page_setup.h"
#include "model/workbook.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/tests/paper_fixture.h"

namespace calvix::ui::paper_view {
namespace {

// Pages 800 × 1000 pixels, 20 apart, top and bottom margins 100, shown at
// zoom 1 from the window's origin; three page rows and columns, all printed.
struct InputFixture : test::PaperFixture {
    Json sent = Json::array();
    PaperViewState state;
    PageGeometryCache cache;
    PaperViewFrame view_frame;
    bool click_now = false;

    InputFixture() {
        auto g = std::make_shared<PageLayoutGeometry>();
        g->row_pages = {{0, 39}, {40, 79}, {80, 119}};
        g->col_pages = {{0, 9}, {10, 19}, {20, 29}};
        g->page_width = 800;
        g->page_height = 1000;
        g->margins[kMarginTop] = g->margins[kMarginBottom] = 100;
        g->gap = 20;
        g->printed_rows = {0, 2};
        g->printed_cols = {0, 2};
        view_frame.pages = g;
        view_frame.view.zoom = 1;
        view_frame.view.cells = {0, 0, 1400, 880};
        view_frame.view.rect = view_frame.view.cells;
        view_frame.area = view_frame.view.cells;
        view_frame.page_layout_view = true;
        app.grid_rect = toolkit::Rect{0, 0, 1400, 880};
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        engine::Document& doc = **app.engine->active_document();
        doc.workbook_mut().sheet_mut(0).print.write().footer = "&LA&CB&RC";
        draw = [this] {
            Response grid;
            grid.clicked = click_now;
            view_frame.grid = &grid;
            paper_view_input(paper(), context, state, cache, view_frame);
        };
        frame();
    }
    // A click at sheet pixels (x, y) of the view.
    void click_at(float x, float y) {
        frame({toolkit::PointerMoved{x, y}});
        click_now = true;
        frame();
        click_now = false;
    }
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(PaperViewInput, AClickInABandOpensTheEditorOnTheSectionUnderThePointer) {
    InputFixture f;
    // Page (0, 2) starts at x 1660: outside the 1,400-point view. Page
    // (0, 1): x 840 .. 1640; its footer band y 920 .. 1020 is below the view,
    // so scroll down 500.
    f.view_frame.view.scroll = ImVec2(0, 500);
    f.click_at(840 + 400 - 1, 1010 - 500);  // the centre third of page (0, 1)'s footer
    ASSERT_TRUE(f.state.editor.has_value());
    EXPECT_TRUE(f.state.editor->footer);
    EXPECT_EQ(f.state.editor->page_col, 1u);
    EXPECT_EQ(f.state.editor->section, 1u);
    EXPECT_EQ(f.state.editor->caret, 1u);  // at the end of "B"
    // A click in the header band of the same page moves to that band.
    f.view_frame.view.scroll = ImVec2(0, 0);
    f.click_at(840 + 10, 20 + 50);
    EXPECT_FALSE(f.state.editor->footer);
    EXPECT_EQ(f.state.editor->section, 0u);
}

TEST(PaperViewInput, AClickOnTheCellsCommitsAndEscapeCancels) {
    InputFixture f;
    f.click_at(100, 50);
    ASSERT_TRUE(f.state.editor.has_value());
    f.state.editor->sections[1] = "x";
    f.click_at(100, 500);  // the printable area
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",{"header":"&Cx","sheet":0}]])"));
    f.click_at(100, 50);
    f.state.editor->sections[1] = "y";
    f.keys(toolkit::Key::Escape);
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::array());
}

TEST(PaperViewInput, LeavingThePagesOrTheSheetCommitsTheEdit) {
    InputFixture f;
    f.click_at(100, 50);
    f.state.editor->sections[0] = "L";
    f.view_frame.page_layout_view = false;
    f.frame();
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",{"header":"&LL","sheet":0}]])"));
    // Another active sheet: the edit goes to the sheet it came from.
    f.view_frame.page_layout_view = true;
    f.click_at(100, 50);
    f.state.editor->sections = {"", "C", ""};
    engine::Document& doc = **f.app.engine->active_document();
    ASSERT_TRUE(doc.workbook_mut().add_sheet("Two").has_value());
    doc.set_active_sheet(1);
    f.frame();
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",{"header":"&CC","sheet":0}]])"));
    doc.set_active_sheet(0);
    // Without pages (no page composition) the editor closes the same way.
    f.view_frame.page_layout_view = true;
    f.click_at(100, 50);
    f.state.editor->sections[2] = "R";
    f.view_frame.pages = nullptr;
    f.frame();
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take().size(), 1u);
}

TEST(PaperViewInput, TheRequestOpensTheHeaderOfTheFirstPrintedPage) {
    InputFixture f;
    auto g = std::make_shared<PageLayoutGeometry>(*f.view_frame.pages);
    g->printed_rows = {1, 2};
    g->printed_cols = {2, 2};
    f.view_frame.pages = g;
    f.state.header_footer_request = true;
    f.frame();
    EXPECT_FALSE(f.state.header_footer_request);
    ASSERT_TRUE(f.state.editor.has_value());
    EXPECT_EQ(f.state.editor->page_row, 1u);
    EXPECT_EQ(f.state.editor->page_col, 2u);
    EXPECT_EQ(f.state.editor->section, 1u);
    EXPECT_FALSE(f.state.editor->footer);
}

}  // namespace
}  // namespace calvix::ui::paper_view
