// Anchors, shapes and shape formats: exact text, defaults, round trips in
// every form and the refusals.
#include "engine/json_format/shape_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::expect_round_trip;
using testing::failure;
using testing::full_shape;
using testing::read_back;
using testing::written;

// Lambdas make the functions passable to the helpers, and the generic writer parameter lets one
// lambda work with more than one writer type.
constexpr auto kReadAnchor = [](JsonReader& r) { return read_anchor(r); };
constexpr auto kReadShape = [](JsonReader& r) { return read_shape(r); };
constexpr auto kWriteAnchor = [](auto& w, const model::Anchor& a) { write_anchor(w, a); };
constexpr auto kWriteShape = [](auto& w, const model::Shape& s) { write_shape(w, s); };

TEST(ShapeRecords, AnchorIsWrittenWithEveryKey) {
    // The values follow the order of the fields: cell, dx, dy, width, height, mode. Whole numbers
    // in float fields are written with a decimal, so 4 becomes 4.0.
    const model::Anchor anchor{CellRef{1, 2}, 4, 0.5f, 100, 20, model::AnchorMode::MoveOnly};
    EXPECT_EQ(written(anchor, kWriteAnchor), R"({
  "cell": {
    "row": 1,
    "col": 2
  },
  "dx": 4.0,
  "dy": 0.5,
  "width": 100.0,
  "height": 20.0,
  "mode": "MoveOnly"
})");
}

// An absent format is not written as null or left out. It gives the same text as an empty one,
// with its optional fields as null and its flags as false.
TEST(ShapeRecords, ShapeWithoutFormatWritesTheEmptyFormat) {
    model::Shape shape;
    shape.kind = model::ShapeKind::Line;
    const std::string text = written(shape, kWriteShape);
    // The test looks for the format inside the whole text, so the indentation in the literal must
    // match the nesting in the shape.
    EXPECT_NE(text.find(R"("format": {
    "no_line": false,
    "font_size": null,
    "bold": false,
    "italic": false,
    "font": null,
    "text_color": null,
    "text_outline": null,
    "align": null,
    "anchor": null,
    "rtl": false
  })"),
              std::string::npos)
        << text;
}

TEST(ShapeRecords, RoundTripsInEveryForm) {
    expect_round_trip(full_shape(), kReadShape, kWriteShape);
    model::Shape plain;
    // Without this the comparison would fail: an absent format is written as an empty one and
    // comes back as a set optional, which is not equal to an unset one.
    plain.format.emplace();
    expect_round_trip(plain, kReadShape, kWriteShape);
    for (auto mode : {model::AnchorMode::MoveAndSize, model::AnchorMode::Absolute}) {
        // The last cell of the grid, a negative offset, a large width and a zero height are all
        // legal in an anchor.
        expect_round_trip(model::Anchor{CellRef{kLastRow, kLastCol}, 0, -3, 1e6f, 0, mode},
                          kReadAnchor, kWriteAnchor);
    }
}

TEST(ShapeRecords, AbsentKeysTakeTheirDefaults) {
    constexpr std::string_view kCell = R"({"row": 0, "col": 0})";
    const auto anchor =
        read_back(R"({"cell": {"row": 0, "col": 0}, "dx": 1, "dy": -2, "width": 100, "height": 5})",
                  kReadAnchor);
    EXPECT_EQ(anchor.mode, model::AnchorMode::MoveAndSize);
    EXPECT_EQ(anchor.width, 100.0f);
    EXPECT_EQ(anchor.dy, -2.0f);
    // The array form may also leave out the mode, its last element: the cell and four numbers are
    // enough.
    EXPECT_EQ(read_back(std::string("[") + std::string(kCell) + ", 1, 2, 3, 4]", kReadAnchor).mode,
              model::AnchorMode::MoveAndSize);

    // The text is left without its closing brace, so the cases below can add a format key or close
    // the shape at once.
    const std::string head = R"({"id": 1, "kind": "Ellipse", "anchor": [)" + std::string(kCell) +
                             R"(, 0, 0, 1, 1], "fill": "Auto", "line": "Auto", "text": "")";
    const auto without = read_back(head + "}", kReadShape);
    // Reading fills in an empty format when the key is absent, so a shape that was read always has
    // one here, and it equals the one read from {}.
    ASSERT_TRUE(without.format.has_value());
    EXPECT_EQ(*without.format, model::ShapeFormat{});
    EXPECT_EQ(read_back(head + R"(, "format": {}})", kReadShape), without);
    // A null text color counts as unset, so the result equals a format in which just bold was
    // changed.
    const auto bold =
        read_back(head + R"(, "format": {"bold": true, "text_color": null}})", kReadShape);
    model::ShapeFormat only_bold;
    only_bold.bold = true;
    EXPECT_EQ(bold.format, only_bold);
    // The array form of a format may stop after any element.
    const auto short_format = read_back(head + R"(, "format": [false, 12]})", kReadShape);
    // The two elements are no_line and font_size, in the order the format is written, so 12
    // becomes the font size and the rest keep their defaults.
    EXPECT_EQ(short_format.format->font_size, 12.0f);
}

