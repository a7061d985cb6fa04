// Hostile input to the record readers: every truncation of a good document,
// deep nesting under known and unknown keys, and bytes that are not UTF-8
// all end in one clear error, never a crash or unbounded work.
#include <gtest/gtest.h>

#include <string>

#include "engine/json_format/style_records.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {
namespace {

TEST(HostileInput, EveryTruncationFailsWithAPosition) {
    model::StyleTable table = model::StyleTable::default_table();
    model::Style bold;
    bold.font.bold = true;
    bold.font.color = model::Color::theme(4, -250);
    table.styles.push_back(bold);
    JsonWriter writer;
    write_style_table(writer, table);
    const std::string full = writer.text();
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const std::string part = full.substr(0, cut);
        JsonReader reader(part);
        auto read = read_style_table(reader);
        ASSERT_FALSE(read) << "cut at " << cut;
        EXPECT_GT(read.error().line, 0u) << "cut at " << cut << ": " << read.error().message;
    }
}

TEST(HostileInput, DeepNestingUnderKnownAndUnknownKeys) {
    const std::string deep(1'000'000, '[');
    const std::string known = R"({"styles": )" + deep;
    JsonReader known_reader(known);
    auto read = read_style_table(known_reader);
    ASSERT_FALSE(read);
    // Each "[" opens the array form of the next record down, until a string
    // is due.
    EXPECT_EQ(read.error().message, "invalid type: sequence, expected a string");

    std::string values;
    for (int i = 0; i < 100; ++i)
        values += R"({"t": "Array", "v": {"rows": 1, "cols": 1, "data": [)";
    JsonReader value_reader(values);
    auto value = read_cell_value(value_reader);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().message, "recursion limit exceeded");

    const std::string unknown = R"({"extra": )" + deep;
    JsonReader unknown_reader(unknown);
    auto skipped = read_theme(unknown_reader);
    ASSERT_FALSE(skipped);
    EXPECT_EQ(skipped.error().message, "EOF while parsing a list");
}

TEST(HostileInput, NumbersAndBytesOutOfRange) {
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {R"({"t": "Number", "v": 1e400})", "number out of range"},
        {"{\"t\": \"Text\", \"v\": \"a\xC0\xAF\"}", "invalid unicode code point"},
        {R"({"t": "Text", "v": "\ud800"})", "lone leading surrogate in hex escape"},
    };
    for (const auto& c : cases) {
        JsonReader reader(c.text);
        auto value = read_cell_value(reader);
        ASSERT_FALSE(value) << c.text;
        EXPECT_EQ(value.error().message, c.message) << c.text;
    }
    std::string digits = R"({"t": "Number", "v": )" + std::string(400, '7') + "}";
    JsonReader reader(digits);
    EXPECT_EQ(read_cell_value(reader).error().message, "number out of range");
}

}  // namespace
}  // namespace calvix::engine
