// engine/tests/arrange_commands_test.cpp — the selection pane, stacking order,
// alignment, quarter turns, and moving a chart or changing its type.
#include "engine/command_families/extra/objects/arrange_commands.h"

#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

class ArrangeTest : public FormatTest {
  protected:
    std::uint32_t shape(Json p = Json::object()) {
        return ok("insert.shape", std::move(p))["shape"].get<std::uint32_t>();
    }
    // Gives the ids in stored order, which the tests read as back to front: the last id is the
    // topmost shape.
    std::vector<std::uint32_t> shape_ids() {
        std::vector<std::uint32_t> out;
        for (const auto& s : *sheet().shapes) out.push_back(s.id);
        return out;
    }
    using V = std::vector<std::uint32_t>;
};

TEST_F(ArrangeTest, SelectionPaneListsShapesPicturesCharts) {
    EXPECT_EQ(ok("arrange.selectionPane"), Json::array());
    set("A1", 1);
    // The chart goes in before the shape, yet the pane lists the shape first, so the order follows
    // the kind and not the time of insertion.
    const Json chart = ok("insert.chart", Json{{"range", "A1"}, {"title", nullptr}, {"at", "C7"}});
    const std::uint32_t s = shape(Json{{"kind", "roundedRectangle"}, {"at", "B2"}});
    // Names no chart, and a null title is accepted; the pane must then report the title as null.
    ok("chart.set", Json{{"title", nullptr}});
    const Json pane = ok("arrange.selectionPane");
    ASSERT_EQ(pane.size(), 2u);
    EXPECT_EQ(pane[0], (Json{{"anchorMode", "moveAndSize"},
                             {"at", "B2"},
                             {"id", s},
                             {"kind", "shape"},
                             {"name", "RoundedRectangle " + std::to_string(s)}}));
    EXPECT_EQ(pane[1]["name"], "Chart " + std::to_string(chart["chart"].get<std::uint32_t>()));
    EXPECT_TRUE(pane[1]["title"].is_null());
    EXPECT_EQ(pane[1]["at"], "C7");
}

TEST_F(ArrangeTest, StackingOrderMovesWithinTheKind) {
    const std::uint32_t a = shape(), b = shape(), c = shape();
    // One step swaps the shape with its next neighbour: a, b, c becomes b, a, c.
    ok("arrange.bringForward", Json{{"id", a}});
    EXPECT_EQ(shape_ids(), (V{b, a, c}));
    ok("arrange.bringForward", Json{{"id", a}, {"toFront", true}});
    EXPECT_EQ(shape_ids(), (V{b, c, a}));
    // b is already at the back, so the command succeeds and changes nothing.
    ok("arrange.sendBackward", Json{{"id", b}});
    EXPECT_EQ(shape_ids(), (V{b, c, a}));
    // Both flags are given. The false `toFront` settles it before `toBack` is read, so a moves one
    // place and not to the back.
    ok("arrange.sendBackward", Json{{"id", a}, {"toFront", false}, {"toBack", true}});
    EXPECT_EQ(shape_ids(), (V{b, a, c})) << "toFront is read first: one step";
    ok("arrange.sendBackward", Json{{"id", c}, {"toBack", true}});
    EXPECT_EQ(shape_ids(), (V{c, b, a}));
    ok("arrange.bringForward", Json{{"id", c}, {"kind", "Chart"}});
    EXPECT_EQ(shape_ids(), (V{b, c, a})) << "another kind word looks among the shapes";
    // An unknown id is no error, whereas the fractional id below is reported as missing.
    ok("arrange.bringForward", Json{{"id", 999}});
    EXPECT_EQ(fails("arrange.bringForward", Json{{"id", 1.5}}),
              "invalid parameters for `arrange`: missing `id`");
}

