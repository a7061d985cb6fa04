// core/tests/huge_pages_test.cpp — the memory advice for big buffers leaves
// what they hold as it was, on whole pages, page edges and odd ranges alike.
#include "core/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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

}  // namespace
}  // namespace calvix
