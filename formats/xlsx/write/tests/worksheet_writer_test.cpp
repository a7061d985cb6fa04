// Tests of the worksheet part's text: the head elements, rows and cells,
// with the edge cases a reader would not show (what is left out, caps,
// numbering of pictures).
#include "formats/xlsx/write/worksheet_writer.h"

#include <gtest/gtest.h>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/dynamic_spill_ranges.h"
#include "formats/xlsx/write/sheet_head_xml.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

// Writes sheets from models built in memory and compares the resulting XML text, either the whole
// worksheet part or one head element through its own function. sheet_xml is the usual way in: it
// writes sheet 0 and checks that the result is well-formed before a test looks at it. between and
// worksheet_writer_has then pick out the piece under test. A test that also checks shared strings
// or cell pictures passes its own PackageParts, because the writer collects them there. The last
// test covers the choice of spill ranges that belong to dynamic formulas.
std::string sheet_xml(const model::Workbook& wb, bool selected = true,
                      PackageParts* package = nullptr) {
    PackageParts own(1);
    std::string xml = write_worksheet_part(wb, 0, selected, package ? *package : own).bytes;
    const auto error = testing::xml_wellformedness_error(xml);
    // The message is streamed only when the check fails, so *error is not read while error is
    // empty.
    EXPECT_FALSE(error.has_value()) << *error;
    return xml;
}

// The text between the end of `after` and the start of `before`.
std::string between(const std::string& xml, std::string_view after, std::string_view before) {
    const std::size_t a = xml.find(after);
    // A missing marker comes back as readable text, so the failed comparison shows which one was
    // not found.
    if (a == std::string::npos) return "(missing " + std::string(after) + ")";
    const std::size_t start = a + after.size();
    // The search starts after the first marker, so an earlier occurrence of the end text is passed
    // over.
    const std::size_t b = xml.find(before, start);
    return b == std::string::npos ? "(missing end)" : xml.substr(start, b - start);
}

bool worksheet_writer_has(const std::string& text, std::string_view piece) {
    return text.find(piece) != std::string::npos;
}

TEST(WorksheetWriter, NewSheetHead) {
    const model::Workbook wb;
    const std::string xml = sheet_xml(wb);
    EXPECT_TRUE(xml.starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
        "<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData></sheetData>"));
    EXPECT_TRUE(xml.ends_with("</worksheet>"));
    EXPECT_FALSE(worksheet_writer_has(sheet_xml(wb, false), "tabSelected"));
    PackageParts package(1);
    // The new workbook has a single sheet, so index 1 is out of range and gives an empty part.
    EXPECT_TRUE(write_worksheet_part(wb, 1, true, package).bytes.empty());
}

TEST(WorksheetWriter, SheetPr) {
    struct Case {
        bool below, right;
        std::optional<model::Color> tab;
        bool fit;
        std::string_view text;
    };
    // Attributes at their defaults are left out, and with nothing to say the element itself is
    // missing. The summary flags are written only when false. The theme tint is held in
    // thousandths, so 400 becomes 0.4, and an RGB color gets an opaque FF alpha in front.
    const Case cases[] = {
        {true, true, std::nullopt, false, ""},
        {true, true, model::Color::rgb(0xFF0000), false,
         "<sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr>"},
        {false, true, std::nullopt, false, "<sheetPr><outlinePr summaryBelow=\"0\"/></sheetPr>"},
        {false, false, model::Color::theme(3, 400), true,
         "<sheetPr><tabColor theme=\"3\" tint=\"0.4\"/><outlinePr summaryBelow=\"0\" "
         "summaryRight=\"0\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>"},
    };
    for (const Case& c : cases) {
        model::Sheet s("S");
        s.summary_below = c.below;
        s.summary_right = c.right;
        s.tab_color = c.tab;
        if (c.fit) s.print.write().fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
        std::string out;
        write_sheet_pr(out, s);
        EXPECT_EQ(out, c.text);
    }
}

