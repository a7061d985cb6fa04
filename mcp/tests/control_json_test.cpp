// mcp/tests/control_json_test.cpp — the channel's guarded JSON reading and its
// reply form.
#include "mcp/control_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json_parse.h"

namespace calvix::mcp {
namespace {

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ControlJson, NestingAtTheLimitParsesOneDeeperIsRefused) {
    EXPECT_TRUE(parse_control_json(nested(kMaxJsonDepth)));
    // One level more is still well-formed JSON, so the refusal can come from the limit alone.
    const auto deep = parse_control_json(nested(kMaxJsonDepth + 1));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error(), "arrays and objects nest deeper than 128 levels");
    // A hostile line of brackets is refused before anything is built.
    EXPECT_FALSE(parse_control_json(std::string(1 << 20, '[')));
}

TEST(ControlJson, BracketsInsideStringsDoNotCount) {
    // 500 brackets would pass the limit if they counted. An escaped quote and a closing bracket
    // follow, still inside the string, so a scan that took that quote for the end would go wrong.
    // The right depth is 1, for the outer object.
    const std::string text = R"({"method":")" + std::string(500, '[') + R"(\"]"})";
    EXPECT_EQ(json_nesting_depth(text, kMaxJsonDepth), 1u);
    EXPECT_TRUE(parse_control_json(text));
}

TEST(ControlJson, SyntaxErrorDescriptionIsShortAndHasNoLibraryPrefix) {
    const auto bad = parse_control_json("{\"method\": nul}");
    ASSERT_FALSE(bad);
    // The library starts its messages with this prefix and an exception number; the description
    // has to lose that but keep the words from "syntax error" on.
    EXPECT_EQ(bad.error().find("[json.exception"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("syntax error"), std::string::npos) << bad.error();
    // A number beyond a double's range is an error too, not an exception.
    const auto overflow = parse_control_json("{\"method\": \"x\", \"v\": 1e400}");
    ASSERT_FALSE(overflow);
    EXPECT_EQ(overflow.error(), "number overflow parsing '1e400'");
    // An unterminated string of a megabyte is not echoed back whole.
    const auto huge = parse_control_json("{\"method\": \"" + std::string(1 << 20, 'x'));
    ASSERT_FALSE(huge);
    // The library quotes the last text it read in its message, here more than a million
    // characters, so the description has to be cut.
    EXPECT_LT(huge.error().size(), 400u);
}

TEST(ControlJson, Utf8Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The valid texts hold sequences of one to four bytes. Two of the bad bytes come right after
    // eight ASCII ones, so a check that skips ASCII in blocks of eight must still look at what
    // follows the block.
    const Case cases[] = {
        {"", true},
        {"plain ascii text that is longer than eight bytes", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"abcdefgh\xC3", false},        // truncated
        {"\xC0\xAF", false},            // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // above U+10FFFF
        {"12345678\x80 stray", false},  // stray continuation after a fast run
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
    }
}

// Each leaf's path and kind of value: an unsigned and a signed 5 compare
// equal and print alike, but a reader may tell them apart.
std::string leaf_kinds(const nlohmann::json& value) {
    std::string out;
    // flatten maps each leaf's JSON pointer to its value, so {"a":[5]} gives one entry, /a/0.
    // Empty arrays and objects flatten to null and look alike here; the comparison of dumps tells
    // them apart. The result needs a name because items() keeps a reference to it.
    const nlohmann::json leaves = value.flatten();
    for (const auto& [path, leaf] : leaves.items()) {
        out += path + "=" + std::to_string(static_cast<int>(leaf.type())) + ";";
    }
    return out;
}

TEST(ControlJson, ReadsEveryLineAsTheLibraryDoes) {
    // Some numbers sit at the edges of the 64-bit types: 18446744073709551615 still fits an
    // unsigned integer, while one more becomes a double. A repeated key keeps its last value, and
    // 1e400 makes its whole line an error.
    const std::string lines[] = {
        R"({"id":17,"method":"cell.get","params":{"cell":"A1"}})",
        " \t{ \"method\" : \"cell.set\" , \"params\" : { \"value\" : -42 } }\r\n",
        R"({"a":[],"b":{},"c":[1,[2,[3,{}]]],"d":true,"e":false,"f":null})",
        R"({"n":[0,-0,1,-1,18446744073709551615,-9223372036854775808,123456789012345678]})",
        R"({"big":[18446744073709551616,-9223372036854775809,1234567890123456789012]})",
        R"({"f":[0.5,-0.0,1e3,1E-3,2.5e+10,3.4028235e38,1e-320,1e400,0.1,123.456e-7]})",
        R"({"k":1,"k":2,"o":{"x":1},"o":{"y":2}})",
        R"({"s":"café "q" \ \/ 
","t":"caf)"
        "\xC3\xA9 \xF0\x9F\x98\x80\"}",
        "\xEF\xBB\xBF{\"bom\":1}",
        R"("just a string")",
        "7",
        "[1,2,]",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":-})",
        R"({"a":tru})",
        R"({"a":1} x)",
        R"({"a" 1})",
        "{\"a\":\"tab\tinside\"}",
        "{\"a\":\"bad \xFF\"}",
        "",
    };
    for (const std::string& line : lines) {
        nlohmann::json expected;
        bool ok = true;
        try {
            expected = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception&) {
            ok = false;
        }
        const auto read = parse_control_json(line);
        ASSERT_EQ(read.has_value(), ok) << line;
        if (!ok) continue;
        EXPECT_EQ(read->dump(), expected.dump()) << line;
        EXPECT_EQ(leaf_kinds(*read), leaf_kinds(expected)) << line;
    }
}

