// Tests of the worksheet part reader and its layout and view handlers.
#include "formats/xlsx/worksheet_part.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/read_color.h"
#include "formats/xlsx/sheet_layout.h"

namespace calvix::xlsx {
namespace {

// Feeds XML to the worksheet reader at two levels: single elements go straight to the handlers for
// views, sizes, columns, merges and colours, and whole parts go through read_worksheet_part with a
// context made from an in-memory package. Handlers write into a Sheet that the test owns, while
// the part reader returns a sheet or an error and adds its notes to the context. File positions
// count from 1 and model positions from 0, so column 3 in the XML is index 2 in the checks. This
// helper reports a parse failure and returns an empty element, so the test goes on.
XmlElement worksheet_part_tree(std::string_view xml) {
    auto r = parse_xml_tree(xml);
    EXPECT_TRUE(r.has_value());
    return r ? std::move(*r) : XmlElement{};
}

// Starts from a new sheet on each call, so a setting missing in the XML shows the model's default.
model::Sheet views(std::string_view xml) {
    model::Sheet sheet{"S"};
    read_sheet_views(worksheet_part_tree(xml), sheet);
    return sheet;
}

TEST(SheetLayout, Views) {
    // The second sheetView asks for zoom 50 and is ignored: only the first view counts.
    const model::Sheet plain = views(
        "<sheetViews><sheetView showGridLines='0' showFormulas='1' rightToLeft='true' "
        "view='pageLayout' zoomScale='5' topLeftCell='C3'/><sheetView "
        "zoomScale='50'/></sheetViews>");
    EXPECT_FALSE(plain.show_gridlines);
    EXPECT_TRUE(plain.show_headings && plain.show_formulas && plain.right_to_left);
    EXPECT_EQ(plain.view, model::SheetView::PageLayout);
    // Zoom is clamped and not rejected: 5 becomes 10, and 1000 below becomes 400. Text that is no
    // number leaves 100.
    EXPECT_EQ(plain.zoom, 10);
    EXPECT_EQ(plain.view_top_left, (CellRef{2, 2}));
    EXPECT_EQ(views("<v><sheetView zoomScale='1000'/></v>").zoom, 400);
    EXPECT_EQ(views("<v><sheetView zoomScale='abc'/></v>").zoom, 100);

    // Both the view and the pane state a top left cell, and three selections compete, so the
    // checks below show which of them wins.
    const model::Sheet frozen = views(
        "<v><sheetView topLeftCell='A1'><pane xSplit='2' topLeftCell='C5' activePane='bottomRight' "
        "state='frozen'/><selection pane='topRight' activeCell='D1'/>"
        "<selection pane='bottomRight' activeCell='E7'/><selection pane='bottomRight' "
        "activeCell='F9'/></sheetView></v>");
    // The pair is rows, then columns; the absent ySplit counts as 0.
    EXPECT_EQ(frozen.freeze, (std::pair<std::uint32_t, std::uint32_t>{0, 2}));
    // The pane's C5 wins over the view's A1.
    EXPECT_EQ(frozen.view_top_left, (CellRef{4, 2}));
    // The first selection of the active pane is used, so E7 counts, and neither D1 in another pane
    // nor the later F9.
    EXPECT_EQ(frozen.view_active, (CellRef{6, 4}));

    // A split that is not frozen gives no freeze. With no activePane stated, the selection that
    // names no pane is the match, so B2 wins over C3.
    const model::Sheet split = views(
        "<v><sheetView><pane xSplit='2' ySplit='3' state='split'/><selection activeCell='B2'/>"
        "<selection pane='x' activeCell='C3'/></sheetView></v>");
    EXPECT_FALSE(split.freeze.has_value());
    EXPECT_EQ(split.view_active, (CellRef{1, 1}));
    // Frozen with neither xSplit nor ySplit is no freeze, and the pane's C5 is then ignored too.
    // Neither selection matches the active pane here, and the last one, C3, is taken.
    const model::Sheet zero = views(
        "<v><sheetView><pane topLeftCell='C5' state='frozen'/><selection pane='a' activeCell='B2'/>"
        "<selection pane='b' activeCell='C3'/></sheetView></v>");
    EXPECT_FALSE(zero.freeze.has_value());
    EXPECT_EQ(zero.view_top_left, (CellRef{0, 0}));
    EXPECT_EQ(zero.view_active, (CellRef{2, 2}));
}

// Heights go from points to pixels at 4/3, so 15 becomes 20; 600 would give 800 and is capped at
// 546. A usable defaultColWidth takes 7 pixels a character, so 10 becomes 70. When it is 0 or no
// number, baseColWidth decides, and in these cases that comes to 8 pixels a character: 64 for 8
// and 80 for 10.
TEST(SheetLayout, DefaultSizes) {
    struct Case {
        const char* xml;
        float row;
        float col;
    } cases[] = {
        {"<f defaultRowHeight='15'/>", 20, 64},
        {"<f defaultRowHeight='600'/>", 546, 64},
        {"<f defaultColWidth='10'/>", 20, 70},
        {"<f defaultColWidth='0' baseColWidth='8'/>", 20, 64},
        {"<f baseColWidth='8'/>", 20, 64},
        {"<f baseColWidth='10'/>", 20, 80},
        {"<f defaultColWidth='x' baseColWidth='10'/>", 20, 80},
    };
    for (const Case& c : cases) {
        // A new sheet for each case keeps one case's sizes from passing as the next one's
        // defaults.
        model::Sheet sheet{"S"};
        read_sheet_format_pr(worksheet_part_tree(c.xml), sheet);
        EXPECT_EQ(sheet.default_row_height, c.row) << c.xml;
        EXPECT_EQ(sheet.default_col_width, c.col) << c.xml;
    }
}

TEST(SheetLayout, Columns) {
    XlsxReadContext ctx = testing::context_of({});
    // Maps style indexes of the file to those of the model: 1 becomes 5, 0 stays 0, and 7 used
    // below lies past the end.
    ctx.style_map = {0, 5};
    model::Sheet sheet{"S"};
    // The budget is passed by reference and shrinks with each column recorded, so one value can
    // limit several calls.
    std::uint64_t budget = kMaxColumnAssignments;
    ASSERT_TRUE(read_cols(ctx,
                          worksheet_part_tree(
                              "<cols><col min='3' max='5' width='20' customWidth='1'/>"
                              "<col min='6' max='6' width='9.14'/>"
                              "<col min='7' max='7' width='9.14' hidden='1'/>"
                              "<col min='0' max='1' hidden='1'/><col min='9' max='8' hidden='1'/>"
                              "<col min='16385' max='16385' hidden='1'/>"
                              "<col min='16384' max='99999' outlineLevel='12'/>"
                              "<col min='8' max='8' style='1'/><col min='1' max='1' style='0'/>"
                              "<col min='2' max='2' style='7'/></cols>"),
                          sheet, budget)
                    .has_value());
    const model::LineMap& cols = *sheet.cols;
    // Width 20 at 7 pixels a character is 140.
    for (std::uint32_t c = 2; c <= 4; ++c) EXPECT_EQ(cols.at(c).size, 140.0f);
    // A width without customWidth is not taken over, and since this column states nothing else it
    // leaves no record.
    EXPECT_FALSE(cols.contains(5));
    // Column 7 has the same width without customWidth, but being hidden earns it a record with no
    // size.
    EXPECT_TRUE(cols.at(6).hidden);
    EXPECT_FALSE(cols.at(6).size.has_value());
    // The range 16384 to 99999 is cut to the last column of the grid, and outline level 12 to 7.
    EXPECT_EQ(cols.at(16383).outline, 7);
    EXPECT_EQ(cols.at(7).style, 5u);
    // Column 1 appears in a range that starts at 0, which is skipped whole, and with style 0,
    // which adds nothing.
    EXPECT_FALSE(cols.contains(0));
    EXPECT_FALSE(cols.contains(1));
    // Three columns of width 140, the hidden one, the styled one and the last column make 6. The
    // budget falls by the same 6, so skipped entries cost nothing.
    EXPECT_EQ(cols.size(), 6u);
    EXPECT_EQ(budget, kMaxColumnAssignments - 6);
}

TEST(SheetLayout, ColumnBudget) {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"Data"};
    std::uint64_t budget = kMaxColumnAssignments;
    std::string cols = "<cols>";
    // 61 full-width entries are 61 × 16384 = 999424 assignments. They hit the same columns each
    // time and are charged again each time, so the limit bounds work and not only stored records.
    for (int i = 0; i < 61; ++i) cols += "<col min='1' max='16384' hidden='1'/>";
    ASSERT_TRUE(read_cols(ctx, worksheet_part_tree(cols + "</cols>"), sheet, budget).has_value());
    EXPECT_EQ(budget, kMaxColumnAssignments - 999424);
    // 576 assignments are left and this entry needs 16384, so the call fails with an error that
    // names the sheet.
    auto over =
        read_cols(ctx, worksheet_part_tree("<cols><col min='1' max='16384' hidden='1'/></cols>"),
                  sheet, budget);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), XlsxError::too_large(
                                "sheet \"Data\": more than 1000000 expanded column assignments"));
}

