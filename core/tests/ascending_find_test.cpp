// core/tests/ascending_find_test.cpp — AscendingFind answers as the map's own
// find does, whatever order the keys are asked in: ascending with repeats,
// gaps longer than its steps, a key behind the last one, keys before the
// first entry and past the last.
#include "core/ascending_find.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace calvix {
namespace {

// Entries at the even keys 10, 12, …, 208.
std::map<int, std::string> even_map() {
    std::map<int, std::string> m;
    for (int k = 10; k < 210; k += 2) m.emplace(k, std::to_string(k));
    return m;
}

TEST(AscendingFind, AnswersAsFindDoesInAnyOrder) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    };
    std::vector<int> every;
    for (int k = 0; k < 220; ++k) every.push_back(k);
    std::vector<int> pseudo_random;
    std::uint32_t state = 12345;
    for (int i = 0; i < 500; ++i) {
        state = state * 1664525u + 1013904223u;
        pseudo_random.push_back(static_cast<int>(state >> 24));
    }
    const std::vector<Case> cases{
        {"every key, present and missing, ascending", every},
        {"repeats", {10, 10, 11, 11, 12, 12, 12, 208, 208}},
        {"gaps longer than the steps", {10, 50, 52, 120, 121, 208, 209}},
        {"a key behind the last one", {100, 40, 42, 12, 10, 150, 14}},
        {"the same key after one behind it", {60, 58, 60, 58}},
        {"before the first entry and past the last", {0, 9, 300, 10, 5, 209, 208}},
        {"pseudo-random", pseudo_random},
    };
    const std::map<int, std::string> m = even_map();
    for (const Case& c : cases) {
        AscendingFind finder(m);
        for (const int key : c.keys) {
            ASSERT_EQ(finder.find(key), m.find(key)) << c.name << ", key " << key;
            ASSERT_EQ(finder.contains(key), m.contains(key)) << c.name << ", key " << key;
        }
    }
}

TEST(AscendingFind, AnEmptyMapAndACustomOrder) {
    const std::map<int, int> empty;
    AscendingFind none(empty);
    EXPECT_EQ(none.find(3), empty.end());
    EXPECT_FALSE(none.contains(3));

    // Descending keys under std::greater: "ascending" is the map's own order.
    std::map<int, int, std::greater<>> down;
    for (int k = 0; k < 100; k += 3) down.emplace(k, -k);
    AscendingFind finder(down);
    for (const int key : {99, 98, 96, 60, 61, 3, 0, -1, 50, 48}) {
        const auto found = finder.find(key);
        ASSERT_EQ(found, down.find(key)) << "key " << key;
        if (found != down.end()) EXPECT_EQ(found->second, -key);
    }
}

}  // namespace
}  // namespace calvix
