// engine/tests/object_commands_test.cpp — moving, deleting, anchoring and
// editing floating objects, the shape, icon, text box, symbol and sparkline
// inserts, and sizes no file could hold kept within bounds.
#include "engine/command_families/insert/object_commands.h"

#include "engine/files/base64_text.h"
#include "engine/files/tests/picture_samples.h"
#include "engine/json_format/workbook_file.h"
#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

// Drives the object commands through the engine and checks the active sheet's shapes, charts,
// images and sparklines after each one. The add helpers return the id from the insert's reply,
// which later commands use to find the object, while shape and last_shape read the stored list
// directly. Cases within a test often build on the state the earlier ones left, so their order
// matters. save_and_open sends the workbook through its JSON form and file.open, after which the
// same accessors read the reopened copy.
class ObjectTest : public FormatTest {
  protected:
    std::uint32_t add_shape(Json params = Json::object()) {
        return ok("insert.shape", std::move(params))["shape"].get<std::uint32_t>();
    }
    std::uint32_t add_chart() {
        set("A1", 1);
        return ok("insert.chart", Json{{"range", "A1"}})["chart"].get<std::uint32_t>();
    }
    const model::Shape& shape(std::size_t i) { return sheet().shapes->at(i); }
    const model::Shape& last_shape() { return sheet().shapes->back(); }
    // The workbook written to its JSON form and opened again.
    void save_and_open() {
        auto text = workbook_to_json(wb());
        ASSERT_TRUE(text.has_value()) << text.error();
        ok("file.open", Json{{"name", "again.json"}, {"base64", base64_encode(text->joined())}});
    }
};

TEST_F(ObjectTest, MoveSetsOnlyWhatIsGivenWithinBounds) {
    const std::uint32_t id = add_shape(Json{{"at", "B2"}, {"width", 50}, {"height", 40}});
    // With neither position nor size given, the move succeeds and leaves the anchor as it was.
    ok("object.move", Json{{"kind", "shape"}, {"id", id}});
    EXPECT_EQ(last_shape().anchor.cell.to_a1(), "B2");
    EXPECT_EQ(last_shape().anchor.width, 50.0f);
    struct Case {
        Json params;
        float width, height, dx;
    };
    // The rows run in order on one shape, so each also expects what the earlier ones left. Width
    // is held between 1 and 10000 and height may fall to 0: 0.5 becomes 1, -3 becomes 0 and 20000
    // becomes 10000. A negative dx is kept.
    const Case cases[] = {
        {{{"width", 0.5}}, 1, 40, 0},
        {{{"height", -3}}, 1, 0, 0},
        {{{"width", 20000}}, 10000, 0, 0},
        {{{"dx", -50}}, 10000, 0, -50},
        {{{"width", 30}, {"height", 25}}, 30, 25, -50},
    };
    for (const Case& c : cases) {
        Json p = c.params;
        p["kind"] = "shape";
        p["id"] = id;
        ok("object.move", p);
        EXPECT_EQ(last_shape().anchor.width, c.width) << c.params.dump();
        EXPECT_EQ(last_shape().anchor.height, c.height) << c.params.dump();
        EXPECT_EQ(last_shape().anchor.dx, c.dx) << c.params.dump();
    }
    ok("object.move", Json{{"kind", "shape"}, {"id", id}, {"at", "D7"}});
    EXPECT_EQ(last_shape().anchor.cell.to_a1(), "D7");
    // Neither the insert nor any of the moves named a mode, so this is the default, still in place
    // after the move to another cell.
    EXPECT_EQ(last_shape().anchor.mode, model::AnchorMode::MoveAndSize);
    EXPECT_EQ(last_shape().id, id);
}

