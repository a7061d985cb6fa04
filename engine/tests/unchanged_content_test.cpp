// Whether a new workbook version holds just what the one before held: a
// version whose touched sheet came back to the same cells is the same, and
// every kind of change (a value, a style, a part written, a plain field of a
// sheet or of the workbook, the sheets' order) is a change.
#include "engine/commit/unchanged_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

model::Workbook two_sheets() {
    model::Workbook book = model::Workbook::new_workbook();
    EXPECT_TRUE(book.add_sheet("Two"));
    for (std::uint32_t r = 0; r < 200; ++r)
        EXPECT_TRUE(book.sheet_mut(0).set_value(r, 0, Value::number(r)));
    return book;
}

TEST(SameWorkbookContent, AVersionThatCameBackIsTheSame) {
    const model::Workbook before = two_sheets();
    EXPECT_TRUE(same_workbook_content(before, before));
    model::Workbook after = before;
    EXPECT_TRUE(same_workbook_content(before, after)) << "a copy that wrote nothing";
    // A sheet taken for writing, a cell written and written back.
    ASSERT_TRUE(after.sheet_mut(0).set_value(5, 0, Value::number(99)));
    ASSERT_TRUE(after.sheet_mut(0).set_value(5, 0, Value::number(5)));
    EXPECT_FALSE(after.shares_sheet(0, before));
    EXPECT_TRUE(same_workbook_content(before, after));
}

TEST(SameWorkbookContent, EveryKindOfChangeIsAChange) {
    const model::Workbook before = two_sheets();
    const std::pair<const char*, std::function<void(model::Workbook&)>> changes[] = {
        {"a value",
         [](model::Workbook& b) { (void)b.sheet_mut(0).set_value(5, 0, Value::number(6)); }},
        {"a new cell",
         [](model::Workbook& b) { (void)b.sheet_mut(1).set_value(0, 0, Value::number(1)); }},
        {"a style",
         [](model::Workbook& b) {
             model::Style bold = b.styles->get(0);
             bold.font.bold = true;
             const std::uint32_t s = b.styles.write().intern(bold);
             (void)b.sheet_mut(0).set_cell_style(5, 0, s);
         }},
        {"the style table alone",
         [](model::Workbook& b) {
             model::Style bold = b.styles->get(0);
             bold.font.bold = true;
             (void)b.styles.write().intern(bold);
         }},
        {"a row record", [](model::Workbook& b) { b.sheet_mut(0).rows.write()[3].size = 30.0f; }},
        {"a sheet's zoom", [](model::Workbook& b) { b.sheet_mut(1).zoom = 150; }},
        {"a sheet's name", [](model::Workbook& b) { b.sheet_mut(1).name = "Three"; }},
        {"gridlines", [](model::Workbook& b) { b.sheet_mut(0).show_gridlines = false; }},
        {"frozen panes",
         [](model::Workbook& b) {
             b.sheet_mut(0).freeze = std::pair{1u, 0u};
         }},
        {"the calculation mode", [](model::Workbook& b) { b.calc.mode = model::CalcMode::Manual; }},
        {"the active sheet", [](model::Workbook& b) { b.active_sheet.set(1); }},
        {"the structure protection", [](model::Workbook& b) { b.protected_structure = true; }},
        {"the sheets' order", [](model::Workbook& b) { (void)b.move_sheet(1, 0); }},
        {"a sheet more", [](model::Workbook& b) { (void)b.add_sheet("Four"); }},
        {"a custom list written", [](model::Workbook& b) { b.custom_lists.write(); }},
    };
    for (const auto& [what, change] : changes) {
        model::Workbook after = before;
        change(after);
        EXPECT_FALSE(same_workbook_content(before, after)) << what;
    }
}

// Spills placed anew by a full recalculation are compared by what they
// show.
TEST(SameWorkbookContent, SpillsPlacedAgainAreComparedByWhatTheyShow) {
    const auto spill = [](model::Workbook& book, double last) {
        model::Sheet& sheet = book.sheet_mut(0);
        sheet.spill_ranges.reset();
        sheet.spill_values.reset();
        sheet.spill_ranges.write().emplace(RangeRef{{0, 2}, {2, 2}}, CellRef{0, 2});
        sheet.spill_values.write().emplace(CellRef{1, 2}, Value::number(1));
        sheet.spill_values.write().emplace(CellRef{2, 2}, Value::number(last));
    };
    model::Workbook before = two_sheets();
    spill(before, 2);
    model::Workbook again = before;
    spill(again, 2);
    EXPECT_FALSE(again.sheet(0).spill_values.same(before.sheet(0).spill_values));
    EXPECT_TRUE(same_workbook_content(before, again));
    model::Workbook other = before;
    spill(other, 3);
    EXPECT_FALSE(same_workbook_content(before, other));
    model::Workbook wider = before;
    wider.sheet_mut(0).spill_ranges.reset();
    wider.sheet_mut(0).spill_ranges.write().emplace(RangeRef{{0, 2}, {3, 2}}, CellRef{0, 2});
    EXPECT_FALSE(same_workbook_content(before, wider));
    // The formulas waiting for room likewise: the same list made anew, and
    // one waiting for more.
    const auto refuse = [](model::Workbook& book, std::uint64_t wanted) {
        model::Sheet& sheet = book.sheet_mut(0);
        sheet.refused_arrays.reset();
        sheet.refused_arrays.write().set(CellRef{0, 4},
                                         model::RefusedArray{RangeRef{{0, 4}, {9, 4}}, wanted});
    };
    refuse(before, 10);
    model::Workbook refused_again = before;
    refuse(refused_again, 10);
    EXPECT_TRUE(same_workbook_content(before, refused_again));
    model::Workbook wanting_more = before;
    refuse(wanting_more, 11);
    EXPECT_FALSE(same_workbook_content(before, wanting_more));
}

// Past the bands compared cheaply the answer is "changed", never a compare
// of a whole sheet: a hundred bands rewritten to the same values count as
// a change (the command keeps its step).
TEST(SameWorkbookContent, ManyRewrittenBandsCountAsAChange) {
    model::Workbook before = model::Workbook::new_workbook();
    for (std::uint32_t r = 0; r < 6400; ++r)
        ASSERT_TRUE(before.sheet_mut(0).set_value(r, 0, Value::number(r)));
    model::Workbook few = before;
    for (std::uint32_t r = 0; r < 640; r += 64)
        ASSERT_TRUE(few.sheet_mut(0).set_value(r, 0, Value::number(r)));
    EXPECT_TRUE(same_workbook_content(before, few));
    model::Workbook many = before;
    for (std::uint32_t r = 0; r < 6400; r += 64)
        ASSERT_TRUE(many.sheet_mut(0).set_value(r, 0, Value::number(r)));
    EXPECT_FALSE(same_workbook_content(before, many));
}

// The comparison names every field: these sizes change when a field is
// added, and the field is then added to same_workbook_content too.
TEST(SameWorkbookContent, ComparesEveryField) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
    EXPECT_EQ(sizeof(model::Sheet), 352u) << "compare the new Sheet field";
    EXPECT_EQ(sizeof(model::Workbook), 360u) << "compare the new Workbook field";
#else
    GTEST_SKIP() << "sizes known for x86-64 with libstdc++ only";
#endif
}

}  // namespace
}  // namespace calvix::engine
