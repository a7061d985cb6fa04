// engine/tests/sheet_lines_test.cpp — inserting and deleting whole rows and
// columns: references everywhere in the workbook, the sheet's own ranges,
// keyed entries and drawn objects, row records, refusals and undo.
#include <gtest/gtest.h>

#include "engine/command_families/sheet/line_commands.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"
#include "model/objects/auto_filter.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/page_setup.h"
#include "model/protection/sheet_protection.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine::test {
namespace {

// Builds sheets through commands or directly in the model, inserts or deletes whole lines, and
// checks what followed the edit: formulas, rules, tables, notes on cells and drawn objects.
// `expect_formulas` serves the reference tests, with `shift_` telling it where its formulas end
// up. Edits within a test build on one another, so later expected addresses include the earlier
// moves. Model indexes count from zero, while the addresses in the commands count from one.
class SheetLinesTest : public EditTest {
  protected:
    model::Sheet& edit_sheet(std::size_t i = 0) { return doc().workbook_mut().sheet_mut(i); }
    // Writes each formula in column Z, row by row, runs the command and
    // compares the texts.
    struct Case {
        // Typed with its leading "=", whereas `after` is the stored text, which has none.
        const char* formula;
        const char* after;
    };
    // Set `shift_` before calling this, and do not let the edit delete the formulas' own rows,
    // which start at row 20. With two rows inserted above them, the formula typed in Z20 is looked
    // up in Z22.
    void expect_formulas(std::span<const Case> cases, std::string_view id, const Json& params,
                         std::size_t sheet_index = 0) {
        for (std::size_t i = 0; i < cases.size(); ++i)
            set("Z" + std::to_string(20 + i), cases[i].formula, sheet_index);
        ok(id, params);
        // Rows inserted or deleted above row 20 move the formulas; find each
        // one again by its position after the edit.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // A negative `shift_` works although the sum is unsigned with a 64-bit size: it wraps
            // back into range, so 20 + 0 - 3 gives 17.
            const std::string at = "Z" + std::to_string(20 + i + shift_);
            EXPECT_EQ(formula_of(at, sheet_index), cases[i].after)
                << cases[i].formula << " after " << params.dump();
        }
    }
    // Rows the edit adds above row 20, negative for a deletion. It stays 0 when the formulas do
    // not move.
    std::int64_t shift_ = 0;
};

// -- References ------------------------------------------------------------------

TEST_F(SheetLinesTest, InsertedRowsCarryEveryKindOfReference) {
    // Two rows go in before row 5. A range ending at row 4 stays, one starting at row 5 moves
    // whole, and one that spans the point grows. Dollar signs make no difference, and whole
    // columns have no row to adjust.
    const Case cases[] = {
        {"=A4", "A4"},
        {"=SUM(A1:A4)", "SUM(A1:A4)"},
        {"=A5", "A7"},
        {"=SUM(A5:A10)", "SUM(A7:A12)"},
        {"=SUM(A1:A10)", "SUM(A1:A12)"},
        {"=$A$5", "$A$7"},
        {"=SUM(B:D)", "SUM(B:D)"},
        {"=SUM(2:3)", "SUM(2:3)"},
        {"=SUM(5:6)", "SUM(7:8)"},
    };
    shift_ = 2;
    expect_formulas(cases, "home.insertRows", Json{{"rows", "5:6"}});
}

// Formulas among many bands of plain values are found and carried, also in a
// band an edit passes by whose cell was given its formula in place.
TEST_F(SheetLinesTest, FormulasAmongValuesAreCarriedThroughEditAfterEdit) {
    model::Sheet& sheet = edit_sheet();
    // Values go straight into the model, which spares 2000 commands and their undo steps.
    for (std::uint32_t r = 0; r < 2000; ++r) (void)sheet.set_value(r, 0, Value::number(r));
    set("B700", "=A700*2");
    set("C1500", "=SUM(A1:A1500)");
    // A value cell given a formula in place: its leaf counted no formula.
    ASSERT_TRUE(edit_sheet().set_formula(
        5, 0, model::FormulaPtr::make(model::Formula::from_text("=A1900"))));
    ok("home.insertRows", Json{{"rows", "100"}});  // the first band stays as it is
    EXPECT_EQ(formula_of("B701"), "A701*2");
    EXPECT_EQ(formula_of("C1501"), "SUM(A1:A1501)");
    // The cell in row 6 stands above the insertion and does not move, but the row it names does.
    // Skipping the bands that stay in place would therefore leave its reference behind.
    EXPECT_EQ(formula_of("A6"), "A1901");
    ok("home.insertRows", Json{{"rows", "5:6"}});
    EXPECT_EQ(formula_of("B703"), "A703*2");
    EXPECT_EQ(formula_of("C1503"), "SUM(A1:A1503)");
    // Here cell and reference move together: two rows go in above row 6, so A6 becomes A8 and
    // A1901 becomes A1903.
    EXPECT_EQ(formula_of("A8"), "A1903");
    // The range starting at A1 loses its first three rows but stays a range: its start holds at
    // row 1 and its end goes from 1503 to 1500.
    ok("home.deleteRows", Json{{"rows", "1:3"}});
    EXPECT_EQ(formula_of("B700"), "A700*2");
    EXPECT_EQ(formula_of("C1500"), "SUM(A1:A1500)");
    EXPECT_EQ(formula_of("A5"), "A1900");
}

