// formats/xlsx/tests/pivot_reader_test.cpp — pivot cache and pivot table
// definitions read into the model: item texts, sources, table fields,
// filters and values, the sheet's relationships, the notes of what cannot be
// read, and the records part left unopened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xlsx/pivot/read/pivot_table_reader.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx::pivot_read_test {
namespace {

using testing::kMainNs;
using testing::kPkgRelNs;
using testing::kRelNs;
using testing::tree;

// Builds small workbook packages in memory, runs most of them through the ordinary package reader,
// and checks the pivot tables and notes that come out. Strings of XML go into a PivotPackage,
// open() reads its bytes, and read_table() wraps both for tests that need one table. A few tests
// call the element readers directly on a parsed fragment. The fields here are the default cache:
// index 0 is Region with the items East, West and North, 1 is Amount, 2 is Date, and the field
// numbers in the tests count on that order.
const std::string kCacheFields =
    "<cacheFields count=\"3\"><cacheField name=\"Region\"><sharedItems><s v=\"East\"/>"
    "<s v=\"West\"/><s v=\"North\"/></sharedItems></cacheField><cacheField name=\"Amount\">"
    "<sharedItems/></cacheField><cacheField name=\"Date\"><sharedItems/></cacheField>"
    "</cacheFields>";

// Both arguments are pasted in as raw XML, so an empty source leaves a cacheSource with no child.
// The r:id names the records part through the relationship that PivotPackage writes for the cache.
std::string cache_xml(const std::string& source = "<worksheetSource ref=\"A1:C9\" sheet=\"Data\"/>",
                      const std::string& fields = kCacheFields) {
    return "<pivotCacheDefinition xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
           "\" r:id=\"rId1\"><cacheSource type=\"worksheet\">" + source + "</cacheSource>" +
           fields + "</pivotCacheDefinition>";
}

// The attributes are appended straight after cacheId, so they must begin with a space; an empty
// string gives a table without a name. The cacheId of 1 is the one PivotPackage lists in the
// workbook.
std::string table_xml(const std::string& inner, const std::string& attrs = " name=\"P\"") {
    return "<pivotTableDefinition xmlns=\"" + kMainNs + "\" cacheId=\"1\"" + attrs + ">" + inner +
           "</pivotTableDefinition>";
}

std::string rels(const std::string& items) {
    return "<Relationships xmlns=\"" + kPkgRelNs + "\">" + items + "</Relationships>";
}

// The kind is the last segment of the relationship type. Anything in extra follows the closing
// quote of Target directly and so needs a leading space.
std::string rel(const std::string& id, const std::string& kind, const std::string& target,
                const std::string& extra = "") {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelNs + "/" + kind + "\" Target=\"" +
           target + "\"" + extra + "/>";
}

// A package of sheets named Data, Report, …; each sheet i holds the pivot
// tables listed for it, and every table part names cache part 1 unless it
// is listed in `no_cache_rel`.
struct PivotPackage {
    // The outer list is the sheets, the inner one the XML of each table on that sheet.
    std::vector<std::vector<std::string>> sheet_tables{{}};
    std::string cache = cache_xml();
    // An unfinished tag, so that a reader which tried to parse the records would not get through
    // them.
    std::string records = "<pivotCacheRecords";  // not XML at all
    // Table numbers start at 1 and run on through the sheets: with two tables on the first sheet,
    // 3 is the first table of the second.
    std::vector<std::size_t> no_cache_rel;
    // When false, the workbook has neither the pivotCaches entry nor its relationship, so a
    // cacheId leads nowhere.
    bool list_cache_in_workbook = true;
    // Added to the first sheet's relationships only.
    std::string extra_sheet_rels;

