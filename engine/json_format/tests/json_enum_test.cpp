// The model's data-less enumerations by name, and pairs and optional values.
#include "engine/json_format/json_enum.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/calc_settings.h"
#include "model/date_system.h"
#include "model/objects/chart.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// The variant read (its name again), or the error message.
template <class E>
std::string variant_text(std::string_view text) {
    // The reader is given a view of the text, so the caller's characters must stay alive until the
    // read is done; the rows below pass literals, which do.
    JsonReader reader(text);
    auto value = read_enum<E>(reader);
    // A refused read gives the bare message, so the expected texts of this enumeration table carry
    // no line or column.
    if (!value) return value.error().message;
    JsonWriter writer;
    // Writing the value back turns every accepted spelling into one form: the object `{"D1904":
    // null}` and the plain string `"D1904"` both end as `"D1904"`.
    write_enum(writer, *value);
    return writer.text();
}

// Names match by exact case and only within their own enumeration. A refusal lists the names that
// would have been taken: two are joined with "or", three or more follow "one of".
TEST(JsonEnum, NamesBelongToTheirEnumeration) {
    const struct {
        // Each row holds a pointer to its own instantiation of the template, which lets one table
        // mix enumerations of different types.
        std::string (*read)(std::string_view);
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {variant_text<model::SheetView>, R"("pageLayout")", "\"pageLayout\""},
        {variant_text<model::SheetView>, R"("PageLayout")",
         "unknown variant `PageLayout`, expected one of `normal`, `pageLayout`, "
         "`pageBreakPreview`"},
        {variant_text<model::SheetView>, R"("Normal")",
         "unknown variant `Normal`, expected one of `normal`, `pageLayout`, `pageBreakPreview`"},
        {variant_text<model::DateSystem>, R"({"D1904": null})", "\"D1904\""},
        {variant_text<model::DateSystem>, R"("1904")",
         "unknown variant `1904`, expected `D1900` or `D1904`"},
        {variant_text<model::DateSystem>, "1", "expected value"},
        {variant_text<model::ShowObjects>, R"("none")",
         "unknown variant `none`, expected one of `All`, `Placeholders`, `None`"},
        {variant_text<model::ShowObjects>, "null", "expected value"},
        {variant_text<model::CalcMode>, R"("AutomaticExceptTables")", "\"AutomaticExceptTables\""},
        {variant_text<model::PageOrientation>, R"({"Landscape": null})", "\"Landscape\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.result) << c.text;
}

TEST(JsonEnum, UnknownChartKindListsAllTwentySixNames) {
    const std::string message = variant_text<model::ChartKind>(R"("Column")");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(message.rfind("unknown variant `Column`, expected one of `ColumnClustered`, ", 0), 0u)
        << message;
    EXPECT_TRUE(message.ends_with(", `Stock`, `Combo`")) << message;
}

// A pair of unsigned 16-bit integers (a page's fit-to counts).
std::string fit_to_text(std::string_view text) {
    JsonReader reader(text);
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit;
    // A `null` leaves the optional empty and gives "none"; any other start runs the callback. The
    // text `nul` fails as a broken `null` and never becomes a pair.
    auto ok =
        read_optional(reader, fit, [&]() -> JsonResult<std::pair<std::uint16_t, std::uint16_t>> {
            std::pair<std::uint16_t, std::uint16_t> pair;
            // The pair reader deals with brackets, commas and the count of two, while each
            // callback reads just its own number and stores it.
            auto read = read_pair(
                reader,
                [&]() -> JsonStatus {
                    auto v = reader.read_u16();
                    // Moving the error on keeps the position it was raised with, which the
                    // expected texts check.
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
    // Here the position is part of the result, unlike in the enumeration table.
    if (!ok) return ok.error().text();
    if (!fit) return "none";
    return std::to_string(fit->first) + "," + std::to_string(fit->second);
}

// Columns count the bytes consumed. In `[1, 70000]` the number is read whole before its range is
// checked, giving column 9; a map is refused before its brace is taken, giving column 0.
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
