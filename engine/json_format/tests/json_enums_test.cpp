// The data-less enumerations by name, and pairs and optional values.
#include "engine/json_format/json_enums.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace calvix::engine {
namespace {

using namespace json_enums;

// The index read, or the error message.
std::string variant_text(const EnumShape& shape, std::string_view text) {
    JsonReader reader(text);
    // The result is the variant's place in the shape's list, counted from zero, so `pageLayout` as
    // the second name of its list reads as 1.
    auto index = read_unit_variant(reader, shape);
    return index ? std::to_string(*index) : index.error().message;
}

// The same word has a different index in each list: `Center` is 2 for kHAlign but 1 for kVAlign
// and kShapeTextAlign. Reordering a list therefore changes what a stored index means, and these
// rows would show it.
TEST(JsonEnums, NamesBelongToTheirEnumeration) {
    const struct {
        // The shape is held by reference, so a row points at the shared table itself and makes no
        // copy of it.
        const EnumShape& shape;
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {kSheetView, R"("pageLayout")", "1"},
        {kSheetView, R"("PageLayout")",
         "unknown variant `PageLayout`, expected one of `normal`, `pageLayout`, "
         "`pageBreakPreview`"},
        {kSheetView, R"("page_layout")",
         "unknown variant `page_layout`, expected one of `normal`, `pageLayout`, "
         "`pageBreakPreview`"},
        {kShowValuesAs, R"("Normal")", "0"},
        {kPatternType, R"("Gray0625")", "6"},
        {kPatternType, R"("Gray125")", "5"},
        {kDateSystem, R"("D1904")", "1"},
        {kDateSystem, R"("1904")", "unknown variant `1904`, expected `D1900` or `D1904`"},
        {kDateSystem, "1", "expected value"},
        {kHAlign, R"("Center")", "2"},
        {kVAlign, R"("Center")", "1"},
        {kShapeTextAlign, R"("Center")", "1"},
        {kVAlign, R"("Middle")",
         "unknown variant `Middle`, expected one of `Top`, `Center`, `Bottom`, `Justify`, "
         "`Distributed`"},
        {kIfOp, R"({"notEmpty": null})", "7"},
        {kPageOrientation, R"("Landscape")", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(variant_text(c.shape, c.text), c.result) << c.text;
}

TEST(JsonEnums, UnknownChartKindListsAllTwentySixNames) {
    const std::string message = variant_text(kChartKind, R"("Column")");
    // A match at position 0 is the only one this search can find, which pins the first name and
    // the wording before it.
    EXPECT_EQ(message.rfind("unknown variant `Column`, expected one of `ColumnClustered`, ", 0), 0u)
        << message;
    EXPECT_TRUE(message.ends_with(", `Stock`, `Combo`")) << message;
    // The message checks cover only the two ends of the list; the size settles how many names
    // stand between them.
    EXPECT_EQ(kChartKind.variants.size(), 26u);
    EXPECT_EQ(kErrorKind.variants.size(), 11u);
}

TEST(JsonEnums, WritesTheName) {
    JsonWriter writer;
    // Writing goes from index to name, the reverse of the reads above. Index 13 is the fourteenth
    // name of the list, so a name inserted before it would make this text differ.
    write_variant(writer, kBorderStyle, 13);
    EXPECT_EQ(writer.text(), "\"SlantDashDot\"");
}

// A pair of unsigned 16-bit integers (a page's fit-to counts).
std::string fit_to_text(std::string_view text) {
    JsonReader reader(text);
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit;
    // The callback runs only when the value is not `null`, and its pair reaches `fit` only if both
    // elements were read.
    auto ok =
        read_optional(reader, fit, [&]() -> JsonResult<std::pair<std::uint16_t, std::uint16_t>> {
            std::pair<std::uint16_t, std::uint16_t> pair;
            auto read = read_pair(
                reader,
                [&]() -> JsonStatus {
                    auto v = reader.read_u16();
                    // An element's error leaves through the pair reader and the optional reader
                    // unchanged, position included.
                    if (!v) return std::unexpected(std::move(v.error()));
                    pair.first = *v;
                    return {};
                },
                [&]() -> JsonStatus {
                    auto v = reader.read_u16();
                    if (!v) return std::unexpected(std::move(v.error()));
                    pair.second = *v;
                    return {};
                });
            if (!read) return std::unexpected(std::move(read.error()));
            return pair;
        });
    if (!ok) return ok.error().text();
    // An empty optional after a successful read means the text was `null`, which is not an error.
    if (!fit) return "none";
    return std::to_string(fit->first) + "," + std::to_string(fit->second);
}

// Too few elements are noticed at the closing bracket, as in `[1]` at column 3. A third element is
// noticed at its first byte, column 8 of `[1, 0, 0]`, and a comma with nothing after it at the
// bracket that follows, column 7 of `[1, 0,]`.
TEST(JsonPairs, ExactlyTwoElements) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {"[1, 0]", "1,0"},
        {"null", "none"},
        {"[1]", "invalid length 1, expected a tuple of size 2 at line 1 column 3"},
        {"[]", "invalid length 0, expected a tuple of size 2 at line 1 column 2"},
        {"[1, 0, 0]", "trailing characters at line 1 column 8"},
        {"[1, 0,]", "trailing comma at line 1 column 7"},
        {R"({"a": 1})", "invalid type: map, expected a tuple of size 2 at line 1 column 0"},
        {"nul", "expected ident at line 1 column 3"},
        {"[1, 70000]", "invalid value: integer `70000`, expected u16 at line 1 column 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(fit_to_text(c.text), c.result) << c.text;
}

}  // namespace
}  // namespace calvix::engine
