// The page break preview: which pages of a preview result belong to the
// sheet, the shading around the printed area, the label size, and the marks
// painted over the grid.
#include "ui/grid/page_break_preview.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "grid_fixture.h"
#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::grid::test {
namespace {

using Json = nlohmann::json;

RangeRef r(std::string_view a1) {
    return *parse_range_ref(a1);
}

TEST(PageBreakPreview, OnlyWellFormedPagesOfTheSheetByItsExactNameAreKept) {
    const Json result = Json::parse(R"({"pageList": [
        {"sheet": "Sales", "range": "A1:F40", "page": 1},
        {"sheet": "sales", "range": "A41:F80", "page": 2},
        {"sheet": "Other", "range": "A1:B2", "page": 1},
        {"sheet": "Sales", "range": "not a range", "page": 3},
        {"sheet": "Sales", "range": "A81:F90", "page": -1},
        {"sheet": "Sales", "range": "A81:F90", "page": 2.5},
        {"sheet": "Sales", "range": "A81:F90"},
        {"range": "A81:F90", "page": 4},
        "Sales",
        {"sheet": "Sales", "range": "G1", "page": 5.0},
        {"sheet": "Sales", "range": "A41:F80", "page": 2}
    ]})");
    EXPECT_EQ(page_list_for_sheet(result, "Sales"),
              (std::vector<PreviewPage>{{r("A1:F40"), 1}, {r("G1"), 5}, {r("A41:F80"), 2}}));
    for (const char* empty : {R"([])", R"({})", R"({"pageList": {}})", R"("x")", "null"})
        EXPECT_TRUE(page_list_for_sheet(Json::parse(empty), "Sales").empty()) << empty;
}

TEST(PageBreakPreview, TheShadingCoversWhatLiesOutsideThePrintedArea) {
    const ScreenRect clip{0, 0, 100, 100};
    EXPECT_EQ(outside_printed_area({10, 20, 60, 70}, clip),
              (std::vector<ScreenRect>{
                  {0, 0, 100, 20}, {0, 70, 100, 100}, {0, 20, 10, 70}, {60, 20, 100, 70}}));
    // The printed area fills the view: no shading.
    EXPECT_TRUE(outside_printed_area({-5, -5, 200, 200}, clip).empty());
    // Scrolled past its bottom: only what lies below it (an empty band is left out).
    EXPECT_EQ(outside_printed_area({0, -50, 100, -10}, clip),
              (std::vector<ScreenRect>{{0, -10, 100, 100}}));
}

TEST(PageBreakPreview, TheLabelGrowsWithTheSmallerSideBetweenFourteenAndSeventyTwo) {
    EXPECT_EQ(page_label_size(400, 60), 14);
    EXPECT_EQ(page_label_size(600, 500), 72);
    EXPECT_EQ(page_label_size(300, 240), 40);
}

// The colours of the vertices painted for `pages` over a blank sheet whose
// cell area is 600 × 400 points at the top-left.
std::vector<ImU32> painted_colours(const std::vector<PreviewPage>& pages) {
    ui::test::BarFixture f;
    std::vector<ImU32> colours;
    f.draw = [&] {
        auto doc = f.app.engine->active_document();
        const model::Sheet& sheet = (*doc)->workbook().sheet((*doc)->active_sheet());
        const GridGeometry g = GridGeometry::for_sheet(sheet, ScreenRect{0, 0, 640, 440}, 0, 0);
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const int before = painter.VtxBuffer.Size;
        painter.PushClipRect(rect_min(g.cells), rect_max(g.cells), true);
        paint_preview_pages(painter, g, sheet, pages);
        painter.PopClipRect();
        for (int i = before; i < painter.VtxBuffer.Size; ++i)
            colours.push_back(painter.VtxBuffer[i].col);
    };
    f.frame();
    return colours;
}

TEST(PageBreakPreview, PagesGetShadingDashedFramesLabelsAndAPrintedBorder) {
    const auto has = [](const std::vector<ImU32>& v, ImU32 c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    const ImU32 shade = IM_COL32(0, 0, 0, 70), blue = IM_COL32(0x2E, 0x6F, 0xD8, 255),
                label = IM_COL32(0, 0, 0, 45);
    const std::vector<ImU32> two = painted_colours({{r("A1:B5"), 1}, {r("A6:B10"), 2}});
    EXPECT_TRUE(has(two, shade));
    EXPECT_TRUE(has(two, blue));
    EXPECT_TRUE(has(two, label));
    EXPECT_TRUE(painted_colours({}).empty());
    // A printed area larger than the view leaves nothing to shade.
    EXPECT_FALSE(has(painted_colours({{r("A1:Z200"), 1}}), shade));
}

TEST(PageBreakPreview, AnEmptySheetShadesAllButItsOnePrintedCell) {
    GridFixture f;
    f.sheet_mut().view = model::SheetView::PageBreakPreview;
    f.frames(2);
    // Print preview lists one page holding A1 alone: the rest is shaded.
    bool shaded = false, white = false;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        for (int i = 0; i < w->DrawList->VtxBuffer.Size; ++i) {
            shaded |= w->DrawList->VtxBuffer[i].col == IM_COL32(0, 0, 0, 70);
            white |= w->DrawList->VtxBuffer[i].col == IM_COL32(255, 255, 255, 255);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(shaded);
    EXPECT_GT(f.geometry().cells.width(), 0);
}

}  // namespace
}  // namespace calvix::ui::grid::test
