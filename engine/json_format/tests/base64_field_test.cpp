// Base64 byte fields: round trip, type errors and bad text.
#include "engine/json_format/base64_field.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// Sends byte vectors through the base64 field writer and reader and compares them, then checks the
// errors for bad text and for a value that is not a string.
TEST(Base64Field, RoundTripsBytes) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0},
          std::vector<std::uint8_t>{0xFF, 0x00, 0x7F, 0x80, 0x3E}}) {
        JsonWriter writer;
        serialize_base64(writer, bytes);
        JsonReader reader(writer.text());
        const auto back = deserialize_base64(reader);
        ASSERT_TRUE(back) << back.error().text();
        EXPECT_EQ(*back, bytes);
    }
    JsonWriter writer;
    serialize_base64(writer, std::vector<std::uint8_t>{'M', 'a'});
    // Two bytes fill three base64 digits, so one padding sign completes the group of four.
    EXPECT_EQ(writer.text(), "\"TWE=\"");
}

TEST(Base64Field, RefusesOtherValuesAndBadText) {
    // The length of four is right; the asterisk is what lies outside the base64 alphabet.
    JsonReader bad(R"("TW*E")");
    const auto decoded = deserialize_base64(bad);
    ASSERT_FALSE(decoded);
    // Compares the start alone, leaving the position free.
    EXPECT_TRUE(decoded.error().text().starts_with("invalid base64")) << decoded.error().text();

    JsonReader number("12");
    const auto not_text = deserialize_base64(number);
    ASSERT_FALSE(not_text);
    EXPECT_TRUE(
        not_text.error().text().starts_with("invalid type: integer `12`, expected a string"))
        << not_text.error().text();
}

}  // namespace
}  // namespace calvix::engine