TEST_F(ObjectTest, MoveFindsByExactKindAndIdOnTheActiveSheetOnly) {
    const std::uint32_t chart = add_chart();
    // Kinds are matched with their case, so "Chart" finds nothing even though the id is right.
    EXPECT_EQ(fails("object.move", Json{{"kind", "Chart"}, {"id", chart}}),
              "invalid parameters for `object.move`: no such object");
    EXPECT_EQ(fails("object.move", Json{{"kind", "chart"}, {"id", chart + 1}}),
              "invalid parameters for `object.move`: no such object");
    // The id has to be a JSON integer that is not negative. 3.0 is a floating-point number, so it
    // counts as missing, just as -1 does, and the search is never reached.
    EXPECT_EQ(fails("object.move", Json{{"kind", "chart"}, {"id", 3.0}}),
              "invalid parameters for `object.move`: missing `id`");
    EXPECT_EQ(fails("object.move", Json{{"kind", "chart"}, {"id", -1}}),
              "invalid parameters for `object.move`: missing `id`");
    ok("object.move", Json{{"kind", "chart"}, {"id", chart}, {"dy", 12}});
    EXPECT_EQ(sheet().charts->back().anchor.dy, 12.0f);
    // The chart stays on the first sheet. With Sheet2 active, the id that worked just above no
    // longer finds it.
    ok("home.insertSheet");
    ok("sheet.activate", Json{{"sheet", "Sheet2"}});
    EXPECT_EQ(fails("object.move", Json{{"kind", "chart"}, {"id", chart}}),
              "invalid parameters for `object.move`: no such object");
}

TEST_F(ObjectTest, DeleteRemovesEveryMatchAndTreatsOtherKindsAsShapes) {
    const std::uint32_t a = add_shape();
    const std::uint32_t b = add_shape();
    const std::uint32_t chart = add_chart();
    const std::size_t steps = doc().undo.size();
    // No shape has the chart's id, because shapes and charts draw their ids from one sequence. The
    // command therefore succeeds and removes nothing.
    ok("object.delete", Json{{"kind", "Chart"}, {"id", chart}});
    EXPECT_EQ(sheet().charts->size(), 1u) << "another kind looks among the shapes";
    ok("object.delete", Json{{"id", a}});
    ASSERT_EQ(sheet().shapes->size(), 1u);
    EXPECT_EQ(shape(0).id, b);
    // Deleting an id that matches nothing is not an error, unlike object.move, which reports "no
    // such object". Only a missing id is refused.
    ok("object.delete", Json{{"kind", "shape"}, {"id", 999}});
    ok("object.delete", Json{{"kind", "chart"}, {"id", chart}});
    EXPECT_TRUE(sheet().charts->empty());
    EXPECT_EQ(fails("object.delete", Json{{"kind", "shape"}}),
              "invalid parameters for `object.delete`: missing `id`");
    // Takes back just the chart's deletion, the last one that removed something; the refused
    // command after it left no step to undo.
    ok("edit.undo");
    EXPECT_EQ(sheet().charts->size(), 1u) << "one undo step per delete";
    // Only a lower bound, so the test does not settle whether a delete that matches nothing adds
    // an undo step.
    EXPECT_GE(doc().undo.size(), steps);
}

TEST_F(ObjectTest, SetAnchorModeChecksKindThenMode) {
    const std::uint32_t id = add_shape();
    // The mode is read without regard to case or underscore, and the reply gives it in its
    // standard spelling, so "MOVE_ONLY" comes back as "moveOnly". The next call shows that the key
    // may also be anchorMode.
    EXPECT_EQ(
        ok("object.setAnchorMode", Json{{"kind", "shape"}, {"id", id}, {"mode", "MOVE_ONLY"}}),
        (Json{{"mode", "moveOnly"}}));
    EXPECT_EQ(last_shape().anchor.mode, model::AnchorMode::MoveOnly);
    EXPECT_EQ(
        ok("object.setAnchorMode", Json{{"kind", "shape"}, {"id", id}, {"anchorMode", "absolute"}}),
        (Json{{"mode", "absolute"}}));
    // Here an unknown kind is refused, whereas object.delete would look among the shapes.
    EXPECT_EQ(
        fails("object.setAnchorMode", Json{{"kind", "slicer"}, {"id", id}, {"mode", "absolute"}}),
        "invalid parameters for `object.setAnchorMode`: kind must be chart, image or shape");
    EXPECT_EQ(
        fails("object.setAnchorMode", Json{{"kind", "shape"}, {"id", id}, {"mode", "sideways"}}),
        "invalid parameters for `object.setAnchorMode`: mode must be moveAndSize, moveOnly or "
        "absolute");
    // "image" is a valid kind, but the id belongs to a shape, and the search stays within the kind
    // given.
    EXPECT_EQ(
        fails("object.setAnchorMode", Json{{"kind", "image"}, {"id", id}, {"mode", "absolute"}}),
        "invalid parameters for `object.setAnchorMode`: no such object");
}

