// Tests of the table part reader: table fields, columns with totals,
// calculated formulas and XML mappings, the table's own filter, and table
// parts reached through the worksheet's relationships.
#include "formats/xlsx/table_part_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/worksheet_part.h"

namespace calvix::xlsx {
namespace {

using model::TotalsFunction;

using testing::tree;

// Reads a table straight from its XML, without a worksheet or relationships, so the id attribute
// is kept as written.
std::optional<model::Table> table_of(XlsxReadContext& ctx, const std::string& xml) {
    return read_table_part(ctx, tree(xml));
}

TEST(TablePartReader, ReadsTheTableAndItsColumns) {
    XlsxReadContext ctx = testing::context_of({});
    const auto table = table_of(
        ctx,
        "<table id='7' name='T_1' displayName='Sales' ref='B2:E12' totalsRowCount='1' "
        "tableType='xml' connectionId='3'><autoFilter ref='B2:E11'><filterColumn colId='1'>"
        "<top10 val='3'/></filterColumn></autoFilter><tableColumns count='4'>"
        "<tableColumn id='1' name='Region_x000a_Name' uniqueName='Region' totalsRowLabel='Total'>"
        "<xmlColumnPr mapId='1' xpath='/r/region' xmlDataType='string' denormalized='1'/>"
        "</tableColumn>"
        "<tableColumn id='2' name='Amount' totalsRowFunction='sum' totalsRowLabel='kept'>"
        "<calculatedColumnFormula> Sales[[#This Row],[Qty]]*2 </calculatedColumnFormula>"
        "</tableColumn>"
        "<tableColumn id='3' name='Custom' totalsRowFunction='custom' totalsRowLabel='dropped'>"
        "<totalsRowFormula>SUBTOTAL(109,Sales[Amount])/2</totalsRowFormula></tableColumn>"
        "<other/><tableColumn id='4' totalsRowFunction='Sum'><xmlColumnPr mapId='2' "
        "xpath='/r/q'/></tableColumn>"
        "</tableColumns><tableStyleInfo name='TableStyleMedium9' showFirstColumn='1' "
        "showLastColumn='0' showRowStripes='true' showColumnStripes='x'/></table>");
    ASSERT_TRUE(table.has_value());
    // This id comes from the file. A table reached through a worksheet gets a new one from the
    // context's counter instead.
    EXPECT_EQ(table->id, 7u);
    // The displayName is preferred to the name attribute.
    EXPECT_EQ(table->name, "Sales");
    // Ranges are zero-based with both corners included, row before column: B2 is {1, 1} and E12 is
    // {11, 4}.
    EXPECT_EQ(table->range, (RangeRef{{1, 1}, {11, 4}}));
    // No headerRowCount is given, and a table has a header row unless the file says 0.
    EXPECT_TRUE(table->header_row);
    EXPECT_TRUE(table->totals_row);
    EXPECT_EQ(table->style, "TableStyleMedium9");
    // Both 1 and true switch a style option on, while a value that is not a boolean, such as x,
    // leaves it off.
    EXPECT_TRUE(table->first_col && table->banded_rows);
    EXPECT_FALSE(table->last_col || table->banded_cols);
    // The presence of an autoFilter element turns the buttons on; its filterColumn entries are
    // kept as pairs that start with the colId.
    EXPECT_TRUE(table->filter_button);
    ASSERT_EQ(table->filter.size(), 1u);
    EXPECT_EQ(table->filter[0].first, 1u);
    EXPECT_EQ(table->table_type, "xml");
    EXPECT_EQ(table->connection_id, 3u);

    // The foreign element between the columns is skipped and takes no place in the list.
    ASSERT_EQ(table->columns.size(), 4u);
    const model::TableColumn& region = table->columns[0];
    // Column names pass through the _xHHHH_ decoding, so a line break in a header survives.
    EXPECT_EQ(region.name, "Region\nName");
    EXPECT_EQ(region.totals, TotalsFunction::None);
    // A label is kept even when the column has no totals function, and also beside a function such
    // as sum.
    EXPECT_EQ(region.totals_label, "Total");
    EXPECT_EQ(region.unique_name, "Region");
    EXPECT_EQ(region.xml, (model::XmlColumnPr{1, "/r/region", "string", true}));
    const model::TableColumn& amount = table->columns[1];
    EXPECT_EQ(amount.totals, TotalsFunction::Sum);
    EXPECT_EQ(amount.totals_label, "kept");
    // The file's this-row form becomes the program's.
    EXPECT_EQ(amount.formula, "Sales[@Qty]*2");
    const model::TableColumn& custom = table->columns[2];
    EXPECT_EQ(custom.totals, TotalsFunction::Custom);
    // For a custom total this field holds the totalsRowFormula text, and the totalsRowLabel
    // attribute is ignored.
    EXPECT_EQ(custom.totals_label, "SUBTOTAL(109,Sales[Amount])/2");
    const model::TableColumn& last = table->columns[3];
    EXPECT_EQ(last.name, "");
    EXPECT_EQ(last.totals, TotalsFunction::None);  // names compare case-sensitively
    // A mapping without xmlDataType or denormalized gets string and false.
    EXPECT_EQ(last.xml, (model::XmlColumnPr{2, "/r/q", "string", false}));
}

// Names must match exactly: a trailing space, an empty value or another case gives None and no
// error.
TEST(TablePartReader, TotalsFunctions) {
    const std::pair<const char*, TotalsFunction> cases[] = {
        {"average", TotalsFunction::Average},
        {"count", TotalsFunction::Count},
        {"countNums", TotalsFunction::CountNums},
        {"max", TotalsFunction::Max},
        {"min", TotalsFunction::Min},
        {"sum", TotalsFunction::Sum},
        {"stdDev", TotalsFunction::StdDev},
        {"var", TotalsFunction::Var},
        {"custom", TotalsFunction::Custom},
        {"none", TotalsFunction::None},
        {"sum ", TotalsFunction::None},
        {"", TotalsFunction::None},
    };
    for (const auto& [name, function] : cases) {
        const auto column =
            read_table_column(tree(std::string("<tableColumn totalsRowFunction='") + name + "'/>"));
        EXPECT_EQ(column.totals, function) << name;
    }
    // A custom total without its formula has no label.
    EXPECT_FALSE(read_table_column(tree("<tableColumn totalsRowFunction='custom' "
                                        "totalsRowLabel='x'/>"))
                     .totals_label.has_value());
}

// One context serves the whole table of cases, so the check at the end shows that none of these
// odd attributes leaves a note.
TEST(TablePartReader, CountsNamesTypesAndMappings) {
    XlsxReadContext ctx = testing::context_of({});
    struct Case {
        const char* attrs;
        bool header;
        bool totals;
        const char* name;
        std::optional<std::string> type;
        std::optional<std::uint32_t> connection;
    } cases[] = {
        {"", true, false, "Table", std::nullopt, std::nullopt},
        {"headerRowCount='0' name='N'", false, false, "N", std::nullopt, std::nullopt},
        {"headerRowCount='x' totalsRowShown='1'", true, false, "Table", std::nullopt, std::nullopt},
        {"headerRowCount='2' totalsRowCount='0'", true, false, "Table", std::nullopt, std::nullopt},
        {"totalsRowCount='1' displayName='D' name='N'", true, true, "D", std::nullopt,
         std::nullopt},
        {"tableType='queryTable' connectionId='4'", true, false, "Table", std::nullopt,
         std::nullopt},
        {"tableType='xml' connectionId='4'", true, false, "Table", "xml", 4u},
        {"tableType='XML' connectionId='4'", true, false, "Table", std::nullopt, std::nullopt},
    };
    // Just a headerRowCount of 0 removes the header; x and 2 do not. The totalsRowShown attribute
    // does not make a totals row. The name falls back from displayName to name and then to Table.
    // The connection id is kept together with the exact type xml, and both are dropped for
    // queryTable or XML.
    for (const Case& c : cases) {
        const auto table = table_of(ctx, std::string("<table ref='A1:B5' ") + c.attrs + "/>");
        ASSERT_TRUE(table.has_value()) << c.attrs;
        EXPECT_EQ(table->header_row, c.header) << c.attrs;
        EXPECT_EQ(table->totals_row, c.totals) << c.attrs;
        EXPECT_EQ(table->name, c.name) << c.attrs;
        EXPECT_EQ(table->table_type, c.type) << c.attrs;
        EXPECT_EQ(table->connection_id, c.connection) << c.attrs;
        // Without an id attribute the table has id 0, which is left for the worksheet reader to
        // replace.
        EXPECT_EQ(table->id, 0u);
        EXPECT_FALSE(table->filter_button);
        EXPECT_EQ(table->style, "");
    }
    // An xmlColumnPr without xpath, or whose mapId does not read, is no mapping.
    EXPECT_FALSE(read_table_column(tree("<c><xmlColumnPr mapId='1'/></c>")).xml.has_value());
    // The element is called c here, so the function goes by attributes and children and not by the
    // element's name. The mapId is unsigned, which is why -1 does not read.
    EXPECT_FALSE(
        read_table_column(tree("<c><xmlColumnPr mapId='-1' xpath='/a'/></c>")).xml.has_value());
    EXPECT_TRUE(ctx.notes.empty());
}

// A missing range and an unreadable one are treated alike: no table and no note.
TEST(TablePartReader, WithoutARangeThereIsNoTable) {
    XlsxReadContext ctx = testing::context_of({});
    EXPECT_FALSE(table_of(ctx, "<table name='T'/>").has_value());
    EXPECT_FALSE(table_of(ctx, "<table ref='nope'/>").has_value());
    EXPECT_TRUE(ctx.notes.empty());
    // A filter whose range does not read still shows the buttons.
    const auto table = table_of(ctx, "<table ref='A1:B3'><autoFilter/></table>");
    ASSERT_TRUE(table.has_value());
    // The buttons depend on the element alone, so a missing ref on the autoFilter costs neither
    // them nor the table.
    EXPECT_TRUE(table->filter_button);
    EXPECT_TRUE(table->filter.empty());
}

// The count is fixed at 4 whatever is passed in. The tests pass six, two or one parts, so the
// reader has to go by the elements it finds.
std::string sheet_with_tables(const std::string& parts) {
    return testing::worksheet_xml("", "<tableParts count='4'>" + parts + "</tableParts>");
}

std::string sheet_rels(const std::string& inner) {
    return "<Relationships xmlns='" + testing::kPkgRelNs + "'>" + inner + "</Relationships>";
}

// A target may be relative to the folder of the sheet part or start with a slash and count from
// the package root; the numbering test uses both.
std::string table_rel(const std::string& id, const std::string& target) {
    return "<Relationship Id='" + id + "' Type='" + testing::kRelNs + "/table' Target='" + target +
           "'/>";
}

// Of the six tableParts two become tables. Those without an r:id or with an unknown one are
// skipped silently, a missing part leaves a note, and a part without a range gives no table.
TEST(TablePartReader, TablePartsAreNumberedInReadingOrder) {
    XlsxReadContext ctx = testing::context_of({
        {"xl/worksheets/sheet1.xml",
         sheet_with_tables("<tablePart r:id='rId1'/><tablePart/><tablePart r:id='rId9'/>"
                           "<tablePart r:id='rId2'/><tablePart r:id='rId3'/>"
                           "<tablePart r:id='rId4'/>")},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         sheet_rels(table_rel("rId1", "../tables/table1.xml") +
                    table_rel("rId2", "../tables/gone.xml") +
                    table_rel("rId3", "../tables/noref.xml") +
                    table_rel("rId4", "/xl/tables/table2.xml"))},
        {"xl/tables/table1.xml", "<table id='40' name='A' ref='A1:B2'/>"},
        {"xl/tables/noref.xml", "<table id='41' name='X'/>"},
        {"xl/tables/table2.xml", "<table id='42' name='B' ref='C1:D2'/>"},
    });
    // A start value other than 1 shows that ids come from this counter and not from the file's 40
    // and 42.
    ctx.next_object_id = 5;
    auto sheet = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "S");
    ASSERT_TRUE(sheet.has_value()) << sheet.error().display();
    ASSERT_EQ(sheet->tables->size(), 2u);
    EXPECT_EQ(sheet->tables->at(0).name, "A");
    EXPECT_EQ(sheet->tables->at(0).id, 5u);
    EXPECT_EQ(sheet->tables->at(1).name, "B");
    // The table in between without a range uses up no number, so the ids stay consecutive: 5, 6,
    // and 7 for whatever comes next.
    EXPECT_EQ(sheet->tables->at(1).id, 6u);
    EXPECT_EQ(ctx.next_object_id, 7u);
    EXPECT_EQ(ctx.notes, (ImportNotes{"missing part xl/tables/gone.xml"}));
}