TEST(WorksheetWriter, ZoomAndPanes) {
    // Zoom is written only from 10 to 400. The neighbors 9 and 401 are dropped rather than
    // clamped, and 100 is left out as the default.
    for (const auto& [zoom, written] :
         {std::pair{100, false}, {9, false}, {401, false}, {10, true}, {400, true}}) {
        model::Sheet s("S");
        s.zoom = static_cast<std::uint16_t>(zoom);
        std::string out;
        write_sheet_views(out, s, false);
        EXPECT_EQ(
            worksheet_writer_has(out, "zoomScale=\"" + std::to_string(zoom) +
                                          "\" zoomScaleNormal=\"" + std::to_string(zoom) + "\""),
            written)
            << zoom;
    }
    struct Pane {
        std::uint32_t rows, cols;
        CellRef top_left;
        std::string_view text;
    };
    // Frozen rows become ySplit and frozen columns xSplit. On each axis topLeftCell takes the
    // larger of the split and the scroll position: 3 rows and 2 columns with a view at {9, 0} give
    // row index 9 and column index 2, which is C10. Splits past the grid keep their numbers, but
    // the cell is held at the last one, XFD1048576.
    const Pane panes[] = {
        {2,
         0,
         {0, 0},
         "<pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\" activeCell=\"A1\" sqref=\"A1\"/>"},
        {0,
         1,
         {0, 0},
         "<pane xSplit=\"1\" topLeftCell=\"B1\" activePane=\"topRight\" state=\"frozen\"/>"
         "<selection pane=\"topRight\" activeCell=\"A1\" sqref=\"A1\"/>"},
        {3,
         2,
         {9, 0},
         "<pane xSplit=\"2\" ySplit=\"3\" topLeftCell=\"C10\" activePane=\"bottomRight\" "
         "state=\"frozen\"/><selection pane=\"bottomRight\" activeCell=\"A1\" sqref=\"A1\"/>"},
        {0, 0, {4, 4}, "<selection activeCell=\"A1\" sqref=\"A1\"/>"},
        {1048576,
         20000,
         {0, 0},
         "<pane xSplit=\"20000\" ySplit=\"1048576\" topLeftCell=\"XFD1048576\" "
         "activePane=\"bottomRight\" state=\"frozen\"/>"
         "<selection pane=\"bottomRight\" activeCell=\"A1\" sqref=\"A1\"/>"},
    };
    for (const Pane& p : panes) {
        model::Sheet s("S");
        // The freeze is set for every case, even {0, 0}, which writes no pane and also no scroll
        // position.
        s.freeze = std::pair{p.rows, p.cols};
        s.view_top_left = p.top_left;
        std::string out;
        write_sheet_views(out, s, false);
        EXPECT_EQ(between(out, "workbookViewId=\"0\">", "</sheetView>"), p.text);
        EXPECT_FALSE(worksheet_writer_has(out, "<sheetView topLeftCell"))
            << "a frozen view names its pane only";
    }
    model::Sheet scrolled("S");
    // With no freeze set, the scroll position goes on the sheetView element itself: {4, 2} is C5.
    scrolled.view_top_left = {4, 2};
    std::string out;
    write_sheet_views(out, scrolled, false);
    EXPECT_TRUE(worksheet_writer_has(out, "<sheetView topLeftCell=\"C5\" workbookViewId=\"0\">"));
}

TEST(WorksheetWriter, WidthsAndHeights) {
    // 9.140625 is also the width that a column with no size of its own gets in the column tests
    // below, so 64 pixels is the default width.
    EXPECT_DOUBLE_EQ(pixels_to_file_width(64.0f), 9.140625);
    EXPECT_DOUBLE_EQ(pixels_to_file_width(6.0f), 0.7890625);
    EXPECT_DOUBLE_EQ(pixels_to_file_width(-5.0f), 0.0);
    // Widths are capped, and 1790 pixels already gives the largest one. Negative sizes become 0.
    EXPECT_DOUBLE_EQ(pixels_to_file_width(1e9f), pixels_to_file_width(1790.0f));
    // A pixel is three quarters of a point, so 21 pixels give 15.75.
    EXPECT_DOUBLE_EQ(pixels_to_points(20.0f), 15.0);
    EXPECT_DOUBLE_EQ(pixels_to_points(21.0f), 15.75);
    EXPECT_DOUBLE_EQ(pixels_to_points(-1.0f), 0.0);

    model::Sheet s("S");
    s.default_col_width = 100.0f;
    s.default_row_height = 30.0f;
    s.rows.write()[3].outline = 9;
    s.cols.write()[2].outline = 2;
    std::string out;
    write_sheet_format_pr(out, s);
    EXPECT_EQ(out, "<sheetFormatPr defaultColWidth=\"" +
                       format_xml_number(pixels_to_file_width(100)) +
                       "\" defaultRowHeight=\"22.5\" customHeight=\"1\" outlineLevelRow=\"9\" "
                       "outlineLevelCol=\"2\"/>");
}