    // Assembles the parts by hand, with the relationships that lead from sheet to table to cache
    // to records. Targets are relative to the folder of the part that owns them, hence the "../"
    // in those of sheets and tables and its absence in the workbook's.
    std::string bytes() const {
        testing::PackageParts def;
        // The styles declare one custom number format, 170, and one
        // differential format with a number format.
        def.styles = "<styleSheet xmlns=\"" + kMainNs +
                     "\"><numFmts count=\"1\"><numFmt numFmtId=\"170\" formatCode=\"0.0%\"/>"
                     "</numFmts><dxfs count=\"1\"><dxf><numFmt numFmtId=\"171\" "
                     "formatCode=\"#,##0.0 &quot;t&quot;\"/></dxf></dxfs></styleSheet>";
        // Counts through all sheets, because the table parts share one folder and need distinct
        // names.
        int table_number = 0;
        for (std::size_t s = 0; s < sheet_tables.size(); ++s) {
            // The first sheet has to be called Data, since the default cache source refers to it;
            // the next ones are Sheet2, Sheet3 and so on.
            const std::string name = s == 0 ? "Data" : "Sheet" + std::to_string(s + 1);
            def.sheets.emplace_back(name, testing::worksheet_xml(""));
            std::string sheet_rels = s == 0 ? extra_sheet_rels : "";
            for (std::size_t t = 0; t < sheet_tables[s].size(); ++t) {
                const std::string n = std::to_string(++table_number);
                sheet_rels +=
                    rel("rIdP" + n, "pivotTable", "../pivotTables/pivotTable" + n + ".xml");
                def.extra.emplace_back("xl/pivotTables/pivotTable" + n + ".xml",
                                       sheet_tables[s][t]);
                const bool linked = std::find(no_cache_rel.begin(), no_cache_rel.end(),
                                              table_number) == no_cache_rel.end();
                // An unlinked table gets no relationships part at all, which leaves its cacheId as
                // the way to the cache.
                if (linked)
                    def.extra.emplace_back("xl/pivotTables/_rels/pivotTable" + n + ".xml.rels",
                                           rels(rel("rId1", "pivotCacheDefinition",
                                                    "../pivotCache/pivotCacheDefinition1.xml")));
            }
            // A sheet without relationships has no relationships part either.
            if (!sheet_rels.empty())
                def.extra.emplace_back(
                    "xl/worksheets/_rels/sheet" + std::to_string(s + 1) + ".xml.rels",
                    rels(sheet_rels));
        }
        def.extra.emplace_back("xl/pivotCache/pivotCacheDefinition1.xml", cache, false);
        def.extra.emplace_back("xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels",
                               rels(rel("rId1", "pivotCacheRecords", "pivotCacheRecords1.xml")));
        // The part is present and linked from the cache, so the absence of notes about it shows
        // that the reader left it alone, not that it could not find it.
        def.extra.emplace_back("xl/pivotCache/pivotCacheRecords1.xml", records);
        if (list_cache_in_workbook) {
            def.workbook_inner =
                "<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rIdC\"/></pivotCaches>";
            def.workbook_rels =
                rel("rIdC", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml");
        }
        return testing::build_package(def);
    }
};

// Fails the running test if the package cannot be read, then hands back an empty result so that
// the caller can go on to its own checks.
XlsxReadResult open(const PivotPackage& package, const PackageLimits& limits = {}) {
    const std::string bytes = package.bytes();
    auto read = read_xlsx_package(bytes, limits);
    // The streamed text is evaluated only when the expectation fails, so error() is not asked of a
    // successful read.
    EXPECT_TRUE(read) << read.error().display();
    return read ? std::move(*read) : XlsxReadResult{};
}

// Returns a reference to the list the result holds, so keep the result in a variable while using
// it. A sheet index past the end gives a static empty list instead of an access out of range.
const std::vector<model::PivotTable>& pivots_of(const XlsxReadResult& r, std::size_t sheet = 0) {
    static const std::vector<model::PivotTable> none;
    return sheet < r.workbook.sheets.size() ? *r.workbook.sheet(sheet).pivots : none;
}

// The whole note has to match, not a part of it.
bool has_note(const XlsxReadResult& r, std::string_view note) {
    return std::find(r.notes.begin(), r.notes.end(), note) != r.notes.end();
}

// A valid location for tests that are about something else; without one the table would be
// dropped.
const std::string kLocation = "<location ref=\"A5:C20\"/>";

// Booleans are trimmed and only "1" and "true" are seen to count as true, so "TRUE" reads as
// FALSE. Numbers are written afresh, 3.50 as 3.5, but one too large for a double, 1e400, keeps its
// text, as does a date that does not parse. Plain strings keep their spaces.
TEST(PivotItemText, ByElement) {
    struct Case {
        std::string xml;
        bool date1904;
        std::string text;
    };
    // The same day gives two serials: 45306 counted from the 1900 system, and 1462 less, 43844,
    // when the workbook uses the 1904 one.
    const Case cases[] = {
        {"<b v=\"TRUE\"/>", false, "FALSE"},
        {"<b v=\" 1 \"/>", false, "TRUE"},
        {"<b v=\"true\"/>", false, "TRUE"},
        {"<b/>", false, "FALSE"},
        {"<n v=\"3.50\"/>", false, "3.5"},
        {"<n v=\"1e400\"/>", false, "1e400"},
        {"<m/>", false, "(blank)"},
        {"<e v=\"#N/A\"/>", false, "#N/A"},
        {"<d v=\"2024-01-15T00:00:00\"/>", false, "45306"},
        {"<d v=\"2024-01-15T00:00:00\"/>", true, "43844"},
        {"<d v=\"soon\"/>", false, "soon"},
        {"<s v=\" x \"/>", false, " x "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pivot_item_text(tree(c.xml), c.date1904), c.text) << c.xml;
}

// The base is the index of the cache field being grouped, and the items keep the order of
// groupItems.
TEST(ReadFieldGroup, UnitsAndItems) {
    const FieldGroup months = read_field_group(
        tree("<fieldGroup base=\"2\"><rangePr groupBy=\"months\"/><groupItems><s v=\"Jan\"/>"
             "<s v=\"Feb\"/></groupItems></fieldGroup>"),
        false);
    EXPECT_EQ(months, (FieldGroup{2, model::DateGroup::Months, {"Jan", "Feb"}}));
    // A group without a unit, or with one the model does not take such as hours, leaves the date
    // group unset.
    EXPECT_EQ(read_field_group(tree("<fieldGroup><rangePr/></fieldGroup>"), false).date_group,
              std::nullopt);
    EXPECT_EQ(read_field_group(tree("<fieldGroup><rangePr groupBy=\"hours\"/></fieldGroup>"), false)
                  .date_group,
              std::nullopt);
}

// Cache id 3 is listed twice and ends at the part of the second entry. Id 4 names a relationship
// that does not exist and gets no entry, which is why the map holds one id.
TEST(ReadPivotCacheIds, ByRelationshipLaterIdsWin) {
    const std::vector<PartRelationship> r = {{"rId1", "pivotCacheDefinition", "xl/a.xml"},
                                             {"rId2", "pivotCacheDefinition", "xl/b.xml"}};
    const auto ids = read_pivot_cache_ids(
        tree("<workbook><pivotCaches><pivotCache cacheId=\"3\" id=\"rId1\"/><pivotCache "
             "cacheId=\"3\" id=\"rId2\"/><pivotCache cacheId=\"4\" id=\"rId9\"/></pivotCaches>"
             "</workbook>"),
        r);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.at(3), "xl/b.xml");
}

// The expected source is the text after normalizing: a name is trimmed, a reference is made
// absolute, and a sheet name with a space is quoted. A reference without a sheet lands on Data,
// the one sheet of this package. The sheet "My Data" is not in the package, yet its reference is
// kept without a note.
TEST(ReadPivotCache, SourcesAndUnusableCaches) {
    struct Case {
        std::string cache;
        std::optional<std::string> source;  // none: the table is dropped
        // An empty note means that the read must leave no notes at all.
        std::string note;
    };
    const Case cases[] = {
        {cache_xml("<worksheetSource name=\"  Sales  \"/>"), "Sales", ""},
        {cache_xml("<worksheetSource ref=\"$A$1:$C$10\"/>"), "Data!$A$1:$C$10", ""},
        {cache_xml("<worksheetSource ref=\"A:C\" sheet=\"My Data\"/>"), "'My Data'!$A:$C", ""},
        {cache_xml("<worksheetSource ref=\"A1:C9\" sheet=\"Data\" r:id=\"rId4\"/>"),
         "Data!$A$1:$C$9",
         "a PivotTable's source is in another workbook; its source reference may not resolve"},
        {cache_xml("<worksheetSource ref=\"nowhere\"/>"), std::nullopt,
         "a PivotTable's source reference is missing or invalid; kept as plain cells"},
        {cache_xml(""), std::nullopt,
         "a PivotTable's cache has no worksheet source; kept as plain cells"},
        {"<pivotCacheDefinition><cacheSource type=\"external\"/></pivotCacheDefinition>",
         std::nullopt,
         "PivotTables with a external data source are not supported; kept as plain cells"},
        {cache_xml("<worksheetSource ref=\"A1:C9\"/>", "<cacheFields/>"), std::nullopt,
         "a PivotTable's cache has no fields; kept as plain cells"},
        {"<somethingElse/>", std::nullopt,
         "xl/pivotCache/pivotCacheDefinition1.xml is not a pivot cache definition; its "
         "PivotTable was kept as plain cells"},
    };
    for (const Case& c : cases) {
        PivotPackage package;
        package.cache = c.cache;
        package.sheet_tables = {{table_xml(kLocation)}};
        const XlsxReadResult r = open(package);
        // ASSERT rather than EXPECT, because the next line indexes the first table.
        ASSERT_EQ(pivots_of(r).size(), c.source ? 1u : 0u) << c.cache;
        // A source in another workbook comes with a note but still keeps its table, so the source
        // and the note are checked independently.
        if (c.source) EXPECT_EQ(pivots_of(r)[0].source, *c.source);
        if (!c.note.empty())
            EXPECT_TRUE(has_note(r, c.note)) << c.note;
        else
            EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    }
}

// The XML declares 20,000 fields, F0 to F19999. The row field 16383 is the last one kept; 16384 is
// there in the XML but past the bound, so it is dropped from the rows and the table itself
// survives.
TEST(ReadPivotCache, KeepsTheFirst16384Fields) {
    std::string fields = "<cacheFields>";
    for (int i = 0; i < 20'000; ++i) fields += "<cacheField name=\"F" + std::to_string(i) + "\"/>";
    fields += "</cacheFields>";
    PivotPackage package;
    package.cache = cache_xml("<worksheetSource ref=\"A1:C9\"/>", fields);
    package.sheet_tables = {{table_xml(kLocation + "<rowFields><field x=\"16383\"/><field "
                                                   "x=\"16384\"/></rowFields>")}};
    const XlsxReadResult r = open(package);
    ASSERT_EQ(pivots_of(r).size(), 1u);
    ASSERT_EQ(pivots_of(r)[0].rows.size(), 1u);
    EXPECT_EQ(pivots_of(r)[0].rows[0].source_col, "F16383");
}

// The table read from `inner` over the three-field cache.
struct Read {
    model::PivotTable table;
    ImportNotes notes;
};
// Reads a package with one sheet and one table. The attributes replace the default name, so a test
// that passes its own has to repeat name="P" if its notes quote it.
Read read_table(const std::string& inner, const std::string& attrs = " name=\"P\"",
                const std::string& cache = cache_xml()) {
    PivotPackage package;
    package.cache = cache;
    package.sheet_tables = {{table_xml(inner, attrs)}};
    XlsxReadResult r = open(package);
    EXPECT_EQ(pivots_of(r).size(), 1u) << inner;
    // The table is copied out while the result is still alive, and the notes are moved. If the
    // table was dropped, the expectation above has already failed and a default table avoids
    // indexing an empty list.
    return {pivots_of(r).empty() ? model::PivotTable{} : pivots_of(r)[0], std::move(r.notes)};
}

// The corners may come in any order and with dollar signs: $C$20:A5 is A5:C20, rows 4 to 19
// counted from zero.
TEST(ReadPivotTable, LocationWithPageFields) {
    const std::string two_pages =
        "<pageFields><pageField fld=\"0\"/><pageField fld=\"-1\"/></pageFields>";
    const Read a = read_table("<location ref=\"$C$20:A5\"/>" + two_pages);
    EXPECT_EQ(a.table.anchor, (CellRef{4, 0}));
    // The range grows upwards by the page fields and one more row: 4 - (2 + 1) = 1. The page field
    // with index -1 is counted too.
    EXPECT_EQ(a.table.last_range, (RangeRef{{1, 0}, {19, 2}}));
    const Read b = read_table("<location ref=\"A3:C20\"/>" + two_pages);
    // From A3 the same sum would be 2 - 3 = -1, so the range stops at row 0.
    EXPECT_EQ(b.table.last_range, (RangeRef{{0, 0}, {19, 2}}));
    // Without a ref there is no anchor, and the table is left out with a note.
    PivotPackage package;
    package.sheet_tables = {{table_xml("<location/>")}};
    const XlsxReadResult dropped = open(package);
    EXPECT_TRUE(pivots_of(dropped).empty());
    EXPECT_TRUE(has_note(dropped, "PivotTable \"P\" has no valid location; kept as plain cells"));
}

// A field index of -2 stands for the values. The position is their place among the row fields, and
// it is left unset when they come last, which is the default.
TEST(ReadPivotTable, WhereTheValuesStand) {
    struct Case {
        std::string inner;
        std::string attrs;
        bool on_rows;
        std::optional<std::uint64_t> position;
    };
    const std::string two_rows = "<rowFields><field x=\"0\"/><field x=\"1\"/></rowFields>";
    // In the third case the -2 among the column fields overrides dataOnRows. In the next two there
    // is no -2, so the attributes decide: dataPosition 5 lies past the two row fields and counts
    // as last, while 1 puts the values between them.
    const Case cases[] = {
        {"<rowFields><field x=\"0\"/><field x=\"-2\"/></rowFields>", "", true, std::nullopt},
        {"<rowFields><field x=\"-2\"/><field x=\"0\"/></rowFields>", "", true, 0},
        {"<colFields><field x=\"-2\"/></colFields>", " dataOnRows=\"1\"", false, std::nullopt},
        {two_rows, " dataOnRows=\"1\" dataPosition=\"5\"", true, std::nullopt},
        {two_rows, " dataOnRows=\"1\" dataPosition=\"1\"", true, 1},
        {two_rows, "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const Read r = read_table(kLocation + c.inner, " name=\"P\"" + c.attrs);
        EXPECT_EQ(r.table.values_on_rows, c.on_rows) << c.inner << c.attrs;
        EXPECT_EQ(r.table.values_position, c.position) << c.inner << c.attrs;
    }
}

// The deciding field is the first real one on the rows, or on the columns if there are no row
// fields; the -2 of the values is passed over. Field 0 turns off compact and its subtotals, field
// 1 turns off compact, outline and subtotals at the top.
TEST(ReadPivotTable, LayoutFromTheFirstAxisFieldElseTheRoot) {
    const std::string fields =
        "<pivotFields><pivotField compact=\"0\" defaultSubtotal=\"0\"/><pivotField compact=\"0\" "
        "outline=\"0\" subtotalTop=\"0\"/></pivotFields>";
    const Read outline =
        read_table(kLocation + fields + "<rowFields><field x=\"-2\"/><field x=\"0\"/></rowFields>");
    // Field 0 does not mention outline, and for a pivotField that means on.
    EXPECT_EQ(outline.table.layout, model::PivotLayout::Outline);
    EXPECT_FALSE(outline.table.subtotals);
    EXPECT_TRUE(outline.table.subtotals_top);
    const Read tabular = read_table(kLocation + fields + "<colFields><field x=\"1\"/></colFields>");
    EXPECT_EQ(tabular.table.layout, model::PivotLayout::Tabular);
    // The index 2 exists in the cache but not among the two pivotField elements. The reader then
    // takes the root's settings and does not move on to the column field, which would have given
    // Tabular.
    EXPECT_FALSE(tabular.table.subtotals_top);
    // A first row index past the pivot fields: the root decides.
    const Read root = read_table(kLocation + fields +
                                     "<rowFields><field x=\"2\"/></rowFields>"
                                     "<colFields><field x=\"1\"/></colFields>",
                                 " name=\"P\" compact=\"0\" outline=\"1\"");
    EXPECT_EQ(root.table.layout, model::PivotLayout::Outline);
    EXPECT_TRUE(root.table.subtotals);
    EXPECT_TRUE(root.table.subtotals_top);
    // On the root, unlike on a field, a missing outline means off, so turning off compact alone
    // gives Tabular.
    EXPECT_EQ(read_table(kLocation, " name=\"P\" compact=\"false\"").table.layout,
              model::PivotLayout::Tabular);
    // Flags of the root, and no style without pivotTableStyleInfo.
    const Read flags = read_table(kLocation,
                                  " name=\"P\" colGrandTotals=\"0\" showHeaders=\"f\" "
                                  "enableDrill=\"off\"");
    // The names cross over: colGrandTotals governs grand_totals_rows, and grand_totals_cols keeps
    // its default of true.
    EXPECT_FALSE(flags.table.grand_totals_rows);
    EXPECT_TRUE(flags.table.grand_totals_cols);
    EXPECT_FALSE(flags.table.show_headers);
    EXPECT_FALSE(flags.table.enable_show_details);
    EXPECT_EQ(flags.table.style, "");
}

// Eight elements give six values: field 3 is past the three cache fields, and the element without
// fld names none. The others keep their order, so the last element becomes v[5].
TEST(ReadPivotTable, DataFields) {
    const Read r = read_table(
        kLocation +
        "<dataFields><dataField fld=\"1\" subtotal=\"countNums\"/><dataField fld=\"1\" "
        "subtotal=\"Sum\" name=\"\"/><dataField fld=\"1\" numFmtId=\"10\" "
        "showDataAs=\"percentOfTotal\"><extLst><ext><x14:dataField xmlns:x14=\"urn:x14\" "
        "pivotShowAs=\"rankDescending\"/></ext></extLst></dataField><dataField fld=\"1\" "
        "numFmtId=\"0\" showDataAs=\"percentOfTotal\"><extLst><ext><dataField "
        "pivotShowAs=\"rankAscending\"/></ext></extLst></dataField><dataField fld=\"0\" "
        "numFmtId=\"999\" showDataAs=\"index\"/><dataField fld=\"3\"/><dataField/><dataField "
        "fld=\"2\" numFmtId=\"170\"/></dataFields>");
    const auto& v = r.table.values;
    ASSERT_EQ(v.size(), 6u);
    // Without a name the value is given one from its function and column; countNums still reads
    // "Count of".
    EXPECT_EQ(v[0], (model::PivotValue{"Amount", model::PivotFunc::CountNumbers, "Count of Amount",
                                       model::ShowAs::Normal, std::nullopt}));
    // Function names are case-sensitive, so "Sum" is unknown: it falls back to the sum and leaves
    // a note. The empty name is kept, as it was written.
    EXPECT_EQ(v[1].func, model::PivotFunc::Sum);
    EXPECT_EQ(v[1].name, "");
    // The setting in the extension wins over showDataAs, whether or not its element has a prefix.
    EXPECT_EQ(v[2].show_as, model::ShowAs::Rank);
    EXPECT_EQ(v[2].number_format, "0.00%");
    // It wins even when it is not supported: rankAscending gives Normal with a note, not the
    // percentOfTotal of the attribute.
    EXPECT_EQ(v[3].show_as, model::ShowAs::Normal);
    // Format id 0 sets no number format, and neither does the undeclared 999 in the next value.
    EXPECT_EQ(v[3].number_format, std::nullopt);
    EXPECT_EQ(v[4], (model::PivotValue{"Region", model::PivotFunc::Sum, "Sum of Region",
                                       model::ShowAs::Normal, std::nullopt}));
    // Id 170 is found in the styles that PivotPackage writes, whereas 10 above is a built-in
    // format.
    EXPECT_EQ(v[5].number_format, "0.0%");
    for (const char* note : {"PivotTable function Sum is not supported; using Sum",
                             "PivotTable show-values-as rankAscending is not supported",
                             "PivotTable show-values-as index is not supported"})
        EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), note), r.notes.end()) << note;
}

