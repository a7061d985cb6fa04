// The outline gutters: where their buttons and brackets go, what a button
// says and runs, and what the frame paints.
#include "ui/grid/outline_gutter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/sheet.h"

namespace calvix::ui::grid::test {
namespace {

using Json = nlohmann::json;
constexpr ScreenRect kArea{0, 0, 1000, 800};

// Indices are zero-based and both ends are included: 1 to 4 means rows 2 to 5.
void group_rows(model::Sheet& sheet, std::uint32_t first, std::uint32_t last, std::uint8_t level,
                bool hidden = false) {
    for (std::uint32_t r = first; r <= last; ++r) {
        model::LineInfo& info = sheet.rows.write()[r];
        // Keeps the deeper level where groups overlap, so nested groups can be laid down in either
        // order. The hidden flag has no such rule: the last call decides it.
        info.outline = std::max(info.outline, level);
        info.hidden = hidden;
    }
}

void group_cols(model::Sheet& sheet, std::uint32_t first, std::uint32_t last, std::uint8_t level) {
    for (std::uint32_t c = first; c <= last; ++c) {
        model::LineInfo& info = sheet.cols.write()[c];
        info.outline = std::max(info.outline, level);
    }
}

ImVec2 centre(const ScreenRect& r) {
    return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
}

// The pointers lead into the given layout's buttons, so the layout has to outlive them. With rows
// false, the column groups' buttons are returned.
std::vector<const OutlineButton*> details(const OutlineLayout& l, bool rows) {
    std::vector<const OutlineButton*> out;
    for (const OutlineButton& b : l.buttons)
        if (b.kind == OutlineButton::Kind::Detail && b.rows == rows) out.push_back(&b);
    return out;
}

TEST(OutlineGutter, RowGroupWithSummaryBelow) {
    model::Sheet sheet("S");
    group_rows(sheet, 1, 4, 1);  // rows 2 to 5
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // One level of grouping needs two slots, because the level buttons run one past the deepest
    // level: 2 × 15 + 3 = 33.
    EXPECT_EQ(g.row_gutter_width, 15.0f * 2 + 3);
    const OutlineLayout l = layout_outline(g, sheet);
    // The level buttons come first, lowest level first, followed by the groups' own buttons.
    ASSERT_EQ(l.buttons.size(), 3u);
    EXPECT_EQ(outline_button_label(l.buttons[0]), "1");
    EXPECT_EQ(outline_button_label(l.buttons[1]), "2");
    // The level buttons stand in the column headings' band.
    EXPECT_FLOAT_EQ(centre(l.buttons[0].rect).y, g.cells.y0 - g.col_header_height / 2);
    // Slots are 15 wide after a margin of 2, and buttons sit in the middle of theirs: 24.5 for the
    // second slot, and 9.5 for the first.
    EXPECT_FLOAT_EQ(centre(l.buttons[1].rect).x, 2 + 1.5f * 15);

    const OutlineButton& minus = l.buttons[2];
    EXPECT_EQ(outline_button_label(minus), "\u2212");
    // Index 5 is row 6, the summary row directly below the group; the button is centred on it.
    const float row6_mid = g.row_y(5) + sheet.row_height(5) * g.zoom / 2;
    EXPECT_FLOAT_EQ(centre(minus.rect).y, row6_mid);
    EXPECT_FLOAT_EQ(centre(minus.rect).x, 2 + 0.5f * 15);
    EXPECT_FLOAT_EQ(minus.rect.x1 - minus.rect.x0, 11);
    const auto [id, params] = outline_button_command(minus);
    EXPECT_EQ(id, "data.hideDetail");
    // Commands name rows as the user sees them, one-based, so indices 1 to 4 become "2:5".
    EXPECT_EQ(params, (Json{{"rows", "2:5"}, {"level", 1}}));

    ASSERT_EQ(l.lines.size(), 1u);
    const OutlineLine& line = l.lines[0];
    // The bracket starts half a point inside the group's first row and stops at the top of the
    // button, so the two meet without overlapping.
    EXPECT_FLOAT_EQ(line.main.a.y, g.row_y(1) + 0.5f);
    EXPECT_FLOAT_EQ(line.main.b.y, minus.rect.y0);
    EXPECT_FLOAT_EQ(line.main.a.x, 2 + 0.5f * 15);
    ASSERT_TRUE(line.tick.has_value());
    EXPECT_FLOAT_EQ(line.tick->b.x - line.tick->a.x, 5.5f);

    const auto [level_id, level_params] = outline_button_command(l.buttons[1]);
    EXPECT_EQ(level_id, "data.showLevels");
    // Here "rows" holds the level to show, not a range of rows as in the detail commands.
    EXPECT_EQ(level_params, (Json{{"rows", 2}}));
}

TEST(OutlineGutter, CollapsedGroupShowsPlusAndNoBracket) {
    model::Sheet sheet("S");
    group_rows(sheet, 1, 4, 1, true);
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    const OutlineLayout l = layout_outline(g, sheet);
    const auto d = details(l, true);
    ASSERT_EQ(d.size(), 1u);
    // The same group with its rows hidden: the range and level sent stay as they were, and only
    // the label and the command change. No visible row is left for a bracket to run along.
    EXPECT_EQ(outline_button_label(*d[0]), "+");
    const auto [id, params] = outline_button_command(*d[0]);
    EXPECT_EQ(id, "data.showDetail");
    EXPECT_EQ(params, (Json{{"rows", "2:5"}, {"level", 1}}));
    EXPECT_TRUE(l.lines.empty());
}

TEST(OutlineGutter, NestedColumnGroupsNameTheirLetters) {
    model::Sheet sheet("S");
    group_cols(sheet, 1, 6, 1);  // B:G
    group_cols(sheet, 2, 5, 2);  // C:F
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // Two levels need three slots: 3 × 15 + 3 = 48.
    EXPECT_EQ(g.col_gutter_height, 15.0f * 3 + 3);
    const OutlineLayout l = layout_outline(g, sheet);
    const auto d = details(l, false);
    ASSERT_EQ(d.size(), 2u);
    // Groups come as they close: the inner one first.
    const auto [id, params] = outline_button_command(*d[0]);
    EXPECT_EQ(id, "data.hideDetail");
    EXPECT_EQ(params, (Json{{"cols", "C:F"}, {"level", 2}}));
    // Level 2 sits in the second slot, at 2 + 22.5 = 24.5, so depth moves a column group's button
    // downwards as it moves a row group's to the right.
    EXPECT_FLOAT_EQ(centre(d[0]->rect).y, 2 + 1.5f * 15);
    EXPECT_EQ(outline_button_command(*d[1]).second, (Json{{"cols", "B:G"}, {"level", 1}}));
}

TEST(OutlineGutter, SummaryAboveTheFirstRowHasNoButton) {
    model::Sheet sheet("S");
    // The summary row is now the one above the group. The group starts at the very first row, so
    // no such row exists and there is nowhere to put the button.
    sheet.summary_below = false;
    group_rows(sheet, 0, 3, 1);
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    const OutlineLayout l = layout_outline(g, sheet);
    EXPECT_TRUE(details(l, true).empty());
    ASSERT_EQ(l.lines.size(), 1u);
    // The bracket is still drawn. It starts at the first row's top edge and carries its tick at
    // the far end, half a point inside the group's last row.
    EXPECT_FLOAT_EQ(l.lines[0].main.a.y, g.row_y(0));
    EXPECT_FLOAT_EQ(l.lines[0].main.b.y, g.row_y(4) - 0.5f);
    ASSERT_TRUE(l.lines[0].tick.has_value());
    EXPECT_FLOAT_EQ(l.lines[0].tick->a.y, g.row_y(4) - 0.5f);
}

TEST(OutlineGutter, SummaryOutOfViewLeavesTheBracketAtThePane) {
    model::Sheet sheet("S");
    // Indices 10 to 200 are rows 11 to 201, which puts the summary in row 202. Both ends of the
    // group lie outside the view, so the bracket is cut at the pane's edges.
    group_rows(sheet, 10, 200, 1);
    // Scrolled so that row 11 is off the top and row 202 far below.
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 20.0f * 50);
    const OutlineLayout l = layout_outline(g, sheet);
    EXPECT_TRUE(details(l, true).empty());
    ASSERT_EQ(l.lines.size(), 1u);
    // The half-point inset belongs to the end away from the summary. Here that is the top; with
    // the summary above, it is the bottom, as the second half of the test shows.
    EXPECT_FLOAT_EQ(l.lines[0].main.a.y, g.cells.y0 + 0.5f);
    EXPECT_FLOAT_EQ(l.lines[0].main.b.y, g.cells.y1);
    // The group's first row is cut off: no tick.
    EXPECT_FALSE(l.lines[0].tick.has_value());

