// Splitting reference lists: commas at the top level only, parts as written.
#include "engine/helpers/goto_reference.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace calvix::engine {
namespace {

TEST(SplitReferenceList, CutsAtTopLevelCommasAndKeepsBlanks) {
    using Parts = std::vector<std::string_view>;
    const std::pair<std::string_view, Parts> cases[] = {
        {"A1, B2 ,C3", {"A1", " B2 ", "C3"}},
        {" A1 ", {" A1 "}},
        {"", {""}},
        {"A1,", {"A1", ""}},
        {",", {"", ""}},
        {"'a, b'!A1,B2", {"'a, b'!A1", "B2"}},
        {"'it''s, here'!A1, B2", {"'it''s, here'!A1", " B2"}},
        {"INDEX((A1,B1),1), C1", {"INDEX((A1,B1),1)", " C1"}},
        {"'(x'!A1,B2", {"'(x'!A1", "B2"}},
        {"),A1", {")", "A1"}},  // a stray closing parenthesis does not go below 0
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(split_reference_list(text), want) << text;
}

}  // namespace
}  // namespace calvix::engine
