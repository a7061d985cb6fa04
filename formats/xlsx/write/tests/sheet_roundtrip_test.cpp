// Round trips of worksheets through the reader: a generated workbook is
// written (worksheet parts, styles, shared strings), packed and read back,
// and the model read back equals the one written (styles compared by
// record, not by index). Shared-formula packages, which the writer never
// produces, are built as fixtures and written back as plain formulas.
#include <gtest/gtest.h>

#include <map>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/array_formula_check.h"
#include "formats/xlsx/write/doc_parts_xml.h"
#include "formats/xlsx/write/styles_writer.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {
namespace {

using model::Cell;
using model::Color;
using model::Style;

// Writes workbooks with the separate part writers, packs the parts with the test package builder
// and compares what the reader makes of them, cell by cell and setting by setting. write_parts,
// pack and read_back are the steps, and round_trip joins them. The part writers share one
// PackageParts, which gathers strings and formats from the sheets, so the sheets have to be
// written before the parts that list these. values_workbook and formulas_workbook build the main
// inputs anew on each call, so a test can change one copy into the expected result. The last test
// sends the same books through the whole package writer.
struct Written {
    std::vector<std::string> sheets;
    std::string styles;
    std::string shared_strings;
    bool dynamic_arrays = false;
    bool full_calc = false;
};

// The order matters: each worksheet adds to the package's shared strings, formats and flags while
// it is written. The styles part, the string table and the two flags are taken only after the
// loop, when they cover all sheets.
Written write_parts(const model::Workbook& wb) {
    PackageParts package(1);
    Written w;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i)
        w.sheets.push_back(write_worksheet_part(wb, i, i == 0, package).bytes);
    NumFmtTable num_fmts;
    w.styles = write_styles_part(wb, package.dxfs, {}, num_fmts);
    w.shared_strings = shared_strings_xml(package.shared_strings, *wb.phonetics);
    w.dynamic_arrays = package.dynamic_array_metadata_flag;
    w.full_calc = package.full_calc_on_load_flag;
    return w;
}

// The sheet names come from the workbook, since a worksheet part does not hold its own name. So w
// must have been written from this same wb, with the sheets in the same order. The two flags are
// not packed; the formula test checks them directly.
std::string pack(const model::Workbook& wb, const Written& w) {
    testing::PackageParts def;
    for (std::size_t i = 0; i < w.sheets.size(); ++i)
        def.sheets.emplace_back(wb.sheet(i).name, w.sheets[i]);
    def.styles = w.styles;
    def.shared_strings = w.shared_strings;
    return testing::build_package(def);
}

// After a failed read the caller gets a default workbook, so its comparisons go on and fail
// without touching a missing value.
model::Workbook read_back(const std::string& bytes) {
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().display());
    return read ? std::move(read->workbook) : model::Workbook();
}

// Sheets and styles are checked as XML before the reader sees them, so a malformed worksheet is
// reported with its own text instead of as a read error further on.
model::Workbook round_trip(const model::Workbook& wb) {
    const Written w = write_parts(wb);
    for (const std::string& part : w.sheets) {
        const auto error = testing::xml_wellformedness_error(part);
        EXPECT_FALSE(error.has_value()) << *error << "\n" << part;
    }
    EXPECT_FALSE(testing::xml_wellformedness_error(w.styles).has_value());
    return read_back(pack(wb, w));
}

// Used for failure messages only. It accepts null, because a cell may be missing on one side; an
// array formula anchored at C1 shows as "array C1:C3".
std::string describe(model::CellPtr c) {
    if (!c) return "(none)";
    std::string out = c->input_text();
    if (c->formula) {
        out += c->formula->dynamic() ? " dynamic" : "";
        if (c->formula->array()) out += " array " + c->formula->array()->to_a1();
    }
    return out + " style " + std::to_string(c->style);
}

// A plain formula that relies on array evaluation is saved as a one-cell
// array formula, and reads back as one.
bool written_as_array(const model::Workbook& book, std::size_t sheet, const CellRef& at,
                      const model::Formula& saved, const model::Formula& read) {
    // Accepts a change only if the saved formula had no array, the one read has an array of
    // exactly its own cell (B2 gives B2:B2), and the writer's own check asks for it. Without that
    // last condition an array added for no reason would pass.
    return !saved.array() && read.array() && *read.array() == RangeRef{at, at} &&
           needs_array_formula(book, sheet, at.row, at.col, saved);
}