// A format set on the value cells of a data field is kept in the table's
// formats list, not on the field: it becomes the value field's number
// format, over the field's own. The x of the area counts the dataField
// elements as written, also one passed over.
TEST(ReadPivotTable, AFormatOverTheCellsOfADataFieldIsItsNumberFormat) {
    // The first dataField points past the cache and is dropped, yet it still takes index 0 in the
    // areas. So x 1 and 3 mean the second and fourth elements, which end up as v[0] and v[2]. The
    // field number 4294967294 is -2 as an unsigned 32-bit number.
    const Read r = read_table(
        kLocation +
        "<dataFields><dataField fld=\"9\"/><dataField fld=\"1\" numFmtId=\"10\"/><dataField "
        "fld=\"1\" numFmtId=\"10\"/><dataField fld=\"1\"/></dataFields><formats count=\"2\">"
        "<format dxfId=\"0\"><pivotArea outline=\"0\" fieldPosition=\"0\"><references "
        "count=\"1\"><reference field=\"4294967294\" count=\"2\" selected=\"0\"><x v=\"1\"/>"
        "<x v=\"3\"/></reference></references></pivotArea></format><format dxfId=\"0\">"
        "<pivotArea labelOnly=\"1\"><references count=\"1\"><reference field=\"4294967294\">"
        "<x v=\"2\"/></reference></references></pivotArea></format></formats>");
    const auto& v = r.table.values;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].number_format, "#,##0.0 \"t\"");
    // Element 2 keeps its own format, because the area that names it covers labels only.
    EXPECT_EQ(v[1].number_format, "0.00%");
    // This value had no format of its own and takes the one of the area.
    EXPECT_EQ(v[2].number_format, "#,##0.0 \"t\"");
}