TEST_F(SheetLinesTest, DeletedRowsBecomeRefWhereTheirCellsWent) {
    // Rows 3 to 5 go. A range lying wholly inside them is lost, and one partly inside shrinks to
    // what is left: A4:A8 keeps its old rows 6 to 8, which are now 3 to 5.
    const Case cases[] = {
        {"=A4", "#REF!"},
        {"=SUM(A3:A5)", "SUM(#REF!)"},
        {"=SUM(A1:A10)", "SUM(A1:A7)"},
        {"=SUM(A1:A4)", "SUM(A1:A2)"},
        {"=SUM(A4:A8)", "SUM(A3:A5)"},
        {"=A8", "A5"},
    };
    shift_ = -3;
    expect_formulas(cases, "home.deleteRows", Json{{"rows", "3:5"}});
}

TEST_F(SheetLinesTest, ColumnEditsLeaveWholeRowsAlone) {
    // These formulas are written in column A, not through `expect_formulas`, because deleting
    // column C would move column Z.
    const Case cases[] = {
        {"=SUM(2:3)", "SUM(2:3)"}, {"=SUM(B:D)", "SUM(B:C)"}, {"=D1", "C1"}, {"=C1", "#REF!"}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        set("A" + std::to_string(20 + i), cases[i].formula);
    ok("home.deleteColumns", Json{{"cols", "C"}});
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(formula_of("A" + std::to_string(20 + i)), cases[i].after) << cases[i].formula;
}

TEST_F(SheetLinesTest, OnlyReferencesToTheEditedSheetMove) {
    (void)doc().workbook_mut().add_sheet("Data");
    (void)doc().workbook_mut().add_sheet("Other");
    // The quotes around DATA go because the name does not need them. A reference across a span of
    // sheets stays as typed even though the edited sheet is one end of it.
    const Case on_other[] = {
        // The sheet part keeps its spelling.
        {"=Data!A5", "Data!A6"},
        {"=data!A5", "data!A6"},
        {"='DATA'!A5", "DATA!A6"},
        {"=Other!A5", "Other!A5"},
        {"=SUM(Data:Other!A5)", "SUM(Data:Other!A5)"},
        {"=A5", "A5"},
    };
    for (std::size_t i = 0; i < std::size(on_other); ++i)
        set("A" + std::to_string(i + 1), on_other[i].formula, 0);
    // On the edited sheet: its own references move, another sheet's do not.
    set("C1", "=Other!A5+A5", 1);
    // One row goes in at row 2 of Data, so row 5 becomes row 6 there. C1 on that sheet lies above
    // the insertion and is read back at the same address.
    ok("home.insertRows", Json{{"rows", "2"}, {"sheet", "Data"}});
    for (std::size_t i = 0; i < std::size(on_other); ++i)
        EXPECT_EQ(formula_of("A" + std::to_string(i + 1), 0), on_other[i].after)
            << on_other[i].formula;
    EXPECT_EQ(formula_of("C1", 1), "Other!A5+A6");
}

TEST_F(SheetLinesTest, DefinedNamesFollowOnlyQualifiedReferences) {
    // A name belongs to no sheet here, so a bare A1:A10 cannot be tied to the edited sheet and is
    // left alone.
    doc().workbook_mut().names.write() = {
        model::DefinedName{"Qualified", std::nullopt, "Sheet1!$A$1:$A$10", "", false, {}},
        model::DefinedName{"Bare", std::nullopt, "A1:A10", "", false, {}},
    };
    ok("home.insertRows", Json{{"rows", "5:6"}});
    EXPECT_EQ((*wb().names)[0].formula, "Sheet1!$A$1:$A$12");
    EXPECT_EQ((*wb().names)[1].formula, "A1:A10");
}

TEST_F(SheetLinesTest, TheLastRowHoldsRangesAndPushesCellsOff) {
    // One row goes in at 1048575. A single cell on the last row is pushed off and lost, while a
    // range keeps its end at the last row. The start of A1048575:A1048576 still moves down,
    // leaving one row in the range.
    const Case cases[] = {
        {"=A1048576", "#REF!"},
        {"=SUM(A1048570:A1048576)", "SUM(A1048570:A1048576)"},
        {"=SUM(A1048575:A1048576)", "SUM(A1048576:A1048576)"},
    };
    expect_formulas(cases, "home.insertRows", Json{{"rows", "1048575"}});
}

TEST_F(SheetLinesTest, UnchangedFormulasKeepTheirRecordAndOtherSheetsAreNotCopied) {
    (void)doc().workbook_mut().add_sheet("Quiet");
    set("A1", "=B1*2");
    set("A9", "=B9*2");
    set("A1", "=1+1", 1);
    // Kept to compare the record itself: an equal formula parsed again would have the same text
    // but fail `same`.
    const model::FormulaPtr above = cell("A1")->formula;
    const WorkbookPtr before = doc().workbook_ptr();
    ok("home.insertRows", Json{{"rows", "5"}});
    EXPECT_TRUE(cell("A1")->formula.same(above));
    EXPECT_EQ(formula_of("A10"), "B10*2");
    EXPECT_TRUE(wb().shares_sheet(1, *before)) << "a sheet with nothing to change is shared";
}

// Enough formulas that the rewrite runs on several threads: each one lands
// where it belongs, rewritten or (above the edit) the very same record.
TEST_F(SheetLinesTest, ManyFormulasAreEachCarriedToTheirOwnCell) {
    constexpr std::uint32_t kRows = 70000;
    model::Sheet& sheet = edit_sheet();
    std::vector<model::FormulaPtr> kept;
    // Each formula names its own row, so one that lands in the wrong cell shows up in its text. It
    // uses a relative and an absolute reference to cover both forms.
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r + 1);
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(model::Formula::from_text("=A" + n + "+$B$" + n));
        ASSERT_TRUE(sheet.set_cell(r, 2, cell));
        // The first 100 formulas are in rows 1 to 100, all above the insertion at row 101, and
        // refer to nothing below it.
        if (r < 100) kept.push_back(cell.formula);
    }
    ok("home.insertRows", Json{{"rows", "101:102"}});
    const model::CellStore& cells = wb().sheet(0).cells();
    for (std::uint32_t r = 0; r < kRows; ++r) {
        // Index 100 is row 101. It lands at index 102, which is row 103, hence r + 3 in the text
        // and r + 2 here.
        const std::uint32_t at = r < 100 ? r : r + 2;
        model::CellPtr cell = cells.get(at, 2);
        ASSERT_TRUE(cell && cell->formula) << r;
        const std::string n = std::to_string(r < 100 ? r + 1 : r + 3);
        ASSERT_EQ(cell->formula->text(), "A" + n + "+$B$" + n) << r;
        if (r < 100) EXPECT_TRUE(cell->formula.same(kept[r])) << r;
    }
    // The reads above would not notice a formula also left in its old cell; the count does.
    EXPECT_EQ(cells.len(), kRows);
}

