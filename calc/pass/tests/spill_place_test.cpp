// calc/pass/tests/spill_place_test.cpp — placing, keeping and withdrawing
// spills after a pass: the sheet's two maps, #SPILL! where an array cannot be
// placed, and the seeds and freed regions reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "calc/deps/dependency_index.h"
#include "calc/pass/spill.h"
#include "calc/tests/recalc_fixture.h"
#include "core/limits.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::at;
using testing::Document;

Value column(std::vector<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(Value::number(x));
    const std::size_t n = v.size();
    return Value::from_array(*Array::from_vec(n, 1, std::move(v)));
}

// A document whose formulas are filed, and one write-back of given arrays.
struct WriteBack {
    Document doc;
    std::vector<CellKey> next;
    std::vector<SpillRegion> freed;

    void run(std::vector<CellKey> seeds, const SpillMap& spills) {
        next.clear();
        freed.clear();
        std::sort(seeds.begin(), seeds.end());
        spill_write_back(doc.wb(), seeds, spills, doc.state.deps, next, freed);
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
    }
    std::string next_text() const {
        std::string s;
        for (const CellKey& k : next) s += (s.empty() ? "" : " ") + CellRef{k.row, k.col}.to_a1();
        return s;
    }
};

TEST(SpillWriteBackTest, PlaceKeepShrinkGrowWithdraw) {
    WriteBack w;
    w.doc.put("A1", "=0");   // the anchor (its formula is not evaluated here)
    w.doc.put("C1", "=A2");  // reads a covered cell
    w.doc.put("C2", "=A3");  // reads the third cell
    w.doc.put("C3", "=A1");  // reads the anchor only
    rebuild_dependencies(w.doc.state.deps, w.doc.state.circular, w.doc.wb());

    // Placed: covered cells get the elements, readers of the extent other
    // than the anchor are seeded.
    w.run({at("A1")}, {{at("A1"), column({1, 2, 3})}});
    EXPECT_EQ(w.doc.spill_of("A1"), "A1:A3");
    EXPECT_EQ(w.doc.shown("A2"), "2");
    EXPECT_EQ(w.doc.shown("A3"), "3");
    EXPECT_EQ(w.next_text(), "C1 C2 C3");
    EXPECT_TRUE(w.freed.empty());

    // The same array again: nothing changes, nobody is seeded.
    const model::Workbook before = w.doc.wb();
    EXPECT_TRUE(spill_unchanged(w.doc.wb().sheet(0), 0, 0,
                                *stored_spill_range(w.doc.wb().sheet(0), {0, 0}),
                                column({1, 2, 3}).as_array()));
    w.run({at("A1")}, {{at("A1"), column({1, 2, 3})}});
    EXPECT_EQ(w.next_text(), "");
    EXPECT_TRUE(w.doc.wb().shares_sheet(0, before));

    // Shrunk: the old range is freed, and the anchor's readers count too.
    w.run({at("A1")}, {{at("A1"), column({1, 2})}});
    EXPECT_EQ(w.doc.spill_of("A1"), "A1:A2");
    EXPECT_EQ(w.doc.shown("A3"), "<empty>");
    ASSERT_EQ(w.freed.size(), 1u);
    EXPECT_EQ(w.freed[0].range.to_a1(), "A1:A3");
    EXPECT_EQ(w.next_text(), "C1 C2 C3");

    // Grown: the old range lies inside the new one, nothing is freed.
    w.run({at("A1")}, {{at("A1"), column({1, 2, 5})}});
    EXPECT_EQ(w.doc.shown("A3"), "5");
    EXPECT_TRUE(w.freed.empty());
    EXPECT_EQ(w.next_text(), "C1 C2 C3");  // C3 reads the anchor's cell, inside the region

    // No array any more: withdrawn and freed.
    w.run({at("A1")}, {});
    EXPECT_EQ(w.doc.spill_of("A1"), "");
    EXPECT_TRUE(w.doc.wb().sheet(0).spill_values->empty());
    ASSERT_EQ(w.freed.size(), 1u);
    EXPECT_EQ(w.next_text(), "C1 C2 C3");
}

TEST(SpillWriteBackTest, NonFiniteElementsAreSpilledAsNumError) {
    WriteBack w;
    w.doc.put("A1", "=0");
    w.doc.put("C1", "=A2");
    rebuild_dependencies(w.doc.state.deps, w.doc.state.circular, w.doc.wb());
    const Value array = column(
        {1, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(), 4});
    w.run({at("A1")}, {{at("A1"), array}});
    EXPECT_EQ(w.doc.shown("A2"), "#NUM!");
    EXPECT_EQ(w.doc.shown("A3"), "#NUM!");
    EXPECT_EQ(w.doc.shown("A4"), "4");
    EXPECT_EQ(w.next_text(), "C1");
    // The same array again counts as unchanged (a NaN would differ from
    // itself and be placed again on every pass).
    EXPECT_TRUE(spill_unchanged(w.doc.wb().sheet(0), 0, 0,
                                *stored_spill_range(w.doc.wb().sheet(0), {0, 0}),
                                array.as_array()));
    w.run({at("A1")}, {{at("A1"), array}});
    EXPECT_EQ(w.next_text(), "");
}

