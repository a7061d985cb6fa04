// formats/xlsx/write/tests/table_part_xml_test.cpp — table column names, table names,
// the table part text, the tables a sheet writes and their parts.
#include "formats/xlsx/write/table_part_xml.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "formats/xlsx/write/tests/rules_test_support.h"

namespace calvix::xlsx {
namespace {

using model::Table;
using model::TableColumn;
using model::TotalsFunction;

// One column record is added per name, whatever the width of the range. A test can so hand over
// fewer or more records than the range has columns, and one that indexes t.columns must pass that
// many names.
Table table_over(RangeRef range, std::vector<std::string> names = {}) {
    Table t;
    t.name = "Sales";
    t.range = range;
    t.header_row = true;
    for (auto& n : names) {
        TableColumn c;
        c.name = std::move(n);
        t.columns.push_back(std::move(c));
    }
    return t;
}

// `size` has to be the uncompressed length: the buffer is allocated once and does not grow, and a
// shorter stream would leave zero bytes at the end of the text.
std::string inflate_raw(const std::string& deflated, std::size_t size) {
    std::string out(size, '\0');
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data without its own header and
    // trailer; with plain 15 the missing header would be an error. The zeroed z_stream makes zlib
    // use its default allocators.
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // All input and the full output buffer are there from the start, so a single call with
    // Z_FINISH is enough.
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return out;
}

TEST(TableColumnNames, BlankAndRepeatedNames) {
    // Rows and columns count from zero, so {1, 1} to {9, 3} is B2:D10. Its three columns fix the
    // number of names returned, whether a case has no records or four.
    const RangeRef b2_d10{{1, 1}, {9, 3}};
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> written;
    };
    // A blank name becomes "Column" and its one-based position; a name already taken, compared
    // without regard to case, gets a number appended and keeps its own spelling. Both rules meet
    // in {"Column2", ""}: the blank second column would be Column2, which is taken, so it gets a 2
    // behind it and is written as Column22.
    const Case cases[] = {
        {{}, {"Column1", "Column2", "Column3"}},
        {{"Sales", "sales", "SALES"}, {"Sales", "sales2", "SALES3"}},
        {{"A", " ", ""}, {"A", "Column2", "Column3"}},
        {{" x ", "Column1"}, {" x ", "Column1", "Column3"}},  // names are used untrimmed
        {{"Column2", ""}, {"Column2", "Column22", "Column3"}},
        {{"Äpfel", "äpfel", "ÄPFEL"}, {"Äpfel", "äpfel2", "ÄPFEL3"}},
        {{"a", "a2", "a"}, {"a", "a2", "a3"}},
        {{"p", "q", "r", "s"}, {"p", "q", "r"}},  // a record beyond the range is not named
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table_column_names(table_over(b2_d10, c.names)), c.written);
    }
}

TEST(TableColumnNames, ManyEqualNamesStayUniqueInLinearTime) {
    // The widest table a sheet can hold, with the same name in each column. No time is measured
    // here: an implementation that tried the suffixes from 2 again for each repeat would still
    // pass, only slowly, as its lookups grow with the square of the width.
    const RangeRef wide{{0, 0}, {1, kLastCol}};
    const std::vector<std::string> names =
        table_column_names(table_over(wide, std::vector<std::string>(kLastCol + 1, "a")));
    ASSERT_EQ(names.size(), std::size_t{kLastCol} + 1);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "a2");
    // The plain "a" takes the first place and suffixes start at 2, so the last suffix equals the
    // number of columns.
    EXPECT_EQ(names.back(), "a" + std::to_string(kLastCol + 1));
}