TEST_F(SheetLinesTest, ArrayBlocksOfTheEditedSheetFollowLineEdits) {
    model::Formula array = model::Formula::from_text("=B1:B3*2");
    // The block is set on the formula directly, so nothing has to be calculated. The range in the
    // text and the block are separate data and both have to move.
    array.set_array(*parse_range_ref("A1:A3"));
    model::Cell block;
    block.formula = model::FormulaPtr::make(std::move(array));
    ASSERT_TRUE(edit_sheet().set_cell(0, 0, block));
    ok("home.insertRows", Json{{"rows", "1"}});
    ASSERT_TRUE(cell("A2")->formula->array());
    EXPECT_EQ(cell("A2")->formula->array()->to_a1(), "A2:A4");
    EXPECT_EQ(formula_of("A2"), "B2:B4*2");
}

TEST_F(SheetLinesTest, FormulasStillEvaluateToTheirValuesAfterEdits) {
    (void)doc().workbook_mut().add_sheet("Two");
    set("A1", 3);
    set("A2", 4);
    set("B5", "=SUM(A1:A2)*A2");
    set("A1", "=Sheet1!A2+Sheet1!B5", 1);
    ok("home.insertRows", Json{{"rows", "2"}});
    ok("home.insertColumns", Json{{"cols", "A"}});
    ok("home.deleteRows", Json{{"rows", "10:12"}});
    // B5 goes to B6 with the inserted row and to C6 with the inserted column. Its value is still
    // (3 + 4) * 4 = 28, and the formula on Two adds 4 to it, giving 32.
    EXPECT_EQ(shown("C6"), "28");
    EXPECT_EQ(shown("A1", 1), "32");
    // Rows 10:12 hold nothing and nothing stands below them: their deletion
    // changes nothing and leaves no step.
    EXPECT_EQ(doc().undo.size(), 6u);
    // The three undos take back the column insertion, the row insertion and the formula typed on
    // Two, which leaves B5 as it was entered.
    ok("edit.undo");
    ok("edit.undo");
    ok("edit.undo");
    EXPECT_EQ(formula_of("B5"), "SUM(A1:A2)*A2");
}

// -- Parameters and refusals ---------------------------------------------------------

