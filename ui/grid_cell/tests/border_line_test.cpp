// ui/grid_cell/tests/border_line_test.cpp — border strokes by style and the
// outline segments of merged ranges.
#include "ui/grid_cell/border_line.h"

#include <gtest/gtest.h>

#include "model/rules/conditional_format.h"
#include "ui/grid_cell/tests/cell_fixture.h"
#include "ui/grid_cell/tests/paint_list.h"

namespace calvix::ui::grid {
namespace {

using model::BorderStyle;
using testing::CellFixture;
using testing::cells;
using testing::PaintList;

// Checks border strokes by painting into a draw list and reading back vertex counts, bounds and
// colours, then checks the segments that a merged range yields from its cells' borders. Each solid
// line or dash is four vertices, so the tests address the pieces of a stroke by vertex ranges such
// as 0 to 4 and 4 to 8. The counts are asserted before the ranges are read, since a short list
// would make those reads meaningless.
constexpr ScreenColor kInk = opaque_hex(0x112233);
// The toolkit strokes lines through pixel centres, half a point down and right.
constexpr float kStrokeShift = 0.5f;
constexpr float kEps = 1e-3f;

// A line requested at y = 10 lands centred on 10.5; taking the shift off lets tests compare with
// the requested coordinate.
float mid_y(const ScreenRect& b) {
    return (b.y0 + b.y1) / 2 - kStrokeShift;
}
float mid_x(const ScreenRect& b) {
    return (b.x0 + b.x1) / 2 - kStrokeShift;
}

// The stroke stays centred on the requested line at each width: a width of 3 covers 9 to 12 in the
// list, whose middle is 10.5, or 10 without the shift.
TEST(BorderLine, SolidWidthsDoNotFollowTheZoom) {
    const struct {
        BorderStyle style;
        float width;
    } cases[] = {{BorderStyle::Thin, 1}, {BorderStyle::Medium, 2}, {BorderStyle::Thick, 3}};
    for (const auto& c : cases) {
        PaintList p;
        paint_border_line(p.painter(), {0, 10}, {40, 10}, c.style, kInk);
        ASSERT_EQ(p.vertices(), 4);
        const ScreenRect b = p.bounds();
        EXPECT_NEAR(b.height(), c.width, kEps);
        EXPECT_NEAR(mid_y(b), 10, kEps);
        EXPECT_EQ(p.color(0), kInk);
    }
}

TEST(BorderLine, NoneDrawsNothing) {
    PaintList p;
    paint_border_line(p.painter(), {0, 10}, {40, 10}, BorderStyle::None, kInk);
    EXPECT_EQ(p.vertices(), 0);
}

// The two lines lie 1.5 points either side of the requested one, so y = 10 gives 8.5 and 11.5. The
// first four vertices belong to the line with the smaller coordinate.
TEST(BorderLine, DoubleIsTwoThinLinesOffsetAcrossTheLine) {
    PaintList h;
    paint_border_line(h.painter(), {0, 10}, {40, 10}, BorderStyle::Double, kInk);
    ASSERT_EQ(h.vertices(), 8);
    EXPECT_NEAR(mid_y(h.bounds(0, 4)), 8.5f, kEps);
    EXPECT_NEAR(mid_y(h.bounds(4, 8)), 11.5f, kEps);
    EXPECT_NEAR(h.bounds(0, 4).height(), 1, kEps);

    PaintList v;
    paint_border_line(v.painter(), {10, 0}, {10, 20}, BorderStyle::Double, kInk);
    ASSERT_EQ(v.vertices(), 8);
    EXPECT_NEAR(mid_x(v.bounds(0, 4)), 8.5f, kEps);
    EXPECT_NEAR(mid_x(v.bounds(4, 8)), 11.5f, kEps);

    PaintList d;  // a diagonal is shifted sideways too
    paint_border_line(d.painter(), {0, 0}, {20, 20}, BorderStyle::Double, kInk);
    ASSERT_EQ(d.vertices(), 8);
    // The diagonal's centre is (10, 10). Only x moves by 1.5 while y stays at 10, so the offset is
    // horizontal and not at right angles to the line.
    EXPECT_NEAR(mid_x(d.bounds(0, 4)), 10 - 1.5f, kEps);
    EXPECT_NEAR(mid_x(d.bounds(4, 8)), 10 + 1.5f, kEps);
    EXPECT_NEAR(mid_y(d.bounds(0, 4)), 10, kEps);
}

TEST(BorderLine, DotsEveryTwoPoints) {
    PaintList p;
    paint_border_line(p.painter(), {0, 10}, {5, 10}, BorderStyle::Dotted, kInk);
    ASSERT_GT(p.vertices(), 0);
    // ImGui chooses how many vertices a circle gets, so the count per dot is derived from the
    // total, and the assertion below proves that it divides evenly into three.
    const int per_dot = p.vertices() / 3;
    ASSERT_EQ(per_dot * 3, p.vertices());
    for (int dot = 0; dot < 3; ++dot) {
        const ScreenRect b = p.bounds(dot * per_dot, (dot + 1) * per_dot);
        // Dots are compared without kStrokeShift, because filled circles do not carry the shift
        // that line strokes do.
        EXPECT_NEAR((b.x0 + b.x1) / 2, 2.0f * dot, 1e-4);
        EXPECT_LE(b.width(), 1.0f + 1e-4);  // radius 0.5
    }
    PaintList hair;
    paint_border_line(hair.painter(), {0, 10}, {5, 10}, BorderStyle::Hair, kInk);
    EXPECT_EQ(hair.vertices(), p.vertices());
    PaintList none;
    // A line of no length draws no dot, not even one at its start.
    paint_border_line(none.painter(), {3, 3}, {3, 3}, BorderStyle::Dotted, kInk);
    EXPECT_EQ(none.vertices(), 0);
}

// Dashes are 4 long with gaps of 2, so they start at 0, 6 and 12. The last would reach 16 and is
// cut to 15.
TEST(BorderLine, DashDotStylesDrawAsPlainDashes) {
    PaintList dashed;
    paint_border_line(dashed.painter(), {0, 10}, {15, 10}, BorderStyle::Dashed, kInk);
    ASSERT_EQ(dashed.vertices(), 3 * 4);  // 0–4, 6–10, 12–15 (cut at the end)
    EXPECT_NEAR(dashed.bounds(0, 4).x0 - kStrokeShift, 0, kEps);
    EXPECT_NEAR(dashed.bounds(0, 4).x1 - kStrokeShift, 4, kEps);
    EXPECT_NEAR(dashed.bounds(4, 8).x0 - kStrokeShift, 6, kEps);
    EXPECT_NEAR(dashed.bounds(8, 12).x1 - kStrokeShift, 15, kEps);
    for (const BorderStyle s : {BorderStyle::DashDot, BorderStyle::DashDotDot}) {
        PaintList other;
        paint_border_line(other.painter(), {0, 10}, {15, 10}, s, kInk);
        ASSERT_EQ(other.vertices(), dashed.vertices());
        for (int i = 0; i < other.vertices(); ++i) {
            // Compared exactly, without a tolerance: both styles must produce the very same
            // geometry as Dashed.
            EXPECT_EQ(other.vertex(i).x, dashed.vertex(i).x);
            EXPECT_EQ(other.vertex(i).y, dashed.vertex(i).y);
        }
    }
    PaintList medium;
    paint_border_line(medium.painter(), {0, 10}, {15, 10}, BorderStyle::MediumDashDotDot, kInk);
    // The medium variant shares the fallback to dashes but keeps its stroke width of 2.
    EXPECT_NEAR(medium.bounds(0, 4).height(), 2, kEps);
}

TEST(BorderLine, LineColoursResolveAutoAsBlack) {
    CellFixture f;
    // A default-constructed Color stands for the automatic colour here.
    EXPECT_EQ(border_line_color({BorderStyle::Thin, model::Color()}, f.wb), opaque_hex(0));
    EXPECT_EQ(border_line_color({BorderStyle::Thin, model::Color::rgb(0xABCDEF)}, f.wb),
              opaque_hex(0xABCDEF));
}

// Lays out columns 100 points wide and rows 10 high, so that a coordinate reveals its index: x =
// 300 is the left edge of column 3, y = 40 the top of row 4. col_x and row_y are static so that
// they can be passed as plain functions.
struct OutlineFixture : CellFixture {
    engine::CfStatsCache cache;

