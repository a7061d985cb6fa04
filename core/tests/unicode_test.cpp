// core/tests/unicode_test.cpp — tests of UTF-8 decoding, character
// properties, the full lowercase mapping and white-space trimming.
#include "core/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <optional>
#include <string>
#include <vector>

namespace calvix {
namespace {

// Drains a LowercaseCodePoints walk into one string of code points. Full lowercasing can give
// several code points for one character, so the result may be longer than the input has
// characters, and values above the Unicode range come through unchanged, which lets a test look at
// how invalid bytes are represented.
std::u32string all_lowercase(std::string_view text) {
    std::u32string out;
    LowercaseCodePoints it(text);
    char32_t c;
    while (it.next(c)) out.push_back(c);
    // When next() refuses to give another code point, the walk must also report itself done;
    // otherwise it stopped before the end of the text.
    EXPECT_TRUE(it.done());
    return out;
}

// Each row holds exactly one character, so decoding forwards from 0 and backwards from the end
// must agree on code point and length, and encoding must give the same bytes back. U+D7FF is the
// last code point before the surrogates and U+10FFFF the last of all, so both limits are tested
// from the valid side.
TEST(Utf8Test, DecodesWellFormedSequences) {
    struct Case {
        std::string_view text;
        char32_t cp;
        std::uint8_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xED\x9F\xBF", 0xD7FF, 3},
    };
    for (const Case& c : cases) {
        const Utf8Char d = decode_utf8_at(c.text, 0);
        EXPECT_TRUE(d.valid) << c.text;
        EXPECT_EQ(d.cp, c.cp) << c.text;
        EXPECT_EQ(d.length, c.length) << c.text;
        const Utf8Char back = decode_utf8_before(c.text, c.text.size());
        EXPECT_EQ(back.cp, c.cp) << c.text;
        EXPECT_EQ(back.length, c.length) << c.text;
        // Four bytes is the longest UTF-8 form. encode_utf8 returns how many it used, and the view
        // below takes its length from that, so no terminator is needed.
        char buf[4];
        EXPECT_EQ(std::string_view(buf, encode_utf8(c.cp, buf)), c.text);
    }
}

// The length is 1 even where several bytes belong to the broken sequence, so a reader steps over
// one byte and tries again at the next. In E2 82 41 the E2 alone is consumed, and the A at the end
// can still be read as itself. That literal is written in two pieces because A is a hex digit and
// would otherwise be taken into the escape.
TEST(Utf8Test, MalformedBytesReadAsReplacementOneByteAtATime) {
    const std::string_view cases[] = {
        "\x80",              // stray continuation byte
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong
        "\xE0\x80\x80",      // overlong three-byte form
        "\xED\xA0\x80",      // encoded surrogate
        "\xF0\x80\x80\x80",  // overlong four-byte form
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // lead byte out of range
        "\xC3",              // truncated
        "\xE2\x82",          // truncated
        "\xE2\x82"
        "A",  // continuation missing
    };
    for (std::string_view text : cases) {
        const Utf8Char d = decode_utf8_at(text, 0);
        EXPECT_FALSE(d.valid) << testing::PrintToString(text);
        EXPECT_EQ(d.cp, kReplacementChar);
        EXPECT_EQ(d.length, 1);
    }
    // Backwards: a lead byte without its continuations, and continuations
    // without a lead, each read as one invalid byte.
    EXPECT_FALSE(decode_utf8_before("\xC3", 1).valid);
    // Walking back from 3 passes two continuation bytes and meets an a, which leads nothing, so
    // the last byte alone is reported and the a stays readable.
    EXPECT_FALSE(decode_utf8_before("a\x82\x82", 3).valid);
    EXPECT_EQ(decode_utf8_before("a\x82\x82", 3).length, 1);
    // Five continuation bytes are more than any sequence has, so there is no lead within four
    // bytes of the end to find.
    EXPECT_FALSE(decode_utf8_before("\x80\x80\x80\x80\x80", 5).valid);
}

// U+D800 is a surrogate and U+110000 lies one past the last code point. Neither has a UTF-8 form,
// so each is written as EF BF BD, the encoding of U+FFFD, and the second is appended after the
// first.
TEST(Utf8Test, EncodingReplacesNonScalarValues) {
    std::string out;
    append_utf8(out, 0xD800);
    append_utf8(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Test, NextCodePointWalksMixedText) {
    const std::string_view text =
        "a\xC3\xA9\xFF"
        "b";
    // next_code_point moves pos itself, and the loop ends only because every call advances it:
    // here 0 to 1 for a, to 3 for the two-byte character, to 4 for the stray FF and to 5 for b.
    std::size_t pos = 0;
    std::vector<char32_t> got;
    while (pos < text.size()) got.push_back(next_code_point(text, pos));
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xE9, kReplacementChar, U'b'}));
}

