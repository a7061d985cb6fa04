// Table column names following their header cells, and the formulas that
// name the columns.
#include "engine/tables/table_header_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cells/formula.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using model::Cell;
using model::Formula;
using model::FormulaPtr;

// Sheet 0 holds Table1 over B2:D5 (header row 1: Region, Cost, Qty); sheet 1
// holds formulas.
struct Book {
    model::Workbook wb;
    // Filled by edit() alone; text() and formula() write cells without listing them, as set-up the
    // sync is not told about.
    std::vector<calc::CellKey> changed;
    bool structural = false;

    Book() {
        EXPECT_TRUE(wb.add_sheet("Other"));
        model::Table table;
        table.name = "Table1";
        // Zero-based corners: rows 1 to 4 and columns 1 to 3.
        table.range = RangeRef{{1, 1}, {4, 3}};
        table.header_row = true;
        for (const char* n : {"Region", "Cost", "Qty"}) {
            model::TableColumn column;
            column.name = n;
            table.columns.push_back(column);
        }
        wb.sheet_mut(0).tables.write().push_back(table);
        // Header cells start out equal to the column names, so a sync renames nothing until a test
        // changes one.
        for (std::uint32_t c = 0; c < 3; ++c) text(1, 1 + c, table.columns[c].name);
    }
    void text(std::uint32_t r, std::uint32_t c, std::string_view t, std::size_t sheet = 0) {
        EXPECT_TRUE(wb.sheet_mut(sheet).set_cell(r, c, Cell{Value::text_from_str(t), {}, 0}));
    }
    void formula(std::size_t sheet, std::uint32_t r, std::uint32_t c, std::string_view f) {
        EXPECT_TRUE(wb.sheet_mut(sheet).set_cell(
            r, c, Cell{Value(), FormulaPtr::make(Formula::from_text(f)), 0}));
    }
    void edit(std::uint32_t r, std::uint32_t c, Value v) {
        EXPECT_TRUE(wb.sheet_mut(0).set_cell(r, c, Cell{std::move(v), {}, 0}));
        changed.push_back({0, r, c});
    }
    void sync() { sync_table_headers(wb, changed, structural); }
    std::string column(std::size_t i) const { return (*wb.sheet(0).tables)[0].columns[i].name; }
    std::string cell_text(std::uint32_t r, std::uint32_t c) const {
        const Value v = wb.sheet(0).value_at(r, c);
        return v.is_text() ? std::string(v.as_text()) : "<not text>";
    }
    // The cell must exist and hold a formula, since both pointers are followed unchecked. The text
    // comes back without the leading equals sign.
    std::string formula_text(std::size_t sheet, std::uint32_t r, std::uint32_t c) const {
        return std::string(wb.sheet(sheet).cells().get(r, c)->formula->text());
    }
};

TEST(TableHeaderSync, TypedNameRenamesColumnAndFormulasEverywhere) {
    Book b;
    b.formula(1, 0, 0, "=SUM(Table1[Cost])");
    // The lower-case spellings check that table and column match whatever their case; the
    // rewritten formula keeps "table1" and changes only the column.
    b.formula(1, 1, 0, "=SUM(table1[[#Headers],[cost]:[Qty]])");
    b.formula(0, 2, 5, "=Table1[@Region]");
    b.edit(1, 2, Value::text_from_str("Price"));
    b.sync();
    EXPECT_EQ(b.column(1), "Price");
    EXPECT_EQ(b.cell_text(1, 2), "Price");
    EXPECT_EQ(b.formula_text(1, 0, 0), "SUM(Table1[Price])");
    EXPECT_EQ(b.formula_text(1, 1, 0), "SUM(table1[[#Headers],[Price]:[Qty]])");
    EXPECT_EQ(b.formula_text(0, 2, 5), "Table1[@Region]");
    EXPECT_TRUE(b.structural);
}