    static float col_x(std::uint32_t c) { return 100.0f * c; }
    static float row_y(std::uint32_t r) { return 10.0f * r; }

    std::vector<BorderSegment> outline(const RangeRef& merge, const RangeRef& visible) {
        // The range's end is inclusive, so the right and bottom edges are the start of the column
        // and row after it.
        const MergedRangeView view{merge,
                                   {col_x(merge.start.col), row_y(merge.start.row),
                                    col_x(merge.end.col + 1), row_y(merge.end.row + 1)},
                                   visible};
        return merged_outline_segments(wb, 0, csheet(), {col_x, row_y}, view, cache);
    }
};

TEST(MergedOutline, VisibleColumnsThenRowsFromTheEdgeCells) {
    OutlineFixture f;
    const auto with = [&](model::Borders borders) {
        model::Style s;
        s.borders = borders;
        return f.style(s);
    };
    const model::BorderLine thick{BorderStyle::Thick, model::Color::rgb(1)};
    const model::BorderLine dashed{BorderStyle::Dashed, model::Color::rgb(2)};
    // Each border is set on the cell that owns that stretch of the outline: this top edge becomes
    // the segment from x = 200 to 300 at y = 20.
    f.put(2, 2, Value::empty(), with({.top = thick}));
    f.put(4, 3, Value::empty(), with({.bottom = dashed}));
    f.put(3, 1, Value::empty(), with({.left = dashed}));
    f.put(3, 2, Value::empty(), with({.left = thick, .right = thick}));  // interior: ignored

    // Rows 2–4, columns 1–3, of which only columns 2–3 are in the quadrant.
    const auto segs = f.outline(cells(2, 1, 4, 3), cells(0, 2, 40, 10));
    // Two visible columns give a top and a bottom segment each, and three rows a left and a right
    // one: 2 * 2 + 3 * 2 = 10.
    ASSERT_EQ(segs.size(), 10u);
    // Columns come first, top before bottom, then rows, left before right. Column 1 lies outside
    // the visible range and gets no top or bottom, yet its cells still supply the left edge at x =
    // 100. Stretches without a border are listed with style None.
    const struct {
        float x0, y0, x1, y1;
        BorderStyle style;
    } expected[] = {
        {200, 20, 300, 20, BorderStyle::Thick},  {200, 50, 300, 50, BorderStyle::None},
        {300, 20, 400, 20, BorderStyle::None},   {300, 50, 400, 50, BorderStyle::Dashed},
        {100, 20, 100, 30, BorderStyle::None},   {400, 20, 400, 30, BorderStyle::None},
        {100, 30, 100, 40, BorderStyle::Dashed}, {400, 30, 400, 40, BorderStyle::None},
        {100, 40, 100, 50, BorderStyle::None},   {400, 40, 400, 50, BorderStyle::None},
    };
    for (std::size_t i = 0; i < segs.size(); ++i) {
        EXPECT_EQ(segs[i].x0, expected[i].x0) << i;
        EXPECT_EQ(segs[i].y0, expected[i].y0) << i;
        EXPECT_EQ(segs[i].x1, expected[i].x1) << i;
        EXPECT_EQ(segs[i].y1, expected[i].y1) << i;
        EXPECT_EQ(segs[i].line.style, expected[i].style) << i;
    }
}

TEST(MergedOutline, HiddenLinesGiveNoSegments) {
    OutlineFixture f;
    // Covers both ways a line can vanish: a column by its hidden flag, a row by a size of zero.
    f.sheet().cols.write()[2].hidden = true;
    f.sheet().rows.write()[3].size = 0;
    const auto segs = f.outline(cells(2, 1, 4, 3), cells(0, 0, 40, 10));
    // Columns 1 and 3 (two segments each), rows 2 and 4 (two each).
    ASSERT_EQ(segs.size(), 8u);
    // Segments come in pairs, so the even positions show which lines were kept. Column 3 directly
    // follows column 1, and row 4 follows row 2. The coordinates do not close up, because col_x
    // and row_y ignore hiding.
    EXPECT_EQ(segs[0].x0, 100);
    EXPECT_EQ(segs[2].x0, 300);
    EXPECT_EQ(segs[4].y0, 20);
    EXPECT_EQ(segs[6].y0, 40);
}

TEST(MergedOutline, ConditionalBordersCount) {
    OutlineFixture f;
    model::Style dxf;
    dxf.borders.top = {BorderStyle::Medium, model::Color::rgb(0xFF0000)};
    // The merged cell was never filled, so the blanks rule matches it and its format supplies the
    // top border.
    f.add_rule(cells(0, 0, 9, 9), model::CfRule{model::CfRule::Blanks{dxf}});
    const auto segs = f.outline(cells(1, 1, 1, 1), cells(0, 0, 40, 10));
    // A merge of one cell gives top, bottom, left and right in that order; the rule sets only the
    // first, so the bottom stays None.
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[0].line.style, BorderStyle::Medium);
    EXPECT_EQ(segs[1].line.style, BorderStyle::None);
}

}  // namespace
}  // namespace calvix::ui::grid
