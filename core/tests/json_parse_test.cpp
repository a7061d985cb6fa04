// The nesting scan and the bounded parse of outside JSON text.
#include "core/json_parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace calvix {
namespace {

std::string arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string objects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"x\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

TEST(JsonParse, NestingAtTheLimitParsesOneDeeperIsRefused) {
    for (const auto& make : {arrays, objects}) {
        EXPECT_TRUE(parse_json_within_depth(make(kMaxJsonDepth)));
        const auto deep = parse_json_within_depth(make(kMaxJsonDepth + 1));
        ASSERT_FALSE(deep);
        EXPECT_EQ(deep.error(), "arrays and objects nest deeper than 128 levels");
    }
    // A smaller bound of the caller's own.
    EXPECT_TRUE(parse_json_within_depth(arrays(3), 3));
    EXPECT_FALSE(parse_json_within_depth(arrays(4), 3));
    // A million brackets, closed or not, are refused without building a tree.
    EXPECT_FALSE(parse_json_within_depth(arrays(1'000'000)));
    EXPECT_FALSE(parse_json_within_depth(std::string(1'000'000, '{')));
}

TEST(JsonParse, DepthIsCountedOutsideStringsOnly) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    const Case cases[] = {
        {"1", 0},
        {"[]", 1},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"(["[[[[", "\"[[[["])", 1},
        {R"({"k\\":[[]]})", 3},  // an escaped backslash ends before the quote
        {R"([[]],[[[]]])", 3},   // siblings do not add up
        {"]]]][", 1},            // stray closers do not go below zero
    };
    for (const Case& c : cases) EXPECT_EQ(json_nesting_depth(c.text, 100), c.depth) << c.text;
    EXPECT_EQ(json_nesting_depth(arrays(50), 10), 11u);  // stops once past the limit
    const std::string quoted = R"({"method":")" + std::string(500, '[') + R"(\"]"})";
    EXPECT_EQ(json_nesting_depth(quoted, kMaxJsonDepth), 1u);
    EXPECT_TRUE(parse_json_within_depth(quoted));
}

TEST(JsonParse, ValuesReadAndFaultsAreSentences) {
    const auto good = parse_json_within_depth(R"({"b":[1,2],"a":"x"})");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, (nlohmann::json{{"a", "x"}, {"b", {1, 2}}}));
    for (const char* bad : {"", "[1,", "{\"a\" 1}", "[1e400]", "[] []"}) {
        const auto parsed = parse_json_within_depth(bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_FALSE(parsed.error().empty());
        EXPECT_FALSE(parsed.error().starts_with("[json.exception")) << parsed.error();
    }
}

}  // namespace
}  // namespace calvix