TEST(TableHeaderSync, ClashesGetNumbersAndEmptyHeadersGetColumnN) {
    Book b;
    // Both new names clash with the first column. "region" takes 2, and "Region" shares that
    // lower-cased base, so its number goes on at 3.
    b.edit(1, 2, Value::text_from_str("region"));
    b.edit(1, 3, Value::text_from_str("Region"));
    b.sync();
    EXPECT_EQ(b.column(1), "region2");
    EXPECT_EQ(b.column(2), "Region3");
    EXPECT_EQ(b.cell_text(1, 2), "region2");
    EXPECT_EQ(b.cell_text(1, 3), "Region3");

    Book c;
    // An empty value displays as blank text, and the column at index 2 is numbered from one,
    // giving "Column3".
    c.edit(1, 3, Value());  // cleared
    c.sync();
    EXPECT_EQ(c.column(2), "Column3");
    EXPECT_EQ(c.cell_text(1, 3), "Column3");

    Book d;
    // Spaces alone count as blank, but the leading space of a real name is kept.
    d.edit(1, 1, Value::text_from_str("   "));
    d.edit(1, 2, Value::text_from_str(" Lead"));
    d.sync();
    EXPECT_EQ(d.column(0), "Column1");
    EXPECT_EQ(d.column(1), " Lead");
}

TEST(TableHeaderSync, NumbersAndFormulasBecomeTextHeaders) {
    Book b;
    b.edit(1, 1, Value::number(2024));
    // Written directly because edit() cannot attach a formula, so the key is added to `changed` by
    // hand.
    ASSERT_TRUE(b.wb.sheet_mut(0).set_cell(
        1, 2,
        Cell{Value::text_from_str("Sum"), FormulaPtr::make(Formula::from_text("=\"Sum\"")), 0}));
    b.changed.push_back({0, 1, 2});
    b.sync();
    EXPECT_EQ(b.column(0), "2024");
    EXPECT_EQ(b.cell_text(1, 1), "2024");
    EXPECT_EQ(b.column(1), "Sum");
    // The header keeps the formula's result as typed text; the formula itself is gone.
    EXPECT_FALSE(b.wb.sheet(0).cells().get(1, 2)->has_formula());
}

TEST(TableHeaderSync, CaseOnlyChangeRecordsNoRename) {
    Book b;
    b.formula(1, 0, 0, "=SUM(Table1[Cost])");
    // This copy is compared on sheet 1 only, so the edit to sheet 0 does not disturb the check.
    // Sharing would end if the sync rewrote the formula there.
    const model::Workbook before = b.wb;
    b.edit(1, 2, Value::text_from_str("COST"));
    b.sync();
    EXPECT_EQ(b.column(1), "COST");
    EXPECT_EQ(b.formula_text(1, 0, 0), "SUM(Table1[Cost])");
    EXPECT_FALSE(b.structural);
    EXPECT_TRUE(b.wb.shares_sheet(1, before));
}

TEST(TableHeaderSync, TablelessReferencesFollowOnlyInsideTheTable) {
    Book b;
    // C3 lies within B2:D5, so the reference without a table name belongs to Table1; I9 in the
    // next line does not.
    b.formula(0, 2, 2, "=[@Cost]*2");  // inside the table's range
    b.formula(0, 8, 8, "=[@Cost]*2");  // outside it
    b.edit(1, 2, Value::text_from_str("Price"));
    b.sync();
    EXPECT_EQ(b.formula_text(0, 2, 2), "[@Price]*2");
    EXPECT_EQ(b.formula_text(0, 8, 8), "[@Cost]*2");
}

TEST(TableHeaderSync, OtherCellsAndHeaderlessTablesAreLeftAlone) {
    Book b;
    // Without a header row, C2 is an ordinary cell and its text must not reach the column name.
    b.wb.sheet_mut(0).tables.write()[0].header_row = false;
    b.edit(1, 2, Value::text_from_str("Price"));
    b.edit(3, 2, Value::text_from_str("data"));
    // Copied after the edits, so any write to sheet 0 by the sync itself would end the sharing.
    const model::Workbook before = b.wb;
    b.sync();
    EXPECT_EQ(b.column(1), "Cost");
    EXPECT_TRUE(b.wb.shares_sheet(0, before));
}

TEST(TableHeaderSync, StructuralEditResynchronisesEveryHeader) {
    Book b;
    // Header cells changed behind the table's back, none listed as changed.
    b.text(1, 1, "Area");
    // With `changed` empty, only this flag makes the sync visit the headers. B2 then renames its
    // column, while C2 already matches and stays.
    b.structural = true;
    b.sync();
    EXPECT_EQ(b.column(0), "Area");
    EXPECT_EQ(b.column(1), "Cost");
}

}  // namespace
}  // namespace calvix::engine
