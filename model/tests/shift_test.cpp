// model/tests/shift_test.cpp — moving cells for inserted and deleted rows,
// columns and cells: where cells land, which are dropped at the grid's edges,
// and which bands are left shared.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "cell_store_fixture.h"
#include "core/limits.h"
#include "model/cells/band.h"
#include "model/cells/cell_store.h"

namespace calvix::model {
namespace {

using testing::num;
using testing::shared_bands;
using testing::with_formula;

// The numbers stored, by position.
std::map<CellRef, double> numbers(const CellStore& store) {
    // Keyed by position, so stores compare equal whatever order their cells were set in. The
    // range's far corner lies beyond the grid to take in everything. Each cell is read as a
    // number, so this suits only stores that hold numbers.
    std::map<CellRef, double> out;
    for (const StoredCell& c : store.range_iter({{0, 0}, {UINT32_MAX, UINT32_MAX}})) {
        out[{c.row, c.col}] = c.cell.value.as_number();
    }
    return out;
}

TEST(ShiftTest, RowsMoveFromTheGivenRow) {
    CellStore store;
    store.set(4, 0, num(4));
    store.set(5, 0, num(5));
    store.set(6, 0, num(6));
    // Rows 5 and 6 move to 8 and 9, while row 4 lies above the starting row and stays.
    store.shift_rows(5, 3);
    EXPECT_EQ(numbers(store), (std::map<CellRef, double>{{{4, 0}, 4}, {{8, 0}, 5}, {{9, 0}, 6}}));
    EXPECT_EQ(store.len(), 3u);
    // Every row moves up by 4: 4 to 0, 8 to 4 and 9 to 5. The smallest lands exactly on row 0, so
    // nothing is dropped.
    store.shift_rows(0, -4);
    EXPECT_EQ(numbers(store), (std::map<CellRef, double>{{{0, 0}, 4}, {{4, 0}, 5}, {{5, 0}, 6}}));
}

TEST(ShiftTest, CellsPushedOffTheGridAreDropped) {
    struct Case {
        const char* name;
        CellRef at;
        std::function<void(CellStore&)> shift;
    };
    // Each shift sends the cell at `at` outside the grid: column 4 moved by -10 would be -6, and
    // row 2 moved by -3 would be -1. The last two use the ends of the int64_t range, where adding
    // the delta to an index, or negating it, can overflow if done without care.
    const Case cases[] = {
        {"last row down", {kLastRow, 0}, [](CellStore& s) { s.shift_rows(0, 1); }},
        {"last column right", {0, kLastCol}, [](CellStore& s) { s.shift_columns(kLastCol, 1); }},
        {"column 4 left by 10", {0, 4}, [](CellStore& s) { s.shift_columns(4, -10); }},
        {"row 2 up by 3", {2, 7}, [](CellStore& s) { s.shift_rows(1, -3); }},
        {"block down past the grid",
         {kLastRow - 1, 3},
         [](CellStore& s) { s.shift_rows_in_columns(3, 3, 0, 2); }},
        {"row 3 right by a whole grid",
         {3, 0},
         [](CellStore& s) { s.shift_columns_in_rows(3, 3, 0, kMaxCols); }},
        {"huge delta", {9, 9}, [](CellStore& s) { s.shift_rows(0, INT64_MAX); }},
        {"huge negative delta", {9, 9}, [](CellStore& s) { s.shift_columns(0, INT64_MIN); }},
    };
    for (const Case& c : cases) {
        CellStore store;
        store.set(c.at.row, c.at.col, num(1));
        store.set(100, 100, num(2));  // never moves in these cases: it stays or is dropped
        const std::uint64_t before = store.len();
        c.shift(store);
        EXPECT_EQ(store.get(c.at.row, c.at.col), nullptr) << c.name;
        // An upper bound and not an exact count, because the huge deltas push the second cell off
        // the grid as well.
        EXPECT_LE(store.len(), before - 1) << c.name;
        // The whole store is walked because a dropped cell must not turn up anywhere, for instance
        // wrapped round to the opposite edge; looking only at its old position would miss that.
        for (const StoredCell& cell : store.range_iter({{0, 0}, {UINT32_MAX, UINT32_MAX}})) {
            EXPECT_NE(cell.cell.value.as_number(), 1) << c.name;
        }
    }
}

TEST(ShiftTest, MovedCellReplacesOneThatStayed) {
    CellStore store;
    store.set(0, 1, num(1));
    store.set(0, 3, num(3));
    // Only column 3 moves, to column 1, where a cell left of the starting column has stayed. The
    // moved cell wins and the count falls from 2 to 1, so a replaced cell must be taken off the
    // count.
    store.shift_columns(3, -2);
    EXPECT_EQ(numbers(store), (std::map<CellRef, double>{{{0, 1}, 3}}));
    EXPECT_EQ(store.len(), 1u);
}

TEST(ShiftTest, MovingCellsNeverOverwriteEachOther) {
    CellStore store;
    // Ten adjacent rows, so nearly every cell's target is a position that another moving cell is
    // about to leave. Moving them one at a time in the wrong order would carry one value over all
    // the rest.
    for (std::uint32_t r = 0; r < 10; ++r) store.set(r, 0, num(r));
    CellStore down = store;
    down.shift_rows(0, 1);
    CellStore up = store;
    // Row 0 stays and is replaced by row 1, so nine cells remain, holding 1 to 9 in rows 0 to 8.
    up.shift_rows(1, -1);
    std::map<CellRef, double> expected_down;
    std::map<CellRef, double> expected_up;
    for (std::uint32_t r = 0; r < 10; ++r) {
        expected_down[{r + 1, 0}] = r;
        if (r > 0) expected_up[{r - 1, 0}] = r;
    }
    EXPECT_EQ(numbers(down), expected_down);
    EXPECT_EQ(numbers(up), expected_up);
}

TEST(ShiftTest, BlockOfColumnsMovesDown) {
    CellStore store;
    // Row 9 lies just above the block, row 10 is its first row, and row 200 lies in a later band,
    // which shows that the move reaches on down the columns.
    for (std::uint32_t c = 0; c < 8; ++c) {
        store.set(9, c, num(c));
        store.set(10, c, num(100 + c));
        store.set(200, c, num(200 + c));
    }
    // Columns 2 to 5 move down by one from row 10 on. Row 10 goes to 11 and row 200 to 201; the
    // other columns and row 9 keep their places.
    store.shift_rows_in_columns(5, 2, 10, 1);  // columns in either order
    for (std::uint32_t c = 0; c < 8; ++c) {
        const bool moved = c >= 2 && c <= 5;
        EXPECT_EQ(store.get(9, c)->value.as_number(), c);
        EXPECT_EQ(store.get(moved ? 11 : 10, c)->value.as_number(), 100 + c);
        EXPECT_EQ(store.get(moved ? 201 : 200, c)->value.as_number(), 200 + c);
        EXPECT_EQ(store.get(10, c) != nullptr, !moved);
    }
    // All 8 * 3 cells survive, since no moved cell lands on another.
    EXPECT_EQ(store.len(), 24u);
}

TEST(ShiftTest, BlockOfRowsMovesLeft) {
    CellStore store;
    for (std::uint32_t r = 0; r < 6; ++r) {
        store.set(r, 1, num(r * 10 + 1));
        store.set(r, 4, num(r * 10 + 4));
    }
    // In rows 2 to 4 the cell in column 4 lands on column 1 and replaces the one there, which lies
    // left of the moved part. In row 2, for example, column 1 then holds 24 instead of 21.
    store.shift_columns_in_rows(4, 2, 3, -3);  // rows 2 to 4, from column 3 on
    for (std::uint32_t r = 0; r < 6; ++r) {
        const bool moved = r >= 2 && r <= 4;
        EXPECT_EQ(store.get(r, 1)->value.as_number(), moved ? r * 10 + 4 : r * 10 + 1) << r;
        EXPECT_EQ(store.get(r, 4) != nullptr, !moved) << r;
    }
    // Twelve cells were set and three of them were replaced.
    EXPECT_EQ(store.len(), 9u);
}

TEST(ShiftTest, AtOnePastTheLastRowMeansTheLastRowAlone) {
    CellStore store;
    store.set(kLastRow - 1, 0, num(1));
    store.set(kLastRow, 0, num(2));
    // The starting row kMaxRows is taken as kLastRow, so the 2 moves up one row and replaces the
    // 1. If the call did nothing, both cells would still be there.
    store.shift_rows_in_columns(0, 0, kMaxRows, -1);
    EXPECT_EQ(numbers(store), (std::map<CellRef, double>{{{kLastRow - 1, 0}, 2}}));
}

TEST(ShiftTest, MovedFormulaKeepsItsRecord) {
    CellStore store;
    store.set(3, 3, with_formula("=A1+B2", Value::number(5)));
    // The handle is taken before the shifts, so that the moved cell can be compared with the
    // original formula object.
    const FormulaPtr formula = store.get(3, 3)->formula;
    // Row 3 goes to 73, from band 0 into band 1, so the cell is handed over between bands and not
    // just renumbered within one.
    store.shift_rows(0, 70);
    store.shift_columns(0, 2);
    CellPtr moved = store.get(73, 5);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->formula.same(formula));
    // The text still names A1 and B2: shifting the store moves cells and does not rewrite the
    // references in their formulas.
    EXPECT_EQ(moved->formula->text(), "A1+B2");
    EXPECT_EQ(moved->value.as_number(), 5);
}

TEST(ShiftTest, BandsWithoutMovingCellsStayShared) {
    CellStore store;
    // One cell in each of ten bands, in column 1 except for band 3, whose cell is in column 60.
    // This lets a column shift touch a single band.
    for (std::uint32_t b = 0; b < 10; ++b) store.set(b * 64, b == 3 ? 60 : 1, num(b));
    const CellStore before = store;

    store.shift_rows(20 * 64, 5);  // beyond every stored row
    EXPECT_EQ(shared_bands(before, store).size(), 10u);
    store.shift_columns(50, 1);  // only band 3 holds a cell at column 50 or beyond
    EXPECT_EQ(shared_bands(before, store), (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    // From row 448 on, columns 0 to 5 move down, which touches bands 7, 8 and 9. The comparison is
    // still with the first state, so band 3 stays missing from the list as well.
    store.shift_rows_in_columns(0, 5, 7 * 64, 1);
    EXPECT_EQ(shared_bands(before, store), (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6}));
}

// Moving a block of columns against the same move done on a plain map: the
// block lands at `to`, the columns it passes close up, the rest stay.
TEST(ShiftTest, MovedColumnsTradePlacesWithTheColumnsTheyPass) {
    struct Case {
        const char* name;
        // `to` is where the block's first column ends up after the move, not the column it is
        // inserted before.
        std::uint32_t first, count, to;
    };
    const Case cases[] = {
        {"two right past six", 1, 2, 7},
        {"three left to the first", 5, 3, 0},
        {"one right by one", 0, 1, 1},
        {"to the last columns", 2, 2, kMaxCols - 2},
        {"from the last column", kLastCol, 1, 3},
    };
    for (const Case& c : cases) {
        // The expected new place of one column. With first 1, count 2 and to 7, columns 1 and 2 go
        // to 7 and 8, columns 3 to 8 close up to 1 to 6, and columns 0 and 9 stay. A move to the
        // left is the mirror image.
        const auto moved_to = [&](std::uint32_t col) {
            const bool right = c.to > c.first;
            if (col >= c.first && col < c.first + c.count) return col - c.first + c.to;
            if (right && col >= c.first + c.count && col < c.to + c.count) return col - c.count;
            if (!right && col >= c.to && col < c.first) return col + c.count;
            return col;
        };
        // The generator is seeded afresh for each case, so all cases start from the same cells.
        std::mt19937 rng(5);
        CellStore store;
        std::map<CellRef, double> expected;
        const std::uint32_t cols[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40, kLastCol - 2, kLastCol};
        for (std::uint32_t r = 0; r < 300; ++r) {
            for (const std::uint32_t col : cols) {
                // About a third of the positions stay empty, so rows have gaps and columns trade
                // places with missing cells too.
                if (rng() % 3 == 0) continue;
                // The value is built from the original row and column, so a mismatch shows where a
                // misplaced cell came from.
                const double v = r * 100000.0 + col;
                store.set(r, col, num(v));
                expected[{r, moved_to(col)}] = v;
            }
        }
        store.set(1000, 50, num(-1));  // alone in its band
        expected[{1000, moved_to(50)}] = -1;
        const CellStore before = store;
        store.move_columns(c.first, c.count, c.to);
        EXPECT_EQ(numbers(store), expected) << c.name;
        EXPECT_EQ(store.len(), expected.size()) << c.name;
        // Where the move passes column 50 by, as in the first three cases, the band holding only
        // that cell must remain the very same object. The two cases that reach the last column do
        // move it.
        if (moved_to(50) == 50) EXPECT_EQ(store.band(1000 / 64), before.band(1000 / 64)) << c.name;
    }
}

// Each shift on random stores against the same shift done on a plain map.
TEST(ShiftTest, RandomShiftsMatchAPlainMap) {
    // A fixed seed makes the random edits repeat on every run. Each ModelStore pairs a store with
    // a plain map, `cells`, that states what the store should hold.
    std::mt19937 rng(77);
    std::vector<testing::ModelStore> versions(2);
    testing::random_edits(rng, versions, 20000);
    struct Shift {
        bool rows;  // moves rows (else columns)
        // An end of UINT32_MAX across the direction of the move marks a shift of whole rows or
        // columns; a bounded end selects the block functions below.
        RangeRef block;
        std::int64_t delta;
    };
    const Shift shifts[] = {
        {true, {{70, 0}, {UINT32_MAX, UINT32_MAX}}, 3},
        {true, {{20, 0}, {UINT32_MAX, UINT32_MAX}}, -65},
        {false, {{0, 7}, {UINT32_MAX, UINT32_MAX}}, 130},
        {false, {{0, 150}, {UINT32_MAX, UINT32_MAX}}, -149},
        {true, {{50, 3}, {kLastRow, 250}}, 64},
        {false, {{10, 40}, {100, kLastCol}}, -39},
        {true, {{0, 0}, {kLastRow, 299}}, -1},
        {true, {{0, 0}, {UINT32_MAX, UINT32_MAX}}, 1},
        {false, {{0, 0}, {UINT32_MAX, UINT32_MAX}}, -1},
        {true, {{300, 0}, {UINT32_MAX, UINT32_MAX}}, -200},
    };
    // The shifts build on one another: each one starts from the cells the previous one left in
    // both versions.
    for (const Shift& s : shifts) {
        for (testing::ModelStore& v : versions) {
            if (s.rows && s.block.start.col == 0 && s.block.end.col == UINT32_MAX) {
                v.store.shift_rows(s.block.start.row, s.delta);
            } else if (!s.rows && s.block.start.row == 0 && s.block.end.row == UINT32_MAX) {
                v.store.shift_columns(s.block.start.col, s.delta);
            } else if (s.rows) {
                // The end column is passed before the start column on purpose, as the two may come
                // in either order; the row variant below does the same.
                v.store.shift_rows_in_columns(s.block.end.col, s.block.start.col, s.block.start.row,
                                              s.delta);
            } else {
                v.store.shift_columns_in_rows(s.block.end.row, s.block.start.row, s.block.start.col,
                                              s.delta);
            }
            // The model first lifts out every moving cell and then puts them down. Moving them one
            // by one could overwrite a cell still waiting to move, or move the same cell twice.
            std::vector<std::pair<CellRef, Cell>> moving;
            for (auto it = v.cells.begin(); it != v.cells.end();) {
                const CellRef at = it->first;
                if (at.row >= s.block.start.row && at.row <= s.block.end.row &&
                    at.col >= s.block.start.col && at.col <= s.block.end.col) {
                    moving.emplace_back(at, it->second);
                    // erase returns the next iterator; the erased one is no longer valid and must
                    // not be advanced.
                    it = v.cells.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& [at, cell] : moving) {
                // The sum is signed and 64 bits wide so that a place before the grid shows as
                // negative: row 20 moved by -65 gives -45, which the next line drops.
                const std::int64_t moved = std::int64_t(s.rows ? at.row : at.col) + s.delta;
                if (moved < 0 || moved > (s.rows ? kLastRow : kLastCol)) continue;
                const CellRef to = s.rows ? CellRef{std::uint32_t(moved), at.col}
                                          : CellRef{at.row, std::uint32_t(moved)};
                // Assignment replaces a cell that stayed at the target, the same rule as the
                // store's, where the moved cell wins.
                v.cells[to] = cell;
            }
            testing::expect_holds(v);
        }
    }
}

// Rows inserted and deleted at random places (band edges among them) in
// stores whose bands are shared with an older version, against the same edit
// on a plain map; the older version must keep its cells.
TEST(ShiftTest, RandomRowInsertsAndDeletesMatchAPlainMap) {
    std::mt19937 rng(2024);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    std::vector<testing::ModelStore> versions(2);
    // A block of full bands of several leaves each, held by both versions.
    for (std::uint32_t r = 1000; r < 1400; ++r) {
        for (std::uint32_t c = 0; c < 9; ++c) {
            if ((r + c) % 5 == 0) continue;
            // Column 4 holds formulas and the others numbers, so the copied rows carry both kinds
            // of cell.
            Cell cell = c == 4 ? testing::with_formula("=A1", Value::number(r)) : num(r * 10 + c);
            versions[0].cells[{r, c}] = cell;
            versions[0].store.set(r, c, std::move(cell));
        }
    }
    // Copying the version shares its bands, so the edits that follow already work on shared ones.
    versions[1] = versions[0];
    testing::random_edits(rng, versions, 20000);
    // Three of the four choices aim at the first row of a band, the last row of a band, or the
    // densely filled rows; the fourth may fall anywhere in 3000 bands.
    const auto place = [&]() -> std::uint32_t {
        switch (pick(4)) {
            case 0:
                return 64 * pick(40);  // a band's first row
            case 1:
                return 64 * (1 + pick(40)) - 1;  // a band's last row
            case 2:
                return 900 + pick(600);  // in the full bands
            default:
                return pick(64 * 3000);
        }
    };
    const auto count = [&]() -> std::uint32_t {
        const std::uint32_t counts[] = {1, 2, 63, 64, 65, 128, 200};
        // One time in three the count comes from the list around multiples of the 64-row band,
        // where rows move as whole bands or miss that by one; otherwise it is 1 to 200.
        return pick(3) == 0 ? counts[pick(7)] : 1 + pick(200);
    };
    for (int step = 0; step < 80; ++step) {
        testing::ModelStore& v = versions[pick(2)];
        // The copy is taken just before the edit, so any band the edit changed in place and did
        // not copy first would show up as a change in `older`.
        const testing::ModelStore older = v;  // shares every band with v
        const std::uint32_t at = place();
        const std::uint32_t n = count();
        std::map<CellRef, Cell> next;
        const int kind = static_cast<int>(pick(3));
        if (kind == 0) {  // insert n rows at `at`
            v.store.shift_rows(at, n);
            // The expected map is built apart from v.cells, so no entry is read after it has been
            // changed. The sum is widened to 64 bits so that it cannot wrap before it is compared
            // with the last row.
            for (const auto& [ref, cell] : v.cells) {
                if (ref.row < at)
                    next[ref] = cell;
                else if (std::uint64_t(ref.row) + n <= kLastRow)
                    next[{ref.row + n, ref.col}] = cell;
            }
        } else if (kind == 1) {  // delete rows at..at+n-1
            (void)v.store.take_range({{at, 0}, {at + n - 1, kLastCol}});
            // The rows were emptied first, because the shift alone would leave old cells wherever
            // no moved cell lands on them. n is widened before the minus sign, as negating an
            // unsigned 32-bit value would give a large positive number.
            v.store.shift_rows(at + n, -std::int64_t(n));
            for (const auto& [ref, cell] : v.cells) {
                if (ref.row < at)
                    next[ref] = cell;
                else if (ref.row >= at + n)
                    next[{ref.row - n, ref.col}] = cell;
            }
        } else {  // rows from `at` moved up over the n rows before it
            // Nothing is cleared beforehand here. With `at` 100 and n 10, row 105 lands on row 95,
            // and a cell already in row 95 stays where row 105 has none in that column.
            v.store.shift_rows(at, -std::int64_t(n));
            for (const auto& [ref, cell] : v.cells)
                if (ref.row < at) next[ref] = cell;
            // The moved cells go in after those that stayed, so they replace them. `at` may be
            // smaller than n, and then rows below n would land above row 0 and are dropped.
            for (const auto& [ref, cell] : v.cells)
                if (ref.row >= at && ref.row >= n) next[{ref.row - n, ref.col}] = cell;
        }
        v.cells = std::move(next);
        SCOPED_TRACE(::testing::Message()
                     << "step " << step << " kind " << kind << " at " << at << " rows " << n);
        testing::expect_holds(v);
        // The older copy must still match its own map after the edit, which proves that shared
        // bands were not written to.
        testing::expect_holds(older);
    }
}

// The band row functions a shift of whole rows is built from, over bands of
// several shapes (one column, a table of three leaves, rows of uneven width
// with empty rows between, leaves that end inside a row, mixed kinds of
// cell): the rows counted, and the rows copied into a new band, against a
// plain walk of the band's cells; the copy's leaves must summarise their
// cells and count its held rows.
TEST(ShiftTest, BandRowsAreCountedAndCopiedAsTheCellsLie) {
    struct Shape {
        const char* name;
        // Decides whether the shape has a cell at a row and column; columns from `cols` on are
        // never asked about.
        std::function<bool(std::uint32_t row, std::uint32_t col)> holds;
        std::uint32_t cols;
    };
    const Shape shapes[] = {
        {"one column", [](std::uint32_t, std::uint32_t) { return true; }, 1},
        {"table of twelve columns", [](std::uint32_t, std::uint32_t) { return true; }, 12},
        {"uneven rows", [](std::uint32_t r, std::uint32_t c) { return r % 5 != 2 && c <= r % 9; },
         9},
        {"wide sparse rows", [](std::uint32_t r, std::uint32_t c) { return (r * 7 + c) % 3 == 0; },
         40},
        {"rows 20 to 40 only", [](std::uint32_t r, std::uint32_t) { return r >= 20 && r <= 40; },
         3},
    };
    // The spans include runs without any cells: rows 2 and 17 are empty in the uneven shape (2 % 5
    // and 17 % 5 are both 2), and rows 41 to 63 in the last one. Counting and copying must cope
    // with zero cells.
    const std::pair<std::uint32_t, std::uint32_t> spans[] = {
        {0, 63}, {0, 0}, {63, 63}, {5, 40}, {17, 17}, {20, 63}, {0, 30}, {41, 63}, {2, 2}};
    for (const Shape& shape : shapes) {
        Band band;
        for (std::uint32_t r = 0; r < Band::kRows; ++r)
            for (std::uint32_t c = 0; c < shape.cols; ++c)
                if (shape.holds(r, c)) {
                    // Formulas, texts and numbers are mixed along diagonals, so the kinds change
                    // inside a row and each of a leaf's counts has something to count.
                    Cell cell = (r + c) % 11 == 0  ? with_formula("=A1", Value::number(r))
                                : (r + c) % 7 == 0 ? testing::text("t")
                                                   : num(r * 100.0 + c);
                    band.append(r, c, std::move(cell));
                }
        for (const auto& [first, last] : spans) {
            SCOPED_TRACE(::testing::Message()
                         << shape.name << ", rows " << first << " to " << last);
            // Each entry is the row counted from the start of the span, the column, and a value,
            // with -1 for a formula and -2 for a cell that is not a number. The numbers used are
            // never negative, so these marks cannot be mistaken for one.
            std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> want;
            band.for_each([&](std::uint32_t r, std::uint32_t c, CellView cell) {
                if (r >= first && r <= last)
                    want.emplace_back(r - first, c,
                                      cell.has_formula()       ? -1.0
                                      : cell.value.is_number() ? cell.value.as_number()
                                                               : -2.0);
            });
            EXPECT_EQ(band.count_rows(first, last), want.size());
            // The rows at the top of a new band, then the same rows again
            // below them (the second run continues the rows held).
            Band copy;
            const auto n = static_cast<std::uint32_t>(want.size());
            // The fourth argument is added to each row number: for rows 5 to 40 it is -5, so they
            // land on rows 0 to 35 of the new band.
            copy.append_rows(band, first, last, -std::int32_t(first), 2 * n);
            const std::uint32_t below = last - first + 1;
            // The second run is made only if both fit into 64 rows. Rows 0 to 30 take 31 rows, 62
            // for two runs; rows 5 to 40 would need 72 and are copied once.
            if (2 * below <= Band::kRows) {
                // The offset places the second run right under the first. Rows 41 to 63 take 23
                // rows, so the offset is 23 - 41 = -18 and row 41 lands on row 23.
                copy.append_rows(band, first, last, std::int32_t(below) - std::int32_t(first),
                                 2 * n);
                // The loop stops at n, the length before it began, since the list grows inside it.
                // Each entry is copied out first, because emplace_back may move the list's
                // storage.
                for (std::size_t i = 0; i < n; ++i) {
                    const auto [r, c, v] = want[i];
                    want.emplace_back(r + below, c, v);
                }
            }
            std::vector<std::tuple<std::uint32_t, std::uint32_t, double>> got;
            // Holds one key for each row that has a cell, so its size is the number of held rows,
            // which empty rows must not add to.
            std::map<std::uint32_t, int> rows;
            copy.for_each([&](std::uint32_t r, std::uint32_t c, CellView cell) {
                got.emplace_back(r, c,
                                 cell.has_formula()       ? -1.0
                                 : cell.value.is_number() ? cell.value.as_number()
                                                          : -2.0);
                ++rows[r];
            });
            EXPECT_EQ(got, want);
            EXPECT_EQ(copy.size(), want.size());
            EXPECT_EQ(copy.row_count(), rows.size());
            for (std::uint32_t l = 0; l < copy.leaf_count(); ++l) {
                // A copy of the leaf has its summary worked out afresh from its cells. The summary
                // that append_rows left must agree with it, or the column limits and counts kept
                // for the leaf would be wrong.
                Band::Leaf again = copy.leaf(l);
                again.recount();
                EXPECT_EQ(copy.leaf(l).min_col, again.min_col) << "leaf " << l;
                EXPECT_EQ(copy.leaf(l).max_col, again.max_col) << "leaf " << l;
                EXPECT_EQ(copy.leaf(l).counts.values, again.counts.values) << "leaf " << l;
                EXPECT_EQ(copy.leaf(l).counts.formulas, again.counts.formulas) << "leaf " << l;
                EXPECT_EQ(copy.leaf(l).counts.texts, again.counts.texts) << "leaf " << l;
            }
        }
    }
}

// A shift by whole bands keeps every band that moves whole: the same object
// lands under its new number.
TEST(ShiftTest, BandsMovedByWholeBandsStayTheSameObjects) {
    CellStore store;
    for (std::uint32_t r = 0; r < 64 * 6; r += 3) store.set(r, r % 7, num(r));
    const CellStore before = store;
    // The shift starts on the first row of band 2 and its length is three whole bands, so no band
    // is split: bands 2 to 5 become 5 to 8.
    store.shift_rows(64 * 2, 64 * 3);
    EXPECT_EQ(store.band(0), before.band(0));
    EXPECT_EQ(store.band(1), before.band(1));
    for (std::uint32_t b = 2; b < 6; ++b) EXPECT_EQ(store.band(b + 3), before.band(b)) << b;
    // Moving back up by one band takes bands 5 to 8 to 4 to 7, two above their first numbers, and
    // they must still be the original objects.
    store.shift_rows(64 * 5, -64);
    for (std::uint32_t b = 2; b < 6; ++b) EXPECT_EQ(store.band(b + 2), before.band(b)) << b;
    for (std::uint32_t r = 0; r < 64 * 6; r += 3) {
        // Rows below 128 never moved; the others are down by 192 - 64 = 128 rows in all.
        const std::uint32_t to = r < 128 ? r : r + 128;
        ASSERT_NE(store.get(to, r % 7), nullptr) << r;
        EXPECT_EQ(store.get(to, r % 7)->value.as_number(), r);
    }
    EXPECT_EQ(store.len(), before.len());
}

}  // namespace
}  // namespace calvix::model
