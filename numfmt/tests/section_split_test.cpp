// Tests of cutting a whole code into section texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numfmt/format_section.h"

namespace calvix::numfmt {
namespace {

struct SplitCase {
    const char* code;
    std::vector<std::string> sections;
};

TEST(SectionSplitTest, CutsAtSemicolonsThatMeanIt) {
    const SplitCase cases[] = {
        {"", {""}},
        {"0", {"0"}},
        {"0;-0;;@", {"0", "-0", "", "@"}},
        {";", {"", ""}},
        // Quotes, brackets and escapes keep a ';'.
        {"\"a;b\";0", {"\"a;b\"", "0"}},
        {"[<5;]0;0", {"[<5;]0", "0"}},
        {"[\"]0;0", {"[\"]0", "0"}},
        {"\\;0;1", {"\\;0", "1"}},
        {"*;0;1", {"*;0", "1"}},
        {"_;0;1", {"_;0", "1"}},
        // An escape inside quotes escapes nothing.
        {"\"\\\";0", {"\"\\\"", "0"}},
        // A '[' at or after the code's last ']' is an ordinary character.
        {"]0;[0", {"]0", "[0"}},
        {"[;0", {"[", "0"}},
        // At most four sections; the rest is ignored.
        {"1;2;3;4;5;6", {"1", "2", "3", "4"}},
        {"1;2;3;4;", {"1", "2", "3", "4"}},
        // An unterminated quote runs to the end.
        {"\"abc;0", {"\"abc;0"}},
    };
    for (const SplitCase& c : cases) {
        const std::vector<std::string_view> got = split_section_texts(c.code);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.sections) << c.code;
    }
}

TEST(SectionSplitTest, EverySectionIsReadAndAnalysed) {
    const std::vector<FormatSection> sections = split_format_sections("0;-0;;@");
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_TRUE(sections[2].tokens.empty());
    EXPECT_EQ(sections[2].kind, SectionKind::Number);
    EXPECT_FALSE(sections[2].has_digits);
    EXPECT_EQ(sections[3].kind, SectionKind::Text);
    EXPECT_EQ(split_format_sections("").size(), 1u);
}

}  // namespace
}  // namespace calvix::numfmt
