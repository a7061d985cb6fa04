// engine/tests/ink_commands_test.cpp — the pen and eraser state, ink strokes
// as shapes and the shapes strokes turn into.
#include "engine/command_families/draw/ink_commands.h"

#include <cmath>

#include "engine/helpers/text_pieces.h"
#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using model::ShapeKind;

// Runs the drawing commands on a test sheet and checks three things: the pen and eraser state kept
// in the engine, the shape a stroke is stored as, and the plain shape it can be turned into. A
// stroke is sent through the helper here, which puts the points into the other parameters, and the
// result is read from the end of the sheet's shape list. The classifier is also called directly,
// on outlines computed in the test.
class InkTest : public FormatTest {
  protected:
    // Take this again after each command that adds a shape, because the reference points into the
    // list as it is now.
    const model::Shape& last_shape() { return sheet().shapes->back(); }
    Json stroke(Json points, Json extra = Json::object()) {
        extra["points"] = std::move(points);
        return ok("draw.stroke", extra);
    }
};

TEST_F(InkTest, PenAndEraserChangeEngineStateOnly) {
    const std::size_t steps = doc().undo.size();
    // Without "on" the command toggles, so the second call switches the pen off; with "on" true a
    // repeated call leaves it on.
    EXPECT_EQ(ok("draw.pen")["tool"], "pen");
    EXPECT_EQ(ok("draw.pen")["tool"], "");
    EXPECT_EQ(ok("draw.pen", Json{{"on", true}})["tool"], "pen");
    EXPECT_EQ(ok("draw.pen", Json{{"on", true}})["tool"], "pen");
    EXPECT_EQ(ok("draw.eraser")["tool"], "eraser");
    EXPECT_EQ(engine.ink_tool, "eraser");
    // Colour and width are taken even while the pen is switched off, and the width of 100 is cut
    // to 40. Below, a width of 0 is raised to 0.5.
    const Json off = ok("draw.pen", Json{{"on", false}, {"width", 100}, {"color", "#00FF00"}});
    EXPECT_EQ(off, (Json{{"color", "#00FF00"}, {"tool", ""}, {"width", 40.0}}));
    EXPECT_EQ(ok("draw.pen", Json{{"width", 0}})["width"], 0.5);
    EXPECT_EQ(ok("draw.eraser", Json{{"on", false}}), (Json{{"tool", ""}}));
    EXPECT_EQ(doc().undo.size(), steps) << "no undo entry";
}

TEST_F(InkTest, StrokeBecomesAnInkShape) {
    const Json r = stroke({{0, 0}, {10, 5}});
    const model::Shape& s = last_shape();
    EXPECT_EQ(r, (Json{{"shape", s.id}}));
    EXPECT_EQ(s.kind, ShapeKind::Ink);
    EXPECT_EQ(s.anchor.cell.to_a1(), "A1");
    EXPECT_EQ(s.anchor.dx, 0.0f);
    EXPECT_EQ(s.anchor.width, 10.0f);
    EXPECT_EQ(s.anchor.height, 5.0f);
    EXPECT_EQ(s.anchor.mode, model::AnchorMode::Absolute);
    // Points are stored relative to the shape's corner with one decimal, as "x,y" pairs joined by
    // semicolons.
    EXPECT_EQ(s.text.view(), "0.0,0.0;10.0,5.0");
    // The fill holds no colour for ink: its red byte carries the stroke width, here 2.
    EXPECT_EQ(s.fill, model::Color::rgb(0x020000));
    EXPECT_EQ(s.line, model::Color::rgb(0x1F5FC9));

    // The box starts at 0 even when points lie left of or above the sheet. Its width is therefore
    // 10, not 15, and the points keep their negative offsets.
    stroke({{-5, -5}, {10, 10}});
    EXPECT_EQ(last_shape().text.view(), "-5.0,-5.0;10.0,10.0");
    EXPECT_EQ(last_shape().anchor.width, 10.0f);
    // A level stroke has no height of its own, so the box is given a height of 1.
    stroke({{0, 5}, {100, 5}});
    EXPECT_EQ(last_shape().anchor.height, 1.0f);
    // Column B starts at 64 and row 3 at 40, which leaves offsets of 6 and 5. The second point is
    // 80.25 - 70 = 10.25 from the corner and is written as 10.2.
    stroke({{70, 45}, {80.25, 50}});
    EXPECT_EQ(last_shape().anchor.cell.to_a1(), "B3") << "64 wide columns, 20 high rows";
    EXPECT_EQ(last_shape().anchor.dx, 6.0f);
    EXPECT_EQ(last_shape().anchor.dy, 5.0f);
    EXPECT_EQ(last_shape().text.view(), "0.0,0.0;10.2,5.0");
}

TEST_F(InkTest, WidthCodesColoursAndPenState) {
    struct Case {
        Json width;
        std::uint32_t fill;
    };
    // Widths end as whole numbers in the red byte: 0.2 becomes 1, 2.5 becomes 3, and 100 is cut to
    // 40, which is 0x28.
    for (const Case& c : {Case{0.2, 0x010000}, Case{2.5, 0x030000}, Case{100, 0x280000}}) {
        stroke({{0, 0}, {1, 1}}, Json{{"width", c.width}});
        EXPECT_EQ(last_shape().fill, model::Color::rgb(c.fill)) << c.width;
    }
    // A colour that can't be read falls back to the pen's colour, still the default here.
    stroke({{0, 0}, {1, 1}}, Json{{"color", "red"}});
    EXPECT_EQ(last_shape().line, model::Color::rgb(0x1F5FC9));
    stroke({{0, 0}, {1, 1}}, Json{{"color", "#00ff00"}});
    EXPECT_EQ(last_shape().line, model::Color::rgb(0x00FF00));
    ok("draw.pen", Json{{"color", "#123456"}, {"width", 7}});
    ok("draw.pen", Json{{"on", false}});
    // This stroke names neither colour nor width, so it takes both from the pen, although the pen
    // is off.
    stroke({{0, 0}, {1, 1}});
    EXPECT_EQ(last_shape().line, model::Color::rgb(0x123456)) << "the pen's colour stays";
    EXPECT_EQ(last_shape().fill, model::Color::rgb(0x070000));
}

