// Selection statistics: counting, dedup, hidden rows, spills and the JSON form.
#include "engine/helpers/selection_stats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace calvix::engine {
namespace {

using nlohmann::json;

// The parse result is dereferenced unchecked, so pass only text that parses as a range.
RangeRef r(const char* a1) {
    return *parse_range_ref(a1);
}

// Only the start corner is written, even if the text names a larger range. A failed ASSERT_TRUE
// leaves this helper, not the test that called it.
void put(model::Sheet& s, const char* at, Value v) {
    const RangeRef p = r(at);
    ASSERT_TRUE(s.set_value(p.start.row, p.start.col, std::move(v)));
}

// A1:B3 = 1..5 and the text "5" in B3.
model::Sheet small_sheet() {
    model::Sheet s("S");
    put(s, "A1", Value::number(1));
    put(s, "B1", Value::number(2));
    put(s, "A2", Value::number(3));
    put(s, "B2", Value::number(4));
    put(s, "A3", Value::number(5));
    // Text that looks like a number stays text: it raises count but not numeric or sum.
    put(s, "B3", Value::text_from_str("5"));
    return s;
}

// Both walks (with and without the visited set) must give the same figures.
SelectionStats both(const model::Sheet& s, std::vector<RangeRef> ranges) {
    // Tests go through this helper so that each selection is checked on both paths; the figures
    // returned are those of selection_stats.
    const SelectionStats a = selection_stats(s, ranges);
    EXPECT_EQ(a, selection_stats_with_visited_set(s, ranges));
    return a;
}

TEST(SelectionStats, WholeColumnsCountOnlyStoredCells) {
    const model::Sheet s = small_sheet();
    const SelectionStats st = both(s, {r("A:XFD")});
    // Six cells are stored, so the rest of the full grid adds nothing. The text in B3 counts but
    // is not numeric, which leaves 15 / 5 = 3 for the average.
    EXPECT_EQ(st.count, 6u);
    EXPECT_EQ(st.numeric, 5u);
    EXPECT_EQ(st.sum, 15.0);
    EXPECT_EQ(st.min, 1.0);
    EXPECT_EQ(st.max, 5.0);
    EXPECT_EQ(st.average, 3.0);
}

TEST(SelectionStats, SelectionsTable) {
    model::Sheet s = small_sheet();
    // The error counts as a cell but is left out of the sum instead of spoiling it, and TRUE is
    // not taken as 1.
    put(s, "D1", Value::error(ErrorKind::Div0));
    put(s, "D2", Value::boolean(true));
    ASSERT_TRUE(s.set_cell_style(3, 3, 7));  // D4: a style only
    struct Case {
        std::vector<RangeRef> ranges;
        std::uint64_t count, numeric;
        double sum;
    };
    // In the first case A1:B2 gives four cells with the sum 1 + 2 + 3 + 4 = 10, and B2:C3 adds
    // only the text in B3, hence 5 and 4. In the third, column A and row 1 hold A1, A2, A3, B1 and
    // the error in D1: five cells, four numbers, 1 + 3 + 5 + 2 = 11.
    const std::vector<Case> cases = {
        {{r("A1:B2"), r("B2:C3")}, 5, 4, 10},  // B2 twice counts once
        {{r("A1:B2"), r("A1:B2")}, 4, 4, 10},
        {{r("A:A"), r("1:1")}, 5, 4, 11},  // A1 in both
        {{r("D:D")}, 2, 0, 0},             // error, TRUE; the styled cell adds nothing
        {{r("F10:H20")}, 0, 0, 0},         // outside the used range
        {{r("B3:A1")}, 6, 5, 15},          // corners in either order
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SelectionStats st = both(s, c.ranges);
        EXPECT_EQ(st.count, c.count) << c.ranges.size();
        EXPECT_EQ(st.numeric, c.numeric);
        EXPECT_EQ(st.sum, c.sum);
        // Without a number there is nothing to divide by, so the average is absent, not 0.
        EXPECT_EQ(st.average.has_value(), c.numeric > 0);
    }
}

TEST(SelectionStats, HiddenRowsSkippedHiddenColumnsNot) {
    model::Sheet s = small_sheet();
    s.rows.write()[1].hidden = true;  // row 2
    s.cols.write()[0].hidden = true;  // column A
    const SelectionStats st = both(s, {r("A1:B3")});
    // Row 2 takes A2 and B2 away, leaving A1, B1, A3 and B3; A1 and A3 count although column A is
    // hidden.
    EXPECT_EQ(st.count, 4u);
    EXPECT_EQ(st.sum, 1.0 + 2 + 5);
}

TEST(SelectionStats, EmptySheetAndSingleNumber) {
    model::Sheet s("S");
    EXPECT_EQ(both(s, {r("A:XFD")}), SelectionStats{});
    put(s, "C3", Value::number(-2.5));
    const SelectionStats st = both(s, {r("A:XFD")});
    // A lone negative number shows that the extremes start from the first value found: a maximum
    // started at 0 would stay 0.
    EXPECT_EQ(st.min, -2.5);
    EXPECT_EQ(st.max, -2.5);
    EXPECT_EQ(st.average, -2.5);
}

TEST(SelectionStats, FormulaResultsAndSpilledValues) {
    model::Sheet s("S");
    // A1 spills 1..3 down A1:A3; A2 holds only a style under the spill, so the
    // value shown there counts.
    model::Cell anchor;
    anchor.value = Value::number(1);
    // Nothing is calculated here, so the test writes the spilled values and the spill range by
    // hand. The anchor's 1 sits in its own cell; spill_values holds only the 2 and 3 below it.
    anchor.formula = model::FormulaPtr::make(model::Formula::from_text("SEQUENCE(3)"));
    ASSERT_TRUE(s.set_cell(0, 0, anchor));
    ASSERT_TRUE(s.set_cell_style(1, 0, 3));
    s.spill_values.write()[CellRef{1, 0}] = Value::number(2);
    s.spill_values.write()[CellRef{2, 0}] = Value::number(3);
    s.spill_ranges.write()[r("A1:A3")] = CellRef{0, 0};
    struct Case {
        std::vector<RangeRef> ranges;
        std::uint64_t count;
        double sum;
    };
    // A2 lies in both ranges of the second case and counts once, so the sum stays 1 + 2 + 3 = 6.
    // The third leaves out A2: 3 + 1 = 4.
    for (const Case& c : std::vector<Case>{
             {{r("A:A")}, 3, 6}, {{r("A2:A3"), r("A1:A2")}, 3, 6}, {{r("A3"), r("A1")}, 2, 4}}) {
        const SelectionStats st = both(s, c.ranges);
        EXPECT_EQ(st.count, c.count);
        EXPECT_EQ(st.sum, c.sum);
    }
}

TEST(SelectionStats, JsonForm) {
    EXPECT_EQ(
        selection_stats_json(SelectionStats{}),
        json::parse(R"({"count":0,"numeric":0,"sum":0.0,"min":0.0,"max":0.0,"average":null})"));
    model::Sheet s("S");
    // Two values of 1e308 add up past the largest double, about 1.8e308, to infinity. JSON has no
    // form for that, so sum and average become null while max is still finite.
    put(s, "A1", Value::number(1e308));
    put(s, "A2", Value::number(1e308));
    const json j = selection_stats_json(both(s, {r("A:A")}));
    EXPECT_TRUE(j["sum"].is_null());
    EXPECT_TRUE(j["average"].is_null());
    EXPECT_EQ(j["max"], 1e308);
    // Checked apart because json compares numbers by value across its integer and float types, so
    // an equality test would not notice a changed type.
    EXPECT_TRUE(j["count"].is_number_unsigned());
}

}  // namespace
}  // namespace calvix::engine
