// calc/deps/tests/dependency_index_test.cpp — filing formulas by the shape of what
// they read, the lookups of dependents (checked against a brute-force scan of
// every filed formula's areas under random edits), the closure and the
// rebuild from a workbook with its list of circular references.
#include "calc/deps/dependency_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "calc/deps/reference_collection.h"
#include "core/limits.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

Area at(std::uint64_t sheet, std::uint32_t r1, std::uint32_t c1, std::uint32_t r2,
        std::uint32_t c2) {
    return {r1, c1, r2, c2, sheet};
}

// Files a formula at `cell` of sheet 0 from its text, as the driver does.
void file(DependencyIndex& index, CellKey cell, const std::string& text) {
    const auto tree = formula::parse_formula(text);
    ASSERT_TRUE(tree.has_value()) << text;
    const CollectedRefs refs = collect_formula_refs(*tree, cell.sheet, {});
    index.index_formula(cell, refs.areas, refs.is_volatile);
}

std::vector<CellKey> sorted_unique(std::vector<CellKey> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

std::vector<CellKey> dependents(const DependencyIndex& index, std::uint64_t s, std::uint32_t r,
                                std::uint32_t c) {
    std::vector<CellKey> out;
    index.dependents_of_cell(s, r, c, out);
    return sorted_unique(out);
}

TEST(DependencyIndex, FilesEachShapeApart) {
    DependencyIndex index;
    file(index, {0, 0, 9}, "A1+B2");
    EXPECT_EQ(index.referenced_cell_count(), 2u);
    file(index, {0, 1, 9}, "SUM(A1:C10)");
    for (std::uint32_t col = 0; col < 3; ++col) {
        const IntervalIndex* ix = index.column_index(0, col);
        ASSERT_NE(ix, nullptr);
        EXPECT_EQ(ix->entries(), (std::vector<IntervalEntry>{{0, 9, 0, 0, {0, 1, 9}}}));
    }
    EXPECT_EQ(index.column_index(0, 3), nullptr);

    DependencyIndex wide;
    file(wide, {0, 0, 200}, "SUM(A1:BM1)");  // 65 columns
    ASSERT_NE(wide.wide_index(0), nullptr);
    EXPECT_EQ(wide.wide_index(0)->entries(),
              (std::vector<IntervalEntry>{{0, 0, 0, 64, {0, 0, 200}}}));
    EXPECT_EQ(wide.column_index(0, 0), nullptr);

    DependencyIndex narrow;
    file(narrow, {0, 0, 200}, "SUM(A1:BL1)");  // 64 columns
    EXPECT_EQ(narrow.wide_index(0), nullptr);
    for (std::uint32_t col = 0; col < 64; ++col)
        EXPECT_NE(narrow.column_index(0, col), nullptr) << col;
    EXPECT_EQ(narrow.column_index(0, 64), nullptr);

    DependencyIndex whole;
    file(whole, {0, 0, 5}, "SUM(A:A)");
    file(whole, {0, 1, 5}, "SUM(1:1)");
    EXPECT_EQ(whole.column_index(0, 0)->entries(),
              (std::vector<IntervalEntry>{{0, kLastRow, 0, 0, {0, 0, 5}}}));
    EXPECT_EQ(whole.wide_index(0)->entries(),
              (std::vector<IntervalEntry>{{0, 0, 0, kLastCol, {0, 1, 5}}}));
}

TEST(DependencyIndex, DependentsOfACell) {
    DependencyIndex index;
    file(index, {0, 0, 20}, "SUM(B:B)");
    file(index, {0, 1, 20}, "SUM(A1:C10)");
    file(index, {0, 2, 20}, "SUM(1:10)");
    file(index, {0, 3, 20}, "SUM(C:C)");
    file(index, {0, 4, 20}, "B5*2");
    file(index, {0, 5, 20}, "B6*2");
    index.rebuild_intervals();
    EXPECT_EQ(dependents(index, 0, 4, 1),
              (std::vector<CellKey>{{0, 0, 20}, {0, 1, 20}, {0, 2, 20}, {0, 4, 20}}));
    EXPECT_EQ(dependents(index, 1, 4, 1), std::vector<CellKey>{});
}

// A small rectangle at the end of the row or column space is looked up a
// cell at a time; its counters must stop at the last row and column.
TEST(DependencyIndex, ARectangleOnTheLastRowsEnds) {
    DependencyIndex index;
    file(index, {0, 0, 20}, "SUM(B:B)");
    file(index, {0, 4, 20}, "B5*2");
    index.rebuild_intervals();
    constexpr std::uint32_t last = ~std::uint32_t{0};
    for (const RangeRef& rect :
         {RangeRef{{last - 1, 0}, {last, 2}}, RangeRef{{3, last - 1}, {4, last}},
          RangeRef{{last, last}, {last, last}}}) {
        std::vector<CellKey> got;
        index.dependents_of_range(0, rect, got);
        EXPECT_EQ(got, std::vector<CellKey>{});
    }
}

TEST(DependencyIndex, PrecedentsAsCollected) {
    DependencyIndex index;
    const std::vector<Area> areas = {at(0, 0, 0, 0, 0), at(0, 0, 0, 0, 0),
                                     at(3, 1, 70000, 4, 70001)};
    index.index_formula({0, 1, 1}, areas, false);
    EXPECT_EQ(index.precedents_of({0, 1, 1}), areas);
    // One area that does not fit the compact form survives unchanged.
    const std::vector<Area> odd = {at(5'000'000'000ull, 2, 3, 4, 5)};
    index.index_formula({0, 2, 2}, odd, true);
    EXPECT_EQ(index.precedents_of({0, 2, 2}), odd);
    EXPECT_TRUE(index.is_volatile({0, 2, 2}));
    EXPECT_EQ(index.precedents_of({0, 9, 9}), std::vector<Area>{});
    index.unindex_formula({0, 1, 1});
    EXPECT_FALSE(index.is_formula({0, 1, 1}));
    EXPECT_EQ(dependents(index, 0, 0, 0), std::vector<CellKey>{});
}

TEST(DependencyIndex, RefilingClearsRemovedFlags) {
    DependencyIndex index;
    for (std::uint32_t r = 0; r < 40; ++r) file(index, {0, r, 5}, "SUM(A1:A10)");
    index.rebuild_intervals();
    const IntervalIndex* ix = index.column_index(0, 0);
    ASSERT_NE(ix, nullptr);
    ASSERT_EQ(ix->sorted_size(), 40u);
    file(index, {0, 3, 5}, "SUM(A1:A10)");
    EXPECT_EQ(ix->added_size(), 0u);
    EXPECT_EQ(ix->removed_count(), 0u);
    EXPECT_EQ(ix->sorted_size(), 40u);
}

TEST(DependencyIndex, RebuildThresholdOfAddedEntries) {
    for (const std::uint32_t n : {32u, 33u}) {
        DependencyIndex index;
        for (std::uint32_t r = 0; r < n; ++r)
            index.index_formula({0, r, 5}, {{at(0, r, 0, r + 1, 0)}}, false);
        index.rebuild_intervals();
        const IntervalIndex* ix = index.column_index(0, 0);
        ASSERT_NE(ix, nullptr);
        EXPECT_EQ(ix->sorted_size(), n == 33 ? 33u : 0u) << n;
        EXPECT_EQ(ix->added_size(), n == 33 ? 0u : 32u) << n;
        // Found either way.
        EXPECT_EQ(dependents(index, 0, 10, 0), (std::vector<CellKey>{{0, 9, 5}, {0, 10, 5}})) << n;
    }
}

TEST(DependencyIndex, EmptiedColumnIndexIsDropped) {
    // Entries only in `added`: dropped at once.
    DependencyIndex small;
    for (std::uint32_t r = 0; r < 20; ++r)
        small.index_formula({0, r, 5}, {{at(0, 0, 0, 3, 0)}}, false);
    small.rebuild_intervals();
    for (std::uint32_t r = 0; r < 20; ++r) small.unindex_formula({0, r, 5});
    EXPECT_NE(small.column_index(0, 0), nullptr);
    small.rebuild_intervals();
    EXPECT_EQ(small.column_index(0, 0), nullptr);

    // Many entries: first rebuilt empty, then dropped when the key is dirty again.
    DependencyIndex large;
    for (std::uint32_t r = 0; r < 100; ++r)
        large.index_formula({0, r, 5}, {{at(0, 0, 0, 3, 0)}}, false);
    large.rebuild_intervals();
    for (std::uint32_t r = 0; r < 100; ++r) large.unindex_formula({0, r, 5});
    large.rebuild_intervals();
    ASSERT_NE(large.column_index(0, 0), nullptr);
    EXPECT_EQ(large.column_index(0, 0)->sorted_size(), 0u);
    large.index_formula({0, 0, 6}, {{at(0, 0, 0, 1, 0)}}, false);
    large.unindex_formula({0, 0, 6});
    large.rebuild_intervals();
    EXPECT_EQ(large.column_index(0, 0), nullptr);
}

TEST(DependencyIndex, Closure) {
    DependencyIndex index;
    file(index, {0, 0, 1}, "A1*2");   // B1
    file(index, {0, 0, 2}, "B1+1");   // C1
    file(index, {0, 0, 3}, "NOW()");  // D1
    file(index, {0, 0, 4}, "D1+1");   // E1
    file(index, {0, 5, 5}, "7");      // F6, read by nothing
    index.rebuild_intervals();
    const CellKey a1{0, 0, 0}, z9{0, 8, 25}, f6{0, 5, 5};
    const std::vector<CellKey> volatile_part = {{0, 0, 3}, {0, 0, 4}};
    EXPECT_EQ(index.dependency_closure({&z9, 1}), volatile_part);
    EXPECT_EQ(index.dependency_closure({&f6, 1}),
              (std::vector<CellKey>{{0, 0, 3}, {0, 0, 4}, {0, 5, 5}}));
    EXPECT_EQ(index.dependency_closure({&a1, 1}),
              (std::vector<CellKey>{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}));
    EXPECT_EQ(index.dependency_closure({}), volatile_part);
}

TEST(DependencyIndex, ClosureWalksCyclesOnce) {
    DependencyIndex index;
    file(index, {0, 0, 0}, "B1+1");
    file(index, {0, 0, 1}, "A1+1");
    file(index, {0, 0, 2}, "C1+A1");  // reads itself
    const CellKey a1{0, 0, 0};
    EXPECT_EQ(index.dependency_closure({&a1, 1}),
              (std::vector<CellKey>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
}

TEST(DependencyIndex, MillionCellChain) {
    DependencyIndex index;
    constexpr std::uint32_t kRows = 1'000'000;
    for (std::uint32_t r = 1; r < kRows; ++r)
        index.index_formula({0, r, 0}, {{at(0, r - 1, 0, r - 1, 0)}}, false);
    index.rebuild_intervals();
    const CellKey first{0, 0, 0};
    const std::vector<CellKey> closure = index.dependency_closure({&first, 1});
    ASSERT_EQ(closure.size(), kRows - 1);
    EXPECT_EQ(closure.front(), (CellKey{0, 1, 0}));
    EXPECT_EQ(closure.back(), (CellKey{0, kRows - 1, 0}));
}

// A brute-force reference: every filed formula with an area overlapping the
// rectangle.
struct Filed {
    CellKey cell;
    std::vector<Area> areas;
    bool is_volatile = false;
};

std::vector<CellKey> brute_dependents(const std::vector<Filed>& filed, std::uint64_t s,
                                      const RangeRef& r) {
    std::vector<CellKey> out;
    // Plain pointers: the checks call this thousands of times over thousands
    // of formulas, in a build that does not inline the iterators.
    for (const Filed *f = filed.data(), *f_end = f + filed.size(); f != f_end; ++f)
        for (const Area *a = f->areas.data(), *a_end = a + f->areas.size(); a != a_end; ++a)
            if (a->sheet == s && a->start_row <= r.end.row && a->end_row >= r.start.row &&
                a->start_col <= r.end.col && a->end_col >= r.start.col) {
                out.push_back(f->cell);
                break;
            }
    return sorted_unique(out);
}

// The same reference for every cell of the two sheets' first kGridRows x
// kGridCols cells at once, where the random formulas read: one walk over
// every cell of every filed area, instead of a scan of every formula for
// each of the thousands of cells a check asks about.
class BruteReaders {
  public:
    static constexpr std::uint32_t kGridRows = 200;
    static constexpr std::uint32_t kGridCols = 160;

    explicit BruteReaders(const std::vector<Filed>& filed) : readers_(2 * kGridRows * kGridCols) {
        // Taken in cell order, so that every list comes out sorted, with a
        // formula's repeated reads of a cell next to each other.
        std::vector<const Filed*> in_order;
        for (const Filed& f : filed) in_order.push_back(&f);
        std::sort(in_order.begin(), in_order.end(),
                  [](const Filed* a, const Filed* b) { return a->cell < b->cell; });
        for (const Filed* f : in_order)
            for (const Area& a : f->areas) {
                if (a.sheet > 1) continue;
                for (std::uint32_t r = a.start_row; r <= std::min(a.end_row, kGridRows - 1); ++r)
                    for (std::uint32_t c = a.start_col; c <= std::min(a.end_col, kGridCols - 1);
                         ++c) {
                        std::vector<CellKey>& cells = readers_[slot(a.sheet, r, c)];
                        if (cells.empty() || cells.back() != f->cell) cells.push_back(f->cell);
                    }
            }
    }
    // Sorted, without repeats, as brute_dependents gives them.
    const std::vector<CellKey>& of(std::uint64_t s, std::uint32_t r, std::uint32_t c) const {
        EXPECT_TRUE(s <= 1 && r < kGridRows && c < kGridCols) << s << "," << r << "," << c;
        return readers_.at(slot(s, r, c));
    }

  private:
    static std::size_t slot(std::uint64_t s, std::uint32_t r, std::uint32_t c) {
        return (s * kGridRows + r) * kGridCols + c;
    }
    std::vector<std::vector<CellKey>> readers_;
};

// The closure by its definition: the seeds that are formulas, the volatile
// formulas, and every formula reading a cell found so far, found by scans.
std::vector<CellKey> brute_closure(const std::vector<Filed>& filed,
                                   const std::vector<CellKey>& seeds) {
    std::set<CellKey> seen;
    std::vector<CellKey> queue;
    const auto visit = [&](const CellKey& k) {
        if (seen.insert(k).second) queue.push_back(k);
    };
    const auto readers_of = [&](const CellKey& k) {
        for (const CellKey& r : brute_dependents(filed, k.sheet, {{k.row, k.col}, {k.row, k.col}}))
            visit(r);
    };
    for (const CellKey& seed : seeds) {
        if (std::any_of(filed.begin(), filed.end(), [&](const Filed& f) { return f.cell == seed; }))
            visit(seed);
        readers_of(seed);
    }
    for (const Filed& f : filed)
        if (f.is_volatile) visit(f.cell);
    for (std::size_t head = 0; head < queue.size(); ++head) readers_of(queue[head]);
    return {seen.begin(), seen.end()};
}

// What the formulas laid down by a rebuild mostly read: random areas; the
// cell above and the cell to the left; or cells at many offsets, several in
// one row (the first columns of a block of eight, which a grid of formulas
// reads), more rows of offsets than are answered without pairs, and an
// offset too far from the others of its row.
enum class BaseReads { Random, AboveAndLeft, ManyOffsets };

// Random formulas filed, withdrawn and filed again, starting from nothing or
// from formulas laid down as a rebuild does (reading cells at offsets that
// the arrays answer without pairs, as `reads` says); every so often the
// lookups are compared with the scan.
void check_random_edits(bool from_base, BaseReads reads = BaseReads::Random) {
    std::mt19937 rng(from_base ? 777 : 12345);
    const auto pick = [&](std::uint32_t lo, std::uint32_t hi) {
        return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
    };
    // Areas on a 200 x 150 grid of two sheets: mostly cells, some narrow
    // blocks, some wide ones.
    const auto random_area = [&]() {
        const std::uint64_t s = pick(0, 1);
        const std::uint32_t r = pick(0, 199), c = pick(0, 149);
        switch (pick(0, 3)) {
            case 0:
            case 1:
                return at(s, r, c, r, c);
            case 2:
                return at(s, r, c, std::min(199u, r + pick(0, 30)), std::min(149u, c + pick(0, 5)));
            default:
                return at(s, r, c / 2, std::min(199u, r + pick(0, 3)), c / 2 + 64 + pick(0, 20));
        }
    };
    DependencyIndex index;
    std::vector<Filed> filed;
    if (from_base) {
        for (std::uint64_t s = 0; s < 2; ++s)
            for (std::uint32_t r = 0; r <= 60; ++r)
                for (std::uint32_t c = 0; c <= 40; ++c) {
                    if (pick(0, 2) != 0) continue;
                    std::vector<Area> areas(pick(0, 3));
                    for (Area& a : areas) a = random_area();
                    const auto cell_at = [&](std::uint32_t row, std::uint32_t col) {
                        areas.push_back(at(s, row, col, row, col));
                    };
                    if (reads == BaseReads::AboveAndLeft && pick(0, 9) != 0) {
                        areas.clear();
                        if (r > 0) cell_at(r - 1, c);
                        if (c > 0 && pick(0, 1) == 0) cell_at(r, c - 1);
                        if (pick(0, 4) == 0) areas.push_back(random_area());
                    } else if (reads == BaseReads::ManyOffsets && pick(0, 9) != 0) {
                        areas.clear();
                        cell_at(r, c - c % 8);
                        if (c % 8 == 0 && pick(0, 1) == 0) cell_at(r, c + 100);
                        if (r > 1) cell_at(r - 2, c);
                        if (c > 0 && pick(0, 1) == 0) cell_at(r + 1, c - 1);
                        if (r > 4 && c > 2 && pick(0, 15) == 0) cell_at(r - 5, c - 3);
                        if (pick(0, 15) == 0) cell_at(r + 7, c + 2);
                        if (pick(0, 4) == 0) areas.push_back(random_area());
                    }
                    const bool is_volatile = pick(0, 20) == 0;
                    index.add_base({s, r, c}, areas, is_volatile);
                    filed.push_back({{s, r, c}, areas, is_volatile});
                }
        index.finish_base();
        index.rebuild_intervals();
        // Every cell the laid-down formulas can read, before any edit.
        const BruteReaders readers(filed);
        for (std::uint64_t s = 0; s < 2; ++s)
            for (std::uint32_t r = 0; r <= 70; ++r)
                for (std::uint32_t c = 0; c <= 149; ++c) {
                    std::vector<CellKey> got;
                    index.dependents_of_cell(s, r, c, got);
                    ASSERT_EQ(sorted_unique(got), readers.of(s, r, c)) << s << "," << r << "," << c;
                }
    }
    // From a base, 2,000 edits (about 1,500 of them filings) rework a good
    // share of its formulas on top of the cell-by-cell check above; from
    // nothing, 4,000 build the formulas up.
    const int steps = from_base ? 2000 : 4000;
    for (int step = 0; step < steps; ++step) {
        const CellKey cell{pick(0, 1), pick(0, 60), pick(0, 40)};
        const auto it = std::find_if(filed.begin(), filed.end(),
                                     [&](const Filed& f) { return f.cell == cell; });
        if (pick(0, 3) == 0) {
            index.unindex_formula(cell);
            if (it != filed.end()) filed.erase(it);
        } else {
            std::vector<Area> areas(pick(1, 3));
            for (Area& a : areas) a = random_area();
            if (pick(0, 4) == 0) areas.push_back(areas.front());  // repeats kept
            index.index_formula(cell, areas, false);
            if (it != filed.end())
                *it = {cell, areas};
            else
                filed.push_back({cell, areas});
        }
        if (pick(0, 9) == 0) index.rebuild_intervals();
        // Closures from a cell and from a few, large enough to mark the
        // formulas of the arrays in bits, checked now and then (the scans
        // are slow).
        if (step % 500 == 0) {
            const std::vector<CellKey> one = {{pick(0, 1), pick(0, 70), pick(0, 149)}};
            std::vector<CellKey> few;
            for (int i = 0; i < 4; ++i) few.push_back({pick(0, 1), pick(0, 70), pick(0, 149)});
            for (const std::vector<CellKey>& seeds : {one, few})
                ASSERT_EQ(index.dependency_closure(seeds), brute_closure(filed, seeds)) << step;
            // Rectangles among the seeds, small ones looked up a cell at a
            // time and large ones as a whole, give the closure of their
            // cells listed one by one.
            for (const std::uint32_t side : {3u, 100u}) {
                const std::uint64_t s = pick(0, 1);
                const std::uint32_t r = pick(0, 120), c = pick(0, 100);
                const SheetRect rect{s, {{r, c}, {r + side - 1, std::min(149u, c + side - 1)}}};
                std::vector<CellKey> listed = few;
                for (std::uint32_t row = rect.range.start.row; row <= rect.range.end.row; ++row)
                    for (std::uint32_t col = rect.range.start.col; col <= rect.range.end.col; ++col)
                        listed.push_back({s, row, col});
                ASSERT_EQ(index.dependency_closure(few, std::span<const SheetRect>(&rect, 1)),
                          index.dependency_closure(listed))
                    << step << " side " << side;
            }
        }
        if (step % 50 != 0) continue;
        for (int q = 0; q < 20; ++q) {
            const std::uint64_t s = pick(0, 1);
            const std::uint32_t r = pick(0, 199), c = pick(0, 149);
            std::vector<CellKey> got;
            index.dependents_of_cell(s, r, c, got);
            ASSERT_EQ(sorted_unique(got), brute_dependents(filed, s, {{r, c}, {r, c}})) << step;
            // Small rectangles look up every cell, large ones scan the table.
            const RangeRef rect{{r, c},
                                {std::min(199u, r + pick(0, 90)), std::min(149u, c + pick(0, 90))}};
            got.clear();
            index.dependents_of_range(s, rect, got);
            ASSERT_EQ(sorted_unique(got), brute_dependents(filed, s, rect)) << step;
        }
        for (const Filed& f : filed) ASSERT_EQ(index.precedents_of(f.cell), f.areas);
        ASSERT_EQ(index.formula_count(), filed.size());
        std::vector<CellKey> cells;
        for (const Filed& f : filed) cells.push_back(f.cell);
        ASSERT_EQ(index.formula_cells(), sorted_unique(cells));
        const RangeRef band{{10, 5}, {30, 20}};
        std::vector<CellKey> in_band;
        for (const CellKey& k : cells)
            if (k.sheet == 1 && k.row >= 10 && k.row <= 30 && k.col >= 5 && k.col <= 20)
                in_band.push_back(k);
        ASSERT_EQ(index.formula_cells_in(1, band), sorted_unique(in_band));
    }
}

std::uint32_t pick(std::mt19937& rng, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(0, hi)(rng);
}

// A rebuild lays the read cells down by copying pairs already in order, by
// counting the readers inside each sheet's box, by sorting when the cells
// lie far apart, or unpacked when a position is too large to pack; each way
// must give every read cell exactly its readers, once each.
TEST(DependencyIndex, LaidDownReadCellsMatchAScan) {
    struct Layout {
        const char* name;
        // The cells formula i (of n) reads.
        std::vector<CellKey> (*reads)(std::uint32_t i, std::mt19937& rng);
    };
    const std::vector<Layout> layouts = {
        {"chain",
         [](std::uint32_t i, std::mt19937&) {
             return std::vector<CellKey>{{0, i, 0}};
         }},
        {"grid",
         [](std::uint32_t i, std::mt19937&) {
             const std::uint32_t r = i / 7;
             return std::vector<CellKey>{{0, r, 0}, {0, r, 1}, {0, r == 0 ? 0 : r - 1, 2 + i % 7}};
         }},
        {"two sheets",
         [](std::uint32_t i, std::mt19937& rng) {
             return std::vector<CellKey>{{pick(rng, 1), pick(rng, 50), pick(rng, 9)},
                                         {1, i / 3, 4}};
         }},
        {"far apart",
         [](std::uint32_t, std::mt19937& rng) {
             return std::vector<CellKey>{{pick(rng, 2), pick(rng, kLastRow), pick(rng, kLastCol)},
                                         {0, pick(rng, 3), pick(rng, 3)}};
         }},
        // Each formula reads the cell far below it: the first rows' reads
        // pack and make a shape, the later ones match it but run past what
        // packs.
        {"reads running past what packs",
         [](std::uint32_t i, std::mt19937&) {
             return std::vector<CellKey>{{0, 100 + i / 7 + 1'048'470, i % 7}};
         }},
        {"huge sheet position",
         [](std::uint32_t i, std::mt19937& rng) {
             return std::vector<CellKey>{{0, i, 0}, {std::uint64_t{1} << 40, pick(rng, 20), 1}};
         }},
        {"repeats",
         [](std::uint32_t, std::mt19937& rng) {
             std::vector<CellKey> cells(pick(rng, 1) == 0 ? 3 : 80);
             for (CellKey& k : cells) k = {0, pick(rng, 6), pick(rng, 5)};
             return cells;
         }},
    };
    for (const Layout& layout : layouts) {
        std::mt19937 rng(99);
        DependencyIndex index;
        std::vector<Filed> filed;
        std::vector<CellKey> read;
        for (std::uint32_t i = 0; i < 400; ++i) {
            const CellKey cell{i < 200 ? 0u : 1u, 100 + i / 7, i % 7};
            Filed f{cell, {}};
            for (const CellKey& k : layout.reads(i, rng)) {
                f.areas.push_back(at(k.sheet, k.row, k.col, k.row, k.col));
                read.push_back(k);
            }
            index.add_base(cell, f.areas, false);
            filed.push_back(std::move(f));
        }
        index.finish_base();
        read.push_back({0, 7, 200});  // read by nothing
        for (const CellKey& k : sorted_unique(read)) {
            std::vector<CellKey> got;
            index.dependents_of_cell(k.sheet, k.row, k.col, got);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, brute_dependents(filed, k.sheet, {{k.row, k.col}, {k.row, k.col}}))
                << layout.name << " " << k.sheet << "," << k.row << "," << k.col;
        }
        for (const Filed& f : filed) ASSERT_EQ(index.precedents_of(f.cell), f.areas) << layout.name;
        // Found are exactly the filed cells, at the edges of the stretches a
        // search of the laid-down keys passes through too.
        std::set<CellKey> keys;
        for (const Filed& f : filed) keys.insert(f.cell);
        for (std::uint64_t sheet = 0; sheet < 3; ++sheet)
            for (std::uint32_t row = 98; row < 160; ++row)
                for (std::uint32_t col = 0; col < 9; ++col) {
                    const CellKey k{sheet, row, col};
                    ASSERT_EQ(index.is_formula(k), keys.contains(k))
                        << layout.name << " " << sheet << "," << row << "," << col;
                }
    }
}

TEST(DependencyIndex, LookupsMatchAScanUnderRandomEdits) {
    check_random_edits(false);
}

TEST(DependencyIndex, LookupsMatchAScanAfterARebuild) {
    check_random_edits(true);
}

TEST(DependencyIndex, LookupsMatchAScanAfterARebuildOfNeighbourReads) {
    check_random_edits(true, BaseReads::AboveAndLeft);
}

TEST(DependencyIndex, LookupsMatchAScanAfterARebuildOfReadsAtManyOffsets) {
    check_random_edits(true, BaseReads::ManyOffsets);
}

// -- Rebuilding from a workbook --

model::Workbook book_with(
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::string, Value>>& cells) {
    model::Workbook wb = model::Workbook::new_workbook();
    for (const auto& [row, col, text, value] : cells) {
        model::Cell cell;
        cell.value = value;
        if (!text.empty()) cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
        EXPECT_TRUE(wb.sheet_mut(0).set_cell(row, col, std::move(cell)));
    }
    return wb;
}

const Value kCirc = Value::error(ErrorKind::Circ);

TEST(RebuildDependencies, FilesEveryFormulaThatParses) {
    const model::Workbook wb = book_with(
        {{0, 0, "", Value::number(1)}, {0, 1, "=A1*2", Value()}, {1, 1, "=SUM(A1:A9", Value()}});
    DependencyIndex index;
    std::vector<CellKey> circular = {{0, 7, 7}};
    rebuild_dependencies(index, circular, wb);
    EXPECT_EQ(index.formula_cells(), (std::vector<CellKey>{{0, 0, 1}}));
    EXPECT_EQ(dependents(index, 0, 0, 0), (std::vector<CellKey>{{0, 0, 1}}));
    EXPECT_TRUE(circular.empty());
}

TEST(RebuildDependencies, OneCellPerCycle) {
    // A1 <-> B1 is a cycle; C1 reads A1 and shows #CIRC! without being in
    // one; D1 reads itself.
    const model::Workbook wb = book_with({{0, 0, "=B1+1", kCirc},
                                          {0, 1, "=A1+1", kCirc},
                                          {0, 2, "=A1", kCirc},
                                          {0, 3, "=D1+1", kCirc}});
    DependencyIndex index;
    std::vector<CellKey> circular;
    rebuild_dependencies(index, circular, wb);
    EXPECT_EQ(circular, (std::vector<CellKey>{{0, 0, 0}, {0, 0, 3}}));
    // A cell listed before keeps its place and stands for its cycle.
    circular = {{0, 0, 3}, {0, 0, 1}, {0, 0, 2}};
    rebuild_dependencies(index, circular, wb);
    EXPECT_EQ(circular, (std::vector<CellKey>{{0, 0, 3}, {0, 0, 1}}));
    // Iteration on: nothing is listed.
    model::Workbook iterative = wb;
    iterative.calc.iterative = true;
    rebuild_dependencies(index, circular, iterative);
    EXPECT_TRUE(circular.empty());
}

// The closure by brute force: the readers of each cell found, one lookup
// after another, until none is new.
std::vector<CellKey> scanned_closure(const DependencyIndex& index, const CellKey& seed) {
    std::set<CellKey> seen;
    std::vector<CellKey> todo = {seed};
    if (index.is_formula(seed)) seen.insert(seed);
    while (!todo.empty()) {
        const CellKey at = todo.back();
        todo.pop_back();
        for (const CellKey& k : dependents(index, at.sheet, at.row, at.col))
            if (seen.insert(k).second) todo.push_back(k);
    }
    return {seen.begin(), seen.end()};
}

// A closure that reaches every formula after its first few cells (each
// formula reads column C, one of them through another formula's column, and
// one reads a whole-column spill of C) holds each formula once and only
// those, whether the formulas were filed one by one or laid down by a
// rebuild (arrays of copied-down formulas), and after some were withdrawn;
// one that cannot reach them all is left as it was.
TEST(DependencyIndex, ClosureOfAnEditEveryFormulaReads) {
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::string, Value>> cells;
    for (std::uint32_t r = 0; r < 40; ++r) {
        const std::string n = std::to_string(r + 1);
        cells.emplace_back(r, 2, "", Value::number(r + 1));
        cells.emplace_back(r, 3, "=C" + n + "/SUM(C:C)", Value());
        cells.emplace_back(r, 4, "=AVERAGE(D:D)+SUM(C:C)", Value());
    }
    cells.emplace_back(0, 10, "=C:C*2", Value());
    cells.emplace_back(0, 11, "=SUM(K:K)", Value());
    cells.emplace_back(0, 12, "=A1+1", Value());  // M1, read by nothing, reads no C
    const model::Workbook wb = book_with(cells);
    const CellKey c5{0, 4, 2}, a1{0, 0, 0}, d7{0, 6, 3}, e9{0, 8, 4}, l1{0, 0, 11};
    for (const bool laid_down : {false, true}) {
        SCOPED_TRACE(laid_down ? "laid down" : "filed one by one");
        DependencyIndex index;
        if (laid_down) {
            std::vector<CellKey> circular;
            rebuild_dependencies(index, circular, wb);
        } else {
            for (const auto& [row, col, text, value] : cells)
                if (!text.empty()) file(index, {0, row, col}, text.substr(1));
            index.rebuild_intervals();
        }
        std::vector<CellKey> all_but_m1 = index.formula_cells();
        std::erase(all_but_m1, CellKey{0, 0, 12});
        ASSERT_EQ(all_but_m1.size(), 82u);
        EXPECT_EQ(index.dependency_closure({&c5, 1}), all_but_m1);
        EXPECT_EQ(index.dependency_closure({&c5, 1}), scanned_closure(index, c5));
        // With M1 read from A1, the edit of A1 reaches every formula.
        const std::vector<CellKey> both = {c5, a1};
        EXPECT_EQ(index.dependency_closure(both), index.formula_cells());
        for (const CellKey& gone : {d7, e9, l1}) {
            index.unindex_formula(gone);
            index.rebuild_intervals();
            std::erase(all_but_m1, gone);
            EXPECT_EQ(index.dependency_closure({&c5, 1}), all_but_m1);
            EXPECT_EQ(index.dependency_closure({&c5, 1}), scanned_closure(index, c5));
            EXPECT_EQ(index.dependency_closure(both), index.formula_cells());
        }
    }
}

// -- Laying down a workbook against filing one by one --

// The same formulas filed by rebuild_dependencies and by index_formula one
// at a time (in reverse order) must answer every query alike: the laid-down
// arrays share shapes between formulas and answer the commonest offsets
// without pairs, which must not change what any query sees.
struct BookCase {
    const char* name;
    // (sheet, row, col, text) on a book of three sheets.
    std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::string>> cells;
};

model::Workbook book_of(const BookCase& c) {
    model::Workbook wb = model::Workbook::new_workbook();
    for (const char* name : {"Sheet2", "Sheet3"}) wb.add_sheet(name).value();
    model::DefinedName rate;
    rate.name = "Rate";
    rate.formula = "Sheet1!$B$1";
    wb.names.write().push_back(std::move(rate));
    for (const auto& [sheet, row, col, text] : c.cells) {
        model::Cell cell;
        if (text.starts_with("="))
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
        else
            cell.value = Value::number(1);
        // The sheet refuses cells past the grid; the store still takes them,
        // as a file reader fills it before they are dropped.
        if (CellRef{row, col}.on_grid()) {
            EXPECT_TRUE(wb.sheet_mut(sheet).set_cell(row, col, std::move(cell)));
        } else {
            model::CellStore store = wb.sheet(sheet).cells();
            store.set(row, col, std::move(cell));
            wb.sheet_mut(sheet).replace_cells(std::move(store));
        }
    }
    return wb;
}

std::vector<BookCase> book_cases() {
    std::vector<BookCase> cases;
    const auto column = [](BookCase& c, std::uint64_t s, std::uint32_t col, std::uint32_t from,
                           std::uint32_t to, auto text) {
        for (std::uint32_t r = from; r <= to; ++r) c.cells.push_back({s, r, col, text(r + 1)});
    };
    const auto n = [](std::uint32_t r) { return std::to_string(r); };
    {
        BookCase c{"cells above, beside and fixed", {{0, 0, 0, "1"}}};
        column(c, 0, 0, 1, 29, [&](std::uint32_t r) { return "=A" + n(r - 1) + "+1"; });
        column(c, 0, 1, 0, 29, [&](std::uint32_t r) { return "=A" + n(r) + "*2"; });
        column(c, 0, 2, 0, 29,
               [&](std::uint32_t r) { return "=$A$1+B" + n(r) + "+A$2+$B" + n(r); });
        column(c, 0, 3, 3, 20,
               [&](std::uint32_t r) { return "=D" + n(r + 1) + "+C" + n(r) + "+C" + n(r); });
        column(c, 0, 4, 0, 9, [&](std::uint32_t r) { return "=1+2+E" + n(r + 2); });
        cases.push_back(std::move(c));
    }
    {
        // Each column reads the first two of its row and the cell above it;
        // on the second sheet the first two columns are fixed.
        BookCase c{"a grid reading the first columns of its row", {}};
        for (std::uint32_t col = 2; col < 10; ++col) {
            const std::string x(1, char('A' + col));
            column(c, 0, col, 0, 29, [&](std::uint32_t r) {
                return "=A" + n(r) + "*B" + n(r) + (r > 1 ? "+" + x + n(r - 1) : std::string());
            });
            column(c, 1, col, 3, 25,
                   [&](std::uint32_t r) { return "=$A" + n(r) + "-$B$2+" + x + n(r - 1); });
        }
        // A column whose formulas take turns between shapes and between
        // trees read in one pass and trees walked in full.
        column(c, 2, 4, 0, 29, [&](std::uint32_t r) {
            switch (r % 3) {
                case 0:
                    return "=E" + n(r + 1) + "+1";
                case 1:
                    return "=SUM(A" + n(r) + ":B" + n(r) + ")";
                default:
                    return "=D" + n(r) + "+Sheet2!D" + n(r);
            }
        });
        cases.push_back(std::move(c));
    }
    {
        BookCase c{"ranges, whole columns and rows, wide areas", {}};
        column(c, 0, 1, 0, 24,
               [&](std::uint32_t r) { return "=SUM(A" + n(r) + ":A" + n(r + 4) + ")"; });
        column(c, 0, 2, 0, 9, [&](std::uint32_t) { return std::string("=SUM(A:A)+B1"); });
        column(c, 0, 3, 0, 9, [&](std::uint32_t r) { return "=SUM(" + n(r) + ":" + n(r) + ")"; });
        column(c, 0, 4, 5, 12, [&](std::uint32_t r) {
            return "=SUM(A1:BZ3)+SUM(F" + n(r) + ":H" + n(r + 1) + ")";
        });
        column(c, 0, 5, 0, 5, [&](std::uint32_t r) { return "=(A1:B" + n(r) + ") + E" + n(r); });
        cases.push_back(std::move(c));
    }
    {
        // Ranges met out of their order within a column (each formula reads
        // rows further up than the one before), and ranges in more columns
        // than the laying down deals into groups.
        BookCase c{"ranges out of order within their columns", {}};
        column(c, 0, 0, 0, 39, [&](std::uint32_t r) {
            return "=SUM(B" + n(60 - r) + ":B" + n(62 - r) + ")+SUM(C1:C" + n(r) + ")";
        });
        cases.push_back(std::move(c));
        BookCase many{"ranges in many columns", {}};
        column(many, 1, 0, 0, 89, [&](std::uint32_t r) {
            const std::string col = CellRef{0, 2 + r % 80}.to_a1();
            const std::string letters = col.substr(0, col.size() - 1);
            return "=SUM(" + letters + n(90 - r) + ":" + letters + n(92 - r) + ")";
        });
        cases.push_back(std::move(many));
    }
    {
        BookCase c{"other sheets", {}};
        column(c, 1, 0, 0, 19,
               [&](std::uint32_t r) { return "=Sheet1!A" + n(r) + "+Sheet3!B" + n(r + 1); });
        column(c, 2, 1, 1, 19,
               [&](std::uint32_t r) { return "=B" + n(r - 1) + "+Sheet2!A" + n(r); });
        column(c, 0, 0, 0, 9,
               [&](std::uint32_t) { return std::string("=SUM(Sheet1:Sheet3!C3)+Sheet2!A:A"); });
        column(c, 0, 3, 0, 9, [&](std::uint32_t r) { return "=D" + n(r + 1) + "+Nowhere!A1"; });
        cases.push_back(std::move(c));
    }
    {
        BookCase c{"names and volatile formulas", {}};
        column(c, 0, 0, 0, 9, [&](std::uint32_t r) { return "=Rate*B" + n(r); });
        column(c, 0, 2, 0, 9, [&](std::uint32_t r) { return "=RAND()+C" + n(r + 1); });
        column(c, 0, 3, 0, 4, [&](std::uint32_t) { return std::string("=NOW()"); });
        column(c, 0, 4, 0, 4,
               [&](std::uint32_t r) { return "=OFFSET(A1," + n(r) + ",1)+E" + n(r + 1); });
        c.cells.push_back({1, 3, 3, "=INDIRECT(\"A1\")"});
        c.cells.push_back({1, 4, 3, "=1+"});  // does not parse: not filed
        cases.push_back(std::move(c));
    }
    {
        BookCase c{"cells past the grid", {}};
        column(c, 0, 0, 0, 9, [&](std::uint32_t r) { return "=A" + n(r + 1) + "+1"; });
        c.cells.push_back({0, 3'000'000, 2, "=A1+C1"});
        c.cells.push_back({0, 3'000'001, 2, "=A1"});
        cases.push_back(std::move(c));
    }
    return cases;
}

void expect_same_index(const DependencyIndex& laid, const DependencyIndex& filed,
                       const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(laid.formula_count(), filed.formula_count());
    ASSERT_EQ(laid.formula_cells(), filed.formula_cells());
    ASSERT_EQ(laid.volatile_cells(), filed.volatile_cells());
    std::vector<CellKey> probes;
    for (std::uint64_t s = 0; s < 3; ++s)
        for (std::uint32_t r = 0; r < 34; ++r)
            for (std::uint32_t c = 0; c < 10; ++c) probes.push_back({s, r, c});
    for (const std::uint32_t r : {1'048'575u, 3'000'000u, 3'000'001u}) probes.push_back({0, r, 2});
    for (const CellKey& k : probes) {
        ASSERT_EQ(laid.is_formula(k), filed.is_formula(k))
            << k.sheet << "," << k.row << "," << k.col;
        ASSERT_EQ(laid.is_volatile(k), filed.is_volatile(k));
        ASSERT_EQ(laid.precedents_of(k), filed.precedents_of(k))
            << k.sheet << "," << k.row << "," << k.col;
        ASSERT_EQ(dependents(laid, k.sheet, k.row, k.col), dependents(filed, k.sheet, k.row, k.col))
            << k.sheet << "," << k.row << "," << k.col;
        ASSERT_EQ(laid.dependency_closure({&k, 1}), filed.dependency_closure({&k, 1}))
            << k.sheet << "," << k.row << "," << k.col;
    }
    // Small rectangles look up each cell, large ones walk the arrays.
    const std::vector<RangeRef> rects = {{{0, 0}, {0, 0}},    {{2, 1}, {6, 3}},
                                         {{0, 0}, {33, 9}},   {{5, 0}, {kLastRow, 0}},
                                         {{0, 0}, {5000, 9}}, {{10, 4}, {kLastRow, kLastCol}},
                                         {{0, 0}, {~0u, ~0u}}};
    for (std::uint64_t s = 0; s < 3; ++s)
        for (const RangeRef& r : rects) {
            std::vector<CellKey> a, b;
            laid.dependents_of_range(s, r, a);
            filed.dependents_of_range(s, r, b);
            ASSERT_EQ(sorted_unique(a), sorted_unique(b))
                << s << " " << r.start.row << "," << r.start.col;
            ASSERT_EQ(laid.formula_cells_in(s, r), filed.formula_cells_in(s, r))
                << s << " " << r.start.row << "," << r.start.col << " " << r.end.row << ","
                << r.end.col;
        }
}

TEST(RebuildDependencies, LaidDownIndexAnswersAsFilingOneByOne) {
    for (const BookCase& c : book_cases()) {
        const model::Workbook wb = book_of(c);
        DependencyIndex laid;
        std::vector<CellKey> circular;
        rebuild_dependencies(laid, circular, wb);
        DependencyIndex filed;
        const auto file_cell = [&](DependencyIndex& index, const CellKey& k,
                                   const std::string& text) {
            const auto tree = formula::parse_formula(text);
            if (!tree) return;
            const CollectedRefs refs = collect_formula_refs(*tree, k.sheet, wb.sheets);
            index.index_formula(k, refs.areas, refs.is_volatile);
        };
        for (auto it = c.cells.rbegin(); it != c.cells.rend(); ++it) {
            const auto& [sheet, row, col, text] = *it;
            if (text.starts_with("=")) file_cell(filed, {sheet, row, col}, text.substr(1));
        }
        filed.rebuild_intervals();
        expect_same_index(laid, filed, std::string(c.name) + ", as laid down");
        // Edits after the rebuild: a laid-down formula withdrawn, one filed
        // again with other areas, a new one at an offset the arrays answer.
        for (DependencyIndex* index : {&laid, &filed}) {
            index->unindex_formula({0, 4, 0});
            index->unindex_formula({0, 5, 1});
            file_cell(*index, {0, 5, 1}, "A1+Sheet2!C3");
            file_cell(*index, {0, 6, 0}, "A1:A3+C7");
            file_cell(*index, {0, 31, 0}, "A31+1");
            file_cell(*index, {0, 32, 1}, "A33*2");
            index->unindex_formula({0, 3'000'000, 2});
            index->rebuild_intervals();
        }
        expect_same_index(laid, filed, std::string(c.name) + ", after edits");
    }
}

}  // namespace
}  // namespace calvix::calc