// Collects the cells of both sheets by position and walks the union of the positions, so a cell
// present on one side only is reported too. Looping over one sheet alone would miss extra cells in
// the other.
void expect_same_cells(const model::Workbook& a, const model::Workbook& b, std::size_t sheet) {
    const model::Sheet& x = a.sheet(sheet);
    const model::Sheet& y = b.sheet(sheet);
    std::map<CellRef, model::CellPtr> cells_x, cells_y;
    // A sheet with no cells has no extent, and its map then stays empty.
    if (auto e = x.cells().extent())
        for (const auto sc : x.cells().range_iter(*e))
            cells_x[{sc.row, sc.col}] = model::CellPtr(sc.cell);
    if (auto e = y.cells().extent())
        for (const auto sc : y.cells().range_iter(*e))
            cells_y[{sc.row, sc.col}] = model::CellPtr(sc.cell);
    std::set<CellRef> keys;
    for (const auto& [k, v] : cells_x) keys.insert(k);
    for (const auto& [k, v] : cells_y) keys.insert(k);
    for (const CellRef& at : keys) {
        // A position missing on this side becomes null, which makes the comparison below false.
        model::CellPtr cx = cells_x.contains(at) ? cells_x[at] : nullptr;
        model::CellPtr cy = cells_y.contains(at) ? cells_y[at] : nullptr;
        // The order of the terms guards the pointers: both cells must exist before they are read,
        // and both or neither must have a formula before the formulas are compared. The style
        // indices may differ between the books, so each is looked up in its own style table and
        // the records are compared.
        const bool same =
            cx && cy && cx->value.eq(cy->value) &&
            (cx->formula.get() == nullptr) == (cy->formula.get() == nullptr) &&
            (!cx->formula || (cx->formula->text() == cy->formula->text() &&
                              cx->formula->dynamic() == cy->formula->dynamic() &&
                              (cx->formula->same_array(*cy->formula) ||
                               written_as_array(a, sheet, at, *cx->formula, *cy->formula)))) &&
            a.styles->get(cx->style).eq(b.styles->get(cy->style));
        EXPECT_TRUE(same) << x.name << "!" << at.to_a1() << ": " << describe(cx) << " vs "
                          << describe(cy);
    }
}

// Returns the index by which cells, columns and rows of this workbook refer to the style; it means
// nothing in another workbook.
std::uint32_t add_style(model::Workbook& wb, const Style& s) {
    return wb.styles.write().intern(s);
}

// ASSERT macros need a function that returns void, and they leave only this helper: after a failed
// put the calling code still runs on.
void roundtrip_put(model::Sheet& s, std::uint32_t row, std::uint32_t col, Value v,
                   std::uint32_t style = 0) {
    ASSERT_TRUE(s.set_cell(row, col, Cell{std::move(v), {}, style}).has_value());
}

// With the defaults this stores a plain formula. A legacy array sets array and leaves dynamic
// false; a dynamic formula sets dynamic alone, and its spill range is recorded on the sheet by the
// caller.
void roundtrip_put_formula(model::Sheet& s, std::uint32_t row, std::uint32_t col,
                           std::string_view text, Value cached, bool dynamic = false,
                           std::optional<RangeRef> array = {}) {
    model::Formula f = model::Formula::from_text(text);
    f.set_dynamic(dynamic);
    if (array) f.set_array(*array);
    ASSERT_TRUE(
        s.set_cell(row, col, Cell{std::move(cached), model::FormulaPtr::make(std::move(f)), 0})
            .has_value());
}