TEST(UniqueTableName, SanitizedValidAndUniqueOnTheSheet) {
    // Characters a table name can't hold turn into underscores. A name that reads as a cell
    // reference (xfd1048576 is the sheet's last cell), is empty or starts with a digit or a dot is
    // replaced by "Table" and the number passed, here 7. A backslash stays only in front. The
    // literal with \xff is split because the hex escape would otherwise take in the "b"; that lone
    // byte is not valid UTF-8 and becomes one underscore.
    const std::pair<std::string, std::string> cases[] = {
        {"My Table!", "My_Table_"},
        {"2020 data", "Table7"},
        {"A1", "Table7"},
        {"xfd1048576", "Table7"},
        {"A1x", "A1x"},
        {"", "Table7"},
        {".x", "Table7"},
        {"\\Data\\x", "\\Data_x"},
        {"_x.y", "_x.y"},
        {"Übersicht 2", "Übersicht_2"},
        {"Ταμείο", "Ταμείο"},
        {"a\xff"
         "b",
         "a_b"},
    };
    for (const auto& [name, written] : cases) {
        // The set remembers the names given out, so each case needs a new one; with a shared set
        // the second Table7 would get a suffix.
        TableNameSet used;
        EXPECT_EQ(unique_table_name(name, used, 7), written) << name;
    }
    // From here one set serves all calls, and the results depend on their order.
    TableNameSet used;
    EXPECT_EQ(unique_table_name("Data", used, 1), "Data");
    EXPECT_EQ(unique_table_name("data", used, 2), "data2");
    EXPECT_EQ(unique_table_name("DATA", used, 3), "DATA3");
    EXPECT_EQ(unique_table_name("9", used, 4), "Table4");
    // Clashes with the Table4 made up for "9" just before. The suffix 2 goes behind the whole
    // name, giving table42; the number 5 is not used, as the name itself is valid.
    EXPECT_EQ(unique_table_name("table4", used, 5), "table42");
}

TEST(TablePartXml, FullTable) {
    // A raw carriage return would be normalized away by an XML parser, so it is expected as
    // _x000D_ in the column name.
    Table t = table_over({{1, 1}, {9, 3}}, {"Region", "Sales\r", "Share"});
    t.name = "Sales";
    // The totals row is the last row of the range, so the filter is expected to end one row
    // earlier, at D9 instead of D10.
    t.totals_row = true;
    t.filter_button = true;
    t.banded_rows = true;
    t.first_col = true;
    t.style = "TableStyleLight9";
    t.table_type = "xml";
    t.connection_id = 4;
    // The key counts from the table's left column, not from column A: 1 is column C of the sheet
    // and colId="1" in the part.
    t.filter = {{1, model::FilterCriterion{model::FilterCriterion::Top10{false, false, 3}}}};
    t.columns[0].totals_label = "Total <all>";
    t.columns[0].unique_name = "u&1";
    t.columns[1].totals = TotalsFunction::Custom;
    // With a custom function the label field carries the formula: it is written as
    // totalsRowFormula, and no totalsRowLabel appears.
    t.columns[1].totals_label = "=SUBTOTAL(109,C3:C9)";
    // The equals sign is dropped here too, and CONCAT gets the _xlfn. prefix with which the file
    // format marks functions added later.
    t.columns[1].formula = "=CONCAT(B3,\"<\")";
    t.columns[2].totals = TotalsFunction::CountNums;
    t.columns[2].xml = model::XmlColumnPr{3, "/r/share", "double", true};
    DxfList dxfs;
    const std::string part = write_table_part(t, table_column_names(t), "Sales", 12, dxfs);
    // The whole text is compared, so the order of attributes and child elements counts as well as
    // their values.
    EXPECT_EQ(part,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="12" )"
              R"(name="Sales" displayName="Sales" ref="B2:D10" totalsRowCount="1" )"
              R"(tableType="xml" connectionId="4">)"
              R"(<autoFilter ref="B2:D9"><filterColumn colId="1"><top10 val="3"/></filterColumn>)"
              R"(</autoFilter><tableColumns count="3">)"
              R"(<tableColumn id="1" uniqueName="u&amp;1" name="Region" )"
              R"(totalsRowLabel="Total &lt;all&gt;"/>)"
              R"(<tableColumn id="2" name="Sales_x000D_" totalsRowFunction="custom">)"
              R"(<calculatedColumnFormula>_xlfn.CONCAT(B3,"&lt;")</calculatedColumnFormula>)"
              R"(<totalsRowFormula>SUBTOTAL(109,C3:C9)</totalsRowFormula></tableColumn>)"
              R"(<tableColumn id="3" name="Share" totalsRowFunction="countNums">)"
              R"(<xmlColumnPr mapId="3" xpath="/r/share" denormalized="1" xmlDataType="double"/>)"
              R"(</tableColumn></tableColumns><tableStyleInfo name="TableStyleLight9" )"
              R"(showFirstColumn="1" showLastColumn="0" showRowStripes="1" )"
              R"(showColumnStripes="0"/></table>)");
    EXPECT_FALSE(testing::xml_wellformedness_error(part));
}