TEST(Utf8Test, IsAsciiLooksAtEveryByte) {
    EXPECT_TRUE(is_ascii(""));
    EXPECT_TRUE(is_ascii("Sheet1 with a long name of plain letters"));
    // Places on both sides of the eight- and sixteen-byte boundaries, and the last byte of a text
    // whose length of 31 is no multiple of eight. A scan by whole words that missed a lane or the
    // tail would fail at one of them.
    for (std::size_t at : {0u, 7u, 8u, 15u, 16u, 30u}) {
        std::string text(31, 'x');
        text[at] = '\xC3';
        EXPECT_FALSE(is_ascii(text)) << at;
    }
}

// The alphanumeric answer has no column of its own, as it must be the union of the other two.
// U+2160, a Roman numeral, is both alphabetic and numeric, so the classes may overlap. U+110000 is
// no code point and must answer false to everything.
TEST(PropertiesTest, ClassifiesCharacters) {
    struct Case {
        char32_t cp;
        bool white, alpha, numeric;
    };
    const Case cases[] = {
        {U' ', true, false, false},
        {U'\t', true, false, false},
        {U'\r', true, false, false},
        {0x0B, true, false, false},
        {0x85, true, false, false},
        {0xA0, true, false, false},
        {0x2003, true, false, false},
        {0x2028, true, false, false},
        {0x3000, true, false, false},
        {0x200B, false, false, false},  // zero-width space is not White_Space
        {U'a', false, true, false},
        {U'Z', false, true, false},
        {0xE9, false, true, false},
        {0x3A3, false, true, false},
        {0x4E2D, false, true, false},
        {0x2160, false, true, true},
        {U'7', false, false, true},
        {0x663, false, false, true},
        {0xB2, false, false, true},
        {0xBD, false, false, true},
        {U'_', false, false, false},
        {U'.', false, false, false},
        {U'-', false, false, false},
        {U'\'', false, false, false},
        {0x110000, false, false, false},
    };
    for (const Case& c : cases) {
        // The cast is there for the failure message: in C++20 a char32_t cannot be written to a
        // narrow stream.
        EXPECT_EQ(is_white_space(c.cp), c.white) << std::hex << uint32_t(c.cp);
        EXPECT_EQ(is_alphabetic(c.cp), c.alpha) << std::hex << uint32_t(c.cp);
        EXPECT_EQ(is_numeric(c.cp), c.numeric) << std::hex << uint32_t(c.cp);
        EXPECT_EQ(is_alphanumeric(c.cp), c.alpha || c.numeric) << std::hex << uint32_t(c.cp);
    }
}

TEST(UnicodeClassTest, WhiteSpaceAgreesWithTheUnicodeDataEverywhere) {
    // Surrogates are included here, since the property is defined for every code point. The
    // assertion stops at the first disagreement, so a broken table does not print a million
    // failures.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
        ASSERT_EQ(is_white_space(cp),
                  u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE) != 0)
            << std::hex << static_cast<std::uint32_t>(cp);
}