// Values of every kind, styles, merges, column and row settings, views.
model::Workbook values_workbook() {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    Style bold;
    bold.font.bold = true;
    bold.font.color = Color::theme(4, -250);
    Style money;
    // The quotes need escaping in the attribute, and the currency sign is not ASCII.
    money.num_fmt = model::SharedText("#,##0.00 \"€\"");
    money.fill = {model::PatternType::Solid, Color::rgb(0xFFEE00), Color()};
    money.borders.bottom = {model::BorderStyle::Double, Color::rgb(0x112233)};
    Style wrapped;
    wrapped.align.wrap = true;
    // The file format stores downward angles as 90 plus their size, so -30 is 120 in the file and
    // must come back as -30.
    wrapped.align.rotation = -30;
    wrapped.protection.locked = false;
    // Interned before the cells and settings below, which hold these indices.
    const std::uint32_t b = add_style(wb, bold);
    const std::uint32_t m = add_style(wb, money);
    const std::uint32_t w = add_style(wb, wrapped);

    // Values that are easily damaged as text: 0.1 and 123456789.123 have no exact binary form, and
    // 1e20 and 1.5e-7 may be written with an exponent.
    const Value numbers[] = {Value::number(0),      Value::number(-3.5),
                             Value::number(0.1),    Value::number(1e20),
                             Value::number(1.5e-7), Value::number(123456789.123)};
    // Odd rows get the money style, even rows none.
    for (std::uint32_t i = 0; i < std::size(numbers); ++i)
        roundtrip_put(s, i, 0, numbers[i], i % 2 ? m : 0);
    // Each text is a trap of its own. XML parsing turns a raw "\r\n" into "\n"; outer spaces must
    // be marked as kept; "_x0041_" looks like the format's escape for "A" and must not be decoded
    // to it; character 1 is not allowed in XML 1.0 at all; and an empty text must stay a cell with
    // a value.
    const std::string_view texts[] = {"plain",     "line\r\nbreak", " padded ", "_x0041_ kept",
                                      "tab\there", "ctl\x01x",      "",         "Ünïcødé ✓",
                                      "<&\"'>",    "trailing\n"};
    for (std::uint32_t i = 0; i < std::size(texts); ++i)
        roundtrip_put(s, i, 1, Value::text_from_str(texts[i]), i == 0 ? b : 0);
    roundtrip_put(s, 0, 2, Value::boolean(true));
    roundtrip_put(s, 1, 2, Value::boolean(false), w);
    // Runs through the error kinds by number and puts kind e in row e. It relies on the numbers
    // from 0 to GettingData having no gaps; a kind numbered after that is not tried here.
    for (int e = 0; e <= static_cast<int>(ErrorKind::GettingData); ++e)
        roundtrip_put(s, static_cast<std::uint32_t>(e), 3, Value::error(static_cast<ErrorKind>(e)));
    // Column 700 counted from zero is ZY, so this cell is ZY21.
    roundtrip_put(s, 20, 700, Value::number(7));          // far away, past column Z
    EXPECT_TRUE(s.set_cell_style(25, 4, b).has_value());  // a style without a value

    s.merges.write() = {RangeRef{{30, 0}, {31, 2}}, RangeRef{{33, 1}, {40, 1}}};
    auto& cols = s.cols.write();
    // Columns 1 and 2 are equal neighbours, which the file format can store as a single span; they
    // must still come back as two entries.
    cols[1] = {100.0f, false, 0, false, std::nullopt, false};
    cols[2] = {100.0f, false, 0, false, std::nullopt, false};
    cols[3] = {std::nullopt, true, 2, true, b, false};
    cols[5] = {30.0f, false, 1, false, std::nullopt, false};
    auto& rows = s.rows.write();
    rows[2] = {30.0f, false, 0, false, std::nullopt, true};
    rows[4] = {std::nullopt, true, 0, false, std::nullopt, false};
    rows[6] = {std::nullopt, false, 3, true, w, false};
    // Lies below the last row with a cell, so it is saved only if the writer goes through the row
    // settings as well as the cells.
    rows[50] = {25.0f, true, 1, false, std::nullopt, true};  // no cells on it
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{2, 1};
    s.view_top_left = {4, 3};  // the scrolling pane's first cell, below and right of the frozen
    s.view_active = {5, 3};
    s.zoom = 150;
    s.tab_color = Color::rgb(0x3366FF);
    // The file format's default is true for this setting and for gridlines and zeros, so a value
    // lost on the way would read back as true and be noticed.
    s.summary_below = false;
    s.show_gridlines = false;
    s.show_zeros = false;
    s.default_row_height = 25.0f;
    s.default_col_width = 80.0f;

    EXPECT_TRUE(wb.add_sheet("Second view").has_value());
    model::Sheet& t = wb.sheet_mut(1);
    roundtrip_put(t, 0, 0, Value::text_from_str("plain"));  // shares the string of the first sheet
    // Without frozen panes the first visible cell belongs to the view itself, not to a pane as on
    // the first sheet.
    t.view_top_left = {10, 2};
    t.view_active = {12, 3};
    t.right_to_left = true;
    t.show_headings = false;
    t.show_formulas = true;
    t.view = model::SheetView::PageBreakPreview;
    t.summary_right = false;
    // The smallest zoom the file format allows.
    t.zoom = 10;
    return wb;
}

