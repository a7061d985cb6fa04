// The indented text form and the number texts of the writer.
#include "engine/json_format/json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/json_format/json_number.h"
#include "engine/json_format/json_reader.h"

namespace calvix::engine {
namespace {

// An object or array closed without content stays on one line as `{}` or `[]`, while others put
// each member on its own line, two spaces deeper per level. Integer keys are quoted, as JSON
// requires of every key.
TEST(JsonWriter, IndentsMembersAndKeepsEmptyContainersShut) {
    JsonWriter w;
    w.begin_object();
    w.key("sheets");
    w.begin_array();
    w.begin_object();
    w.key("name");
    w.string("Sheet1");
    w.key("cols");
    w.begin_object();
    w.end_object();
    w.end_object();
    w.end_array();
    w.key("custom_lists");
    w.begin_array();
    w.end_array();
    w.key("rows");
    w.begin_object();
    w.key(std::uint64_t{100});
    w.u64(3);
    w.end_object();
    w.key("vba_project");
    w.null();
    w.end_object();
    EXPECT_EQ(w.text(),
              "{\n"
              "  \"sheets\": [\n"
              "    {\n"
              "      \"name\": \"Sheet1\",\n"
              "      \"cols\": {}\n"
              "    }\n"
              "  ],\n"
              "  \"custom_lists\": [],\n"
              "  \"rows\": {\n"
              "    \"100\": 3\n"
              "  },\n"
              "  \"vba_project\": null\n"
              "}");
}

TEST(JsonWriter, EscapesOnlyWhatJsonNeeds) {
    std::string out;
    append_json_string(out, "a\tb\"c\\d\x01/\xC3\xA9\b\f\n\r\x1f");
    EXPECT_EQ(out, "\"a\\tb\\\"c\\\\d\\u0001/\xC3\xA9\\b\\f\\n\\r\\u001f\"");
    // The text is appended to what the string already holds, so it must be emptied between the two
    // checks.
    out.clear();
    // A byte that cannot start a character and a character cut off at the end are each replaced by
    // U+FFFD, so the output remains valid UTF-8.
    append_json_string(out, "x\xFFy\xC3");
    EXPECT_EQ(out, "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\"");
}

std::string f64_text(double v) {
    std::string out;
    append_json_f64(out, v);
    return out;
}

std::string f32_text(float v) {
    std::string out;
    append_json_f32(out, v);
    return out;
}

// Doubles are written plainly from 1e-5 up to, but not including, 1e16, and with an exponent
// outside that band. Plain whole numbers get `.0`, which makes them read back as floating point.
// Negative zero loses its sign, and values that are not finite become `null`.
TEST(JsonNumber, PlainInTheMiddleBandExponentOutside) {
    const struct {
        double value;
        std::string_view text;
    } cases[] = {
        {100, "100.0"},
        {0.001, "0.001"},
        {-2.5, "-2.5"},
        {0, "0.0"},
        {-0.0, "0.0"},
        {1e16, "1e+16"},
        {9999999999999998, "9999999999999998.0"},
        {-1, "-1.0"},
        {1e15, "1000000000000000.0"},
        {9007199254740991, "9007199254740991.0"},
        {9007199254740992, "9007199254740992.0"},
        {-9007199254740994, "-9007199254740994.0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-7"},
        {1e-5, "0.00001"},
        {9.9e-6, "9.9e-6"},
        {-2.5e20, "-2.5e+20"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(f64_text(c.value), c.text) << c.text;
    EXPECT_EQ(f32_text(8.43f), "8.43");
    EXPECT_EQ(f64_text(static_cast<double>(8.43f)), "8.430000305175781");
    // Floats have a band of their own: 1e13 already takes an exponent, while 1e-6 is still plain
    // and 9.9e-7 is not.
    EXPECT_EQ(f32_text(1e13f), "1e+13");
    EXPECT_EQ(f32_text(1e-6f), "0.000001");
    EXPECT_EQ(f32_text(9.9e-7f), "9.9e-7");
}

// Whole numbers below 1e16 are their integer's digits and ".0".
TEST(JsonNumber, WholeNumbersAreTheirDigits) {
    // A fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 100'000; ++i) {
        const int bits = 1 + static_cast<int>(random() % 53);
        // Keeping only the top 1 to 53 bits gives a whole number that a double holds exactly. The
        // largest, 2^53 - 1, is about 9.0e15 and so stays inside the plain band.
        auto whole = static_cast<double>(random() >> (64 - bits));
        if (i % 2) whole = -whole;
        // A negated zero would print as `-0` here but as `0.0` by the writer, and the table above
        // covers zero.
        if (whole == 0) continue;
        char digits[32];
        char* end =
            std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed).ptr;
        ASSERT_EQ(f64_text(whole), std::string(digits + 0, end) + ".0");
    }
}

TEST(JsonNumber, EveryFiniteDoubleReadsBack) {
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 200'000; ++i) {
        // Random bit patterns spread over all exponents, which random values from a plain range
        // would not do.
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are written as `null`, which is no number to read back.
        if (!std::isfinite(value) || value == 0) continue;
        const std::string text = f64_text(value);
        JsonReader reader(text);
        auto back = reader.read_f64();
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(*back, value) << text;
    }
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

// Sorting applies at every depth, including objects inside arrays. The string `c,"d"` holds a
// comma and quotes, characters that also divide members, and has to come through the reordering
// whole.
TEST(JsonWriterModes, SortedKeysReorderEveryObjectAsItCloses) {
    JsonWriter writer(JsonWriter::KeyOrder::Sorted);
    writer.begin_object();
    writer.key("zeta");
    writer.begin_array();
    writer.begin_object();
    writer.key("b");
    writer.u64(2);
    writer.key("a");
    writer.begin_object();
    writer.key(std::uint64_t{99});
    writer.boolean(true);
    writer.key(std::uint64_t{100});
    writer.null();
    writer.end_object();
    writer.end_object();
    writer.string("c,\"d\"");
    writer.end_array();
    writer.key("alpha");
    writer.f32(8.43f);
    writer.key("mid");
    writer.begin_object();
    writer.end_object();
    writer.end_object();
    // Integer keys in the byte order of their text; arrays keep their order;
    // 32-bit floats show their widened digits.
    EXPECT_EQ(writer.text(),
              "{\n  \"alpha\": 8.430000305175781,\n  \"mid\": {},\n  \"zeta\": [\n    {\n"
              "      \"a\": {\n        \"100\": null,\n        \"99\": true\n      },\n"
              "      \"b\": 2\n    },\n    \"c,\\\"d\\\"\"\n  ]\n}");
}

TEST(JsonWriterModes, ChunksJoinToTheSameText) {
    const auto write = [](JsonWriter& writer) {
        writer.begin_array();
        // The array is long enough to fill more than one chunk.
        for (int i = 0; i < 200'000; ++i) {
            writer.begin_object();
            writer.key("n");
            writer.i64(i);
            writer.end_object();
        }
        writer.end_array();
    };
    JsonWriter whole;
    write(whole);
    JsonWriter pieces;
    // Chunking is chosen before the first value is written.
    pieces.use_chunks();
    write(pieces);
    const std::vector<std::string> chunks = pieces.take_chunks();
    // Without a real split the comparison below would show nothing about the joins.
    EXPECT_GT(chunks.size(), 1u);
    std::string joined;
    for (const std::string& chunk : chunks) joined += chunk;
    EXPECT_EQ(joined, whole.text());
}

}  // namespace
}  // namespace calvix::engine