TEST_F(SheetLinesTest, CountAndSpanParameters) {
    struct Span {
        Json params;
        std::uint32_t moved_to;  // where the value of row 10 lands (1-based)
    };
    // Without `count` the height of the span is used, so 3:5 moves row 10 to row 13. A count of 1
    // overrides that. Zero, a fraction, a negative number or text is ignored and row 3 gives one
    // line. A number for `rows` is not read either, so `range` decides and its two rows give 12.
    const Span spans[] = {
        {Json{{"rows", "3:5"}}, 13},
        {Json{{"rows", "3:5"}, {"count", 1}}, 11},
        {Json{{"rows", "3"}, {"count", 0}}, 11},
        {Json{{"rows", "3"}, {"count", 2.5}}, 11},
        {Json{{"rows", "3"}, {"count", -1}}, 11},
        {Json{{"rows", "3"}, {"count", "4"}}, 11},
        {Json{{"rows", 3}, {"range", "B3:C4"}}, 12},
    };
    for (const Span& s : spans) {
        set("A10", 1);
        ok("home.insertRows", s.params);
        EXPECT_EQ(shown("A" + std::to_string(s.moved_to)), "1") << s.params.dump();
        // Two undos, one for the insertion and one for the value, so that the next case starts
        // from an empty A10.
        ok("edit.undo");
        ok("edit.undo");
    }
    EXPECT_NE(fails("home.insertRows", Json{{"rows", "Sheet2!3:5"}}).find("not a range: "),
              std::string::npos);
}

TEST_F(SheetLinesTest, InsertingAtTheEndRefusesToPushCellsOff) {
    // Three rows from 1048575 would need row 1048577. This is refused on the size of the new block
    // alone, as the sheet is still empty.
    EXPECT_NE(fails("home.insertRows", Json{{"rows", "1048575"}, {"count", 3}})
                  .find("the inserted lines would extend past the end of the worksheet"),
              std::string::npos);
    ok("home.insertRows", Json{{"rows", "1048576"}});
    model::Style bold = wb().styles->get(0);
    bold.font.bold = true;
    const std::uint32_t styled = doc().workbook_mut().styles.write().intern(bold);
    // For whole lines a cell that holds only a style counts as nonblank and stops the insertion,
    // whereas shifting a band of cells drops such a cell.
    ASSERT_TRUE(edit_sheet().set_cell_style(kLastRow, 3, styled));
    EXPECT_EQ(fails("home.insertRows", Json{{"rows", "1048576"}}),
              "To prevent possible loss of data, Tessary cannot shift nonblank cells off of the "
              "worksheet.");
    set("XFD1", 1);
    EXPECT_EQ(fails("home.insertColumns", Json{{"cols", "B"}}),
              "To prevent possible loss of data, Tessary cannot shift nonblank cells off of the "
              "worksheet.");
}

// Rows are refused by the last used row alone: the last stored cell or the
// end of a spill range, whichever lies lower; lines inserted below it go in.
TEST_F(SheetLinesTest, InsertedRowsAreRefusedByTheLastUsedRow) {
    struct Case {
        const char* cell;
        const char* input;
        const char* rows;
        int count;
        bool refused;
    };
    // The last row is 1048576. A value in 1048574 can go down by two rows but not three.
    // `SEQUENCE(3)` entered there already spills to the last row, so even one row is refused;
    // entered one row higher, it leaves room for one.
    const Case cases[] = {
        {"A1048574", "1", "1", 2, false},
        {"A1048574", "1", "1", 3, true},
        {"C1048574", "1", "1048574", 3, true},
        {"C1048574", "1", "1048575", 2, false},
        {"A1048574", "=SEQUENCE(3)", "1", 1, true},
        {"A1048573", "=SEQUENCE(3)", "1", 1, false},
        {"A10", "1", "20", 1000, false},
    };
    for (const Case& c : cases) {
        // Counted before the two entries, so the loop below undoes them as well as any insertion.
        const std::size_t steps = doc().undo.size();
        set("B5", 2);  // bands above the last one
        set(c.cell, c.input);
        const std::string what =
            std::string(c.cell) + " " + c.input + " at " + c.rows + " x" + std::to_string(c.count);
        // Uses `run` because the outcome differs from case to case.
        const CommandResult r = run("home.insertRows", Json{{"rows", c.rows}, {"count", c.count}});
        EXPECT_EQ(!r, c.refused) << what;
        if (!r) {
            EXPECT_EQ(r.error().text(),
                      "To prevent possible loss of data, Tessary cannot shift nonblank cells off "
                      "of the worksheet.")
                << what;
        }
        // Rows inserted below every value change nothing and leave no step.
        while (doc().undo.size() > steps) ok("edit.undo");
        // Shows that the undo loop emptied the sheet; a leftover value near the end would decide
        // the next case.
        EXPECT_FALSE(wb().sheet(0).used_range().has_value()) << what;
    }
}