// Covers what expect_same_cells leaves out. The default row height and column width are compared
// with the small tolerance of EXPECT_FLOAT_EQ, the other settings with plain equality.
void expect_same_layout(const model::Sheet& x, const model::Sheet& y) {
    EXPECT_EQ(*x.merges, *y.merges) << x.name;
    EXPECT_EQ(*x.cols, *y.cols) << x.name;
    EXPECT_EQ(*x.rows, *y.rows) << x.name;
    EXPECT_EQ(x.freeze, y.freeze) << x.name;
    EXPECT_EQ(x.view_active, y.view_active) << x.name;
    EXPECT_EQ(x.view_top_left, y.view_top_left) << x.name;
    EXPECT_EQ(x.zoom, y.zoom) << x.name;
    EXPECT_EQ(x.tab_color, y.tab_color) << x.name;
    EXPECT_EQ(x.summary_below, y.summary_below) << x.name;
    EXPECT_EQ(x.summary_right, y.summary_right) << x.name;
    EXPECT_EQ(x.show_gridlines, y.show_gridlines) << x.name;
    EXPECT_EQ(x.show_headings, y.show_headings) << x.name;
    EXPECT_EQ(x.show_formulas, y.show_formulas) << x.name;
    EXPECT_EQ(x.show_zeros, y.show_zeros) << x.name;
    EXPECT_EQ(x.right_to_left, y.right_to_left) << x.name;
    EXPECT_EQ(x.view, y.view) << x.name;
    EXPECT_FLOAT_EQ(x.default_row_height, y.default_row_height) << x.name;
    EXPECT_FLOAT_EQ(x.default_col_width, y.default_col_width) << x.name;
}

TEST(SheetRoundTrip, ValuesStylesAndLayoutReadBackEqual) {
    const model::Workbook wb = values_workbook();
    const model::Workbook back = round_trip(wb);
    // Must stop here on a wrong count, since the loop indexes both sheets.
    ASSERT_EQ(back.sheets.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        expect_same_cells(wb, back, i);
        expect_same_layout(wb.sheet(i), back.sheet(i));
    }
}

// Guards against output that depends on anything but the model, such as the order of an unordered
// container or state left over from an earlier save.
TEST(SheetRoundTrip, SavingTwiceGivesTheSameBytes) {
    const model::Workbook wb = values_workbook();
    const Written a = write_parts(wb);
    const Written b = write_parts(wb);
    EXPECT_EQ(a.sheets, b.sheets);
    EXPECT_EQ(a.styles, b.styles);
    EXPECT_EQ(a.shared_strings, b.shared_strings);
    // And the model read back writes the same parts again.
    const Written again = write_parts(round_trip(wb));
    // Worksheet XML refers to styles and strings by index, so equal text here also means that
    // their numbering in the sheets survived the round trip.
    EXPECT_EQ(a.sheets, again.sheets);
    EXPECT_EQ(a.shared_strings, again.shared_strings);
}

TEST(SheetRoundTrip, PhoneticRunsTravelWithTheirText) {
    model::Workbook wb;
    roundtrip_put(wb.sheet_mut(0), 0, 0, Value::text_from_str("東京"));
    // The reading is kept on the workbook and tied to the cell by its text, so the first member
    // must equal the cell's text. The run 0 to 2 covers both characters.
    model::PhoneticString reading{"東京", {{0, 2, "とうきょう"}}, model::PhoneticProps{0, {}, {}}};
    wb.phonetics.write().push_back(reading);
    const model::Workbook back = round_trip(wb);
    ASSERT_EQ(back.phonetics->size(), 1u);
    EXPECT_EQ((*back.phonetics)[0], reading);
    expect_same_cells(wb, back, 0);
}

