// Lexical reading, positions and skipping of the JSON pull reader.
#include "engine/json_format/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// Skips one value and requires the end of the document; the error text or "".
std::string skip_document(std::string_view text) {
    JsonReader reader(text);
    // Skipping checks the grammar of the one value it passes, so faults inside strings and numbers
    // are reported even though nothing is kept.
    if (auto ok = reader.skip_value(); !ok) return ok.error().text();
    // One value may be followed only by white space. Without this call `{} x` would pass, as the
    // skip stops after the closing brace.
    if (auto ok = reader.end_of_document(); !ok) return ok.error().text();
    return "";
}

// The samples cover each kind of value, each short escape, a raw two-byte character, an escaped
// surrogate pair and white space around the document.
TEST(JsonReader, WellFormedDocumentsSkip) {
    for (std::string_view text :
         {R"({"a": [1, -2.5e3, true, false, null, "x\"\\\/\b\f\n\r\t\u00e9"]})", "  [ ]  ", "{}",
          "\"\xC3\xA9\"", "0", "-0.0e+1", "[[[[]]]]", "\"\\ud83d\\ude00\""}) {
        EXPECT_EQ(skip_document(text), "") << text;
    }
}

struct FaultCase {
    std::string_view text;
    std::string_view error;
};

TEST(JsonReader, FaultsNameTheirByte) {
    const FaultCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"{}{}", "trailing characters at line 1 column 3"},
        {"[1,", "EOF while parsing a list at line 1 column 3"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"nul}", "expected ident at line 1 column 4"},
        {"tru", "expected ident at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12", "unexpected end of hex escape at line 1 column 5"},
        {"\"\\ud800x\"", "lone leading surrogate in hex escape at line 1 column 8"},
        {"\"\\udc00\"", "invalid unicode code point at line 1 column 7"},
        {"\"a\xFF\"", "invalid unicode code point at line 1 column 3"},
        {"\"a\x01\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"-", "invalid number at line 1 column 1"},
        {"01", "invalid number at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[\n  1,\r\n  x]", "expected value at line 3 column 3"},
        {"@", "expected value at line 1 column 1"},
    };
    for (const FaultCase& c : cases) EXPECT_EQ(skip_document(c.text), c.error) << c.text;
}