TEST(ControlJson, ReplyIsCompactSortedUtf8AndEndsWithALineFeed) {
    nlohmann::json reply;
    // The keys are set as result, ok, id and come out sorted, since the library keeps an object's
    // members in a sorted map.
    reply["result"] = "caf\xC3\xA9";
    reply["ok"] = true;
    reply["id"] = nlohmann::json::array({1, 2});
    EXPECT_EQ(serialise_reply(reply), "{\"id\":[1,2],\"ok\":true,\"result\":\"caf\xC3\xA9\"}\n");
    // Bytes that are not UTF-8 never stop a reply.
    EXPECT_EQ(serialise_reply(nlohmann::json("a\xFF")), "\"a\xEF\xBF\xBD\"\n");
}

TEST(ControlJson, ReplyTextIsTheLibrarysCompactTextByteForByte) {
    using Json = nlohmann::json;
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and what follows it; a plain literal turned into a string
    // would stop before it.
    const std::string texts[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t \x01 \x1f \x7f",
        "nul \0 inside"s,
        "caf\xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x98\x80",
        "stray \x80 byte",
        "\xFF\xFE",
        "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80!",
        "above \xF4\x90\x80\x80",
        "cut \xE2\x82",
        "cut then ascii \xE2\x82x",
        "\xC3",
    };
    Json strings = Json::array();
    Json keyed = Json::object();
    for (const std::string& text : texts) {
        strings.push_back(text);
        // Keys go through escaping too, so each text is tried in both places.
        keyed[text] = text;
    }
    const Json binary = Json::binary({1, 2, 3}, 7);
    // The smallest signed integer has no positive counterpart in 64 bits, which a writer that
    // negates first would get wrong. NaN and the infinities have no JSON form, and the library
    // writes null for them.
    const Json values[] = {
        nullptr,
        true,
        Json::object(),
        Json::array(),
        Json{{"a", Json::object()}, {"b", Json::array()}, {"c", {nullptr, false, 0}}},
        strings,
        keyed,
        Json{{"nul\0key"s, 1}},
        0,
        -1,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        Json::array({0.0, -0.0, 42.0, 11.3, 0.1, 1e-7, 1e-4, 123456789012345.0, 1e16, 1e300,
                     -2.5e-300, 5e-324, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}),
        Json{{"blob", binary}},
        Json(Json::value_t::discarded),
    };
    for (const Json& value : values) {
        // Indent -1 gives the text on one line, false leaves non-ASCII characters unescaped, and
        // replace puts U+FFFD for bad bytes where the default would throw.
        const std::string expected =
            value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        EXPECT_EQ(serialise_reply(value), expected);
    }
}

}  // namespace
}  // namespace calvix::mcp
