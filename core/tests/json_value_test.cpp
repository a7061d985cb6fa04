// core/tests/json_value_test.cpp — shared JSON data: the one form of null,
// the compact-text size against the JSON library's own printing, sizes of
// strings in bytes and characters, and equality, all without recursion.
#include "core/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/tests/small_stack.h"

namespace calvix {
namespace {

using calvix::testing::run_on_small_stack;
using nlohmann::json;

// Checks JsonValue, json_string_size and json_depth against answers reached another way: text
// printed by the JSON library, sizes counted by hand, or a formula for the nesting. The tests
// share no state and can run in any order. Two comparisons are kept apart: same() asks whether two
// handles share one datum, while == looks at the content. deep_value builds the nested input for
// the one test that runs its checks on a small stack.
TEST(JsonValueTest, NullNeedsNoData) {
    const JsonValue none;
    const JsonValue wrapped{json(nullptr)};
    EXPECT_TRUE(none.is_null());
    EXPECT_TRUE(wrapped.is_null());
    // A wrapped JSON null and a default-constructed value count as the same datum, although
    // neither was copied from the other.
    EXPECT_TRUE(wrapped.same(none));
    EXPECT_TRUE(none.get().is_null());
    EXPECT_FALSE(JsonValue(json::array()).is_null());
    EXPECT_FALSE(JsonValue(json(false)).is_null());
}

TEST(JsonValueTest, CopiesShareTheDatum) {
    const JsonValue a{json{{"bold", true}}};
    const JsonValue b = a;
    EXPECT_TRUE(b.same(a));
    EXPECT_EQ(&b.get(), &a.get());
    const JsonValue c{json{{"bold", true}}};
    EXPECT_FALSE(c.same(a));
    EXPECT_EQ(c, a);
}

TEST(JsonValueTest, CompactSizeMatchesThePrintedText) {
    const json cases[] = {
        json(nullptr),
        json(true),
        json(false),
        json(0),
        json(-7),
        json(std::numeric_limits<std::uint64_t>::max()),
        json(std::numeric_limits<std::int64_t>::min()),
        json(1.0),
        json(2.5),
        json(-0.0),
        json(1e300),
        json(0.1),
        json(-1.5e-300),
        json(1e-5),
        json(123456789.125),
        json(1e15),
        json(1e16),
        json(-12345678901234567.0),
        json(std::numeric_limits<double>::max()),
        json(std::numeric_limits<double>::denorm_min()),
        json(std::numeric_limits<double>::infinity()),  // printed as null
        json(std::numeric_limits<std::int64_t>::max()),
        json(-10),
        json(std::uint64_t{10}),
        json(std::nan("")),  // printed as null
        json(""),
        json("home.bold"),
        json("quote \" backslash \\ slash / tab \t newline \n return \r"),
        json(std::string("\x01\x08\x0c\x1f\x7f", 5)),
        json("é€😀"),
        json::array(),
        json::object(),
        json::array({1, "two", nullptr, json::array({json::object()})}),
        json{{"sheet", "Data"},
             {"range", "A1:B2"},
             {"options", {{"b", 1}, {"a", json::array({true})}}}},
        json{{"k\"ey\n", "välue"}},
    };
    for (const json& value : cases) {
        // dump() without arguments adds no blanks and leaves non-ASCII characters unescaped. It
        // throws on invalid UTF-8, so such strings appear only in the table for json_string_size.
        const std::string text = value.dump();
        const JsonTextSize size = JsonValue(value).compact_size();
        EXPECT_EQ(size.bytes, text.size()) << text;
        // Characters: every byte that does not continue a UTF-8 sequence.
        std::uint64_t chars = 0;
        // In "é" the bytes are C3 A9, and A9 & C0 is 80, so the letter counts once; with its
        // quotes the text has 4 bytes and 3 characters.
        for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(size.chars, chars) << text;
    }
}

TEST(JsonValueTest, StringSizesInBytesAndCharacters) {
    struct Case {
        std::string text;
        JsonTextSize size;
    };
    // Both numbers include the two quotes. A newline is written as two characters, 2 + 2 = 4, and
    // a NUL as the six of its escape, 2 + 6 = 8. For an "a" and one invalid byte there are 2 + 1 +
    // 3 = 6 bytes but 2 + 1 + 1 = 4 characters, because U+FFFD takes three bytes.
    const Case cases[] = {
        {"", {2, 2}},         {"abc", {5, 5}},
        {"\n", {4, 4}},       {std::string(1, '\0'), {8, 8}},  // \u0000
        {"\x1f", {8, 8}},     {"\x7f", {3, 3}},                // DEL stays as it is
        {"\xc2\x85", {4, 3}},  // U+0085, a C1 control, stays as it is
        {"é", {4, 3}},        {"😀", {6, 3}},
        {"a\xff", {6, 4}},     // an invalid byte is written as U+FFFD
        {"\xe2\x82", {8, 4}},  // a truncated sequence: two invalid bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_string_size(c.text), c.size) << c.text;
    }
}

TEST(JsonValueTest, EqualityFollowsTheJsonLibrary) {
    EXPECT_EQ(JsonValue(json(1)), JsonValue(json(1.0)));
    EXPECT_EQ(JsonValue(json(1)), JsonValue(json(1u)));
    EXPECT_NE(JsonValue(json(1)), JsonValue(json("1")));
    EXPECT_NE(JsonValue(json(1)), JsonValue());
    EXPECT_EQ(JsonValue(json(nullptr)), JsonValue());
    EXPECT_NE(JsonValue(json::array()), JsonValue(json::object()));
    EXPECT_NE(JsonValue(json::array({1, 2})), JsonValue(json::array({1})));
    EXPECT_NE(JsonValue(json::array({1, 2})), JsonValue(json::array({2, 1})));
    // The library's default object type keeps its keys sorted, so the order they are written in
    // doesn't matter; in arrays it does.
    EXPECT_EQ(JsonValue(json{{"a", 1}, {"b", 2}}), JsonValue(json{{"b", 2}, {"a", 1}}));
    EXPECT_NE(JsonValue(json{{"a", 1}}), JsonValue(json{{"b", 1}}));
    EXPECT_NE(JsonValue(json{{"a", 1}}), JsonValue(json{{"a", 2}}));
    EXPECT_NE(JsonValue(json{{"a", 1}}), JsonValue(json{{"a", 1}, {"b", 1}}));
    EXPECT_NE(JsonValue(json::array({json::array()})), JsonValue(json::array({1})));
}

// Arrays and objects nested `depth` levels deep, a number at the bottom.
json deep_value(int depth, int bottom) {
    // With depth 3 and bottom 7 the result is [{"k":[[7]]}]: odd levels put an object around the
    // next array, even levels add a bare array.
    json root = json::array();
    // The pointer stays valid because a container gets no second element once `at` has moved into
    // it.
    json* at = &root;
    for (int level = 1; level < depth; ++level) {
        if (level % 2) {
            at->push_back(json::object());
            at = &(*at)[0]["k"];
        } else {
            at->push_back(json::array());
            at = &(*at)[0];
        }
        *at = json::array();
    }
    at->push_back(bottom);
    return root;
}

TEST(JsonValueTest, DeepValuesAreMeasuredAndComparedWithoutRecursion) {
    constexpr int kDepth = 20000;
    const JsonValue a{deep_value(kDepth, 1)};
    const JsonValue b{deep_value(kDepth, 1)};
    // a and b are built separately, so their equality can't come from a shared datum. c differs
    // only in the innermost number, below every bracket.
    const JsonValue c{deep_value(kDepth, 2)};
    run_on_small_stack([&] {
        // Every level: brackets, and on object levels {"k":} around them.
        const std::uint64_t objects = kDepth / 2;
        // That is 40000 bytes of array brackets, 10000 times the six of {"k":}, and one digit:
        // 100001.
        const std::uint64_t expected = 2 * std::uint64_t(kDepth) + objects * (2 + 4) + 1;
        EXPECT_EQ(a.compact_size().bytes, expected);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, c);
        // The object levels' arrays stand inside their object.
        EXPECT_EQ(json_depth(a.get()), std::size_t(kDepth) + objects);
    });
}

TEST(JsonValueTest, DepthCountsTheDeepestContainer) {
    struct Case {
        const char* text;
        std::size_t depth;
    };
    // Scalars have depth 0, and brackets inside a string don't count. In the sixth case the path
    // through "c" gives 1 + 3 + 1 = 5 and outdoes the 3 through "a".
    const Case cases[] = {
        {"1", 0},
        {"\"[[\"", 0},
        {"[]", 1},
        {"{}", 1},
        {R"([1,[2,[3]],[]])", 3},
        {R"({"a":{"b":[]},"c":[[[{}]]]})", 5},
        {R"([[],[[]]])", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(json_depth(json::parse(c.text)), c.depth) << c.text;
}

}  // namespace
}  // namespace calvix
