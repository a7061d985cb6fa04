// model/tests/cell_store_test.cpp — storing, replacing and removing cells,
// bands of 64 rows, the walks, extent and column runs, the rebuild that drops
// cells outside the grid, and the sharing of bands between versions.
#include "model/cells/cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "cell_store_fixture.h"
#include "core/limits.h"
#include "core/tests/small_stack.h"
#include "model/cells/store_builder.h"

namespace calvix::model {
namespace {

using testing::num;
using testing::shared_bands;
using testing::styled;
using testing::text;
using testing::with_formula;

std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> walk(const CellStore& store,
                                                                   const RangeRef& range) {
    std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> seen;
    for (const StoredCell& c : store.range_iter(range))
        seen.emplace_back(c.row, c.col, c.cell.value.as_number());
    return seen;
}

// A store with one numeric cell in each of the first `bands` bands, and a few
// more in band 0.
CellStore banded_store(std::uint32_t bands) {
    CellStore store;
    for (std::uint32_t b = 0; b < bands; ++b) store.set(b * 64 + 3, 2, num(b));
    store.set(0, 0, text("first"));
    store.set(1, 1, with_formula("=A1&\"!\""));
    return store;
}

TEST(CellStoreTest, AdoptedBandsJoinOrReplaceTheirNumbers) {
    // Bands before, between and after the store's own (past a page of 64
    // bands too), and one number both hold: the adopted band replaces it.
    CellStore store;
    for (std::uint32_t b = 10; b < 80; b += 2) store.set(b * 64, 0, num(b));
    CellStore other;
    for (const std::uint32_t b : {0u, 11u, 40u, 99u, 200u}) {
        other.set(b * 64 + 1, 3, num(1000 + b));
        other.set(b * 64 + 63, 7, num(2000 + b));
    }
    CellStore expected = store;
    expected.set(40 * 64, 0, Cell{});
    for (const std::uint32_t b : {0u, 11u, 40u, 99u, 200u}) {
        expected.set(b * 64 + 1, 3, num(1000 + b));
        expected.set(b * 64 + 63, 7, num(2000 + b));
    }
    const CellStore kept = store;  // a version sharing the bands
    store.adopt_bands(std::move(other));
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(store.len(), expected.len());
    EXPECT_EQ(store.band_numbers(), expected.band_numbers());
    const RangeRef all{{0, 0}, {300 * 64, 10}};
    EXPECT_EQ(walk(store, all), walk(expected, all));
    EXPECT_EQ(kept.get(40 * 64, 0)->value.as_number(), 40);
    // Into an empty store, and from an empty one.
    CellStore empty;
    empty.adopt_bands(CellStore(kept));
    EXPECT_EQ(walk(empty, all), walk(kept, all));
    empty.adopt_bands(CellStore());
    EXPECT_EQ(empty.len(), kept.len());
}

TEST(CellStoreTest, BandBuiltInOrderHoldsWhatOneByOneWritesHold) {
    // Positions within band 5, row-major: rows wider than a leaf, rows with
    // gaps, a lone cell, and an empty band (which removes the band).
    struct Shape {
        const char* name;
        std::vector<CellRef> cells;
    };
    std::vector<Shape> shapes(4);
    shapes[0].name = "rows wider than a leaf";
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 600; ++c) shapes[0].cells.push_back({320 + r * 20, c});
    shapes[1].name = "every row, columns with gaps";
    for (std::uint32_t r = 320; r < 384; ++r)
        for (std::uint32_t c = r % 3; c < 40; c += 1 + r % 4) shapes[1].cells.push_back({r, c});
    shapes[2] = {"one cell", {{383, 7}}};
    shapes[3] = {"nothing", {}};
    // Built with the band's size unknown, guessed low, right or high.
    struct Guess {
        std::uint32_t share_of_4;  // quarters of the band's true size
        std::uint32_t plus;
    };
    const Guess guesses[] = {{0, 0}, {0, 1}, {2, 0}, {4, 0}, {4, 1}, {12, 0}, {0, 5000}};
    for (const Shape& shape : shapes)
        for (const Guess& guess : guesses) {
            const auto n = static_cast<std::uint32_t>(shape.cells.size());
            const std::uint32_t expected = n * guess.share_of_4 / 4 + guess.plus;
            SCOPED_TRACE(expected);
            CellStore one_by_one;
            for (std::uint32_t b = 0; b < 8; ++b) one_by_one.set(b * 64 + 3, 2, num(b));
            one_by_one.set(330, 2, num(-1));  // replaced with the band
            CellStore built = one_by_one;
            const CellStore before = built;  // a version sharing the band
            for (const StoredCell& c : before.range_iter({{320, 0}, {383, kLastCol}}))
                one_by_one.remove(c.row, c.col);
            Band band;
            double x = 0;
            for (const CellRef& at : shape.cells) {
                one_by_one.set(at.row, at.col, num(++x));
                band.append(at.row & Band::kRowMask, at.col, num(x), expected);
            }
            for (std::uint32_t i = 0; i < band.leaf_count(); ++i)
                EXPECT_LE(band.leaf(i).size(), Band::kLeafCells) << shape.name;
            built.replace_band(5, std::move(band));
            EXPECT_EQ(built.len(), one_by_one.len()) << shape.name;
            EXPECT_EQ(built.band_numbers(), one_by_one.band_numbers()) << shape.name;
            const RangeRef all{{0, 0}, {8 * 64, 700}};
            EXPECT_EQ(walk(built, all), walk(one_by_one, all)) << shape.name;
            for (std::uint32_t r = 319; r <= 384; ++r)
                for (std::uint32_t c = 0; c <= 601; ++c)
                    ASSERT_EQ(built.get(r, c) != nullptr, one_by_one.get(r, c) != nullptr)
                        << shape.name << " at " << r << "," << c;
            // Later writes into the built band, between and past its cells.
            for (CellStore* store : {&built, &one_by_one}) {
                store->set(321, 3, num(0.5));
                store->set(383, 900, num(0.25));
                store->remove(320, 1);
            }
            EXPECT_EQ(walk(built, all), walk(one_by_one, all)) << shape.name;
            EXPECT_EQ(before.get(330, 2)->value.as_number(), -1) << shape.name;
        }
}

TEST(CellStoreTest, BlankCellOnEmptyPositionCreatesNothing) {
    CellStore store;
    store.set(5, 5, Cell{});
    EXPECT_EQ(store.len(), 0u);
    EXPECT_TRUE(store.band_numbers().empty());
    EXPECT_FALSE(store.extent().has_value());
}

TEST(CellStoreTest, SetAddsOrReplaces) {
    CellStore store;
    store.set(2, 3, num(1));
    EXPECT_EQ(store.len(), 1u);
    store.set(2, 3, num(2));
    EXPECT_EQ(store.len(), 1u);
    EXPECT_EQ(store.get(2, 3)->value.as_number(), 2);
    store.set(2, 4, num(3));
    EXPECT_EQ(store.len(), 2u);
    // Storing a blank cell over a stored one removes it.
    store.set(2, 3, Cell{});
    EXPECT_EQ(store.len(), 1u);
    EXPECT_EQ(store.get(2, 3), nullptr);
}

// A leaf keeps styles only once one of its cells has one: a sheet of plain
// values costs no style per cell. Then each slot has its own, 0 for the
// plain ones, through inserts before it, a leaf split, removals and edits.
TEST(CellStoreTest, StylesAreKeptOnlyWhereALeafHasOne) {
    CellStore store;
    for (std::uint32_t r = 0; r < 64; ++r)
        for (std::uint32_t c = 0; c < 8; c += 2) store.set(r, c, num(r * 10 + c));
    const auto leaves_with_styles = [&] {
        std::size_t with = 0;
        store.for_each_leaf(
            [&](std::uint32_t, const Band::Leaf& leaf) { with += leaf.styles.empty() ? 0 : 1; });
        return with;
    };
    EXPECT_EQ(leaves_with_styles(), 0u);
    std::map<CellRef, std::uint32_t> styles;
    // A styled cell in the middle of a full leaf, which splits it, one
    // styled by an edit, and plain cells inserted in front of styled ones.
    store.set(10, 3, num(7, 5));
    styles[{10, 3}] = 5;
    store.update(40, 4, [](Cell& cell) { cell.style = 9; });
    styles[{40, 4}] = 9;
    for (std::uint32_t r = 0; r < 64; r += 3) store.set(r, 1, num(1));
    store.set(20, 5, styled(2));
    styles[{20, 5}] = 2;
    store.remove(10, 2);
    EXPECT_GE(leaves_with_styles(), 1u);
    const CellStore copy = store;
    store.set(20, 5, num(3));  // styled, then plain: its style goes
    styles.erase({20, 5});
    for (const StoredCell& c : store.range_iter({{0, 0}, {63, 8}})) {
        const auto it = styles.find({c.row, c.col});
        EXPECT_EQ(c.cell.style, it == styles.end() ? 0u : it->second) << c.row << "," << c.col;
        EXPECT_EQ(store.get(c.row, c.col)->style, c.cell.style);
    }
    store.for_each_run({{0, 0}, {63, 8}}, [&](const CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const auto it = styles.find({run.row(i), run.col(i)});
            EXPECT_EQ(run.style(i), it == styles.end() ? 0u : it->second);
        }
    });
    EXPECT_EQ(copy.get(20, 5)->style, 2u);
    EXPECT_EQ(copy.get(10, 3)->style, 5u);
    testing::expect_leaf_summaries(store);
}