// The rows cover the shapes a mapping can take: unchanged, one to one, one to two (U+0130 gives i
// and a combining dot), non-ASCII to ASCII (U+212A gives k) and beyond sixteen bits (U+10400). A
// value past the last code point comes back as it went in.
TEST(LowercaseTest, MapsSingleCharacters) {
    struct Case {
        char32_t cp;
        std::u32string lower;
    };
    const std::vector<Case> cases = {
        {U'A', U"a"},
        {U'z', U"z"},
        {U'@', U"@"},
        {0xC4, U"\u00E4"},
        {0xDF, U"\u00DF"},
        {0x1E9E, U"\u00DF"},
        {0x130, U"i\u0307"},
        {0x3A3, U"\u03C3"},
        {0x3C2, U"\u03C2"},
        {0x41A, U"\u043A"},
        {0x212A, U"k"},
        {0x10400, U"\U00010428"},
        {0x110000, std::u32string(1, char32_t(0x110000))},
    };
    for (const Case& c : cases) {
        const LowercaseMapping m = lowercase_full(c.cp);
        EXPECT_EQ(std::u32string(m.begin(), m.end()), c.lower) << std::hex << uint32_t(c.cp);
    }
}

// The per-character mapping must equal ICU's full lowercasing of the
// character as a one-character string, for every code point.
TEST(LowercaseTest, AgreesWithFullStringLowercasingEverywhere) {
    int mismatches = 0;
    for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
        // A lone surrogate is not a character, so it makes no valid one-character string to
        // compare with.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        UChar src[2];
        int32_t src_len = 0;
        // Writes one unit or a surrogate pair and advances src_len: U+10400 becomes D801 DC00 with
        // src_len 2.
        U16_APPEND_UNSAFE(src, src_len, static_cast<UChar32>(cp));
        UChar dest[8];
        UErrorCode status = U_ZERO_ERROR;
        // The empty locale name selects the root locale, so the result does not depend on the
        // machine's language, as it would with Turkish rules for I. A sigma standing alone has no
        // letter before it, so ICU gives the ordinary small sigma and not the final one.
        const int32_t n = u_strToLower(dest, 8, src, src_len, "", &status);
        ASSERT_TRUE(U_SUCCESS(status));
        std::u32string expected;
        // U16_NEXT advances i by one or two units and joins surrogate pairs, which is why the loop
        // header has no increment.
        for (int32_t i = 0; i < n;) {
            UChar32 c;
            U16_NEXT(dest, i, n, c);
            expected.push_back(static_cast<char32_t>(c));
        }
        const LowercaseMapping m = lowercase_full(cp);
        // The counter grows only when the forms differ, because of the short circuit. The first
        // nine differences are reported by code point; the rest are just counted and still fail
        // the check at the end.
        if (std::u32string(m.begin(), m.end()) != expected && ++mismatches < 10) {
            ADD_FAILURE() << "U+" << std::hex << uint32_t(cp);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Lowercasing may change the length in bytes: the two bytes C4 B0 become the three bytes of i and
// a combining dot. It does not fold, so STRASSE gives ss while a sharp s stays a sharp s.
TEST(LowercaseTest, LowercasesTexts) {
    struct Case {
        std::string_view text, lower;
    };
    const Case cases[] = {
        {"", ""},
        {"Sheet1 ABC xyz", "sheet1 abc xyz"},
        {"STRASSE Stra\xC3\x9F"
         "e",
         "strasse stra\xC3\x9F"
         "e"},
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},                   // İ gives two characters
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83"},  // ΣΑΣ, each Σ on its own
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},  // invalid byte kept
    };
    for (const Case& c : cases) EXPECT_EQ(lowercase_full(c.text), c.lower) << c.text;
}

