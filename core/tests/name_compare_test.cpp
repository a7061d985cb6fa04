// core/tests/name_compare_test.cpp — tests of case-insensitive name comparison.
#include "core/name_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix {
namespace {

TEST(EqIgnoreCaseTest, Cases) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const std::string_view sharp_s = "\xC3\x9F";              // ß
    const std::string_view capital_sharp_s = "\xE1\xBA\x9E";  // ẞ
    const Case cases[] = {
        {"Sheet1", "SHEET1", true},
        {"STRASSE",
         "Stra\xC3\x9F"
         "e",
         true},
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82", true},  // ΣΑΣ and σας
        {"", "", true},
        {"Sheet1", "Sheet1 ", false},
        {"\xC3\x84", "A", false},  // Ä and A
        {"SS", "ss", true},
        {"SS", sharp_s, true},
        {"ss", sharp_s, true},
        {"SS", capital_sharp_s, true},
        {"ss", capital_sharp_s, true},
        {sharp_s, capital_sharp_s, true},
        {"\xC5\xBF", "S", true},          // long s
        {"\xC4\xB0", "i\xCC\x87", true},  // İ and i + combining dot
        {"\xC4\xB0", "i", false},
        {"\xC3\x84pfel", "\xC3\xA4PFEL", true},
        {"\xC3\x84pfel", "\xC3\xA4PFELS", false},
        {"S", "s\xC3\x9F", false},
        {"@", "`", false},  // neighbours of A–Z are not letters
        {"[", "{", false},
        {"Z", "z", true},
        {"A", "a", true},
        {"\xFF", "\xFE", false},  // distinct invalid bytes stay distinct
        {"\xFF", "\xFF", true},
        {"A\xFF", "a\xFF", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eq_ignore_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(eq_ignore_case(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

// Lengths around the block sizes of the ASCII path: a difference at any
// position must be found, including inside the overlapping last block.
TEST(EqIgnoreCaseTest, AsciiBlocksCatchEveryPosition) {
    for (std::size_t n : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 130u}) {
        std::string upper, lower;
        for (std::size_t i = 0; i < n; ++i) {
            upper.push_back(static_cast<char>('A' + i % 26));
            lower.push_back(static_cast<char>('a' + i % 26));
        }
        EXPECT_TRUE(eq_ignore_case(upper, lower)) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = lower;
            other[at] = '_';
            EXPECT_FALSE(eq_ignore_case(upper, other)) << n << " at " << at;
            // '@' lowers to '`' only if the mapping is wrong.
            other[at] = upper[at] == 'A' ? '`' : '@';
            std::string base = upper;
            base[at] = upper[at] == 'A' ? '@' : '`';
            EXPECT_FALSE(eq_ignore_case(base, other)) << n << " at " << at;
        }
        EXPECT_FALSE(eq_ignore_case(upper, lower + "x")) << n;
    }
}

// A non-ASCII character anywhere, also past the 64-byte blocks, sends the
// comparison down the folding path.
TEST(EqIgnoreCaseTest, NonAsciiAnywhereIsFolded) {
    for (std::size_t at : {0u, 7u, 8u, 63u, 64u, 70u}) {
        std::string a(72, 'x'), b(72, 'X');
        a.replace(at, 1, "\xC3\x9F");  // ß
        b.replace(at, 1, "SS");
        EXPECT_TRUE(eq_ignore_case(a, b)) << at;
        EXPECT_TRUE(eq_ignore_case(b, a)) << at;
    }
}

TEST(EqIgnoreAsciiCaseTest, OnlyAsciiLettersFold) {
    EXPECT_TRUE(eq_ignore_ascii_case("Data", "DATA"));
    EXPECT_TRUE(eq_ignore_ascii_case("\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"));
    EXPECT_FALSE(eq_ignore_ascii_case("\xC3\xA9", "\xC3\x89"));  // é and É
    EXPECT_FALSE(eq_ignore_ascii_case("STRASSE",
                                      "Stra\xC3\x9F"
                                      "e"));
    // High bytes in a 16-byte block must not turn into letters.
    const std::string high(16, '\xC1'), letter(16, '\xE1');
    EXPECT_FALSE(eq_ignore_ascii_case(high, letter));
}

}  // namespace
}  // namespace calvix
