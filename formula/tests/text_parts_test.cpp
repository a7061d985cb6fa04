// formula/tests/text_parts_test.cpp — the pieces of a tree's text that come from
// its own strings, which the name-finding rewrites test instead of the text.
#include "formula/text_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formula/tests/parse_or_fail.h"

namespace calvix::formula {
namespace {

using testing::parse_or_fail;

// Every piece a tree hands out, joined by "|".
std::string parts_of(std::string_view text) {
    std::string joined;
    (void)any_text_part(parse_or_fail(text), [&](std::string_view part) {
        joined += joined.empty() ? "" : "|";
        joined += part;
        return false;
    });
    return joined;
}

TEST(TextParts, EachStringOfTheTreeAsPrintedAndNothingElse) {
    struct Case {
        std::string_view formula;
        std::string_view parts;  // in the block's node order
    };
    const std::vector<Case> cases = {
        {"A1+2*B$3", ""},  // coordinates, numbers and operators hold no name
        {"Data!A1+1", "Data!"},
        {"'My Sheet'!A1:B2", "'My Sheet'!"},
        {"'it''s'!C3", "'it''s'!"},
        {"Jan:Mar!A1", "Jan:Mar!"},
        {"SUM(Rate,1)", "Rate|SUM"},
        {"\"Data!A1\"&x", "Data!A1|x"},
        {"Sales[@Amount]", "Sales[@Amount]"},
    };
    for (const Case& c : cases) EXPECT_EQ(parts_of(c.formula), c.parts) << c.formula;
}

TEST(TextParts, StopsAtTheFirstPieceThatAnswers) {
    const Expr tree = parse_or_fail("IF(Other!A1,INDIRECT(\"x\"),Data!B2)");
    std::vector<std::string> asked;
    const bool found = any_text_part(tree, [&](std::string_view part) {
        asked.emplace_back(part);
        return part == "INDIRECT";
    });
    EXPECT_TRUE(found);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "INDIRECT");
    EXPECT_FALSE(any_text_part(tree, [](std::string_view part) { return part == "Gone!"; }));
}

}  // namespace
}  // namespace calvix::formula