// The allocation-free equality must agree with comparing the built forms on
// every pair, including those where an ASCII letter meets a non-ASCII one
// that lowercases to it (the Kelvin sign to k) and prefixes of each other.
TEST(LowercaseTest, FormsEqualAgreesWithComparingLowercaseForms) {
    // The one-byte k equals the three-byte Kelvin sign, so byte lengths cannot settle the answer.
    // The texts ending in FF and FE both decode to the replacement character yet must stay
    // unequal, because lowercasing keeps invalid bytes as they are.
    const std::string_view texts[] = {"",
                                      "k",
                                      "K",
                                      "\xE2\x84\xAA",  // Kelvin sign
                                      "key12",
                                      "KEY12",
                                      "key1",
                                      "key123",
                                      "Ke\xE2\x84\xAAy",
                                      "kekY",
                                      "\xC4\xB0x",
                                      "i\xCC\x87X",
                                      "a\xFF",
                                      "A\xFF",
                                      "a\xFE",
                                      "\xCE\xA3",
                                      "\xCF\x83",
                                      "stra\xC3\x9F"
                                      "e",
                                      "STRASSE",
                                      "\xC3\x80"
                                      "b"};
    for (const std::string_view a : texts) {
        for (const std::string_view b : texts) {
            EXPECT_EQ(lowercase_forms_equal(a, b), lowercase_full(a) == lowercase_full(b))
                << '"' << a << "\" vs \"" << b << '"';
        }
    }
}

// The word-at-a-time equality against an ASCII lowercase text answers for
// every ASCII text, and as lowercase_forms_equal does whenever it answers:
// every pair of ASCII bytes at the start, the end and on either side of a
// word boundary, and texts whose non-ASCII bytes lowercase to ASCII.
TEST(LowercaseTest, AsciiEqualityAgreesWithFormsEqual) {
    const std::string filler = "abcdefghijklmnopq";  // 17 bytes: two words and a tail
    for (const std::size_t at : {0u, 7u, 8u, 15u, 16u}) {
        for (int x = 1; x < 128; ++x) {
            std::string lower = filler;
            lower[at] = static_cast<char>(x);
            // The first argument has to be lowercase already, so the byte put in is lowered too.
            // The pairs then include @ against the grave accent, 0x40 and 0x60, which differ just
            // in the bit that separates K from k and still must not compare equal.
            lower = lowercase_full(lower);
            for (int y = 1; y < 128; ++y) {
                std::string text = filler;
                text[at] = static_cast<char>(y);
                const std::optional<bool> equal = ascii_lowercase_equal(lower, text);
                // Asserted rather than expected, because the next line dereferences the optional.
                ASSERT_TRUE(equal.has_value()) << at << ' ' << x << ' ' << y;
                EXPECT_EQ(*equal, lowercase_forms_equal(lower, text)) << at << ' ' << x << ' ' << y;
            }
        }
    }
    const std::string_view lowers[] = {"",        "k",        "key12",    "kekey",
                                       "strasse", "abcdefgh", "abcdefghi"};
    const std::string_view texts[] = {"",
                                      "K",
                                      "\xE2\x84\xAA",  // Kelvin sign
                                      "KEY12",
                                      "\xE2\x84\xAA"
                                      "EY12",
                                      "key1",
                                      "key123",
                                      "KE\xE2\x84\xAA"
                                      "EY",
                                      "STRASSE",
                                      "stra\xC3\x9F"
                                      "e",
                                      "ABCDEFGH",
                                      "ABCDEFGHI",
                                      "ABCDEFGH\xE2\x84\xAA",
                                      "XBCDEFGH\xE2\x84\xAA"};
    for (const std::string_view lower : lowers) {
        for (const std::string_view text : texts) {
            const std::optional<bool> equal = ascii_lowercase_equal(lower, text);
            // An ASCII text must get an answer. For other texts no answer is acceptable, but one
            // that is given must be right: abcdefgh against the text starting with X may be
            // refused at its first byte or left open.
            if (is_ascii(text)) EXPECT_TRUE(equal.has_value()) << lower << " " << text;
            if (equal)
                EXPECT_EQ(*equal, lowercase_forms_equal(lower, text)) << lower << " " << text;
        }
    }
    // These two are equal in lowercase form, so false would be wrong here; the empty optional
    // leaves the question to lowercase_forms_equal.
    EXPECT_EQ(ascii_lowercase_equal("key12",
                                    "\xE2\x84\xAA"
                                    "EY12"),
              std::nullopt);
}

