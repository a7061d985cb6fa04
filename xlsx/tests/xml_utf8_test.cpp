// xlsx/tests/xml_utf8_test.cpp — the strict UTF-8 check and the lossy copy,
// by cases and against a check of one byte at a time on random texts.
#include "xlsx/xml/xml_utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/unicode.h"

namespace calvix::xlsx {
namespace {

// The first invalid sequence, looked for one byte at a time.
std::optional<std::size_t> first_invalid_bytewise(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::nullopt;
}

// The lossy copy made one byte at a time.
std::string lossy_bytewise(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (c.valid) {
            out.append(text.substr(i, c.length));
        } else {
            append_utf8(out, kReplacementChar);
        }
        i += c.length;
    }
    return out;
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
        EXPECT_EQ(first_invalid_bytewise(c.text), c.invalid) << c.text;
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
        ASSERT_EQ(find_invalid_utf8(text), first_invalid_bytewise(text)) << round;
        ASSERT_EQ(lossy_utf8(text), lossy_bytewise(text)) << round;
    }
}

}  // namespace
}  // namespace calvix::xlsx
