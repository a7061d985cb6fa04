// calc/deps/tests/dependency_parts_test.cpp — a rebuild that files the workbook's
// formulas in stretches on several threads and joins them must answer every
// query exactly as one filed on one thread: the stretches each make shapes
// of their own, and their arrays, range entries, volatile cells and #CIRC!
// candidates are joined in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/deps/dependency_index.h"
#include "core/cell_ref.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

constexpr std::uint32_t kRows = 700;  // eleven bands of 64 rows
constexpr std::uint32_t kCols = 12;

std::string a1(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

// Formulas of many shapes over several bands of three sheets: chains down a
// column, a grid reading the first columns of its row and the cell above,
// ranges (some out of order within their column), wide areas, other sheets,
// volatile functions, a text that does not parse, a cycle across the
// stretches and one cell reading itself, and cells with plain values.
model::Workbook mixed_book(bool past_the_grid) {
    model::Workbook wb = model::Workbook::new_workbook();
    for (const char* name : {"Sheet2", "Sheet3"}) wb.add_sheet(name).value();
    const auto put = [&](std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                         const std::string& text, Value value = Value()) {
        model::Cell cell;
        if (text.starts_with("="))
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
        cell.value = text.starts_with("=") ? std::move(value) : Value::number(row + col);
        if (CellRef{row, col}.on_grid()) {
            ASSERT_TRUE(wb.sheet_mut(sheet).set_cell(row, col, std::move(cell)));
        } else {
            // Only a store filled directly holds cells past the grid.
            model::CellStore store = wb.sheet(sheet).cells();
            store.set(row, col, std::move(cell));
            wb.sheet_mut(sheet).replace_cells(std::move(store));
        }
    };
    const Value circ = Value::error(ErrorKind::Circ);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r + 1);
        put(0, r, 0, "1");
        put(0, r, 1, r == 0 ? "2" : "=B" + std::to_string(r) + "+1");
        for (std::uint32_t c = 2; c < 6; ++c)
            put(0, r, c, "=A" + n + "*B" + n + (r > 0 ? "+" + a1(r - 1, c) : ""));
        if (r % 3 == 0) put(0, r, 6, "=SUM(A" + n + ":C" + std::to_string(r + 5) + ")");
        if (r % 7 == 1)
            put(0, r, 7,
                "=SUM(B" + std::to_string(kRows - r) + ":B" + std::to_string(kRows + 2 - r) + ")");
        if (r % 50 == 4) put(0, r, 8, "=SUM(A1:BZ3)+Sheet2!A" + n);
        if (r % 90 == 5) put(0, r, 9, "=RAND()+J" + std::to_string(r + 2));
        if (r % 40 == 11) put(0, r, 10, "=SUM(Sheet1:Sheet3!C3)+Sheet3!A:A");
        if (r % 2 == 0) put(1, r, 0, "=Sheet1!A" + n + "+Sheet3!B" + std::to_string(r + 2));
        if (r % 5 == 0) put(2, r, 1, "=B" + std::to_string(r + 1) + "*2");
    }
    put(1, 150, 3, "=1+");  // does not parse: not filed
    put(0, 100, 11, "=L401+1", circ);
    put(0, 400, 11, "=L101+1", circ);
    put(0, 300, 11, "=L301", circ);
    put(0, 500, 11, "=L101", circ);  // shows #CIRC! but is in no cycle
    if (past_the_grid) put(0, 3'000'000, 2, "=A1+C1");
    return wb;
}

