// core/tests/small_vector_test.cpp — the inline-first vector: elements keep
// their values when the storage moves to the heap, and new room is cleared.
#include "core/small_vector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

namespace calvix {
namespace {

TEST(SmallVector, KeepsElementsWhenGrowingPastTheInlineRoom) {
    SmallVector<int, 4> v;
    std::vector<int> expected;
    for (int i = 0; i < 37; ++i) {
        v.push_back(i * 3);
        expected.push_back(i * 3);
    }
    EXPECT_GE(v.capacity(), 37u);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), expected);
    EXPECT_EQ(v.back(), 36 * 3);
}

TEST(SmallVector, AppendCrossingTheInlineBoundary) {
    SmallVector<char, 8> v;
    const std::string_view a = "abcde", b = "fghijklmnop";
    v.append(a.data(), a.size());
    v.append(b.data(), b.size());
    v.append(nullptr, 0);
    EXPECT_EQ(std::string_view(v.data(), v.size()), "abcdefghijklmnop");
}

TEST(SmallVector, ResizeValueInitialisesOnlyTheNewElements) {
    struct Slot {
        int a;
        bool b;
    };
    SmallVector<Slot, 2> v(3);
    for (const Slot& s : v) {
        EXPECT_EQ(s.a, 0);
        EXPECT_FALSE(s.b);
    }
    v[0] = {7, true};
    v.resize(1);
    v.resize(40);  // shrink, then grow onto the heap: old slots are cleared again
    EXPECT_EQ(v[0].a, 7);
    for (std::size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i].a, 0) << i;
}

TEST(SmallVector, ClearAndPopKeepTheStorage) {
    SmallVector<int, 2> v;
    for (int i = 0; i < 10; ++i) v.push_back(i);
    const std::size_t cap = v.capacity();
    v.pop_back();
    EXPECT_EQ(v.size(), 9u);
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), cap);
    v.push_back(5);
    const std::span<const int> s = v;
    EXPECT_EQ(std::accumulate(s.begin(), s.end(), 0), 5);
}

}  // namespace
}  // namespace calvix
