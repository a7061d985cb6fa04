// model/tests/sheet_values_test.cpp — for_each_shown_value against value_at:
// over rectangles of a sheet with every layer (typed values, formula results,
// an Empty formula result over a spill, a style-only cell over one, spilled
// values beside the rectangle's columns, cells in many leaves), each cell it
// meets comes once with what value_at shows, and every cell it does not meet
// shows Empty.
#include "model/sheet_values.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/sheet.h"

namespace calvix::model {
namespace {

Cell stored_value_cell(Value value) {
    return Cell{std::move(value), {}, 0};
}
Cell stored_formula_cell(std::string_view text, Value result) {
    return Cell{std::move(result), FormulaPtr::make(Formula::from_text(text)), 0};
}

// Spills down B1:B5 from B1 and across D8:F8 from D8, with a stored layer
// over parts of them, and cells far enough apart to lie in several leaves.
Sheet layered_sheet() {
    Sheet s("S");
    (void)s.set_cell(0, 0, stored_value_cell(Value::number(1)));
    (void)s.set_cell(1, 0, stored_value_cell(Value::text_from_str("text")));
    (void)s.set_cell(2, 0, stored_formula_cell("1/0", Value::error(ErrorKind::Div0)));
    (void)s.set_cell(3, 0, stored_value_cell(Value::boolean(true)));
    (void)s.set_cell(0, 1, stored_formula_cell("SEQUENCE(5)", Value::number(10)));
    for (std::uint32_t r = 1; r < 5; ++r)
        s.spill_values.write()[CellRef{r, 1}] = Value::number(10 + r);
    s.spill_ranges.write()[RangeRef{{0, 1}, {4, 1}}] = CellRef{0, 1};
    (void)s.set_cell(1, 1, Cell{Value(), {}, 3});                 // a style only: the spill shows
    (void)s.set_cell(2, 1, stored_formula_cell("A99", Value()));  // an Empty result hides it
    (void)s.set_cell(3, 1,
                     stored_value_cell(Value::text_from_str("typed")));  // a typed value hides it
    (void)s.set_cell(7, 3, stored_formula_cell("SEQUENCE(1,3)", Value::number(20)));
    s.spill_values.write()[CellRef{7, 4}] = Value::number(21);
    s.spill_values.write()[CellRef{7, 5}] = Value::number(22);
    s.spill_ranges.write()[RangeRef{{7, 3}, {7, 5}}] = CellRef{7, 3};
    for (std::uint32_t r = 0; r < 2000; r += 37)
        (void)s.set_cell(r, 2, stored_value_cell(Value::number(r)));
    return s;
}

TEST(SheetValuesTest, ShownValuesMeetValueAt) {
    const Sheet s = layered_sheet();
    const RangeRef rects[] = {
        {{0, 0}, {9, 6}},     // every layer
        {{1, 1}, {3, 1}},     // inside the first spill only
        {{7, 4}, {7, 4}},     // one spilled cell
        {{0, 4}, {7, 5}},     // spilled cells in rows whose other spills lie outside
        {{0, 2}, {1999, 2}},  // one column through many leaves
        {{5, 0}, {6, 6}},     // nothing there
        {{100, 10}, {200, 12}},
    };
    for (const RangeRef& rect : rects) {
        const std::string where = rect.to_a1();
        std::map<CellRef, Value> met;
        for_each_shown_value(s, rect, [&](CellRef at, const Value& value) {
            EXPECT_TRUE(rect.contains(at.row, at.col)) << where << " met " << at.to_a1();
            EXPECT_TRUE(met.emplace(at, value).second) << where << " met twice " << at.to_a1();
        });
        for (std::uint32_t r = rect.start.row; r <= rect.end.row; ++r)
            for (std::uint32_t c = rect.start.col; c <= rect.end.col; ++c) {
                const Value want = s.value_at(r, c);
                const auto it = met.find(CellRef{r, c});
                if (it == met.end())
                    EXPECT_TRUE(want.is_empty()) << where << " missed " << CellRef{r, c}.to_a1();
                else
                    EXPECT_TRUE(it->second.eq(want)) << where << " at " << CellRef{r, c}.to_a1();
            }
    }
}

TEST(SheetValuesTest, CornersOutOfOrderMeetNothing) {
    const Sheet s = layered_sheet();
    bool met = false;
    for_each_shown_value(s, RangeRef{{3, 0}, {0, 1}}, [&](CellRef, const Value&) { met = true; });
    for_each_shown_value(s, RangeRef{{0, 1}, {3, 0}}, [&](CellRef, const Value&) { met = true; });
    EXPECT_FALSE(met);
}

}  // namespace
}  // namespace calvix::model
