// Words of a text and points of an ink stroke.
#include "engine/helpers/text_pieces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calvix::engine {
namespace {

TEST(SplitWords, WordCharactersOfAnyScript) {
    using W = std::vector<std::string>;
    EXPECT_EQ(split_words("don't stop"), (W{"don't", "stop"}));
    EXPECT_EQ(split_words("a\xE2\x80\x94"
                          "b"),
              (W{"a", "b"}));                                   // em dash
    EXPECT_EQ(split_words("it\xE2\x80\x99s"), (W{"it", "s"}));  // typographic apostrophe
    EXPECT_EQ(split_words("caf\xC3\xA9 x\xC2\xB2 Stra\xC3\x9F"
                          "e"),
              (W{"caf\xC3\xA9", "x\xC2\xB2",
                 "Stra\xC3\x9F"
                 "e"}));
    EXPECT_EQ(split_words("  ,, \xC2\xA0 "), W{});
    EXPECT_EQ(split_words("a1-b2"), (W{"a1", "b2"}));
}

TEST(ParseInkPoints, SkipsBadPieces) {
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(parse_ink_points("1,2;3.5,4;bad;5, 6;7,8"), (P{{1, 2}, {3.5f, 4}, {7, 8}}));
    EXPECT_EQ(parse_ink_points(""), P{});
    EXPECT_EQ(parse_ink_points("1,2;"), (P{{1, 2}}));
    EXPECT_EQ(parse_ink_points("+1,-2e1;1,2,3;x,1;1,"), (P{{1, -20}}));
    // Points that are not finite are dropped: the workbook could not be saved with them.
    EXPECT_EQ(parse_ink_points("INF,-Infinity;nan,0;nan(1),0;1e50,0;1,1e39;3,4;-1e39,2"),
              (P{{3, 4}}));
    EXPECT_EQ(parse_ink_points("3.4e38,-3.4e38"), (P{{3.4e38f, -3.4e38f}}))
        << "the largest floats stay";
}

}  // namespace
}  // namespace calvix::engine