    model::Sheet above("S");
    above.summary_below = false;
    group_rows(above, 10, 200, 1);
    const GridGeometry ga = GridGeometry::for_sheet(above, kArea, 0, 20.0f * 50);
    const OutlineLayout la = layout_outline(ga, above);
    EXPECT_TRUE(details(la, true).empty());
    ASSERT_EQ(la.lines.size(), 1u);
    EXPECT_FLOAT_EQ(la.lines[0].main.a.y, ga.cells.y0);
    EXPECT_FLOAT_EQ(la.lines[0].main.b.y, ga.cells.y1 - 0.5f);
    EXPECT_FALSE(la.lines[0].tick.has_value());
}

TEST(OutlineGutter, WithoutHeadingsTheLevelButtonsSitInTheColumnGutter) {
    model::Sheet sheet("S");
    sheet.show_headings = false;
    group_rows(sheet, 1, 4, 1);
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // No column is grouped, yet the column gutter has height: with the headings gone, the row
    // level buttons need a band of their own above the cells.
    ASSERT_GT(g.col_gutter_height, 0);
    const OutlineLayout l = layout_outline(g, sheet);
    EXPECT_FLOAT_EQ(centre(l.buttons[0].rect).y, g.cells.y0 - g.col_gutter_height / 2);
}

TEST(OutlineGutter, HitsReachOneAndAHalfPointsPastTheEdge) {
    model::Sheet sheet("S");
    group_rows(sheet, 1, 4, 1);
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // The layout is a temporary that is gone after this statement. Indexing the pointer with [0]
    // copies the button out while it still exists, so keeping the pointer itself would not do.
    const OutlineButton minus = details(layout_outline(g, sheet), true).at(0)[0];
    const float y = centre(minus.rect).y;
    // The margin includes its own limit: exactly 1.5 points past the edge still hits, and 1.6 does
    // not.
    const auto hit = outline_button_at(g, sheet, minus.rect.x1 + 1.5f, y);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, minus);
    EXPECT_FALSE(outline_button_at(g, sheet, minus.rect.x1 + 1.6f, y).has_value());
    // Off the gutters nothing is hit, even inside the cells.
    EXPECT_FALSE(outline_button_at(g, sheet, g.cells.x0 + 5, y).has_value());
}

