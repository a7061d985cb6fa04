// engine/tests/pivot_commands_test.cpp — the pivot commands through
// run_command: creating a pivot table, the queries that describe it, and
// adding, removing and moving its fields, each failure leaving everything
// as it was.
#include <gtest/gtest.h>

#include "engine/command_families/pivot/pivot_placement.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/tests/pivot_command_fixture.h"
#include "model/objects/table.h"

namespace calvix::engine::test {
namespace {

using PivotCommandsTest = PivotCommandTest;

// The new sheet takes index 0 and pushes the source sheet to index 1. Other tests that call
// create() without a destination rely on this when they edit the source through sheet index 1.
TEST_F(PivotCommandsTest, CreatingPutsTheReportOnANewSheetBeforeTheActiveOne) {
    source();
    const Json made = create();
    // A3:B7 is five rows by two columns: the header, East, North and West, then the grand total.
    // The source is reported as an absolute reference with its sheet name, although it was given
    // without the dollar signs elsewhere in these tests.
    EXPECT_EQ(made, (Json{{"id", 1},
                          {"name", "PivotTable1"},
                          {"sheet", "Sheet2"},
                          {"anchor", "A3"},
                          {"range", "A3:B7"},
                          {"source", "Sheet1!$A$1:$D$6"},
                          {"fields", {"Region", "Product", "Sales", "Units"}}}));
    EXPECT_EQ(wb().sheet(0).name, "Sheet2");
    EXPECT_EQ(doc().active_sheet(), 0u);
    // CellRef holds row then column, both from zero, so {2, 0} is A3, the report's anchor.
    EXPECT_EQ(doc().selection, Selection::at(CellRef{2, 0}));
    EXPECT_EQ(shown("A3"), "Row Labels");
    EXPECT_EQ(shown("A4"), "East");
    EXPECT_EQ(shown("B4"), "15");
    EXPECT_EQ(shown("A7"), "Grand Total");
    // The total is East's 15, North's 7 and West's 21, which makes 43.
    EXPECT_EQ(shown("B7"), "43");
    // One undo step takes the sheet, the record and the cells back.
    ok("edit.undo");
    // This one is an ASSERT because the next line takes sheet 0 to be the source sheet, which
    // holds only once the report's sheet is gone.
    ASSERT_EQ(wb().sheets.size(), 1u);
    EXPECT_TRUE(wb().sheet(0).pivots->empty());
    EXPECT_EQ(ok("pivot.list"), Json::array());
}

TEST_F(PivotCommandsTest, CreatingAtACellAndNamingIt) {
    source();
    // A range given as destination counts by its top-left cell, so H3:J9 anchors the report at H3.
    // Spaces around the name are trimmed before it is stored.
    const Json made = create({{"destination", "Sheet1!H3:J9"}, {"name", "  Sales "}});
    EXPECT_EQ(made["name"], "Sales");
    EXPECT_EQ(made["anchor"], "H3");
    EXPECT_EQ(wb().sheets.size(), 1u);
    EXPECT_EQ(shown("H3"), "Row Labels");
    // Names clash without regard to letter case, so sales collides with Sales. H20 lies below the
    // first report, which leaves the name as the reason for the refusal.
    EXPECT_EQ(fails("insert.pivotTable",
                    {{"source", "A1:D6"}, {"name", "sales"}, {"destination", "Sheet1!H20"}}),
              "A PivotTable with that name already exists.");
}

TEST_F(PivotCommandsTest, CreationFailuresChangeNothing) {
    source();
    const auto before = doc().workbook_ptr();
    struct Case {
        Json params;
        std::string error;
    };
    // F1:G3 lies to the right of the source and is empty, so it has no header labels to name
    // fields. Sheet1!B2 lies inside A1:D6 and gives the overlap.
    const Case cases[] = {
        {{{"source", "A1:D6"}, {"destination", "Nope!A1"}},
         "invalid parameters for `insert.pivotTable`: no sheet named `Nope`"},
        {{{"source", "A1:D6"}, {"destination", "here"}},
         "invalid parameters for `insert.pivotTable`: not a cell: `here`"},
        {{{"source", "A1:D6"}, {"rows", "Nope"}},
         "invalid parameters for `insert.pivotTable`: no field `Nope` in the source data"},
        {{{"source", "A1:D6"}, {"rows", Json::array({Json::object()})}},
         "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
        {{{"source", "A1:D6"}, {"values", Json::array({{{"field", "Sales"}, {"func", "nope"}}})}},
         "invalid parameters for `insert.pivotTable`: unknown function `nope`"},
        {{{"source", "A1:D6"}, {"rows", Json::array({1})}},
         "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
        {{{"source", "F1:G3"}},
         "The PivotTable field name is not valid. To create a PivotTable, you must use data that "
         "is organized as a list with labeled columns."},
        {{{"source", "A1:D6"}, {"destination", "Sheet1!B2"}},
         "The PivotTable report can't overlap its source data. Choose a different location."},
    };
    // The cases share one document and are all compared with the same snapshot, so anything left
    // behind by one case would also fail the cases after it. The dumped parameters tell which case
    // failed.
    for (const Case& c : cases) {
        EXPECT_EQ(fails("insert.pivotTable", c.params), c.error) << c.params.dump();
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << c.params.dump();
    }
    // Six rows of four cells written one at a time make 24 steps; a refused creation that still
    // recorded a step would make it 25.
    EXPECT_EQ(doc().undo.size(), 24u);  // the cell writes of the source only
}

TEST_F(PivotCommandsTest, DefaultSourceIsTheCurrentRegionAndAnEmptyCellIsRefused) {
    source();
    // B3 is a single cell inside the data, so the command has to widen it to the whole block A1:D6
    // by itself.
    ok("selection.set", Json{{"range", "B3"}});
    EXPECT_EQ(ok("insert.pivotTable")["source"], "Sheet1!$A$1:$D$6");
    // The undo removes the report's new sheet, so the selection of K20 below lands on the source
    // sheet again, on a cell with no data around it.
    ok("edit.undo");
    ok("selection.set", Json{{"range", "K20"}});
    EXPECT_EQ(fails("insert.pivotTable"),
              "The reference isn't valid. Select a cell in a range with labeled columns, or pass "
              "`source`.");
}

TEST_F(PivotCommandsTest, SummarizingATable) {
    source();
    model::Table t;
    t.name = "Sales";
    t.range = RangeRef{{0, 0}, {5, 3}};
    t.header_row = true;
    // The table goes straight into the model, without a command. Its zero-based corners {0, 0} and
    // {5, 3} are A1 and D6, so C4 lies inside it and K20 outside.
    doc().workbook_mut().sheet_mut(0).tables.write().push_back(t);
    ok("selection.set", Json{{"range", "C4"}});
    // The table under the selection decides the source. A source parameter is passed over, and the
    // result names the table instead of a cell range.
    const Json made = ok("table.summarizePivot", {{"rows", "Product"}, {"source", "ignored"}});
    EXPECT_EQ(made["source"], "Sales");
    ok("edit.undo");
    ok("selection.set", Json{{"range", "K20"}});
    EXPECT_EQ(
        fails("table.summarizePivot"),
        "command `table.summarizePivot` is not available right now: select a cell in a table");
}

TEST_F(PivotCommandsTest, QueriesDescribeAndLeaveNoTrace) {
    source();
    // Region stands in the rows and again as a value, which lets one field report two areas at
    // once. Being text, it is counted by default where Sales is summed.
    create({{"filters", "Product"}, {"values", Json::array({"Sales", "Region"})}});
    // These copies are taken after the creation, so the checks at the end measure the queries
    // alone: same workbook, no new undo step or journal entry, and an unmoved selection.
    const auto version = doc().workbook_ptr();
    const std::size_t undo = doc().undo.size(), journal = engine.journal.entries.size();
    const Selection selection = doc().selection;
    const Json fields = ok("pivot.fields");
    EXPECT_EQ(ok("pivot.fieldList"), fields);
    EXPECT_EQ(fields["records"], 5);
    EXPECT_EQ(fields["fields"][0]["samples"], (Json{"East", "North", "West"}));
    EXPECT_EQ(fields["fields"][0]["areas"], (Json{"rows", "values"}));
    EXPECT_EQ(fields["fields"][1]["areas"], (Json{"filters"}));
    EXPECT_EQ(fields["fields"][2]["numeric"], true);
    const Json d = pivot();
    EXPECT_EQ(d["values"][1], (Json{{"field", "Region"},
                                    {"func", "count"},
                                    {"name", "Count of Region"},
                                    {"showAs", "normal"},
                                    {"numberFormat", nullptr}}));
    EXPECT_EQ(d["filters"][0]["report"], true);
    EXPECT_EQ(d["subtotals"], "top");
    // The report filter takes row 1 and row 2 stays empty, so the header is still in row 3 and the
    // total in row 7. Two values beside the labels give columns A to C.
    EXPECT_EQ(d["range"], "A1:C7");
    EXPECT_TRUE(doc().workbook_ptr().same(version));
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_EQ(engine.journal.entries.size(), journal);
    EXPECT_EQ(doc().selection, selection);
}

TEST_F(PivotCommandsTest, AddingRemovingAndMovingFields) {
    source();
    create();
    // Both the field's letter case and the short area name are accepted and come back in standard
    // form. The range grows from A3:B7 to A3:D8: one more header row, and columns for the labels,
    // two products and the grand total.
    EXPECT_EQ(ok("pivot.addField", {{"field", "product"}, {"area", "Cols"}}),
              (Json{{"area", "columns"}, {"field", "Product"}, {"range", "A3:D8"}}));
    EXPECT_EQ(shown("B4"), "Ink");
    EXPECT_EQ(ok("pivot.addField", {{"field", "Sales"}, {"area", "values"}})["field"], "Sales");
    // Sales is already a value, so the second one gets a numbered caption. That caption is what
    // tells the two apart when one is moved or removed.
    EXPECT_EQ(pivot()["values"][1]["name"], "Sum of Sales2");
    // Seven columns are the labels, two values under each of two products, and two grand totals.
    // Seven rows are three header rows, three regions and the total, hence A3:G9.
    EXPECT_EQ(
        ok("pivot.moveField",
           {{"field", "Sum of Sales2"}, {"from", "values"}, {"to", "values"}, {"position", 0}}),
        (Json{{"range", "A3:G9"}}));
    // Σ Values stands for the position of the value captions, not for a source field, so moving it
    // sets valuesOnRows.
    EXPECT_EQ(ok("pivot.moveField", {{"field", "Σ Values"}, {"from", "columns"}, {"to", "rows"}})
                  .value("to", ""),
              "rows");
    EXPECT_EQ(pivot()["valuesOnRows"], true);
    EXPECT_EQ(ok("pivot.moveField", {{"field", "Product"}, {"from", "columns"}, {"to", "filters"}})
                  .value("field", ""),
              "Product");
    EXPECT_EQ(pivot()["filters"][0]["report"], true);
    // No area is given: the caption alone picks one of the two Sales values, and Sum of Sales2
    // remains.
    ok("pivot.removeField", {{"field", "Sum of Sales"}});
    EXPECT_EQ(pivot()["values"].size(), 1u);
    EXPECT_EQ(fails("pivot.removeField", {{"field", "Units"}}),
              "invalid parameters for `pivot.removeField`: `Units` isn't in the PivotTable");
    EXPECT_EQ(fails("pivot.addField", {{"field", "Units"}}),
              "invalid parameters for `pivot.addField`: missing `area` "
              "(rows|columns|values|filters)");
    // Area names fold letter case but are not trimmed, so the leading space makes the name unknown
    // and is quoted back.
    EXPECT_EQ(fails("pivot.addField", {{"field", "Units"}, {"area", " rows"}}),
              "invalid parameters for `pivot.addField`: unknown area ` rows` "
              "(rows|columns|values|filters)");
    // The function name is checked even for the rows area, where no value is being added.
    EXPECT_EQ(fails("pivot.addField", {{"field", "Units"}, {"area", "rows"}, {"func", "stdev"}}),
              "invalid parameters for `pivot.addField`: unknown function `stdev`");
    // A value's caption may not equal a source field's name, compared without letter case: region
    // collides with Region.
    EXPECT_EQ(fails("pivot.addField", {{"field", "Units"}, {"area", "values"}, {"name", "region"}}),
              "PivotTable field name already exists.");
    EXPECT_EQ(
        fails("pivot.moveField", {{"field", "Σ Values"}, {"from", "rows"}, {"to", "filters"}}),
        "The field you are moving cannot be placed in that PivotTable area.");
    // The error names `pivot` rather than the command, because it comes from finding the
    // PivotTable.
    EXPECT_EQ(fails("pivot.addField", {{"field", "Units"}, {"area", "rows"}, {"pivot", 42}}),
              "invalid parameters for `pivot`: no PivotTable `42`");
}

TEST_F(PivotCommandsTest, DataInTheWayRefusesTheEditUntilReplaced) {
    source();
    create({{"destination", "Sheet1!H3"}});
    set("H9", 0);
    // H9 holds a zero, which counts as data. The report ends at H7 now, but with Product under
    // each of three regions its rows reach past H9.
    const auto before = doc().workbook_ptr();
    EXPECT_EQ(fails("pivot.addField", {{"field", "Product"}, {"area", "rows"}}),
              "There's already data in Sheet1!H9. Do you want to replace it? (Run again with "
              "replace: true to overwrite.)");
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    // The refusal undoes the field as well as the drawing, so the record still has Region alone in
    // its rows.
    EXPECT_EQ(pivot()["rows"].size(), 1u);
    ok("pivot.addField", {{"field", "Product"}, {"area", "rows"}, {"replace", true}});
    EXPECT_EQ(pivot()["rows"].size(), 2u);
}

TEST_F(PivotCommandsTest, ResolvingThePivotByNameIdAndCell) {
    source();
    EXPECT_EQ(fails("pivot.fields"),
              "command `pivot` is not available right now: select a cell in a PivotTable (or pass "
              "`pivot`)");
    create({{"destination", "Sheet1!H3"}, {"name", "First"}});
    create({{"destination", "Sheet1!H30"}, {"name", "Second"}});
    ok("selection.set", Json{{"range", "A1"}});
    EXPECT_EQ(ok("pivot.fields")["name"], "Second");  // outside both: the last one
    // H4 lies in the first report, so the selected cell now outweighs the rule of taking the last
    // pivot.
    ok("selection.set", Json{{"range", "H4"}});
    EXPECT_EQ(ok("pivot.fields")["name"], "First");
    EXPECT_EQ(ok("pivot.fields", {{"pivot", "FIRST"}})["name"], "First");
    EXPECT_EQ(ok("pivot.fields", {{"pivot", 2}})["name"], "Second");
    // A name is trimmed when a pivot is created but not when one is looked up, so the leading
    // space finds nothing.
    EXPECT_EQ(fails("pivot.fields", {{"pivot", " First"}}),
              "invalid parameters for `pivot`: no PivotTable ` First`");
    // An id has to be a JSON integer; 2.0 is refused although the pivot with id 2 exists.
    EXPECT_EQ(fails("pivot.fields", {{"pivot", 2.0}}),
              "invalid parameters for `pivot`: no PivotTable `2.0`");
}

TEST_F(PivotCommandsTest, ReportCellsTakeThePivotStyleColours) {
    source();
    create({{"destination", "Sheet1!H3"}});
    // The lambda returns the fill by value, so the first colour stays available for comparison
    // after the report is redrawn.
    auto header_fill = [&] { return wb().styles->get(cell("H3")->style).fill; };
    const model::Fill light = header_fill();
    doc().workbook_mut().sheet_mut(0).pivots.write()[0].style = "PivotStyleMedium9";
    // The style was written straight into the record, which recolours no cell. Moving Region to
    // where it already is makes the command draw the report again.
    ok("pivot.moveField", {{"field", "Region"}, {"from", "rows"}, {"to", "rows"}});
    const model::Fill medium = header_fill();
    EXPECT_EQ(medium.pattern, model::PatternType::Solid);
    EXPECT_FALSE(medium.fg.eq(light.fg));
}

TEST_F(PivotCommandsTest, AReportsCalculatedFieldsShareTheProductsBudget) {
    // The next test lowers this budget by hand, so this check ties the fixture's document to the
    // product's own limit.
    EXPECT_EQ(doc().calc.lambda_budget, calc::kLambdaBudget);
}

TEST_F(PivotCommandsTest, CalculatedFieldCellsPastTheSharedBudgetShowCalc) {
    source();
    create({{"destination", "Sheet1!H3"}});
    // The document's LAMBDA budget lowered to 16,000 units, as the product's
    // is 16 million (the default is checked with the document). Every
    // evaluation of this field takes 6,000 LAMBDA applications, within each
    // call's own limit: the computation's one budget carries two of them,
    // and the cells after show #CALC!.
    doc().calc.lambda_budget = 16'000;
    // The formula sums 1 to 6,000, which is 6,000 × 6,001 / 2 = 18,003,000, and multiplies it by
    // the row's Sales.
    doc().workbook_mut().sheet_mut(0).pivots.write()[0].calculated_fields.push_back(
        {"Heavy", "=REDUCE(0,SEQUENCE(10,600),LAMBDA(a,b,a+b))*Sales"});
    ok("pivot.addField", {{"field", "Heavy"}, {"area", "values"}});
    EXPECT_EQ(shown("H4"), "East");
    // Row 3, column 9 from zero is J4, East's cell. East and North use 12,000 of the 16,000 units;
    // a third evaluation would need 18,000, so J6 and J7 show the error.
    EXPECT_EQ(wb().sheet(0).value_at(3, 9).as_number(), 18003000.0 * 15);
    EXPECT_EQ(wb().sheet(0).value_at(4, 9).as_number(), 18003000.0 * 7);
    EXPECT_EQ(shown("J6"), "#CALC!");
    EXPECT_EQ(shown("J7"), "#CALC!");
}

}  // namespace
}  // namespace calvix::engine::test