TEST(TablePartReader, TheCounterStopsAtItsLargestValue) {
    // Two tableParts may name the same relationship; the part is then read twice and gives two
    // tables.
    XlsxReadContext ctx = testing::context_of({
        {"s.xml", sheet_with_tables("<tablePart r:id='a'/><tablePart r:id='a'/>")},
        {"_rels/s.xml.rels", sheet_rels(table_rel("a", "t.xml"))},
        {"t.xml", "<table ref='A1:B2'/>"},
    });
    // This is the largest 32-bit unsigned value. Adding one would wrap the counter to 0, so it
    // stays where it is, and the second table still receives 4294967295.
    ctx.next_object_id = 4294967295u;
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_TRUE(sheet.has_value());
    ASSERT_EQ(sheet->tables->size(), 2u);
    EXPECT_EQ(sheet->tables->at(1).id, 4294967295u);
    EXPECT_EQ(ctx.next_object_id, 4294967295u);
}

TEST(TablePartReader, AnOversizedTablePartFailsTheSheet) {
    // The limit of 2000 bytes applies to each part. The 4000 spaces put the table part over it,
    // while the sheet and its relationships have to remain below, or the sheet itself would be
    // what fails.
    XlsxReadContext ctx = testing::context_of(
        {
            {"s.xml", sheet_with_tables("<tablePart r:id='a'/>")},
            {"_rels/s.xml.rels", sheet_rels(table_rel("a", "t.xml"))},
            {"t.xml", "<table ref='A1:B2'>" + std::string(4000, ' ') + "</table>"},
        },
        PackageLimits{.max_part_bytes = 2000});
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    // An oversized part ends the reading of the whole sheet with an error, whereas a missing part
    // is just noted and passed over.
    ASSERT_FALSE(sheet.has_value());
    EXPECT_EQ(sheet.error().kind, XlsxError::Kind::TooLarge);
}

}  // namespace
}  // namespace calvix::xlsx
