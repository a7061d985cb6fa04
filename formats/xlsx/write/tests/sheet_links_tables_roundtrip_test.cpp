// Round trips of a sheet's filters, links, page setup and tables: a workbook
// is written as a package, read back, and each feature comes back equal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xlsx/page_setup_names.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/hyperlink.h"
#include "model/objects/table.h"

namespace calvix::xlsx {
namespace {

using model::Color;
using model::FilterCriterion;

// Builds small workbooks in memory, sends them through write_xlsx_package and read_xlsx_package,
// and compares the returned sheet with the model that went in. Most tests start from
// one_sheet_book, set one feature through its write() handle and pass the book to write_then_read,
// then use first_sheet to pick what to compare. The builder functions supply filters, page
// settings and tables rich enough to use many variants at once. The last test also looks inside
// the written package, because the names it checks are gone from the model once it is read back.
model::Workbook one_sheet_book() {
    model::Workbook book = model::Workbook::without_sheets();
    EXPECT_TRUE(book.add_sheet("Data"));
    return book;
}

// A failed write or read is recorded by EXPECT and gives a default result, so the caller goes on
// to a comparison that fails instead of using a missing value. The streamed error() is evaluated
// only when its expectation fails.
XlsxReadResult write_then_read(const model::Workbook& book) {
    auto written = write_xlsx_package(book, WorkbookFlavor::Xlsx, "Book.xlsx");
    EXPECT_TRUE(written) << written.error().display();
    if (!written) return {};
    auto read = read_xlsx_package(written->bytes);
    EXPECT_TRUE(read) << read.error().display();
    return read ? std::move(*read) : XlsxReadResult{};
}

// Returns a reference into the result, so the result must outlive it; callers keep it in a local
// variable. The static sheet gives a valid reference when nothing was read.
const model::Sheet& first_sheet(const XlsxReadResult& read) {
    static const model::Sheet empty{"none"};
    return read.workbook.sheets.empty() ? empty : read.workbook.sheet(0);
}

// One criterion of every kind, each on a column of its own.
std::vector<model::ColumnCriterion> every_criterion() {
    // The first number is the column the criterion filters, 0 to 10 here. The value "a & <b>" only
    // survives if it is escaped in the XML.
    return {
        {0, {FilterCriterion::Values{{"North", "a & <b>"}, true}}},
        {1, {FilterCriterion::Custom{{">=", "10"}, {{"<>", "x*"}}, true}}},
        {2, {FilterCriterion::Custom{{"<", "5"}, std::nullopt, false}}},
        {3, {FilterCriterion::Top10{true, true, 25}}},
        {4, {FilterCriterion::Top10{false, false, 3}}},
        {5, {FilterCriterion::AboveAverage{true}}},
        {6, {FilterCriterion::AboveAverage{false}}},
        {7, {FilterCriterion::FillColor{Color::rgb(0x336699)}}},
        {8, {FilterCriterion::FontColor{Color::rgb(0xC00000)}}},
        {9, {FilterCriterion::Icon{"3Arrows", 1}}},
        {10, {FilterCriterion::Icon{"5Quarters", std::nullopt}}},
    };
}

TEST(SheetLinksTablesRoundTrip, AutoFilterWithEveryCriterion) {
    model::Workbook book = one_sheet_book();
    // Positions are zero-based and inclusive: this is A2:L41, twelve columns, so the eleven
    // criteria fit and column L has none.
    const model::AutoFilter filter{RangeRef{{1, 0}, {40, 11}}, every_criterion()};
    book.sheet_mut(0).autofilter.write() = filter;
    const XlsxReadResult read = write_then_read(book);
    EXPECT_EQ(*first_sheet(read).autofilter, filter);
    EXPECT_TRUE(read.notes.empty()) << read.notes.front();
}

TEST(SheetLinksTablesRoundTrip, Hyperlinks) {
    model::Workbook book = one_sheet_book();
    auto& links = book.sheet_mut(0).hyperlinks.write();
    // The part after '#' is stored apart from the address, as the link's location, so the reader
    // has to join the two again. The space in "Part 2" must survive that.
    links[CellRef{0, 0}] = {"https://example.com/page?q=1&r=2#Part 2", "Open & read", true};
    links[CellRef{1, 0}] = {"mailto:ann@example.com", std::nullopt, true};
    // A place in the workbook needs no relationship. The last member has to match what the reader
    // sets, since whole Hyperlink records are compared: true for the two addresses above, false
    // for the two places.
    links[CellRef{2, 1}] = {"'My Sheet'!B2", "Inside", false};
    links[CellRef{5, 3}] = {"Data!A1:C4", std::nullopt, false};
    // Comparing whole maps also catches a link that was lost, added or moved to another cell.
    const std::map<CellRef, model::Hyperlink> expected = links;
    const XlsxReadResult read = write_then_read(book);
    EXPECT_EQ(*first_sheet(read).hyperlinks, expected);
}

model::PrintSettings full_page_setup() {
    model::PrintSettings p;
    p.orientation = model::PageOrientation::Landscape;
    p.paper = "A4";
    p.margins = {0.25f, 0.5f, 1.0f, 1.25f, 0.1f, 0.2f};
    p.scale = 85;
    // Set together with scale, so that writing one must not drop the other.
    p.fit_to = {{1, 0}};
    p.gridlines = true;
    p.headings = true;
    p.center_h = true;
    p.center_v = true;
    // The quotes and ampersands of the header codes, and the angle brackets in the footer, all
    // need escaping in XML.
    p.header = "&L&\"Arial,Bold\"Report &D&R&P of &N";
    p.footer = "&C<Confidential> & more";
    p.first_header = "first header";
    p.first_footer = "first footer";
    p.even_header = "even header";
    p.even_footer = "even footer";
    p.different_first = true;
    p.different_odd_even = true;
    // In the file format both flags default to true, so false has to be written out to be seen
    // again.
    p.hf_scale_with_doc = false;
    p.hf_align_with_margins = false;
    // 1048575 and 16383 are the last zero-based row and column of a sheet, so breaks at the very
    // edge are covered too.
    p.row_breaks = {10, 25, 1048575};
    p.col_breaks = {3, 16383};
    return p;
}

TEST(SheetLinksTablesRoundTrip, PageSetupWithEveryField) {
    model::Workbook book = one_sheet_book();
    const model::PrintSettings p = full_page_setup();
    book.sheet_mut(0).print.write() = p;
    const XlsxReadResult read = write_then_read(book);
    EXPECT_EQ(*first_sheet(read).print, p);
}

TEST(SheetLinksTablesRoundTrip, EveryListedPaperSize) {
    // Starting without sheets keeps sheet i in step with paper_sizes()[i]; a sheet already there
    // would shift each comparison by one.
    model::Workbook book = model::Workbook::without_sheets();
    for (const PaperSize& size : paper_sizes()) {
        const auto index = book.add_sheet("P" + std::to_string(size.code));
        ASSERT_TRUE(index);
        book.sheet_mut(*index).print.write().paper = std::string(size.name);
    }
    const XlsxReadResult read = write_then_read(book);
    // Must be an ASSERT, as the loop below indexes sheets by the length of the size list.
    ASSERT_EQ(read.workbook.sheets.size(), paper_sizes().size());
    for (std::size_t i = 0; i < paper_sizes().size(); ++i) {
        EXPECT_EQ(read.workbook.sheet(i).print->paper, paper_sizes()[i].name);
    }
}

model::Table sales_table() {
    model::Table t;
    t.id = 1;
    t.name = "Sales";
    // Five columns, matching the five entries in t.columns, and eleven rows: a header, nine of
    // data and the totals row.
    t.range = RangeRef{{0, 0}, {10, 4}};
    t.header_row = true;
    t.totals_row = true;
    t.style = "TableStyleLight9";
    t.banded_rows = true;
    t.first_col = true;
    t.filter_button = true;
    // The numbers are positions in t.columns: Qty, Amount and Code. Columns 0 and 2 stay
    // unfiltered, so the numbering must survive gaps.
    t.filter = {{1, {FilterCriterion::Values{{"East"}, false}}},
                {3, {FilterCriterion::Top10{false, false, 5}}},
                {4, {FilterCriterion::FillColor{Color::rgb(0x00B050)}}}};
    model::TableColumn region{"Region", model::TotalsFunction::None, "Total", {}, {}, {}};
    model::TableColumn qty{"Qty", model::TotalsFunction::Sum, {}, {}, "Quantity", {}};
    // XML turns a raw line feed in an attribute into a space, so this name comes back whole only
    // if the break is escaped.
    model::TableColumn price{"Price\nEach", model::TotalsFunction::Average, {}, {}, {}, {}};
    // With a custom totals function the third member holds a formula, where Region has its label
    // text.
    model::TableColumn amount{
        "Amount", model::TotalsFunction::Custom, "SUBTOTAL(109,[Amount])*2", "[@Qty]*[@Code]", {},
        {}};
    model::TableColumn code{"Code", model::TotalsFunction::Count, {}, {}, {}, {}};
    t.columns = {region, qty, price, amount, code};
    return t;
}

model::Table xml_table() {
    model::Table t;
    t.id = 2;
    t.name = "Mapped";
    // Lies below the rows of sales_table (0 to 10), since one test puts both tables on the same
    // sheet; id and name differ as well.
    t.range = RangeRef{{20, 0}, {25, 1}};
    t.header_row = true;
    t.style = "TableStyleMedium2";
    t.filter_button = true;
    t.table_type = "xml";
    t.connection_id = 4;
    model::TableColumn id{"Id", model::TotalsFunction::None, {}, {}, "id", {}};
    id.xml = model::XmlColumnPr{1, "/rows/row/@id", "integer", false};
    model::TableColumn label{"Label", model::TotalsFunction::None, {}, {}, "label", {}};
    label.xml = model::XmlColumnPr{1, "/rows/row/label", "string", true};
    t.columns = {id, label};
    return t;
}

TEST(SheetLinksTablesRoundTrip, TablesWithTotalsCalculatedXmlColumnsAndFilters) {
    model::Workbook book = one_sheet_book();
    model::Sheet& sheet = book.sheet_mut(0);
    const std::vector<model::Table> tables = {sales_table(), xml_table()};
    sheet.tables.write() = tables;
    const XlsxReadResult read = write_then_read(book);
    // Stops here if a table is missing, because the loop reads by index.
    ASSERT_EQ(first_sheet(read).tables->size(), 2u);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const model::Table& back = first_sheet(read).tables->at(i);
        EXPECT_EQ(back, tables[i]) << tables[i].name;
        // Field by field, to name what differs.
        EXPECT_EQ(back.filter, tables[i].filter) << tables[i].name;
        ASSERT_EQ(back.columns.size(), tables[i].columns.size());
        for (std::size_t c = 0; c < back.columns.size(); ++c) {
            const model::TableColumn& x = back.columns[c];
            const model::TableColumn& y = tables[i].columns[c];
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.totals, y.totals) << y.name;
            EXPECT_EQ(x.totals_label, y.totals_label) << y.name;
            EXPECT_EQ(x.formula, y.formula) << y.name;
            EXPECT_EQ(x.unique_name, y.unique_name) << y.name;
            EXPECT_EQ(x.xml, y.xml) << y.name;
        }
    }
}

