// The clear commands: what each kind removes, filtered rows left alone,
// checkboxes unticked and then removed, merges, whole-line selections, and
// protection (formats refused on locked cells, comments never).
#include "engine/command_families/edit/checked_checkbox.h"
#include "engine/tests/edit_fixture.h"
#include "model/objects/auto_filter.h"
#include "model/objects/comment.h"

namespace calvix::engine::test {
namespace {

// Runs the clear commands on cells prepared beforehand and checks which of value, style and
// comment is left. The fixture's helpers write straight into the first sheet of the workbook
// instead of going through commands, so a test can set up styled blanks, comments or checkboxes
// directly. The filter, hidden rows, merges and protection are written the same way, always before
// the clear command that has to respect them.
class ClearTest : public EditTest {
  protected:
    // Returns the id of a style made from style 0 with only the number format changed.
    std::uint32_t style_with(std::string_view code) {
        return doc().workbook_mut().styles.write().with_num_fmt_text(0, code);
    }
    // Replaces the whole cell, so a formula that was there is gone. The address is not checked and
    // must be valid.
    void put(const std::string& a1, Value v, std::uint32_t style) {
        const CellRef at = *parse_cell_ref(a1);
        (void)doc().workbook_mut().sheet_mut(0).set_cell(at.row, at.col,
                                                         model::Cell{std::move(v), {}, style});
    }
    void note(const std::string& a1) {
        doc().workbook_mut().sheet_mut(0).comments.write()[*parse_cell_ref(a1)] = model::Comment{};
    }
};

TEST_F(ClearTest, EachKindRemovesItsPart) {
    const std::uint32_t money = style_with("0.00");
    struct Case {
        const char* id;
        bool value_kept, style_kept, note_kept;
    };
    const Case cases[] = {
        {"edit.clearAll", false, false, false},
        {"edit.clearContents", false, true, true},
        {"edit.clearFormats", true, false, true},
        {"edit.clearComments", true, true, false},
    };
    // Each round sets up A1 again, because the round before has removed some of its parts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        put("A1", Value::number(4), money);
        note("A1");
        ok(c.id, Json{{"range", "A1"}});
        model::CellPtr a1 = cell("A1");
        // A cell that no longer exists counts as having lost both its value and its style.
        EXPECT_EQ(a1 != nullptr && a1->value.is_number(), c.value_kept);
        EXPECT_EQ(a1 != nullptr && a1->style == money, c.style_kept);
        EXPECT_EQ(sheet().comments->contains(CellRef{0, 0}), c.note_kept);
    }
}

// With no value and no style left there is nothing to store, so the cell itself goes instead of
// staying as an empty entry.
TEST_F(ClearTest, ClearFormatsOfAStyledBlankRemovesTheCell) {
    put("B1", Value::empty(), style_with("0.00"));
    ok("edit.clearFormats", Json{{"range", "B1"}});
    EXPECT_EQ(cell("B1"), nullptr);
}

TEST_F(ClearTest, CheckboxesAreUntickedFirstThenRemoved) {
    const std::uint32_t box = style_with("checkbox");
    put("A1", Value::boolean(true), box);
    put("A2", Value::boolean(false), box);
    // One ticked box in the range is enough for this call to untick only: both boxes end up false
    // and keep their format.
    ok("edit.clearContents", Json{{"range", "A1:A2"}});
    for (const char* a1 : {"A1", "A2"}) {
        ASSERT_NE(cell(a1), nullptr);
        EXPECT_TRUE(cell(a1)->value.is_bool() && !cell(a1)->value.as_bool()) << a1;
        EXPECT_EQ(num_fmt(a1), "checkbox");
    }
    // No box is ticked any more, so the same command now removes values and checkbox format alike.
    ok("edit.clearContents", Json{{"range", "A1:A2"}});
    EXPECT_EQ(shown("A1"), "");
    EXPECT_EQ(num_fmt("A1"), "General");
}

TEST_F(ClearTest, FilteredRowsAreNeitherClearedNorCounted) {
    const std::uint32_t box = style_with("checkbox");
    put("A1", Value::text_from_str("head"), 0);
    put("A2", Value::boolean(true), box);
    put("A3", Value::number(3), 0);
    model::AutoFilter af;
    af.range = *parse_range_ref("A1:A3");
    // The criterion is on the first column of the range and lets "3" through, so A2 with TRUE is
    // filtered out.
    af.criteria.emplace_back(0u,
                             model::FilterCriterion{model::FilterCriterion::Values{{"3"}, false}});
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    s.autofilter.write() = af;
    // Row index 1 is A2. The hidden flag is set by hand next to the criterion, since writing the
    // filter into the sheet directly runs no command that would hide rows.
    s.rows.write()[1].hidden = true;
    EXPECT_TRUE(filtered_rows_in(sheet(), *parse_range_ref("A1:A3")).contains(1));
    // The only ticked box lies in the filtered row. If it counted, the next command would merely
    // untick boxes and A3 would keep its 3.
    EXPECT_FALSE(
        has_checked_checkbox(std::vector{*parse_range_ref("A1:A3")}, *wb().styles, sheet()));
    ok("edit.clearContents", Json{{"range", "A1:A3"}});
    EXPECT_EQ(shown("A2"), "TRUE");
    EXPECT_EQ(shown("A3"), "");

    // A row hidden by hand, outside the filter, counts and is cleared.
    put("A9", Value::boolean(true), box);
    // Row index 8 is A9, below the filter's range A1:A3, so this hidden row is not a filtered one.
    doc().workbook_mut().sheet_mut(0).rows.write()[8].hidden = true;
    EXPECT_TRUE(
        has_checked_checkbox(std::vector{*parse_range_ref("A5:A9")}, *wb().styles, sheet()));
}

TEST_F(ClearTest, MergesInsideGoAndSpillsBlockedByThemReturn) {
    set("A1", "=SEQUENCE(3)");
    EXPECT_EQ(shown("A1"), "1");
    set("B3", 7);
    // A2:B2 lies wholly inside the range cleared below, C1:D5 lies outside it. The first one also
    // covers A2, which the sequence needs for its second value.
    doc().workbook_mut().sheet_mut(0).merges.write() = {*parse_range_ref("A2:B2"),
                                                        *parse_range_ref("C1:D5")};
    set("A1", "=SEQUENCE(3)");
    EXPECT_EQ(shown("A1"), "#SPILL!");
    // Removing the merge frees A2, and the formula fills A1:A3 again without being entered anew.
    ok("edit.clearAll", Json{{"range", "A2:B3"}});
    EXPECT_EQ(sheet().merges->size(), 1u);
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(shown("A3"), "3");
}

TEST_F(ClearTest, WholeColumnsTouchOnlyTheUsedRangeAndEveryRangeIsCleared) {
    set("A1", 1);
    set("C3", 3);
    set("E5", 5);
    // Both parts of the selection are cleared, while C3 between them stays.
    ok("edit.clearContents", Json{{"range", "A:A,E:E"}});
    EXPECT_EQ(shown("A1"), "");
    EXPECT_EQ(shown("C3"), "3");
    EXPECT_EQ(shown("E5"), "");
    // A range wholly outside the used cells succeeds and has nothing to do.
    ok("edit.clearAll", Json{{"range", "Z100:Z200"}});
}

TEST_F(ClearTest, ProtectedSheetRefusesFormatsButNotComments) {
    set("A1", 1);
    model::Workbook& w = doc().workbook_mut();
    const std::uint32_t bold = w.styles.write().with_num_fmt_text(0, "0.00");
    (void)w.sheet_mut(0).set_cell_style(0, 0, bold);
    note("A1");
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    // Taken after the setup, to show that the three refused commands add no undo step.
    const std::size_t steps = doc().undo.size();
    for (const char* id : {"edit.clearFormats", "edit.clearAll", "edit.clearContents"})
        EXPECT_NE(fails(id, Json{{"range", "A1"}}).find("protected sheet"), std::string::npos)
            << id;
    EXPECT_EQ(num_fmt("A1"), "0.00");
    EXPECT_EQ(doc().undo.size(), steps);
    // The same protection that stopped the others lets this one through, and the cell's value
    // stays.
    ok("edit.clearComments", Json{{"range", "A1"}});
    EXPECT_FALSE(sheet().comments->contains(CellRef{0, 0}));
    EXPECT_EQ(shown("A1"), "1");
}

}  // namespace
}  // namespace calvix::engine::test
