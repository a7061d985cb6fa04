// model/tests/store_builder_test.cpp — a store built a leaf at a time
// (StoreBuilder, Band::append_leaf) against the same cells appended one by
// one to each band: the same cells in the same leaves, the same summaries,
// the same reads.
#include "model/cells/store_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cell_store_fixture.h"
#include "core/finite_value.h"
#include "model/sheet.h"

namespace calvix::model {
namespace {

namespace fixture = testing;

struct PlacedCell {
    std::uint32_t row;
    std::uint32_t col;
    Cell cell;
};

// Blank cells and non-finite numbers among them: both builders must leave
// the first out and store the second as #NUM!.
Cell any_cell(std::mt19937& rng) {
    switch (rng() % 9) {
        case 0:
            return fixture::text(rng() % 2 ? "x" : "a text of more than sixteen bytes");
        case 1:
            return fixture::styled(1 + rng() % 3);
        case 2:
            return fixture::with_formula("=A1", Value::number(rng() % 9));
        case 3:
            return Cell{Value::error(ErrorKind::NA), {}, 0};
        case 4:
            return Cell{};
        case 5:
            return fixture::num(std::numeric_limits<double>::quiet_NaN());
        case 6:
            return fixture::num(-std::numeric_limits<double>::infinity(), 2);
        default:
            return fixture::num(static_cast<double>(rng() % 1000));
    }
}

// Rows in order with gaps of every size (within a band, to the next band,
// past several), each with ascending columns: a fixed run of `width`
// columns, or a ragged run with skipped columns, sometimes wide enough to
// spread one row over several leaves.
std::vector<PlacedCell> rows_of_cells(std::mt19937& rng, std::uint32_t rows, std::uint32_t width) {
    std::vector<PlacedCell> cells;
    std::uint32_t row = rng() % 3;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t shape = rng() % 10;
        std::uint32_t col = shape == 0 ? rng() % 20000 : 0;
        const std::uint32_t n = shape == 1 ? 300 + rng() % 300 : shape < 4 ? rng() % width : width;
        for (std::uint32_t i = 0; i < n; ++i) {
            cells.push_back({row, col, any_cell(rng)});
            col += shape < 4 ? 1 + rng() % 3 : 1;
        }
        const std::uint32_t gap = rng() % 20;
        row += gap < 14 ? 1 : gap < 17 ? 2 + rng() % 10 : gap < 19 ? 64 : 200 + rng() % 500;
    }
    return cells;
}

// The cells appended one at a time to each band, as a reader did before.
CellStore appended_by_cell(const std::vector<PlacedCell>& cells) {
    CellStore store;
    Band band;
    std::uint32_t number = 0, expected = 0;
    for (const PlacedCell& p : cells) {
        Cell cell = p.cell;
        cell.value = finite_value(std::move(cell.value));
        if (cell.is_blank()) continue;
        if (Band::number_of(p.row) != number) {
            if (!band.empty()) {
                expected = band.size();
                store.replace_band(number, std::move(band));
            }
            band = Band();
            number = Band::number_of(p.row);
        }
        band.append(p.row & Band::kRowMask, p.col, std::move(cell), expected);
    }
    if (!band.empty()) store.replace_band(number, std::move(band));
    return store;
}

CellStore built_by_leaf(const std::vector<PlacedCell>& cells) {
    StoreBuilder builder;
    for (const PlacedCell& p : cells) {
        Cell cell = p.cell;
        builder.add(p.row, p.col, std::move(cell));
    }
    return builder.take();
}

void expect_same_leaves(const CellStore& got, const CellStore& want) {
    ASSERT_EQ(got.len(), want.len());
    ASSERT_EQ(got.band_numbers(), want.band_numbers());
    for (const std::uint32_t n : want.band_numbers()) {
        const Band& a = *got.band(n);
        const Band& b = *want.band(n);
        ASSERT_EQ(a.size(), b.size()) << "band " << n;
        EXPECT_EQ(a.row_count(), b.row_count()) << "band " << n;
        ASSERT_EQ(a.leaf_count(), b.leaf_count()) << "band " << n;
        for (std::uint32_t l = 0; l < a.leaf_count(); ++l) {
            const Band::Leaf& x = a.leaf(l);
            const Band::Leaf& y = b.leaf(l);
            ASSERT_EQ(x.size(), y.size()) << "band " << n << " leaf " << l;
            for (std::uint32_t i = 0; i < x.size(); ++i)
                EXPECT_EQ(x.slots[i].place(), y.slots[i].place()) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.min_col, y.min_col) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.max_col, y.max_col) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.counts.values, y.counts.values) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.counts.formulas, y.counts.formulas) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.counts.texts, y.counts.texts) << "band " << n << " leaf " << l;
            EXPECT_EQ(x.counts.errors, y.counts.errors) << "band " << n << " leaf " << l;
            for (std::uint32_t i = 0; i < x.size(); ++i) {
                EXPECT_EQ(x.slots[i].col(), y.slots[i].col());
                EXPECT_TRUE(x.view(i).eq(y.view(i)));
            }
        }
    }
}