TEST(OutlineGutter, ButtonSizeFollowsTheZoom) {
    struct Case {
        std::uint16_t zoom;
        float step;
        float side;
    };
    // The side stays 4 below the step at every zoom. The step doubles from 15 to 30 at 200%, but
    // at 50% it is 11 and not 7.5, so small zooms do not shrink the buttons in proportion.
    for (const Case c : {Case{50, 11, 7}, Case{100, 15, 11}, Case{200, 30, 26}}) {
        SCOPED_TRACE(c.zoom);
        model::Sheet sheet("S");
        sheet.zoom = c.zoom;
        group_rows(sheet, 1, 4, 1);
        const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
        const OutlineLayout l = layout_outline(g, sheet);
        EXPECT_FLOAT_EQ(l.buttons[0].rect.x1 - l.buttons[0].rect.x0, c.side);
        EXPECT_FLOAT_EQ(centre(l.buttons[1].rect).x - centre(l.buttons[0].rect).x, c.step);
    }
}

TEST(OutlineGutter, TheFramePaintsTheGutterAndItsButtons) {
    GridFixture f;
    // Grouping has to precede the frame, since the geometry read below is the one that frame was
    // drawn with.
    group_rows(f.sheet_mut(), 1, 4, 1);
    f.frame();
    const GridGeometry& g = f.geometry();
    ASSERT_GT(g.row_gutter_width, 0);
    // The gutter's background beside the rows, below the buttons.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(g.rect.x0 + 25, g.row_y(20))), 0xF3F3F3u);
    const OutlineButton minus = details(layout_outline(g, f.sheet()), true).at(0)[0];
    // The button's outline, with the gutter just outside it.
    const float mid = centre(minus.rect).y;
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(minus.rect.x0 + 0.5f, mid)), 0x424242u);
    // A point and a half to the left of the button the plain background is back, so the dark
    // sample before it was the outline and not a larger dark area.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(minus.rect.x0 - 1.5f, mid)), 0xF3F3F3u);
    // The bracket down the level-1 slot.
    const float x = std::floor(centre(minus.rect).x) + 0.5f;
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(x, g.row_y(3))), 0x424242u);
}

}  // namespace
}  // namespace calvix::ui::grid::test