TEST(WorksheetWriter, ColumnRuns) {
    model::Sheet s("S");
    auto& cols = s.cols.write();
    // Neighboring columns with equal settings are joined into one col element. Keys are zero-based
    // and min and max one-based, so 1 to 3 become min 2, max 4.
    for (std::uint32_t c = 1; c <= 3; ++c) cols[c].size = 100.0f;  // B:D
    cols[4].size = 50.0f;                                          // E
    // G has the same width as E but cannot join it, because F lies between them and has no entry.
    cols[6].size = 50.0f;                                          // G, after a gap
    cols[8].custom = true;                                         // I: custom alone
    // The fields are size, hidden, outline, collapsed, style and custom, in that order. Outline 9
    // is capped at 7, and style 7 falls back to 0.
    cols[9] = {std::nullopt, true, 9, true, 7, false};             // J: style beyond the table
    // Column indexes end at 16383, so this entry is skipped.
    cols[16384].size = 10.0f;                                      // off the grid
    std::string out;
    // The 3 is the size of the style table, which makes 0 to 2 the valid style indexes.
    write_cols(out, s, 3);
    const std::string w100 = format_xml_number(pixels_to_file_width(100));
    const std::string w50 = format_xml_number(pixels_to_file_width(50));
    EXPECT_EQ(out, "<cols><col min=\"2\" max=\"4\" width=\"" + w100 +
                       "\" customWidth=\"1\"/><col min=\"5\" max=\"5\" width=\"" + w50 +
                       "\" customWidth=\"1\"/><col min=\"7\" max=\"7\" width=\"" + w50 +
                       "\" customWidth=\"1\"/><col min=\"9\" max=\"9\" width=\"9.140625\"/>"
                       "<col min=\"10\" max=\"10\" width=\"9.140625\" style=\"0\" hidden=\"1\" "
                       "outlineLevel=\"7\" collapsed=\"1\"/></cols>");
    // When every entry is off the grid, no cols element is written at all, not even an empty one.
    model::Sheet only_off_grid("S");
    only_off_grid.cols.write()[20000].hidden = true;
    out.clear();
    write_cols(out, only_off_grid, 1);
    EXPECT_EQ(out, "");
}