// The nesting here is far beyond the limit on open containers tested further down, so skipping
// must neither use that limit nor recurse once per bracket, which could exhaust the stack.
TEST(JsonReader, SkipsAnyDepthWithoutBudget) {
    std::string deep(500'000, '[');
    deep.append(500'000, ']');
    EXPECT_EQ(skip_document(deep), "");
    std::string cut(1'000'000, '[');
    EXPECT_EQ(skip_document(cut), "EOF while parsing a list at line 1 column 1000000");
}

// Whole numbers keep an integer kind as long as 64 bits can hold them, and the next one beyond
// becomes Float. The first two rows round to the same double, so only the kind tells them apart. A
// number too small for a double, such as 1e-400, becomes zero without an error.
TEST(JsonReader, NumbersKeepTheirKind) {
    struct Case {
        std::string_view text;
        JsonNumber::Kind kind;
        double value;
    };
    const Case cases[] = {
        {"18446744073709551615", JsonNumber::Kind::Unsigned, 18446744073709551615.0},
        {"18446744073709551616", JsonNumber::Kind::Float, 18446744073709551616.0},
        {"-9223372036854775808", JsonNumber::Kind::Signed, -9223372036854775808.0},
        {"-9223372036854775809", JsonNumber::Kind::Float, -9223372036854775809.0},
        {"5e-324", JsonNumber::Kind::Float, 5e-324},
        {"1e-400", JsonNumber::Kind::Float, 0.0},
        {"1.7976931348623157e308", JsonNumber::Kind::Float, 1.7976931348623157e308},
        {"-0.0", JsonNumber::Kind::Float, -0.0},
    };
    for (const Case& c : cases) {
        JsonReader reader(c.text);
        auto n = reader.number();
        // The result must be known to hold a number before it is dereferenced below, hence an
        // assertion that ends the test.
        ASSERT_TRUE(n) << c.text << ": " << n.error().text();
        EXPECT_EQ(n->kind, c.kind) << c.text;
        EXPECT_EQ(n->as_double(), c.value) << c.text;
    }
    // Four hundred nines have no exponent, yet exceed the largest double of about 1.8e308, so
    // length alone can put a number out of range.
    std::string digits(400, '9');
    JsonReader reader(digits);
    auto n = reader.number();
    ASSERT_FALSE(n);
    EXPECT_EQ(n.error().message, "number out of range");
}

TEST(JsonReader, EscapedStringsDecode) {
    JsonReader reader(R"("a\u0066\n\ud83d\ude00")");
    auto s = reader.string();
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, "af\n\xF0\x9F\x98\x80");
}

struct TypedCase {
    std::string_view text;
    std::string_view result;  // the value read, or the error text
};

std::string read_u32_text(std::string_view text) {
    JsonReader reader(text);
    auto v = reader.read_u32();
    return v ? std::to_string(*v) : v.error().text();
}

// The written form decides, not the value: `7.0` is refused although it is whole. Scalars are read
// before they are refused, so the column is their last byte; a sequence or map is refused before
// its bracket, so `  {}` gives column 2, the white space alone.
TEST(JsonReader, IntegerFieldsRefuseOtherForms) {
    const TypedCase cases[] = {
        {"7", "7"},
        {"4294967295", "4294967295"},
        {"7.0", "invalid type: floating point `7.0`, expected u32 at line 1 column 3"},
        {"3e0", "invalid type: floating point `3.0`, expected u32 at line 1 column 3"},
        {"-1", "invalid value: integer `-1`, expected u32 at line 1 column 2"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
        {"\"3\"", "invalid type: string \"3\", expected u32 at line 1 column 3"},
        {"true", "invalid type: boolean `true`, expected u32 at line 1 column 4"},
        {"null", "invalid type: null, expected u32 at line 1 column 4"},
        {"[1]", "invalid type: sequence, expected u32 at line 1 column 0"},
        {"  {}", "invalid type: map, expected u32 at line 1 column 2"},
    };
    for (const TypedCase& c : cases) EXPECT_EQ(read_u32_text(c.text), c.result) << c.text;
}

TEST(JsonReader, FloatFieldsTakeAnyNumber) {
    for (std::string_view text : {"3", "-3", "3.5", "3e2"}) {
        JsonReader reader(text);
        EXPECT_TRUE(reader.read_f64()) << text;
    }
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38; it is refused and
    // does not turn into infinity.
    JsonReader too_big("1e39");
    auto f = too_big.read_f32();
    ASSERT_FALSE(f);
    EXPECT_EQ(f.error().message, "invalid value: floating point `1e+39`, expected f32");
    JsonReader near("8.43");
    EXPECT_EQ(*near.read_f32(), 8.43f);
}

TEST(JsonReader, NumberKeysOfMaps) {
    struct Case {
        std::string_view text;
        std::string_view result;
    };
    const Case cases[] = {
        {R"({"12": 0})", "12"},
        {R"({"a": 0})", "invalid value: expected key to be a number in quotes at line 1 column 3"},
        {R"({"12a": 0})", "expected `\"` at line 1 column 5"},
        {R"({"-1": 0})", "invalid value: integer `-1`, expected u32 at line 1 column 5"},
        {R"({"4294967296": 0})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 13"},
    };
    for (const Case& c : cases) {
        JsonReader reader(c.text);
        // The object has to be entered before its keys can be asked for.
        ASSERT_EQ(reader.peek(), '{');
        ASSERT_TRUE(reader.open());
        std::uint64_t key = 0;
        // 0xFFFFFFFF is the largest key accepted, so 4294967296 is one too many. Its error stands
        // at column 13, the closing quote, because the whole key is read before its range is
        // checked.
        auto more = reader.next_number_key(true, key, 0xFFFFFFFF, json_type::kU32);
        EXPECT_EQ(more ? std::to_string(key) : more.error().text(), c.result) << c.text;
    }
}

// The 128th opening is the one refused, and its error names that bracket's own column. The
// brackets are never closed here, as only the number open at one time matters.
TEST(JsonReader, BudgetAllowsOneHundredTwentySevenOpen) {
    auto open_many = [](int count) -> std::string {
        std::string text(static_cast<std::size_t>(count), '[');
        JsonReader reader(text);
        for (int i = 0; i < count; ++i) {
            reader.peek();
            if (auto ok = reader.open(); !ok) return ok.error().text();
        }
        return "";
    };
    EXPECT_EQ(open_many(127), "");
    EXPECT_EQ(open_many(128), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonPosition, CountsBytesAfterTheLastLineFeed) {
    // A carriage return is a byte of its line; a two-byte character is two columns.
    const std::string_view text = "ab\r\n\xC3\xA9x";
    EXPECT_EQ(json_position(text, 3).line, 1u);
    EXPECT_EQ(json_position(text, 3).column, 3u);
    EXPECT_EQ(json_position(text, 7).line, 2u);
    EXPECT_EQ(json_position(text, 7).column, 3u);
}

}  // namespace
}  // namespace calvix::engine
