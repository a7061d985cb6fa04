// The table commands run by id: making a table (header test, names, refusals,
// the inserted header row), style options and the total row, styles, rename
// and conversion back to a range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/command_families/insert/table_args.h"
#include "engine/tables/table_cell_style.h"
#include "engine/tests/data_fixture.h"
#include "engine/workbook_ptr.h"
#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"

namespace calvix::engine::test {
namespace {

using ::testing::HasSubstr;

// Tests run commands by id through the inherited ok and fails, then read the document's workbook
// to see what changed. State a command can't produce is put in with edit_book. Rows and columns
// given as numbers count from zero, so value_at(0, 9) is J1, while A1 texts count rows from one.
class TableTest : public DataTest {
  protected:
    // Region / Amount over A1:B4 with three data rows.
    void sales_block() {
        // Each list runs down from the given cell, so the headers land in row 1. A text above
        // numbers in column B is what lets header detection take row 1 as the header.
        column("A1", {"Region", "East", "West", "East"});
        column("B1", {"Amount", 10, 20, 30});
    }
    // Looks the table up by position in the current workbook, so calling it again after a command
    // reads the new state. The index must be that of an existing table. A test that compares
    // before and after takes a copy, not this reference.
    const model::Table& table(std::size_t i = 0, std::size_t sheet_index = 0) {
        return (*sheet(sheet_index).tables)[i];
    }
    // Changes the document's workbook directly, for what no command makes.
    template <class F>
    void edit_book(F&& change) {
        // The change is made on a copy, which replaces the document's workbook once the callback
        // returns. This goes around the commands, so none of their checks run on what the callback
        // writes.
        model::Workbook book = wb();
        change(book);
        doc().set_workbook(make_workbook_ptr(std::move(book)));
    }
    void add_sheet() {
        // ASSERT_TRUE returns from the lambda alone, which must therefore return void. On failure
        // edit_book still installs the copy and the test carries on with the failure recorded.
        edit_book([](model::Workbook& book) { ASSERT_TRUE(book.add_sheet("Sheet2")); });
    }
    // Reads the names stored in the table's columns, in column order. The header cells hold their
    // own text, so a test that cares about both has to check both.
    std::vector<std::string> names(std::size_t i = 0) {
        std::vector<std::string> out;
        for (const auto& c : table(i).columns) out.push_back(c.name);
        return out;
    }
};

TEST_F(TableTest, OneCellInsideABlockMakesATableOfItsRegionWithItsHeaderRow) {
    sales_block();
    // One selected cell and no range parameter: the command has to grow B2 to the filled block
    // around it, A1:B4.
    select("B2");
    const Json result = ok("insert.table");
    EXPECT_EQ(result, (Json{{"range", "A1:B4"}, {"table", "Table1"}}));
    const model::Table& t = table();
    EXPECT_TRUE(t.header_row);
    EXPECT_TRUE(t.banded_rows);
    EXPECT_TRUE(t.filter_button);
    EXPECT_FALSE(t.totals_row);
    EXPECT_EQ(t.style, "TableStyleMedium2");
    EXPECT_EQ(names(), (std::vector<std::string>{"Region", "Amount"}));
    EXPECT_EQ(t.id, 1u);
}

TEST_F(TableTest, HeaderDetectionAndTheInsertedHeaderRow) {
    // A number in the first row: no header, so Column1… goes above the data.
    column("A1", {"Name", "Ann", "Bo"});
    column("B1", {5, 6, 7});
    set("D1", "=A2");
    // No header parameter is given, so the 5 in B1 decides. The three rows are all data, and the
    // header put above them makes the range four rows, A1:B4.
    const Json result = ok("insert.table", Json{{"range", "A1:B3"}});
    EXPECT_EQ(result["range"], "A1:B4");
    EXPECT_EQ(names(), (std::vector<std::string>{"Column1", "Column2"}));
    EXPECT_EQ(shown("A2"), "Name");
    EXPECT_EQ(shown("B4"), "7");
    // A formula that read the old A2 follows the cell down.
    EXPECT_EQ(formula_of("D1"), "A3");
    // D1 lies outside columns A and B, so it stays in place while its target moves. Ann went from
    // A2 to A3, and the shown value is unchanged.
    EXPECT_EQ(shown("D1"), "Ann");
    // One row of texts is no header either: fewer than two rows.
    column("F1", {"x"});
    column("G1", {"y"});
    EXPECT_EQ(ok("insert.table", Json{{"range", "F1:G1"}})["range"], "F1:G2");
    // header true over numbers makes texts of them.
    column("J1", {2024, 1});
    column("K1", {2025, 2});
    // The first row is kept as the header, so no row is inserted. The names must be texts, and the
    // header cells are rewritten to match, which the check on J1 confirms.
    ok("insert.table", Json{{"range", "J1:K2"}, {"header", true}});
    // Index 2 is the third table made in this test: new tables go to the end of the sheet's list.
    EXPECT_EQ(names(2), (std::vector<std::string>{"2024", "2025"}));
    EXPECT_TRUE(sheet().value_at(0, 9).is_text());
}

TEST_F(TableTest, ColumnNamesAreMadeUniqueIgnoringCase) {
    // A repeated name gets the lowest number from 2 up that is still free, ignoring case: the
    // third "qty" finds QTY2 taken and becomes qty3. An empty header takes its position's name
    // first, so the third column wants Column3; where that is taken, the 2 is added to the whole
    // name, giving Column32.
    const struct {
        std::vector<Json> headers;
        std::vector<std::string> names;
    } cases[] = {
        {{"Qty", "QTY", "qty"}, {"Qty", "QTY2", "qty3"}},
        {{"Col", "Col2", "Col"}, {"Col", "Col2", "Col3"}},
        {{"Name", "name", nullptr, "Name"}, {"Name", "name2", "Column3", "Name3"}},
        {{"Column3", "a", nullptr}, {"Column3", "a", "Column32"}},
    };
    // Counts from zero, so row + 1 is the header row and row + 2 the data row in A1 text.
    std::uint32_t row = 0;
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.headers.size(); ++i) {
            const std::string col(1, static_cast<char>('A' + i));
            // A null header leaves its cell unwritten, so the name has to come from the column's
            // position.
            if (!c.headers[i].is_null()) set(col + std::to_string(row + 1), c.headers[i]);
            set(col + std::to_string(row + 2), 1);
        }
        const std::string last(1, static_cast<char>('A' + c.headers.size() - 1));
        // The header parameter forces the first row to be the header even where one of its cells
        // is empty.
        ok("insert.table",
           Json{{"range", "A" + std::to_string(row + 1) + ":" + last + std::to_string(row + 2)},
                {"header", true}});
        EXPECT_EQ(names(sheet().tables->size() - 1), c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(sheet().value_at(row, static_cast<std::uint32_t>(i)).display_text(),
                      c.names[i]);
        // Each case fills two rows, so a step of four leaves two blank rows between tables: rows 1
        // to 2, then 5 to 6.
        row += 4;
    }
}

TEST_F(TableTest, TableNameRules) {
    // Refused are names that read as a cell in either notation, in any letter case, up to the last
    // cell XFD1048576. So are bare row or column references such as RC, C and r12, a leading
    // digit, a space, a dollar sign, a backslash after the first character, and the empty name.
    for (const char* bad : {"R1C1", "A1", "xfd1048576", "1Table", "My Table", "r12", "RC", "C",
                            "c7", "Sal\\es", "Price$", ""})
        EXPECT_FALSE(is_valid_table_name(bad)) << bad;
    // Near misses that are no reference: XFE1 is one column past the last, AAAA1 has four column
    // letters, and A1B and C3PO go on after the digits. A backslash is allowed in first place, and
    // letters need not be ASCII.
    for (const char* good : {"_Sales", "\\Sales", "Sales.2026", "A1B", "XFE1", "AAAA1", "Rate",
                             "C3PO", "Umsätze", "売上"})
        EXPECT_TRUE(is_valid_table_name(good)) << good;
    EXPECT_FALSE(is_valid_table_name(std::string(256, 'a')));
    EXPECT_TRUE(is_valid_table_name(std::string(255, 'a')));
}

TEST_F(TableTest, RefusalsChangeNothing) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    column("D1", {"h", 1});
    // The ranges share the single cell B4, which is enough to refuse.
    EXPECT_EQ(fails("insert.table", Json{{"range", "B4:C5"}}),
              "A table can't overlap another table.");
    EXPECT_EQ(fails("insert.table", Json{{"range", "D1:D2"}, {"name", "sales"}}),
              "The name entered already exists. Enter a unique name.");
    EXPECT_EQ(fails("insert.table", Json{{"range", "D1:D2"}, {"name", "R1C1"}}),
              "The name that you entered is not valid.");
    // The first default name is Table1, and it meets the defined name TABLE1 because case is
    // ignored. The command refuses here and does not move on to Table2; DefaultNamesSkipTakenOnes
    // shows the skipping for names held by tables.
    ok("formulas.defineName", Json{{"name", "TABLE1"}, {"refersTo", "=$A$1"}});
    EXPECT_EQ(fails("insert.table", Json{{"range", "D1:D2"}}),
              "The name entered already exists. Enter a unique name.");
    // The range starts below the Sales table, so it is size and not overlap that refuses it: 9,991
    // rows by 16,384 columns is over 163 million cells.
    EXPECT_THAT(fails("insert.table", Json{{"range", "A10:XFD10000"}}),
                HasSubstr("range too large"));
    EXPECT_EQ(sheet().tables->size(), 1u);
    EXPECT_EQ(shown("D1"), "h");
}

