// model/tests/spill_blocks_test.cpp — the kept blocks that meet a rectangle are
// the ones a walk over every block finds, in the same order: short and tall
// blocks, a whole column among them, blocks added, replaced and erased.
#include "model/spill_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/limits.h"

namespace calvix::model {
namespace {

// The blocks meeting `area`, by walking all of them.
std::vector<RangeRef> walked(const SpillBlocks& blocks, const RangeRef& area) {
    std::vector<RangeRef> out;
    for (const auto& [range, block] : blocks)
        if (range.intersects(area)) out.push_back(range);
    return out;
}

std::vector<RangeRef> met(const SpillBlocks& blocks, const RangeRef& area) {
    std::vector<RangeRef> out;
    blocks.for_each_meeting(area, [&](const RangeRef& range, const SpillBlock&) {
        out.push_back(range);
        return true;
    });
    return out;
}

RangeRef rect(std::uint32_t top, std::uint32_t left, std::uint32_t bottom, std::uint32_t right) {
    return RangeRef{{top, left}, {bottom, right}};
}

TEST(SpillBlocks, TheBlocksMetAreThoseAWalkFindsInItsOrder) {
    SpillBlocks blocks;
    std::mt19937 draw(7);
    // Short blocks, blocks just past the short ones' height, tall ones and
    // a whole column, some crossing one another (the look-up does not rely
    // on their being apart).
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t top = draw() % 5000;
        const std::uint32_t height = (i % 4 == 0) ? 1 + draw() % 3000 : 1 + draw() % 70;
        const std::uint32_t left = draw() % 20;
        blocks.insert_or_assign(rect(top, left, top + height - 1, left + draw() % 3), SpillBlock{});
    }
    blocks[rect(0, 25, kLastRow, 25)] = SpillBlock{};
    blocks.insert_or_assign(rect(4000, 0, 4000 + 64, 0), SpillBlock{});
    blocks.insert_or_assign(rect(4000, 1, 4000 + 63, 1), SpillBlock{});
    const std::vector<RangeRef> areas = {
        rect(0, 0, 0, 0),
        rect(4064, 0, 4064, 30),
        rect(4065, 0, 4100, 1),
        rect(2500, 0, 2600, 30),
        rect(kLastRow, 25, kLastRow, 25),
        rect(9000, 0, 9000, 30),
        rect(0, 0, kLastRow, kLastCol),
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const RangeRef& area : areas) EXPECT_EQ(met(blocks, area), walked(blocks, area));
        for (int i = 0; i < 300; ++i) {
            const std::uint32_t top = draw() % 9000;
            const std::uint32_t left = draw() % 26;
            const RangeRef area = rect(top, left, top + draw() % 200, left + draw() % 4);
            EXPECT_EQ(met(blocks, area), walked(blocks, area));
        }
    };
    check("filed");
    // Every other block erased, a missing one erased, one put back.
    std::vector<RangeRef> all;
    for (const auto& [range, block] : blocks) all.push_back(range);
    for (std::size_t i = 0; i < all.size(); i += 2) blocks.erase(all[i]);
    blocks.erase(rect(1, 1, kLastRow, 1));
    blocks.insert_or_assign(all[0], SpillBlock{});
    check("erased");
}

// Blocks of one row each are looked for in the rectangle's rows only: a
// short block taller than every one before it, filed by either way in, is
// still met from rows below its start, and so is one filed after every
// block was erased.
TEST(SpillBlocks, AShortBlockTallerThanTheOthersIsMetFromBelowItsStart) {
    SpillBlocks blocks;
    for (std::uint32_t r = 0; r < 300; ++r) blocks.insert_or_assign(rect(r, 2, r, 3), SpillBlock{});
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::uint32_t top = 0; top < 420; top += 7)
            for (const std::uint32_t height : {1u, 3u, 70u}) {
                const RangeRef area = rect(top, 0, top + height - 1, 30);
                EXPECT_EQ(met(blocks, area), walked(blocks, area));
                const RangeRef column = rect(top, 5, top + height - 1, 5);
                EXPECT_EQ(met(blocks, column), walked(blocks, column));
            }
    };
    check("one row each");
    blocks.insert_or_assign(rect(100, 5, 139, 5), SpillBlock{});
    check("a block of 40 rows");
    blocks[rect(200, 6, 263, 6)] = SpillBlock{};
    check("a block of 64 rows");
    std::vector<RangeRef> all;
    for (const auto& [range, block] : blocks) all.push_back(range);
    for (const RangeRef& range : all) blocks.erase(range);
    EXPECT_TRUE(blocks.empty());
    for (std::uint32_t r = 0; r < 50; ++r) blocks.insert_or_assign(rect(r, 2, r, 3), SpillBlock{});
    blocks[rect(340, 5, 350, 5)] = SpillBlock{};
    check("filed again after every block was erased");
}

// The walk stops at the first block its caller says no to.
TEST(SpillBlocks, TheWalkStopsWhenAsked) {
    SpillBlocks blocks;
    blocks.insert_or_assign(rect(0, 0, 999, 0), SpillBlock{});
    blocks.insert_or_assign(rect(500, 1, 500, 1), SpillBlock{});
    blocks.insert_or_assign(rect(600, 2, 600, 2), SpillBlock{});
    int seen = 0;
    EXPECT_FALSE(
        blocks.for_each_meeting(rect(500, 0, 700, 5), [&](const RangeRef&, const SpillBlock&) {
            ++seen;
            return seen < 2;
        }));
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace calvix::model