TEST(SpillWriteBackTest, BlockedArraysShowSpillError) {
    struct Case {
        const char* what;
        CellKey anchor;
        Value array;
        void (*prepare)(model::Workbook&);
    };
    const auto row_array = [](std::size_t n) {
        return Value::from_array(*Array::from_vec(1, n, std::vector<Value>(n, Value::number(1))));
    };
    const Case cases[] = {
        {"a value in the way", at("B1"), column({1, 2}),
         [](model::Workbook& wb) {
             EXPECT_TRUE(wb.sheet_mut(0).set_value(1, 1, Value::number(9)));
         }},
        {"a formula in the way", at("B1"), column({1, 2}),
         [](model::Workbook& wb) {
             model::Cell c;
             c.formula = model::FormulaPtr::make(model::Formula::from_text("=1"));
             EXPECT_TRUE(wb.sheet_mut(0).set_cell(1, 1, c));
         }},
        {"a merged range", at("B1"), column({1, 2}),
         [](model::Workbook& wb) {
             wb.sheet_mut(0).merges.write().push_back(RangeRef{{1, 0}, {1, 1}});
         }},
        {"inside a table", at("B1"), column({1}),
         [](model::Workbook& wb) {
             model::Table t;
             t.name = "T";
             t.range = RangeRef{{0, 1}, {3, 1}};
             wb.sheet_mut(0).tables.write().push_back(t);
         }},
        {"past the last row", CellKey{0, kLastRow, 1}, column({1, 2}), nullptr},
        {"past the last column", CellKey{0, 0, kLastCol}, row_array(2), nullptr},
        {"no columns", at("B1"), Value::from_array(Array{1, 0, {}}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBack w;
        model::Cell anchor;
        anchor.value = Value::number(1);
        anchor.formula = model::FormulaPtr::make(model::Formula::from_text("=0"));
        EXPECT_TRUE(w.doc.wb().sheet_mut(0).set_cell(c.anchor.row, c.anchor.col, anchor));
        if (c.prepare) c.prepare(w.doc.wb());
        w.run({c.anchor}, {{c.anchor, c.array}});
        EXPECT_EQ(testing::show(w.doc.wb().sheet(0).value_at(c.anchor.row, c.anchor.col)),
                  "#SPILL!");
        EXPECT_TRUE(w.doc.wb().sheet(0).spill_ranges->empty());
        EXPECT_TRUE(w.doc.wb().sheet(0).spill_values->empty());
    }
    // A styled empty cell does not block.
    WriteBack w;
    EXPECT_TRUE(w.doc.wb().sheet_mut(0).set_cell_style(1, 1, 3));
    w.run({at("B1")}, {{at("B1"), column({1, 2})}});
    EXPECT_EQ(w.doc.spill_of("B1"), "B1:B2");
}

TEST(SpillWriteBackTest, BlockingAnOldSpillWithdrawsIt) {
    WriteBack w;
    w.doc.put("A1", "=0");
    w.doc.put("C1", "=A2");
    rebuild_dependencies(w.doc.state.deps, w.doc.state.circular, w.doc.wb());
    w.run({at("A1")}, {{at("A1"), column({1, 2})}});
    EXPECT_TRUE(w.doc.wb().sheet_mut(0).set_value(
        3, 0, Value::number(7)));  // A4, in the way of a taller array
    w.run({at("A1")}, {{at("A1"), column({1, 2, 3, 4})}});
    EXPECT_EQ(w.doc.shown("A1"), "#SPILL!");
    EXPECT_EQ(w.doc.shown("A2"), "<empty>");
    ASSERT_EQ(w.freed.size(), 1u);
    EXPECT_EQ(w.freed[0].range.to_a1(), "A1:A2");
    EXPECT_EQ(w.next_text(), "C1");
}

TEST(SpillWriteBackTest, AnotherAnchorsSpilledValuesBlock) {
    WriteBack w;
    w.run({at("B1")}, {{at("B1"), column({1, 2, 3})}});
    // A2's row array would cross B1's spill at B2.
    const Value row = Value::from_array(
        *Array::from_vec(1, 3, {Value::number(1), Value::number(2), Value::number(3)}));
    EXPECT_TRUE(
        spill_target_occupied(w.doc.wb().sheet(0), RangeRef{{1, 0}, {1, 2}}, CellRef{1, 0}));
    EXPECT_FALSE(
        spill_target_occupied(w.doc.wb().sheet(0), RangeRef{{0, 2}, {2, 3}}, CellRef{0, 2}));
    w.doc.put("A2", "=0");
    w.run({at("A2")}, {{at("A2"), row}});
    EXPECT_EQ(w.doc.shown("A2"), "#SPILL!");
    EXPECT_EQ(w.doc.spill_of("B1"), "B1:B3");
}

}  // namespace
}  // namespace calvix::calc