TEST(LowercaseTest, CodePointWalkMatchesTextLowercasing) {
    EXPECT_EQ(all_lowercase(""), U"");
    EXPECT_EQ(all_lowercase("AbC"), U"abc");
    // Three characters become four code points, since the first one expands to two.
    EXPECT_EQ(all_lowercase("\xC4\xB0X\xC3\x84"), U"i\u0307x\u00E4");
    // Invalid bytes stay distinct and sort after every code point.
    const std::u32string bad = all_lowercase("\xFE\xFF");
    ASSERT_EQ(bad.size(), 2u);
    // Decoding would give the replacement character for both bytes. The walk instead gives values
    // above the Unicode range, so an invalid byte cannot be mistaken for a real character, nor FE
    // for FF.
    EXPECT_GT(bad[0], kMaxCodePoint);
    EXPECT_NE(bad[0], bad[1]);
}

// The columns start and end name the side that is trimmed, not the side that is kept. In the row x
// C2 the last byte is the lead of a no-break space cut short, and trimming from the end must not
// take it for a blank.
TEST(TrimTest, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string_view text, both, start, end;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"  ", "", "", ""},
        {"abc", "abc", "abc", "abc"},
        {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
        {"\xC2\xA0x\xE3\x80\x80", "x", "x\xE3\x80\x80",
         "\xC2\xA0x"},  // no-break and ideographic space
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx",
         "\xE2\x80\x8Bx"},                     // zero-width space stays
        {"x\xC2", "x\xC2", "x\xC2", "x\xC2"},  // truncated tail stays
        {"\vx\f", "x", "x\f", "\vx"},
        {"\x1Fx\x7F", "\x1Fx\x7F", "\x1Fx\x7F", "\x1Fx\x7F"},  // controls that are not blanks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim_white_space(c.text), c.both) << testing::PrintToString(c.text);
        EXPECT_EQ(trim_white_space_start(c.text), c.start) << testing::PrintToString(c.text);
        EXPECT_EQ(trim_white_space_end(c.text), c.end) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace calvix

namespace calvix {
namespace {

// One bad sequence anywhere refuses the whole text, and the empty text is well formed. The
// surrogate and the overlong form have the bit pattern of proper sequences, so checking for leads
// and continuations alone would let them through.
TEST(WellFormedUtf8, AcceptsUtf8AndRefusesStrayBytes) {
    EXPECT_TRUE(is_well_formed_utf8(""));
    EXPECT_TRUE(is_well_formed_utf8("plain"));
    EXPECT_TRUE(is_well_formed_utf8("na\xC3\xAFve \xF0\x9F\x98\x80"));
    EXPECT_FALSE(is_well_formed_utf8("\xFF"));
    EXPECT_FALSE(is_well_formed_utf8("a\xC3"));         // cut short
    EXPECT_FALSE(is_well_formed_utf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(is_well_formed_utf8("\xC0\xAF"));      // overlong
}

// One character or stray sequence at every place in a long ASCII text, so
// it falls inside, across and after the blocks that are passed over whole.
TEST(WellFormedUtf8, AnswersAlikeWhereverTheSequenceFalls) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {{"\xC3\xA9", true},  {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true},
                          {"\xFF", false},     {"\xC3", false},        {"\xED\xA0\x80", false},
                          {"\xC0\xAF", false}, {"\x80", false}};
    for (const auto& [bytes, valid] : cases) {
        // The bound is inclusive, so the last round puts the bytes at the very end. There C3 is
        // cut short by the end of the text, while in earlier rounds it is broken by the a that
        // follows.
        for (std::size_t at = 0; at <= 100; ++at) {
            std::string text(100, 'a');
            text.insert(at, bytes);
            EXPECT_EQ(is_well_formed_utf8(text), valid) << at;
            // Twice, 40 bytes apart: a block after a character is checked too.
            text.insert(std::min(text.size(), at + 40), bytes);
            // The second copy starts at least as far on as the first one ends, so it does not
            // split it. Near the end the place is capped: with a two-byte character at 70 the text
            // is 102 long, and the copy goes to 102 instead of 110. Repeating a sequence leaves
            // the expected answer as it was.
            EXPECT_EQ(is_well_formed_utf8(text), valid) << at;
        }
    }
}

}  // namespace
}  // namespace calvix
