// core/tests/base64_test.cpp — Base64 encoding and the lenient decoder.
#include "core/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace calvix {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The bytes are owned, while the text only views a literal. For example, FB FF splits into the
// six-bit groups 62, 63 and 60 (the last filled with two zero bits), hence "+/8" and one pad.
struct Pair {
    Bytes bytes;
    std::string_view text;
};

// RFC 4648 test vectors and the two characters beyond letters and digits.
const Pair kPairs[] = {
    {bytes_of(""), ""},
    {bytes_of("f"), "Zg=="},
    {bytes_of("fo"), "Zm8="},
    {bytes_of("foo"), "Zm9v"},
    {bytes_of("foob"), "Zm9vYg=="},
    {bytes_of("fooba"), "Zm9vYmE="},
    {bytes_of("foobar"), "Zm9vYmFy"},
    {Bytes{0xFB, 0xFF}, "+/8="},
    {Bytes{0xFB, 0xFF, 0xBF}, "+/+/"},
    {Bytes{0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}, "+vv8/f7/"},
    {Bytes{0x00}, "AA=="},
    {Bytes{0x00, 0x00, 0x00}, "AAAA"},
};

TEST(Base64Test, EncodeVectors) {
    for (const Pair& p : kPairs) EXPECT_EQ(base64_encode_bytes(p.bytes), p.text);
}

// A refused text has no value and so differs even from an empty expected vector.
TEST(Base64Test, DecodeVectors) {
    for (const Pair& p : kPairs) EXPECT_EQ(base64_decode_bytes(p.text), p.bytes) << p.text;
}

TEST(Base64Test, LenientDecoding) {
    // No value means the text is refused; empty Bytes means it is accepted but yields nothing, as
    // "Y" does with six bits, too few for a byte.
    struct Case {
        std::string_view text;
        std::optional<Bytes> expected;
    };
    const Case cases[] = {
        {"YWI=", bytes_of("ab")},
        {"YWI", bytes_of("ab")},
        {"Y W I =", bytes_of("ab")},
        {"YW\r\nI=", bytes_of("ab")},
        {"\tY\fW\nI\r", bytes_of("ab")},
        {"=Y=W=I=", bytes_of("ab")},  // '=' is skipped wherever it stands
        {"YWI====", bytes_of("ab")},
        {"YQ", bytes_of("a")},
        {"YQ==", bytes_of("a")},
        {"Y", Bytes{}},
        {"", Bytes{}},
        {"  \n= ", Bytes{}},
        {"Zm9v\nYmFy\n", bytes_of("foobar")},
        {"Zm9vY", bytes_of("foo")},  // leftover bits dropped
        // The URL-safe alphabet and anything else outside the standard one.
        {"YW-=", std::nullopt},
        {"YW_=", std::nullopt},
        {"YWI=.", std::nullopt},
        {"YW\vI", std::nullopt},  // vertical tab is not skipped
        {"YW\xC3\xA9", std::nullopt},
        {std::string_view("YW\0I", 4), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base64_decode_bytes(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Base64Test, RoundTripOfRandomBytes) {
    // The fixed seed repeats the same bytes on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (std::size_t n = 0; n < 200; ++n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        const std::string text = base64_encode_bytes(b);
        // The division must come first, as it rounds up to whole groups of three: 4 bytes give 6 /
        // 3 * 4 = 8 characters.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(base64_decode_bytes(text), b) << n;
    }
}

TEST(Base64Test, DecodingReservesAtMostThreeQuartersOfTheText) {
    // Lengths that are not multiples of four matter here: 5 characters allow a capacity of 3 (12
    // <= 15) but not 4 (16 > 15), and length 0 allows none.
    for (std::size_t length = 0; length <= 13; ++length) {
        const std::string text(length, 'A');
        const auto bytes = base64_decode_bytes(text);
        // Stops the test before the dereference below if the text was refused.
        ASSERT_TRUE(bytes.has_value());
        EXPECT_LE(bytes->capacity() * 4, length * 3) << length;
    }
}

}  // namespace
}  // namespace calvix
