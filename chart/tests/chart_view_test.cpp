// Tests of the chart view: placing objects, painting display lists through a
// recording painter, slicer layout and the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart/tests/book_fixture.h"
#include "chart/tests/chart_fixture.h"
#include "chart/view/grid_objects.h"
#include "chart/view/paint_primitives.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::chart {
namespace {

using testing::book;
using testing::put;

// Records every call; text is 6 units per character at size 10, 12 high.
struct RecordingPainter final : ChartPainter {
    // One flat record serves every kind of call; members a call does not supply keep their
    // defaults. The designated initialisers below must follow the order of these members, so
    // moving one breaks the build.
    struct Call {
        std::string what{};
        ScreenRect rect{};
        float radius = 0, width = 0;
        PaintColor color{};
        std::vector<ChartPoint> points{};
        bool closed = false;
        std::size_t vertices = 0, triangles = 0;
        std::string text{};
        float angle = 0, size = 0;
    };
    // Kept in painting order, which tests rely on when they read entries by index.
    std::vector<Call> calls;

    void fill_rect(const ScreenRect& r, float radius, PaintColor c) override {
        calls.push_back({.what = "fill_rect", .rect = r, .radius = radius, .color = c});
    }
    void stroke_rect(const ScreenRect& r, float radius, PaintColor c, float w) override {
        calls.push_back(
            {.what = "stroke_rect", .rect = r, .radius = radius, .width = w, .color = c});
    }
    // The points are copied, because a span does not own them and the record outlives the call.
    void stroke_path(std::span<const ChartPoint> pts, bool closed, PaintColor c, float w) override {
        calls.push_back({.what = "stroke_path",
                         .width = w,
                         .color = c,
                         .points = {pts.begin(), pts.end()},
                         .closed = closed});
    }
    void fill_convex(std::span<const ChartPoint> pts, PaintColor c) override {
        calls.push_back({.what = "fill_convex", .color = c, .points = {pts.begin(), pts.end()}});
    }
    // Each index must name an existing vertex; after that check only the counts are kept, three
    // indexes making one triangle.
    void fill_mesh(std::span<const MeshVertex> v, std::span<const std::uint32_t> t) override {
        for (std::uint32_t i : t) EXPECT_LT(i, v.size());
        calls.push_back({.what = "fill_mesh", .vertices = v.size(), .triangles = t.size() / 3});
    }
    // The centre is stored as an empty rectangle, so tests read it from rect.left and rect.top.
    void fill_circle(float x, float y, float r, PaintColor c) override {
        calls.push_back({.what = "fill_circle", .rect = {x, y, x, y}, .radius = r, .color = c});
    }
    void stroke_circle(float x, float y, float r, PaintColor c, float w) override {
        calls.push_back(
            {.what = "stroke_circle", .rect = {x, y, x, y}, .radius = r, .width = w, .color = c});
    }
    // Counts bytes, which equals characters for plain ASCII: "abcd" at size 10 is 24 wide and 12
    // high.
    TextExtent text_extent(std::string_view text, float size, bool) const override {
        return {static_cast<float>(text.size()) * 0.6f * size, 1.2f * size};
    }
    void draw_text(std::string_view text, float x, float y, float size, bool, PaintColor c,
                   float angle) override {
        calls.push_back({.what = "draw_text",
                         .rect = {x, y, x, y},
                         .color = c,
                         .text = std::string(text),
                         .angle = angle,
                         .size = size});
    }
    void push_clip(const ScreenRect& r) override {
        calls.push_back({.what = "push_clip", .rect = r});
    }
    void pop_clip() override { calls.push_back({.what = "pop_clip"}); }

