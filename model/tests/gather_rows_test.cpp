// model/tests/gather_rows_test.cpp — CellStore::gather_rows against a plain
// map rebuilt cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "cell_store_fixture.h"
#include "model/cells/cell_store.h"

namespace calvix::model {
namespace {

using testing::num;
using testing::styled;
using testing::text;
using testing::with_formula;

using CellMap = std::map<CellRef, Cell>;

constexpr std::uint32_t kAnyIndex = 0xFFFF'FFFF;

CellMap contents(const CellStore& store) {
    CellMap out;
    for (const StoredCell c : store.range_iter(RangeRef{{0, 0}, {kAnyIndex, kAnyIndex}}))
        out.emplace(CellRef{c.row, c.col}, c.cell);
    return out;
}

void expect_same(const CellMap& want, const CellStore& store) {
    const CellMap got = contents(store);
    ASSERT_EQ(want.size(), got.size());
    ASSERT_EQ(store.len(), got.size());
    for (auto w = want.begin(), g = got.begin(); w != want.end(); ++w, ++g) {
        ASSERT_EQ(w->first, g->first);
        EXPECT_TRUE(w->second.eq(g->second)) << w->first.row << "," << w->first.col;
    }
}

// What gather_rows must leave: the block's columns of each row replaced by
// the source row's, with the same rewrite the callback makes.
CellMap reference(const CellMap& before, std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
                  const std::vector<std::uint32_t>& source) {
    const std::uint32_t last = first + static_cast<std::uint32_t>(source.size()) - 1;
    CellMap out;
    for (const auto& [at, cell] : before)
        if (at.row < first || at.row > last || at.col < c0 || at.col > c1) out.emplace(at, cell);
    for (std::uint32_t i = 0; i < source.size(); ++i) {
        if (source[i] == CellStore::kNoSourceRow) continue;
        for (auto it = before.lower_bound(CellRef{source[i], c0});
             it != before.end() && it->first.row == source[i] && it->first.col <= c1; ++it) {
            Cell cell = it->second;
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
                    store.set(row, col, num(row * 100.0 + col));
            }
        }
    }
    store.set(5000, 3, num(1));
    return store;
}

TEST(GatherRowsTest, RebuildsTheRowsAsACellByCellCopyWould) {
    std::mt19937 rng(57);
    struct Case {
        const char* name;
        std::uint32_t first, last, c0, c1;
        // 0 a shuffle, 1 kept rows closing up, 2 rows from elsewhere, 3 some
        // rows taken twice or more
        int kind;
    };
    const Case cases[] = {
        {"shuffle, band edges inside", 10, 650, 2, 7, 0},
        {"shuffle, every column", 0, 699, 0, kAnyIndex, 0},
        {"one row", 64, 64, 0, 3, 0},
        {"closing up", 3, 690, 1, 9, 1},
        {"closing up past the stored rows", 600, 900, 0, 5, 1},
        {"rows taken from below", 20, 140, 0, 4, 2},
        {"rows taken again", 0, 399, 1, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellStore store = fixture(rng);
        const CellStore before = store;
        const CellMap was = contents(before);
        const std::uint32_t n = c.last - c.first + 1;
        std::vector<std::uint32_t> source(n, CellStore::kNoSourceRow);
        if (c.kind == 0) {
            std::iota(source.begin(), source.end(), c.first);
            std::shuffle(source.begin(), source.end(), rng);
        } else if (c.kind == 1) {
            std::uint32_t kept = 0;
            for (std::uint32_t row = c.first; row <= c.last; ++row)
                if (rng() % 3 != 0) source[kept++] = row;
        } else if (c.kind == 2) {
            for (std::uint32_t i = 0; i < n; ++i) source[i] = 300 + (i * 7) % 200;
        } else {
            for (std::uint32_t i = 0; i < n; ++i) source[i] = rng() % 5 == 0 ? 200 : rng() % 700;
        }
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> calls;
        store.gather_rows(c.first, c.c0, c.c1, source,
                          [&](Cell& cell, std::uint32_t from, std::uint32_t to, std::uint32_t col) {
                              calls.emplace_back(from, to, col);
                              cell.style += to;
                          });
        expect_same(reference(was, c.first, c.c0, c.c1, source), store);
        expect_same(was, before);  // the older version is untouched
        // One call per copied cell, from its source row to its new row.
        std::size_t copied = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (source[i] == CellStore::kNoSourceRow) continue;
            for (auto it = was.lower_bound(CellRef{source[i], c.c0});
                 it != was.end() && it->first.row == source[i] && it->first.col <= c.c1; ++it) {
                ASSERT_LT(copied, calls.size());
                EXPECT_EQ(calls[copied], std::make_tuple(source[i], c.first + i, it->first.col));
                ++copied;
            }
        }
        EXPECT_EQ(copied, calls.size());
    }
}

TEST(GatherRowsTest, ACellLeftBlankIsNotStoredAndEmptiedBandsGo) {
    CellStore store;
    store.set(0, 0, styled(1));
    store.set(200, 0, num(2));
    // Row 200 takes row 0's styled cell, made blank; row 0 takes nothing.
    const std::vector<std::uint32_t> source = [] {
        std::vector<std::uint32_t> s(201, CellStore::kNoSourceRow);
        s[200] = 0;
        return s;
    }();
    store.gather_rows(0, 0, 0, source, [](Cell& cell, std::uint32_t, std::uint32_t, std::uint32_t) {
        cell.style = 0;
    });
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.band_numbers().empty());
}

}  // namespace
}  // namespace calvix::model