// Having a default does not make null acceptable: "mode" and "format" may be absent, but null is
// refused for both. Arrays follow the same line: a shape needs six of its seven elements, as
// format alone can be left out, so five fail. The id 4294967296 is one above the u32 range and is
// reported before the missing keys.
TEST(ShapeRecords, Refusals) {
    const std::string cell = R"({"row": 0, "col": 0})";
    const std::string anchor = "[" + cell + ", 0, 0, 1, 1]";
    const std::string shape_head =
        R"({"id": 1, "kind": "Line", "anchor": )" + anchor + R"(, "fill": "Auto", "line": "Auto")";
    struct Case {
        // The texts are joined at run time, so the case owns its string; a view would point into a
        // temporary that is gone by the time the loop runs.
        std::string text;
        // Picks the reader: true for a shape, false for an anchor.
        bool shape;
        std::string_view message;
    };
    const Case cases[] = {
        {R"({"cell": )" + cell + R"(, "dx": 0, "dy": 0, "width": 1})", false,
         "missing field `height`"},
        {R"({"cell": )" + cell + R"(, "dy": 0, "width": 1})", false, "missing field `dx`"},
        {"[" + cell + ", 0, 0, 1]", false,
         "invalid length 4, expected struct Anchor with 6 elements"},
        {"[" + cell + R"(, 0, 0, 1, 1, "MoveOnly", 3])", false, "trailing characters"},
        {R"({"cell": )" + cell + R"(, "dx": 0, "dy": 0, "width": 1, "height": 1, "mode": null})",
         false, "expected value"},
        {R"({"cell": )" + cell +
             R"(, "dx": 0, "dy": 0, "width": 1, "height": 1, "mode": "moveOnly"})",
         false,
         "unknown variant `moveOnly`, expected one of `MoveAndSize`, `MoveOnly`, `Absolute`"},
        {R"({"cell": {"row": 1048576, "col": 0}, "dx": 0, "dy": 0, "width": 1, "height": 1})",
         false,
         "invalid value: cell at row 1048576, column 0, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {shape_head + "}", true, "missing field `text`"},
        {shape_head + R"(, "text": "", "format": null})", true,
         "invalid type: null, expected struct ShapeFormat"},
        {R"({"id": 1, "kind": "Line", "anchor": )" + anchor +
             R"(, "fill": null, "line": "Auto", "text": ""})",
         true, "expected value"},
        {shape_head + R"(, "text": "", "format": {"align": "Justify"}})", true,
         "unknown variant `Justify`, expected one of `Left`, `Center`, `Right`"},
        {shape_head + R"(, "text": "", "format": {"text_outline": ["Auto"]}})", true,
         "invalid length 1, expected a tuple of size 2"},
        {shape_head + R"(, "text": "", "format": {"anchor": {"cell": 1}}})", true,
         "unknown variant `cell`, expected one of `Top`, `Middle`, `Bottom`"},
        {R"({"id": 4294967296, "kind": "Line"})", true,
         "invalid value: integer `4294967296`, expected u32"},
        {"[1, \"Line\", " + anchor + R"(, "Auto", "Auto"])", true,
         "invalid length 5, expected struct Shape with 7 elements"},
    };
    for (const Case& c : cases) {
        const std::string got =
            c.shape ? failure(c.text, kReadShape) : failure(c.text, kReadAnchor);
        EXPECT_EQ(got, c.message) << c.text;
    }
}

TEST(ShapeRecords, LengthThatIsNotFiniteFailsTheSave) {
    model::Anchor anchor;
    anchor.width = std::numeric_limits<float>::infinity();
    JsonWriter writer;
    write_anchor(writer, anchor);
    // The failure stays in the writer after the call and must be asked for. Just its presence is
    // checked, not its wording.
    EXPECT_TRUE(writer.failure().has_value());
}

}  // namespace
}  // namespace calvix::engine