TEST(WorksheetWriter, RowsAndCells) {
    model::Workbook wb;
    // The two interned styles take indexes 1 and 2 after the default at 0. The cells and rows
    // below refer to them by number.
    wb.styles.write().intern([] {
        model::Style s;
        s.font.bold = true;
        return s;
    }());
    wb.styles.write().intern([] {
        model::Style s;
        s.font.italic = true;
        return s;
    }());
    model::Sheet& s = wb.sheet_mut(0);
    // Only a style other than 0 writes an s attribute: A1 gets s="2" and B1 none.
    ASSERT_TRUE(s.set_cell(0, 0, {Value::number(3), {}, 2}).has_value());
    ASSERT_TRUE(s.set_cell(0, 1, {Value::number(3), {}, 0}).has_value());
    ASSERT_TRUE(s.set_cell(1, 1, {Value::boolean(true), {}, 0}).has_value());
    ASSERT_TRUE(s.set_cell(1, 2, {Value::number(1), {}, 99}).has_value());  // unknown style
    // A circular reference error is written as the plain number 0, with no error type.
    ASSERT_TRUE(s.set_cell(1, 3, {Value::error(ErrorKind::Circ), {}, 0}).has_value());
    // This error kind is written as #VALUE! in the file.
    ASSERT_TRUE(s.set_cell(1, 4, {Value::error(ErrorKind::Calc), {}, 0}).has_value());
    auto& rows = s.rows.write();
    rows[4].hidden = true;  // no cells: still written
    rows[5] = {};           // nothing set: left out
    // The height of 20 pixels is written as 15 points. The fifth field is the row's style, which
    // brings customFormat with it.
    rows[6] = {20.0f, false, 0, false, 1, true};
    // Outline level 12 is capped at 7.
    rows[7] = {std::nullopt, false, 12, false, std::nullopt, false};
    const std::string xml = sheet_xml(wb);
    EXPECT_EQ(between(xml, "<sheetData>", "</sheetData>"),
              "<row r=\"1\"><c r=\"A1\" s=\"2\"><v>3</v></c><c r=\"B1\"><v>3</v></c></row>"
              "<row r=\"2\"><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\"><v>1</v></c>"
              "<c r=\"D2\"><v>0</v></c><c r=\"E2\" t=\"e\"><v>#VALUE!</v></c></row>"
              "<row r=\"5\" hidden=\"1\"/>"
              "<row r=\"7\" s=\"1\" customFormat=\"1\" ht=\"15\" customHeight=\"1\"/>"
              "<row r=\"8\" outlineLevel=\"7\"/>");
    // Only cells count towards the dimension. The rows 5, 7 and 8 written without cells do not
    // extend it past row 2.
    EXPECT_TRUE(worksheet_writer_has(xml, "<dimension ref=\"A1:E2\"/>"));
}

TEST(WorksheetWriter, SpillsAndTableHeadersFillEmptyPositions) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    model::Formula f = model::Formula::from_text("=SEQUENCE(1,3)");
    // The dynamic mark is what leads to cm="1" and an array formula in A10. Its ref, A10:C10,
    // comes from the spill range entered below.
    f.set_dynamic(true);
    ASSERT_TRUE(
        s.set_cell(9, 0, {Value::number(1), model::FormulaPtr::make(std::move(f)), 0}).has_value());
    ASSERT_TRUE(s.set_cell(9, 2, {Value::text_from_str("mine"), {}, 0}).has_value());
    s.spill_ranges.write()[RangeRef{{9, 0}, {9, 2}}] = CellRef{9, 0};
    // B10 has no stored cell, so its value is taken from here and written as a plain number
    // without a formula.
    s.spill_values.write()[CellRef{9, 1}] = Value::number(2);
    s.spill_values.write()[CellRef{9, 2}] = Value::number(3);  // the cell holds its own value
    model::Table table;
    table.id = 1;
    table.name = "T";
    // The table covers F1:G4. G1 has no stored cell, but the header row still writes one, which is
    // why the dimension reaches column G.
    table.range = RangeRef{{0, 5}, {3, 6}};
    table.header_row = true;
    // The second column has no name, so its header is written as "Column2", after its position in
    // the table.
    table.columns = {{"Qty"}, {""}};
    s.tables.write().push_back(table);
    // Header cells are written from the table's column names, so this text never reaches the file.
    ASSERT_TRUE(s.set_cell(0, 5, {Value::text_from_str("other"), {}, 0}).has_value());
    PackageParts package(1);
    const std::string xml = sheet_xml(wb, true, &package);
    EXPECT_TRUE(worksheet_writer_has(xml, "<dimension ref=\"A1:G10\"/>"));
    EXPECT_TRUE(
        worksheet_writer_has(xml,
                             "<row r=\"1\"><c r=\"F1\" t=\"s\"><v>0</v></c><c r=\"G1\" t=\"s\">"
                             "<v>1</v></c></row>"));
    EXPECT_TRUE(
        worksheet_writer_has(xml,
                             "<row r=\"10\"><c r=\"A10\" cm=\"1\"><f t=\"array\" ref=\"A10:C10\">"
                             "_xlfn.SEQUENCE(1,3)</f><v>1</v></c><c r=\"B10\"><v>2</v></c>"
                             "<c r=\"C10\" t=\"s\"><v>2</v></c></row>"));
    // Shared strings are numbered in the order they are written: the headers in row 1 take 0 and
    // 1, and the text in C10 takes 2.
    ASSERT_EQ(package.shared_strings.texts().size(), 3u);
    EXPECT_EQ(package.shared_strings.texts()[0], "Qty");  // not the stored "other"
    EXPECT_EQ(package.shared_strings.texts()[1], "Column2");
    EXPECT_TRUE(worksheet_writer_has(xml, "<tableParts count=\"1\">"));
}

