// calc/deps/tests/sorted_keys_test.cpp — the counted search of sorted keys
// against the standard library's searches.
#include "calc/deps/sorted_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace calvix::calc {
namespace {

// Lists of every length around the counted stretch and its doubles, with
// runs of equal keys, searched for every key they hold, every key between
// and the keys past both ends.
TEST(SortedKeysTest, PlacesMatchLowerAndUpperBound) {
    std::mt19937_64 rng(7);
    for (const std::size_t n : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200, 1000, 4097}) {
        std::vector<std::uint64_t> keys(n);
        std::uint64_t k = 5;
        for (std::uint64_t& key : keys) {
            k += rng() % 3;  // steps of 0 make runs of equal keys
            key = k;
        }
        std::vector<std::uint64_t> probes = {0, 4, k + 1, UINT64_MAX};
        for (const std::uint64_t key : keys) {
            probes.push_back(key);
            probes.push_back(key + 1);
        }
        for (const std::uint64_t p : probes) {
            const auto lower = static_cast<std::size_t>(
                std::lower_bound(keys.begin(), keys.end(), p) - keys.begin());
            const auto upper = static_cast<std::size_t>(
                std::upper_bound(keys.begin(), keys.end(), p) - keys.begin());
            ASSERT_EQ(keys_below(keys.data(), n, p), lower) << n << " keys, " << p;
            ASSERT_EQ(keys_not_above(keys.data(), n, p), upper) << n << " keys, " << p;
        }
    }
}

}  // namespace
}  // namespace calvix::calc
