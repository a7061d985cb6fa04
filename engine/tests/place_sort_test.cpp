// The radix sorts of lines by place against a plain stable sort: places of
// few bits, of many, of bits far apart, all alike, and packed places above
// their lines.
#include "engine/command_families/data/sort/place_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace calvix::engine::test {
namespace {

// Random places of the bits in `mask`, many of them equal.
std::vector<std::uint64_t> random_places(std::mt19937_64& rng, std::size_t n, std::uint64_t mask) {
    std::vector<std::uint64_t> pool(1 + n / 4);
    for (std::uint64_t& p : pool) p = rng() & mask;
    std::vector<std::uint64_t> out(n);
    for (std::uint64_t& p : out) p = pool[rng() % pool.size()];
    return out;
}

const std::vector<std::uint64_t> kMasks = {
    0,                      // every place alike
    0x7,                    // one pass
    0xFFFF'FFFF,            // three passes, what a packed place holds
    0xF000'0000'0000'0F00,  // bits far apart, the digits between left out
    ~std::uint64_t{0},
};

TEST(PlaceSort, SortsByPlaceStably) {
    std::mt19937_64 rng(20'261'228);
    for (const std::uint64_t mask : kMasks) {
        for (const std::size_t n : {0u, 1u, 2u, 300u, 5000u}) {
            SCOPED_TRACE("mask " + std::to_string(mask) + ", " + std::to_string(n) + " lines");
            const std::vector<std::uint64_t> places = random_places(rng, n, mask);
            std::vector<PlacedLine> items(n), spare;
            for (std::size_t i = 0; i < n; ++i)
                items[i] = {places[i], static_cast<std::uint32_t>(i)};
            std::vector<PlacedLine> want = items;
            std::ranges::stable_sort(want, {}, &PlacedLine::place);
            sort_by_place(items, spare);
            ASSERT_EQ(items.size(), want.size());
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(items[i].line, want[i].line) << "at " << i;
                ASSERT_EQ(items[i].place, want[i].place) << "at " << i;
            }
        }
    }
}

TEST(PlaceSort, SortsPackedLinesByTheirUpperHalfStably) {
    std::mt19937_64 rng(7);
    for (const std::uint64_t mask : kMasks) {
        for (const std::size_t n : {0u, 1u, 2u, 300u, 5000u}) {
            SCOPED_TRACE("mask " + std::to_string(mask) + ", " + std::to_string(n) + " lines");
            const std::vector<std::uint64_t> places = random_places(rng, n, mask & 0xFFFF'FFFF);
            // Lines in a scrambled order, so that a sort by the whole word
            // (the line bits included) gives another order than the stable one.
            std::vector<std::uint64_t> items(n), spare;
            for (std::size_t i = 0; i < n; ++i)
                items[i] =
                    places[i] << 32 | static_cast<std::uint32_t>((i * 2'654'435'761u) ^ 0xABCD);
            std::vector<std::uint64_t> want = items;
            std::ranges::stable_sort(want, {}, [](std::uint64_t p) { return p >> 32; });
            sort_packed_lines(items, spare);
            EXPECT_EQ(items, want);
        }
    }
}

}  // namespace
}  // namespace calvix::engine::test