TEST_F(TableTest, HeaderlessRefusals) {
    column("A5", {"x", "y"});
    ok("insert.table", Json{{"range", "A5:A6"}, {"name", "Below"}});
    column("A1", {1, 2});
    // With no header, a row must be inserted above the data, pushing column A down and with it the
    // table at A5:A6. The empty rows 3 and 4 between them don't help.
    EXPECT_EQ(fails("insert.table", Json{{"range", "A1:A2"}, {"header", false}}),
              "This operation isn't allowed: it would shift cells in a table on your worksheet.");
    // A table below in other columns does not block.
    column("C1", {1, 2});
    ok("insert.table", Json{{"range", "C1:C2"}, {"header", false}});
    set("E1048576", 9);
    column("E1", {1});
    // A range of one row has no header, so column E would shift down by one, and the 9 in the
    // sheet's last row would have nowhere to go.
    EXPECT_EQ(fails("insert.table", Json{{"range", "E1:E1"}}),
              "To prevent possible loss of data, cells can't be pushed off the end of the "
              "worksheet.");
}

TEST_F(TableTest, MultiCellArrayFormulasRefuseATable) {
    sales_block();
    // Plants an array formula that spans D1:D2 and is stored in D1, row 0 and column 3.
    edit_book([](model::Workbook& book) {
        model::Formula f = model::Formula::from_text("=A1:A2");
        f.set_array(*parse_range_ref("D1:D2"));
        model::Cell c;
        c.formula = model::FormulaPtr::make(std::move(f));
        ASSERT_TRUE(book.sheet_mut(0).set_cell(0, 3, c));
    });
    // The range holds the whole array, not just a part of it, and is still refused.
    EXPECT_EQ(fails("insert.table", Json{{"range", "C1:D4"}}),
              "Multi-cell array formulas aren't allowed in tables.");
}