// Covers right and left alignment, grouping, and the inputs that leave the horizontal position
// alone. Each step starts from the positions the one before left, so their order matters.
TEST_F(ArrangeTest, AlignRight) {
    // Pictures at x 10 and 30, widths 20 and 50: the right edge is 80.
    const std::uint32_t p = shape(Json{{"at", "A1"}, {"width", 20}});
    const std::uint32_t q = shape(Json{{"at", "A1"}, {"width", 50}});
    ok("object.move", Json{{"kind", "shape"}, {"id", p}, {"dx", 10}});
    ok("object.move", Json{{"kind", "shape"}, {"id", q}, {"dx", 30}});
    // The right edges are 10 + 20 = 30 and 30 + 50 = 80. Aligning to 80 puts p at 80 - 20 = 60 and
    // leaves q at 30; listing p twice makes no difference.
    ok("arrange.align", Json{{"ids", {p, q, p}}, {"align", "right"}});
    EXPECT_EQ(sheet().shapes->at(0).anchor.dx, 60.0f);
    EXPECT_EQ(sheet().shapes->at(1).anchor.dx, 30.0f);
    // The "right" given here has no effect: the smaller left edge, 30, is taken for both.
    ok("arrange.group", Json{{"ids", {p, q}}, {"align", "right"}});
    EXPECT_EQ(sheet().shapes->at(0).anchor.dx, 30.0f) << "group aligns left edges";
    ok("object.move", Json{{"kind", "shape"}, {"id", q}, {"dx", 100}});
    ok("arrange.align", Json{{"ids", {p, q}}, {"align", "left"}});
    EXPECT_EQ(sheet().shapes->at(1).anchor.cell.to_a1(), "A1");
    EXPECT_EQ(sheet().shapes->at(1).anchor.dx, 30.0f);
    // The capital letter matters: "left" lines up left edges, "Left" does not.
    ok("arrange.align", Json{{"ids", {p, q}}, {"align", "Left"}});
    EXPECT_EQ(sheet().shapes->at(0).anchor.dx, 30.0f) << "Left centres vertically, x unchanged";
    ok("object.move", Json{{"kind", "shape"}, {"id", q}, {"dx", 200}});
    ok("arrange.align", Json{{"ids", {q}}, {"align", "left"}});
    // q stood at 30 and reads 200, not 230, so the move sets the offset instead of adding to it.
    EXPECT_EQ(sheet().shapes->at(1).anchor.dx, 200.0f) << "one object: nothing changes";
    // A string in place of the id list is accepted without an error.
    ok("arrange.align", Json{{"ids", "p,q"}});
    ok("arrange.align", Json{{"ids", {p, q}}, {"align", "left"}});
    EXPECT_EQ(sheet().shapes->at(1).anchor.cell.to_a1(), "A1") << "back from column D";
}

TEST_F(ArrangeTest, RotateSwapsTheLastShapesSides) {
    // With no shape on the sheet there is nothing to turn, and the command fails.
    EXPECT_EQ(fails("arrange.rotate"), "invalid parameters for `shape`: no such shape");
    shape(Json{{"width", 10}, {"height", 20}});
    shape(Json{{"width", 30}, {"height", 40}});
    // A null `flip` counts as not given. The turn swaps 30 by 40 into 40 by 30, and the next one
    // swaps it back.
    ok("arrange.rotate", Json{{"flip", nullptr}});
    EXPECT_EQ(sheet().shapes->back().anchor.width, 40.0f);
    ok("arrange.rotate");
    EXPECT_EQ(sheet().shapes->back().anchor.width, 30.0f);
    EXPECT_EQ(sheet().shapes->front().anchor.width, 10.0f);
    // Even false is refused, so any value other than null counts as asking for a flip.
    EXPECT_EQ(fails("arrange.rotate", Json{{"flip", false}}),
              "invalid parameters for `arrange.rotate`: `flip` is not supported: shapes have no "
              "flip state");
}

TEST_F(ArrangeTest, ChartMoveAndChangeType) {
    set("A1", 1);
    auto chart = [&] {
        return ok("insert.chart", Json{{"range", "A1"}})["chart"].get<std::uint32_t>();
    };
    const std::uint32_t a = chart(), b = chart(), c = chart();
    // Without `sheet` the chart stays on its sheet but goes to the end of the list: a, b, c
    // becomes b, c, a. Its size is kept.
    ok("chart.move", Json{{"chart", a}, {"at", "K2"}});
    ASSERT_EQ(sheet().charts->size(), 3u);
    EXPECT_EQ(sheet().charts->at(0).id, b);
    EXPECT_EQ(sheet().charts->at(2).id, a);
    EXPECT_EQ(sheet().charts->at(2).anchor.cell.to_a1(), "K2");
    EXPECT_EQ(sheet().charts->at(2).anchor.width, 480.0f);
    ok("home.insertSheet");
    // The charts are on Sheet1, and the commands below look for them on the active sheet.
    ok("sheet.activate", Json{{"sheet", "Sheet1"}});
    EXPECT_NE(fails("chart.move", Json{{"chart", c}, {"sheet", "Sheet2"}, {"at", "Sheet1!B2"}}),
              "");
    // The sheet name matches whatever its case. Sheet1 is left with b and a, so a second move of c
    // from there fails.
    ok("chart.move", Json{{"chart", c}, {"sheet", "SHEET2"}});
    const std::size_t other = *wb().sheet_index("Sheet2");
    ASSERT_EQ(sheet(other).charts->size(), 1u);
    EXPECT_EQ(sheet(other).charts->at(0).id, c);
    EXPECT_EQ(fails("chart.move", Json{{"chart", c}}),
              "invalid parameters for `chart`: no chart on this sheet");
    // No chart is named, and the unknown sheet is what gets reported.
    EXPECT_EQ(fails("chart.move", Json{{"sheet", "Nowhere"}}),
              "invalid parameters for `chart.move`: no such sheet");
    // Without an id the change falls on the last chart of the list, here a.
    ok("chart.changeType", Json{{"type", "bar"}, {"subtype", "stacked"}});
    EXPECT_EQ(sheet().charts->back().kind, model::ChartKind::BarStacked);
}

}  // namespace
}  // namespace calvix::engine::test