// A cache field with a formula attribute becomes a calculated field. The formula is trimmed and
// given a leading "=", so an empty one turns into "=". PROFIT repeats Profit in another letter
// case and is dropped, as is the field with a blank name.
TEST(ReadPivotTable, CalculatedFieldsOfTheCache) {
    const std::string fields =
        "<cacheFields><cacheField name=\"Sales\"><sharedItems/></cacheField><cacheField "
        "name=\"Profit\" formula=\" Sales*0.1 \" databaseField=\"0\"/><cacheField name=\"PROFIT\" "
        "formula=\"=2\"/><cacheField name=\"Nil\" formula=\"\"/><cacheField name=\" \" "
        "formula=\"1\"/></cacheFields>";
    const Read r = read_table(kLocation +
                                  "<rowFields><field x=\"1\"/></rowFields><dataFields><dataField "
                                  "fld=\"1\" name=\"Bonus\"/></dataFields>",
                              " name=\"P\"", cache_xml("<worksheetSource ref=\"A1:B9\"/>", fields));
    EXPECT_EQ(r.table.calculated_fields,
              (std::vector<model::PivotCalcField>{{"Profit", "=Sales*0.1"}, {"Nil", "="}}));
    // A calculated field can be a value but not a row, so Profit is missing here and present in
    // the values below.
    EXPECT_TRUE(r.table.rows.empty());
    ASSERT_EQ(r.table.values.size(), 1u);
    EXPECT_EQ(r.table.values[0].source_col, "Profit");
    EXPECT_NE(
        std::find(r.notes.begin(), r.notes.end(), "calculated PivotTable fields are not supported"),
        r.notes.end());
}

