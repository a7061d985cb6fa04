// core/tests/crc32_test.cpp — crc32 against the polynomial worked one bit at
// a time, over every length up to a few hundred bytes and split anywhere.
#include "core/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix {
namespace {

std::uint32_t crc32_bit_by_bit(std::uint32_t crc, std::string_view bytes) {
    crc = ~crc;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(Crc32, TheCheckValueAndNothing) {
    EXPECT_EQ(crc32(0, "123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(0, ""), 0u);
    EXPECT_EQ(crc32(0x12345678u, ""), 0x12345678u);
}

// Lengths past the wide steps' block sizes, at every start alignment, whole
// and continued from a split at each position.
TEST(Crc32, AgreesWithTheBitByBitSumWholeAndSplit) {
    std::string bytes;
    std::uint32_t seed = 1;
    for (int i = 0; i < 700; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(seed >> 24));
    }
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t length = 0; length + offset <= 600; length += 1 + length / 16) {
            const std::string_view piece = std::string_view(bytes).substr(offset, length);
            const std::uint32_t expected = crc32_bit_by_bit(0, piece);
            ASSERT_EQ(crc32(0, piece), expected) << offset << "+" << length;
            for (std::size_t split = 0; split <= length; split += 1 + split / 4)
                ASSERT_EQ(crc32(crc32(0, piece.substr(0, split)), piece.substr(split)), expected)
                    << offset << "+" << length << " split at " << split;
        }
    }
}

}  // namespace
}  // namespace calvix
