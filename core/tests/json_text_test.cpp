// core/tests/json_text_test.cpp — the one JSON string escaper (whole texts,
// texts longer than one block written in place, bytes that are not UTF-8)
// and the indented text of a JSON value, checked against the JSON library's
// own reading of what was written.
#include "core/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace calvix {
namespace {

using nlohmann::json;

TEST(JsonText, StringsEscapeOnlyWhatJsonRequires) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"/\x7f\xC3\xA9\xE2\x82\xAC", "\"/\x7f\xC3\xA9\xE2\x82\xAC\""},
        // Not UTF-8: a stray continuation byte, a cut sequence at the end.
        {"x\xFFy\xC3", "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\""},
        // Past the short and the plain fast paths, escapes in the middle.
        {std::string(20, 'a') + "\n" + std::string(20, 'b'),
         "\"" + std::string(20, 'a') + "\\n" + std::string(20, 'b') + "\""},
    };
    for (const auto& c : cases) {
        std::string out = "[";
        append_json_string(out, c.text);
        EXPECT_EQ(out, "[" + c.written) << c.text;
    }
}

// A text of several blocks, with a character of three bytes across each
// block edge, is written whole and reads back as itself.
TEST(JsonText, LongTextsReadBackWhole) {
    std::string text;
    while (text.size() < 20'000) text += "\xE2\x82\xAC\"\x01 text ";
    std::string out;
    append_json_string(out, text);
    EXPECT_EQ(json::parse(out).get<std::string>(), text);
}

TEST(JsonText, PrettyTextIndentsAndReadsBack) {
    const json value = {{"b", {1, 2.5, "x\ny"}},
                        {"a", json::object()},
                        {"c", json::array()},
                        {"d", {{"e", nullptr}, {"f", false}}}};
    const std::string text = pretty_json_text(value);
    EXPECT_EQ(text,
              "{\n"
              "  \"a\": {},\n"
              "  \"b\": [\n"
              "    1,\n"
              "    2.5,\n"
              "    \"x\\ny\"\n"
              "  ],\n"
              "  \"c\": [],\n"
              "  \"d\": {\n"
              "    \"e\": null,\n"
              "    \"f\": false\n"
              "  }\n"
              "}");
    EXPECT_EQ(json::parse(text), value);
}

}  // namespace
}  // namespace calvix