// Region is on both axes with East collapsed and West hidden. The item with x 9 indexes nothing,
// and the default item is a subtotal, so its hidden flag has no effect. Row field 7 does not exist
// and is dropped.
TEST(ReadPivotTable, ItemsFiltersAndCollapsedItems) {
    const std::string fields =
        "<pivotFields><pivotField sortType=\"descending\"><items><item x=\"0\" sd=\"0\"/><item "
        "x=\"1\" h=\"t\"/><item x=\"9\" sd=\"0\"/><item t=\"default\" h=\"1\"/></items>"
        "</pivotField><pivotField/><pivotField sortType=\"Ascending\"><items><item x=\"0\" "
        "h=\"1\"/></items></pivotField></pivotFields>";
    const Read r = read_table(kLocation + fields +
                              "<rowFields><field x=\"0\"/><field x=\"7\"/></rowFields>"
                              "<colFields><field x=\"0\"/></colFields>"
                              "<pageFields><pageField fld=\"0\" item=\"7\"/><pageField fld=\"2\"/>"
                              "</pageFields>");
    ASSERT_EQ(r.table.rows.size(), 1u);
    EXPECT_EQ(
        r.table.rows[0],
        (model::PivotField{"Region", model::PivotSort::Desc, model::DateGroup::None, {"East"}}));
    // Page filters first (item 7 of three items selects nothing; field 2's
    // only item is hidden), then the one hidden-item filter of Region.
    EXPECT_EQ(r.table.filters,
              (std::vector<model::PivotFilter>{{"Region", std::nullopt},
                                               {"Date", std::vector<std::string>{}},
                                               {"Region", std::vector<std::string>{"East"}}}));
    // An item without a type counts as data, the same as t="data"; the sum item and the element
    // with another name are left out.
    EXPECT_EQ(pivot_data_items(
                  tree("<items><item/><item t=\"data\"/><item t=\"sum\"/><x/></items>"), "item")
                  .size(),
              2u);
}