TEST_F(TableTest, DefaultNamesSkipTakenOnes) {
    add_sheet();
    column("A1", {"a", 1});
    ok("insert.table", Json{{"range", "A1:A2"}, {"name", "Table2"}, {"sheet", 0}});
    column("C1", {"a", 1});
    // Table1 is free although Table2 is already in use. The next default then has to pass both and
    // lands on Table3.
    EXPECT_EQ(ok("insert.table", Json{{"range", "C1:C2"}, {"sheet", 0}})["table"], "Table1");
    column("E1", {"a", 1});
    EXPECT_EQ(ok("insert.table", Json{{"range", "E1:E2"}, {"sheet", 0}})["table"], "Table3");
}

TEST_F(TableTest, StyleOptionsToggleAndSet) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}});
    select("A2");
    // Pairs each command with the field it changes. table.headerRow is checked on filter_button;
    // header_row stays true, as the check after the loop confirms.
    const struct {
        const char* id;
        bool model::Table::*field;
    } cases[] = {{"table.bandedRows", &model::Table::banded_rows},
                 {"table.bandedColumns", &model::Table::banded_cols},
                 {"table.firstColumn", &model::Table::first_col},
                 {"table.lastColumn", &model::Table::last_col},
                 {"table.headerRow", &model::Table::filter_button}};
    for (const auto& c : cases) {
        const bool before = table().*c.field;
        // Without "on" the command flips the field; a boolean "on" sets it. For banded rows, which
        // start true, the steps give false, true, true, false.
        ok(c.id);
        EXPECT_EQ(table().*c.field, !before) << c.id;
        ok(c.id, Json{{"on", "true"}});  // not a boolean: flips again
        EXPECT_EQ(table().*c.field, before) << c.id;
        ok(c.id, Json{{"on", true}});
        EXPECT_TRUE(table().*c.field) << c.id;
        ok(c.id, Json{{"on", false}});
        EXPECT_FALSE(table().*c.field) << c.id;
    }
    EXPECT_TRUE(table().header_row);
    select("F9");
    EXPECT_THAT(fails("table.bandedRows"), HasSubstr("select a cell in a table"));
    // A table name that matches nothing is an error of its own, with a different message from
    // having no table under the selection.
    EXPECT_THAT(fails("table.bandedRows", Json{{"table", "Nope"}}),
                HasSubstr("no table named `Nope`"));
}