TEST(WorksheetWriter, PicturesInCellsShareOneEntry) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    // The two pictures have equal content but are separate objects. Entries are shared by object,
    // not by content, so each gets its own.
    const auto pic = model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "a"});
    const auto other = model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "a"});
    ASSERT_TRUE(s.set_cell_picture(0, 0, pic).has_value());
    ASSERT_TRUE(s.set_cell_picture(0, 1, other).has_value());
    ASSERT_TRUE(s.set_cell_picture(3, 0, pic).has_value());
    PackageParts package(1);
    const std::string xml = sheet_xml(wb, true, &package);
    // A picture cell is written as a #VALUE! error, and vm points to its picture, counting from 1.
    EXPECT_TRUE(worksheet_writer_has(xml,
                                     "<c r=\"A1\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c>"
                                     "<c r=\"B1\" t=\"e\" vm=\"2\"><v>#VALUE!</v></c>"));
    // A4 holds the same object as A1 and reuses its number, which leaves two list entries for
    // three cells.
    EXPECT_TRUE(worksheet_writer_has(xml, "<c r=\"A4\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c>"));
    EXPECT_EQ(package.cell_picture_list.items().size(), 2u);
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

TEST(DynamicSpillRanges, OnlyDynamicFormulasSpillingOverSeveralCells) {
    model::Sheet s("S");
    // Puts =SEQUENCE(2) in a cell. With legacy set, the formula gets a two-row array range of its
    // own, and that keeps it out of the result.
    const auto formula_at = [&s](std::uint32_t row, std::uint32_t col, bool legacy) {
        model::Formula f = model::Formula::from_text("=SEQUENCE(2)");
        if (legacy) f.set_array(RangeRef{{row, col}, {row + 1, col}});
        EXPECT_TRUE(
            s.set_cell(row, col, {Value::number(1), model::FormulaPtr::make(std::move(f)), 0})
                .has_value());
    };
    formula_at(5, 0, false);  // spills over A6:A7
    formula_at(0, 1, false);  // spilled into its own cell alone
    formula_at(0, 2, true);   // a legacy array formula
    ASSERT_TRUE(s.set_cell(0, 3, {Value::number(1), {}, 0}).has_value());  // no formula
    // Five spill ranges are entered and only the first qualifies. The others fail one condition
    // each: a single cell, a legacy array formula, an anchor without a formula, and an anchor with
    // no cell.
    auto& spills = s.spill_ranges.write();
    spills[RangeRef{{5, 0}, {6, 0}}] = CellRef{5, 0};
    spills[RangeRef{{0, 1}, {0, 1}}] = CellRef{0, 1};
    spills[RangeRef{{0, 2}, {1, 2}}] = CellRef{0, 2};
    spills[RangeRef{{0, 3}, {1, 3}}] = CellRef{0, 3};
    spills[RangeRef{{0, 4}, {1, 4}}] = CellRef{0, 4};  // the anchor is not stored
    const auto ranges = dynamic_spill_ranges(s);
    // Must hold before the lines below read through begin(), which is not valid on an empty map.
    ASSERT_EQ(ranges.size(), 1u);
    // The result is keyed by anchor cell, the reverse of spill_ranges, which maps a range to its
    // anchor.
    EXPECT_EQ(ranges.begin()->first, (CellRef{5, 0}));
    EXPECT_EQ(ranges.begin()->second, (RangeRef{{5, 0}, {6, 0}}));
}

}  // namespace
}  // namespace calvix::xlsx