// Without a sort, the items as the field lists them are the order its
// report shows: the cache lists East, West, North, the field North, East
// (item 9 indexes nothing, and subtotal items are no data items).
TEST(ReadPivotTable, AFieldWithoutSortKeepsTheOrderItListsItsItems) {
    struct Case {
        std::string sort;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"", {"North", "East", "West"}},
        {" sortType=\"manual\"", {"North", "East", "West"}},
        {" sortType=\"ascending\"", {}},
        {" sortType=\"descending\"", {}},
    };
    // Hidden East keeps its place in the order. With an ascending or descending sort the list
    // stays empty, since the sort already settles the order.
    for (const Case& c : cases) {
        const Read r = read_table(kLocation + "<pivotFields><pivotField" + c.sort +
                                  "><items><item x=\"2\"/><item x=\"9\"/><item x=\"0\" "
                                  "h=\"1\"/><item x=\"1\"/><item t=\"default\"/></items>"
                                  "</pivotField></pivotFields><rowFields><field x=\"0\"/>"
                                  "</rowFields>");
        ASSERT_EQ(r.table.rows.size(), 1u) << c.sort;
        EXPECT_EQ(r.table.rows[0].item_order, c.order) << c.sort;
    }
    // A field that lists no items has no order of its own.
    const Read bare = read_table(kLocation +
                                 "<pivotFields><pivotField/></pivotFields><colFields>"
                                 "<field x=\"0\"/></colFields>");
    ASSERT_EQ(bare.table.columns.size(), 1u);
    EXPECT_TRUE(bare.table.columns[0].item_order.empty());
}