TEST_F(SheetLinesTest, DeletionListsMergeAndGoFromTheBottomUp) {
    for (int r = 1; r <= 10; ++r) set("A" + std::to_string(r), r);
    // The list merges into 2:6 and 8. Row 8 has to go first: once 2:6 is deleted, the old row 8
    // has become row 3. The values left are 1, 7, 9 and 10.
    ok("home.deleteRows", Json{{"rows", "2:3,3:6,8"}});
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(shown("A2"), "7");
    EXPECT_EQ(shown("A3"), "9");
    // Ten entries and one deletion: both blocks share a single undo step.
    EXPECT_EQ(doc().undo.size(), 11u);
    // One bad part refuses the whole list, and the message names that part alone.
    const std::string error = fails("home.deleteColumns", Json{{"cols", "B:C,A0"}});
    EXPECT_NE(error.find("not a range: A0"), std::string::npos) << error;
    EXPECT_NE(fails("home.deleteRows", Json{{"rows", "2,"}}).find("not a range: "),
              std::string::npos);
    // A reversed pair is put in order first, so 5 and 2 become 2 to 5. Intervals that merely touch
    // are joined too, which links 2 to 5, 6 to 7 and 8 to 9.
    EXPECT_EQ((merge_line_intervals({{5, 2}, {6, 7}, {8, 9}, {20, 20}})),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 9}, {20, 20}}));
}

TEST_F(SheetLinesTest, DeletingWithACountStopsAtTheLastRow) {
    set("A1048574", 1);
    ok("selection.set", Json{{"range", "A1048574"}});
    // Only three rows remain from 1048574 on, so a count of 5 is cut short and not refused.
    ok("home.deleteRows", Json{{"count", 5}});
    EXPECT_EQ(cell("A1048574"), nullptr);
    ok("selection.set", Json{{"range", "A2:B3,D5:D6"}});
    set("A4", 4);
    set("A7", 7);
    // With no parameters the rows come from every selected range, here 2:3 and 5:6. The value in
    // row 4 rises by two and the one in row 7 by four.
    ok("home.deleteRows");
    EXPECT_EQ(shown("A2"), "4");
    EXPECT_EQ(shown("A3"), "7");
    EXPECT_EQ(doc().selection.ranges.size(), 2u) << "the selection stays as it was";
}

TEST_F(SheetLinesTest, ProtectedSheetsNeedTheAllowanceAndUnlockedLines) {
    // Row insertion and row deletion are allowed and nothing is said about columns, so the column
    // command is refused on the allowance alone.
    model::SheetProtection p;
    p.insert_rows = true;
    p.delete_rows = true;
    edit_sheet().protection.write() = p;
    ok("home.insertRows", Json{{"rows", "2"}});
    EXPECT_EQ(fails("home.insertColumns", Json{{"cols", "B"}}),
              "The cell or chart you're trying to change is on a protected sheet.");
    // Style 0 is locked: rows without a record cannot go.
    EXPECT_EQ(fails("home.deleteRows", Json{{"rows", "3"}}),
              "The cell or chart you're trying to change is on a protected sheet.");
    model::Style open = wb().styles->get(0);
    open.protection.locked = false;
    const std::uint32_t unlocked = doc().workbook_mut().styles.write().intern(open);
    // Key 2 is row 3. An unlocked style on the row's record is enough to let an empty row be
    // deleted.
    edit_sheet().rows.write()[2].style = unlocked;
    ok("home.deleteRows", Json{{"rows", "3"}});
    // The deletion took the record away with its row, so the new row 3 needs one again. Without it
    // the refusal below would come from the missing record.
    edit_sheet().rows.write()[2].style = unlocked;
    // An empty cell whose own style is locked.
    model::Style bold = wb().styles->get(0);
    bold.font.bold = true;
    const std::uint32_t locked = doc().workbook_mut().styles.write().intern(bold);
    // This is E3. Its own locked style outranks the unlocked one on the row, even though the cell
    // holds no value.
    ASSERT_TRUE(edit_sheet().set_cell_style(2, 4, locked));
    EXPECT_EQ(fails("home.deleteRows", Json{{"rows", "3"}}),
              "The cell or chart you're trying to change is on a protected sheet.");
}

TEST_F(SheetLinesTest, NewRowsTakeTheRecordAboveButNotItsHidingOrGrouping) {
    // Every field gets a value that a new record is not expected to show by chance, so copied and
    // reset fields can be told apart.
    model::LineInfo above;
    above.size = 30;
    above.hidden = true;
    above.outline = 2;
    above.collapsed = true;
    above.style = 3;
    above.custom = true;
    // Key 3 is row 4, the line just above the insertion. The new rows 5 and 6 are keys 4 and 5.
    edit_sheet().rows.write()[3] = above;
    ok("home.insertRows", Json{{"rows", "5:6"}});
    for (std::uint32_t r : {4u, 5u}) {
        const model::LineInfo& info = sheet().rows->at(r);
        EXPECT_EQ(info.size, 30.0f);
        EXPECT_EQ(info.style, 3u);
        EXPECT_TRUE(info.custom);
        EXPECT_FALSE(info.hidden);
        EXPECT_EQ(info.outline, 0);
        EXPECT_FALSE(info.collapsed);
    }
    EXPECT_TRUE(sheet().rows->at(3).hidden);
    ok("home.insertRows", Json{{"rows", "1"}});
    EXPECT_FALSE(sheet().rows->contains(0)) << "no record above row 1 to copy";
}