TEST_F(TableTest, HeaderRowOffDropsTheFilter) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    // The table's own filter, as a file would bring it.
    edit_book([](model::Workbook& book) {
        book.sheet_mut(0).tables.write()[0].filter.emplace_back(
            0, model::FilterCriterion{model::FilterCriterion::Values{{"East"}, false}});
    });
    // Switching the button off must also drop the stored criteria. The header cells themselves
    // keep their text.
    ok("table.headerRow", Json{{"table", "Sales"}, {"on", false}});
    EXPECT_TRUE(table().filter.empty());
    EXPECT_FALSE(table().filter_button);
    EXPECT_EQ(shown("A1"), "Region");
}

TEST_F(TableTest, TotalRowOnWritesLabelAndSubtotalAndOffRemovesThem) {
    column("A1", {"Region", "East", "West", "East", "North"});
    column("B1", {"Units", 1, 2, 3, 4});
    column("C1", {"Amount", 10, 20, 30, 40});
    ok("insert.table", Json{{"range", "A1:C5"}, {"name", "Sales"}});
    // Turning the row on extends the range by one row, with the label in the first column and a
    // sum in the last: 10 + 20 + 30 + 40 = 100. The middle column has no function, so B6 isn't
    // even created.
    ok("table.totalRow", Json{{"table", "Sales"}});
    EXPECT_EQ(table().range.to_a1(), "A1:C6");
    EXPECT_EQ(shown("A6"), "Total");
    EXPECT_EQ(formula_of("C6"), "SUBTOTAL(109,Sales[Amount])");
    EXPECT_EQ(shown("C6"), "100");
    EXPECT_EQ(cell("B6"), nullptr);
    // On again while on: nothing changes, nothing is published.
    const std::size_t undo = doc().undo.size();
    ok("table.totalRow", Json{{"table", "Sales"}, {"on", true}});
    EXPECT_EQ(doc().undo.size(), undo);
    // The column is found ignoring case, but the formula uses the table's own spelling, Units. The
    // average of 1, 2, 3 and 4 is 2.5.
    ok("table.totalFunction",
       Json{{"table", "Sales"}, {"column", "units"}, {"function", "average"}});
    EXPECT_EQ(formula_of("B6"), "SUBTOTAL(101,Sales[Units])");
    EXPECT_EQ(shown("B6"), "2.5");
    ok("table.totalRow", Json{{"table", "Sales"}, {"on", false}});
    EXPECT_EQ(table().range.to_a1(), "A1:C5");
    for (const char* a1 : {"A6", "B6", "C6"}) EXPECT_EQ(cell(a1), nullptr) << a1;
    // Back on: the label comes anew and the functions stay.
    ok("table.totalRow", Json{{"table", "Sales"}});
    EXPECT_EQ(shown("A6"), "Total");
    EXPECT_EQ(formula_of("B6"), "SUBTOTAL(101,Sales[Units])");
}

