// Filter buttons of header cells and the floating header of a table whose
// header row has scrolled away.
#include "ui/grid/filter_buttons.h"

#include <gtest/gtest.h>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::ui::grid::test {
namespace {

constexpr ScreenRect kArea{0, 0, 1000, 800};

// A table on rows 3 to 51 (header row 3) and columns B to D.
model::Table table(bool filter_button = true) {
    model::Table t;
    t.range = RangeRef{CellRef{2, 1}, CellRef{50, 3}};
    t.header_row = true;
    t.filter_button = filter_button;
    for (const char* name : {"Region", "Units", "Price"}) {
        model::TableColumn c;
        c.name = name;
        t.columns.push_back(c);
    }
    return t;
}

TEST(FilterButtons, ButtonSizeAndPlace) {
    struct Case {
        std::uint16_t zoom;
        float row_height;  // sheet pixels
        float side;
    };
    const Case cases[] = {
        {100, 20, 16.666666f * 0.8f - 1.6f},  // the reserve decides
        {100, 15, 10},                        // a 12-point cell: the 10-point floor
        {50, 20, 10},                         // reserve 33.33 at 0.4: 12.53, floor 10
        {200, 25, 18},                        // a 40-point cell: the 18-point cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        model::Sheet sheet("S");
        sheet.zoom = c.zoom;
        sheet.default_row_height = c.row_height;
        sheet.tables.write().push_back(table());
        const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
        const ScreenRect cell = cell_screen_rect(g, sheet, 2, 2);
        const ScreenRect b = filter_button_rect(g, sheet, 2, 2);
        EXPECT_NEAR(b.width(), c.side, 1e-4);
        EXPECT_NEAR(b.height(), c.side, 1e-4);
        EXPECT_NEAR(b.x1, cell.x1 - 2 * g.zoom, 1e-4);
        EXPECT_NEAR(b.y1, cell.y1 - 2 * g.zoom, 1e-4);
    }
}

TEST(FilterButtons, OnlyHeaderCellsHaveOneAndOnlyItIsHit) {
    model::Sheet sheet("S");
    sheet.tables.write().push_back(table());
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    const ScreenRect none = filter_button_rect(g, sheet, 3, 2);  // a body cell
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.height(), 0);
    const ScreenRect b = filter_button_rect(g, sheet, 2, 2);
    EXPECT_TRUE(filter_button_hit(sheet, g, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2));
    EXPECT_TRUE(filter_button_hit(sheet, g, b.x1, b.y1));
    EXPECT_FALSE(filter_button_hit(sheet, g, b.x0 - 1, (b.y0 + b.y1) / 2));
    const ScreenRect body = cell_screen_rect(g, sheet, 3, 2);
    EXPECT_FALSE(filter_button_hit(sheet, g, body.x1 - 4, body.y1 - 4));

    // A table without its buttons has none; an AutoFilter range has them.
    model::Sheet plain("S");
    plain.tables.write().push_back(table(false));
    EXPECT_EQ(filter_button_rect(g, plain, 2, 2).width(), 0);
    plain.autofilter.write() = model::AutoFilter{RangeRef{CellRef{2, 1}, CellRef{50, 3}}, {}};
    EXPECT_GT(filter_button_rect(g, plain, 2, 2).width(), 0);
}

TEST(FloatingHeader, ShowsWhileTheHeaderIsScrolledAwayAndTheBodyShows) {
    model::Sheet sheet("S");
    sheet.tables.write().push_back(table());
    struct Case {
        float scroll;  // sheet pixels; the header row's bottom is at 60
        bool shown;
    };
    // 59.375 leaves the header's bottom 0.5 points below the top: just hidden.
    for (const Case c : {Case{0, false}, Case{59, false}, Case{59.375f, true}, Case{500, true},
                         Case{1019, true}, Case{1020, false}}) {
        SCOPED_TRACE(c.scroll);
        const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, c.scroll);
        EXPECT_EQ(table_with_hidden_header(g, sheet, 30, 2) != nullptr, c.shown);
        EXPECT_EQ(floating_table_header(g, sheet, 30, 2).empty(), !c.shown);
    }
    // Outside the table there is none.
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 500);
    EXPECT_EQ(table_with_hidden_header(g, sheet, 30, 5), nullptr);
}

TEST(FloatingHeader, AFrozenHeaderRowNeverFloats) {
    model::Sheet sheet("S");
    sheet.tables.write().push_back(table());
    sheet.freeze = std::pair<std::uint32_t, std::uint32_t>{3, 0};
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 500);
    EXPECT_EQ(table_with_hidden_header(g, sheet, 30, 2), nullptr);
}

TEST(FloatingHeader, CellsFollowTheColumns) {
    model::Sheet sheet("S");
    model::Table t = table();
    t.filter.push_back(
        {1, model::FilterCriterion{model::FilterCriterion::Values{{"East"}, false}}});  // Units
    sheet.tables.write().push_back(t);
    sheet.cols.write()[1].hidden = true;  // Region hidden
    sheet.cols.write()[3].size = 8.0f;    // Price 6.4 points wide
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 500);
    const std::vector<FloatingHeaderCell> cells = floating_table_header(g, sheet, 30, 2);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].name, "Units");
    EXPECT_EQ(cells[0].column, 2u);
    EXPECT_EQ(cells[0].header_row, 2u);
    EXPECT_TRUE(cells[0].filtered);
    EXPECT_FLOAT_EQ(cells[0].left, g.col_x(2));
    EXPECT_FLOAT_EQ(cells[0].bottom, g.cells.y0);
    EXPECT_FLOAT_EQ(cells[0].top, g.cells.y0 - g.col_header_height);
    ASSERT_TRUE(cells[0].has_button);
    // Side min(16, max(10, 21 - 6)) = 15, right edge 5 points in, centred.
    EXPECT_FLOAT_EQ(cells[0].button.width(), 15);
    EXPECT_FLOAT_EQ(cells[0].button.x1, cells[0].right - 5);
    EXPECT_FLOAT_EQ((cells[0].button.y0 + cells[0].button.y1) / 2,
                    (cells[0].top + cells[0].bottom) / 2);
    EXPECT_EQ(cells[1].name, "Price");
    EXPECT_FALSE(cells[1].has_button);
    EXPECT_FALSE(cells[1].filtered);
}

TEST(FilterButtons, TheGridPaintsThemOnHeaderCellsAndInTheHeadings) {
    GridFixture f;
    f.sheet_mut().tables.write().push_back(table());
    f.frame();
    const ScreenRect b = filter_button_rect(f.geometry(), f.sheet(), 2, 2);
    // The button's light face, clear of its outline and mark.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b.x0 + 2.5f, b.y0 + 2.5f)), 0xF3F3F3u);

    // Scrolled down inside the table, the column headings show its names
    // and buttons.
    f.run("selection.set", Json{{"cell", "C40"}});
    *f.app.scroll_offset_mut() = {0, 500};
    f.frame();
    const auto cells = floating_table_header(f.geometry(), f.sheet(), 39, 2);
    ASSERT_EQ(cells.size(), 3u);
    const ScreenRect hb = cells[1].button;
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(hb.x0 + 2.5f, hb.y0 + 2.5f)), 0xF3F3F3u);
}

}  // namespace
}  // namespace calvix::ui::grid::test
