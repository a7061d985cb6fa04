// formats/xlsx/write/tests/pivot_roundtrip_test.cpp — pivot tables written as a
// package and read back: every part of the definition comes back equal,
// saving twice gives the same bytes, and a pivot the save cannot give a
// cache is named among what was left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/pivot_table.h"
#include "model/objects/table.h"

namespace calvix::xlsx {
namespace {

using model::DateGroup;
using model::PivotField;
using model::PivotFilter;
using model::PivotSort;
using model::PivotTable;
using model::PivotValue;

// Data!A1:D9: Region, Product, Date, Sales; a table Sales_2024 over it.
model::Workbook source_book() {
    // The sheet order matters to the tests below: Data is index 0 and Report index 1, so pivots
    // are placed on sheet 1 and their relationships turn up under sheet2.xml in the package.
    model::Workbook book = model::Workbook::without_sheets();
    EXPECT_TRUE(book.add_sheet("Data"));
    EXPECT_TRUE(book.add_sheet("Report"));
    model::Sheet& data = book.sheet_mut(0);
    const char* headers[] = {"Region", "Product", "Date", "Sales"};
    for (std::uint32_t c = 0; c < 4; ++c)
        (void)data.set_value(0, c, Value::text_from_str(headers[c]));
    const char* regions[] = {"East", "West", "North", "East", "West", "East", "North", "West"};
    const char* products[] = {"Apple", "Pear", "Apple", "Plum", "Apple", "Pear", "Plum", "Pear"};
    // Rows 1 to 8 sit under the header in row 0. The date serials run from 45332 to 45612 in steps
    // of 40 days, so they fall in several months and the months grouping has something to group.
    for (std::uint32_t r = 1; r <= 8; ++r) {
        (void)data.set_value(r, 0, Value::text_from_str(regions[r - 1]));
        (void)data.set_value(r, 1, Value::text_from_str(products[r - 1]));
        (void)data.set_value(r, 2, Value::number(45292 + 40.0 * r));  // 2024 onwards
        (void)data.set_value(r, 3, Value::number(10.5 * r));
    }
    model::Table table;
    table.id = 1;
    table.name = "Sales_2024";
    // Corners are zero-based, row first, and inclusive: {0, 0} to {8, 3} is A1:D9, the header and
    // the eight data rows.
    table.range = RangeRef{{0, 0}, {8, 3}};
    table.header_row = true;
    table.style = "TableStyleMedium2";
    for (const char* h : headers) table.columns.push_back(model::TableColumn{.name = h});
    data.tables.write() = {table};
    return book;
}

// A range-sourced pivot with every kind of field and most options off
// their defaults.
PivotTable range_pivot() {
    PivotTable p;
    p.id = 1;
    p.name = "Regions";
    p.source = "Data!$A$1:$D$9";
    p.anchor = CellRef{4, 1};
    p.rows = {PivotField{"Region", PivotSort::Desc, DateGroup::None, {"East"}}};
    p.columns = {PivotField{"Product", PivotSort::Asc, DateGroup::None, {}}};
    // The values mix a number column, a count over a text column that also heads the columns, and
    // Bonus, which is no column of Data and resolves only through the calculated field set further
    // down.
    p.values = {PivotValue{"Sales", model::PivotFunc::Sum, "Total sales", model::ShowAs::Normal,
                           "#,##0.00"},
                PivotValue{"Product", model::PivotFunc::Count, "Rank of count", model::ShowAs::Rank,
                           std::nullopt},
                PivotValue{"Bonus", model::PivotFunc::Average, "Bonus paid",
                           model::ShowAs::PercentOfColumnTotal, std::nullopt}};
    // Region is already the row field, so this filter and the row field must share one source
    // column and still come back as separate entries.
    p.filters = {PivotFilter{"Region", std::vector<std::string>{"East", "West"}}};
    p.layout = model::PivotLayout::Tabular;
    p.grand_totals_rows = false;
    p.subtotals = false;
    p.subtotals_top = false;
    p.show_headers = false;
    p.enable_show_details = false;
    p.style = "PivotStyleMedium9";
    p.last_range = RangeRef{{4, 1}, {12, 6}};
    p.calculated_fields = {model::PivotCalcField{"Bonus", "=Sales*0.1"}};
    return p;
}

// A table-sourced pivot grouping one date column by years and months, with
// a page filter.
PivotTable table_pivot() {
    PivotTable p;
    p.id = 2;
    p.name = "By date";
    p.source = "Sales_2024";
    p.anchor = CellRef{20, 0};
    // Two row fields name the same source column. Only the grouping and the sort tell them apart,
    // so a reader that matched fields by column name alone would merge them.
    p.rows = {PivotField{"Date", PivotSort::Asc, DateGroup::Years, {}},
              PivotField{"Date", PivotSort::None, DateGroup::Months, {}}};
    p.values = {PivotValue{"Sales", model::PivotFunc::Max, "Top sale", model::ShowAs::RunningTotal,
                           std::nullopt},
                PivotValue{"Sales", model::PivotFunc::Min, "Low sale",
                           model::ShowAs::PercentOfGrandTotal, std::nullopt}};
    p.filters = {PivotFilter{"Product", std::vector<std::string>{"Apple"}}};
    p.layout = model::PivotLayout::Outline;
    p.values_on_rows = true;
    p.values_position = 1;
    // The range is A19:D41 and starts two rows above the anchor A21. The anchor therefore cannot
    // be taken from the range's top left corner; both have to survive the trip.
    p.last_range = RangeRef{{18, 0}, {40, 3}};
    return p;
}

// Fatal ASSERT checks need a function returning void, so a failed save is recorded with EXPECT and
// an empty package is returned for the caller to go on with.
XlsxPackage write(const model::Workbook& book) {
    auto written = write_xlsx_package(book, WorkbookFlavor::Xlsx, "Book.xlsx", {1});
    EXPECT_TRUE(written) << written.error().display();
    return written ? std::move(*written) : XlsxPackage{};
}

// Same fallback as write(): a failure is recorded and an empty result returned. Inside the body
// the local variable hides the function's own name.
XlsxReadResult read(const std::string& bytes) {
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read) << read.error().display();
    return read ? std::move(*read) : XlsxReadResult{};
}

TEST(PivotRoundTrip, RangeAndTableSourcesComeBackEqual) {
    model::Workbook book = source_book();
    book.sheet_mut(1).pivots.write() = {range_pivot(), table_pivot()};
    const XlsxPackage written = write(book);
    // The message calls front(), which is valid only on a non-empty list. The macro evaluates it
    // only when the check fails, and that is when there is an entry to show.
    EXPECT_TRUE(written.left_out.empty()) << written.left_out.front();
    const XlsxReadResult back = read(written.bytes);
    ASSERT_EQ(back.workbook.sheets.size(), 2u);
    const auto& pivots = *back.workbook.sheet(1).pivots;
    ASSERT_EQ(pivots.size(), 2u);
    // Whole structs are compared, ids included. The ids 1 and 2 set by the builders match only
    // because the tables are read back in the order they were placed on the sheet.
    EXPECT_EQ(pivots[0], range_pivot());
    EXPECT_EQ(pivots[1], table_pivot());
    EXPECT_TRUE(back.notes.empty()) << back.notes.front();

    auto parts = testing::read_all_parts(written.bytes);
    ASSERT_TRUE(parts) << parts.error();
    // The two pivots have different sources, so a cache definition is expected for each.
    for (const char* name :
         {"xl/pivotCache/pivotCacheDefinition1.xml", "xl/pivotCache/pivotCacheRecords1.xml",
          "xl/pivotCache/pivotCacheDefinition2.xml", "xl/pivotTables/pivotTable1.xml",
          "xl/pivotTables/pivotTable2.xml", "xl/pivotTables/_rels/pivotTable2.xml.rels",
          "xl/worksheets/_rels/sheet2.xml.rels"}) {
        ASSERT_TRUE(parts->contains(name)) << name;
        EXPECT_EQ(testing::xml_wellformedness_error(parts->at(name)), std::nullopt) << name;
    }
    EXPECT_NE(parts->at("xl/workbook.xml").find("<pivotCaches><pivotCache cacheId=\"1\""),
              std::string::npos);
    // A table source is stored by its name and not as a cell range, so the reader can give back
    // "Sales_2024" as the source text.
    EXPECT_NE(parts->at("xl/pivotCache/pivotCacheDefinition2.xml")
                  .find("<worksheetSource name=\"Sales_2024\"/>"),
              std::string::npos);
}

TEST(PivotRoundTrip, SavingTwiceGivesTheSameBytesAndReadingAgainTheSameTables) {
    model::Workbook book = source_book();
    book.sheet_mut(1).pivots.write() = {range_pivot(), table_pivot()};
    const XlsxPackage first = write(book);
    EXPECT_EQ(write(book).bytes, first.bytes);
    const XlsxReadResult once = read(first.bytes);
    // This runs a second full cycle on a workbook that itself came from a file. A value that
    // shifts a little with each save would pass the byte comparison above but differ here.
    const XlsxReadResult twice = read(write(once.workbook).bytes);
    EXPECT_EQ(*twice.workbook.sheet(1).pivots, *once.workbook.sheet(1).pivots);
}

TEST(PivotRoundTrip, EachSaveRebuildsTheCacheFromTheSource) {
    model::Workbook book = source_book();
    book.sheet_mut(1).pivots.write() = {range_pivot()};
    XlsxReadResult opened = read(write(book).bytes);
    (void)opened.workbook.sheet_mut(0).set_value(3, 0, Value::text_from_str("South"));
    // The edit turns A4 from North into South. Unique regions are listed by first appearance, so
    // the column now gives East, West, South and then North, whose one remaining cell is A8. A
    // cache carried over from the opened file would still list three regions.
    auto parts = testing::read_all_parts(write(opened.workbook).bytes);
    ASSERT_TRUE(parts) << parts.error();
    EXPECT_NE(parts->at("xl/pivotCache/pivotCacheDefinition1.xml")
                  .find("<sharedItems count=\"4\"><s v=\"East\"/><s v=\"West\"/><s v=\"South\"/>"
                        "<s v=\"North\"/></sharedItems>"),
              std::string::npos);
}

// The cache lists the regions as the source first has them (East, West,
// North); a field without a sort lists its items in its own order, which a
// reader that rebuilds the report shows, and which comes back complete.
TEST(PivotRoundTrip, AFieldWithoutSortWritesItsItemsInItsOwnOrder) {
    // The items field holds indexes into the cache's list, and back is the item order expected
    // after reading.
    struct Case {
        std::vector<std::string> order;
        PivotSort sort;
        std::string items;
        std::vector<std::string> back;
    };
    // With the cache as East 0, West 1, North 2, the order East, North, West becomes 0, 2, 1. In
    // the second case "north" matches North without regard to case, South is dropped because no
    // cell holds it, and the unlisted East and West follow in cache order, giving 2, 0, 1. An
    // empty order falls back to the cache order and comes back filled in. Under an ascending sort
    // the given order is neither written nor read back.
    const Case cases[] = {
        {{"East", "North", "West"},
         PivotSort::None,
         "<item x=\"0\"/><item x=\"2\"/><item x=\"1\"/>",
         {"East", "North", "West"}},
        {{"north", "South"},
         PivotSort::None,
         "<item x=\"2\"/><item x=\"0\"/><item x=\"1\"/>",
         {"North", "East", "West"}},
        {{},
         PivotSort::None,
         "<item x=\"0\"/><item x=\"1\"/><item x=\"2\"/>",
         {"East", "West", "North"}},
        {{"West", "North", "East"},
         PivotSort::Asc,
         "<item x=\"0\"/><item x=\"1\"/><item x=\"2\"/>",
         {}},
    };
    for (const Case& c : cases) {
        model::Workbook book = source_book();
        PivotTable p;
        p.source = "Data!$A$1:$D$9";
        p.anchor = CellRef{2, 1};
        p.rows = {PivotField{.source_col = "Region", .sort = c.sort, .item_order = c.order}};
        p.values = {PivotValue{.source_col = "Sales", .name = "Sum of Sales"}};
        // The format keeps subtotal entries in the same items list. Turning subtotals off leaves
        // just the three regions, which the count and the closing tag in the check rely on.
        p.subtotals = false;
        book.sheet_mut(1).pivots.write() = {p};
        const XlsxPackage written = write(book);
        auto parts = testing::read_all_parts(written.bytes);
        ASSERT_TRUE(parts) << parts.error();
        EXPECT_NE(parts->at("xl/pivotTables/pivotTable1.xml")
                      .find("<items count=\"3\">" + c.items + "</items>"),
                  std::string::npos)
            << ::testing::PrintToString(c.order);
        const XlsxReadResult back = read(written.bytes);
        ASSERT_EQ(back.workbook.sheet(1).pivots->size(), 1u);
        EXPECT_EQ(back.workbook.sheet(1).pivots->front().rows.at(0).item_order, c.back)
            << ::testing::PrintToString(c.order);
    }
}

TEST(PivotRoundTrip, PivotsWithoutACacheAreNamedAndLeftOut) {
    model::Workbook book = source_book();
    PivotTable lost = range_pivot();
    lost.name = "Lost";
    // The name matches no range, table or defined name in the book. The lost pivot is placed first
    // on purpose of numbering: the kept one must move up to number 1 and leave no gap.
    lost.source = "Nowhere";
    PivotTable kept = table_pivot();
    book.sheet_mut(1).pivots.write() = {lost, kept};
    const XlsxPackage written = write(book);
    ASSERT_EQ(written.left_out.size(), 1u);
    EXPECT_EQ(written.left_out[0],
              "sheet \"Report\": PivotTable \"Lost\" was not saved; its source \"Nowhere\" does "
              "not resolve to cells of this workbook (a range, a table with a header row, or a "
              "defined name of one)");
    const XlsxReadResult back = read(written.bytes);
    ASSERT_EQ(back.workbook.sheet(1).pivots->size(), 1u);
    PivotTable expected = table_pivot();
    expected.id = 1;  // ids follow the tables read
    EXPECT_EQ(back.workbook.sheet(1).pivots->front(), expected);
    // The kept table took cache and table number 1.
    auto parts = testing::read_all_parts(written.bytes);
    ASSERT_TRUE(parts) << parts.error();
    EXPECT_TRUE(parts->contains("xl/pivotTables/pivotTable1.xml"));
    EXPECT_FALSE(parts->contains("xl/pivotTables/pivotTable2.xml"));
}

// A file whose value field sums the months grouping (a field of the cache
// that is no column of the source): the table part cannot name it, so the
// save says it leaves it out; the rest of the table is kept.
TEST(PivotRoundTrip, AValueFieldOnAGroupedFieldIsNamedAsLeftOut) {
    model::Workbook book = source_book();
    book.sheet_mut(1).pivots.write() = {table_pivot()};
    auto parts = testing::read_all_parts(write(book).bytes);
    ASSERT_TRUE(parts) << parts.error();
    // Point the first value field at the grouping's cache field.
    const std::string& cache = parts->at("xl/pivotCache/pivotCacheDefinition1.xml");
    // The attribute databaseField="0" marks a cache field that is not a column of the source, here
    // one made by the date grouping.
    const std::size_t derived = cache.find(" databaseField=\"0\"");
    ASSERT_NE(derived, std::string::npos);
    // Searching backwards from the marker finds the start of the element that carries it. The 18
    // is the length of the searched text, so name_at is the first character of the name.
    const std::size_t name_at = cache.rfind("<cacheField name=\"", derived) + 18;
    const std::string group_name = cache.substr(name_at, cache.find('"', name_at) - name_at);
    // The loop counts the field openings up to and including the derived one, so the result is one
    // too high for a zero-based index. If the derived field follows the four source columns, the
    // count is 5 and fld becomes 4. The blank in the search text keeps the enclosing cacheFields
    // element out of the count, and a search that finds nothing returns npos, which ends the loop.
    std::size_t index = 0;
    for (std::size_t at = cache.find("<cacheField "); at < name_at;
         at = cache.find("<cacheField ", at + 1))
        ++index;
    std::string& table = parts->at("xl/pivotTables/pivotTable1.xml");
    // If the data field is absent, the inner search gives npos and so does the outer one, which
    // the next check catches.
    const std::size_t fld = table.find("fld=\"", table.find("<dataField name=\"Top sale\""));
    ASSERT_NE(fld, std::string::npos);
    // The whole attribute is replaced, from its name to the closing quote, so the old index may
    // have any number of digits.
    table.replace(fld, table.find('"', fld + 5) + 1 - fld,
                  "fld=\"" + std::to_string(index - 1) + "\"");
    std::vector<testing::TestEntry> entries;
    // The table text was edited through a reference into parts, so this copy already holds the
    // changed index.
    for (const auto& [name, data] : *parts) entries.emplace_back(name, data);

    const XlsxReadResult opened = read(testing::build_zip(entries));
    ASSERT_EQ(opened.workbook.sheet(1).pivots->size(), 1u);
    ASSERT_EQ(opened.workbook.sheet(1).pivots->front().values.size(), 2u);
    // Reading keeps the field under the grouping's name; it is the next save that drops it.
    EXPECT_EQ(opened.workbook.sheet(1).pivots->front().values[0].source_col, group_name);
    const XlsxPackage written = write(opened.workbook);
    EXPECT_EQ(written.left_out,
              (std::vector<std::string>{"sheet \"Report\": PivotTable \"By date\": the value "
                                        "field \"Top sale\" was not saved; \"" +
                                        group_name +
                                        "\" is neither a column of its source nor a calculated "
                                        "field"}));
    const XlsxReadResult back = read(written.bytes);
    ASSERT_EQ(back.workbook.sheet(1).pivots->size(), 1u);
    const auto& values = back.workbook.sheet(1).pivots->front().values;
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Low sale");
}

// The source book still has its table, so this also shows that a table alone brings in no pivot
// cache.
TEST(PivotRoundTrip, AWorkbookWithoutPivotsHasNoPivotParts) {
    const XlsxPackage written = write(source_book());
    auto parts = testing::read_all_parts(written.bytes);
    ASSERT_TRUE(parts) << parts.error();
    for (const auto& [name, bytes] : *parts) EXPECT_EQ(name.find("pivot"), std::string::npos);
    EXPECT_EQ(parts->at("xl/workbook.xml").find("pivotCaches"), std::string::npos);
}

}  // namespace
}  // namespace calvix::xlsx