    // The pointers refer into calls, so they hold only until the next call is recorded.
    std::vector<const Call*> of(std::string_view what) const {
        std::vector<const Call*> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(&c);
        return out;
    }
};

// Columns 10 wide, rows 5 high.
struct EvenPositions final : SheetPositions {
    // Positions are in sheet units, before zoom and scrolling.
    double column_x(std::uint32_t c) const override { return 10.0 * c; }
    double row_y(std::uint32_t r) const override { return 5.0 * r; }
};

// Takes the row before the column, while the offsets and sizes go horizontal first. With
// EvenPositions, row 40 and column 10 put the corner at x = 100, y = 200.
model::Anchor anchor_at(std::uint32_t row, std::uint32_t col, float w, float h, float dx = 0,
                        float dy = 0) {
    model::Anchor a;
    a.cell = {row, col};
    a.dx = dx;
    a.dy = dy;
    a.width = w;
    a.height = h;
    return a;
}

const Rgba kRed = Rgba::from_rgb(0xFF0000);

TEST(AnchorScreenRect, FrozenScrolledAndDegenerate) {
    EvenPositions pos;
    GridGeometry g;
    g.grid = {100, 50, 900, 650};
    g.zoom = 2;
    g.frozen_cols = 2;
    // Already in screen units: two columns of 10 at zoom 2. The anchor's offsets and sizes are
    // zoomed instead, so the first case starts at 100 + (10 + 3) × 2 = 126 and is 40 wide.
    g.frozen_width = 40;
    g.scroll_x = 30;
    g.sheet = &pos;
    // In a frozen column: no scrolling.
    EXPECT_EQ(anchor_screen_rect(g, anchor_at(0, 1, 20, 10, 3, 1)), (ScreenRect{126, 52, 166, 72}));
    // Beyond: after the frozen pane, scrolled.
    EXPECT_EQ(anchor_screen_rect(g, anchor_at(0, 5, 20, 10)),
              (ScreenRect{100 + 40 + (50 - 20 - 30) * 2, 50, 180, 70}));
    // Height 0 takes one zoomed unit, width 0 none.
    const ScreenRect flat = anchor_screen_rect(g, anchor_at(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(flat.width(), 0);
    EXPECT_FLOAT_EQ(flat.height(), 2);
    EvenPositions page;
    // With page positions set, the frozen columns no longer matter: column 1 is scrolled here,
    // although it stood still in the first case.
    g.page_layout = &page;
    g.scroll_y = 5;
    EXPECT_EQ(anchor_screen_rect(g, anchor_at(2, 1, 1, 1)),
              (ScreenRect{100 + (10 - 30) * 2, 50 + (10 - 5) * 2, 62, 62}));
}

TEST(PaintPrimitives, ScaleWidthsColoursAndRects) {
    RecordingPainter p;
    const std::vector<ChartPrimitive> list{
        RectPrim{10, 20, 30, 40, 6.4f, Rgba::from_channels(200, 100, 50, 128),
                 ChartStroke{kRed, 1}},
        PolylinePrim{{{0, 0}, {10, 0}}, kRed, 1, false},
    };
    paint_chart_primitives(p, 5, 7, list, 0.25f);
    ASSERT_EQ(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[0].what, "fill_rect");
    // The origin is added after scaling: left is 5 + 10 × 0.25 = 7.5 and right is 5 + (10 + 30) ×
    // 0.25 = 15.
    EXPECT_EQ(p.calls[0].rect, (ScreenRect{7.5f, 12, 15, 22}));
    EXPECT_FLOAT_EQ(p.calls[0].radius, 2);  // round(6.4 × 0.25)
    // Colours reach the painter multiplied by their opacity: 200 × 128 / 255 rounds to 100. At
    // opacity 0 all channels become 0, as the last check shows.
    EXPECT_EQ(p.calls[0].color, (PaintColor{100, 50, 25, 128}));
    EXPECT_FLOAT_EQ(p.calls[1].width, 0.5f);  // a 1-unit outline stays 0.5 wide
    EXPECT_FLOAT_EQ(p.calls[2].width, 0.5f);
    EXPECT_EQ(premultiplied(Rgba::from_channels(255, 255, 255, 0)), (PaintColor{0, 0, 0, 0}));
}

TEST(PaintPrimitives, WedgeTessellation) {
    // The counts fit one segment per 0.05 radians, rounded up: 1.571 / 0.05 = 31.4 gives 32. Tiny
    // angles still get two segments, and huge ones stop at the limit.
    EXPECT_EQ(wedge_segments(std::numbers::pi_v<float> / 2), 32u);
    EXPECT_EQ(wedge_segments(2 * std::numbers::pi_v<float>), 126u);
    EXPECT_EQ(wedge_segments(0.01f), 2u);
    EXPECT_EQ(wedge_segments(1e9f), kMaxWedgeSegments);
    RecordingPainter p;
    const std::vector<ChartPrimitive> list{
        WedgePrim{50, 50, 40, 20, 0, std::numbers::pi_v<float> / 2, kRed, ChartStroke{kRed, 1}},
        WedgePrim{50, 50, 40, 0, 0, std::numbers::pi_v<float> / 2, kRed, std::nullopt}};
    paint_chart_primitives(p, 0, 0, list, 1);
    const auto meshes = p.of("fill_mesh");
    ASSERT_EQ(meshes.size(), 2u);
    // 32 segments have 33 points on each of the two arcs, so 66 vertices, and each segment of the
    // ring is two triangles.
    EXPECT_EQ(meshes[0]->vertices, 66u);
    EXPECT_EQ(meshes[0]->triangles, 64u);
    const auto outline = p.of("stroke_path");
    // Only the first wedge has a stroke, so there is one outline although both are filled.
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_TRUE(outline[0]->closed);
    EXPECT_EQ(outline[0]->points.size(), 66u);  // outer arc, inner arc back
    EXPECT_NEAR(outline[0]->points[0].first, 50, 1e-4);
    EXPECT_NEAR(outline[0]->points[0].second, 10, 1e-4);  // 12 o'clock
    EXPECT_NEAR(outline[0]->points[32].first, 90, 1e-4);  // 3 o'clock
}

TEST(PaintPrimitives, ConvexFillsAndBandMeshes) {
    EXPECT_TRUE(is_convex(std::vector<ChartPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(is_convex(
        std::vector<ChartPoint>{{0, 0}, {5, 0}, {10, 0}, {10, 10}}));  // collinear ignored
    // The point (5, 8) dents the top edge inward, so the outline turns both ways.
    EXPECT_FALSE(is_convex(std::vector<ChartPoint>{{0, 0}, {5, 8}, {10, 0}, {10, 10}, {0, 10}}));
    RecordingPainter p;
    // An area: top edge 0..3 then base edge reversed, 4 points each.
    const std::vector<ChartPrimitive> list{
        PolygonPrim{{{0, 5}, {1, 1}, {2, 6}, {3, 2}, {3, 9}, {2, 9}, {1, 9}, {0, 9}},
                    kRed,
                    ChartStroke{kRed, 2}},
        PolygonPrim{{{0, 0}, {4, 0}, {4, 4}}, kRed, std::nullopt}};
    paint_chart_primitives(p, 0, 0, list, 1);
    // The jagged top edge rules out a convex fill, so the area becomes a mesh between its top and
    // base edges, while the triangle goes to fill_convex.
    ASSERT_EQ(p.of("fill_mesh").size(), 1u);
    EXPECT_EQ(p.of("fill_mesh")[0]->triangles, 6u);  // 3 quadrilaterals
    EXPECT_TRUE(p.of("stroke_path").at(0)->closed);
    EXPECT_EQ(p.of("fill_convex").size(), 1u);
}

TEST(PaintPrimitives, DashesCarryAlongTheLine) {
    const auto dashes = dash_polyline(std::vector<ChartPoint>{{0, 0}, {5, 0}, {5, 10}}, 4, 3);
    // 15 long: on 0-4, off 4-7, on 7-11 (around the corner), off 11-14, on 14-15.
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_EQ(dashes[0], (std::vector<ChartPoint>{{0, 0}, {4, 0}}));
    // The corner, 5 along, falls in the gap from 4 to 7, so this dash starts 2 below it and lies
    // wholly on the second leg.
    EXPECT_EQ(dashes[1], (std::vector<ChartPoint>{{5, 2}, {5, 6}}));
    EXPECT_EQ(dashes[2], (std::vector<ChartPoint>{{5, 9}, {5, 10}}));
    const auto turned = dash_polyline(std::vector<ChartPoint>{{0, 0}, {2, 0}, {2, 5}}, 4, 3);
    // Here the corner falls inside the dash and stays in it as a point of its own, so the dash
    // bends instead of cutting across.
    EXPECT_EQ(turned[0], (std::vector<ChartPoint>{{0, 0}, {2, 0}, {2, 2}}));
    // A pattern too fine for the line's length is drawn solid.
    EXPECT_EQ(dash_polyline(std::vector<ChartPoint>{{0, 0}, {1e7f, 0}}, 4, 3).size(), 1u);
    RecordingPainter p;
    paint_chart_primitives(
        p, 0, 0, std::vector<ChartPrimitive>{PolylinePrim{{{0, 0}, {14, 0}}, kRed, 1, true}}, 2);
    // The pattern scales with the drawing, 8 on and 6 off. The next dash would start exactly at
    // the end, 28, and have no length, so it is not drawn.
    EXPECT_EQ(p.of("stroke_path").size(), 2u);  // 28 long: dashes 0-8 and 14-22
}

TEST(PaintPrimitives, TextAlignmentAndTurning) {
    RecordingPainter p;
    const std::vector<ChartPrimitive> list{
        TextPrim{"abcd", 100, 50, 10, kRed, 0, false, TextAnchor::Middle, TextBaseline::Middle},
        TextPrim{"abcd", 100, 50, 10, kRed, -1.5707964f, false, TextAnchor::Middle,
                 TextBaseline::Middle}};
    paint_chart_primitives(p, 0, 0, list, 1);
    const auto texts = p.of("draw_text");
    ASSERT_EQ(texts.size(), 2u);
    // 24 wide, 12 high.
    EXPECT_FLOAT_EQ(texts[0]->rect.left, 88);
    EXPECT_FLOAT_EQ(texts[0]->rect.top, 44);
    // Turned upward about the anchor: the corner lies below-left of it.
    EXPECT_NEAR(texts[1]->rect.left, 100 - 6, 1e-3);
    EXPECT_NEAR(texts[1]->rect.top, 50 + 12, 1e-3);
    EXPECT_FLOAT_EQ(texts[1]->angle, -1.5707964f);
}

TEST(DrawChartInRect, FitsCentresAndClips) {
    auto wb = book();
    // The series below refers to these cells, so they are written before drawing, when the chart
    // is resolved.
    put(wb, 0, "A1", 1);
    put(wb, 0, "A2", 2);
    model::Chart chart;
    chart.kind = model::ChartKind::Line;
    chart.anchor = anchor_at(0, 0, 400, 300);
    model::Series s;
    s.values = "A1:A2";
    chart.series.push_back(s);
    RecordingPainter p;
    draw_chart_in_rect(p, {0, 0, 200, 300}, wb, 0, chart);
    ASSERT_GE(p.calls.size(), 3u);
    EXPECT_EQ(p.calls.front().what, "push_clip");
    // Clipping must be undone last, so that it covers the whole chart and does not reach whatever
    // is painted next.
    EXPECT_EQ(p.calls.back().what, "pop_clip");
    EXPECT_EQ(p.calls[1].what, "fill_rect");
    // The 400 × 300 chart is scaled by 0.5 to fit the width of 200; the remaining 150 of height is
    // split into 75 above and 75 below.
    EXPECT_EQ(p.calls[1].rect, (ScreenRect{0, 75, 200, 225}));  // 150 high, centred
    // Laid out in points, 300 × 225, and drawn at 200 / 300 of that.
    EXPECT_FLOAT_EQ(p.calls[2].width, 200.0f / 300.0f);

    RecordingPainter none;
    draw_chart_in_rect(none, {10, 10, 10, 300}, wb, 0, chart);
    // A rectangle without width paints nothing at all, not even a clip.
    EXPECT_TRUE(none.calls.empty());
}

TEST(SlicerLayout, HeaderButtonAndItems) {
    const SlicerLayout l = slicer_layout({100, 100, 300, 400}, 1, 5, 2);
    EXPECT_EQ(l.header, (ScreenRect{100, 100, 300, 126}));
    // The 16 unit button is centred in the 26 high header, 5 above and below, and ends 6 from the
    // right edge.
    EXPECT_EQ(l.clear_button, (ScreenRect{278, 105, 294, 121}));
    ASSERT_EQ(l.items.size(), 5u);
    // (200 - 12 - 3) / 2 = 92.5 wide.
    EXPECT_EQ(l.items[0], (ScreenRect{106, 132, 198.5f, 154}));
    EXPECT_EQ(l.items[1], (ScreenRect{201.5f, 132, 294, 154}));
    // Items fill row by row. Rows are 22 high with a gap of 3, so the fifth item, in the third
    // row, starts at 132 + 2 × 25 = 182.
    EXPECT_EQ(l.items[4], (ScreenRect{106, 182, 198.5f, 204}));
}

struct HitFixture {
    EvenPositions pos;
    GridGeometry grid;
    model::Workbook wb = book();
    // The grid points at this object's own pos, so a copied fixture would still refer to the
    // original's positions.
    HitFixture() {
        grid.grid = {0, 0, 1000, 1000};
        grid.sheet = &pos;
    }
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    template <class T>
    void add(Cow<std::vector<T>>& list, std::uint32_t id, model::Anchor a) {
        // New objects go to the end of their list, and a later entry lies on top of an earlier
        // one; the order of the add calls is therefore part of each test.
        T t;
        t.id = id;
        t.anchor = a;
        list.write().push_back(std::move(t));
    }
};

TEST(HitTestObject, SlackOrderAndVisibility) {
    HitFixture f;
    f.add(f.sheet().charts, 1, anchor_at(0, 10, 100, 100));   // 100..200 × 0..100
    f.add(f.sheet().charts, 2, anchor_at(0, 15, 100, 100));   // 150..250, later: on top
    f.add(f.sheet().shapes, 3, anchor_at(40, 10, 100, 100));  // 100..200 × 200..300
    f.add(f.sheet().images, 4, anchor_at(80, 10, 100, 100));  // 100..200 × 400..500
    f.add(f.sheet().slicers, 5, anchor_at(0, 18, 50, 50));    // 180..230 × 0..50
    const model::Sheet& sheet = f.sheet();
    // Joins kind and id into one text, so that a failed check shows both at once.
    auto hit = [&](float x, float y, model::ShowObjects show = model::ShowObjects::All) {
        const auto h = hit_test_object(show, f.grid, sheet, x, y);
        return h ? h->kind + std::to_string(h->id) : std::string("none");
    };
    EXPECT_EQ(hit(97, 50), "chart1");  // 3 outside the chart
    EXPECT_EQ(hit(175, 80), "chart2");
    // Both charts cover this point as well; the slicer wins over them.
    EXPECT_EQ(hit(190, 20), "slicer5");
    // Shapes, like charts, can be hit up to 3 units outside their rectangle; at 4 units nothing is
    // found. Pictures get no such margin, as the check 1 unit below one shows.
    EXPECT_EQ(hit(203, 250), "shape3");
    EXPECT_EQ(hit(204, 250), "none");
    EXPECT_EQ(hit(150, 501), "none");  // just outside the picture
    EXPECT_EQ(hit(150, 450), "image4");
    // An object shown as a placeholder can still be hit; only hiding objects altogether turns the
    // test off.
    EXPECT_EQ(hit(150, 450, model::ShowObjects::Placeholders), "image4");
    EXPECT_EQ(hit(150, 450, model::ShowObjects::None), "none");
    EXPECT_EQ(hit(1500, 50), "none");  // outside the grid area
    const auto chart = hit_test_object(model::ShowObjects::All, f.grid, sheet, 97, 50);
    EXPECT_EQ(chart->rect, (ScreenRect{100, 0, 200, 100}));  // not enlarged
}

TEST(HitTestSlicer, ItemsButtonAndGaps) {
    HitFixture f;
    f.add(f.sheet().slicers, 7, anchor_at(0, 0, 200, 60));  // below: 0..200 × 0..60
    f.add(f.sheet().slicers, 8, anchor_at(0, 0, 200, 80));  // on top: 0..200 × 0..80
    const model::Sheet& sheet = f.sheet();
    std::vector<std::string> asked;
    // Supplies the item texts that the hit test lays out and returns, in place of reading them
    // from the workbook.
    auto items = [&](const model::Slicer& s) {
        asked.push_back(s.column);
        return std::vector<std::string>{"North", "South", "East"};
    };
    auto hit = [&](float x, float y) {
        return hit_test_slicer(f.grid, sheet, model::ShowObjects::All, x, y, items);
    };
    // The button of the 200 wide slicer spans 178 to 194 across and 5 to 21 down. The slicer
    // beneath has its button in the same place, so the id 8 shows that the upper one answers.
    EXPECT_EQ(hit(185, 13), SlicerHit{SlicerClearFilter{8}});
    // Items stand in one column, 6 below the header: "North" from 32 to 54 and "South" from 57 to
    // 79, with the gap of 3 between them.
    EXPECT_EQ(hit(50, 40), (SlicerHit{SlicerItemHit{8, "North"}}));
    EXPECT_EQ(hit(50, 65), (SlicerHit{SlicerItemHit{8, "South"}}));
    // Between two items: nothing, although the slicer beneath covers the point.
    EXPECT_EQ(hit(50, 55.5f), SlicerHit{});
    // The third item lies below the slicer's rectangle: a point there is
    // outside every slicer.
    EXPECT_EQ(hit(50, 85), SlicerHit{});
    EXPECT_EQ(hit_test_slicer(f.grid, sheet, model::ShowObjects::None, 50, 40, items), SlicerHit{});
}

TEST(SelectionFrame, OutlineThenEightHandles) {
    RecordingPainter p;
    paint_selection_frame(p, {0, 0, 100, 50}, {Rgba::from_rgb(0x8A8A8A), Rgba::from_rgb(0xF3F3F3)});
    // One outline, then a fill and a stroke for each of the eight handles: handle i, counted from
    // 0, has its fill at 1 + 2i and its stroke right after it.
    ASSERT_EQ(p.calls.size(), 17u);
    EXPECT_EQ(p.calls[0].what, "stroke_rect");
    EXPECT_FLOAT_EQ(p.calls[0].width, 1);
    EXPECT_EQ(p.calls[1].what, "fill_circle");
    EXPECT_EQ(p.calls[1].color, (PaintColor{0xF3, 0xF3, 0xF3, 255}));
    EXPECT_FLOAT_EQ(p.calls[3].rect.left, 50);    // top-middle
    EXPECT_FLOAT_EQ(p.calls[15].rect.left, 100);  // bottom-right
    // Entry 15 is the fill of the last handle, centred on the corner itself; entry 16 is its
    // stroke.
    EXPECT_FLOAT_EQ(p.calls[15].rect.top, 50);
    EXPECT_FLOAT_EQ(p.calls[16].radius, 4);
}

}  // namespace
}  // namespace calvix::chart
