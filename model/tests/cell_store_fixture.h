// model/tests/cell_store_fixture.h — helpers shared by the cell-store tests:
// small cell makers, and versions of a store driven by random edits beside a
// plain ordered map that says what each version must hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "model/cells/cell_store.h"

namespace calvix::model::testing {

inline Cell num(double x, std::uint32_t style = 0) {
    return Cell{Value::number(x), {}, style};
}
inline Cell text(std::string_view s) {
    return Cell{Value::text_from_str(s), {}, 0};
}
inline Cell styled(std::uint32_t style) {
    return Cell{Value(), {}, style};
}
inline Cell with_formula(std::string_view f, Value v = Value()) {
    return Cell{std::move(v), FormulaPtr::make(Formula::from_text(f)), 0};
}

// Every band number of either store at which the two hold the same object.
inline std::vector<std::uint32_t> shared_bands(const CellStore& a, const CellStore& b) {
    std::vector<std::uint32_t> shared;
    for (std::uint32_t n : a.band_numbers()) {
        if (a.band(n) == b.band(n)) shared.push_back(n);
    }
    return shared;
}

// One version of a store and the cells it must hold.
struct ModelStore {
    CellStore store;
    std::map<CellRef, Cell> cells;
};

// Random edits on random versions: stores, replaces, removes and edits in
// place through update, and copies of whole versions. Rows fall into a
// dense block (many cells per band, so leaves fill and split) and a wide
// sparse area (3,000 bands in random order, so pages and groups of pages fill
// and split, in front of, between and after others).
inline void random_edits(std::mt19937& rng, std::vector<ModelStore>& versions, int count) {
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    for (int i = 0; i < count; ++i) {
        ModelStore& v = versions[pick(static_cast<std::uint32_t>(versions.size()))];
        const bool dense = pick(2) == 0;
        const CellRef at =
            dense ? CellRef{pick(128), pick(300)} : CellRef{pick(64 * 3000), pick(40)};
        const std::uint32_t op = pick(100);
        if (op < 55) {
            Cell cell;
            switch (pick(5)) {
                case 0:
                    cell = text(pick(2) ? "x" : "yz");
                    break;
                case 1:
                    cell = styled(1 + pick(3));
                    break;
                case 2:
                    cell = with_formula("=A1+" + std::to_string(pick(9)), Value::number(pick(9)));
                    break;
                case 3:
                    cell = Cell{};
                    break;  // blank: removes
                default:
                    cell = num(static_cast<double>(pick(1000)));
                    break;
            }
            if (cell.is_blank()) {
                v.cells.erase(at);
            } else {
                v.cells[at] = cell;
            }
            v.store.set(at.row, at.col, std::move(cell));
        } else if (op < 85) {
            const auto removed = v.store.remove(at.row, at.col);
            const auto it = v.cells.find(at);
            ASSERT_EQ(removed.has_value(), it != v.cells.end());
            if (removed) {
                EXPECT_TRUE(removed->eq(it->second));
                v.cells.erase(it);
            }
        } else if (op < 97) {
            const bool found = v.store.update(at.row, at.col, [](Cell& cell) { cell.style += 10; });
            const auto it = v.cells.find(at);
            ASSERT_EQ(found, it != v.cells.end());
            if (found) it->second.style += 10;
        } else {
            versions[pick(static_cast<std::uint32_t>(versions.size()))] = v;
        }
    }
}

// Checks every leaf's summary (its columns, and its counts when known)
// against one made again from its cells.
inline void expect_leaf_summaries(const CellStore& store) {
    store.for_each_leaf([&](std::uint32_t base, const Band::Leaf& leaf) {
        Band::Leaf fresh;
        for (std::uint32_t i = 0; i < leaf.size(); ++i) {
            fresh.push_cell(leaf.view(i), leaf.slots[i].col(),
                            static_cast<std::uint8_t>(leaf.row(i)));
            fresh.include(i);
        }
        const std::uint32_t row = base + leaf.front_row();
        EXPECT_EQ(leaf.min_col, fresh.min_col) << "leaf from row " << row;
        EXPECT_EQ(leaf.max_col, fresh.max_col) << "leaf from row " << row;
        EXPECT_EQ(leaf.counts.values, fresh.counts.values) << "leaf from row " << row;
        EXPECT_EQ(leaf.counts.formulas, fresh.counts.formulas) << "leaf from row " << row;
        EXPECT_EQ(leaf.counts.texts, fresh.counts.texts) << "leaf from row " << row;
        EXPECT_EQ(leaf.counts.errors, fresh.counts.errors) << "leaf from row " << row;
        EXPECT_EQ(leaf.counts.arrays, fresh.counts.arrays) << "leaf from row " << row;
        // The formula handles and styles beside the slots are one per slot,
        // or none at all.
        EXPECT_TRUE(!leaf.formulas_from(0) || leaf.formula_handles() == leaf.size())
            << "leaf from row " << row;
        EXPECT_TRUE(leaf.styles.empty() || leaf.styles.size() == leaf.size())
            << "leaf from row " << row;
    });
}

// Checks every way of reading the store against the cells it must hold.
inline void expect_holds(const ModelStore& v) {
    ASSERT_EQ(v.store.len(), v.cells.size());
    auto it = v.cells.begin();
    for (const StoredCell& c : v.store.range_iter({{0, 0}, {UINT32_MAX, UINT32_MAX}})) {
        ASSERT_NE(it, v.cells.end());
        EXPECT_EQ((CellRef{c.row, c.col}), it->first);
        EXPECT_TRUE(c.cell.eq(it->second));
        ++it;
    }
    EXPECT_EQ(it, v.cells.end());
    for (const auto& [at, cell] : v.cells) {
        CellPtr got = v.store.get(at.row, at.col);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(got->eq(cell));
    }
    // Fixed amounts per band, row and cell against an empty store count the
    // bands and rows the store keeps (payloads aside, added the same way).
    std::map<std::uint32_t, int> bands;
    std::map<std::uint32_t, int> rows;
    std::uint64_t payload = 0;
    for (const auto& [at, cell] : v.cells) {
        ++bands[at.row / 64];
        ++rows[at.row];
        if (cell.formula) {
            const auto kept = cell.formula->kept_text();
            payload +=
                (kept ? kept->size() : 0) + 56 + 96 * cell.formula->parsed_tree()->node_count();
        }
        if (cell.value.is_text()) payload += cell.value.as_text().size();
    }
    EXPECT_EQ(v.store.unshared_bytes(CellStore()),
              24 * bands.size() + 28 * rows.size() + 68 * v.cells.size() + payload);
    std::vector<std::uint32_t> numbers;
    for (const auto& [number, count] : bands) numbers.push_back(number);
    EXPECT_EQ(v.store.band_numbers(), numbers);
    expect_leaf_summaries(v.store);
}

}  // namespace calvix::model::testing