TEST(TablePartXml, CustomTotalsFormulaLosesItsEqualsSign) {
    Table t = table_over({{0, 0}, {4, 0}}, {"Sales"});
    t.totals_row = true;
    t.columns[0].totals = TotalsFunction::Custom;
    t.columns[0].totals_label = "=SUBTOTAL(109,[Sales])";
    DxfList dxfs;
    const std::string part = write_table_part(t, table_column_names(t), "T", 1, dxfs);
    EXPECT_NE(
        part.find(R"(<tableColumn id="1" name="Sales" totalsRowFunction="custom">)"
                  R"(<totalsRowFormula>SUBTOTAL(109,[Sales])</totalsRowFormula></tableColumn>)"),
        std::string::npos)
        << part;
}

TEST(TablePartXml, HeaderTotalsAndDefaults) {
    struct Case {
        bool header;
        bool totals;
        bool buttons;
        std::string head;  // the start tag and what follows up to tableColumns
    };
    // Each text runs on to "<tableColumns", so it also proves that no autoFilter stands between.
    // Without a header row none is written even though the buttons are on. With one, the filter
    // covers A1:B3, or A1:B2 when row 3 is the totals row.
    const Case cases[] = {
        {false, true, true, R"(ref="A1:B3" headerRowCount="0" totalsRowCount="1"><tableColumns)"},
        {true, false, true,
         R"(ref="A1:B3" totalsRowShown="0"><autoFilter ref="A1:B3"/><tableColumns)"},
        {true, false, false, R"(ref="A1:B3" totalsRowShown="0"><tableColumns)"},
        {true, true, true,
         R"(ref="A1:B3" totalsRowCount="1"><autoFilter ref="A1:B2"/><tableColumns)"},
    };
    for (const Case& c : cases) {
        Table t = table_over({{0, 0}, {2, 1}}, {"x"});
        t.header_row = c.header;
        t.totals_row = c.totals;
        t.filter_button = c.buttons;
        // Set in all four cases, so that the case flag for the totals row alone decides whether
        // the function is written.
        t.columns[0].totals = TotalsFunction::Sum;
        DxfList dxfs;
        const std::string part = write_table_part(t, table_column_names(t), "T", 1, dxfs);
        EXPECT_NE(part.find(c.head), std::string::npos) << part;
        EXPECT_NE(part.find(R"(<tableStyleInfo name="TableStyleMedium2")"), std::string::npos);
        // A totals function is written only with a totals row.
        EXPECT_EQ(part.find("totalsRowFunction") != std::string::npos, c.totals) << part;
        EXPECT_FALSE(testing::xml_wellformedness_error(part));
    }
}

