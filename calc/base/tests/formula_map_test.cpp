// calc/base/tests/formula_map_test.cpp — FormulaMap finds exactly the cells it
// was built from, at slots in cell-key order, whatever the layout: columns,
// blocks filled row by row, gaps, several sheets, cells added out of order.
#include "calc/base/formula_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "formula/parser.h"

namespace calvix::calc {
namespace {

// Checks every cell of the map and every cell next to one: the slot is the
// cell's position among the sorted cells, or npos for a cell not added.
void expect_exact(const std::vector<CellKey>& cells, const std::string& what) {
    FormulaMap::Builder builder;
    for (const CellKey& k : cells) builder.add(k);
    const FormulaMap map = std::move(builder).build();
    const std::set<CellKey> unique(cells.begin(), cells.end());
    const std::vector<CellKey> sorted(unique.begin(), unique.end());
    ASSERT_EQ(map.sorted_keys(), sorted) << what;
    std::set<CellKey> probes;
    for (const CellKey& k : sorted) {
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc) {
                const std::int64_t r = std::int64_t{k.row} + dr, c = std::int64_t{k.col} + dc;
                if (r >= 0 && c >= 0)
                    probes.insert(CellKey{k.sheet, std::uint32_t(r), std::uint32_t(c)});
            }
        probes.insert(CellKey{k.sheet + 1, k.row, k.col});
    }
    for (const CellKey& p : probes) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), p);
        const std::size_t expected =
            at != sorted.end() && *at == p ? std::size_t(at - sorted.begin()) : FormulaMap::npos;
        ASSERT_EQ(map.slot_of(p), expected)
            << what << " at " << p.sheet << "!" << p.row << "," << p.col;
    }
    // Whether a rectangle holds a cell of the map, for small rectangles at
    // every probe: the answer of the cells themselves.
    for (const CellKey& p : probes)
        for (const auto& [rows, cols] :
             {std::pair{1u, 1u}, {2u, 1u}, {3u, 2u}, {1u, 3u}, {5u, 1u}}) {
            const RangeRef range{{p.row, p.col}, {p.row + rows - 1, p.col + cols - 1}};
            bool holds = false;
            for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
                for (std::uint32_t c = range.start.col; c <= range.end.col; ++c)
                    holds = holds || unique.contains(CellKey{p.sheet, r, c});
            ASSERT_EQ(map.any_in(p.sheet, range), holds)
                << what << " in " << p.sheet << "!" << range.to_a1();
        }
    // The same answers through hints kept across lookups, in probe order
    // (neighbours one after another) and shuffled.
    std::vector<CellKey> order(probes.begin(), probes.end());
    for (const bool shuffled : {false, true}) {
        if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(7));
        FormulaMap::SlotHints hints;
        for (const CellKey& p : order)
            ASSERT_EQ(map.slot_of(p, hints), map.slot_of(p))
                << what << (shuffled ? " shuffled" : "") << " at " << p.sheet << "!" << p.row << ","
                << p.col;
    }
}

TEST(FormulaMapTest, FindsEveryCellAndNoOtherInEveryLayout) {
    std::vector<std::pair<std::string, std::vector<CellKey>>> layouts;
    {
        std::vector<CellKey> column;
        for (std::uint32_t r = 1; r < 300; ++r) column.push_back({0, r, 0});
        layouts.emplace_back("one column", column);
    }
    {
        std::vector<CellKey> block;  // rows of ten formula columns
        for (std::uint32_t r = 0; r < 50; ++r)
            for (std::uint32_t c = 2; c < 12; ++c) block.push_back({0, r, c});
        layouts.emplace_back("block", block);
    }
    {
        std::vector<CellKey> ragged;  // rows of varying width: the stride changes
        for (std::uint32_t r = 0; r < 40; ++r)
            for (std::uint32_t c = 0; c < 1 + r % 4; ++c) ragged.push_back({0, r, c});
        layouts.emplace_back("ragged", ragged);
    }
    {
        std::vector<CellKey> gaps;  // every third row, and runs split by a gap
        for (std::uint32_t r = 0; r < 90; r += 3) gaps.push_back({0, r, 4});
        for (std::uint32_t r = 200; r < 260; ++r)
            if (r != 230) gaps.push_back({0, r, 4});
        layouts.emplace_back("gaps", gaps);
    }
    {
        std::vector<CellKey> diagonal;  // every third cell of a block: rows 3 apart per column
        for (std::uint32_t r = 0; r < 60; ++r)
            for (std::uint32_t c = 0; c < 10; ++c)
                if ((r + c) % 3 == 2) diagonal.push_back({0, r, c});
        layouts.emplace_back("every third cell", diagonal);
    }
    {
        std::vector<CellKey> steps;  // the step changes down a column, then a lone cell
        for (std::uint32_t r = 0; r < 40; r += 2) steps.push_back({1, r, 3});
        for (std::uint32_t r = 41; r < 80; r += 5) steps.push_back({1, r, 3});
        for (std::uint32_t r = 10; r < 70; r += 4) steps.push_back({1, r, 5});
        steps.push_back({1, 1000, 3});
        layouts.emplace_back("changing steps", steps);
    }
    layouts.emplace_back(
        "sheets and the grid's edges",
        std::vector<CellKey>{{0, 0, 0}, {0, 1048575, 16383}, {2, 5, 7}, {2, 6, 7}, {5, 0, 0}});
    {
        std::mt19937 rng(7);
        std::vector<CellKey> random;  // out of order, with repeats
        for (int i = 0; i < 2000; ++i)
            random.push_back({rng() % 3, static_cast<std::uint32_t>(rng() % 60),
                              static_cast<std::uint32_t>(rng() % 6)});
        layouts.emplace_back("random", random);
    }
    layouts.emplace_back("empty", std::vector<CellKey>{});
    for (const auto& [what, cells] : layouts) expect_exact(cells, what);
}

TEST(FormulaMapTest, ACellAddedTwiceKeepsItsFirstEntry) {
    const formula::Expr tree = *formula::parse_formula("1");
    FormulaMap::Builder builder;
    builder.add(CellKey{0, 4, 1}, FormulaEntry{&tree, nullptr});
    builder.add(CellKey{0, 2, 1});
    builder.add(CellKey{0, 4, 1});
    const FormulaMap map = std::move(builder).build();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(CellKey{0, 4, 1})->tree, &tree);
}

}  // namespace
}  // namespace calvix::calc