TEST(SheetLayout, MergesAndSheetPr) {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"S"};
    read_merge_cells(worksheet_part_tree(
                         "<m><mergeCell ref='B2'/><mergeCell ref='B2:B2'/><mergeCell ref='A1:B2'/>"
                         "<mergeCell ref='bad'/><mergeCell ref='D4:C3'/></m>"),
                     sheet);
    // One-cell merges, written B2 or B2:B2, and the unreadable reference are dropped; D4:C3 has
    // its corners put in order.
    EXPECT_EQ(*sheet.merges, (std::vector<RangeRef>{{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}}));
    read_sheet_pr(
        ctx, worksheet_part_tree("<p><tabColor indexed='2'/><outlinePr summaryBelow='0'/></p>"),
        sheet);
    ASSERT_TRUE(sheet.tab_color.has_value());
    // Index 2 is looked up in the context's palette and gives red.
    EXPECT_TRUE(sheet.tab_color->eq(model::Color::rgb(0xFF0000)));
    EXPECT_FALSE(sheet.summary_below);
    // An outlinePr that states only summaryBelow leaves the other direction at its default of
    // true.
    EXPECT_TRUE(sheet.summary_right);
}

// The attributes have a fixed precedence: auto beats rgb, and an rgb that is present but
// unreadable gives automatic without trying theme. A leading # is accepted here, unlike in the
// theme part reader. Tints are kept in thousandths after clamping to 1: -0.2499 becomes -250 and 7
// becomes 1000. Theme 12 and index 64 lie outside what resolves to a colour and give automatic.
TEST(ReadColor, Kinds) {
    const IndexedPalette& p = default_indexed_palette();
    struct Case {
        const char* xml;
        model::Color color;
    } cases[] = {
        {"<c auto='1' rgb='FF112233'/>", model::Color::automatic()},
        {"<c rgb='FF112233'/>", model::Color::rgb(0x112233)},
        {"<c rgb='#1F4E79'/>", model::Color::rgb(0x1F4E79)},
        {"<c rgb='zz' theme='1'/>", model::Color::automatic()},
        {"<c rgb='zz'/>", model::Color::automatic()},
        {"<c theme='4' tint='-0.2499'/>", model::Color::theme(4, -250)},
        {"<c theme='3' tint='7'/>", model::Color::theme(3, 1000)},
        {"<c theme='12'/>", model::Color::automatic()},
        {"<c indexed='63'/>", model::Color::rgb(0x333333)},
        {"<c indexed='64'/>", model::Color::automatic()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(read_color(worksheet_part_tree(c.xml), p).eq(c.color)) << c.xml;
}

// Puts the rows inside sheetData and the second argument behind it, for elements that a reader
// meets only after the cells.
std::string sheet_xml(const std::string& rows, const std::string& after = "") {
    return "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
           "<sheetFormatPr defaultRowHeight='15'/><sheetData>" +
           rows + "</sheetData>" + after + "</worksheet>";
}

// The merges and columns stand after the rows in this part and must still reach the sheet.
TEST(WorksheetPart, ReadsCellsAndLayout) {
    XlsxReadContext ctx = testing::context_of(
        {{"xl/worksheets/sheet1.xml",
          sheet_xml("<row r='1'><c r='A1'><v>1</v></c></row><row r='2'><c "
                    "r='B2'><f>A1*2</f><v>2</v></c></row>",
                    "<mergeCells><mergeCell ref='A1:B1'/></mergeCells><cols><col min='1' max='1' "
                    "width='20' customWidth='1'/></cols>")}});
    auto sheet = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "Data");
    ASSERT_TRUE(sheet.has_value()) << sheet.error().display();
    EXPECT_EQ(sheet->name, "Data");
    EXPECT_EQ(sheet->cells().get(0, 0)->value.as_number(), 1);
    // The formula text is stored without an equals sign, as it stands in the file.
    EXPECT_EQ(std::string(sheet->cells().get(1, 1)->formula->text()), "A1*2");
    EXPECT_EQ(sheet->merges->size(), 1u);
    EXPECT_EQ(sheet->cols->at(0).size, 140.0f);
    EXPECT_TRUE(ctx.notes.empty());
}

// The format element stands before the rows, so every stated height is
// measured against the sheet's own default: rows at the default leave no
// record, rows of one other height stay one run, hidden rows keep only that.
TEST(WorksheetPart, StatedRowHeightsMeetTheSheetsDefault) {
    std::string rows;
    for (int r = 1; r <= 3000; ++r) {
        // The last value closes the ht quote itself and opens a hidden attribute, so rows 2001 to
        // 3000 get both. Rows 1 to 1000 state the default height and rows 1001 to 2000 another
        // one.
        const char* ht = r <= 1000 ? "12.75" : r <= 2000 ? "15" : "12.75' hidden='1";
        rows += "<row r='" + std::to_string(r) + "' ht='" + ht + "'/>";
    }
    XlsxReadContext ctx = testing::context_of(
        {{"s.xml",
          "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
          "<sheetFormatPr defaultRowHeight='12.75'/><sheetData>" +
              rows + "</sheetData></worksheet>"}});
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_TRUE(sheet.has_value()) << sheet.error().display();
    const model::LineMap& lines = *sheet->rows;
    // Index 999 is row 1000, the last row at the default height.
    EXPECT_FALSE(lines.contains(999));
    // 1000 rows of height 20 and 1000 hidden rows remain, stored as two runs.
    EXPECT_EQ(lines.size(), 2000u);
    EXPECT_EQ(lines.runs().size(), 2u);
    EXPECT_EQ(lines.at(1000).size, 20.0f);
    // This hidden row states 12.75, the default, so its record has no size.
    EXPECT_FALSE(lines.at(2000).size.has_value());
    EXPECT_TRUE(lines.at(2999).hidden);
}

TEST(WorksheetPart, DamagedPartKeepsRowsBeforeTheDamage) {
    std::string rows;
    for (int r = 1; r <= 500; ++r)
        rows += "<row r='" + std::to_string(r) + "'><c><v>1</v></c></row>";
    // The byte C3 opens a two-byte UTF-8 sequence, and the bracket after it cannot continue one,
    // so decoding fails inside row 501.
    rows += "<row r='501'><c t='str'><v>\xC3(</v></c></row>";
    XlsxReadContext ctx = testing::context_of(
        {{"s.xml", sheet_xml(rows, "<mergeCells><mergeCell ref='A1:B1'/></mergeCells>")}});
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_TRUE(sheet.has_value());
    // The cells carry no reference, so the column follows from their order in the row.
    EXPECT_EQ(sheet->cells().get(499, 0)->value.as_number(), 1);
    // The merge stands behind the damage and is lost, though the call as a whole succeeds and
    // reports the loss in one note.
    EXPECT_TRUE(sheet->merges->empty());
    ASSERT_EQ(ctx.notes.size(), 1u);
    EXPECT_TRUE(ctx.notes[0].starts_with("sheet \"S\" is damaged (cannot decode input using UTF-8"))
        << ctx.notes[0];
    EXPECT_TRUE(ctx.notes[0].ends_with("kept 500 rows")) << ctx.notes[0];
}

TEST(WorksheetPart, ManyCellsAreNotCutByTheElementCount) {
    // 600,000 cells of a c and a v element each: counted row by row, so all
    // of them are kept.
    std::string rows;
    // A row is 161 characters, 150 for ten cells and 11 for its tags, so 24 characters a cell is
    // enough to avoid regrowth.
    rows.reserve(600000 * 24);
    for (int r = 1; r <= 60000; ++r) {
        rows += "<row>";
        for (int c = 0; c < 10; ++c) rows += "<c><v>1</v></c>";
        rows += "</row>";
    }
    XlsxReadContext ctx = testing::context_of({{"s.xml", sheet_xml(rows)}});
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_TRUE(sheet.has_value());
    // The very last cell is checked, since a cut would show at the end first; the rows have no
    // numbers and are counted in order.
    EXPECT_EQ(sheet->cells().get(59999, 9)->value.as_number(), 1);
    EXPECT_TRUE(ctx.notes.empty());
}

TEST(WorksheetPart, ErrorsAndNotes) {
    // big.xml has 200 bytes against a part limit of 150.
    XlsxReadContext ctx =
        testing::context_of({{"s.xml", sheet_xml("<row r='0'/><row><c r='XFE1'/></row>")},
                             {"big.xml", std::string(200, ' ')}},
                            PackageLimits{.max_part_bytes = 150, .max_sheet_inflate_ratio = 1});
    auto missing = read_worksheet_part(ctx, "gone.xml", "S");
    ASSERT_FALSE(missing.has_value());
    // A missing part is an error that names it, not an empty sheet with a note.
    EXPECT_EQ(missing.error(), XlsxError::invalid("missing part gone.xml"));
    auto big = read_worksheet_part(ctx, "big.xml", "S");
    ASSERT_FALSE(big.has_value());
    EXPECT_EQ(big.error().kind, XlsxError::Kind::TooLarge);
}

TEST(WorksheetPart, DroppedCellsNote) {
    // XFE is column 16385, one past the last column XFD, and row numbers start at 1, so row 0 is
    // outside as well. Each counts once, which makes the 2 in the note.
    XlsxReadContext ctx =
        testing::context_of({{"s.xml", sheet_xml("<row r='0'/><row><c r='XFE1'/></row>")}});
    ASSERT_TRUE(read_worksheet_part(ctx, "s.xml", "S").has_value());
    EXPECT_EQ(ctx.notes, (ImportNotes{"sheet \"S\": 2 cells or rows outside the 1,048,576 × 16,384 "
                                      "grid were dropped"}));
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

// Damage in the compressed data is treated differently from damage in the XML: the rows already
// inflated are not kept, the read fails as a whole, and no note is added.
TEST(WorksheetPart, InflateErrorMidPartIsAReadError) {
    std::string rows;
    for (int r = 1; r <= 20000; ++r) {
        rows +=
            "<row r='" + std::to_string(r) + "'><c><v>" + std::to_string(r * 31) + "</v></c></row>";
    }
    const std::string xml = sheet_xml(rows);
    std::string zip = testing::build_zip({{"s.xml", xml}});
    // The same text is compressed separately to locate its bytes inside the archive; this works
    // only while both helpers compress alike, which the assertion below checks.
    const std::string packed = testing::deflate_raw(xml);
    const std::size_t at = zip.find(packed);
    ASSERT_NE(at, std::string::npos);
    // The first half stays intact so that inflation starts well and fails midway. Bytes outside
    // the packed data are untouched, so the package still opens.
    for (std::size_t i = at + packed.size() / 2; i < at + packed.size(); ++i) zip[i] = '\xFF';
    auto p = Package::open(testing::hold_bytes(zip));
    ASSERT_TRUE(p.has_value());
    // The context is built by hand because the archive bytes were altered after zipping.
    XlsxReadContext ctx(std::move(*p));
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_FALSE(sheet.has_value());
    EXPECT_EQ(sheet.error().kind, XlsxError::Kind::Zip);
    EXPECT_TRUE(ctx.notes.empty());
}

}  // namespace
}  // namespace calvix::xlsx
