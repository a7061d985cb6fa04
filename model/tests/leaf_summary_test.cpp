// model/tests/leaf_summary_test.cpp — each leaf's summary (its lowest and
// highest column, and how many of its cells hold values, formulas, texts,
// errors and arrays) against one made again from its cells, after every kind
// of write, on versions that share leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "cell_store_fixture.h"
#include "model/cells/cell_store.h"

namespace calvix::model {
namespace {

using testing::expect_leaf_summaries;
using testing::num;
using testing::styled;
using testing::text;
using testing::with_formula;

Value small_array() {
    return Value::from_array(*Array::from_vec(1, 2, {Value::number(1), Value::number(2)}));
}

Cell random_cell(std::mt19937& rng) {
    switch (rng() % 7) {
        case 0:
            return text(rng() % 2 ? "x" : "yz");
        case 1:
            return styled(1 + rng() % 3);
        case 2:
            return with_formula("=A1", Value::number(rng() % 9));
        case 3:
            return with_formula("=A1", Value::text_from_str("t"));
        case 4:
            return Cell{Value::error(ErrorKind::Div0), {}, 0};
        case 5:
            return Cell{small_array(), {}, 0};
        default:
            return num(static_cast<double>(rng() % 1000));
    }
}

Value random_value(std::mt19937& rng) {
    switch (rng() % 5) {
        case 0:
            return Value();
        case 1:
            return Value::text_from_str("v");
        case 2:
            return Value::error(ErrorKind::Value);
        case 3:
            return small_array();
        default:
            return Value::number(rng() % 50);
    }
}

// Random writes of every kind on random versions, some of them copies of
// others (so leaves are shared and copied on write): each version's leaves
// must summarise their cells after every step.
TEST(LeafSummaryTest, SummariesMatchTheCellsAfterRandomEdits) {
    std::mt19937 rng(82);
    std::vector<CellStore> versions(3);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    // A dense table (leaves fill, split and share rows) and sparse cells.
    // Every version starts as the same table, its leaves shared; a version
    // whose cells have thinned out is filled again now and then.
    const auto fill = [&](CellStore& v) {
        for (std::uint32_t r = 0; r < 400; ++r)
            for (std::uint32_t c = 0; c < 12; ++c) v.set(r, c, num(r * 12.0 + c));
    };
    fill(versions[0]);
    versions[1] = versions[2] = versions[0];
    for (int step = 0; step < 3000; ++step) {
        CellStore& v = versions[pick(3)];
        if (v.len() < 1000) fill(v);
        const std::uint32_t row = pick(3) == 0 ? pick(64 * 200) : pick(450);
        const std::uint32_t col = pick(16);
        switch (pick(12)) {
            case 0:
            case 1:
            case 2:
                v.set(row, col, random_cell(rng));
                break;
            case 3:
                (void)v.remove(row, col);
                break;
            case 4:
                v.update(row, col, [&](Cell& cell) { cell.value = random_value(rng); });
                break;
            case 5: {
                // Values written in bulk over a few rows, in row-major order.
                std::vector<Value> values;
                std::vector<ValueWrite> writes;
                values.reserve(40);
                for (std::uint32_t r = row; r < row + 4; ++r)
                    for (std::uint32_t c = 0; c < 10; ++c) {
                        values.push_back(random_value(rng));
                        writes.push_back({r, c, &values.back()});
                    }
                (void)v.assign_values(writes);
                break;
            }
            case 6: {
                const std::uint32_t n = 1 + pick(150);
                std::vector<std::uint32_t> source(n);
                std::iota(source.begin(), source.end(), row);
                std::shuffle(source.begin(), source.end(), rng);
                if (pick(2) == 0) source[pick(n)] = CellStore::kNoSourceRow;
                v.gather_rows(row, pick(4), 4 + pick(12), source,
                              [](Cell&, std::uint32_t, std::uint32_t, std::uint32_t) {});
                break;
            }
            case 7:
                v.shift_rows(row, pick(2) == 0 ? 1 + pick(70) : -std::int64_t(1 + pick(70)));
                break;
            case 8:
                v.shift_columns(col, pick(2) == 0 ? 1 + pick(3) : -std::int64_t(1 + pick(3)));
                break;
            case 9:
                v.move_columns(col, 1 + pick(3), pick(12));
                break;
            case 10:
                (void)v.take_range(RangeRef{{row, col}, {row + pick(100), col + pick(6)}});
                break;
            default:
                versions[pick(3)] = v;
                break;
        }
        for (const CellStore& each : versions) {
            expect_leaf_summaries(each);
            if (::testing::Test::HasFailure()) FAIL() << "after step " << step;
        }
    }
}

// Counts stay exact through every write, an update in place included, and
// an older version sharing the leaf keeps its own.
TEST(LeafSummaryTest, EveryWriteKeepsTheCountsExact) {
    CellStore store;
    for (std::uint32_t r = 0; r < 200; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) store.set(r, c, num(r));
    store.set(300, 2, text("a"));
    (void)store.remove(5, 9);
    std::vector<Value> values(10, Value::text_from_str("b"));
    std::vector<ValueWrite> writes;
    for (std::uint32_t c = 0; c < 10; ++c) writes.push_back({70, c, &values[c]});
    (void)store.assign_values(writes);
    store.shift_rows(50, 3);
    std::vector<std::uint32_t> source(100);
    std::iota(source.rbegin(), source.rend(), 0u);
    store.gather_rows(0, 0, 9, source, [](Cell&, std::uint32_t, std::uint32_t, std::uint32_t) {});
    // Values written into leaves an older version shares, which are copied.
    const CellStore older = store;
    for (std::uint32_t c = 0; c < 10; ++c) writes[c].row = 150;
    (void)store.assign_values(writes);
    EXPECT_NE(store.band(150 / 64), older.band(150 / 64));
    expect_leaf_summaries(store);

    const CellStore before = store;
    store.update(120, 4, [](Cell& cell) {
        cell.value = Value();
        cell.formula = FormulaPtr::make(Formula::from_text("=1+1"));
    });
    store.update(121, 4, [](Cell& cell) { cell.value = Value::text_from_str("t"); });
    expect_leaf_summaries(before);
    expect_leaf_summaries(store);
    EXPECT_TRUE(store.get(120, 4)->has_formula());
    EXPECT_FALSE(before.get(120, 4)->has_formula());
}

}  // namespace
}  // namespace calvix::model