TEST(CellStoreTest, HasContent) {
    CellStore store;
    store.set(0, 0, num(0));
    store.set(0, 1, styled(5));
    store.set(0, 2, with_formula("=1/0"));  // a formula whose value is still Empty
    store.set(0, 3, text(""));
    struct Case {
        std::uint32_t col;
        bool stored;
        bool content;
    };
    for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, true, true},
                         Case{3, true, true}, Case{4, false, false}}) {
        EXPECT_EQ(store.get(0, c.col) != nullptr, c.stored) << c.col;
        EXPECT_EQ(store.has_content(0, c.col), c.content) << c.col;
    }
    EXPECT_EQ(store.get(0, 1)->style, 5u);
}

TEST(CellStoreTest, RemovingLastCellOfRowRemovesItsBand) {
    CellStore store;
    store.set(70, 4, num(9));
    EXPECT_EQ(store.band_numbers(), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(store.remove(70, 5).has_value());
    EXPECT_EQ(store.len(), 1u);
    const auto removed = store.remove(70, 4);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->value.as_number(), 9);
    EXPECT_EQ(store.len(), 0u);
    EXPECT_TRUE(store.band_numbers().empty());
    EXPECT_FALSE(store.extent().has_value());
}

// A slot keeps its row and column in the bytes after its value's kind: each
// kind of value, at the band's first and last rows and the first and last
// columns a slot holds, reads back whole, and moving it by rows changes its
// row alone.
TEST(CellStoreTest, ASlotKeepsItsValueRowAndColumnApart) {
    using detail::BandSlot;
    const std::vector<Value> values = {Value(),
                                       Value::number(-0.0),
                                       Value::number(std::numeric_limits<double>::max()),
                                       Value::boolean(true),
                                       Value::error(ErrorKind::NA),
                                       Value::text_from_str("a text of its own storage")};
    for (const Value& v : values) {
        for (const std::uint32_t row : {0u, 1u, 62u, 63u}) {
            for (const std::uint32_t col : {0u, 1u, kLastCol, Band::kColumnLimit - 1}) {
                BandSlot slot(v, col, row);
                const auto where = [&] {
                    return std::to_string(int(v.kind())) + " at " + std::to_string(row) + "," +
                           std::to_string(col);
                };
                EXPECT_TRUE(slot.value.eq(v)) << where();
                EXPECT_EQ(slot.row(), row) << where();
                EXPECT_EQ(slot.col(), col) << where();
                const std::int32_t by = row < 32 ? 63 - std::int32_t(row) : -std::int32_t(row);
                slot.add_rows(by);
                EXPECT_EQ(slot.row(), std::uint32_t(std::int32_t(row) + by)) << where();
                EXPECT_EQ(slot.col(), col) << where();
                EXPECT_TRUE(slot.value.eq(v)) << where();
                EXPECT_EQ(slot.value.kind(), v.kind()) << where();
                // A new value in the slot keeps its place.
                slot.value = Value::number(7);
                EXPECT_EQ(slot.col(), col) << where();
                const BandSlot copy(slot, v);
                EXPECT_EQ(copy.place(), slot.place()) << where();
            }
        }
    }
}

// A row's first slot in a leaf, for leaves whose rows are evenly filled and
// leaves whose rows are not, held against a count of the slots before it.
TEST(CellStoreTest, RowStartFindsTheFirstSlotOfARow) {
    const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> shapes = {
        {{0, 0}, {63, 0}},
        {{0, 0}, {0, 1}, {0, 2}, {40, 5}},
        {{5, 0}, {6, 0}, {7, 0}, {8, 0}},
        {{1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {60, 0}, {61, 9}, {63, 1}},
        {{63, 0}, {63, 7}},
    };
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        Band::Leaf leaf;
        for (const auto& [row, col] : shapes[k])
            leaf.push_cell(num(1), col, static_cast<std::uint8_t>(row));
        for (std::uint32_t row = 0; row <= Band::kRows; ++row) {
            std::uint32_t want = 0;
            while (want < leaf.size() && leaf.row(want) < row) ++want;
            EXPECT_EQ(leaf.row_start(row), want) << "shape " << k << " row " << row;
        }
    }
}

TEST(CellStoreTest, BandsHold64Rows) {
    constexpr std::uint32_t far_col = Band::kColumnLimit - 1;
    CellStore store;
    store.set(63, 0, num(1));
    store.set(64, 0, num(2));
    store.set(UINT32_MAX, far_col, num(3));  // stored, though past the grid
    EXPECT_EQ(store.band_numbers(), (std::vector<std::uint32_t>{0, 1, UINT32_MAX >> 6}));
    EXPECT_EQ(walk(store, {{60, 0}, {63, 10}}),
              (std::vector<std::tuple<std::uint32_t, std::uint32_t, double>>{{63, 0, 1}}));
    EXPECT_EQ(walk(store, {{64, 0}, {UINT32_MAX, UINT32_MAX}}),
              (std::vector<std::tuple<std::uint32_t, std::uint32_t, double>>{
                  {64, 0, 2}, {UINT32_MAX, far_col, 3}}));
}

