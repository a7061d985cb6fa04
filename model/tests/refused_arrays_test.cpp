// model/tests/refused_arrays_test.cpp — a sheet's list of waiting formulas
// changed as a run changes it: the same entries as a plain ordered map made
// the same way, shared chunks where nothing changed, and equality across
// lists cut into chunks at different places.
#include "model/refused_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace calvix::model {
namespace {

RefusedArray waiting(std::uint32_t row, std::uint64_t elements) {
    return RefusedArray{RangeRef{{row, 3}, {row + 9, 3}}, elements};
}

std::map<CellRef, RefusedArray> entries(const RefusedArrayList& list) {
    std::map<CellRef, RefusedArray> out;
    list.for_each([&](const RefusedEntry& e) { out.emplace(e.anchor, e.array); });
    return out;
}

TEST(RefusedArrayList, ChangesGiveWhatAnOrderedMapGives) {
    // A list of 5,000 made at once (several chunks), then rounds of changes
    // spread over it, bunched in one chunk, before the first and past the
    // last anchor; each checked against a map changed alike, and by find.
    std::vector<RefusedChange> made;
    std::map<CellRef, RefusedArray> want;
    for (std::uint32_t r = 0; r < 5000; ++r) {
        made.push_back({CellRef{2 * r + 10, 3}, waiting(r, r + 1)});
        want[CellRef{2 * r + 10, 3}] = waiting(r, r + 1);
    }
    RefusedArrayList list = RefusedArrayList().with(made);
    ASSERT_EQ(list.size(), 5000u);
    std::uint64_t state = 7;
    for (int round = 0; round < 30; ++round) {
        std::map<CellRef, std::optional<RefusedArray>> change;
        const int kind = round % 3;
        for (int k = 0; k < 40; ++k) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const auto at = static_cast<std::uint32_t>(state >> 40);
            std::uint32_t row = kind == 0   ? at % 10'100
                                : kind == 1 ? 4000 + at % 60
                                            : (k % 2 ? at % 10 : 10'010 + at % 500);
            change[CellRef{row, 3}] =
                state % 3 == 0 ? std::nullopt : std::optional(waiting(row, state % 97));
        }
        std::vector<RefusedChange> changes;
        for (const auto& [anchor, array] : change) {
            changes.push_back({anchor, array});
            if (array)
                want[anchor] = *array;
            else
                want.erase(anchor);
        }
        list = list.with(changes);
        ASSERT_EQ(entries(list), want) << "round " << round;
        ASSERT_EQ(list.size(), want.size());
        for (const auto& [anchor, array] : change) {
            const RefusedArray* found = list.find(anchor);
            ASSERT_EQ(found != nullptr, want.contains(anchor));
            if (found) EXPECT_EQ(*found, want.at(anchor));
        }
    }
    EXPECT_EQ(list.find(CellRef{11, 3}), nullptr);
}

TEST(RefusedArrayList, AListMadeAtOnceAroundTheChunkSizesHoldsWhatWasMade) {
    // Made on an empty list, with removals of anchors it never held among
    // the changes, then changed at its first, middle and last entries.
    for (const std::uint32_t n : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 513u, 768u, 769u, 1000u}) {
        std::vector<RefusedChange> made;
        std::map<CellRef, RefusedArray> want;
        for (std::uint32_t r = 0; r < n; ++r) {
            made.push_back({CellRef{3 * r, 1}, std::nullopt});
            made.push_back({CellRef{3 * r + 1, 1}, waiting(r, r + 2)});
            want[CellRef{3 * r + 1, 1}] = waiting(r, r + 2);
        }
        RefusedArrayList list = RefusedArrayList().with(made);
        ASSERT_EQ(list.size(), n);
        ASSERT_EQ(entries(list), want) << n << " made";
        RefusedArrayList one_by_one;
        for (const auto& [anchor, array] : want) one_by_one.set(anchor, array);
        EXPECT_TRUE(one_by_one == list) << n;
        if (n == 0) continue;
        std::vector<RefusedChange> changes;
        for (const std::uint32_t r : {0u, n / 2, n - 1}) {
            const CellRef anchor{3 * r + 1, 1};
            if (!changes.empty() && !(changes.back().anchor < anchor)) continue;
            changes.push_back({anchor, r % 2 ? std::nullopt : std::optional(waiting(r, 1))});
            if (r % 2)
                want.erase(anchor);
            else
                want[anchor] = waiting(r, 1);
        }
        list = list.with(changes);
        ASSERT_EQ(entries(list), want) << n << " changed";
        ASSERT_EQ(list.size(), want.size());
    }
}

TEST(RefusedArrayList, AChangeSharesTheChunksItMissesAndNothingChangedSharesAll) {
    std::vector<RefusedChange> made;
    for (std::uint32_t r = 0; r < 3000; ++r) made.push_back({CellRef{r, 0}, waiting(r, 5)});
    const RefusedArrayList list = RefusedArrayList().with(made);
    const std::vector<RefusedChange> same{{CellRef{1500, 0}, waiting(1500, 5)}};
    EXPECT_TRUE(list.with(same).same_chunks(list));
    const std::vector<RefusedChange> one{{CellRef{1500, 0}, waiting(1500, 6)}};
    const RefusedArrayList changed = list.with(one);
    EXPECT_FALSE(changed.same_chunks(list));
    EXPECT_FALSE(changed == list);
    EXPECT_EQ(*changed.find(CellRef{1500, 0}), waiting(1500, 6));
    // Equal content cut at other places: the same list made a formula at a
    // time compares equal.
    RefusedArrayList one_by_one;
    for (const RefusedChange& c : made) one_by_one.set(c.anchor, *c.array);
    EXPECT_TRUE(one_by_one == list);
    EXPECT_FALSE(RefusedArrayList() == list);
    // Every formula gone leaves an empty list.
    std::vector<RefusedChange> gone;
    for (const RefusedChange& c : made) gone.push_back({c.anchor, std::nullopt});
    EXPECT_TRUE(list.with(gone).empty());
}

}  // namespace
}  // namespace calvix::model