TEST_F(ObjectTest, HugeIdsSaturate) {
    // This is 2^32, one more than a 32-bit id can hold. Cut down to 32 bits it would become 0, a
    // different id, so it must end in an error and not reach another object.
    const Json huge = Json::parse("4294967296");
    EXPECT_EQ(fails("object.move", Json{{"kind", "shape"}, {"id", huge}}),
              "invalid parameters for `object.move`: no such object");
    EXPECT_EQ(fails("shape.setText", Json{{"id", huge}, {"text", "x"}}),
              "invalid parameters for `shape.setText`: `id` must be a text box id");
}

TEST_F(ObjectTest, SetTextOnTextBoxesOnly) {
    // insert.textBox makes a text box whatever kind is passed, so "arrow" has no effect.
    const std::uint32_t box = ok("insert.textBox", Json{{"kind", "arrow"}})["shape"];
    const std::uint32_t rect = add_shape();
    EXPECT_EQ(shape(0).kind, model::ShapeKind::TextBox);
    ok("shape.setText", Json{{"id", box}, {"text", "Hello"}});
    EXPECT_EQ(shape(0).text.view(), "Hello");
    const std::size_t steps = doc().undo.size();
    ok("shape.setText", Json{{"id", box}, {"text", "Hello"}});
    EXPECT_EQ(doc().undo.size(), steps) << "the same text commits nothing";
    EXPECT_EQ(fails("shape.setText", Json{{"id", rect}, {"text", "x"}}),
              "invalid parameters for `shape.setText`: the shape is not a text box");
    EXPECT_EQ(fails("shape.setText", Json{{"id", 999}, {"text", "x"}}),
              "invalid parameters for `shape.setText`: no such text box");
    EXPECT_EQ(fails("shape.setText", Json{{"id", box}, {"text", 5}}),
              "invalid parameters for `shape.setText`: `text` must be a string");
    std::string longest;
    // The limit counts characters, not bytes: 32,767 of these take 65,534 bytes and are accepted,
    // and one more "e" makes 32,768 and is refused.
    for (int i = 0; i < 32767; ++i) longest += "\xC3\xA9";  // é, two bytes each
    ok("shape.setText", Json{{"id", box}, {"text", longest}});
    EXPECT_EQ(fails("shape.setText", Json{{"id", box}, {"text", longest + "e"}}),
              "invalid parameters for `shape.setText`: `text` is longer than 32,767 characters");
    // Protection comes last because it blocks the edits above. The id and text of this call are
    // valid, so the protected sheet is the only reason left to refuse it.
    protect();
    EXPECT_EQ(fails("shape.setText", Json{{"id", box}, {"text", "y"}}),
              "The cell or chart you're trying to change is on a protected sheet.");
}

TEST_F(ObjectTest, ShapeDefaultsByKind) {
    struct Case {
        const char* kind;
        model::ShapeKind want;
        float height;
        model::Color fill, line;
    };
    const model::Color accent = model::Color::theme(4, 0), darker = model::Color::theme(4, -250);
    // Kind names are matched with their case, and an unknown one gives a rectangle: "Line" is 96
    // high, while "line" is a real line with height 0. "oval" and "ellipse" mean the same shape.
    const Case cases[] = {
        {"oval", model::ShapeKind::Ellipse, 96, accent, darker},
        {"ellipse", model::ShapeKind::Ellipse, 96, accent, darker},
        {"Line", model::ShapeKind::Rectangle, 96, accent, darker},
        {"line", model::ShapeKind::Line, 0, accent, darker},
        {"arrow", model::ShapeKind::Arrow, 96, accent, darker},
        {"triangle", model::ShapeKind::Triangle, 96, accent, darker},
        {"roundedRectangle", model::ShapeKind::RoundedRectangle, 96, accent, darker},
        {"textBox", model::ShapeKind::TextBox, 96, model::Color::rgb(0xFFFFFF),
         model::Color::rgb(0x808080)},
    };
    for (const Case& c : cases) {
        // A fill that cannot be read as a colour is no error; the shape takes its kind's default,
        // which is what the table's fill column expects.
        add_shape(Json{{"kind", c.kind}, {"fill", "not a colour"}});
        EXPECT_EQ(last_shape().kind, c.want) << c.kind;
        EXPECT_EQ(last_shape().anchor.width, 144.0f) << c.kind;
        EXPECT_EQ(last_shape().anchor.height, c.height) << c.kind;
        EXPECT_EQ(last_shape().fill, c.fill) << c.kind;
        EXPECT_EQ(last_shape().line, c.line) << c.kind;
    }
    // The insert below gives no "at", so the shape must land on the selected cell.
    select("C3");
    const Json r =
        ok("insert.shape", Json{{"fill", "#FF0000"}, {"text", "t"}, {"mode", "absolute"}});
    EXPECT_EQ(r, (Json{{"shape", last_shape().id}}));
    EXPECT_EQ(last_shape().anchor.cell.to_a1(), "C3");
    EXPECT_EQ(last_shape().fill, model::Color::rgb(0xFF0000));
    EXPECT_EQ(last_shape().text.view(), "t");
    EXPECT_EQ(last_shape().anchor.mode, model::AnchorMode::Absolute);
    EXPECT_FALSE(last_shape().format.has_value());
}