// A slot has 18 bits for its column: a write beyond keeps nothing rather
// than landing on the column it would wrap to, and a read there finds
// nothing.
TEST(CellStoreTest, ColumnsPastTheLimitKeepNothing) {
    constexpr std::uint32_t limit = Band::kColumnLimit;
    static_assert(limit > kMaxCols);
    CellStore store;
    store.set(3, 5, num(1));
    for (const std::uint32_t col : {limit, limit + 5, UINT32_MAX}) store.set(3, col, num(2));
    StoreBuilder builder;
    builder.add(0, 7, num(3));
    builder.add(0, limit + 7, num(4));
    builder.add(1, limit, num(5));
    const CellStore built = builder.take();
    EXPECT_EQ(store.len(), 1u);
    EXPECT_EQ(store.get(3, 5)->value.as_number(), 1);
    EXPECT_EQ(store.get(3, limit + 5), nullptr);
    EXPECT_FALSE(store.update(3, limit, [](Cell&) {}));
    EXPECT_EQ(walk(store, {{0, 0}, {UINT32_MAX, UINT32_MAX}}),
              (std::vector<std::tuple<std::uint32_t, std::uint32_t, double>>{{3, 5, 1}}));
    EXPECT_EQ(built.len(), 1u);
    EXPECT_EQ(built.get(0, 7)->value.as_number(), 3);
    EXPECT_EQ(built.get(0, limit + 7), nullptr);
}

TEST(CellStoreTest, RangeIterKeepsToTheRectangle) {
    // Wide rows spread over several leaves, and several bands.
    CellStore store;
    for (std::uint32_t r = 0; r < 200; r += 3) {
        for (std::uint32_t c = 0; c < 700; c += 2) store.set(r, c, num(r * 1000 + c));
    }
    for (const RangeRef range : {RangeRef{{0, 0}, {199, 699}}, RangeRef{{5, 101}, {130, 103}},
                                 RangeRef{{63, 500}, {64, 699}}, RangeRef{{1, 0}, {2, 699}},
                                 RangeRef{{150, 698}, {400, 5000}}, RangeRef{{10, 0}, {10, 0}}}) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> expected;
        for (std::uint32_t r = range.start.row; r <= std::min(range.end.row, 199u); ++r) {
            for (std::uint32_t c = range.start.col; c <= std::min(range.end.col, 699u); ++c) {
                if (r % 3 == 0 && c % 2 == 0) expected.emplace_back(r, c, r * 1000 + c);
            }
        }
        EXPECT_EQ(walk(store, range), expected) << range.to_a1();
    }
}

TEST(CellStoreTest, RowRange) {
    CellStore store;
    for (std::uint32_t c = 0; c < 600; c += 5) store.set(7, c, num(c));
    store.set(6, 50, num(-1));
    store.set(8, 50, num(-1));
    std::vector<std::uint32_t> cols;
    for (const RowCell& c : store.row_range(7, 48, 72)) {
        cols.push_back(c.col);
        EXPECT_EQ(c.cell.value.as_number(), c.col);
    }
    EXPECT_EQ(cols, (std::vector<std::uint32_t>{50, 55, 60, 65, 70}));
    EXPECT_EQ(store.row_range(9, 0, UINT32_MAX).begin(), std::default_sentinel);
    std::size_t whole_row = 0;
    for (const RowCell& c : store.row_range(7, 0, UINT32_MAX)) whole_row += c.col % 5 == 0;
    EXPECT_EQ(whole_row, 120u);
}

TEST(CellStoreTest, Extent) {
    CellStore store;
    store.set(3, 5, num(1));
    store.set(10, 2, num(2));
    store.set(200, 7, num(3));
    EXPECT_EQ(store.extent(), (RangeRef{{3, 2}, {200, 7}}));
    store.set(0, 9, styled(1));
    EXPECT_EQ(store.extent(), (RangeRef{{0, 2}, {200, 9}}));
}

TEST(CellStoreTest, ColumnRunEnd) {
    CellStore store;
    for (std::uint32_t r = 5; r <= 70; ++r) store.set(r, 2, num(r));
    CellStore with_gap = store;
    with_gap.set(9, 2, styled(4));
    CellStore with_empty_formula = store;
    with_empty_formula.set(12, 2, with_formula("=A1"));
    struct Case {
        const CellStore* store;
        std::uint32_t start, end;
        ColumnRun expected;
    };
    const Case cases[] = {
        {&store, 5, kLastRow, {true, 70}},  // crosses from band 0 into band 1
        {&store, 5, 40, {true, 40}},
        {&store, 64, 64, {true, 64}},
        {&store, 63, 200, {true, 70}},
        {&store, 4, kLastRow, {false, 0}},
        {&store, 71, kLastRow, {false, 0}},
        {&store, 40, 39, {false, 0}},
        {&with_gap, 5, kLastRow, {true, 8}},
        {&with_gap, 9, kLastRow, {false, 0}},
        {&with_empty_formula, 5, kLastRow, {true, 11}},
    };
    for (const Case& c : cases) {
        const ColumnRun run = c.store->column_run_end(c.start, 2, c.end);
        EXPECT_EQ(run.found, c.expected.found) << c.start << ".." << c.end;
        if (run.found) {
            EXPECT_EQ(run.last_row, c.expected.last_row) << c.start << ".." << c.end;
        }
    }
    CellStore last_rows;
    last_rows.set(kLastRow - 1, 0, num(1));
    last_rows.set(kLastRow, 0, num(1));
    last_rows.set(UINT32_MAX, 0, num(1));
    EXPECT_EQ(last_rows.column_run_end(kLastRow - 1, 0, kLastRow), (ColumnRun{true, kLastRow}));
    EXPECT_EQ(last_rows.column_run_end(UINT32_MAX, 0, UINT32_MAX), (ColumnRun{true, UINT32_MAX}));
}

TEST(CellStoreTest, DropOutsideGrid) {
    CellStore store;
    store.set(0, kMaxCols, num(1));
    store.set(kMaxRows, 0, num(2));
    store.set(kLastRow, kLastCol, num(3));
    store.set(5, 5, with_formula("=B2"));
    store.set(6, 6, num(4));
    store.update(6, 6, [](Cell& cell) { cell.value = Value(); });  // left blank by an update
    const CellStore before = store;
    EXPECT_EQ(store.drop_outside_grid(), 2u);
    EXPECT_EQ(store.len(), 2u);
    EXPECT_EQ(store.get(kLastRow, kLastCol)->value.as_number(), 3);
    EXPECT_TRUE(store.get(5, 5)->formula.same(before.get(5, 5)->formula));
    EXPECT_EQ(store.get(6, 6), nullptr);
    EXPECT_EQ(store.get(0, kMaxCols), nullptr);
    EXPECT_EQ(store.band_numbers(), (std::vector<std::uint32_t>{0, kLastRow >> 6}));
    // The version it was rebuilt from keeps its cells.
    EXPECT_EQ(before.len(), 5u);
    EXPECT_EQ(CellStore().drop_outside_grid(), 0u);
}