TEST_F(TableTest, TotalRowNeverWritesOverContentBelow) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    set("B5", "keep me");
    // The total row would be row 5, where B5 is filled. The refusal must come before anything is
    // written, so the cell, the flag and the range are all checked afterwards.
    EXPECT_EQ(fails("table.totalRow", Json{{"table", "Sales"}}),
              "There's no room below the table for the total row.");
    EXPECT_EQ(shown("B5"), "keep me");
    EXPECT_FALSE(table().totals_row);
    EXPECT_EQ(table().range.to_a1(), "A1:B4");
    // Content beside the table's columns is no obstacle.
    ok("edit.clearContents", Json{{"range", "B5"}});
    set("C5", "beside");
    ok("table.totalRow", Json{{"table", "Sales"}});
    EXPECT_EQ(shown("C5"), "beside");
    // A table ending in the last row has no room at all.
    column("E1048575", {"h", 1});
    ok("insert.table", Json{{"range", "E1048575:E1048576"}, {"name", "Bottom"}});
    // The table ends in row 1048576, so its total row would fall outside the sheet.
    EXPECT_EQ(fails("table.totalRow", Json{{"table", "Bottom"}}),
              "There's no room below the table for the total row.");
}

TEST_F(TableTest, TotalFormulasEscapeColumnNames) {
    column("A1", {"Price [USD]", 1.5, 2.5});
    column("B1", {"Q1 #", 3, 4});
    column("C1", {"It's", 5, 6});
    ok("insert.table", Json{{"range", "A1:C3"}, {"name", "Odd"}});
    // The functions are set while the total row is off, so they are stored and become cells when
    // the row is turned on. With no function named, each column gets a sum, such as 1.5 + 2.5 = 4.
    for (const char* col : {"Price [USD]", "Q1 #", "It's"})
        ok("table.totalFunction", Json{{"table", "Odd"}, {"column", col}});
    ok("table.totalRow", Json{{"table", "Odd"}});
    EXPECT_EQ(shown("A4"), "4");
    EXPECT_EQ(shown("B4"), "7");
    EXPECT_EQ(shown("C4"), "11");
    for (const char* a1 : {"A4", "B4", "C4"}) {
        ASSERT_NE(cell(a1), nullptr);
        // Brackets, # and the apostrophe have a meaning inside a structured reference. A name
        // written without escaping them would not parse back, so the tree is checked as well as
        // the value.
        EXPECT_TRUE(cell(a1)->formula->parsed_tree() != nullptr) << formula_of(a1);
    }
}

TEST_F(TableTest, TotalFunctionNamesAndDefaults) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    ok("table.totalRow", Json{{"table", "Sales"}});
    // Function names must match in exact letter case. "Count", "SUM" and the number 3 are not
    // recognised and fall back to the sum, 109, while "count" gives 103. The row is already on, so
    // each choice shows up in B5 at once.
    const struct {
        Json function;
        const char* formula;
    } cases[] = {
        {"count", "SUBTOTAL(103,Sales[Amount])"}, {"countNums", "SUBTOTAL(102,Sales[Amount])"},
        {"Count", "SUBTOTAL(109,Sales[Amount])"}, {"SUM", "SUBTOTAL(109,Sales[Amount])"},
        {3, "SUBTOTAL(109,Sales[Amount])"},       {"stdDev", "SUBTOTAL(107,Sales[Amount])"},
        {"var", "SUBTOTAL(110,Sales[Amount])"},   {"max", "SUBTOTAL(104,Sales[Amount])"},
        {"min", "SUBTOTAL(105,Sales[Amount])"}};
    for (const auto& c : cases) {
        ok("table.totalFunction",
           Json{{"table", "Sales"}, {"column", "Amount"}, {"function", c.function}});
        EXPECT_EQ(formula_of("B5"), c.formula) << c.function.dump();
    }
    // "none" removes the cell and does not leave an empty one behind.
    ok("table.totalFunction", Json{{"table", "Sales"}, {"column", "Amount"}, {"function", "none"}});
    EXPECT_EQ(cell("B5"), nullptr);
    EXPECT_THAT(fails("table.totalFunction", Json{{"table", "Sales"}, {"column", 3}}),
                HasSubstr("missing `column`"));
    // An unknown column rewrites the row from the stored functions.
    set("A5", "typed");
    // The unknown column is not an error. Rewriting the row puts the label back over the text
    // typed into A5.
    ok("table.totalFunction", Json{{"table", "Sales"}, {"column", "Nope"}});
    EXPECT_EQ(shown("A5"), "Total");
}

