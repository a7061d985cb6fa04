// formats/xlsx/tests/xml_utf8_test.cpp — the strict UTF-8 check and the lossy copy,
// by cases and against decoding at every position on random texts.
#include "formats/shared/xml/xml_utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/unicode.h"

namespace calvix::xlsx {
namespace {

// What the check and the copy must give, by decoding at every position in
// turn: the first invalid sequence, and the text with each one replaced.
struct Decoded {
    std::optional<std::size_t> first_invalid;
    std::string lossy;
};
Decoded decode_everywhere(std::string_view text) {
    Decoded d;
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid && !d.first_invalid) d.first_invalid = i;
        if (c.valid)
            d.lossy.append(text.substr(i, c.length));
        else
            append_utf8(d.lossy, kReplacementChar);
        i += c.length;
    }
    return d;
}

TEST(XmlUtf8, TheFirstInvalidSequenceIsFoundWhereverItLies) {
    const std::string ascii(20, 'a');
    struct Case {
        std::string text;
        std::optional<std::size_t> invalid;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {ascii, std::nullopt},
        {ascii + "caf\xC3\xA9" + ascii + "\xE2\x82\xAC" + ascii, std::nullopt},
        {"\xF0\x9F\x98\x80" + ascii, std::nullopt},
        // A bad byte at and around the eight-byte steps of a run.
        {"\xFF", 0},
        {"abcdefg\xFF", 7},
        {"abcdefgh\xFF", 8},
        {"abcdefghi\xFF", 9},
        {ascii.substr(0, 16) + "\xFF" + ascii, 16},
        // After a valid letter, within and after the next run.
        {"\xC3\xA9" + ascii.substr(0, 9) + "\xC3", 11},
        {"\xC3\xA9" + ascii + "\xC0\xAF", 22},
        {"x\xC3\xA9"
         "abcdefgh"
         "\xED\xA0\x80",
         11},
        {"\xE2\x82\xAC\xE2\x82", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_invalid_utf8(c.text), c.invalid) << c.text;
        EXPECT_EQ(decode_everywhere(c.text).first_invalid, c.invalid) << c.text;
    }
    EXPECT_EQ(lossy_utf8("ab\xFF"
                         "cdefghijk\xC3"),
              "ab\xEF\xBF\xBD"
              "cdefghijk\xEF\xBF\xBD");
}

TEST(XmlUtf8, RandomTextsCheckAndCopyAsOneByteAtATime) {
    static const char* const kPieces[] = {"\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                          "\xFF",         "\xC3",         "\xE2\x82",
                                          "\xED\xA0\x80", "\xC0\xAF",     "\x80"};
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int parts = pick(8);
        for (int p = 0; p < parts; ++p) {
            text.append(static_cast<std::size_t>(pick(20)), static_cast<char>('a' + pick(26)));
            // Mostly valid letters, as texts hold them.
            const int piece = pick(4) != 0 ? pick(3) : pick(9);
            text += kPieces[piece];
        }
        text.append(static_cast<std::size_t>(pick(12)), 'z');
        const Decoded want = decode_everywhere(text);
        ASSERT_EQ(find_invalid_utf8(text), want.first_invalid) << round;
        ASSERT_EQ(lossy_utf8(text), want.lossy) << round;
    }
}

// Texts mostly of two-byte letters, as Latin, Greek and Cyrillic texts
// are, with each kind of fault on either side of a sixteen-byte step: a lead
// cut by a block's end, a continuation with no lead, overlong leads, three-
// and four-byte letters among them.
TEST(XmlUtf8, TwoByteTextsCheckAsOneByteAtATime) {
    static const char* const kPieces[] = {
        "\xC3\xA9", "\xD0\x96", "\xC2\x80",     "\xDF\xBF",         "\xC3",         "\x80",
        "\xC1\xBF", "\xC0\x80", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xFF"};
    std::mt19937 rng(23);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int parts = pick(40);
        for (int p = 0; p < parts; ++p) {
            text.append(static_cast<std::size_t>(pick(4)), static_cast<char>('a' + pick(26)));
            // Mostly well-formed two-byte letters.
            text += kPieces[pick(16) != 0 ? pick(4) : pick(12)];
        }
        const Decoded want = decode_everywhere(text);
        ASSERT_EQ(find_invalid_utf8(text), want.first_invalid) << round;
    }
}

}  // namespace
}  // namespace calvix::xlsx
