// Tests of the array range index: it answers as a plain test of every range
// would, whatever the ranges' number, overlaps and order, and whatever the
// order of the cells asked about.
#include "formats/xlsx/array_range_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/limits.h"

namespace calvix::xlsx {
namespace {

// The rule, one range at a time.
bool covered_plainly(const std::vector<RangeRef>& ranges, CellRef at) {
    for (const RangeRef& r : ranges)
        if (r.contains(at) && !(r.start == at)) return true;
    return false;
}

RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return RangeRef{{r0, c0}, {r1, c1}};
}

TEST(ArrayRangeIndex, CornersEdgesAndOverlaps) {
    struct Case {
        const char* what;
        std::vector<RangeRef> ranges;
        CellRef at;
        bool covered;
    };
    const std::vector<Case> cases = {
        {"nothing added", {}, {0, 0}, false},
        {"top-left corner", {range(2, 3, 5, 4)}, {2, 3}, false},
        {"below the corner", {range(2, 3, 5, 4)}, {3, 3}, true},
        {"right of the corner", {range(2, 3, 5, 4)}, {2, 4}, true},
        {"bottom-right corner", {range(2, 3, 5, 4)}, {5, 4}, true},
        {"one row below", {range(2, 3, 5, 4)}, {6, 3}, false},
        {"one column right", {range(2, 3, 5, 4)}, {2, 5}, false},
        {"a single cell adds nothing", {range(4, 4, 4, 4), range(0, 0, 0, 1)}, {4, 4}, false},
        {"whole column, last row", {range(0, 4, kLastRow, 4)}, {kLastRow, 4}, true},
        {"whole column, its first row", {range(0, 4, kLastRow, 4)}, {0, 4}, false},
        {"the whole sheet's last cell",
         {range(0, 0, kLastRow, kLastCol)},
         {kLastRow, kLastCol},
         true},
        {"a corner inside a range from a row above",
         {range(0, 2, 9, 2), range(5, 2, 6, 3)},
         {5, 2},
         true},
        {"a corner inside a range from a column left",
         {range(5, 0, 5, 9), range(5, 3, 8, 3)},
         {5, 3},
         true},
        {"two ranges with one corner", {range(5, 3, 8, 3), range(5, 3, 5, 6)}, {5, 3}, false},
        {"side by side, the second's corner",
         {range(0, 1, 3, 1), range(0, 2, 3, 2)},
         {0, 2},
         false},
        {"side by side, below the second's corner",
         {range(0, 1, 3, 1), range(0, 2, 3, 2)},
         {1, 2},
         true},
        {"a range off the grid adds nothing", {range(0, 0, kMaxRows, 1)}, {1, 0}, false},
    };
    // Alone, and among ranges far from the cells asked about, enough that
    // they are indexed rather than looked at one by one.
    for (const bool crowded : {false, true}) {
        for (const Case& c : cases) {
            ArrayRangeIndex index;
            for (const RangeRef& r : c.ranges) index.add(r);
            if (crowded)
                for (std::uint32_t k = 0; k < 40; ++k)
                    index.add(range(1000 + k, 100, 1000 + k, 101));
            EXPECT_EQ(index.covers(c.at), c.covered) << c.what << (crowded ? ", crowded" : "");
        }
    }
}

// Ranges of every size, many overlapping, added while cells are asked about
// in row order and out of it: every answer is the plain rule's.
TEST(ArrayRangeIndex, AnswersAsTheRangesOneByOne) {
    std::mt19937 random(162);
    for (int round = 0; round < 20; ++round) {
        ArrayRangeIndex index;
        std::vector<RangeRef> ranges;
        // Small sheets make overlaps and shared corners common; some rounds
        // spread over the whole grid.
        const std::uint32_t rows = round % 4 == 3 ? kMaxRows : 64;
        const std::uint32_t cols = round % 4 == 3 ? kMaxCols : 24;
        std::uniform_int_distribution<std::uint32_t> row(0, rows - 1), col(0, cols - 1);
        for (int step = 0; step < 3000; ++step) {
            if (random() % 8 == 0) {
                std::uint32_t r0 = row(random), r1 = row(random), c0 = col(random),
                              c1 = col(random);
                if (random() % 3 == 0) r1 = r0 + random() % 3;  // short ones too
                if (r1 >= rows) r1 = rows - 1;
                const RangeRef r =
                    range(std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1));
                index.add(r);
                if (!(r.start == r.end)) ranges.push_back(r);
                continue;
            }
            CellRef at{row(random), col(random)};
            // Often a cell at or next to a listed range's corner.
            if (!ranges.empty() && random() % 2 == 0) {
                const RangeRef& r = ranges[random() % ranges.size()];
                const auto near = [&](std::uint32_t v, std::uint32_t count) {
                    const std::int64_t moved = std::int64_t{v} + std::int64_t(random() % 3) - 1;
                    return static_cast<std::uint32_t>(
                        std::clamp<std::int64_t>(moved, 0, std::int64_t{count} - 1));
                };
                at = {near(random() % 2 ? r.start.row : r.end.row, rows),
                      near(random() % 2 ? r.start.col : r.end.col, cols)};
            }
            ASSERT_EQ(index.covers(at), covered_plainly(ranges, at))
                << "round " << round << " step " << step << " at " << at.to_a1();
        }
    }
}

