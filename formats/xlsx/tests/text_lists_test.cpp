// formats/xlsx/tests/text_lists_test.cpp — number lists, link segments, theme font
// elements and single-byte code pages.
#include "formats/shared/text_lists.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Checks four text helpers by comparing their results with literals: number list parsing, link
// segment encoding, theme font markup and single-byte decoding. The tests share no state and run
// in any order. A number list is all or nothing, so one bad piece gives nullopt instead of the
// pieces read before it.
TEST(ParseU32List, PiecesAreTrimmedAndOneBadPieceFailsTheList) {
    using List = std::optional<std::vector<std::uint32_t>>;
    EXPECT_EQ(parse_u32_list("1, 15, 2, 10, 3, 15, 4, 10", ','),
              (List{{1, 15, 2, 10, 3, 15, 4, 10}}));
    EXPECT_EQ(parse_u32_list("+7", ','), (List{{7}}));
    // 4294967295 is the largest 32-bit value; 4294967296 in the bad list below is one more and
    // fails instead of wrapping to 0.
    EXPECT_EQ(parse_u32_list("4294967295", ','), (List{{4294967295u}}));
    EXPECT_EQ(parse_u32_list("\xE2\x80\x83"
                             "5\t;6 ",
                             ';'),
              (List{{5, 6}}));  // em space, tab
    // A leading plus is accepted, as in "+7", but it must touch its digits: " + 3" fails after
    // trimming.
    for (const char* bad : {"1,,2", "1,x", "4294967296", "", "+", "-", "-1", "1,", " + 3"})
        EXPECT_EQ(parse_u32_list(bad, ','), std::nullopt) << bad;
}

TEST(LinkSegments, PercentEncodesAsciiButTheKeptCharacters) {
    const std::vector<std::string> segments = {"My Files", "a*b(1)~!", "50%", "caf\xC3\xA9#?"};
    const auto out = link_segments(segments);
    ASSERT_EQ(out.size(), 4u);
    // The pair holds the segment as given and then its encoded form.
    EXPECT_EQ(out[0], (std::pair<std::string, std::string>("My Files", "My%20Files")));
    EXPECT_EQ(out[1].second, "a*b(1)~!");
    EXPECT_EQ(out[2].second, "50%25");
    // The two UTF-8 bytes of é pass unencoded, while # and ? become %23 and %3F.
    EXPECT_EQ(out[3].second, "caf\xC3\xA9%23%3F");
}

TEST(ThemeFontElements, EachPairEscaped) {
    const std::vector<std::pair<std::string, std::string>> fonts = {{"Jpan", "MS \"Gothic\""},
                                                                    {"Hang", "A&B"}};
    EXPECT_EQ(theme_font_elements(fonts),
              "<a:font script=\"Jpan\" typeface=\"MS &quot;Gothic&quot;\"/><a:font "
              "script=\"Hang\" typeface=\"A&amp;B\"/>");
    EXPECT_EQ(theme_font_elements({}), "");
}

TEST(DecodeSingleByte, CodePagesByFlag) {
    // 0x80 euro, 0x81 unassigned (kept as the control character), 0xE9 é.
    EXPECT_EQ(decode_single_byte("a\x80\x81\xE9", false), "a\xE2\x82\xAC\xC2\x81\xC3\xA9");
    // Windows-1256: 0xC7 alef, 0x81 peh, 0xE9 é stays.
    EXPECT_EQ(decode_single_byte("\xC7\x81\xE9", true), "\xD8\xA7\xD9\xBE\xC3\xA9");
}

}  // namespace
}  // namespace calvix::xlsx
