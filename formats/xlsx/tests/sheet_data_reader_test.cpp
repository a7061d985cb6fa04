// Tests of the sheet cells reader: row properties, positions, cached values
// of every type, formulas of every form and the notes it leaves.
#include "formats/xlsx/sheet_data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>

#include "formats/shared/tests/zip_builder.h"
#include "formats/shared/xml/xml_tree.h"
#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::xlsx {
namespace {

// Runs rows through the cells reader with no package around them: tests put style maps, shared
// strings or pictures into ctx first, then call read(). It hands each row element to the reader
// with the same ctx, sheet and state, and finishes once. Results are then looked up by A1 name,
// the dropped and seen counts come from state and the notes from ctx. Row numbering and shared
// formulas carry over from row to row in state, so a case that must start clean makes its own
// fixture.
struct Fixture {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"S"};
    SheetCellsState state;

    // Reads each row element of `rows` (the inside of sheetData).
    void read(std::string_view rows) {
        const std::string xml = "<sheetData>" + std::string(rows) + "</sheetData>";
        auto root = parse_xml_tree(xml);
        // A failed ASSERT returns from read() alone, not from the test that called it; the test
        // then goes on with an empty sheet.
        ASSERT_TRUE(root.has_value());
        for (const XmlElement& row : root->children) read_sheet_cells(ctx, sheet, state, row);
        // Has to come after the last row: a height equal to the sheet's default is settled here,
        // and cells handed over in bands are complete in the sheet only from here on.
        finish_sheet_cells(sheet, state);
    }
    // Null both for a position that holds no cell and for a name that does not parse, so tests
    // that expect null depend on the name being spelled right.
    model::CellPtr cell(std::string_view a1) const {
        const auto at = parse_cell_ref(a1);
        return at ? sheet.cells().get(at->row, at->col) : nullptr;
    }
    std::string formula(std::string_view a1) const {
        model::CellPtr c = cell(a1);
        return c && c->formula ? std::string(c->formula->text()) : std::string("<none>");
    }
};

TEST(SheetCells, RowNumbering) {
    Fixture f;
    // A row without r takes the number after the last accepted one, so the third goes to 6. r='0'
    // and r='1048577', one past the last row, are dropped with their cells and do not move the
    // count, so the last row becomes 7.
    f.read(
        "<row><c><v>1</v></c></row><row r='5'><c><v>2</v></c></row><row><c><v>3</v></c></row>"
        "<row r='0'><c><v>4</v></c></row><row r='1048577'><c><v>5</v></c></row>"
        "<row><c><v>6</v></c></row>");
    EXPECT_EQ(f.cell("A1")->value.as_number(), 1);
    EXPECT_EQ(f.cell("A5")->value.as_number(), 2);
    EXPECT_EQ(f.cell("A6")->value.as_number(), 3);
    EXPECT_EQ(f.cell("A7")->value.as_number(), 6);
    EXPECT_EQ(f.state.dropped, 2u);
    // Dropped rows count as seen too: six elements, two of them dropped.
    EXPECT_EQ(f.state.rows_seen, 6u);
}

TEST(SheetCells, RowProperties) {
    Fixture f;
    // The position is the file's style index and the entry is the model's style: s='1' becomes 7,
    // while s='9' lies past the end and becomes 0.
    f.ctx.style_map = {0, 7};
    // Heights are stated in points and stored at 4/3 of that: 15 gives 20, the default, and 600
    // would give 800 but is held at 546.
    f.read(
        "<row r='1' ht='15'/>"
        "<row r='2' ht='600'/>"
        "<row r='3' ht='0'/>"
        "<row r='4' ht='15' customHeight='1' hidden='1' outlineLevel='9' collapsed='true'/>"
        "<row r='5' customFormat='1'/>"
        "<row r='6' s='1'/>"
        "<row r='7' s='1' customFormat='1'/>"
        "<row r='8' s='9' customFormat='1'/>"
        "<row r='9' ht='x' customHeight='1'/>");
    // Rows are keyed from zero, so row r='4' is looked up at 3.
    const auto& rows = *f.sheet.rows;
    EXPECT_FALSE(rows.contains(0));
    EXPECT_EQ(rows.at(1).size, 546.0f);
    // A height of zero is a stated height and keeps its record; it is not taken for a missing one.
    EXPECT_EQ(rows.at(2).size, 0.0f);
    // The height is the default again, but customHeight='1' keeps it in the record. Outline level
    // 9 is cut to 7.
    const model::LineInfo r4 = rows.at(3);
    EXPECT_EQ(r4.size, 20.0f);
    EXPECT_TRUE(r4.custom && r4.hidden && r4.collapsed);
    EXPECT_EQ(r4.outline, 7);
    // A row style needs both attributes: row 5 has customFormat without s and row 6 has s without
    // customFormat, so neither leaves a record.
    EXPECT_FALSE(rows.contains(4));
    EXPECT_FALSE(rows.contains(5));
    EXPECT_EQ(rows.at(6).style, 7u);
    EXPECT_EQ(rows.at(7).style, 0u);
    // An unreadable height states nothing, and customHeight='1' alone does not make a record.
    EXPECT_FALSE(rows.contains(8));
}