TEST_F(TableTest, StyleAndFormatAsTable) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    ok("table.style", Json{{"table", "Sales"}, {"style", "TableStyleLight9"}});
    EXPECT_EQ(table().style, "TableStyleLight9");
    // A style that isn't a text falls back to the default one.
    ok("table.style", Json{{"table", "Sales"}, {"style", 7}});
    EXPECT_EQ(table().style, "TableStyleMedium2");
    select("A1");
    // The selection lies inside Sales, so that table is restyled and no new one is made. The
    // header parameter has no effect here: no row is inserted and the range stays A1:B4.
    EXPECT_EQ(ok("home.formatAsTable", Json{{"style", "TableStyleDark1"}, {"header", false}}),
              (Json{{"range", "A1:B4"}, {"table", "Sales"}}));
    EXPECT_EQ(table().style, "TableStyleDark1");
    EXPECT_EQ(sheet().tables->size(), 1u);
    // A selection reaching out of the table makes a new one, which overlaps.
    select("B3:C6");
    EXPECT_EQ(fails("home.formatAsTable", Json{{"style", "TableStyleLight1"}}),
              "A table can't overlap another table.");
    column("E1", {"h", 1});
    EXPECT_EQ(
        ok("home.formatAsTable", Json{{"range", "E1:E2"}, {"style", "TableStyleLight1"}})["table"],
        "Table1");
    EXPECT_EQ(table(1).style, "TableStyleLight1");
}

TEST_F(TableTest, RenameCarriesEveryPlaceThatNamesTheTable) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    add_sheet();
    set("A1", "=SUM(Sales[Amount])", 1);
    set("A2", "=ROWS(Sales)", 1);
    set("A3", "=1+2", 1);
    ok("formulas.defineName", Json{{"name", "Amounts"}, {"refersTo", "=Sales[Amount]"}});
    // Adds one holder of the name for each kind of object the rename must reach. They store it
    // differently: the validation formula has a leading "=", the conditional format and the chart
    // have none, and the pivot and slicer hold the bare name.
    edit_book([](model::Workbook& book) {
        model::Sheet& s = book.sheet_mut(0);
        s.cond_formats.write().push_back(model::CondFormat{
            {*parse_range_ref("B2:B4")},
            model::CfRule{model::CfRule::Expression{"B2>AVERAGE(Sales[Amount])", {}}},
            1,
            false});
        model::Validation v;
        v.ranges = {*parse_range_ref("D1")};
        v.kind = model::ValidationKind::List;
        v.f1 = "=Sales[Region]";
        s.validations.write().push_back(v);
        model::Chart chart;
        chart.id = 50;
        model::Series series;
        series.values = "Sales[Amount]";
        chart.series.push_back(series);
        s.charts.write().push_back(chart);
        model::PivotTable pivot;
        pivot.source = "Sales";
        s.pivots.write().push_back(pivot);
        model::Slicer slicer;
        slicer.id = 51;
        // Spelled in another case on purpose: the rename has to match it ignoring case and then
        // store the new name as given.
        slicer.table = "SALES";
        slicer.column = "Region";
        s.slicers.write().push_back(slicer);
    });
    // Taken before the rename so that the check below can tell the same record from an equal one
    // built anew.
    const model::FormulaPtr untouched = cell("A3", 1)->formula;
    ok("table.rename", Json{{"table", "Sales"}, {"name", "Revenue"}});
    EXPECT_EQ(table().name, "Revenue");
    EXPECT_EQ(formula_of("A1", 1), "SUM(Revenue[Amount])");
    EXPECT_EQ(shown("A1", 1), "60");
    EXPECT_EQ(formula_of("A2", 1), "ROWS(Revenue)");
    // A formula that does not name the table keeps its very record.
    EXPECT_TRUE(cell("A3", 1)->formula.same(untouched));
    EXPECT_EQ((*wb().names)[0].formula, "Revenue[Amount]");
    const model::Sheet& s = sheet();
    EXPECT_EQ(std::get<model::CfRule::Expression>((*s.cond_formats)[0].rule.data).formula,
              "B2>AVERAGE(Revenue[Amount])");
    EXPECT_EQ((*s.validations)[0].f1, "=Revenue[Region]");
    EXPECT_EQ((*s.charts)[0].series[0].values, "Revenue[Amount]");
    EXPECT_EQ((*s.pivots)[0].source, "Revenue");
    EXPECT_EQ((*s.slicers)[0].table, "Revenue");
}