// Formulas of every form the writer produces.
model::Workbook formulas_workbook() {
    // Nothing is calculated here: each cached value is given by hand and should agree with its
    // formula. For example A1 is 2, so LET(x,A1,y,x+1,x*y) is 2*3 = 6, and SUM($A$1:A1)+A1# is 2+2
    // = 4.
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    roundtrip_put(s, 0, 0, Value::number(2));
    roundtrip_put(s, 1, 0, Value::text_from_str("ab"));
    roundtrip_put_formula(s, 0, 1, "=A1*2", Value::number(4));
    roundtrip_put_formula(s, 1, 1, "=A2&\"x\"", Value::text_from_str("abx"));
    roundtrip_put_formula(s, 2, 1, "=A1>1", Value::boolean(true));
    roundtrip_put_formula(s, 3, 1, "=1/0", Value::error(ErrorKind::Div0));
    roundtrip_put_formula(s, 4, 1, "=CONCAT(A2,\"<\",A1)", Value::text_from_str("ab<2"));
    // In files such newer functions, and the names they declare, carry prefixes; these must be
    // gone when the text is read back.
    roundtrip_put_formula(s, 5, 1, "=LET(x,A1,y,x+1,x*y)", Value::number(6));
    roundtrip_put_formula(s, 6, 1, "=LAMBDA(a,b,a*b)(2,3)", Value::number(6));
    roundtrip_put_formula(s, 7, 1, "=SUM($A$1:A1)+A1#", Value::number(4));
    roundtrip_put_formula(s, 8, 1, "=NOW()", Value::empty());  // no cached value
    // The carriage return is in the cached value, not in the formula text, so the value needs
    // escaping as well.
    roundtrip_put_formula(s, 9, 1, "=A2&CHAR(13)", Value::text_from_str("ab\r"));
    // A legacy array formula over C1:C3; only its anchor is stored.
    roundtrip_put_formula(s, 0, 2, "=A1:A3*2", Value::number(4), false, RangeRef{{0, 2}, {2, 2}});
    // A dynamic formula spilling over D1:D3, and one that does not spill.
    roundtrip_put_formula(s, 0, 3, "=SEQUENCE(3)", Value::number(1), true);
    // Only the anchor D1 holds the formula. The range it fills and the values 2 and 3 below it are
    // kept apart from the cells, and the writer has to bring them together.
    s.spill_ranges.write()[RangeRef{{0, 3}, {2, 3}}] = CellRef{0, 3};
    s.spill_values.write()[CellRef{1, 3}] = Value::number(2);
    s.spill_values.write()[CellRef{2, 3}] = Value::number(3);
    roundtrip_put_formula(s, 0, 4, "=FILTER(A1:A2,A1:A2<>\"\")", Value::number(2), true);
    // A formula whose spill is blocked; this cached error does not come back as it is, so the
    // tests adjust their expected copy.
    roundtrip_put_formula(s, 1, 4, "=SORT(A1:A2)", Value::error(ErrorKind::Spill), true);
    return wb;
}

