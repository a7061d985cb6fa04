// Cell entry: typed input to content (formulas, implied formats, text and
// percent cells), and the commands "cell.set", "range.fill" and
// "range.setValues".
#include "engine/command_families/edit/cell_entry.h"

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Enters input through the commands and reads back the shown value, stored formula, number format
// and undo list. What an entry becomes depends on the text and on the format the cell already has,
// so several tests first plant a format with format_a1, which bypasses the commands. Array entries
// also depend on the selection, which has to be set before the entry. Refused input must leave
// both the cell and the undo list as they were.
class CellEntryTest : public EditTest {
  protected:
    // Gives A1 (and the rest of the first column) a style with this format.
    void format_a1(std::string_view code) {
        model::Workbook& w = doc().workbook_mut();
        // Builds on style 0 and yields a style index, which the next line gives to row 0, column
        // 0, that is A1.
        const std::uint32_t style = w.styles.write().with_num_fmt_text(0, code);
        (void)w.sheet_mut(0).set_cell_style(0, 0, style);
    }
};

struct EntryCase {
    std::string input;
    std::string value;    // the shown value afterwards; "?": not checked
    std::string formula;  // the stored formula text, "" for none
    std::string format;   // the number format afterwards
};

TEST_F(CellEntryTest, TypedInputBecomesValueFormulaAndFormat) {
    // A leading "=" is dropped from the stored formula, but a leading "-" or "+" is part of it.
    // Function names are stored in capitals and a missing closing bracket is added. The apostrophe
    // forces text and is not shown.
    const EntryCase cases[] = {
        {"12", "12", "", "General"},
        {"-5", "-5", "", "General"},
        {"+5", "5", "", "General"},
        {"-", "-", "", "General"},
        {"5%", "0.05", "", "0%"},
        {"true", "TRUE", "", "General"},
        {"#N/A", "#N/A", "", "General"},
        {"'=1+1", "=1+1", "", "General"},
        {"=1+1", "2", "1+1", "General"},
        {"-A2", "0", "-A2", "General"},
        {"+SUM(B1:B2)", "0", "+SUM(B1:B2)", "General"},
        {"=SUM(1,2", "3", "SUM(1,2)", "General"},
        {"=TODAY()", "?", "TODAY()", "m/d/yyyy"},
        {"=today()+1", "?", "TODAY()+1", "m/d/yyyy"},
        {"=NOW()", "?", "NOW()", "m/d/yyyy h:mm"},
        {"=TIME(9,0,0)", "0.375", "TIME(9,0,0)", "h:mm AM/PM"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Also clears the format: a "0%" left by the "5%" row would change how the next input is
        // read.
        ok("edit.clearAll", Json{{"range", "A1"}});
        set("A1", c.input);
        // TODAY and NOW follow the clock, so those rows check just the formula and the format.
        if (c.value != "?") {
            EXPECT_EQ(shown("A1"), c.value);
        }
        EXPECT_EQ(formula_of("A1"), c.formula);
        EXPECT_EQ(num_fmt("A1"), c.format);
    }
}

TEST_F(CellEntryTest, FormattedCellsKeepTheirRules) {
    // In a text cell even "=1+1" is kept as typed and makes no formula.
    format_a1("@");
    set("A1", "=1+1");
    EXPECT_EQ(formula_of("A1"), "");
    EXPECT_EQ(shown("A1"), "=1+1");

    // In a percent cell a plain 5 counts as 5%, the same as typing "5%", while 0.5 is stored
    // unchanged.
    format_a1("0%");
    set("A1", 5);
    EXPECT_EQ(shown("A1"), "0.05");
    set("A1", "5%");
    EXPECT_EQ(shown("A1"), "0.05");
    set("A1", "0.5");
    EXPECT_EQ(shown("A1"), "0.5");

    // A format already chosen wins over the date format that the input would otherwise bring
    // along.
    format_a1("0.00");
    set("A1", "1/15/2024");
    EXPECT_EQ(num_fmt("A1"), "0.00");
    set("A1", "=TODAY()");
    EXPECT_EQ(num_fmt("A1"), "0.00");
}

TEST_F(CellEntryTest, EmptyInputRemovesOrKeepsTheFormat) {
    set("B1", 7);
    set("B1", "");
    // With no format to keep, the emptied cell leaves the sheet altogether; A1 below stays stored
    // as an empty cell because it carries a format.
    EXPECT_EQ(cell("B1"), nullptr);
    format_a1("0.00");
    set("A1", 3);
    set("A1", "");
    ASSERT_NE(cell("A1"), nullptr);
    EXPECT_TRUE(cell("A1")->value.is_empty());
    EXPECT_EQ(num_fmt("A1"), "0.00");
}

TEST_F(CellEntryTest, TwoLinesTurnOnWrapText) {
    set("A1", "one\ntwo");
    EXPECT_TRUE(wb().styles->get(cell("A1")->style).align.wrap);
}

TEST_F(CellEntryTest, FormulaErrorsNameTheProblem) {
    const std::string bad = fails("cell.set", Json{{"cell", "A1"}, {"input", "=1+*"}});
    EXPECT_TRUE(bad.starts_with("There's a problem with this formula: ")) << bad;
    const std::string few = fails("cell.set", Json{{"cell", "A1"}, {"input", "=ROUND(1)"}});
    EXPECT_TRUE(few.starts_with("ROUND has too few arguments. Use ROUND(")) << few;
    std::string many = "=SUM(1";
    // The first 1 and these 255 make 256 arguments, which is too many for SUM.
    for (int i = 0; i < 255; ++i) many += ",1";
    const std::string too_many = fails("cell.set", Json{{"cell", "A1"}, {"input", many + ")"}});
    EXPECT_NE(too_many.find("many"), std::string::npos) << too_many;
    // Holds after all three refusals: nothing was written and no step was recorded.
    EXPECT_EQ(cell("A1"), nullptr);
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(CellEntryTest, JsonInputReadsAsTyped) {
    // The JSON float keeps its ".0" as text, and entry then reads "3.0" as the number 3, which is
    // why the reply below shows "3".
    EXPECT_EQ(json_to_cell_text(Json(3.0)), "3.0");
    EXPECT_EQ(json_to_cell_text(Json(7)), "7");
    EXPECT_EQ(json_to_cell_text(Json(true)), "TRUE");
    EXPECT_EQ(json_to_cell_text(Json()), "");
    EXPECT_EQ(json_to_cell_text(Json::array({1, 2})), "[1,2]");
    EXPECT_EQ(ok("cell.set", Json{{"cell", "C3"}, {"value", 3.0}}),
              (Json{{"cell", "C3"}, {"value", "3"}}));
    EXPECT_TRUE(cell("C3")->value.is_number());
    ok("cell.set", Json{{"cell", "C4"}, {"value", true}});
    EXPECT_TRUE(cell("C4")->value.is_bool());
    EXPECT_NE(fails("cell.set", Json{{"cell", "C5"}}).find("missing `input` (or `value`)"),
              std::string::npos);
}

TEST_F(CellEntryTest, CellSetReportsTheRecalculatedValueAndMakesOneStep) {
    set("A1", 2);
    const Json r = ok("cell.set", Json{{"cell", "B1"}, {"input", "=A1/0"}});
    EXPECT_EQ(r["value"], "#DIV/0!");
    set("A1", 4);
    // A1, B1 and A1 again make three steps, so index 2 is the latest one.
    EXPECT_EQ(doc().undo.size(), 3u);
    EXPECT_EQ(doc().undo[2].label, "Enter Cell");
}

TEST_F(CellEntryTest, ArrayEntryTakesTheSelectionAndRefreshesReadersOfClearedCells) {
    set("B2", 5);
    set("D1", "=B2*10");  // reads a cell the array entry empties
    ok("selection.set", Json{{"range", "A1:B3"}, {"active", "B2"}});
    // The command names B2, the active cell, but the array formula is stored in A1, the top left
    // of the selection, and covers all of A1:B3.
    ok("cell.set", Json{{"cell", "B2"}, {"input", "=1"}, {"array", true}});
    model::CellPtr anchor = cell("A1");
    ASSERT_NE(anchor, nullptr);
    ASSERT_TRUE(anchor->has_formula());
    ASSERT_TRUE(anchor->formula->array());
    EXPECT_EQ(anchor->formula->array()->to_a1(), "A1:B3");
    // B2 may be absent or hold a plain value; it must not have a formula of its own.
    EXPECT_TRUE(sheet().cells().get(1, 1) == nullptr || !sheet().cells().get(1, 1)->has_formula());
    EXPECT_EQ(shown("D1"), "10") << "the reader of B2 sees the array's value, not the old 5";

    // D9 lies outside the selected A1:B3, so the array covers that one cell only.
    ok("cell.set", Json{{"cell", "D9"}, {"input", "=2"}, {"array", true}});
    EXPECT_EQ(cell("D9")->formula->array()->to_a1(), "D9");
}

TEST_F(CellEntryTest, PlainArrayEntryEmptiesTheBlockAndItsReadersFollow) {
    set("B2", 5);
    set("D1", "=B2*10");
    EXPECT_EQ(shown("D1"), "50");
    ok("selection.set", Json{{"range", "A1:B3"}, {"active", "B2"}});
    // Input without a formula goes to the top-left cell A1 alone, and the rest of the block is
    // emptied. D1 reads the now empty B2 as 0, so it falls from 50 to 0.
    ok("cell.set", Json{{"cell", "B2"}, {"input", "7"}, {"array", true}});
    EXPECT_EQ(shown("A1"), "7");
    EXPECT_EQ(shown("B2"), "");
    EXPECT_EQ(shown("D1"), "0") << "a formula reading an emptied cell is not left stale";
}

TEST_F(CellEntryTest, ArrayEntryKeepsStylesOfEmptiedCells) {
    format_a1("0.00");
    set("A2", 1);
    model::Workbook& w = doc().workbook_mut();
    const std::uint32_t style = w.styles.write().with_num_fmt_text(0, "0.0");
    (void)w.sheet_mut(0).set_cell_style(1, 0, style);
    set("A2", 9);
    ok("selection.set", Json{{"range", "A1:A2"}});
    // The array over A1:A2 takes away A2's own 9, but its format "0.0" has to survive.
    ok("cell.set", Json{{"cell", "A1"}, {"input", "=5"}, {"array", true}});
    EXPECT_EQ(num_fmt("A2"), "0.0");
}

TEST_F(CellEntryTest, RangeFillMovesRelativeReferences) {
    ok("selection.set", Json{{"range", "B2:C3"}});
    ok("range.fill", Json{{"input", "=A1+$A$1"}});
    // The text is taken as written for B2, the top left. One column right A1 becomes B1, one row
    // down it becomes A2, and $A$1 stays put.
    EXPECT_EQ(formula_of("B2"), "A1+$A$1");
    EXPECT_EQ(formula_of("C2"), "B1+$A$1");
    EXPECT_EQ(formula_of("B3"), "A2+$A$1");
    EXPECT_EQ(formula_of("C3"), "B2+$A$1");
    EXPECT_EQ(doc().undo.size(), 1u);
    // Three full columns are over three million cells; the size is refused.
    EXPECT_NE(
        fails("range.fill", Json{{"range", "A1:C1048576"}, {"input", "1"}}).find("range too large"),
        std::string::npos);
}

TEST_F(CellEntryTest, RangeFillInterpretsOncePerStyle) {
    // A1 has its own format and A2 and A3 have none, so the same "5%" is read under two styles: A1
    // keeps "0.00", the other two take "0%" and end with one shared style index.
    format_a1("0.00");
    ok("range.fill", Json{{"range", "A1:A3"}, {"input", "5%"}});
    EXPECT_EQ(num_fmt("A1"), "0.00");
    EXPECT_EQ(num_fmt("A2"), "0%");
    EXPECT_EQ(cell("A2")->style, cell("A3")->style);
    EXPECT_EQ(shown("A1"), "0.05");
}

TEST_F(CellEntryTest, SetValuesWritesRowsOfJson) {
    // The second row is a bare 7 and not an array; it counts as a row of one cell and lands in B3.
    EXPECT_EQ(ok("range.setValues",
                 Json{{"range", "B2"}, {"values", Json::array({Json::array({1, "x"}), 7})}}),
              (Json{{"cells", 3}}));
    EXPECT_EQ(shown("B2"), "1");
    EXPECT_EQ(shown("C2"), "x");
    EXPECT_EQ(shown("B3"), "7");

    // With `parse` false, text that looks like a date or number stays exactly as given, but "=1+2"
    // still becomes a formula.
    ok("range.setValues",
       Json{{"range", "A5"},
            {"values", Json::array({Json::array({"05.04.2026", "=1+2", "2.500"})})},
            {"parse", false}});
    EXPECT_TRUE(cell("A5")->value.is_text());
    EXPECT_EQ(shown("B5"), "3");
    EXPECT_EQ(shown("C5"), "2.500");
    ok("range.setValues", Json{{"range", "A6"}, {"values", Json::array({Json::array({"2.500"})})}});
    EXPECT_EQ(shown("A6"), "2.5");

    // XFD is the last column, so the second value of each row falls off the grid and is dropped.
    // Two of the four values are written, and the command still succeeds.
    EXPECT_EQ(ok("range.setValues",
                 Json{{"range", "XFD1"},
                      {"values", Json::array({Json::array({1, 2}), Json::array({3, 4})})}}),
              (Json{{"cells", 2}}));
}

TEST_F(CellEntryTest, SetValuesRefusesBadParameters) {
    EXPECT_NE(
        fails("range.setValues", Json{{"range", "A1"}}).find("missing `values` (array of rows)"),
        std::string::npos);
    EXPECT_NE(
        fails("range.setValues", Json{{"range", "A1"}, {"values", Json::array()}, {"parse", "yes"}})
            .find("parse \"yes\": true or false"),
        std::string::npos);
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(CellEntryTest, LockedCellOfProtectedSheetIsRefused) {
    // A default protection object is enough to protect the sheet, and A1 counts as locked although
    // no style says so.
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    const std::string e = fails("cell.set", Json{{"cell", "A1"}, {"input", 1}});
    EXPECT_NE(e.find("protected sheet"), std::string::npos) << e;
    EXPECT_EQ(cell("A1"), nullptr);
}

TEST_F(CellEntryTest, EntryBelowAutoFilterGrowsIt) {
    model::AutoFilter af;
    // B4 touches the filter's last row within its columns, so the range grows by one row. C5 is
    // just below the grown range but in column C, outside A:B, and changes nothing.
    af.range = *parse_range_ref("A1:B3");
    doc().workbook_mut().sheet_mut(0).autofilter.write() = af;
    set("B4", 1);
    EXPECT_EQ((*sheet().autofilter)->range.to_a1(), "A1:B4");
    set("C5", 1);
    EXPECT_EQ((*sheet().autofilter)->range.to_a1(), "A1:B4");
}

TEST_F(CellEntryTest, BeginEditAsksTheInterfaceOnce) {
    const std::size_t before = engine.ui_requests.size();
    // The request goes to the interface alone; the document gets no step.
    EXPECT_EQ(ok("edit.beginEdit"), Json());
    EXPECT_EQ(engine.ui_requests.size(), before + 1);
    EXPECT_TRUE(doc().undo.empty());
}

}  // namespace
}  // namespace calvix::engine::test