TEST(CellStoreTest, TakeRange) {
    CellStore store = banded_store(4);
    const CellStore before = store;
    EXPECT_TRUE(store.take_range({{4, 0}, {60, 100}}).empty());
    EXPECT_EQ(shared_bands(store, before).size(), 4u);

    const auto taken = store.take_range({{0, 0}, {67, 1}});
    std::vector<CellRef> positions;
    for (const auto& [at, cell] : taken) positions.push_back(at);
    EXPECT_EQ(positions, (std::vector<CellRef>{{0, 0}, {1, 1}}));
    EXPECT_EQ(taken[0].second.value.as_text(), "first");
    EXPECT_EQ(store.len(), before.len() - 2);
    const auto more = store.take_range({{0, 0}, {200, 2}});
    EXPECT_EQ(more.size(), 4u);
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.band_numbers().empty());
}

// Whole bands leave at once; bands the range cuts, by rows or by a cell
// in another column, cell by cell: either way the cells come out in
// row-major order, the rest stay, and a version sharing the bands keeps all.
TEST(CellStoreTest, TakeRangeOfWholeAndCutBands) {
    CellStore store;
    for (std::uint32_t row = 0; row < 640; ++row)
        for (std::uint32_t col = 0; col < 3; ++col) {
            Cell cell;
            cell.value = Value::number(row * 10.0 + col);
            store.set(row, col, std::move(cell));
        }
    Cell outside;
    outside.value = Value::number(-1);
    store.set(300, 7, outside);  // band 4 holds a cell right of the range
    const CellStore before = store;
    const struct {
        RangeRef range;
        const char* what;
    } cases[] = {
        {{{0, 0}, {639, 2}}, "every band whole but the one with column H"},
        {{{10, 0}, {600, 2}}, "cut first and last bands"},
        {{{64, 1}, {191, 2}}, "whole rows of bands, not every column"},
        {{{0, 0}, {639, 7}}, "every band whole"},
    };
    for (const auto& c : cases) {
        CellStore s = before;
        std::vector<std::pair<CellRef, double>> want;
        for (const StoredCell& cell : before.range_iter(c.range))
            want.emplace_back(CellRef{cell.row, cell.col}, cell.cell.value.as_number());
        const auto taken = s.take_range(c.range);
        std::vector<std::pair<CellRef, double>> got;
        for (const auto& [at, cell] : taken) got.emplace_back(at, cell.value.as_number());
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(s.len(), before.len() - want.size()) << c.what;
        std::size_t left = 0;
        for (const StoredCell& cell : s.range_iter({{0, 0}, {kLastRow, kLastCol}})) {
            EXPECT_FALSE(c.range.contains(CellRef{cell.row, cell.col})) << c.what;
            ++left;
        }
        EXPECT_EQ(left, s.len()) << c.what;
        EXPECT_EQ(before.len(), 640u * 3 + 1);
        EXPECT_EQ(before.get(300, 7)->value.as_number(), -1);
    }
}

TEST(CellStoreTest, WriteCopiesOnlyTheBandWritten) {
    const CellStore original = banded_store(300);  // several pages of bands
    CellStore copy = original;
    EXPECT_EQ(shared_bands(original, copy).size(), 300u);

    copy.set(7 * 64 + 3, 2, num(-7));
    EXPECT_NE(copy.band(7), original.band(7));
    EXPECT_EQ(original.get(7 * 64 + 3, 2)->value.as_number(), 7);
    EXPECT_EQ(copy.get(7 * 64 + 3, 2)->value.as_number(), -7);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t b = 0; b < 300; ++b) {
        if (b != 7) expected.push_back(b);
    }
    EXPECT_EQ(shared_bands(original, copy), expected);

    // A new band in one version leaves every band of the other shared.
    copy.set(5000 * 64, 0, num(1));
    EXPECT_EQ(shared_bands(original, copy), expected);
    EXPECT_EQ(original.band(5000), nullptr);

    // Removing copies only that band; removing its last cell drops it from
    // that version alone.
    copy.remove(9 * 64 + 3, 2);
    expected.erase(std::find(expected.begin(), expected.end(), 9u));
    EXPECT_EQ(shared_bands(original, copy), expected);
    EXPECT_EQ(copy.band(9), nullptr);
    EXPECT_NE(original.band(9), nullptr);
    EXPECT_EQ(original.len(), 302u);
    EXPECT_EQ(copy.len(), 302u);
}

using Bands = std::set<std::uint32_t>;

// A band of one cell holding its number, written into `store` and noted.
void add_band(CellStore& store, Bands& bands, std::uint32_t band) {
    store.set(band * 64, 0, num(band));
    bands.insert(band);
}
void drop_band(CellStore& store, Bands& bands, std::uint32_t band) {
    store.remove(band * 64, 0);
    bands.erase(band);
}

// The versions of a store share the list of their pages' first bands until a
// write changes it in one of them: a page split, a page that starts at
// another band, one that comes or goes leaves the other version's pages as
// they were.
TEST(CellStoreTest, PageChangesInOneVersionLeaveTheOthersPages) {
    // Bands 10, 12, … 608: five pages.
    CellStore built;
    Bands bands;
    for (std::uint32_t b = 10; b < 610; b += 2) add_band(built, bands, b);
    const CellStore original = built;
    struct Case {
        const char* what;
        void (*change)(CellStore&, Bands&);
    };
    const Case cases[] = {
        {"a band inside a full page splits it",
         [](CellStore& s, Bands& b) { add_band(s, b, 141); }},
        {"a band before every page", [](CellStore& s, Bands& b) { add_band(s, b, 0); }},
        {"a page's first band goes", [](CellStore& s, Bands& b) { drop_band(s, b, 138); }},
        {"a page past the last", [](CellStore& s, Bands& b) { add_band(s, b, 5000); }},
        {"the last page goes",
         [](CellStore& s, Bands& b) {
             for (std::uint32_t band = 522; band < 610; band += 2) drop_band(s, b, band);
         }},
        {"a write inside a band", [](CellStore& s, Bands&) { s.set(200 * 64 + 5, 3, num(-1)); }},
    };
    const std::vector<std::uint32_t> numbers(bands.begin(), bands.end());
    for (const Case& c : cases) {
        CellStore copy = original;
        Bands expected = bands;
        c.change(copy, expected);
        EXPECT_EQ(copy.band_numbers(), std::vector<std::uint32_t>(expected.begin(), expected.end()))
            << c.what;
        EXPECT_EQ(original.band_numbers(), numbers) << c.what;
        for (const std::uint32_t b : bands) {
            ASSERT_TRUE(original.get(b * 64, 0)) << c.what << ", band " << b;
            EXPECT_EQ(original.get(b * 64, 0)->value.as_number(), b) << c.what;
        }
        for (const std::uint32_t b : expected) {
            ASSERT_TRUE(copy.get(b * 64, 0)) << c.what << ", band " << b;
            EXPECT_EQ(copy.get(b * 64, 0)->value.as_number(), b) << c.what;
        }
        // Further writes into the copy still leave the original alone.
        add_band(copy, expected, 11);
        EXPECT_EQ(original.band(11), nullptr) << c.what;
        EXPECT_EQ(original.band_numbers(), numbers) << c.what;
    }
}

