// model/tests/store_diff_test.cpp — the positions two versions of a store
// differ in, and the bytes one version holds beyond another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cell_store_fixture.h"
#include "formula/walk.h"
#include "model/cells/cell_store.h"

namespace calvix::model {
namespace {

using testing::num;
using testing::styled;
using testing::text;
using testing::with_formula;

using Refs = std::vector<CellRef>;

// The comparison walked the plain way: every band of both, skipping only
// bands that are the same object, looking each position up in the other.
Refs plain_diff(const CellStore& a, const CellStore& b) {
    std::set<std::uint32_t> numbers;
    for (std::uint32_t n : a.band_numbers()) numbers.insert(n);
    for (std::uint32_t n : b.band_numbers()) numbers.insert(n);
    Refs out;
    for (std::uint32_t n : numbers) {
        if (a.band(n) == b.band(n)) continue;
        const RangeRef rows{{n * 64, 0}, {n * 64 + 63, UINT32_MAX}};
        for (const StoredCell& c : a.range_iter(rows)) {
            CellPtr other = b.get(c.row, c.col);
            if (!other || !c.cell.eq(*other)) out.push_back({c.row, c.col});
        }
        for (const StoredCell& c : b.range_iter(rows)) {
            if (!a.get(c.row, c.col)) out.push_back({c.row, c.col});
        }
    }
    return out;
}

// The byte estimate computed the plain way, cell by cell.
std::uint64_t plain_unshared_bytes(const CellStore& mine, const CellStore& other) {
    std::uint64_t total = 0;
    for (std::uint32_t n : mine.band_numbers()) {
        if (mine.band(n) == other.band(n)) continue;
        total += 24;
        std::set<std::uint32_t> rows;
        for (const StoredCell& c : mine.range_iter({{n * 64, 0}, {n * 64 + 63, UINT32_MAX}})) {
            rows.insert(c.row);
            total += 68;
            CellPtr o = other.band(n) ? other.get(c.row, c.col) : nullptr;
            if (c.cell.formula && !(o && o->formula.same(c.cell.formula))) {
                std::uint64_t nodes = 0;
                formula::visit(*c.cell.formula->parsed_tree(), [&](formula::Node) { ++nodes; });
                const auto kept = c.cell.formula->kept_text();
                total += (kept ? kept->size() : 0) + 56 + 96 * nodes;
            }
            if (c.cell.value.is_text() && !(o && o->value.same_storage(c.cell.value))) {
                total += c.cell.value.as_text().size();
            }
            if (c.cell.value.is_array() && !(o && o->value.same_storage(c.cell.value))) {
                total += 24 * c.cell.value.as_array().data.size() + 40;
            }
        }
        total += 28 * rows.size();
    }
    return total;
}

// Whether two versions hold the same cells, decided the whole-store way:
// equal counts, the same band numbers, at most `bands_max` bands that are
// not the same object, and no position listed by diff.
bool whole_store_same(const CellStore& a, const CellStore& b, std::size_t bands_max) {
    if (a.len() != b.len()) return false;
    const std::vector<std::uint32_t> bands = a.band_numbers();
    if (bands != b.band_numbers()) return false;
    std::size_t apart = 0;
    for (const std::uint32_t n : bands)
        if (a.band(n) != b.band(n) && ++apart > bands_max) return false;
    return apart == 0 || CellStore::diff(a, b).empty();
}

constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();

// The walk over what the versions do not share decides as the whole-store
// comparison does, edit by edit, with the bound on unshared bands and
// without, both ways round.
TEST(StoreDiffTest, SameCellsDecidesAsTheWholeStoreComparison) {
    // 10,000 rows over many pages and groups: a number and a formula a row.
    CellStore before;
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        before.set(r, 0, num(r));
        before.set(r, 1, with_formula("=A1*2", Value::number(2.0 * r)));
    }
    struct Case {
        const char* name;
        std::function<void(CellStore&)> edit;
        bool same;
    };
    const Case cases[] = {
        {"nothing written", [](CellStore&) {}, true},
        {"the same value typed again", [](CellStore& s) { s.set(6'500, 0, num(6'500)); }, true},
        {"a value changed and changed back",
         [](CellStore& s) {
             s.set(70, 0, num(-1));
             s.set(70, 0, num(70));
         },
         true},
        {"a value changed", [](CellStore& s) { s.set(6'500, 0, num(-1)); }, false},
        {"a format only", [](CellStore& s) { s.set(6'500, 0, num(6'500, 3)); }, false},
        {"a formula of the same text",
         [](CellStore& s) { s.set(9'000, 1, with_formula("=A1*2", Value::number(18'000))); }, true},
        {"a formula of another text",
         [](CellStore& s) { s.set(9'000, 1, with_formula("=A1*3", Value::number(18'000))); },
         false},
        {"a formula's value", [](CellStore& s) { s.set(9'000, 1, with_formula("=A1*2")); }, false},
        {"the last cell changed", [](CellStore& s) { s.set(9'999, 1, num(0)); }, false},
        {"a cell added beside", [](CellStore& s) { s.set(40, 2, num(1)); }, false},
        {"a cell removed", [](CellStore& s) { s.remove(40, 1); }, false},
        {"a cell moved within its band, the count kept",
         [](CellStore& s) {
             s.remove(40, 1);
             s.set(41, 2, with_formula("=A1*2", Value::number(80)));
         },
         false},
        {"a band created past the end", [](CellStore& s) { s.set(20'000, 0, num(1)); }, false},
        {"a band created, another removed, the count kept",
         [](CellStore& s) {
             for (std::uint32_t r = 9'984; r < 10'000; ++r) {
                 s.remove(r, 0);
                 s.remove(r, 1);
             }
             for (std::uint32_t r = 0; r < 16; ++r) {
                 s.set(50'000 + r, 0, num(r));
                 s.set(50'000 + r, 1, with_formula("=A1*2", Value::number(2.0 * r)));
             }
         },
         false},
        {"a band removed",
         [](CellStore& s) {
             for (std::uint32_t r = 9'984; r < 10'000; ++r) {
                 s.remove(r, 0);
                 s.remove(r, 1);
             }
         },
         false},
        {"ten bands rewritten alike",
         [](CellStore& s) {
             for (std::uint32_t r = 0; r < 640; r += 64) s.set(r, 0, num(r));
         },
         true},
        {"a hundred bands rewritten alike",
         [](CellStore& s) {
             for (std::uint32_t r = 0; r < 6'400; r += 64) s.set(r, 0, num(r));
         },
         true},
        {"rows inserted at the top", [](CellStore& s) { s.shift_rows(0, 1); }, false},
        {"rows inserted past the last", [](CellStore& s) { s.shift_rows(20'000, 5); }, true},
    };
    for (const Case& c : cases) {
        CellStore after = before;
        c.edit(after);
        for (const std::size_t bound : {std::size_t{16}, kNoBound}) {
            const bool expected = whole_store_same(before, after, bound);
            EXPECT_EQ(CellStore::same_cells(before, after, bound), expected)
                << c.name << " " << bound;
            EXPECT_EQ(CellStore::same_cells(after, before, bound), expected)
                << c.name << " " << bound;
            if (bound == kNoBound) {
                EXPECT_EQ(expected, c.same) << c.name;
            }
        }
    }
}

TEST(StoreDiffTest, SharedCopyHasNoDifference) {
    CellStore a;
    for (std::uint32_t r = 0; r < 5000; r += 7) a.set(r, r % 13, num(r));
    const CellStore b = a;
    EXPECT_TRUE(CellStore::diff(a, b).empty());
    EXPECT_EQ(a.unshared_bytes(b), 0u);
    EXPECT_EQ(b.unshared_bytes(a), 0u);
    EXPECT_TRUE(CellStore::diff(CellStore(), CellStore()).empty());
}

TEST(StoreDiffTest, OneChangedCellAfterItsBandWasCopied) {
    CellStore a;
    for (std::uint32_t c = 0; c < 10; ++c) a.set(3, c, num(1));
    CellStore b = a;
    b.set(3, 4, num(2));
    EXPECT_EQ(CellStore::diff(a, b), (Refs{{3, 4}}));
    EXPECT_EQ(CellStore::diff(b, a), (Refs{{3, 4}}));
}

TEST(StoreDiffTest, OrderWithinAndAcrossBands) {
    CellStore a;
    a.set(5, 1, num(1));
    a.set(9, 9, num(9));
    a.set(70, 0, num(70));
    a.set(200, 3, num(200));
    CellStore b = a;
    b.set(5, 1, num(2));    // changed
    b.set(2, 2, num(3));    // added in band 0: after the changes of band 0
    b.remove(9, 9);         // vanished
    b.set(64, 8, num(4));   // added in band 1
    b.remove(200, 3);       // band 3 gone from b
    b.set(300, 0, num(5));  // band 4 only in b
    EXPECT_EQ(CellStore::diff(a, b), (Refs{{5, 1}, {9, 9}, {2, 2}, {64, 8}, {200, 3}, {300, 0}}));
    EXPECT_EQ(CellStore::diff(b, a), (Refs{{2, 2}, {5, 1}, {9, 9}, {64, 8}, {200, 3}, {300, 0}}));
}

TEST(StoreDiffTest, WhatCountsAsChanged) {
    const FormulaPtr with_tree = FormulaPtr::make(Formula::from_text("=A1+1"));
    const Formula bare = Formula::with_text(with_tree->text(), std::nullopt);
    struct Case {
        const char* name;
        Cell before;
        Cell after;
        bool listed;
    };
    const Case cases[] = {
        {"style only", num(1, 2), num(1, 3), true},
        {"zero and minus zero", num(0), num(-0.0), false},
        {"letter case", text("abc"), text("ABC"), true},
        {"equal texts, separate storage", text("abc"), text("abc"), false},
        {"number and text", num(1), text("1"), true},
        {"style-only cell", styled(4), styled(4), false},
        {"tree and no tree", Cell{Value(), with_tree, 0}, Cell{Value(), FormulaPtr::make(bare), 0},
         true},
        {"equal formula records", with_formula("=A1+1"), with_formula("=a1 + 1"), false},
        {"formula and none", with_formula("=2", Value::number(2)), num(2), true},
        {"formula value", with_formula("=2", Value::number(2)),
         with_formula("=2", Value::number(3)), true},
    };
    for (const Case& c : cases) {
        CellStore a;
        a.set(1, 1, c.before);
        a.set(1, 2, num(0));
        CellStore b = a;
        b.set(1, 1, c.after);
        EXPECT_EQ(CellStore::diff(a, b), (c.listed ? Refs{{1, 1}} : Refs{})) << c.name;
    }
}

TEST(StoreDiffTest, UnsharedBytesOfSingleCells) {
    const Formula bare = Formula::with_text("A1+1", std::nullopt);
    struct Case {
        const char* name;
        Cell cell;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"number", num(1), 120},
        {"text abc", text("abc"), 123},
        {"style only", styled(2), 120},
        {"formula with its tree of 3 nodes", with_formula("=A1+1"), 120 + 56 + 3 * 96},
        {"formula without a tree", Cell{Value(), FormulaPtr::make(bare), 0}, 120 + 4 + 56},
        {"2 x 2 array",
         Cell{Value::from_array(
                  *Array::from_vec(2, 2, {num(1).value, num(2).value, num(3).value, num(4).value})),
              {},
              0},
         120 + 4 * 24 + 40},
    };
    for (const Case& c : cases) {
        CellStore store;
        store.set(10, 10, c.cell);
        EXPECT_EQ(store.unshared_bytes(CellStore()), c.bytes) << c.name;
        EXPECT_EQ(CellStore().unshared_bytes(store), 0u) << c.name;
    }
}

TEST(StoreDiffTest, UnsharedBytesSkipPayloadsTheOtherVersionShares) {
    CellStore a;
    a.set(0, 0, with_formula("=A1+1"));
    a.set(0, 1, text("abc"));
    a.set(1, 0, num(1));
    CellStore b = a;
    b.set(1, 0, num(2));  // band 0 is no longer shared, its payloads still are
    const std::uint64_t fixed = 24 + 2 * 28 + 3 * 68;
    EXPECT_EQ(a.unshared_bytes(b), fixed);
    // An equal formula in a record of its own counts; so does an equal text
    // in storage of its own.
    b.set(0, 0, with_formula("=A1+1"));
    b.set(0, 1, text("abc"));
    EXPECT_EQ(a.unshared_bytes(b), fixed + 56 + 3 * 96 + 3);
    // A band the other store lacks counts whole.
    a.set(64, 0, text("xy"));
    EXPECT_EQ(a.unshared_bytes(b), fixed + 56 + 3 * 96 + 3 + 24 + 28 + 68 + 2);
}

TEST(StoreDiffTest, WideBandWithOneChangedLeaf) {
    CellStore a;
    for (std::uint32_t r = 0; r < 64; ++r) {
        for (std::uint32_t c = 0; c < 100; ++c) a.set(r, c, text("t"));
    }
    CellStore b = a;
    b.set(40, 50, text("changed"));
    EXPECT_EQ(CellStore::diff(a, b), (Refs{{40, 50}}));
    EXPECT_EQ(b.unshared_bytes(a), 24 + 64 * 28 + 6400 * 68 + 7u);
    EXPECT_EQ(a.unshared_bytes(b), 24 + 64 * 28 + 6400 * 68 + 1u);
}

// A tall store of many pages: the version edited in one leaf pairs that
// leaf's cells slot by slot while its layout holds, and searches once it
// does not; every shared page is passed over either way.
TEST(StoreDiffTest, TallStoreEditedInOneLeaf) {
    CellStore a;
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        a.set(r, 0, num(r));
        a.set(r, 1, with_formula("=A1*2"));
    }
    CellStore b = a;
    b.set(6'500, 0, num(-1));                // same layout, a value of its own
    b.set(6'501, 1, with_formula("=A1*2"));  // same layout, a formula of its own
    EXPECT_EQ(b.unshared_bytes(a), plain_unshared_bytes(b, a));
    EXPECT_EQ(a.unshared_bytes(b), plain_unshared_bytes(a, b));
    b.set(6'502, 2, with_formula("=B1"));  // the layout changes
    b.remove(9'999, 1);                    // and another page's leaf too
    EXPECT_EQ(b.unshared_bytes(a), plain_unshared_bytes(b, a));
    EXPECT_EQ(a.unshared_bytes(b), plain_unshared_bytes(a, b));
}

// Rows inserted at the top of a tall store leave no leaf shared: leaves of
// plain numbers are passed by their counts alone, the others (texts,
// formulas, arrays, and a leaf written in place) are read, and both must
// agree with the plain walk.
TEST(StoreDiffTest, RowsInsertedAtTheTopOfATallStore) {
    const Value array =
        Value::from_array(*Array::from_vec(1, 3, {num(1).value, num(2).value, num(3).value}));
    CellStore before;
    for (std::uint32_t r = 0; r < 5'000; ++r) {
        before.set(r, 0, num(r));
        if (r % 700 == 3) before.set(r, 1, text("abc"));
        if (r % 900 == 5) before.set(r, 2, with_formula("=A1*2"));
        if (r % 1100 == 7) before.set(r, 3, Cell{array, {}, 0});
    }
    // A leaf written in place since it was counted.
    before.update(4'200, 0, [](Cell& cell) { cell.value = Value::number(-1); });
    for (const std::int64_t rows : {1, 63, 64, 65}) {
        CellStore after = before;
        after.shift_rows(1, rows);
        EXPECT_EQ(after.unshared_bytes(before), plain_unshared_bytes(after, before)) << rows;
        EXPECT_EQ(before.unshared_bytes(after), plain_unshared_bytes(before, after)) << rows;
        after.update(3'000, 0, [](Cell& cell) { cell.value = Value::text_from_str("t"); });
        EXPECT_EQ(after.unshared_bytes(before), plain_unshared_bytes(after, before)) << rows;
    }
}

// Rows reordered in place, as a sort leaves them: where every row holds the
// same columns the leaves keep their positions and pair up slot by slot,
// else each position is looked up; either way the texts and formulas moved
// to other rows, but where some rows stayed theirs are still shared.
TEST(StoreDiffTest, RowsMovedAsBySortingMatchThePlainWalk) {
    struct Case {
        const char* name;
        std::uint32_t formula_every;  // rows with a formula in column C
        std::uint32_t stay_every;     // every so many rows keep their place (0: none)
    };
    for (const Case c :
         {Case{"full rows, all moved", 1, 0}, Case{"full rows, some stay", 1, 3},
          Case{"ragged rows, all moved", 5, 0}, Case{"ragged rows, some stay", 5, 3}}) {
        CellStore a;
        const std::uint32_t rows = 2'000;
        for (std::uint32_t r = 0; r < rows; ++r) {
            a.set(r, 0, num(r % 17));
            a.set(r, 1, text("t" + std::to_string(r % 50)));
            if (r % c.formula_every == 0) a.set(r, 2, with_formula("=A1*2"));
            a.set(r, 3, text(std::string(r % 9, 'x')));
        }
        std::vector<std::uint32_t> source(rows);
        for (std::uint32_t i = 0; i < rows; ++i) source[i] = (i * 7 + 3) % rows;
        if (c.stay_every != 0)
            for (std::uint32_t i = 0; i < rows; i += c.stay_every) source[i] = i;
        CellStore b = a;
        b.gather_rows(0, 0, 3, source, [](Cell&, std::uint32_t, std::uint32_t, std::uint32_t) {});
        EXPECT_EQ(a.unshared_bytes(b), plain_unshared_bytes(a, b)) << c.name;
        EXPECT_EQ(b.unshared_bytes(a), plain_unshared_bytes(b, a)) << c.name;
    }
}

// The shortcuts (shared pages, bands and leaves) against the plain walk, on
// versions that share parts in every way random edits leave them.
// Versions of a leaf of formulas that share its formula handles (only values
// were written, as a recalculation writes them): what differs is in the
// values alone, texts and arrays of their own still count, and the
// comparison and the estimate agree with the plain walks.
TEST(StoreDiffTest, LeavesSharingFormulaHandlesDifferInValuesAlone) {
    CellStore before;
    for (std::uint32_t r = 0; r < 64; ++r) {
        before.set(r, 0, num(r));
        before.set(r, 1, with_formula("=A1&\"x\"", Value::text_from_str("x")));
    }
    const Value array = Value::from_array(*Array::from_vec(1, 2, {num(1).value, num(2).value}));
    struct Write {
        std::uint32_t row, col;
        Value value;
    };
    struct Case {
        const char* name;
        std::vector<Write> writes;
        bool same;
    };
    const Case cases[] = {
        {"a number beside the formulas", {{5, 0, Value::number(-1)}}, false},
        {"a number changed and put back",
         {{5, 0, Value::number(-1)}, {5, 0, Value::number(5)}},
         true},
        {"a formula's text result put back in storage of its own",
         {{7, 1, Value::text_from_str("y")}, {7, 1, Value::text_from_str("x")}},
         true},
        {"a formula's text result changed", {{7, 1, Value::text_from_str("y")}}, false},
        {"a formula's result an array", {{63, 1, array}}, false},
        {"a formula's result a number", {{0, 1, Value::number(3)}}, false},
    };
    for (const Case& c : cases) {
        CellStore after = before;
        for (const Write& w : c.writes) {
            const ValueWrite write{w.row, w.col, &w.value};
            after.assign_values({&write, 1});
        }
        ASSERT_NE(after.band(0), before.band(0)) << c.name;
        const Band& a = *after.band(0);
        const Band& b = *before.band(0);
        ASSERT_EQ(a.leaf_count(), 1u) << c.name;
        EXPECT_TRUE(a.leaf(0).shares_formulas(b.leaf(0))) << c.name;
        EXPECT_EQ(CellStore::same_cells(after, before, kNoBound), c.same) << c.name;
        EXPECT_EQ(CellStore::diff(after, before).empty(), c.same) << c.name;
        EXPECT_EQ(after.unshared_bytes(before), plain_unshared_bytes(after, before)) << c.name;
        EXPECT_EQ(before.unshared_bytes(after), plain_unshared_bytes(before, after)) << c.name;
    }
}

TEST(StoreDiffTest, RandomVersionsMatchThePlainWalk) {
    std::mt19937 rng(5150);
    std::vector<testing::ModelStore> versions(4);
    for (int round = 0; round < 6; ++round) {
        testing::random_edits(rng, versions, 4000);
        for (const auto& a : versions) {
            for (const auto& b : versions) {
                EXPECT_EQ(CellStore::diff(a.store, b.store), plain_diff(a.store, b.store));
                EXPECT_EQ(a.store.unshared_bytes(b.store), plain_unshared_bytes(a.store, b.store));
                // The listed positions are exactly where the contents differ.
                std::set<CellRef> expected;
                for (const auto& [at, cell] : a.cells) {
                    const auto it = b.cells.find(at);
                    if (it == b.cells.end() || !it->second.eq(cell)) expected.insert(at);
                }
                for (const auto& [at, cell] : b.cells) {
                    if (!a.cells.contains(at)) expected.insert(at);
                }
                const Refs listed = CellStore::diff(a.store, b.store);
                EXPECT_EQ(std::set<CellRef>(listed.begin(), listed.end()), expected);
                EXPECT_EQ(listed.size(), expected.size());
                for (const std::size_t bound : {std::size_t{0}, std::size_t{3}, kNoBound})
                    EXPECT_EQ(CellStore::same_cells(a.store, b.store, bound),
                              whole_store_same(a.store, b.store, bound));
            }
        }
    }
}

}  // namespace
}  // namespace calvix::model