// Thousands of ranges at a time, of the shapes sheets of many arrays hold,
// added at once and then asked about: cells at and next to the ranges'
// corners and edges, and anywhere, answer as the plain rule does.
TEST(ArrayRangeIndex, ThousandsOfRangesAnswerAsOneByOne) {
    struct Shape {
        const char* what;
        RangeRef (*make)(std::mt19937& random, std::uint32_t k);
    };
    const std::vector<Shape> shapes = {
        {"nested in one column",
         [](std::mt19937&, std::uint32_t k) {
             return range(1 + 2 * k, kLastCol, kLastRow - 1 - 2 * k, kLastCol);
         }},
        {"tall over a few columns",
         [](std::mt19937& random, std::uint32_t) {
             const std::uint32_t top = random() % (kMaxRows / 2);
             const std::uint32_t bottom = top + kMaxRows / 2 - 1 - random() % 1000;
             const std::uint32_t col = random() % 12;
             return range(top, col, bottom, col + random() % 3);
         }},
        {"whole columns and single rows",
         [](std::mt19937& random, std::uint32_t k) {
             const std::uint32_t col = random() % 16;
             if (k % 8 == 0) return range(0, col, kLastRow, col);
             const std::uint32_t row = random() % 4096;
             return range(row, col, row, col + random() % 4);
         }},
        {"small, crowded",
         [](std::mt19937& random, std::uint32_t) {
             const std::uint32_t row = random() % 200, col = random() % 20;
             return range(row, col, row + random() % 6, col + random() % 6);
         }},
        {"wide, over the middle row",
         [](std::mt19937& random, std::uint32_t) {
             const std::uint32_t top = kMaxRows / 2 - 1 - random() % 50;
             const std::uint32_t col = random() % kMaxCols;
             return range(top, col, top + 1 + random() % 100,
                          std::min<std::uint32_t>(kLastCol, col + random() % 3000));
         }},
    };
    std::mt19937 random(5000);
    for (const Shape& shape : shapes) {
        ArrayRangeIndex index;
        std::vector<RangeRef> ranges;
        for (std::uint32_t k = 0; k < 6000; ++k) {
            const RangeRef r = shape.make(random, k);
            index.add(r);
            ranges.push_back(r);
        }
        for (int ask = 0; ask < 4000; ++ask) {
            const RangeRef& r = ranges[random() % ranges.size()];
            const auto near = [&](std::uint32_t v, std::uint32_t count) {
                const std::int64_t moved = std::int64_t{v} + std::int64_t(random() % 3) - 1;
                return static_cast<std::uint32_t>(
                    std::clamp<std::int64_t>(moved, 0, std::int64_t{count} - 1));
            };
            CellRef at{near(random() % 2 ? r.start.row : r.end.row, kMaxRows),
                       near(random() % 2 ? r.start.col : r.end.col, kMaxCols)};
            if (ask % 4 == 0) at = {static_cast<std::uint32_t>(random() % kMaxRows), at.col};
            ASSERT_EQ(index.covers(at), covered_plainly(ranges, at))
                << shape.what << ", at " << at.to_a1();
        }
    }
}

// The test's cost does not grow with the number of ranges: a sheet of a
// hundred thousand row-high arrays and whole-column ones, read row by row,
// answers every cell (a plain test of every range would make ten billion
// range tests).
TEST(ArrayRangeIndex, ManyRangesReadRowByRow) {
    ArrayRangeIndex index;
    for (std::uint32_t c = 20; c < 30; ++c) index.add(range(0, c, kLastRow, c));
    std::uint64_t covered = 0;
    for (std::uint32_t r = 0; r < 100000; ++r) {
        index.add(range(r, 0, r, 2));
        for (std::uint32_t c = 0; c < 30; ++c) covered += index.covers({r, c});
    }
    // Per row: two of the row-high array's three cells, and the ten
    // whole-column arrays' cells below their first row.
    EXPECT_EQ(covered, 100000u * 2 + (100000u - 1) * 10);
}

}  // namespace
}  // namespace calvix::xlsx