TEST_F(ObjectTest, IconsAndConsecutiveIdsAcrossKinds) {
    const Json first = ok("insert.icons");
    // A reference into the sheet's shape list, so it is read before the next insert changes that
    // list.
    const model::Shape& icon = last_shape();
    EXPECT_EQ(icon.kind, model::ShapeKind::Icon);
    EXPECT_EQ(icon.text.view(), "check");
    EXPECT_EQ(icon.anchor.width, 48.0f);
    EXPECT_EQ(icon.anchor.dx, 4.0f);
    EXPECT_EQ(icon.anchor.dy, 4.0f);
    EXPECT_EQ(icon.fill, model::Color::theme(1, 0));
    EXPECT_TRUE(icon.line.is_auto());
    // Icon sizes are held between 8 and 1000: 2 gives 8, and 5000 below gives 1000.
    ok("insert.icons", Json{{"size", 2}});
    EXPECT_EQ(last_shape().anchor.height, 8.0f);
    ok("insert.icons", Json{{"size", 5000}, {"name", "lock"}});
    EXPECT_EQ(last_shape().anchor.width, 1000.0f);
    EXPECT_EQ(last_shape().text.view(), "lock");
    const std::uint32_t chart = add_chart();
    // The three icons took first, first + 1 and first + 2, so the chart gets first + 3 and the
    // next shape follows it. One counter serves both kinds.
    EXPECT_EQ(chart, first["shape"].get<std::uint32_t>() + 3);
    EXPECT_EQ(add_shape(), chart + 1);
}

TEST_F(ObjectTest, SymbolAppendsToTheActiveCellsInput) {
    select("B2");
    ok("insert.symbol", Json{{"char", "€"}});
    EXPECT_EQ(shown("B2"), "€");
    set("B2", "abc");
    ok("insert.symbol", Json{{"char", "x"}});
    EXPECT_EQ(shown("B2"), "abcx");
    set("B2", "=1+2");
    // The character is added to the formula's text, not to its result: "=1+2" becomes "=1+20",
    // which shows 21 and not 30.
    ok("insert.symbol", Json{{"char", "0"}});
    EXPECT_EQ(formula_of("B2"), "1+20");
    ok("insert.symbol");
    EXPECT_EQ(shown("B2"), "21");
}

TEST_F(ObjectTest, SparklinesOnePerCell) {
    EXPECT_EQ(fails("insert.sparkline", Json{{"location", "N2"}}),
              "invalid parameters for `insert.sparkline`: missing `range`");
    EXPECT_EQ(fails("insert.sparkline", Json{{"range", "B2:M2"}}),
              "invalid parameters for `insert.sparkline`: missing `location`");
    // The workbook has no sheet called Other. Only the refusal is checked here, not its wording.
    EXPECT_NE(fails("insert.sparkline", Json{{"range", "B2:M2"}, {"location", "Other!N2"}}), "");
    ok("insert.sparkline", Json{{"range", "B2:M2"}, {"location", "N2"}, {"type", "winLoss"}});
    ok("insert.sparkline", Json{{"range", "B3:M3"}, {"location", "N3"}, {"type", "WinLoss"}});
    // N2 already holds a sparkline, so this one replaces it. The old entry is dropped and the new
    // one added at the end, which leaves N3 first in the list.
    ok("insert.sparkline",
       Json{
           {"range", "Sheet1!B2:M2"}, {"location", "N2"}, {"type", "column"}, {"markers", "true"}});
    const auto& lines = *sheet().sparklines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].cell.to_a1(), "N3");
    // "WinLoss" with a capital is not a known type, so the sparkline falls back to a line.
    EXPECT_EQ(lines[0].kind, model::SparklineKind::Line);
    EXPECT_EQ(lines[1].source, "Sheet1!B2:M2");
    EXPECT_EQ(lines[1].kind, model::SparklineKind::Column);
    // markers was sent as the string "true", not as a JSON boolean, and so does not switch them
    // on.
    EXPECT_FALSE(lines[1].markers);
    EXPECT_EQ(lines[1].color, model::Color::theme(4, 0));
    ok("edit.undo");
    // The list is read afresh after the undo, and N2's first sparkline is back at index 0, ahead
    // of N3.
    EXPECT_EQ(sheet().sparklines->at(0).kind, model::SparklineKind::WinLoss)
        << "undo puts back the sparkline it replaced";
}