TEST(CellStoreTest, UpdateWritesIntoAPrivateBand) {
    const CellStore original = banded_store(3);
    CellStore copy = original;
    ASSERT_TRUE(copy.update(64 + 3, 2, [](Cell& cell) {
        cell.value = Value::number(100);
        cell.style = 9;
    }));
    EXPECT_EQ(copy.len(), original.len());
    EXPECT_EQ(original.get(64 + 3, 2)->value.as_number(), 1);
    EXPECT_EQ(original.get(64 + 3, 2)->style, 0u);
    EXPECT_EQ(copy.get(64 + 3, 2)->style, 9u);
    EXPECT_EQ(shared_bands(original, copy), (std::vector<std::uint32_t>{0, 2}));
}

TEST(CellStoreTest, ReadsAndMissesCopyNothing) {
    const CellStore original = banded_store(200);
    CellStore copy = original;
    CellPtr text_cell = original.get(0, 0);
    CellPtr formula_cell = original.get(1, 1);

    // Misses: nothing stored at these positions.
    EXPECT_FALSE(copy.update(5, 5, [](Cell&) {}));
    EXPECT_FALSE(copy.update(64 * 1000, 0, [](Cell&) {}));
    EXPECT_FALSE(copy.remove(64 + 4, 2).has_value());
    copy.set(2 * 64, 9, Cell{});
    EXPECT_TRUE(copy.take_range({{10, 0}, {20, 100}}).empty());
    // Reads of every kind.
    std::size_t seen = 0;
    for (const StoredCell& c : copy.range_iter({{0, 0}, {kLastRow, kLastCol}}))
        seen += c.cell.style + 1;
    for (const RowCell& c : copy.row_range(1, 0, 10)) seen += c.col;
    EXPECT_EQ(seen, 202u + 1u);
    EXPECT_TRUE(copy.extent().has_value());
    EXPECT_TRUE(copy.has_content(0, 0));
    EXPECT_TRUE(copy.column_run_end(3, 2, 3).found);

    EXPECT_EQ(shared_bands(original, copy).size(), 200u);
    // Both versions read the very same cell records.
    EXPECT_EQ(copy.get(0, 0), text_cell);
    EXPECT_EQ(copy.get(1, 1), formula_cell);
    // Shared payloads were never counted again: one cell record holds them.
    EXPECT_EQ(text_cell->value.use_count(), 1u);
    EXPECT_EQ(formula_cell->formula.use_count(), 1u);
}

TEST(CellStoreTest, CopiedBandSharesPayloads) {
    const CellStore original = banded_store(2);
    CellStore copy = original;
    copy.set(5, 5, num(5));  // band 0 is copied
    EXPECT_NE(copy.band(0), original.band(0));
    EXPECT_TRUE(copy.get(0, 0)->value.same_storage(original.get(0, 0)->value));
    EXPECT_TRUE(copy.get(1, 1)->formula.same(original.get(1, 1)->formula));
    EXPECT_EQ(original.get(1, 1)->formula.use_count(), 2u);
}

// The versions of a leaf share its formula handles until a write changes a
// formula or a slot's place: a value written (or a cell rewritten with the
// formula it had) copies the slots alone, while every other write leaves the
// original's formulas as they were.
TEST(CellStoreTest, LeafVersionsShareFormulasUntilOneChanges) {
    // Band 0: a value in column A and a formula in column B on each row.
    CellStore original;
    for (std::uint32_t r = 0; r < 8; ++r) {
        original.set(r, 0, num(r));
        original.set(r, 1, with_formula("=A" + std::to_string(r + 1) + "*2"));
    }
    const auto formula_at = [](const CellStore& s, std::uint32_t r) -> const Formula* {
        const CellPtr cell = s.get(r, 1);
        return cell && cell->formula ? cell->formula.get() : nullptr;
    };
    struct Case {
        const char* what;
        void (*edit)(CellStore&);
        bool shared;
    };
    const Case cases[] = {
        {"a value set", [](CellStore& s) { s.set(3, 0, num(30)); }, true},
        {"a value updated",
         [](CellStore& s) { s.update(3, 0, [](Cell& c) { c.value = Value::number(31); }); }, true},
        {"a formula's value updated",
         [](CellStore& s) { s.update(3, 1, [](Cell& c) { c.value = Value::number(6); }); }, true},
        {"a value written in bulk",
         [](CellStore& s) {
             const Value v = Value::number(32);
             const ValueWrite w{3, 0, &v};
             s.assign_values(std::span(&w, 1));
         },
         true},
        {"a formula set", [](CellStore& s) { s.set(3, 1, with_formula("=A1")); }, false},
        {"a formula cleared", [](CellStore& s) { s.set(3, 1, num(1)); }, false},
        {"a formula updated",
         [](CellStore& s) { s.update(3, 1, [](Cell& c) { c.formula = FormulaPtr(); }); }, false},
        {"a formula set on a value", [](CellStore& s) { s.set(3, 0, with_formula("=B9")); }, false},
        {"a cell inserted", [](CellStore& s) { s.set(3, 2, num(5)); }, false},
        {"a cell removed", [](CellStore& s) { s.remove(3, 0); }, false},
        {"a row taken",
         [](CellStore& s) {
             s.take_range({{3, 0}, {3, 1}});
         },
         false},
    };
    for (const Case& c : cases) {
        CellStore copy = original;
        c.edit(copy);
        testing::expect_leaf_summaries(copy);
        const Band& mine = *copy.band(0);
        const Band& theirs = *original.band(0);
        ASSERT_EQ(mine.leaf_count(), 1u) << c.what;
        EXPECT_EQ(mine.leaf(0).shares_formulas(theirs.leaf(0)), c.shared) << c.what;
        // The original keeps every formula; the copy keeps those the edit
        // left, each the very same record.
        for (std::uint32_t r = 0; r < 8; ++r) {
            ASSERT_NE(formula_at(original, r), nullptr) << c.what << " row " << r;
            EXPECT_EQ(original.get(r, 1)->formula->text(), "A" + std::to_string(r + 1) + "*2")
                << c.what;
            if (r != 3) EXPECT_EQ(formula_at(copy, r), formula_at(original, r)) << c.what;
        }
        EXPECT_EQ(original.get(3, 0)->value.as_number(), 3) << c.what;
        EXPECT_FALSE(original.get(3, 2)) << c.what;
        // A copy that shares the handles holds no reference of its own.
        EXPECT_EQ(original.get(5, 1)->formula.use_count(), c.shared ? 1u : 2u) << c.what;
    }
    // A value written where a formula was dropped keeps the rest apart.
    CellStore copy = original;
    copy.set(3, 1, num(1));
    EXPECT_FALSE(copy.get(3, 1)->formula);
    EXPECT_TRUE(original.get(3, 1)->formula);
}

