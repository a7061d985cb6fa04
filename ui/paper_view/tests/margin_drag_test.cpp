// Dragging page margins on the rulers: finding the handle under the
// pointer, the command a release sends, and the drags that send nothing.
#include "ui/paper_view/margin_drag.h"

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/rulers.h"
#include "ui/paper_view/tests/paper_fixture.h"

namespace calvix::ui::paper_view {
namespace {

// Letter pages at 100 % (96 pixels an inch), the sheet's default margins:
// left and right 0.7, top and bottom 0.75, header and footer 0.3 inches.
PageLayoutGeometry letter_pages() {
    PageLayoutGeometry g;
    g.row_pages = {{0, 45}, {46, 91}};
    g.col_pages = {{0, 9}, {10, 19}};
    g.page_width = 816;
    g.page_height = 1056;
    const float m[6] = {67.2f, 67.2f, 72, 72, 28.8f, 28.8f};
    std::copy(m, m + 6, g.margins);
    g.gap = 20;
    g.paper_width_pt = 612;
    g.paper_height_pt = 792;
    return g;
}

// The rulers 18 points wide along the top and left of a grid area at the
// window's origin; the cells start right after them, unscrolled.
struct DragFixture : test::PaperFixture {
    Json sent = Json::array();
    PageGeometryCache cache;
    PageLayoutGeometry pages = letter_pages();
    PageView view;
    const grid::ScreenRect area{0, 0, 1200, 800};

    DragFixture() {
        view.zoom = 0.8f;
        view.rect = {kRulerWidth, kRulerWidth, 1200, 800};
        view.cells = view.rect;
        app.grid_rect = toolkit::Rect{0, 0, 1200, 800};
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] { update_margin_drag(paper(), context, cache, view, pages, area, 0); };
        frame();
    }
    // The screen x of the first page's left margin line, on the top ruler.
    float left_margin_x() const { return view.screen_x(pages.gap + pages.margins[kMarginLeft]); }
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(MarginDrag, TheNearestMarginLineWithinFourPointsIsTheHandle) {
    DragFixture f;
    const float left = f.left_margin_x();
    const auto at = [&](bool horizontal, float along) {
        return margin_handle_at(f.view, f.pages, horizontal, along);
    };
    ASSERT_TRUE(at(true, left + 3.9f).has_value());
    EXPECT_EQ(at(true, left + 3.9f)->margin, kMarginLeft);
    EXPECT_FALSE(at(true, left + 4.5f).has_value());
    // The second page column's right margin line.
    const float right2 = f.view.screen_x(20 + 836 + 816 - 67.2f);
    EXPECT_EQ(at(true, right2)->margin, kMarginRight);
    EXPECT_EQ(at(true, right2)->page, 1u);
    // Down the side: the header line lies 0.3 inches below the page top.
    const float header = f.view.screen_y(20 + 28.8f);
    EXPECT_EQ(at(false, header)->margin, kMarginHeader);
    EXPECT_EQ(at(false, f.view.screen_y(20 + 72))->margin, kMarginTop);
}

TEST(MarginDrag, ReleasingAMovedMarginSendsItsNewValueInInches) {
    DragFixture f;
    const ImVec2 from(f.left_margin_x(), 9);
    // One inch to the right: 96 pixels at 0.8 points each.
    f.drag(from, ImVec2(from.x + 76.8f, 9));
    const Json sent = f.take();
    ASSERT_EQ(sent.size(), 1u) << sent;
    EXPECT_EQ(sent[0][0], "pageLayout.pageSetup");
    EXPECT_EQ(sent[0][1]["sheet"], 0);
    // The toolkit places the pointer on whole points: within a hundredth.
    EXPECT_NEAR(sent[0][1]["margins"]["left"].get<double>(), 1.7, 0.011);
    EXPECT_FALSE(f.cache.drag.has_value());
}

TEST(MarginDrag, TheTopMarginStopsAtTheHeaderMargin) {
    DragFixture f;
    const float top = f.view.screen_y(20 + 72);
    // A side ruler drag far up, above the header line.
    f.drag(ImVec2(9, top), ImVec2(9, top - 200));
    const Json sent = f.take();
    ASSERT_EQ(sent.size(), 1u) << sent;
    EXPECT_NEAR(sent[0][1]["margins"]["top"].get<double>(), 0.3, 1e-6);
}

TEST(MarginDrag, EscapeOrNoMovementSendsNothing) {
    DragFixture f;
    const ImVec2 from(f.left_margin_x(), 9);
    f.frame({toolkit::PointerMoved{from.x, from.y}});
    f.frame(
        {toolkit::PointerButtonEvent{from.x, from.y, toolkit::PointerButton::Primary, true, {}}});
    f.frame({toolkit::PointerMoved{from.x + 40, from.y}});
    f.frame({toolkit::PointerMoved{from.x + 60, from.y}});
    ASSERT_TRUE(f.cache.drag.has_value());
    EXPECT_GT(f.cache.drag->value, 0.7f);
    f.keys(toolkit::Key::Escape);
    EXPECT_FALSE(f.cache.drag.has_value());
    f.settle({toolkit::PointerButtonEvent{
        from.x + 60, from.y, toolkit::PointerButton::Primary, false, {}}});
    EXPECT_EQ(f.take(), Json::array());
    // A drag that comes back to where it began.
    f.frames_apart();
    f.drag(from, ImVec2(from.x + 0.01f, from.y));
    EXPECT_EQ(f.take(), Json::array());
}

TEST(MarginDrag, WithoutRoomForTheRulersADragIsCancelled) {
    DragFixture f;
    f.cache.drag = MarginDrag{0, 0, 0, nullptr, 0.7f, 1.2f, kMarginLeft};
    f.view.rect.y0 = 10;
    f.frame();
    EXPECT_FALSE(f.cache.drag.has_value());
    // A drag begun on another sheet ends too.
    f.view.rect.y0 = kRulerWidth;
    f.cache.drag = MarginDrag{3, 0, 0, nullptr, 0.7f, 1.2f, kMarginLeft};
    f.frame();
    EXPECT_FALSE(f.cache.drag.has_value());
    EXPECT_EQ(f.take(), Json::array());
}

}  // namespace
}  // namespace calvix::ui::paper_view