TEST_F(InkTest, PointsAreReadAndCapped) {
    // Only {1, 2} is a pair of numbers. The other three entries are skipped, which leaves one
    // point and so no stroke.
    EXPECT_EQ(fails("draw.stroke", Json{{"points", {{1, 2}, "x", {3}, {4, "y"}}}}),
              "invalid parameters for `draw.stroke`: a stroke needs at least two points");
    EXPECT_TRUE(sheet().shapes->empty());
    Json many = Json::array();
    // The x values run from 0 up, so the width of the box shows which points were kept: 0 to
    // 19,999 for the first 20,000.
    for (int i = 0; i < 25'000; ++i) many.push_back({i, i % 7});
    stroke(many);
    EXPECT_EQ(parse_ink_points(last_shape().text.view()).size(), 20'000u);
    EXPECT_EQ(last_shape().anchor.width, 19'999.0f) << "the box of the first 20,000";
}

TEST_F(InkTest, ClassificationExamples) {
    // The outline touches 0 on both axes, as a stored stroke does, and its 65th point comes back
    // to the first.
    auto circle = [](float r) {
        std::vector<std::pair<float, float>> pts;
        for (int i = 0; i <= 64; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 64;
            pts.emplace_back(r + r * std::cos(a), r + r * std::sin(a));
        }
        return pts;
    };
    // Each side gives 20 points and stops short of its end, so a corner isn't doubled; the last
    // corner is added once at the end. Needs at least one corner.
    auto path = [](std::vector<std::pair<float, float>> corners) {
        std::vector<std::pair<float, float>> pts;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            for (int k = 0; k < 20; ++k) {
                const float t = static_cast<float>(k) / 20;
                pts.emplace_back(
                    corners[i].first + t * (corners[i + 1].first - corners[i].first),
                    corners[i].second + t * (corners[i + 1].second - corners[i].second));
            }
        pts.push_back(corners.back());
        return pts;
    };
    EXPECT_EQ(classify_ink(circle(50), 100, 100), ShapeKind::Ellipse);
    EXPECT_EQ(classify_ink(path({{50, 0}, {0, 100}, {100, 100}, {50, 0}}), 100, 100),
              ShapeKind::Triangle);
    EXPECT_EQ(classify_ink(path({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}), 100, 80),
              ShapeKind::Rectangle);
    // The end (2, 5) misses the start by about 5.4, which still counts as closed in a box of 100 x
    // 80.
    EXPECT_EQ(classify_ink(path({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {2, 5}}), 100, 80),
              ShapeKind::Rectangle)
        << "three or four corners";
    EXPECT_EQ(classify_ink(path({{0, 0}, {200, 10}}), 200, 10), ShapeKind::Line);
    EXPECT_EQ(classify_ink({}, 10, 10), ShapeKind::Line);
    EXPECT_EQ(classify_ink(path({{0, 0}, {4, 4}, {0.5f, 0.5f}}), 4, 4), ShapeKind::Ellipse)
        << "ends closer than 1 in a 4 x 4 box: closed";
    // Here the ends are 1.5 apart, too far for this small box, so the same kind of path is open
    // and becomes a line.
    EXPECT_EQ(classify_ink(path({{0, 0}, {4, 4}, {1.5f, 0}}), 4, 4), ShapeKind::Line);
}

TEST_F(InkTest, InkToShapeConvertsTheLastStrokeOrTheOneNamed) {
    const std::uint32_t first = stroke({{0, 0}, {200, 10}})["shape"];
    // A plain shape between the two strokes checks that the search for ink passes over it.
    ok("insert.shape");
    stroke({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 2}});
    const std::uint32_t rect = last_shape().id;
    // The id 7.0 names no stroke here, so the command falls back to the last ink stroke.
    EXPECT_EQ(ok("draw.inkToShape", Json{{"id", 7.0}}), (Json{{"kind", "Rectangle"}}));
    const model::Shape& r = sheet().shapes->back();
    // The stroke is changed in place and keeps its id. Its width code and its points are cleared,
    // since neither has a meaning for a rectangle.
    EXPECT_EQ(r.id, rect);
    EXPECT_TRUE(r.fill.is_auto());
    EXPECT_TRUE(r.text.view().empty());
    EXPECT_EQ(ok("draw.inkToShape", Json{{"id", first}}), (Json{{"kind", "Line"}}));
    EXPECT_EQ(sheet().shapes->front().fill, sheet().shapes->front().line);
    // Both strokes are converted by now, and the inserted shape that remains isn't ink.
    EXPECT_EQ(fails("draw.inkToShape"),
              "invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    // The refused call left no undo entry, so this undo takes back the conversion of the first
    // stroke.
    ok("edit.undo");
    EXPECT_EQ(sheet().shapes->front().kind, ShapeKind::Ink);
}

TEST_F(InkTest, EraserDeletesAStroke) {
    // With the eraser on, a stroke can still be added by command, and it is deleted like other
    // shapes, by kind and id.
    ok("draw.eraser", Json{{"on", true}});
    const std::uint32_t id = stroke({{0, 0}, {5, 5}})["shape"];
    ok("object.delete", Json{{"kind", "shape"}, {"id", id}});
    EXPECT_TRUE(sheet().shapes->empty());
}

}  // namespace
}  // namespace calvix::engine::test
