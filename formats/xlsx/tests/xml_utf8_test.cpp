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

// How random_text draws a text: up to `parts` runs of up to `run` letters,
// each followed by a piece, one of the first `common` pieces unless a draw
// of one in `odds` takes any of them; then up to `tail` letters more.
struct TextDraw {
    int parts = 0;
    int run = 0;
    int common = 0;
    int odds = 0;
    int tail = 0;
};

template <std::size_t N>
std::string random_text(std::mt19937& rng, const char* const (&pieces)[N], const TextDraw& d) {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::string text;
    const int parts = pick(d.parts);
    for (int p = 0; p < parts; ++p) {
        text.append(static_cast<std::size_t>(pick(d.run)), static_cast<char>('a' + pick(26)));
        text += pieces[pick(d.odds) != 0 ? pick(d.common) : pick(static_cast<int>(N))];
    }
    if (d.tail > 0) text.append(static_cast<std::size_t>(pick(d.tail)), 'z');
    return text;
}

TEST(XmlUtf8, RandomTextsCheckAndCopyAsOneByteAtATime) {
    static const char* const kPieces[] = {"\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                          "\xFF",         "\xC3",         "\xE2\x82",
                                          "\xED\xA0\x80", "\xC0\xAF",     "\x80"};
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // Mostly valid letters, as texts hold them.
        const std::string text = random_text(rng, kPieces, {8, 20, 3, 4, 12});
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
    for (int round = 0; round < 20000; ++round) {
        // Mostly well-formed two-byte letters.
        const std::string text = random_text(rng, kPieces, {40, 4, 4, 16, 0});
        const Decoded want = decode_everywhere(text);
        ASSERT_EQ(find_invalid_utf8(text), want.first_invalid) << round;
    }
}

}  // namespace
}  // namespace calvix::xlsx