// A row stated again by a later element: a height that turns out the
// sheet's default (known only after the rows) states nothing, so the record
// before it stands; anything else the later element states replaces it.
TEST(SheetCells, RowStatedTwice) {
    // row1 is the record expected for the sheet's first row; nullopt means that no record may be
    // left there.
    struct Case {
        const char* what;
        const char* rows;
        float default_height;
        std::optional<model::LineInfo> row1;
    };
    model::LineInfo hidden;
    hidden.hidden = true;
    model::LineInfo tall;
    tall.size = 40.0f;
    model::LineInfo by_hand;
    by_hand.size = 20.0f;
    by_hand.custom = true;
    // The same ht='30' gives 40, which is another height under a default of 20 but states nothing
    // under a default of 40. That is what sets the second case apart from the third.
    const Case cases[] = {
        {"hidden, then the default height", "<row r='1' hidden='1'/><row r='1' ht='15'/>", 20.0f,
         hidden},
        {"hidden, then a default height set later", "<row r='1' hidden='1'/><row r='1' ht='30'/>",
         40.0f, hidden},
        {"hidden, then another height", "<row r='1' hidden='1'/><row r='1' ht='30'/>", 20.0f, tall},
        {"hidden, another height, the default",
         "<row r='1' hidden='1'/><row r='1' ht='30'/><row r='1' ht='15'/>", 20.0f, tall},
        {"a height, then the default", "<row r='1' ht='30'/><row r='1' ht='15'/>", 20.0f, tall},
        {"hidden, the default, then hidden again",
         "<row r='1' hidden='1'/><row r='1' ht='15'/><row r='1' ht='15' hidden='1'/>", 20.0f,
         hidden},
        {"hidden, then the default set by hand",
         "<row r='1' hidden='1'/><row r='1' ht='15' customHeight='1'/>", 20.0f, by_hand},
        {"the default twice", "<row r='1' ht='15'/><row r='1' ht='15'/>", 20.0f, std::nullopt},
        {"hidden, then nothing", "<row r='1' hidden='1'/><row r='1'/>", 20.0f, hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.sheet.default_row_height = c.default_height;
        f.read(c.rows);
        const model::LineMap& rows = *f.sheet.rows;
        // at() is reached only when the record exists; a missing one becomes nullopt and fails as
        // an ordinary comparison.
        if (c.row1)
            EXPECT_EQ(rows.contains(0) ? std::optional(rows.at(0)) : std::nullopt, c.row1);
        else
            EXPECT_FALSE(rows.contains(0));
        // Whatever was held back for rows stated twice must be used up once the rows are finished.
        EXPECT_TRUE(f.state.restated_rows.empty());
    }
}

// A file that states every row's height (as LibreOffice writes them) keeps
// one run of rows for a height, not a record per row.
TEST(SheetCells, RowsOfOneStatedHeightAreOneRun) {
    Fixture f;
    std::string rows;
    // Rows 1 to 2000 share one height and rows 2001 to 3000 another, so 3000 recorded rows must
    // come down to two runs.
    for (int r = 1; r <= 3000; ++r) {
        const char* ht = r <= 2000 ? "12.8" : "30";
        rows += "<row r='" + std::to_string(r) + "' ht='" + ht + "' customHeight='false'/>";
    }
    f.read(rows);
    const model::LineMap& lines = *f.sheet.rows;
    EXPECT_EQ(lines.size(), 3000u);
    EXPECT_EQ(lines.runs().size(), 2u);
    // Indexes 1999 and 2000 are the two sides of the border between the runs, rows 2000 and 2001,
    // where an error of one would show. The comparison allows for rounding, as 12.8 has no exact
    // binary form.
    EXPECT_FLOAT_EQ(*lines.at(1999).size, 12.8f * 4 / 3);
    EXPECT_FLOAT_EQ(*lines.at(2000).size, 40.0f);
}

TEST(SheetCells, CellPositions) {
    Fixture f;
    // A cell's own reference wins over its row element, so D9 lands in row 9 although it stands in
    // row 2. The next cell without r takes the column after D but the row of the element: E2.
    // Spaces and dollar signs are accepted in ' $B$3 '. 'A1x' does not parse and XFE is one column
    // past the last, XFD, so these two are dropped.
    f.read(
        "<row r='2'><c><v>1</v></c><c r='D9'><v>2</v></c><c><v>3</v></c>"
        "<c r='A1x'><v>4</v></c><c r='XFE2'><v>5</v></c><c r=' $B$3 '><v>6</v></c></row>");
    EXPECT_EQ(f.cell("A2")->value.as_number(), 1);
    EXPECT_EQ(f.cell("D9")->value.as_number(), 2);
    EXPECT_EQ(f.cell("E2")->value.as_number(), 3);
    EXPECT_EQ(f.cell("B3")->value.as_number(), 6);
    EXPECT_EQ(f.state.dropped, 2u);
}

TEST(SheetCells, CachedValues) {
    Fixture f;
    // The push order gives the index, so "zero" is 0 and "one" is 1.
    for (const char* text : {"zero", "one"}) f.ctx.shared_strings.push(Value::text_from_str(text));
    // Value::empty() means that no cell may exist at all. Index text is trimmed, while t='str'
    // keeps its spaces and decodes _x000D_ to a carriage return. 'True' reads as false although
    // '1' is true. Error names match in any case, and an unknown one becomes #VALUE!. The day 30
    // February 2024 runs over into 1 March, serial 45352. An unknown type such as 'x' is read as a
    // number.
    struct Case {
        const char* cell;
        const char* xml;
        Value value;
    } cases[] = {
        {"A1", "<c r='A1' t='s'><v> 1 </v></c>", Value::text_from_str("one")},
        {"A2", "<c r='A2' t='s'><v>-1</v></c>", Value::empty()},
        {"A3", "<c r='A3' t='str'><v> a_x000D_b </v></c>", Value::text_from_str(" a\rb ")},
        {"A4", "<c r='A4' t='inlineStr'><is><r><t>in</t></r><r><t>line</t></r></is></c>",
         Value::text_from_str("inline")},
        {"A5", "<c r='A5' t='inlineStr'><v>plain</v></c>", Value::text_from_str("plain")},
        {"A6", "<c r='A6' t='b'><v>True</v></c>", Value::boolean(false)},
        {"A7", "<c r='A7' t='b'><v>1</v></c>", Value::boolean(true)},
        {"A8", "<c r='A8' t='e'><v>#n/a</v></c>", Value::error(ErrorKind::NA)},
        {"A9", "<c r='A9' t='e'><v>#WHAT</v></c>", Value::error(ErrorKind::Value)},
        {"A10", "<c r='A10' t='d'><v>2024-02-30</v></c>", Value::number(45352)},
        {"A11", "<c r='A11' t='d'><v></v></c>", Value::number(0)},
        {"A12", "<c r='A12'><v> -2.5e1 </v></c>", Value::number(-25)},
        {"A13", "<c r='A13'><v>-0</v></c>", Value::number(0)},
        {"A14", "<c r='A14' t='x'><v>7</v></c>", Value::number(7)},
    };
    std::string row = "<row>";
    // All cells share one row element; their own references put them in rows 1 to 14.
    for (const Case& c : cases) row += c.xml;
    f.read(row + "</row>");
    for (const Case& c : cases) {
        model::CellPtr cell = f.cell(c.cell);
        if (c.value.is_empty()) {
            EXPECT_EQ(cell, nullptr) << c.cell;
            continue;
        }
        ASSERT_NE(cell, nullptr) << c.cell;
        EXPECT_TRUE(cell->value.eq(c.value)) << c.cell;
    }
    // Minus zero equals zero in a comparison, so the sign bit has to be checked by itself.
    EXPECT_TRUE(std::signbit(f.cell("A13")->value.as_number()) == false);
    // One read covers the whole table, so this also shows that the index -1, the unknown error
    // name and the unknown type pass without a note.
    EXPECT_TRUE(f.ctx.notes.empty());
}

TEST(SheetCells, ValueNotes) {
    struct Case {
        const char* xml;
        const char* note;
    } cases[] = {
        {"<c t='s'><v>2</v></c>", "some cells refer to missing shared strings"},
        {"<c><v>1e999</v></c>", "some numeric cells could not be read"},
        {"<c><v>abc</v></c>", "some numeric cells could not be read"},
        {"<c t='d'><v>yesterday</v></c>", "some date cells could not be read"},
        {"<c vm='00'><v>1</v></c>",
         "some cells have unsupported or missing value metadata; kept their scalar fallback (cell "
         "pictures may be missing)"},
        {"<c><f t='shared' si='3'/><v>1</v></c>",
         "a shared formula refers to a missing master cell; kept the cached value"},
        {"<c><f t='dataTable' ref='A1:B2'>x</f><v>1</v></c>",
         "what-if data tables are not supported; kept their values"},
    };
    // A fresh fixture for each case, as notes gather in the context and would mix between cases.
    for (const Case& c : cases) {
        Fixture f;
        // Two strings make index 2 the first missing one.
        for (const char* text : {"a", "b"}) f.ctx.shared_strings.push(Value::text_from_str(text));
        f.read(std::string("<row>") + c.xml + "</row>");
        // The whole list is compared, so a second or repeated note fails as well.
        EXPECT_EQ(f.ctx.notes, (ImportNotes{c.note})) << c.xml;
    }
    // The near misses of the cases above: vm='0' is taken as no metadata while vm='00' is noted,
    // and an index that is no number is silent while one past the end is noted.
    Fixture silent;
    silent.read("<row><c vm='0'><v>1</v></c><c t='s'><v>x</v></c></row>");
    EXPECT_TRUE(silent.ctx.notes.empty());
    EXPECT_EQ(silent.cell("A1")->value.as_number(), 1);
}

TEST(SheetCells, Formulas) {
    Fixture f;
    // E1 is the master of shared formula 0, and F3 holds just the index; it stands one column
    // right of E1 and two rows down.
    f.read(
        "<row r='1'>"
        "<c r='A1'><f>_xlfn.CONCAT(B1, \"x\")</f><v>1</v></c>"
        "<c r='B1'><f>=SUM(</f></c>"
        "<c r='C1'><f>  </f><v>3</v></c>"
        "<c r='D1' cm='1'><f>_xlfn.SEQUENCE(3)</f></c>"
        "<c r='E1'><f t='shared' si='0' ref='E1:F3'>A1+$B$1</f><v>0</v></c>"
        "</row>"
        "<row r='3'><c r='F3'><f t='shared' si='0'/><v>5</v></c></row>");
    // The text is what the printer makes of the parsed formula: the _xlfn. prefix and the space
    // after the comma are gone.
    EXPECT_EQ(f.formula("A1"), "CONCAT(B1,\"x\")");
    EXPECT_TRUE(f.cell("A1")->formula->parsed_tree() != nullptr);
    // A formula that does not parse keeps its text, without the leading '=', and has no tree.
    EXPECT_EQ(f.formula("B1"), "SUM(");
    EXPECT_FALSE(f.cell("B1")->formula->parsed_tree() != nullptr);
    // A formula of blanks counts as none; the cell stays a plain value.
    EXPECT_EQ(f.formula("C1"), "<none>");
    // cm='1' on a plain formula marks it dynamic without giving it an array range.
    EXPECT_TRUE(f.cell("D1")->formula->dynamic());
    EXPECT_FALSE(f.cell("D1")->formula->array() != nullptr);
    // The relative A1 moves by one column and two rows to B3, while $B$1 stays.
    EXPECT_EQ(f.formula("F3"), "B3+$B$1");
    EXPECT_EQ(f.cell("F3")->value.as_number(), 5);
}

// Plain formulas repeating one shape down a column are read from the first
// one moved; each must still be exactly the formula its own text parses to,
// whether the move fits (A2+1 after A1+1) or not (other constants, other
// ranges, a prefix the printer drops, a move off the grid, rows out of order).
TEST(SheetCells, RepeatedFormulaShapesReadAsTheirOwnText) {
    // file_text is what the file holds, formula what the cell must end up with; they differ only
    // where a prefix is dropped.
    struct Case {
        const char* cell;
        const char* file_text;
        const char* formula;
    };
    // The order matters, as each formula may be tried as a move of an earlier one. B8 repeats A7+2
    // where a move from B7 would give A8+2, and SUM(A1:A12) is not the SUM(A2:A12) that a move of
    // B11 gives. B1 comes after B2 and B3, from where A1 would move above the first row.
    const Case cases[] = {
        {"B5", "A5+1", "A5+1"},
        {"B6", "A6+1", "A6+1"},
        {"B7", "A7+2", "A7+2"},
        {"B8", "A7+2", "A7+2"},
        {"B9", "$A$1*A9", "$A$1*A9"},
        {"B10", "$A$1*A10", "$A$1*A10"},
        {"B11", "SUM(A1:A11)", "SUM(A1:A11)"},
        {"B12", "SUM(A1:A12)", "SUM(A1:A12)"},
        {"B13", "_xlfn.CONCAT(A13,\"x\")", "CONCAT(A13,\"x\")"},
        {"B14", "_xlfn.CONCAT(A14,\"x\")", "CONCAT(A14,\"x\")"},
        {"C14", "B14+1", "B14+1"},
        {"B2", "A1", "A1"},
        {"B3", "A1", "A1"},
        {"B1", "A1", "A1"},
        {"B15", "A15 + 1", "A15 + 1"},
        {"B16", "A16+1", "A16+1"},
        {"B17", "A17:A18 A17", "A17:A18 A17"},
        {"B18", "A18:A19 A18", "A18:A19 A18"},
    };
    std::string rows;
    for (const Case& c : cases) {
        const auto at = parse_cell_ref(c.cell);
        ASSERT_TRUE(at.has_value());
        // One row element per case in table order, so row 2 really follows row 14 in the file.
        // parse_cell_ref counts rows from zero, hence the + 1.
        rows += "<row r='" + std::to_string(at->row + 1) + "'><c r='" + c.cell + "'><f>" +
                c.file_text + "</f></c></row>";
    }
    Fixture f;
    f.read(rows);
    for (const Case& c : cases) {
        model::CellPtr cell = f.cell(c.cell);
        ASSERT_TRUE(cell && cell->formula) << c.cell;
        // The expected tree comes from the parser directly, without the reader, so an error in
        // moving a formula cannot hide in both sides.
        const auto expected = formula::parse_formula(c.formula);
        ASSERT_TRUE(expected.has_value()) << c.formula;
        EXPECT_EQ(cell->formula->text(), formula::formula_text(*expected)) << c.cell;
        ASSERT_TRUE(cell->formula->parsed_tree() != nullptr) << c.cell;
        // Text and tree are compared separately, because a cell could print the right text and
        // still hold a wrongly moved tree.
        EXPECT_TRUE(formula::Expr::eq(*cell->formula->parsed_tree(), *expected)) << c.cell;
    }
}

TEST(SheetCells, SharedDependentOffTheGridAndUnparsedMaster) {
    Fixture f;
    // The masters stand in row 2 and come first in the file; their dependents in row 1 follow, one
    // row up.
    f.read(
        "<row r='2'><c r='B2'><f t='shared' si='1'>A1</f></c>"
        "<c r='C2'><f t='shared' si='2'>SUM(</f></c></row>"
        "<row r='1'><c r='B1'><f t='shared' si='1'/></c><c r='C1'><f t='shared' "
        "si='2'/></c></row>");
    // Moving A1 up by one row leaves the grid, and the reference turns into #REF!.
    EXPECT_EQ(f.formula("B1"), "#REF!");
    // A master that does not parse has no references to move, so its dependent takes the text as
    // it is.
    EXPECT_EQ(f.formula("C1"), "SUM(");
}

TEST(SheetCells, ArrayFormulasClearTheCellsTheyFill) {
    Fixture f;
    f.ctx.style_map = {0, 4};
    // B2 and B3 lie in the range of B1's array and E4 in that of D4. C3 lies beside the range, and
    // the range of F4 cannot be read.
    f.read(
        "<row r='1'><c r='B1'><f t='array' ref='B1:B3'>A1:A3*2</f><v>10</v></c></row>"
        "<row r='2'><c r='B2' s='1'><v>20</v></c></row>"
        "<row r='3'><c r='B3'><v>30</v></c><c r='C3'><v>40</v></c></row>"
        "<row r='4'><c r='D4' cm='1'><f t='array' ref='D4:E4'>_xlfn.SEQUENCE(1,2)</f><v>1</v></c>"
        "<c r='E4'><v>2</v></c><c r='F4'><f t='array' ref='junk'>1</f></c></row>");
    model::CellPtr b1 = f.cell("B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->value.as_number(), 10);
    ASSERT_TRUE(b1->formula->array() != nullptr);
    EXPECT_EQ(*b1->formula->array(), (RangeRef{{0, 1}, {2, 1}}));
    model::CellPtr b2 = f.cell("B2");
    ASSERT_NE(b2, nullptr);
    // The cached 20 belongs to the array and goes, but the cell remains because it has a style. B3
    // has none, so nothing is left of it.
    EXPECT_TRUE(b2->value.is_empty());
    EXPECT_EQ(b2->style, 4u);
    EXPECT_EQ(f.cell("B3"), nullptr);
    EXPECT_EQ(f.cell("C3")->value.as_number(), 40);
    // With cm='1' the formula becomes dynamic and keeps no array range, yet its ref still clears
    // E4.
    EXPECT_TRUE(f.cell("D4")->formula->dynamic());
    EXPECT_FALSE(f.cell("D4")->formula->array() != nullptr);
    EXPECT_EQ(f.cell("E4"), nullptr);
    // An unreadable range falls back to the formula's own cell, F4, which is row 3 and column 5
    // counted from zero.
    EXPECT_EQ(*f.cell("F4")->formula->array(), (RangeRef{{3, 5}, {3, 5}}));
}

// However many array ranges a sheet has and however many cells come before
// one, the cells an array fills are still its own: a hundred two-cell arrays
// at the top, 200,000 numbers below them and one more array past those.
TEST(SheetCells, ArrayCellsFarDownASheetOfManyArrays) {
    Fixture f;
    std::string rows = "<row r='1'>";
    // Columns B to CW, each with an array over rows 1 and 2; column A is left for the numbers
    // further down.
    for (std::uint32_t c = 1; c <= 100; ++c) {
        const std::string at = CellRef{0, c}.to_a1();
        const std::string end = CellRef{1, c}.to_a1();
        rows += "<c r='" + at + "'><f t='array' ref='" + at + ":" + end +
                "'>$A$1:$A$2*1</f><v>1</v></c>";
    }
    rows += "</row><row r='2'>";
    // Each of these values lies in the second row of the array above it, so none may remain as a
    // constant.
    for (std::uint32_t c = 1; c <= 100; ++c)
        rows += "<c r='" + CellRef{1, c}.to_a1() + "'><v>2</v></c>";
    rows += "</row>";
    for (int r = 3; r <= 200000; ++r) {
        rows += "<row r='" + std::to_string(r) + "'><c r='A" + std::to_string(r) + "'><v>" +
                std::to_string(r) + "</v></c></row>";
    }
    // The last array starts past all the numbers. DZ200002 is inside it and must go, while its
    // neighbour EA200002 is outside and must stay.
    rows +=
        "<row r='200001'><c r='DZ200001'><f t='array' ref='DZ200001:DZ200002'>$A$1:$A$2*1</f>"
        "<v>1</v></c></row><row r='200002'><c r='DZ200002'><v>2</v></c>"
        "<c r='EA200002'><v>3</v></c></row>";
    f.read(rows);
    EXPECT_EQ(f.cell("C2"), nullptr);
    EXPECT_EQ(f.cell("A199999")->value.as_number(), 199999);
    EXPECT_EQ(f.formula("DZ200001"), "$A$1:$A$2*1");
    EXPECT_EQ(f.cell("DZ200002"), nullptr) << "the array's cached value read as a constant";
    EXPECT_EQ(f.cell("EA200002")->value.as_number(), 3);
}

TEST(SheetCells, CellPictures) {
    Fixture f;
    model::CellPicture pic;
    pic.mime = "image/png";
    // vm counts from 1: vm='1' finds the entry without a picture, vm='2' the picture, and vm='3'
    // lies past the end.
    f.ctx.cell_pictures = {std::nullopt, model::CellPicturePtr::make(pic)};
    f.ctx.style_map = {0, 3};
    f.read(
        "<row><c r='A1' vm='2' s='1' t='e'><v>#VALUE!</v></c><c r='B1' "
        "vm='2'><f>IMAGE(\"u\")</f></c>"
        "<c r='C1' vm='1' t='str'><v>fallback</v></c><c r='D1' vm='3'><v>1</v></c></row>");
    // A1 and B1 get pictures. A picture cell keeps its style, B1 loses its IMAGE formula, and C1
    // falls back to its own text.
    EXPECT_EQ(f.sheet.cell_pictures->size(), 2u);
    EXPECT_EQ(f.cell("A1")->style, 3u);
    EXPECT_TRUE(f.cell("A1")->value.eq(Value::error(ErrorKind::Value)));
    EXPECT_FALSE(f.cell("B1")->formula);
    EXPECT_EQ(f.cell("C1")->value.as_text(), "fallback");
    EXPECT_EQ(f.ctx.notes.size(), 2u) << ::testing::PrintToString(f.ctx.notes);
}

// Cells reach the sheet a band at a time when they come in order; in any
// other order (rows out of order or repeated, cells going back within a row,
// one position twice, pictures between them) the sheet must hold what
// writing each cell in turn gives: the last cell read at a position (a
// picture's cell holds #VALUE!).
TEST(SheetCells, CellsInAnyOrderEndAsTheLastReadAtEachPosition) {
    model::CellPicture pic;
    pic.mime = "image/png";
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round can be run again as it was.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Fixture f;
        f.ctx.cell_pictures = {model::CellPicturePtr::make(pic)};
        // Mostly in order, with jumps back and forth over band edges.
        std::map<CellRef, Value> expected;
        std::map<CellRef, bool> picture;
        std::string rows;
        std::uint32_t row = 0;
        for (int r = 0; r < 60; ++r) {
            const int how = static_cast<int>(rng() % 8);
            if (how == 0) {
                row = static_cast<std::uint32_t>(rng() % 300);
            } else if (how == 1 && row > 0) {
                // Steps back by at least 1 and at most row: with row 5 the remainder is 0 to 4 and
                // the step 1 to 5, so the unsigned row cannot wrap. The row > 0 test above also
                // keeps the divisor from being zero.
                row -= 1 + static_cast<std::uint32_t>(rng() % std::min<std::uint32_t>(row, 70));
            } else {
                row += 1 + static_cast<std::uint32_t>(rng() % 3);
            }
            rows += "<row r='" + std::to_string(row + 1) + "'>";
            const int cells = 1 + static_cast<int>(rng() % 6);
            for (int c = 0; c < cells; ++c) {
                // Up to six cells over five columns, so steps back and repeated positions within a
                // row come up often.
                const CellRef at{row, static_cast<std::uint32_t>(rng() % 5)};
                // Whole numbers below 1000 survive the six decimals of std::to_string unchanged.
                const double x = static_cast<double>(rng() % 1000);
                if (rng() % 12 == 0) {
                    rows += "<c r='" + at.to_a1() + "' vm='1'><v>" + std::to_string(x) + "</v></c>";
                    picture[at] = true;
                    expected[at] = Value::error(ErrorKind::Value);
                } else {
                    rows += "<c r='" + at.to_a1() + "'><v>" + std::to_string(x) + "</v></c>";
                    // Recorded as false, not left out, so that a number written over an earlier
                    // picture is checked to have removed it.
                    picture[at] = false;
                    expected[at] = Value::number(x);
                }
            }
            rows += "</row>";
        }
        f.read(rows);
        std::size_t stored = 0;
        for (const auto& c : f.sheet.cells().range_iter({{0, 0}, {kMaxRows - 1, kMaxCols - 1}})) {
            const CellRef at{c.row, c.col};
            // Checked before expected[at] is used, since operator[] would add the missing position
            // and spoil the counts below.
            ASSERT_TRUE(expected.contains(at)) << at.to_a1();
            EXPECT_TRUE(c.cell.value.eq(expected[at])) << at.to_a1();
            ++stored;
        }
        // The walk shows that nothing stored is unexpected; the equal count shows that nothing
        // expected is missing. len() must agree with what the walk finds.
        EXPECT_EQ(stored, expected.size());
        EXPECT_EQ(f.sheet.cells().len(), expected.size());
        for (const auto& [at, has] : picture)
            EXPECT_EQ(f.sheet.cell_pictures->contains(at), has) << at.to_a1();
    }
}

}  // namespace
}  // namespace calvix::xlsx
