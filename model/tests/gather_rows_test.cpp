// model/tests/gather_rows_test.cpp — CellStore::gather_rows and
// gather_rows_in_leaves against a plain map rebuilt cell by cell, and the
// two against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cell_store_fixture.h"
#include "model/cells/cell_store.h"
#include "model/cells/leaf_gather.h"

namespace calvix::model {
namespace {

using testing::num;
using testing::styled;
using testing::text;
using testing::with_formula;

using CellMap = std::map<CellRef, Cell>;

// The largest 32-bit index serves as an open end: the far corner of the range that contents()
// walks, and a c1 that takes in every column. Bounds are inclusive here, so compare with col <=
// c1; c1 + 1 would wrap to 0.
constexpr std::uint32_t kAnyIndex = 0xFFFF'FFFF;

using Placed = FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)>;
using Gather = void (*)(CellStore&, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::span<const std::uint32_t>, Placed);

// The two ways of gathering rows, which must leave the same store.
void gather_by_store(CellStore& store, std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
                     std::span<const std::uint32_t> source, Placed placed) {
    // A member function does not convert to the plain function pointer type Gather, so this
    // forwards to it and lets both ways sit in one table.
    store.gather_rows(first, c0, c1, source, placed);
}
const std::pair<const char*, Gather> kGathers[] = {
    {"CellStore::gather_rows", gather_by_store},
    {"gather_rows_in_leaves", gather_rows_in_leaves},
};

// Flattens a store into a map ordered by place, which the lower_bound calls below rely on to find
// a row's cells side by side. emplace keeps the first of two cells reported at one place, so a
// repeat can show only through the count that expect_same compares with len().
CellMap contents(const CellStore& store) {
    CellMap out;
    for (const StoredCell c : store.range_iter(RangeRef{{0, 0}, {kAnyIndex, kAnyIndex}}))
        out.emplace(CellRef{c.row, c.col}, c.cell);
    return out;
}

// Walks both maps in step and tests only the first for its end, so the sizes must be asserted
// equal beforehand. A failed ASSERT leaves this helper, not the calling test.
void expect_same(const CellMap& want, const CellStore& store) {
    const CellMap got = contents(store);
    ASSERT_EQ(want.size(), got.size());
    // Holds the store's own count against the number of cells actually walked.
    ASSERT_EQ(store.len(), got.size());
    for (auto w = want.begin(), g = got.begin(); w != want.end(); ++w, ++g) {
        // A wrong place stops the walk, since the pairs after it would probably be out of step as
        // well; a wrong cell is reported and the walk goes on.
        ASSERT_EQ(w->first, g->first);
        EXPECT_TRUE(w->second.eq(g->second)) << w->first.row << "," << w->first.col;
    }
}

// What gather_rows must leave: the block's columns of each row replaced by
// the source row's, with the same rewrite the callback makes.
CellMap reference(const CellMap& before, std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
                  const std::vector<std::uint32_t>& source) {
    // The last row written, inclusive: first 10 with 641 source entries gives 650. The source must
    // have at least one entry, or the subtraction would give the row before first.
    const std::uint32_t last = first + static_cast<std::uint32_t>(source.size()) - 1;
    CellMap out;
    for (const auto& [at, cell] : before)
        if (at.row < first || at.row > last || at.col < c0 || at.col > c1) out.emplace(at, cell);
    // Reads from before and writes to out, so a source row that is itself replaced still supplies
    // its old cells, however often it is taken.
    for (std::uint32_t i = 0; i < source.size(); ++i) {
        // The cells of this row in the block were already left out above, so skipping it leaves
        // the row empty there.
        if (source[i] == CellStore::kNoSourceRow) continue;
        // lower_bound may land on a later row when the source row has nothing from c0 on, hence
        // the row test in the loop condition.
        for (auto it = before.lower_bound(CellRef{source[i], c0});
             it != before.end() && it->first.row == source[i] && it->first.col <= c1; ++it) {
            Cell cell = it->second;
            // The amount added is the target row, so a cell of style 1 moved to row 12 must end
            // with style 13. A skipped call, a doubled one or a wrong target row changes the
            // result, except at row 0, where nothing is added.
            cell.style += first + i;  // the rewrite the tests' callback makes
            out.emplace(CellRef{first + i, it->first.col}, cell);
        }
    }
    return out;
}

// Dense rows of uneven widths, cells left and right of the columns, rows
// with nothing in the columns, and cells far below.
CellStore fixture(std::mt19937& rng) {
    CellStore store;
    for (std::uint32_t row = 0; row < 700; ++row) {
        if (rng() % 9 == 0) continue;
        // Widths run from 1 to 12, so a block starting at column 2 finds nothing in rows of width
        // 1 or 2.
        const std::uint32_t width = 1 + rng() % 12;
        for (std::uint32_t col = 0; col < width; ++col) {
            switch (rng() % 4) {
                case 0:
                    store.set(row, col, text("t" + std::to_string(rng() % 50)));
                    break;
                case 1:
                    store.set(row, col, styled(1 + rng() % 3));
                    break;
                case 2:
                    store.set(row, col, with_formula("=A1+1", Value::number(row)));
                    break;
                default:
                    // The number names its place, 307 for row 3 and column 7, so a cell copied
                    // from the wrong place shows in its value.
                    store.set(row, col, num(row * 100.0 + col));
            }
        }
    }
    // Lies below every row the cases read or write, and must survive even when the block spans
    // every column.
    store.set(5000, 3, num(1));
    return store;
}

TEST(GatherRowsTest, RebuildsTheRowsAsACellByCellCopyWould) {
    // One generator runs through all the cases, so adding or reordering a case changes the data of
    // those after it.
    std::mt19937 rng(57);
    struct Case {
        const char* name;
        std::uint32_t first, last, c0, c1;
        // 0 a shuffle, 1 kept rows closing up, 2 rows from elsewhere, 3 some
        // rows taken twice or more
        int kind;
    };
    // The one-row case maps row 64 onto itself, and the callback is still expected for each of its
    // cells. In the 600 to 900 case, rows from 700 on are empty sources.
    const Case cases[] = {
        {"shuffle, band edges inside", 10, 650, 2, 7, 0},
        {"shuffle, every column", 0, 699, 0, kAnyIndex, 0},
        {"one row", 64, 64, 0, 3, 0},
        {"closing up", 3, 690, 1, 9, 1},
        {"closing up past the stored rows", 600, 900, 0, 5, 1},
        {"rows taken from below", 20, 140, 0, 4, 2},
        {"rows taken again", 0, 399, 1, 8, 3},
    };
    for (const auto& [gather_name, gather] : kGathers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(gather_name) + ": " + c.name);
            CellStore store = fixture(rng);
            // This copy is taken before the gather, and was is read from it at once, so a write
            // reaching the copy through shared storage would show up afterwards.
            const CellStore before = store;
            const CellMap was = contents(before);
            const std::uint32_t n = c.last - c.first + 1;
            std::vector<std::uint32_t> source(n, CellStore::kNoSourceRow);
            if (c.kind == 0) {
                std::iota(source.begin(), source.end(), c.first);
                std::shuffle(source.begin(), source.end(), rng);
            } else if (c.kind == 1) {
                // Kept rows fill the front of source in order: if row 4 is dropped, row 4 takes
                // row 5 and so on. The unfilled tail stays kNoSourceRow, which empties the last
                // rows.
                std::uint32_t kept = 0;
                for (std::uint32_t row = c.first; row <= c.last; ++row)
                    if (rng() % 3 != 0) source[kept++] = row;
            } else if (c.kind == 2) {
                // Steps of 7 modulo 200 give distinct rows from 300 to 499, not in rising order: i
                // = 28 takes row 496 and i = 29 takes row 303. None of them is a target row.
                for (std::uint32_t i = 0; i < n; ++i) source[i] = 300 + (i * 7) % 200;
            } else {
                for (std::uint32_t i = 0; i < n; ++i)
                    source[i] = rng() % 5 == 0 ? 200 : rng() % 700;
            }
            std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> calls;
            gather(store, c.first, c.c0, c.c1, source,
                   [&](Cell& cell, std::uint32_t from, std::uint32_t to, std::uint32_t col) {
                       calls.emplace_back(from, to, col);
                       cell.style += to;
                   });
            expect_same(reference(was, c.first, c.c0, c.c1, source), store);
            expect_same(was, before);  // the older version is untouched
            // One call per copied cell, from its source row to its new row.
            std::size_t copied = 0;
            // The expected order is target rows rising and columns rising within each; copied is
            // the position reached in calls.
            for (std::uint32_t i = 0; i < n; ++i) {
                if (source[i] == CellStore::kNoSourceRow) continue;
                for (auto it = was.lower_bound(CellRef{source[i], c.c0});
                     it != was.end() && it->first.row == source[i] && it->first.col <= c.c1; ++it) {
                    // Guards the index below when too few calls were made; the count after the
                    // loop catches extra ones.
                    ASSERT_LT(copied, calls.size());
                    EXPECT_EQ(calls[copied],
                              std::make_tuple(source[i], c.first + i, it->first.col));
                    ++copied;
                }
            }
            EXPECT_EQ(copied, calls.size());
        }
}