TEST(CellStoreTest, RandomEditsOnSharedVersions) {
    std::mt19937 rng(20240611);
    std::vector<testing::ModelStore> versions(4);
    for (int round = 0; round < 8; ++round) {
        testing::random_edits(rng, versions, 6000);
        for (const auto& v : versions) testing::expect_holds(v);
    }
}

using NumberedCells = std::map<CellRef, double>;

// Stores at (r, c) a number made of the two, and notes it in `cells`.
void put_cell(CellStore& store, NumberedCells& cells, std::uint32_t r, std::uint32_t c) {
    const double x = r * 100000.0 + c;
    store.set(r, c, num(x));
    cells[{r, c}] = x;
}

// Point reads of stores of many shapes against a plain map: every stored
// cell, its four neighbours and a sweep of each row's columns, so that reads
// fall on the first and last cell of leaves, of rows and of bands, into gaps
// between columns and past the ends.
TEST(CellStoreTest, PointReadsMatchAMapOnManyShapes) {
    using Cells = NumberedCells;
    struct Shape {
        const char* name;
        void (*build)(CellStore&, Cells&);
    };
    const Shape shapes[] = {
        {"grid in row order, leaves ending mid-row",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t r = 0; r < 200; ++r)
                 for (std::uint32_t c = 0; c < 12; ++c) put_cell(s, m, r, c);
         }},
        {"grid in column order, half-full leaves",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t c = 0; c < 12; ++c)
                 for (std::uint32_t r = 0; r < 200; ++r) put_cell(s, m, r, c);
         }},
        {"rows wider than a leaf",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t r = 60; r < 68; ++r)
                 for (std::uint32_t c = 0; c < 700; ++c) put_cell(s, m, r, c);
         }},
        {"columns with gaps, differing by row",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t r = 0; r < 150; ++r)
                 for (std::uint32_t c = r % 3; c < 90; c += 2 + r % 4) put_cell(s, m, r, c);
         }},
        {"a band with more leaves than are passed in a line",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t r = 0; r < 64; ++r)
                 for (std::uint32_t c = 0; c < 60; ++c) put_cell(s, m, r, c * 7);
         }},
        {"far columns and rows, one cell per band",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t b = 0; b < 300; b += 7) put_cell(s, m, b * 64 + b % 64, b * 800);
             put_cell(s, m, 5, Band::kColumnLimit - 1);
             put_cell(s, m, 5, Band::kColumnLimit - 3);
             put_cell(s, m, UINT32_MAX, 0);
             put_cell(s, m, UINT32_MAX, Band::kColumnLimit - 1);
         }},
        {"grid after deletions of cells, whole rows and whole leaves",
         [](CellStore& s, Cells& m) {
             for (std::uint32_t r = 0; r < 130; ++r)
                 for (std::uint32_t c = 0; c < 20; ++c) put_cell(s, m, r, c);
             for (std::uint32_t r = 0; r < 130; ++r) {
                 for (std::uint32_t c = 0; c < 20; ++c) {
                     const bool gone = c % 3 == 1 || r % 5 == 2 || (r >= 20 && r < 40);
                     if (gone) {
                         s.remove(r, c);
                         m.erase({r, c});
                     }
                 }
             }
         }},
    };
    for (const Shape& shape : shapes) {
        CellStore store;
        Cells cells;
        shape.build(store, cells);
        const auto expect_read = [&](std::uint32_t r, std::uint32_t c) {
            CellPtr got = store.get(r, c);
            const auto it = cells.find({r, c});
            ASSERT_EQ(got != nullptr, it != cells.end()) << shape.name << " at " << r << "," << c;
            if (got) {
                EXPECT_EQ(got->value.as_number(), it->second)
                    << shape.name << " at " << r << "," << c;
            }
        };
        std::uint32_t max_col = 0;
        std::set<std::uint32_t> rows;
        for (const auto& [at, x] : cells) {
            // Coordinates wrap at the ends, which reads far outside the cells.
            expect_read(at.row, at.col);
            expect_read(at.row, at.col + 1);
            expect_read(at.row, at.col - 1);
            expect_read(at.row + 1, at.col);
            expect_read(at.row - 1, at.col);
            max_col = std::max(max_col, at.col);
            rows.insert(at.row);
        }
        if (max_col <= 1000) {
            for (const std::uint32_t r : rows)
                for (std::uint32_t c = 0; c <= max_col + 1; ++c) expect_read(r, c);
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// -- Bulk value writes ---------------------------------------------------------

// A band wide enough to need several leaves (rows 0-9, columns 0-99), a
// formula cell with a style, and single cells in bands 3 and 7.
CellStore wide_store() {
    CellStore store;
    for (std::uint32_t r = 0; r < 10; ++r)
        for (std::uint32_t c = 0; c < 100; ++c) store.set(r, c, num(r * 100 + c));
    Cell formula = with_formula("=1+1", Value::number(0));
    formula.style = 4;
    store.set(20, 5, std::move(formula));
    store.set(3 * 64, 0, num(3));
    store.set(7 * 64, 0, num(7));
    return store;
}

TEST(CellStoreTest, AssignValuesWritesOnlyWhatDiffers) {
    const CellStore original = wide_store();
    CellStore copy = original;
    const Value two = Value::number(2);
    const Value same7 = Value::number(7);
    const Value changed = Value::number(-1);
    const Value word = Value::text_from_str("x");
    const std::vector<ValueWrite> writes{
        {0, 99, &changed},      // end of the first row
        {1, 0, &word},          // start of the next
        {5, 200, &changed},     // no cell there: skipped
        {9, 99, &changed},      // last cell of the wide block, in a later leaf
        {20, 5, &two},          // the formula cell keeps formula and style
        {3 * 64, 0, &changed},  // band 3
        {7 * 64, 0, &same7},    // band 7: equal already
        {9 * 64, 0, &changed},  // band 9 does not exist
    };
    EXPECT_EQ(copy.first_change(writes), 0u);
    EXPECT_EQ(copy.assign_values(writes), 5u);

    EXPECT_EQ(copy.get(0, 99)->value.as_number(), -1);
    EXPECT_EQ(copy.get(1, 0)->value.as_text(), "x");
    EXPECT_EQ(copy.get(9, 99)->value.as_number(), -1);
    EXPECT_EQ(copy.get(9, 98)->value.as_number(), 998);
    EXPECT_EQ(copy.get(20, 5)->value.as_number(), 2);
    EXPECT_TRUE(copy.get(20, 5)->formula.same(original.get(20, 5)->formula));
    EXPECT_EQ(copy.get(20, 5)->style, 4u);
    EXPECT_EQ(copy.get(3 * 64, 0)->value.as_number(), -1);
    EXPECT_EQ(copy.get(5, 200), nullptr);
    EXPECT_EQ(copy.get(9 * 64, 0), nullptr);
    EXPECT_EQ(copy.len(), original.len());
    // The original is untouched, and the band with nothing to change stays
    // shared.
    EXPECT_EQ(original.get(0, 99)->value.as_number(), 99);
    EXPECT_EQ(original.get(20, 5)->value.as_number(), 0);
    EXPECT_EQ(shared_bands(original, copy), (std::vector<std::uint32_t>{7}));
    // Leaves of the wide band that no write reached stay shared too.
    const Band& mine = *copy.band(0);
    std::uint32_t shared_leaves = 0;
    for (std::uint32_t l = 0; l < mine.leaf_count(); ++l)
        shared_leaves += mine.shares_leaf(l, *original.band(0));
    EXPECT_GE(mine.leaf_count(), 4u);
    EXPECT_EQ(shared_leaves, mine.leaf_count() - 2);
}

TEST(CellStoreTest, AssignValuesWithNothingToChangeTouchesNothing) {
    const CellStore original = wide_store();
    CellStore copy = original;
    const Value v0 = Value::number(0);
    const Value v3 = Value::number(3);
    const Value v5 = Value::number(5);
    const std::vector<ValueWrite> equal{
        {0, 0, &v0}, {0, 5, &v5}, {3 * 64, 0, &v3}, {4 * 64, 0, &v5}};
    EXPECT_EQ(copy.first_change(equal), equal.size());
    EXPECT_EQ(copy.assign_values(equal), 0u);
    EXPECT_EQ(copy.assign_values({}), 0u);
    EXPECT_EQ(shared_bands(original, copy).size(), original.band_numbers().size());

    // first_change points at the first write of the first band that changes.
    const Value v9 = Value::number(9);
    const std::vector<ValueWrite> later{
        {0, 0, &v0}, {3 * 64, 0, &v3}, {7 * 64, 0, &v3}, {7 * 64, 0 + 1, &v9}};
    EXPECT_EQ(copy.first_change(later), 2u);

    // A NaN is stored as #NUM!, so writing it again over that changes
    // nothing and copies nothing (before, NaN differed from itself and every
    // write of it copied the band).
    const Value nan = Value::number(std::numeric_limits<double>::quiet_NaN());
    copy.set(3 * 64, 0, Cell{nan, {}, 0});
    const CellStore before = copy;
    const std::vector<ValueWrite> again{{3 * 64, 0, &nan}};
    EXPECT_EQ(copy.first_change(again), again.size());
    EXPECT_EQ(copy.assign_values(again), 0u);
    EXPECT_EQ(copy.band(3), before.band(3));
}

TEST(CellStoreTest, NonFiniteNumbersAreStoredAsNumError) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Value nan = Value::number(std::numeric_limits<double>::quiet_NaN());
    const Value inf = Value::number(kInf);
    const Value minus_inf = Value::number(-kInf);
    const Value with_nan = Value::from_array(Array::row_of({Value::number(1), nan}));
    const Value one = Value::number(1);
    const auto is_num_error = [](CellPtr c) {
        return c != nullptr && c->value.is_error() && c->value.as_error() == ErrorKind::Num;
    };

    // One cell at a time: a value, a formula result, an array.
    CellStore store;
    store.set(0, 0, Cell{nan, {}, 0});
    store.set(0, 1, with_formula("=B1", inf));
    store.set(0, 2, Cell{minus_inf, {}, 3});
    store.set(0, 3, Cell{with_nan, {}, 0});
    EXPECT_TRUE(is_num_error(store.get(0, 0)));
    EXPECT_TRUE(is_num_error(store.get(0, 1)));
    EXPECT_TRUE(store.get(0, 1)->has_formula());
    EXPECT_TRUE(is_num_error(store.get(0, 2)));
    EXPECT_EQ(store.get(0, 2)->style, 3u);
    ASSERT_TRUE(store.get(0, 3)->value.is_array());
    const Array& stored = store.get(0, 3)->value.as_array();
    EXPECT_EQ(stored.at(0, 0).as_number(), 1);
    EXPECT_TRUE(stored.at(0, 1).is_error());

    // In bulk, beside finite writes in the same batch and band.
    for (std::uint32_t c = 0; c < 4; ++c) store.set(1, c, num(0));
    const std::vector<ValueWrite> writes{
        {1, 0, &one}, {1, 1, &nan}, {1, 2, &one}, {1, 3, &minus_inf}};
    EXPECT_EQ(store.assign_values(writes), 4u);
    EXPECT_EQ(store.get(1, 0)->value.as_number(), 1);
    EXPECT_TRUE(is_num_error(store.get(1, 1)));
    EXPECT_EQ(store.get(1, 2)->value.as_number(), 1);
    EXPECT_TRUE(is_num_error(store.get(1, 3)));
    // The caller's values are left as they were.
    EXPECT_TRUE(std::isnan(nan.as_number()));
}

TEST(CellStoreTest, AssignValuesMatchesOneWriteAtATime) {
    // Random stores and random sorted writes (some at empty positions, some
    // equal to what is stored) against an update per differing cell. The first
    // writes go into a copy whose leaves are all shared (copied with their
    // new values), the second into leaves the first made private (written in
    // place) beside ones still shared.
    std::mt19937 rng(77);
    std::vector<Value> values;
    for (int v = 0; v < 4; ++v) values.push_back(Value::number(v));
    for (int round = 0; round < 20; ++round) {
        CellStore base;
        const std::uint32_t rows = 40 + rng() % 400;
        const std::uint32_t cols = 1 + rng() % 300;
        for (int i = 0; i < 3000; ++i) base.set(rng() % rows, rng() % cols, num(rng() % 4));
        CellStore bulk = base;
        CellStore one = base;
        for (int pass = 0; pass < 2; ++pass) {
            // The leaves of bulk that base does not share.
            std::vector<const Band::Leaf*> private_leaves;
            for (std::uint32_t n : bulk.band_numbers()) {
                const Band& b = *bulk.band(n);
                for (std::uint32_t l = 0; l < b.leaf_count(); ++l)
                    if (!base.band(n) || !b.shares_leaf(l, *base.band(n)))
                        private_leaves.push_back(&b.leaf(l));
            }
            std::vector<ValueWrite> writes;
            for (std::uint32_t r = 0; r < rows; ++r)
                for (std::uint32_t c = 0; c < cols; ++c)
                    if (rng() % 3 == 0) writes.push_back({r, c, &values[rng() % 4]});
            std::uint64_t expected = 0;
            for (const ValueWrite& w : writes) {
                CellPtr cell = one.get(w.row, w.col);
                if (cell == nullptr || cell->value.eq(*w.value)) continue;
                one.update(w.row, w.col, [&](Cell& c) { c.value = *w.value; });
                ++expected;
            }
            ASSERT_EQ(bulk.assign_values(writes), expected);
            EXPECT_EQ(CellStore::diff(bulk, one), std::vector<CellRef>{});
            if (pass == 0) {
                // The version written into keeps its values.
                EXPECT_EQ(CellStore::diff(base, bulk).size(), expected);
                for (std::uint32_t n : base.band_numbers())
                    EXPECT_EQ(bulk.band(n) == base.band(n), one.band(n) == base.band(n))
                        << "band " << n;
            }
            // Private leaves are written in place, never copied.
            std::size_t kept = 0;
            for (std::uint32_t n : bulk.band_numbers()) {
                const Band& b = *bulk.band(n);
                for (std::uint32_t l = 0; l < b.leaf_count(); ++l)
                    kept += std::find(private_leaves.begin(), private_leaves.end(), &b.leaf(l)) !=
                            private_leaves.end();
            }
            EXPECT_EQ(kept, private_leaves.size());
        }
    }
}

TEST(CellStoreTest, HugeStoresAndFormulasAreFreedWithoutDeepRecursion) {
    calvix::testing::run_on_small_stack([] {
        std::string chain = "=1";
        while (chain.size() + 2 < 8000) chain += "+1";
        CellStore store;
        for (std::uint32_t r = 0; r < 100000; ++r) store.set(r * 7, r % 50, num(r));
        store.set(3, 3, with_formula(chain));
        EXPECT_GT(store.get(3, 3)->formula->parsed_tree()->node_count(), 7000u);
        CellStore copy = store;
        copy.set(10, 10, num(1));
        store = CellStore();
    });
}

// The runs of a rectangle hold exactly the cells range_iter meets, in the
// same order, and a run never crosses a cell outside the rectangle.
TEST(CellStoreTest, RunsHoldTheCellsOfTheWalkInItsOrder) {
    CellStore store;
    // Three filled columns over several bands, rows wide enough to need
    // several leaves per band, gaps, and a lone cell far down.
    for (std::uint32_t r = 0; r < 300; ++r) {
        if (r % 17 == 5) continue;
        for (std::uint32_t c : {0u, 1u, 4u}) store.set(r, c, num(r * 10 + c));
        if (r < 64) {
            for (std::uint32_t c = 10; c < 20; ++c) store.set(r, c, num(c));
        }
    }
    store.set(kLastRow, 1, num(-1));
    const RangeRef ranges[] = {
        {{0, 0}, {kLastRow, 0}},    // one column of several
        {{0, 0}, {kLastRow, 1}},    // two adjacent columns
        {{3, 1}, {250, 4}},         // a block starting and ending inside bands
        {{0, 2}, {kLastRow, 3}},    // only empty columns
        {{63, 0}, {64, kLastCol}},  // across a band boundary, whole rows
        {{0, 12}, {40, 15}},        // inside the wide rows
        {{kLastRow, 0}, {kLastRow, kLastCol}},
    };
    for (const RangeRef& range : ranges) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> runs;
        std::size_t run_count = 0;
        store.for_each_run(range, [&](const CellRun& run) {
            EXPECT_GE(run.size(), 1u);
            ++run_count;
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                EXPECT_TRUE(range.contains(CellRef{run.row(i), run.col(i)}));
                runs.emplace_back(run.row(i), run.col(i), run.cell(i).value.as_number());
            }
        });
        EXPECT_EQ(runs, walk(store, range)) << range.start.row << "," << range.start.col;
        EXPECT_LE(run_count, runs.size());
    }
    // A single filled column comes in runs of whole leaves, not cell by cell.
    std::size_t runs_of_column = 0;
    CellStore column;
    for (std::uint32_t r = 0; r < 1000; ++r) column.set(r, 0, num(r));
    column.for_each_run({{0, 0}, {kLastRow, 0}}, [&](const CellRun&) { ++runs_of_column; });
    EXPECT_LE(runs_of_column, 1000u / 64 + 1);
}