TEST_F(TableTest, RenameChecks) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    column("D1", {"h", 1});
    ok("insert.table", Json{{"range", "D1:D2"}, {"name", "Other"}});
    EXPECT_EQ(fails("table.rename", Json{{"table", "Sales"}, {"name", "OTHER"}}),
              "The name entered already exists. Enter a unique name.");
    // The name's scope is Sheet1 alone, yet it still blocks a table name, again ignoring case.
    ok("formulas.defineName", Json{{"name", "Taken"}, {"refersTo", "=1"}, {"scope", "Sheet1"}});
    EXPECT_EQ(fails("table.rename", Json{{"table", "Sales"}, {"name", "taken"}}),
              "The name entered already exists. Enter a unique name.");
    EXPECT_EQ(fails("table.rename", Json{{"table", "Sales"}, {"name", "A1"}}),
              "The name that you entered is not valid.");
    // A name that isn't a text is treated as if it had not been given.
    EXPECT_THAT(fails("table.rename", Json{{"table", "Sales"}, {"name", 5}}),
                HasSubstr("missing `name`"));
    select("H9");
    EXPECT_THAT(fails("table.rename", Json{{"name", "X"}}), HasSubstr("select a cell in a table"));
    // Another letter case of its own name is allowed.
    set("F1", "=SUM(Sales[Amount])");
    ok("table.rename", Json{{"table", "Sales"}, {"name", "sales"}});
    EXPECT_EQ(formula_of("F1"), "SUM(sales[Amount])");
}

TEST_F(TableTest, RenameLeavesABareNameThatADefinedNameShadows) {
    sales_block();
    ok("insert.table", Json{{"range", "A1:B4"}, {"name", "Sales"}});
    add_sheet();
    // On Sheet2 the bare word Sales now means 7, while Sales[Amount] still means the table. A
    // rename must therefore change the second and leave the first, and the sum stays 7 + 60 = 67.
    ok("formulas.defineName", Json{{"name", "Sales"}, {"refersTo", "=7"}, {"scope", "Sheet2"}});
    set("A1", "=Sales+SUM(Sales[Amount])", 1);
    ok("table.rename", Json{{"table", "Sales"}, {"name", "Revenue"}});
    EXPECT_EQ(formula_of("A1", 1), "Sales+SUM(Revenue[Amount])");
    EXPECT_EQ(shown("A1", 1), "67");
}