// Field 3 groups field 2 by months, so it is reported as When with a date group. Its item indexes
// point into groupItems, where 0 is the text before the first date: x 1 is Jan, collapsed, and x 2
// is Feb, hidden.
TEST(ReadPivotTable, ADateGroupFieldStandsForItsBaseColumn) {
    const std::string fields =
        "<cacheFields><cacheField name=\"A\"><sharedItems/></cacheField><cacheField name=\"B\">"
        "<sharedItems/></cacheField><cacheField name=\"When\"><sharedItems/></cacheField>"
        "<cacheField name=\"Months\" databaseField=\"0\"><fieldGroup base=\"2\"><rangePr "
        "groupBy=\"months\"/><groupItems><s v=\"&lt;1/1/2024\"/><s v=\"Jan\"/><s v=\"Feb\"/>"
        "</groupItems></fieldGroup></cacheField><cacheField name=\"Bins\"><fieldGroup><rangePr "
        "groupBy=\"range\"/></fieldGroup></cacheField><cacheField name=\"Odd\" "
        "databaseField=\"0\"/></cacheFields>";
    const Read r = read_table(
        kLocation +
            "<pivotFields><pivotField/><pivotField/><pivotField/><pivotField><items><item x=\"1\" "
            "sd=\"0\"/><item x=\"2\" h=\"1\"/></items></pivotField></pivotFields><rowFields><field "
            "x=\"3\"/><field x=\"4\"/><field x=\"5\"/></rowFields>",
        " name=\"P\"", cache_xml("<worksheetSource ref=\"A1:C9\"/>", fields));
    // Three row fields give two: Odd is marked as no database field and has no group to explain
    // it, so it is dropped with a note.
    ASSERT_EQ(r.table.rows.size(), 2u);
    EXPECT_EQ(
        r.table.rows[0],
        (model::PivotField{"When", model::PivotSort::None, model::DateGroup::Months, {"Jan"}}));
    // Its items list the months in calendar order, which is no order of the
    // report's.
    EXPECT_TRUE(r.table.rows[0].item_order.empty());
    // Its grouping by range is not taken over, so the field stays on the rows under its own name,
    // ungrouped.
    EXPECT_EQ(r.table.rows[1].source_col, "Bins");
    EXPECT_EQ(r.table.rows[1].date_group, model::DateGroup::None);
    // The filter also names the base column and keeps Jan, the month that is not hidden.
    EXPECT_EQ(r.table.filters,
              (std::vector<model::PivotFilter>{{"When", std::vector<std::string>{"Jan"}}}));
    for (const char* note :
         {"PivotTable grouping of \"Bins\" is not supported; the field is ungrouped",
          "PivotTable field \"Odd\" (grouped items) is not supported"})
        EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), note), r.notes.end()) << note;
}

// Unsupported parts cost the table a note, not its place; read_table itself checks that the table
// is still there.
TEST(ReadPivotTable, CalculatedItemsAndLabelFiltersAreNotedAndTheTableKept) {
    const std::string note =
        "PivotTable \"P\": calculated items and label/value filters are not supported";
    for (const char* extra : {"<calculatedItems count=\"1\"/>",
                              "<filters><filter fld=\"0\" type=\"captionEqual\"/></filters>"}) {
        const Read r = read_table(kLocation + extra);
        EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), note), r.notes.end()) << extra;
    }
    // An empty filters element filters nothing and must not raise the note.
    const Read empty = read_table(kLocation + "<filters/>");
    EXPECT_EQ(std::find(empty.notes.begin(), empty.notes.end(), note), empty.notes.end());
}

TEST(ReadPivotParts, SheetsWithoutPivotRelationshipsHaveNone) {
    PivotPackage none;
    none.sheet_tables = {{}};
    const XlsxReadResult a = open(none);
    EXPECT_TRUE(pivots_of(a).empty());
    EXPECT_TRUE(a.notes.empty());
    PivotPackage external;
    external.sheet_tables = {{}};
    // A target outside the package is skipped without a note, unlike a missing part inside it.
    external.extra_sheet_rels =
        rel("rIdX", "pivotTable", "http://example.com/p.xml", " TargetMode=\"External\"");
    const XlsxReadResult b = open(external);
    EXPECT_TRUE(pivots_of(b).empty());
    EXPECT_TRUE(b.notes.empty());
}

// Numbers are given only to accepted tables. "Bad" has no location and uses none up, so the first
// table of the second sheet gets id 2.
TEST(ReadPivotParts, TablesShareOneCacheAndNumberInTheOrderAccepted) {
    PivotPackage package;
    package.sheet_tables = {
        {table_xml(kLocation, ""), table_xml("", " name=\"Bad\"")},
        {table_xml(kLocation, " name=\"  \""), table_xml(kLocation, " name=\" Mine \"")}};
    package.no_cache_rel = {3};  // found through its cacheId
    const XlsxReadResult r = open(package);
    ASSERT_EQ(pivots_of(r, 0).size(), 1u);
    ASSERT_EQ(pivots_of(r, 1).size(), 2u);
    EXPECT_EQ(pivots_of(r, 0)[0].name, "PivotTable1");
    // A name of nothing but spaces counts as missing and is replaced, while " Mine " below keeps
    // its spaces.
    EXPECT_EQ(pivots_of(r, 1)[0].name, "PivotTable2");
    EXPECT_EQ(pivots_of(r, 1)[0].id, 2u);
    EXPECT_EQ(pivots_of(r, 1)[1].name, " Mine ");
    EXPECT_EQ(pivots_of(r, 1)[1].id, 3u);
    EXPECT_EQ(pivots_of(r, 1)[1].source, "Data!$A$1:$C$9");
}