TEST(WritableTables, TotalsOnlyTablesAreLeftOutAndTheSheetFilterIsTakenOver) {
    model::Sheet sheet("S");
    // F1:G1 is a single row, and that row is the totals row, so the table has no data and is not
    // among the written ones.
    Table lone_totals = table_over({{0, 5}, {0, 6}});
    lone_totals.header_row = false;
    lone_totals.totals_row = true;
    Table takes = table_over({{0, 0}, {9, 2}}, {"a", "b", "c"});
    takes.filter_button = true;
    Table own_filter = table_over({{20, 0}, {29, 1}});
    own_filter.filter_button = true;
    own_filter.filter = {{0, model::FilterCriterion{model::FilterCriterion::AboveAverage{true}}}};
    sheet.tables.write() = {lone_totals, takes, own_filter};
    const std::vector<model::ColumnCriterion> criteria{
        {1, model::FilterCriterion{model::FilterCriterion::Values{{"x"}, false}}}};
    // A1:B10 starts at the same cell as the table over A1:C10 but is narrower; the criteria are
    // still taken over, and key 1 means column B in both.
    sheet.autofilter.write() = model::AutoFilter{{{0, 0}, {9, 1}}, criteria};

    const std::vector<WritableTable> written = writable_tables(sheet);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].table.filter, criteria);
    EXPECT_EQ(written[0].column_names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(written[1].table.filter, own_filter.filter);

    // A filter starting in another column stays the sheet's.
    sheet.autofilter.write() = model::AutoFilter{{{0, 1}, {9, 2}}, criteria};
    // Starting at B1, key 1 would mean column C for the sheet's filter but column B for the table.
    EXPECT_TRUE(writable_tables(sheet)[0].table.filter.empty());
    // So does one without filter columns.
    sheet.autofilter.write() = model::AutoFilter{{{0, 0}, {9, 1}}, {}};
    EXPECT_TRUE(writable_tables(sheet)[0].table.filter.empty());
}

TEST(TableParts, NumberedAcrossSheetsWithRelationshipsAndContentTypes) {
    PackageParts package(1);
    model::Sheet first("One");
    Table a = table_over({{0, 0}, {3, 1}}, {"x", "y"});
    a.name = "Data";
    // The names of both tables differ only in case, which makes the second one need a suffix.
    Table b = a;
    b.name = "data";
    b.range = {{10, 0}, {13, 1}};
    first.tables.write() = {a, b};
    model::Sheet second("Two");
    second.tables.write() = {a};

    // Part numbers run on through the shared package, while each sheet has a relationship list of
    // its own, so rId1 appears again for the second sheet.
    RelationshipList rels1;
    std::string out1;
    write_table_parts(out1, writable_tables(first), package, rels1, {});
    RelationshipList rels2;
    std::string out2;
    write_table_parts(out2, writable_tables(second), package, rels2, {});
    std::string none;
    RelationshipList rels3;
    write_table_parts(none, {}, package, rels3, {});

    EXPECT_EQ(out1, R"(<tableParts count="2"><tablePart r:id="rId1"/><tablePart r:id="rId2"/>)"
                    R"(</tableParts>)");
    EXPECT_EQ(out2, R"(<tableParts count="1"><tablePart r:id="rId1"/></tableParts>)");
    EXPECT_EQ(none, "");
    EXPECT_TRUE(rels3.empty());
    ASSERT_EQ(rels1.size(), 2u);
    EXPECT_EQ(rels1.items[1].target, "../tables/table2.xml");
    EXPECT_EQ(rels2.items[0].target, "../tables/table3.xml");
    EXPECT_EQ(rels2.items[0].type,
              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/table");

    ASSERT_EQ(package.parts().size(), 3u);
    const char* names[] = {"Data", "data2", "Data"};  // unique per sheet, not per save
    for (std::size_t i = 0; i < 3; ++i) {
        const StoredPart& part = package.parts()[i];
        EXPECT_EQ(part.name, "xl/tables/table" + std::to_string(i + 1) + ".xml");
        const std::string text = inflate_raw(part.data.deflated, part.data.original_size);
        // The id has to agree with the number in the part's name. Column elements also have id and
        // name side by side, but their names are x and y, so only the table's start tag can match.
        EXPECT_NE(text.find(" id=\"" + std::to_string(i + 1) + "\" name=\"" + names[i] + "\""),
                  std::string::npos)
            << text;
        EXPECT_FALSE(testing::xml_wellformedness_error(text));
    }
    ASSERT_EQ(package.overrides().size(), 3u);
    EXPECT_EQ(package.overrides()[2],
              (std::pair<std::string, std::string>{
                  "/xl/tables/table3.xml",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml"}));
}

}  // namespace
}  // namespace calvix::xlsx