// Each sheet's own filter is also that sheet's hidden name of its range,
// which other programs find the filter by; a filter a table holds has none.
// Read back, the names are the filters', not the user's.
TEST(SheetLinksTablesRoundTrip, EachSheetFilterIsItsSheetsHiddenFilterName) {
    model::Workbook book = one_sheet_book();
    ASSERT_TRUE(book.add_sheet("My Sheet"));
    ASSERT_TRUE(book.add_sheet("Tabled"));
    const model::AutoFilter data{RangeRef{{1, 0}, {40, 11}}, every_criterion()};
    // Covers each row from 0 to kLastRow, so its name is expected as whole columns, $A:$C, with no
    // row numbers.
    const model::AutoFilter plain{RangeRef{{0, 0}, {kLastRow, 2}}, {}};
    book.sheet_mut(0).autofilter.write() = data;
    book.sheet_mut(1).autofilter.write() = plain;
    book.sheet_mut(2).tables.write() = {sales_table()};
    // The same range as the table on this sheet. The table holds the filter there, so no name with
    // localSheetId 2 may appear.
    book.sheet_mut(2).autofilter.write() = model::AutoFilter{RangeRef{{0, 0}, {10, 4}}, {}};
    auto written = write_xlsx_package(book, WorkbookFlavor::Xlsx, "Book.xlsx");
    ASSERT_TRUE(written) << written.error().display();
    const auto parts = testing::read_all_parts(written->bytes);
    ASSERT_TRUE(parts) << parts.error();
    const std::string& workbook = parts->at("xl/workbook.xml");
    // The filter in rows 1 to 40 becomes $A$2:$L$41, as rows in the file count from 1. The sheet
    // name with a space has to be quoted.
    for (const std::string_view name :
         {"<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
          "hidden=\"1\">Data!$A$2:$L$41</definedName>",
          "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"1\" "
          "hidden=\"1\">'My Sheet'!$A:$C</definedName>"})
        EXPECT_NE(workbook.find(name), std::string::npos) << name << "\n" << workbook;
    EXPECT_EQ(workbook.find("localSheetId=\"2\""), std::string::npos) << workbook;

    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_TRUE(read->workbook.names->empty());
    EXPECT_EQ(*read->workbook.sheet(0).autofilter, data);
    EXPECT_EQ(*read->workbook.sheet(1).autofilter, plain);
    EXPECT_TRUE(read->notes.empty()) << read->notes.front();
}

}  // namespace
}  // namespace calvix::xlsx
