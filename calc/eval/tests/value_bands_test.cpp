// calc/eval/tests/value_bands_test.cpp — values gathered reach by reach put
// into the order a read of the whole area gives: row by row, left to right.
#include "calc/eval/value_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/value.h"

namespace calvix::calc {
namespace {

using Spot = std::pair<std::uint32_t, std::uint32_t>;  // row, column

struct OrderCase {
    const char* name;
    // The places as the reaches hand them over, each reach row-major.
    std::vector<Spot> gathered;
};

TEST(PutInReadOrder, MergesTheReachesIntoRowMajorOrder) {
    const std::vector<OrderCase> cases = {
        {"nothing", {}},
        {"one value", {{4, 2}}},
        {"one reach", {{0, 0}, {0, 3}, {1, 1}, {5, 0}}},
        // Two bands side by side whose rows interleave.
        {"two bands", {{0, 0}, {2, 1}, {3, 0}, {0, 5}, {1, 4}, {3, 7}}},
        // Three reaches: an odd one is left over by the first merge.
        {"three bands", {{1, 0}, {4, 1}, {0, 2}, {4, 3}, {0, 9}, {2, 8}, {4, 9}}},
        // A band halved by its rows, then a band to its right.
        {"halved band", {{0, 0}, {1, 1}, {7, 0}, {9, 1}, {0, 2}, {8, 3}}},
        // Five reaches of one value each, the last far down.
        {"single values", {{3, 0}, {1, 1}, {2, 2}, {0, 3}, {900000, 4}}},
    };
    for (const OrderCase& c : cases) {
        std::vector<PlacedValue> placed;
        for (std::size_t i = 0; i < c.gathered.size(); ++i)
            placed.push_back({c.gathered[i].first, c.gathered[i].second, Value::number(double(i))});
        std::vector<std::pair<Spot, double>> expected;
        for (std::size_t i = 0; i < c.gathered.size(); ++i)
            expected.push_back({c.gathered[i], double(i)});
        std::sort(expected.begin(), expected.end());
        put_in_read_order(placed);
        ASSERT_EQ(placed.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // Each value keeps its place.
            EXPECT_EQ(Spot(placed[i].row, placed[i].col), expected[i].first) << c.name << " " << i;
            EXPECT_EQ(placed[i].value.as_number(), expected[i].second) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace calvix::calc
