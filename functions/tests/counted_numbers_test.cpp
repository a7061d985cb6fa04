// functions/tests/counted_numbers_test.cpp — CountedOrder reads every place
// as the sorted list written out element by element would, whatever runs of
// one number the counted list holds.
#include "functions/stats/counted_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace calvix::functions::stats {
namespace {

std::vector<double> written_out(const std::vector<Counted>& list) {
    std::vector<double> out;
    for (const Counted& c : list) out.insert(out.end(), c.n, c.x);
    return out;
}

TEST(CountedOrder, ReadsEveryPlaceAsTheSortedWrittenOutList) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<Counted>> lists = {
        {},
        {{2.0, 1}},
        {{3.0, 1}, {1.0, 1}, {2.0, 1}},
        // A computed whole column: its used rows, the blank ones a run of
        // zeros, then its rest.
        {{10.0, 1}, {9.0, 1}, {0.0, 1}, {0.0, 1}, {0.0, 1}, {0.0, 1000}, {-4.0, 1}},
        // One number in runs side by side and apart, counts above one among
        // them.
        {{5.0, 2}, {5.0, 3}, {1.0, 1}, {5.0, 1}, {1.0, 4}, {7.0, 1}, {7.0, 1}},
        {{inf, 1}, {inf, 2}, {-inf, 1}, {-inf, 1}, {1e308, 1}, {-1e-308, 3}},
    };
    for (const std::vector<Counted>& list : lists) {
        SCOPED_TRACE(std::to_string(list.size()) + " entries");
        std::vector<double> sorted = written_out(list);
        std::sort(sorted.begin(), sorted.end());
        const CountedOrder order(list);
        ASSERT_EQ(order.size(), sorted.size());
        EXPECT_EQ(order.empty(), sorted.empty());
        for (std::uint64_t i = 0; i < order.size(); ++i) EXPECT_EQ(order.at(i), sorted[i]) << i;
    }
}

// 0 and -0 are equal to the order but not the same number: each place reads
// one of the list's own elements, each as many times as the list holds it.
TEST(CountedOrder, KeepsZerosOfEitherSignApart) {
    const std::vector<Counted> list = {{0.0, 1}, {-0.0, 1}, {-0.0, 2}, {0.0, 3}, {-1.0, 1}};
    const CountedOrder order(list);
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order.at(0), -1.0);
    int negative = 0;
    for (std::uint64_t i = 1; i < order.size(); ++i) {
        EXPECT_EQ(order.at(i), 0.0) << i;
        negative += std::signbit(order.at(i)) ? 1 : 0;
    }
    EXPECT_EQ(negative, 3);
}

}  // namespace
}  // namespace calvix::functions::stats