// Sizes, offsets and points no 32-bit float could hold stay within bounds,
// for charts, shapes, text boxes, icons, strokes, pictures and sparklines,
// so the workbook still saves and opens.
TEST_F(ObjectTest, ExtremeNumbersStillSaveAndOpen) {
    set("A1", 1);
    const std::string png = base64_encode(testing::png_file(4, 3));
    // 1e39 is past the largest 32-bit float, about 3.4e38, and would become infinity if converted
    // without a bound. 1e-45 is below the smallest normal one and tests the lower limits.
    for (const double x : {1e39, -1e39, 1e-45}) {
        ok("insert.chart", Json{{"range", "A1"}, {"width", x}, {"height", x}});
        ok("insert.shape", Json{{"width", x}, {"height", x}});
        ok("insert.textBox", Json{{"width", x}, {"height", x}});
        ok("insert.icons", Json{{"size", x}});
        const std::uint32_t id = last_shape().id;
        ok("object.move",
           Json{{"kind", "shape"}, {"id", id}, {"dx", x}, {"dy", x}, {"width", x}, {"height", x}});
        ok("chart.set", Json{{"dx", x}, {"dy", x}, {"width", x}, {"height", x}});
        ok("draw.stroke", Json{{"points", {{0, 0}, {x, x}}}});
        // The points lie on both sides of zero, so the stroke's width is twice x, further out of
        // range than either point.
        ok("draw.stroke", Json{{"points", {{x, 0}, {-x, x}}}});
        const Json picture =
            ok("insert.picture", Json{{"base64", png}, {"width", x}, {"height", x}});
        ok("object.move", Json{{"kind", "image"},
                               {"id", picture["image"]},
                               {"dx", x},
                               {"dy", x},
                               {"width", x},
                               {"height", x}});
    }
    // The farthest cell and the whole grid as a sparkline's place and source.
    ok("insert.sparkline", Json{{"range", "A1:XFD1048576"}, {"location", "XFD1048576"}});
    // The anchors are checked before saving, so a value out of bounds is blamed on the command
    // that stored it and not on the file's round trip.
    for (const model::Image& i : *sheet().images) {
        EXPECT_TRUE(std::isfinite(i.anchor.width) && std::isfinite(i.anchor.height) &&
                    std::isfinite(i.anchor.dx) && std::isfinite(i.anchor.dy));
        EXPECT_LE(std::abs(i.anchor.dx), 1e6f);
        EXPECT_GE(i.anchor.width, 1.0f);
        EXPECT_LE(i.anchor.width, 10'000.0f);
        EXPECT_LE(i.anchor.height, 10'000.0f);
    }
    for (const model::Shape& s : *sheet().shapes) {
        EXPECT_TRUE(std::isfinite(s.anchor.width) && std::isfinite(s.anchor.height) &&
                    std::isfinite(s.anchor.dx) && std::isfinite(s.anchor.dy));
        EXPECT_LE(std::abs(s.anchor.dx), 1e6f);
    }
    // Counted before the save, because sheet() reads the reopened workbook afterwards.
    const std::size_t shapes = sheet().shapes->size();
    save_and_open();
    EXPECT_EQ(sheet().shapes->size(), shapes);
    EXPECT_EQ(sheet().images->size(), 3u);
    ASSERT_EQ(sheet().sparklines->size(), 1u);
    EXPECT_EQ(sheet().sparklines->at(0).cell.to_a1(), "XFD1048576");
    EXPECT_EQ(sheet().charts->size(), 3u);
    // Index 2 is the chart from the last pass, where x is 1e-45, so its width was raised to the
    // minimum and survived the save.
    EXPECT_EQ(sheet().charts->at(2).anchor.width, 20.0f) << "chart.set clamps to 20 at least";
}

}  // namespace
}  // namespace calvix::engine::test