// The row runs against the cell walk, on stores of every shape a leaf can
// take: filled tables of several widths written in order, backwards and with
// holes punched after (so leaves are dense, dense but starting or ending
// mid-row, or not dense), and random edits over dense and sparse areas.
TEST(CellStoreTest, RowRunsHoldWhatTheCellWalkMeets) {
    std::mt19937 rng(4242);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    std::vector<CellStore> stores;
    for (const std::uint32_t width : {1u, 3u, 5u, 7u, 40u, 300u}) {
        CellStore forward;
        CellStore backward;
        const std::uint32_t rows = std::min(700u, 60'000u / width);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < width; ++c) forward.set(r + 2, c + 1, num(r * 1000 + c));
        for (std::uint32_t r = rows; r-- > 0;)
            for (std::uint32_t c = width; c-- > 0;) backward.set(r, c + 3, num(r * 1000 + c));
        stores.push_back(forward);
        stores.push_back(backward);
        for (int i = 0; i < 40; ++i) (void)forward.remove(pick(rows) + 2, pick(width) + 1);
        stores.push_back(std::move(forward));
    }
    std::vector<testing::ModelStore> versions(2);
    testing::random_edits(rng, versions, 6000);
    for (testing::ModelStore& v : versions) stores.push_back(std::move(v.store));

    auto runs_of = [](const CellStore& store, const RangeRef& range) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, CellPtr>> seen;
        store.for_each_row_run(range, [&](const CellRun& run) {
            EXPECT_GE(run.size(), 1u);
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                EXPECT_EQ(run.row(i), run.row(0)) << "a run keeps to one row";
                seen.emplace_back(run.row(i), run.col(i), run.ptr(i));
            }
        });
        return seen;
    };
    auto walk_of = [](const CellStore& store, const RangeRef& range) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, CellPtr>> seen;
        for (const StoredCell& c : store.range_iter(range))
            seen.emplace_back(c.row, c.col, CellPtr(c.cell));
        return seen;
    };
    // Edges of leaves and bands: a row or column chosen near a stored cell's,
    // or anywhere, or the grid's ends.
    auto coordinate = [&](std::uint32_t near, std::uint32_t last) -> std::uint32_t {
        switch (pick(4)) {
            case 0:
                return std::min(last, near);
            case 1:
                return std::min(last, near + pick(3));
            case 2:
                return near > 2 ? near - pick(3) : 0;
            default:
                return pick(2) ? pick(std::min(last, 20'000u) + 1) : last;
        }
    };
    for (const CellStore& store : stores) {
        std::vector<CellRef> cells;
        for (const StoredCell& c : store.range_iter({{0, 0}, {kLastRow, kLastCol}}))
            cells.push_back({c.row, c.col});
        ASSERT_FALSE(cells.empty());
        for (int i = 0; i < 300; ++i) {
            const CellRef a = cells[pick(static_cast<std::uint32_t>(cells.size()))];
            const CellRef b = cells[pick(static_cast<std::uint32_t>(cells.size()))];
            RangeRef range{{coordinate(std::min(a.row, b.row), kLastRow),
                            coordinate(std::min(a.col, b.col), kLastCol)},
                           {coordinate(std::max(a.row, b.row), kLastRow),
                            coordinate(std::max(a.col, b.col), kLastCol)}};
            if (pick(8) == 0) range = {{0, range.start.col}, {kLastRow, range.start.col}};
            if (range.start.row > range.end.row || range.start.col > range.end.col) {
                // An inverted rectangle holds nothing.
                EXPECT_TRUE(runs_of(store, range).empty());
                continue;
            }
            ASSERT_EQ(runs_of(store, range), walk_of(store, range))
                << range.start.row << "," << range.start.col << " to " << range.end.row << ","
                << range.end.col;
            // A visitor that answers false is handed nothing more.
            std::size_t total = 0;
            store.for_each_row_run(range, [&](const CellRun&) { ++total; });
            const std::size_t stop = 1 + pick(3);
            std::size_t handed = 0;
            store.for_each_row_run(range, [&](const CellRun&) { return ++handed < stop; });
            EXPECT_EQ(handed, std::min(stop, total));
        }
    }
}

}  // namespace
}  // namespace calvix::model
