// functions/tests/arrays_sort_numbers_test.cpp — the order of records sorted
// by key columns of numbers against the stable merge sort under
// sort_key_compare, on data where the plain order of doubles and the
// comparator's tolerance agree and where they do not: numbers a rounding
// apart, just past the tolerance, near the bottom and the top of the range,
// zeros of both signs, ties, a stray text, both directions and a second key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "functions/arrays/sort_key.h"
#include "functions/tests/arrays_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// The order a stable merge sort under the comparator gives, position by
// position over the key lists.
std::vector<std::uint32_t> comparator_order(const std::vector<std::vector<Value>>& columns,
                                            const std::vector<SortOrder>& orders) {
    const std::size_t rows = columns.front().size();
    std::vector<std::uint32_t> order(rows);
    for (std::size_t i = 0; i < rows; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const Ordering o = sort_key_compare(columns[k][a], columns[k][b], orders[k]);
            if (o != Ordering::Equal) return o == Ordering::Less;
        }
        return false;
    });
    return order;
}

std::vector<std::uint32_t> sorted_order(const std::vector<std::vector<Value>>& columns,
                                        const std::vector<SortOrder>& orders) {
    std::vector<KeyColumn> keys;
    for (std::size_t k = 0; k < columns.size(); ++k)
        keys.push_back(KeyColumn{columns[k].data(), 1, columns[k].size(), orders[k], Value()});
    return stable_sorted_records(columns.front().size(), keys);
}

using ArraysSortNumbersNumbers = std::function<double(std::mt19937_64&)>;

struct Shape {
    const char* name;
    ArraysSortNumbersNumbers number;
};

// A few bases, each moved by a whole number of `step`s of its size.
ArraysSortNumbersNumbers near(double step) {
    return [step](std::mt19937_64& rng) {
        const double bases[] = {1.0, -3.75, 1e6, 0.1, 123456.789};
        const double base = bases[rng() % std::size(bases)];
        return base * (1.0 + step * static_cast<double>(rng() % 5));
    };
}

TEST(SortNumbers, KeyColumnsSortAsTheComparatorOrdersThem) {
    const std::vector<Shape> shapes = {
        {"spread",
         [](std::mt19937_64& rng) {
             return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
         }},
        {"small integers with ties",
         [](std::mt19937_64& rng) { return static_cast<double>(rng() % 40) - 20; }},
        {"a rounding apart", near(1e-15)},
        {"inside the tolerance", near(6e-14)},
        {"just past the tolerance", near(1.5e-13)},
        {"twice the tolerance", near(2.5e-13)},
        {"zeros and tiny numbers",
         [](std::mt19937_64& rng) {
             const double picks[] = {
                 0.0,      -0.0,   1e-300,  -1e-300, 1.0000000000001e-300, 5e-324,
                 2.5e-310, 1e-310, -1e-310, 1e-290,  1e-290 * (1 + 2e-13), 1e-290 * (1 + 1e-15)};
             return picks[rng() % std::size(picks)];
         }},
        {"huge numbers",
         [](std::mt19937_64& rng) {
             const double max = std::numeric_limits<double>::max();
             const double picks[] = {max, -max, max * (1 - 1e-15), -max * (1 - 3e-13), 1e300, 0};
             return picks[rng() % std::size(picks)];
         }},
    };
    std::mt19937_64 rng(20261218);
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 12; ++round) {
            const std::size_t rows = 1 + rng() % (round < 6 ? 40 : 3000);
            const SortOrder first = round % 2 == 0 ? 1 : -1;
            const bool second_key = round % 3 == 0;
            std::vector<std::vector<Value>> columns(1);
            for (std::size_t r = 0; r < rows; ++r) columns[0].push_back(num(shape.number(rng)));
            std::vector<SortOrder> orders = {first};
            if (second_key) {
                columns.emplace_back();
                for (std::size_t r = 0; r < rows; ++r)
                    columns[1].push_back(num(static_cast<double>(rng() % 3)));
                orders.push_back(static_cast<SortOrder>(-first));
            }
            EXPECT_EQ(sorted_order(columns, orders), comparator_order(columns, orders))
                << shape.name << ", round " << round;
            // A text among the numbers.
            columns[0][rng() % rows] = txt("x");
            EXPECT_EQ(sorted_order(columns, orders), comparator_order(columns, orders))
                << shape.name << " with a text, round " << round;
        }
    }
}

}  // namespace
}  // namespace calvix::functions
