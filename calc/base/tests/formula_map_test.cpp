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
#include "formula/printer.h"
#include "model/cells/formula.h"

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

// Cells added in parts (a walk's stretches) give the same map whatever the
// cut: inside a sheet, at a sheet's edge, with a part that holds none, and
// with parts out of order; every slot's key comes back from the packed cells.
TEST(FormulaMapTest, PartsCutAnywhereAcrossSheetsGiveTheSameKeys) {
    std::vector<CellKey> cells;
    for (std::uint64_t s : {0u, 1u, 3u})
        for (std::uint32_t r = 0; r < 7; ++r)
            cells.push_back({s, r, static_cast<std::uint32_t>(s)});
    struct Cut {
        const char* what;
        std::vector<std::size_t> rooms;  // cells of each part, in order
        bool reversed = false;           // the parts' contents swapped end for end
    };
    const std::vector<Cut> cuts = {
        {"one part", {21}},
        {"inside sheets", {3, 9, 9}},
        {"at a sheet's edge", {7, 7, 7}},
        {"an empty part", {10, 0, 11}},
        {"out of order", {5, 8, 8}, true},
    };
    for (const Cut& cut : cuts) {
        FormulaMap::Builder builder;
        builder.add(CellKey{0, 100, 0});  // one added before the parts
        std::vector<FormulaMap::Builder::Part> parts = builder.split(cut.rooms);
        std::size_t at = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::size_t part = cut.reversed ? parts.size() - 1 - k : k;
            for (std::size_t n = 0; n < cut.rooms[part]; ++n)
                parts[part].add(cells[at++], FormulaEntry{});
        }
        builder.join(std::move(parts));
        const FormulaMap map = std::move(builder).build();
        std::set<CellKey> unique(cells.begin(), cells.end());
        unique.insert(CellKey{0, 100, 0});
        const std::vector<CellKey> sorted(unique.begin(), unique.end());
        ASSERT_EQ(map.size(), sorted.size()) << cut.what;
        const CellKeys keys = map.keys();
        ASSERT_EQ(keys.size(), sorted.size()) << cut.what;
        for (std::size_t slot = 0; slot < sorted.size(); ++slot) {
            EXPECT_EQ(map.key_at(slot), sorted[slot]) << cut.what << " slot " << slot;
            EXPECT_EQ(keys[slot], sorted[slot]) << cut.what << " slot " << slot;
            EXPECT_EQ(map.slot_of(sorted[slot]), slot) << cut.what << " slot " << slot;
        }
        EXPECT_TRUE(std::equal(keys.begin(), keys.end(), sorted.begin(), sorted.end())) << cut.what;
        EXPECT_EQ(keys.from(19).front(), sorted[19]) << cut.what;
        EXPECT_EQ(keys.back(), sorted.back()) << cut.what;
    }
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

// A cell keeps its formula record alone where the entry is the record's kept
// tree and block, and an entry of its own otherwise; either way the map hands
// back the same tree and block, in the builder and in parts joined from
// threads alike.
TEST(FormulaMapTest, EntriesComeBackAsTheyWentIn) {
    model::Formula kept = model::Formula::from_tree(*formula::parse_formula("A1+1"));
    model::Formula array = model::Formula::from_tree(*formula::parse_formula("A1:B2*2"));
    array.set_array(RangeRef{{0, 0}, {1, 1}});
    // A record with its text and no kept tree: the map parses it anew.
    const model::Formula text_only = model::Formula::with_text("SUM(A1:A3)", std::nullopt);
    const model::Formula broken = model::Formula::from_text("1+(");
    const formula::Expr other = *formula::parse_formula("7");
    const RangeRef block{{3, 3}, {4, 4}};

    FormulaMap::Builder builder;
    std::vector<std::optional<FormulaEntry>> want;
    const auto add = [&](std::uint32_t row, std::optional<FormulaEntry> entry) {
        builder.add(CellKey{0, row, 0}, entry.value_or(FormulaEntry{}));
        want.push_back(entry);
    };
    add(0, builder.entry_of(kept));
    add(1, builder.entry_of(array));
    add(2, builder.entry_of(text_only));
    EXPECT_FALSE(builder.entry_of(broken).has_value());
    add(3, FormulaEntry{nullptr, &block});
    add(4, FormulaEntry{&other, nullptr, &kept});  // not the record's own tree
    add(5, std::nullopt);
    // A part filled as a walk's stretch fills it.
    std::vector<FormulaMap::Builder::Part> parts = builder.split(std::vector<std::size_t>{3});
    parts[0].add(CellKey{0, 10, 0}, *parts[0].entry_of(array));
    parts[0].add(CellKey{0, 11, 0}, *parts[0].entry_of(text_only));
    builder.join(std::move(parts));
    const FormulaMap map = std::move(builder).build();

    ASSERT_EQ(map.size(), 8u);
    EXPECT_EQ(map.value_at(0).tree, kept.parsed_tree());
    EXPECT_EQ(map.value_at(0).array, nullptr);
    EXPECT_EQ(map.value_at(1).tree, array.parsed_tree());
    EXPECT_EQ(map.value_at(1).array, array.array());
    EXPECT_EQ(formula::formula_text(*map.value_at(2).tree), "SUM(A1:A3)");
    EXPECT_EQ(map.value_at(3).tree, nullptr);
    EXPECT_EQ(map.value_at(3).array, &block);
    EXPECT_EQ(map.value_at(4).tree, &other);
    EXPECT_EQ(map.value_at(4).array, nullptr);
    EXPECT_EQ(map.value_at(5).tree, nullptr);
    EXPECT_EQ(map.value_at(5).array, nullptr);
    EXPECT_EQ(map.value_at(6).array, array.array());
    EXPECT_EQ(formula::formula_text(*map.value_at(7).tree), "SUM(A1:A3)");
    for (std::size_t slot = 0; slot < map.size(); ++slot)
        EXPECT_EQ(map.tree_at(slot), map.value_at(slot).tree) << slot;
    EXPECT_EQ(map.find(CellKey{0, 1, 0})->array, array.array());
}

}  // namespace
}  // namespace calvix::calc
