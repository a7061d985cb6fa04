// core/tests/byte_search_test.cpp — ascii_run_end against a byte-by-byte
// scan, in texts long enough for each of its steps (sixteen, eight and one
// byte at a time) to meet the byte that ends the run.
#include "core/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix {
namespace {

std::size_t ascii_run_end_by_bytes(std::string_view text, std::size_t from) {
    while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) ++from;
    return from;
}

TEST(AsciiRunEnd, EndsAtTheFirstByteFrom0x80On) {
    for (std::size_t length = 0; length <= 40; ++length) {
        // No such byte, then one at each place (a lead byte, a continuation
        // byte and 0xFF by turns), from every start.
        for (std::size_t high = 0; high <= length; ++high) {
            std::string text(length, 'a');
            for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + i % 90);
            if (high < length) text[high] = "\xC3\x80\xFF"[high % 3];
            for (std::size_t from = 0; from <= length; ++from)
                ASSERT_EQ(ascii_run_end(text, from), ascii_run_end_by_bytes(text, from))
                    << "length " << length << ", high byte at " << high << ", from " << from;
        }
    }
}

}  // namespace
}  // namespace calvix