TEST(SheetRoundTrip, FormulasOfEveryFormReadBackEqual) {
    const model::Workbook wb = formulas_workbook();
    const Written w = write_parts(wb);
    // The cm attribute in the cells below points into the workbook's metadata part, and this flag
    // tells that such a part is needed.
    EXPECT_TRUE(w.dynamic_arrays);
    EXPECT_TRUE(w.full_calc);
    const std::string& xml = w.sheets[0];
    // A dynamic formula is saved as an array formula over its spill range plus the cm mark. C1
    // below, a legacy array, has the same form without cm, which is how the two are told apart.
    EXPECT_NE(xml.find("<c r=\"D1\" cm=\"1\"><f t=\"array\" ref=\"D1:D3\">_xlfn.SEQUENCE(3)</f>"
                       "<v>1</v></c>"),
              std::string::npos);
    // A spilled cell is saved as a bare value without a formula.
    EXPECT_NE(xml.find("<c r=\"D2\"><v>2</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"C1\"><f t=\"array\" ref=\"C1:C3\">A1:A3*2</f><v>4</v></c>"),
              std::string::npos);
    // Without a recorded spill range the array covers just the formula's own cell.
    EXPECT_NE(xml.find("<c r=\"E1\" cm=\"1\"><f t=\"array\" ref=\"E1\">"
                       "_xlfn._xlws.FILTER(A1:A2,A1:A2&lt;&gt;\"\")</f>"),
              std::string::npos);
    // A text result stands in the cell itself with type "str", not in the shared string table.
    EXPECT_NE(xml.find("<c r=\"B2\" t=\"str\"><f>A2&amp;\"x\"</f><v>abx</v></c>"),
              std::string::npos);
    // An empty cached value leaves out the v element altogether.
    EXPECT_NE(xml.find("<c r=\"B9\"><f>NOW()</f></c>"), std::string::npos);
    EXPECT_NE(xml.find("<v>ab_x000D_</v>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"E2\" cm=\"1\" t=\"e\"><f t=\"array\" ref=\"E2\">"
                       "_xlfn._xlws.SORT(A1:A2)</f><v>#VALUE!</v></c>"),
              std::string::npos);

    // Differs from wb in E2 alone: the cached error changes, while the formula text and its
    // dynamic flag must survive.
    model::Workbook expected = formulas_workbook();
    // #SPILL! has no file form: it is written as #VALUE!.
    roundtrip_put_formula(expected.sheet_mut(0), 1, 4, "=SORT(A1:A2)",
                          Value::error(ErrorKind::Value), true);
    const model::Workbook back = round_trip(wb);
    expect_same_cells(expected, back, 0);
}

// Shared formulas are read as plain formulas, and written back so.
TEST(SheetRoundTrip, SharedFormulaFixturesWriteBackAsPlainFormulas) {
    // Only B1 holds the formula text; B2 and B3 name the group by its index and have no text of
    // their own.
    testing::PackageParts def;
    def.sheets.emplace_back(
        "Shared", testing::worksheet_xml(
                      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" si=\"0\" "
                      "ref=\"B1:B3\">A1*$A$1+C$1</f><v>1</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/>"
                      "<v>2</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/>"
                      "<v>3</v></c></row>"));
    const model::Workbook first = read_back(testing::build_package(def));
    const Written w = write_parts(first);
    const std::string& xml = w.sheets[0];
    EXPECT_EQ(xml.find("shared"), std::string::npos);
    // The text of B1 is shifted one row down: A1 becomes A2, while $A$1 and the fixed row in C$1
    // stay. B3 is shifted by two.
    EXPECT_NE(xml.find("<c r=\"B2\"><f>A2*$A$1+C$1</f><v>2</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"B3\"><f>A3*$A$1+C$1</f><v>3</v></c>"), std::string::npos);
    expect_same_cells(first, round_trip(first), 0);
}

// The same sheets through the whole package writer: the reader takes its
// package back without a note, and the model is the same.
TEST(SheetRoundTrip, WholePackagesReadBackEqual) {
    model::Workbook expected_formulas = formulas_workbook();
    roundtrip_put_formula(expected_formulas.sheet_mut(0), 1, 4, "=SORT(A1:A2)",
                          Value::error(ErrorKind::Value), true);
    // Each pair holds the book to write and the book expected back; they differ only for the
    // formulas, in E2.
    const std::pair<model::Workbook, model::Workbook> cases[] = {
        {values_workbook(), values_workbook()}, {formulas_workbook(), expected_formulas}};
    for (const auto& [wb, expected] : cases) {
        auto package = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(package.has_value()) << package.error().display();
        auto read = read_xlsx_package(package->bytes);
        ASSERT_TRUE(read.has_value()) << read.error().display();
        EXPECT_TRUE(read->notes.empty());
        ASSERT_EQ(read->workbook.sheets.size(), wb.sheets.size());
        for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
            expect_same_cells(expected, read->workbook, i);
            expect_same_layout(expected.sheet(i), read->workbook.sheet(i));
        }
        // Equal bytes mean that the package holds nothing that changes from one save to the next,
        // such as the current time.
        auto again = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(package->bytes, again->bytes);
    }
}

}  // namespace
}  // namespace calvix::xlsx