std::vector<CellKey> dependency_parts_sorted_unique(std::vector<CellKey> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

std::vector<CellKey> dependents(const DependencyIndex& index, const CellKey& k) {
    std::vector<CellKey> out;
    index.dependents_of_cell(k.sheet, k.row, k.col, out);
    return dependency_parts_sorted_unique(std::move(out));
}

// What the checks ask of an index: its formula cells, every cell's
// precedents and dependents over the sheets the book fills, the closures
// of a few cells and the dependents of a few ranges.
struct IndexAnswers {
    std::size_t formula_count = 0;
    std::vector<CellKey> formula_cells;
    std::vector<CellKey> volatile_cells;
    // Cell by cell, in the order for_each_checked_cell takes them.
    std::vector<std::vector<Area>> precedents;
    std::vector<std::vector<CellKey>> dependents;
    std::vector<std::vector<CellKey>> closures;
    std::vector<std::vector<CellKey>> range_dependents;
};

template <class F>
void for_each_checked_cell(F&& fn) {
    for (std::uint64_t s = 0; s < 3; ++s)
        for (std::uint32_t r = 0; r < kRows + 4; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) fn(CellKey{s, r, c});
}

constexpr CellKey kClosureSeeds[] = {CellKey{0, 0, 0},   CellKey{0, 0, 1},
                                     CellKey{0, 350, 0}, CellKey{0, 2, 2},
                                     CellKey{2, 699, 1}, CellKey{0, 3'000'000, 2}};
constexpr RangeRef kRanges[] = {RangeRef{{0, 0}, {kRows, kCols}}, RangeRef{{120, 1}, {130, 2}},
                                RangeRef{{0, 0}, {2, 77}}};

// The answers of the one-thread index, taken once for the rebuilds in parts
// to be compared with.
IndexAnswers answers_of(const DependencyIndex& index) {
    IndexAnswers out{
        index.formula_count(), index.formula_cells(), index.volatile_cells(), {}, {}, {}, {}};
    for_each_checked_cell([&](const CellKey& k) {
        out.precedents.push_back(index.precedents_of(k));
        out.dependents.push_back(dependents(index, k));
    });
    for (const CellKey& k : kClosureSeeds)
        out.closures.push_back(index.dependency_closure({&k, 1}));
    for (const RangeRef& range : kRanges)
        for (std::uint64_t s = 0; s < 3; ++s) {
            std::vector<CellKey> cells;
            index.dependents_of_range(s, range, cells);
            out.range_dependents.push_back(dependency_parts_sorted_unique(std::move(cells)));
        }
    return out;
}

void expect_same(const DependencyIndex& parts, const IndexAnswers& one) {
    ASSERT_EQ(parts.formula_count(), one.formula_count);
    ASSERT_EQ(parts.formula_cells(), one.formula_cells);
    ASSERT_EQ(parts.volatile_cells(), one.volatile_cells);
    std::size_t at = 0;
    bool same = true;
    // Stops at the first cell that differs, as an assertion would.
    for_each_checked_cell([&](const CellKey& k) {
        if (!same) return;
        const std::vector<Area> precedents = parts.precedents_of(k);
        const std::vector<CellKey> found = dependents(parts, k);
        EXPECT_EQ(precedents, one.precedents[at]) << k.sheet << "," << k.row << "," << k.col;
        EXPECT_EQ(found, one.dependents[at]) << k.sheet << "," << k.row << "," << k.col;
        same = precedents == one.precedents[at] && found == one.dependents[at];
        ++at;
    });
    ASSERT_TRUE(same);
    for (std::size_t i = 0; i < std::size(kClosureSeeds); ++i) {
        const CellKey& k = kClosureSeeds[i];
        ASSERT_EQ(parts.dependency_closure({&k, 1}), one.closures[i])
            << k.sheet << "," << k.row << "," << k.col;
    }
    at = 0;
    for (const RangeRef& range : kRanges)
        for (std::uint64_t s = 0; s < 3; ++s) {
            std::vector<CellKey> cells;
            parts.dependents_of_range(s, range, cells);
            ASSERT_EQ(dependency_parts_sorted_unique(std::move(cells)), one.range_dependents[at++])
                << s;
        }
}

TEST(RebuildInParts, AnswersAsOneThread) {
    for (const bool past_the_grid : {false, true}) {
        SCOPED_TRACE(past_the_grid ? "with a cell past the grid" : "within the grid");
        const model::Workbook wb = mixed_book(past_the_grid);
        DependencyIndex one;
        std::vector<CellKey> one_circular;
        rebuild_dependencies(one, one_circular, wb);
        ASSERT_EQ(one_circular, (std::vector<CellKey>{{0, 100, 11}, {0, 300, 11}}));
        // Edits after the rebuild: a formula withdrawn, one filed again with
        // other areas, a new one, in stretches other than the first.
        const auto edit = [](DependencyIndex& edited) {
            const std::vector<Area> one_cell{Area{2, 0, 2, 0, 1}};
            const std::vector<Area> a_range{Area{10, 0, 400, 2, 0}};
            edited.unindex_formula({0, 640, 3});
            edited.index_formula({0, 641, 4}, one_cell, false);
            edited.index_formula({2, 333, 7}, a_range, true);
            edited.rebuild_intervals();
        };
        // The one-thread answers, before and after the edits, are the same
        // for every number of parts: they are taken once.
        const IndexAnswers rebuilt = answers_of(one);
        edit(one);
        const IndexAnswers edited = answers_of(one);
        // Rebuilt again from the same workbook, the edits are gone.
        rebuild_dependencies(one, one_circular, wb);
        expect_same(one, rebuilt);
        for (const unsigned parts : {2u, 3u, 4u, 7u, 40u}) {
            SCOPED_TRACE(parts);
            DependencyIndex index;
            std::vector<CellKey> circular;
            rebuild_dependencies(index, circular, wb, parts);
            EXPECT_EQ(circular, one_circular);
            expect_same(index, rebuilt);
            edit(index);
            expect_same(index, edited);
        }
    }
}

// Enough runs of ranges that they are dealt into their columns on several
// threads: a run over three columns, and formulas whose every range is a
// run of its own (each reading rows further up than the one above it, so
// that no two share a shape), in one column and in three, out of order (so
// their columns' lists are sorted).
TEST(RebuildInParts, RangesDealtOnThreadsAnswerAsOneThread) {
    constexpr std::uint32_t kLong = 30'000;
    model::Workbook wb = model::Workbook::new_workbook();
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kLong; ++r) {
        const std::string n = std::to_string(r + 1);
        const auto put = [&](std::uint32_t col, const std::string& text) {
            model::Cell cell;
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
            ASSERT_TRUE(sheet.set_cell(r, col, std::move(cell)));
        };
        put(4, "=SUM(A" + n + ":C" + std::to_string(r + 3) + ")");
        put(5, "=SUM(D" + std::to_string(kLong - r) + ":D" + std::to_string(kLong + 1 - r) + ")");
        put(6, "=SUM(A" + std::to_string(kLong - r) + ":C" + std::to_string(kLong + 1 - r) + ")");
    }
    DependencyIndex one, index;
    std::vector<CellKey> one_circular, circular;
    rebuild_dependencies(one, one_circular, wb);
    rebuild_dependencies(index, circular, wb, 4);
    EXPECT_EQ(index.formula_count(), one.formula_count());
    for (std::uint32_t r = 0; r < kLong + 3; r += 37)
        for (std::uint32_t c = 0; c < 7; ++c)
            ASSERT_EQ(dependents(index, {0, r, c}), dependents(one, {0, r, c})) << r << "," << c;
    for (const RangeRef& range : {RangeRef{{0, 0}, {kLong, 6}}, RangeRef{{7'000, 3}, {7'010, 3}},
                                  RangeRef{{29'990, 0}, {29'999, 0}}}) {
        std::vector<CellKey> a, b;
        index.dependents_of_range(0, range, a);
        one.dependents_of_range(0, range, b);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << range.start.row;
    }
}

}  // namespace
}  // namespace calvix::calc