// -- The sheet's own contents ---------------------------------------------------------

TEST_F(SheetLinesTest, MergesRulesAndPrintAreaFollowTheLines) {
    model::Sheet& s = edit_sheet();
    s.merges.write() = {*parse_range_ref("B2:D2"), *parse_range_ref("F1:F2")};
    // Two ranges, of which only C1:C5 lies in the deleted column: the format lives on with A1:A5.
    // The next one has its single range in column C and is removed whole.
    const model::CondFormat a{{*parse_range_ref("A1:A5"), *parse_range_ref("C1:C5")},
                              model::CfRule{model::CfRule::Blanks{}},
                              1,
                              false};
    const model::CondFormat gone{
        {*parse_range_ref("C7:C9")}, model::CfRule{model::CfRule::Blanks{}}, 2, false};
    s.cond_formats.write() = {a, gone};
    model::Validation v;
    v.ranges = {*parse_range_ref("E2:E10")};
    s.validations.write() = {v};
    s.print.write().print_area = *parse_range_ref("A1:F20");
    ok("home.deleteColumns", Json{{"cols", "C"}});
    EXPECT_EQ(sheet().merges->size(), 2u);
    EXPECT_EQ((*sheet().merges)[0].to_a1(), "B2:C2");
    ASSERT_EQ(sheet().cond_formats->size(), 1u);
    ASSERT_EQ((*sheet().cond_formats)[0].ranges.size(), 1u);
    EXPECT_EQ((*sheet().cond_formats)[0].ranges[0].to_a1(), "A1:A5");
    EXPECT_EQ((*sheet().validations)[0].ranges[0].to_a1(), "D2:D10");
    EXPECT_EQ(sheet().print->print_area->to_a1(), "A1:E20");
    ok("home.deleteColumns", Json{{"cols", "B:C"}});
    EXPECT_EQ(sheet().merges->size(), 1u) << "a merge left with one cell goes";
    ok("home.insertRows", Json{{"rows", "5:6"}});
    // The range began as E2:E10. The first deletion moved it to column D and the second to column
    // B, and the two rows inserted inside it stretch its end from 10 to 12.
    EXPECT_EQ((*sheet().validations)[0].ranges[0].to_a1(), "B2:B12");
    // The print area had 20 rows and gained two, so deleting 22 rows removes exactly all of it and
    // the setting is cleared.
    ok("home.deleteRows", Json{{"rows", "1:22"}});
    EXPECT_FALSE(sheet().print->print_area.has_value());
    EXPECT_TRUE(sheet().validations->empty());
}

TEST_F(SheetLinesTest, RuleFormulasFollowTheCellsTheyName) {
    (void)doc().workbook_mut().add_sheet("Data");
    model::Validation list;
    list.ranges = {*parse_range_ref("C5:C9")};
    list.f1 = "=$A$1:$A$10";
    model::Validation other;
    other.ranges = {*parse_range_ref("D5")};
    other.f1 = "=Data!$A$2:$A$50";
    model::Validation relative;
    relative.ranges = {*parse_range_ref("E5:E9")};
    // A relative rule formula is read from the top left cell of its range. For E5 it names the
    // cell above; once the range starts at E7 it must name E6.
    relative.f1 = "=E4>0";
    edit_sheet().validations.write() = {list, other, relative};
    // A format's expression is stored without "=", while the validation formulas above carry one.
    // Both spellings have to survive the rewrite.
    const model::CondFormat f{{*parse_range_ref("C5:C9")},
                              model::CfRule{model::CfRule::Expression{"$A$1=C5", {}}},
                              1,
                              false};
    edit_sheet().cond_formats.write() = {f};
    ok("home.insertRows", Json{{"rows", "1:2"}});
    EXPECT_EQ((*sheet().validations)[0].f1, "=$A$3:$A$12");
    EXPECT_EQ((*sheet().validations)[1].f1, "=Data!$A$2:$A$50");
    EXPECT_EQ((*sheet().validations)[2].f1, "=E6>0") << "the offset from E7 stays";
    EXPECT_EQ(std::get<model::CfRule::Expression>((*sheet().cond_formats)[0].rule.data).formula,
              "$A$3=C7");
    // The edit is on Data, but the rule is stored on the first sheet: rules of other sheets are
    // searched too.
    ok("home.insertRows", Json{{"rows", "1"}, {"sheet", "Data"}});
    EXPECT_EQ((*sheet().validations)[1].f1, "=Data!$A$3:$A$51");
}