// Rows wider than a leaf (their cells cut by leaf boundaries), a few narrow
// rows between them, texts, formulas and styles.
CellStore wide_fixture(std::mt19937& rng) {
    CellStore store;
    for (std::uint32_t row = 0; row < 300; ++row) {
        // Rows 0, 37, 74 and so on up to 296 get 300 to 699 columns, the others 1 to 6.
        const std::uint32_t width = row % 37 == 0 ? 300 + rng() % 400 : 1 + rng() % 6;
        for (std::uint32_t col = 0; col < width; ++col) {
            if (rng() % 7 == 0) continue;
            if (rng() % 5 == 0)
                store.set(row, col, text("w" + std::to_string(rng() % 9)));
            else if (rng() % 11 == 0)
                store.set(row, col, with_formula("=B2*2", Value::number(col)));
            else
                store.set(row, col, num(row + col / 1000.0, rng() % 3 == 0 ? 2 : 0));
        }
    }
    return store;
}

// Both gathers on copies of one store: the same cells (the very same
// formulas and texts shared), the same bands cut into the same leaves with
// the same summaries, and the same calls in the same order.
TEST(GatherRowsTest, InLeavesMatchesTheStoresOwnGather) {
    std::mt19937 rng(91);
    struct Case {
        const char* name;
        bool wide;
        std::uint32_t first, last, c0, c1;
        bool shuffle;  // else a tenth of the rows dropped, the rest closing up
    };
    // In the case of columns 100 to 450 only the wide rows have cells in the block, so narrow
    // sources clear that part of their target rows.
    const Case cases[] = {
        {"narrow rows shuffled, every column", false, 0, 699, 0, kAnyIndex, true},
        {"narrow rows shuffled, some columns", false, 30, 610, 3, 6, true},
        {"narrow rows closing up", false, 1, 699, 0, kAnyIndex, false},
        {"wide rows shuffled, every column", true, 0, 299, 0, kAnyIndex, true},
        {"wide rows shuffled, columns inside the rows", true, 5, 290, 100, 450, true},
        {"wide rows closing up", true, 0, 299, 0, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellStore before = c.wide ? wide_fixture(rng) : fixture(rng);
        const CellMap was = contents(before);
        const std::uint32_t n = c.last - c.first + 1;
        std::vector<std::uint32_t> source(n, CellStore::kNoSourceRow);
        if (c.shuffle) {
            std::iota(source.begin(), source.end(), c.first);
            std::shuffle(source.begin(), source.end(), rng);
        } else {
            std::uint32_t kept = 0;
            for (std::uint32_t row = c.first; row <= c.last; ++row)
                if (rng() % 10 != 0) source[kept++] = row;
        }
        // Both start as copies of the same store, so a text or formula can be compared by identity
        // and not just by content.
        CellStore want = before, got = before;
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> want_calls, got_calls;
        want.gather_rows(c.first, c.c0, c.c1, source,
                         [&](Cell&, std::uint32_t from, std::uint32_t to, std::uint32_t col) {
                             want_calls.emplace_back(from, to, col);
                         });
        gather_rows_in_leaves(got, c.first, c.c0, c.c1, source,
                              [&](Cell&, std::uint32_t from, std::uint32_t to, std::uint32_t col) {
                                  got_calls.emplace_back(from, to, col);
                              });
        EXPECT_EQ(want_calls, got_calls);
        ASSERT_EQ(want.len(), got.len());
        // Must hold before the loop, which looks up the numbers of want in both stores and
        // dereferences the results.
        ASSERT_EQ(want.band_numbers(), got.band_numbers());
        for (const std::uint32_t number : want.band_numbers()) {
            const Band& w = *want.band(number);
            const Band& g = *got.band(number);
            ASSERT_EQ(w.size(), g.size()) << number;
            EXPECT_EQ(w.row_count(), g.row_count()) << number;
            // The leaf count, and the leaf size further down, are asserted because the loops index
            // both sides by the bounds of want.
            ASSERT_EQ(w.leaf_count(), g.leaf_count()) << number;
            for (std::uint32_t l = 0; l < w.leaf_count(); ++l) {
                const Band::Leaf& wl = w.leaf(l);
                const Band::Leaf& gl = g.leaf(l);
                ASSERT_EQ(wl.size(), gl.size()) << number << "/" << l;
                for (std::uint32_t i = 0; i < wl.size(); ++i)
                    EXPECT_EQ(wl.slots[i].place(), gl.slots[i].place()) << number << "/" << l;
                EXPECT_EQ(wl.min_col, gl.min_col) << number << "/" << l;
                EXPECT_EQ(wl.max_col, gl.max_col) << number << "/" << l;
                EXPECT_EQ(wl.counts.values, gl.counts.values);
                EXPECT_EQ(wl.counts.formulas, gl.counts.formulas);
                EXPECT_EQ(wl.counts.texts, gl.counts.texts);
                for (std::uint32_t i = 0; i < wl.size(); ++i) {
                    const auto& ws = wl.slots[i];
                    const auto& gs = gl.slots[i];
                    ASSERT_EQ(ws.col(), gs.col());
                    EXPECT_TRUE(wl.view(i).eq(gl.view(i))) << number << "/" << l << "/" << i;
                    EXPECT_TRUE(wl.formula(i).same(gl.formula(i)));
                    // Passes for a value that is not text; a text must share its storage with the
                    // other side, equal characters alone not being enough.
                    EXPECT_TRUE(!ws.value.is_text() || ws.value.same_storage(gs.value));
                }
            }
        }
        expect_same(was, before);  // the older version is untouched
    }
}

TEST(GatherRowsTest, ACellLeftBlankIsNotStoredAndEmptiedBandsGo) {
    // Row 200 takes row 0's styled cell, made blank; row 0 takes nothing.
    const std::vector<std::uint32_t> source = [] {
        // The 201 entries cover rows 0 to 200, so the number stored in row 200 is replaced too,
        // and nothing of the original cells may remain.
        std::vector<std::uint32_t> s(201, CellStore::kNoSourceRow);
        s[200] = 0;
        return s;
    }();
    for (const auto& [name, gather] : kGathers) {
        SCOPED_TRACE(name);
        CellStore store;
        store.set(0, 0, styled(1));
        store.set(200, 0, num(2));
        // The copied cell holds a style and no value, so setting the style to 0 leaves it blank.
        gather(store, 0, 0, 0, source,
               [](Cell& cell, std::uint32_t, std::uint32_t, std::uint32_t) { cell.style = 0; });
        EXPECT_TRUE(store.empty());
        EXPECT_TRUE(store.band_numbers().empty());
    }
}

}  // namespace
}  // namespace calvix::model
