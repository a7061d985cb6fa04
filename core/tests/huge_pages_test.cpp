// core/tests/huge_pages_test.cpp — the memory advice for big buffers leaves
// what they hold as it was, on whole pages, page edges and odd ranges alike,
// and a table resized in huge pages holds what a plain resize gives.
#include "core/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace calvix {
namespace {

TEST(MemoryAdvice, BytesStayAsTheyWere) {
    constexpr std::size_t kSize = std::size_t{9} << 20;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kSize);
    for (std::size_t i = 0; i < kSize; ++i) buffer[i] = static_cast<std::uint8_t>(i * 7 + 1);
    struct Range {
        std::size_t from, bytes;
    };
    const Range ranges[] = {{0, kSize},          {1, 4'095},     {4'095, 2},
                            {12'345, 5'000'000}, {kSize - 1, 1}, {100, 0}};
    for (const auto& [from, bytes] : ranges) {
        prefault_for_writing(buffer.get() + from, bytes);
        advise_huge_pages(buffer.get() + from, bytes);
    }
    for (std::size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
}

TEST(MemoryAdvice, ResizedTableHoldsWhatAPlainResizeGives) {
    struct Case {
        const char* name;
        std::size_t before, after;  // elements held before, and the size asked
    };
    // Large enough for the advice, small, grown from a part and cut down.
    for (const Case c : {Case{"large", 0, std::size_t{3} << 20}, Case{"small", 0, 100},
                         Case{"grown", 1'000, std::size_t{1} << 20}, Case{"cut", 5'000, 10}}) {
        std::vector<std::uint32_t> table(c.before), plain(c.before);
        for (std::size_t i = 0; i < c.before; ++i)
            table[i] = plain[i] = static_cast<std::uint32_t>(i);
        resize_in_huge_pages(table, c.after, 7u);
        plain.resize(c.after, 7u);
        EXPECT_EQ(table, plain) << c.name;
        std::vector<double> zeros;
        resize_in_huge_pages(zeros, c.after);
        EXPECT_EQ(zeros, std::vector<double>(c.after)) << c.name;
    }
}

}  // namespace
}  // namespace calvix