TEST_F(SheetLinesTest, TablesGainAndLoseColumns) {
    model::Table t;
    t.id = 1;
    t.name = "T";
    t.range = *parse_range_ref("A1:C10");
    t.columns = {{"Region"}, {"Sales"}, {"Qty"}};
    edit_sheet().tables.write() = {t};
    // Column B lies inside the table, so the table widens and a column record is added in second
    // place. Its name must differ from the existing ones.
    ok("home.insertColumns", Json{{"cols", "B"}});
    ASSERT_EQ(sheet().tables->size(), 1u);
    const model::Table& grown = (*sheet().tables)[0];
    EXPECT_EQ(grown.range.to_a1(), "A1:D10");
    ASSERT_EQ(grown.columns.size(), 4u);
    EXPECT_EQ(grown.columns[1].name, "Column4");
    // Inserting at column A, the table's own first column, pushes the table right without widening
    // it.
    ok("home.insertColumns", Json{{"cols", "A"}});
    EXPECT_EQ((*sheet().tables)[0].range.to_a1(), "B1:E10");
    EXPECT_EQ((*sheet().tables)[0].columns.size(), 4u);
    // The table now spans B to E as Region, Column4, Sales and Qty. Deleting D removes Sales, and
    // Qty takes index 2.
    ok("home.deleteColumns", Json{{"cols", "D"}});
    EXPECT_EQ((*sheet().tables)[0].columns[2].name, "Qty");
    ok("home.deleteColumns", Json{{"cols", "A:F"}});
    EXPECT_TRUE(sheet().tables->empty());
}

TEST_F(SheetLinesTest, KeyedEntriesMoveOrGo) {
    model::Sheet& s = edit_sheet();
    s.comments.write()[*parse_cell_ref("C3")] = model::Comment{};
    // Two rows inserted above would put this comment on row 1048577. It is dropped, and it does
    // not make the insertion fail as a cell value would.
    s.comments.write()[*parse_cell_ref("C1048575")] = model::Comment{};
    model::Sparkline spark;
    spark.cell = *parse_cell_ref("C3");
    spark.source = "D3:H3";
    s.sparklines.write() = {spark};
    model::PivotTable pivot;
    pivot.anchor = *parse_cell_ref("A4");
    // Given with "=" here, but the rewritten source is compared without it.
    pivot.source = "=Sheet1!A1:C10";
    pivot.last_range = *parse_range_ref("A4:B8");
    s.pivots.write() = {pivot};
    s.autofilter.write() = model::AutoFilter{*parse_range_ref("A1:C10"), {}};
    ok("home.insertRows", Json{{"rows", "2:3"}});
    EXPECT_TRUE(sheet().comments->contains(*parse_cell_ref("C5")));
    EXPECT_EQ(sheet().comments->size(), 1u) << "a comment pushed off the sheet goes";
    EXPECT_EQ((*sheet().sparklines)[0].cell.to_a1(), "C5");
    EXPECT_EQ((*sheet().sparklines)[0].source, "D5:H5");
    EXPECT_EQ((*sheet().pivots)[0].anchor.to_a1(), "A6");
    EXPECT_EQ((*sheet().pivots)[0].source, "Sheet1!A1:C12");
    EXPECT_EQ((*sheet().autofilter)->range.to_a1(), "A1:C12");
    // The comment and the sparkline stood on row 5 and go with it. The pivot table, anchored on
    // row 6, survives and its anchor takes the first deleted row's place.
    ok("home.deleteRows", Json{{"rows", "5:8"}});
    EXPECT_TRUE(sheet().comments->empty());
    EXPECT_TRUE(sheet().sparklines->empty());
    EXPECT_EQ((*sheet().pivots)[0].anchor.to_a1(), "A5")
        << "an anchor on a deleted row lands on the first";
    ok("home.deleteRows", Json{{"rows", "1:20"}});
    EXPECT_FALSE(sheet().autofilter->has_value());
}