TEST_F(TableTest, ConvertBakesTheTableLookCellByCell) {
    sales_block();
    set("C1", "Note");
    ok("insert.table", Json{{"range", "A1:C4"}, {"name", "Sales"}});
    ok("table.totalRow", Json{{"table", "Sales"}});
    ok("table.firstColumn", Json{{"table", "Sales"}, {"on", true}});
    // Both copies have to be taken before the conversion, since the table is gone afterwards and
    // the expected look is worked out from the old state.
    const model::Table before = table();
    const model::Workbook book = wb();
    ok("table.convertToRange", Json{{"table", "Sales"}});
    EXPECT_TRUE(sheet().tables->empty());
    // Rows 0 to 4 and columns 0 to 2 cover A1:C5: the header, three data rows and the total row.
    for (std::uint32_t r = 0; r <= 4; ++r)
        for (std::uint32_t c = 0; c <= 2; ++c) {
            const model::Style want = table_cell_style(book, 0, before, r, c);
            const model::Style& got = wb().styles->get(sheet().style_at(r, c));
            EXPECT_TRUE(got == want) << r << "," << c;
        }
    EXPECT_EQ(shown("A1"), "Region");
    // The empty cell C2 is now a styled empty cell.
    ASSERT_NE(cell("C2"), nullptr);
    EXPECT_TRUE(cell("C2")->value.is_empty());
}

TEST_F(TableTest, ConvertTurnsReferencesIntoTheirCellsAndKeepsValues) {
    sales_block();
    set("C1", "Twice");
    ok("insert.table", Json{{"range", "A1:C4"}, {"name", "Sales"}});
    set("C2", "=Sales[@Amount]*2");
    set("C3", "=[@Amount]*2");
    set("C4", "=Sales[@Amount]*2");
    ok("table.totalRow", Json{{"table", "Sales"}});
    add_sheet();
    set("A1", "=SUM(Sales[Amount])", 1);
    set("A2", "=Sales[#Totals]", 1);
    set("A3", "=ROWS(Sales)", 1);
    ok("formulas.defineName", Json{{"name", "Amounts"}, {"refersTo", "=Sales[Amount]"}});
    set("A4", "=SUM(Amounts)", 1);
    // The shown values are kept from before the conversion, because the formulas change their text
    // but must not change their results.
    std::vector<std::string> before;
    for (const char* a1 : {"A1", "A2", "A3", "A4"}) before.push_back(shown(a1, 1));
    const std::string c3 = shown("C3");
    ok("table.convertToRange", Json{{"table", "Sales"}});
    // A column reference becomes its data cells alone, without the header in row 1 or the total in
    // row 5. From another sheet it needs the sheet name, and it is fixed with dollar signs.
    EXPECT_EQ(formula_of("A1", 1), "SUM(Sheet1!$B$2:$B$4)");
    EXPECT_EQ(formula_of("A3", 1), "ROWS(Sheet1!$A$2:$C$4)");
    // A this-row reference keeps its column fixed and its row relative, with no sheet name inside
    // the same sheet. Both spellings, with and without the table name, give the same form: in row
    // 3, $B3*2 is 40.
    EXPECT_EQ(formula_of("C3"), "$B3*2");
    EXPECT_EQ(formula_of("C2"), "$B2*2");
    // The defined name's own formula is rewritten too, so A4, which reaches the table through
    // Amounts, still shows the same sum.
    EXPECT_EQ((*wb().names)[0].formula, "Sheet1!$B$2:$B$4");
    std::vector<std::string> after;
    for (const char* a1 : {"A1", "A2", "A3", "A4"}) after.push_back(shown(a1, 1));
    EXPECT_EQ(after, before);
    EXPECT_EQ(shown("C3"), c3);
}

TEST_F(TableTest, ConvertingTheFirstOfTwoTablesLeavesTheSecondFirst) {
    column("A1", {"a", 1});
    column("C1", {"b", 2});
    ok("insert.table", Json{{"range", "A1:A2"}, {"name", "One"}});
    ok("insert.table", Json{{"range", "C1:C2"}, {"name", "Two"}});
    // Removing the first entry moves the second to index 0, which is where table() looks by
    // default.
    ok("table.convertToRange", Json{{"table", "One"}});
    ASSERT_EQ(sheet().tables->size(), 1u);
    EXPECT_EQ(table().name, "Two");
}

}  // namespace
}  // namespace calvix::engine::test