// Three tables on two sheets share the cache. The whole list of notes is compared, so a second
// copy of the note would fail the test.
TEST(ReadPivotParts, AnUnusableCacheIsNotedOnceAndDropsEveryTable) {
    PivotPackage package;
    package.cache = cache_xml("");
    package.sheet_tables = {{table_xml(kLocation), table_xml(kLocation)}, {table_xml(kLocation)}};
    const XlsxReadResult r = open(package);
    EXPECT_TRUE(pivots_of(r, 0).empty());
    EXPECT_TRUE(pivots_of(r, 1).empty());
    EXPECT_EQ(r.notes,
              (ImportNotes{"a PivotTable's cache has no worksheet source; kept as plain cells"}));
}

// The first table has neither a relationship to the cache nor a workbook entry for its cacheId, so
// both ways of finding the cache fail. The second is reported for its root element.
TEST(ReadPivotParts, ATableWithoutACacheOrNotADefinition) {
    PivotPackage package;
    package.list_cache_in_workbook = false;
    package.no_cache_rel = {1};
    package.sheet_tables = {{table_xml(kLocation), "<other/>"}};
    const XlsxReadResult r = open(package);
    EXPECT_TRUE(pivots_of(r).empty());
    EXPECT_TRUE(has_note(r,
                         "PivotTable in xl/pivotTables/pivotTable1.xml has no cache; kept as "
                         "plain cells"));
    EXPECT_TRUE(
        has_note(r, "xl/pivotTables/pivotTable2.xml is not a PivotTable definition; skipped"));
}

// The relationship is valid but no such part is in the package. The note gives the path resolved
// from the sheet's folder.
TEST(ReadPivotParts, AMissingTablePartIsNoted) {
    PivotPackage package;
    package.sheet_tables = {{}};
    package.extra_sheet_rels = rel("rIdM", "pivotTable", "../pivotTables/gone.xml");
    const XlsxReadResult r = open(package);
    EXPECT_TRUE(pivots_of(r).empty());
    EXPECT_TRUE(has_note(r, "missing part xl/pivotTables/gone.xml"));
}

// The records are 65,536 bytes, over the limit of 60,000 set here, so opening them would run into
// the size limit before any parsing.
TEST(ReadPivotParts, TheRecordsPartIsNeverOpened) {
    PivotPackage package;
    package.records = std::string(1 << 16, '<');  // neither XML nor small
    package.sheet_tables = {{table_xml(kLocation)}};
    const XlsxReadResult r = open(package, PackageLimits{.max_part_bytes = 60'000});
    EXPECT_EQ(pivots_of(r).size(), 1u);
    EXPECT_TRUE(r.notes.empty()) << r.notes.front();
}

// A table of a million items is well-formed XML past the reader's bound on
// the elements of one part: it is skipped with a note that names the bound,
// and the other table of the sheet is read.
TEST(ReadPivotParts, ATablePastTheElementBoundIsSkippedWithANoteNamingIt) {
    std::string items = "<pivotFields count=\"1\"><pivotField><items>";
    // Each item takes seven characters, so about 7,000,000 in all; reserving them up front avoids
    // repeated copying.
    items.reserve(7'100'000);
    // The loop runs one past the bound, so the items alone exceed it, whatever other elements the
    // part has.
    for (std::size_t i = 0; i <= kMaxXmlElements; ++i) items += "<item/>";
    items += "</items></pivotField></pivotFields>";
    PivotPackage package;
    package.sheet_tables = {{table_xml(kLocation + items), table_xml(kLocation)}};
    const XlsxReadResult r = open(package);
    EXPECT_EQ(pivots_of(r).size(), 1u);
    EXPECT_EQ(r.notes, (ImportNotes{"skipped xl/pivotTables/pivotTable1.xml: a part of the file is "
                                    "larger than the reader takes: xl/pivotTables/pivotTable1.xml: "
                                    "the part holds more than 1000000 elements"}));
}

// The cache passes 70,000 bytes against a limit of 60,000. Unlike an unusable cache, which is
// noted once, this failure is reported for each sheet that has tables.
TEST(ReadPivotParts, ACacheTooLargeToReadDropsItsTablesWithANote) {
    std::string fields = "<cacheFields>";
    while (fields.size() < 70'000) fields += "<cacheField name=\"Padding\"/>";
    fields += "</cacheFields>";
    PivotPackage package;
    package.cache = cache_xml("<worksheetSource ref=\"A1:C9\"/>", fields);
    package.sheet_tables = {{table_xml(kLocation)}, {table_xml(kLocation)}};
    const XlsxReadResult r = open(package, PackageLimits{.max_part_bytes = 60'000});
    EXPECT_TRUE(pivots_of(r, 0).empty());
    EXPECT_TRUE(pivots_of(r, 1).empty());
    ASSERT_EQ(r.notes.size(), 2u);
    // Only the beginning is compared; the cause follows after the colon.
    EXPECT_TRUE(r.notes[0].starts_with("PivotTables on sheet \"Data\" could not be read: "))
        << r.notes[0];
    EXPECT_TRUE(r.notes[1].starts_with("PivotTables on sheet \"Sheet2\" could not be read: "))
        << r.notes[1];
}

}  // namespace
}  // namespace calvix::xlsx::pivot_read_test