TEST_F(SheetLinesTest, DrawnObjectsMoveAndSizeByTheirMode) {
    const auto anchored = [](model::AnchorMode mode) {
        model::Anchor a;
        a.cell = *parse_cell_ref("B3");
        a.dx = 2;
        a.dy = 3;
        a.width = 100;
        // With rows 20 high, six rows less the offset of 3 give 117, so the bottom edge falls
        // exactly on the end of row 8.
        a.height = 6 * 20 - 3;  // rows 3 to 8
        a.mode = mode;
        return a;
    };
    model::Chart chart;
    chart.id = 1;
    chart.anchor = anchored(model::AnchorMode::MoveAndSize);
    model::Shape only;
    only.id = 2;
    only.anchor = anchored(model::AnchorMode::MoveOnly);
    model::Shape fixed;
    fixed.id = 3;
    fixed.anchor = anchored(model::AnchorMode::Absolute);
    edit_sheet().charts.write() = {chart};
    edit_sheet().shapes.write() = {only, fixed};
    // The new rows fall inside the objects' span. The chart that moves and sizes grows by 40, the
    // move-only shape keeps its height, and the absolute one keeps its whole anchor.
    ok("home.insertRows", Json{{"rows", "5:6"}});
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "B3");
    EXPECT_FLOAT_EQ((*sheet().charts)[0].anchor.height, 8 * 20 - 3);
    EXPECT_FLOAT_EQ((*sheet().shapes)[0].anchor.height, 6 * 20 - 3);
    EXPECT_EQ((*sheet().shapes)[1].anchor, fixed.anchor);
    // Rows inserted above the objects move the first two and stretch neither.
    ok("home.insertRows", Json{{"rows", "1:2"}});
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "B5");
    EXPECT_FLOAT_EQ((*sheet().charts)[0].anchor.height, 8 * 20 - 3);
    EXPECT_EQ((*sheet().shapes)[0].anchor.cell.to_a1(), "B5");
    // The chart starts on row 5, which goes. Its anchor takes the old row 7, now row 4, and keeps
    // its offset inside that row.
    ok("home.deleteRows", Json{{"rows", "4:6"}});
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "B4") << "its row went: the next one";
    EXPECT_FLOAT_EQ((*sheet().charts)[0].anchor.dy, 3);
    ok("home.insertColumns", Json{{"cols", "A"}});
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "C4");
    EXPECT_EQ((*sheet().shapes)[1].anchor, fixed.anchor);
}

TEST_F(SheetLinesTest, ChartSourcesFollowAndDropWhenTheirCellsGo) {
    model::Chart chart;
    chart.id = 1;
    chart.source = "Sheet1!A1:A3";
    chart.series.push_back(model::Series{});
    chart.series.back().values = "Sheet1!$A$1:$A$3";
    chart.series.back().bubble_sizes = "Sheet1!$B$1:$B$3";
    edit_sheet().charts.write() = {chart};
    ok("home.insertRows", Json{{"rows", "1"}});
    EXPECT_EQ((*sheet().charts)[0].source, "Sheet1!A2:A4");
    EXPECT_EQ((*sheet().charts)[0].series[0].bubble_sizes, "Sheet1!$B$1:$B$3");
    // After the insertion the chart's data is in rows 2 to 4, so all of it goes. The optional
    // source is cleared, while a series keeps its text and shows the lost reference there.
    ok("home.deleteRows", Json{{"rows", "2:4"}});
    EXPECT_FALSE((*sheet().charts)[0].source.has_value());
    EXPECT_EQ((*sheet().charts)[0].series[0].values, "#REF!");
}

TEST_F(SheetLinesTest, EachEditIsRecordedOnceAndDropsTheCopiedCells) {
    set("A1", 1);
    ok("edit.copy", Json{{"range", "A1"}});
    // The log is optional and is switched on here, before the edit, so that there is something to
    // record into.
    doc().structure_log.emplace();
    // Rows 5 and 7 do not touch, so they stay two blocks even though one command deletes them.
    ok("home.deleteRows", Json{{"rows", "5,7"}});
    ASSERT_EQ(doc().structure_log->size(), 2u) << "one entry per deleted block";
    EXPECT_EQ((*doc().structure_log)[0].sheet_name, "Sheet1");
    // The line edit discarded the copy made at the start, so there is nothing left to insert.
    EXPECT_NE(fails("home.insertCopiedCells"), "");
}

TEST_F(SheetLinesTest, WhatAnInsertionPushesOffTheSheetGoesExceptDrawnObjects) {
    // Everything below sits on the last two rows but is no cell content, so inserting three rows
    // is not refused.
    model::Sheet& s = edit_sheet();
    model::Hyperlink link;
    s.hyperlinks.write()[*parse_cell_ref("B1048576")] = link;
    model::Sparkline spark;
    spark.cell = *parse_cell_ref("C1048575");
    s.sparklines.write() = {spark};
    model::PivotTable pivot;
    pivot.anchor = *parse_cell_ref("A1048576");
    s.pivots.write() = {pivot};
    model::Chart chart;
    chart.id = 1;
    // Three rows down from 1048575 would be off the sheet. A drawn object is clamped to the last
    // row where the others are removed.
    chart.anchor.cell = *parse_cell_ref("D1048575");
    chart.anchor.mode = model::AnchorMode::MoveOnly;
    s.charts.write() = {chart};
    ok("home.insertRows", Json{{"rows", "10:12"}});
    EXPECT_TRUE(sheet().hyperlinks->empty());
    EXPECT_TRUE(sheet().sparklines->empty());
    EXPECT_TRUE(sheet().pivots->empty());
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "D1048576") << "held at the last row";
}

}  // namespace
}  // namespace calvix::engine::test