// Every read of the store against the cells placed.
void expect_reads_placed(const CellStore& store, const std::vector<PlacedCell>& cells) {
    std::vector<StoredCell> walked;
    for (const StoredCell& c : store.range_iter({{0, 0}, {UINT32_MAX, UINT32_MAX}}))
        walked.push_back(c);
    std::size_t w = 0;
    for (const PlacedCell& p : cells) {
        const Value value = finite_value(p.cell.value);
        CellPtr got = store.get(p.row, p.col);
        if (p.cell.is_blank()) {
            EXPECT_EQ(got, nullptr) << p.row << "," << p.col;
            continue;
        }
        ASSERT_NE(got, nullptr) << p.row << "," << p.col;
        EXPECT_TRUE(got->value.eq(value)) << p.row << "," << p.col;
        EXPECT_EQ(got->style, p.cell.style);
        EXPECT_EQ(got->has_formula(), p.cell.has_formula());
        ASSERT_LT(w, walked.size());
        EXPECT_EQ(walked[w].row, p.row);
        EXPECT_EQ(walked[w].col, p.col);
        ++w;
    }
    EXPECT_EQ(w, walked.size());
    fixture::expect_leaf_summaries(store);
}

TEST(StoreBuilder, BuildsTheLeavesAppendingCellByCellBuilds) {
    std::mt19937 rng(20261228);
    struct Case {
        std::uint32_t rows;
        std::uint32_t width;
    };
    // Narrow rows (many rows per leaf), a band's rows a little more than a
    // leaf, and wide rows that fill leaves mid-row.
    const Case cases[] = {{1, 1}, {700, 3}, {3000, 10}, {400, 37}, {300, 300}};
    for (const Case& c : cases) {
        for (int round = 0; round < 4; ++round) {
            const std::vector<PlacedCell> cells = rows_of_cells(rng, c.rows, c.width);
            const CellStore got = built_by_leaf(cells);
            SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.width));
            expect_same_leaves(got, appended_by_cell(cells));
            expect_reads_placed(got, cells);
        }
    }
}

TEST(StoreBuilder, EdgesOfLeavesAndBands) {
    // Exactly one full leaf, one cell more, a band's last row and the next
    // band's first, and nothing at all.
    for (const std::uint32_t n : {0u, 1u, 255u, 256u, 257u, 512u, 513u}) {
        std::vector<PlacedCell> cells;
        for (std::uint32_t i = 0; i < n; ++i) cells.push_back({63 + i / 8, i % 8, fixture::num(i)});
        const CellStore got = built_by_leaf(cells);
        expect_same_leaves(got, appended_by_cell(cells));
        expect_reads_placed(got, cells);
    }
}

TEST(StoreBuilder, IsEmptyAfterTake) {
    StoreBuilder builder;
    builder.add(5, 5, fixture::num(1));
    EXPECT_EQ(builder.take().len(), 1u);
    EXPECT_EQ(builder.take().len(), 0u);
    builder.add(0, 0, fixture::num(2));
    const CellStore again = builder.take();
    EXPECT_EQ(again.len(), 1u);
    ASSERT_NE(again.get(0, 0), nullptr);
    EXPECT_EQ(again.get(5, 5), nullptr);
}

// Leaves built whole stay as writable as any: an edit of a copy leaves the
// built store as it was.
TEST(StoreBuilder, BuiltStoresShareAndCopyOnWrite) {
    std::mt19937 rng(7);
    const std::vector<PlacedCell> cells = rows_of_cells(rng, 500, 12);
    const CellStore built = built_by_leaf(cells);
    CellStore edited = built;
    for (const PlacedCell& p : cells) {
        if (p.cell.is_blank()) continue;
        edited.set(p.row, p.col, fixture::num(-1));
        (void)edited.remove(p.row, p.col + 1);
    }
    expect_reads_placed(built, cells);
    fixture::expect_leaf_summaries(edited);
}

// A sheet's bands written whole where none was (as a file's reader writes
// each) hold what the cells appended one by one hold, and a band written
// over one that was still merges the writes into its cells.
TEST(StoreBuilder, BandsWrittenWholeWhereNoneWas) {
    std::mt19937 rng(20270104);
    const auto write_by_band = [](Sheet& sheet, const std::vector<PlacedCell>& cells) {
        std::vector<std::pair<CellRef, Cell>> run;
        std::uint32_t number = 0;
        for (const PlacedCell& p : cells) {
            if (!run.empty() && Band::number_of(p.row) != number) {
                sheet.write_band(number, run);
                run.clear();
            }
            number = Band::number_of(p.row);
            run.emplace_back(CellRef{p.row, p.col}, p.cell);
        }
        if (!run.empty()) sheet.write_band(number, run);
    };
    for (const std::uint32_t width : {1u, 8u, 37u, 300u}) {
        const std::vector<PlacedCell> cells = rows_of_cells(rng, 600, width);
        Sheet sheet("S");
        write_by_band(sheet, cells);
        SCOPED_TRACE("rows of " + std::to_string(width));
        expect_same_leaves(sheet.cells(), appended_by_cell(cells));
        expect_reads_placed(sheet.cells(), cells);
        // Written again over the bands there: every write replaces its cell.
        std::vector<PlacedCell> again = cells;
        for (PlacedCell& p : again)
            if (!p.cell.is_blank()) p.cell = fixture::num(p.row + 0.5);
        write_by_band(sheet, again);
        expect_reads_placed(sheet.cells(), again);
    }
    // A band of blank cells only makes none.
    Sheet sheet("S");
    std::vector<std::pair<CellRef, Cell>> blank{{CellRef{3, 1}, Cell{}}, {CellRef{4, 2}, Cell{}}};
    sheet.write_band(0, blank);
    EXPECT_TRUE(sheet.cells().empty());
}

}  // namespace
}  // namespace calvix::model
