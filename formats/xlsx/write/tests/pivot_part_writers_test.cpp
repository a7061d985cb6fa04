// formats/xlsx/write/tests/pivot_part_writers_test.cpp — the pivot cache definition
// and records parts, their numbering over a workbook, and the pivot table
// definition part, checked on the text they produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xlsx/pivot/write/pivot_cache_builder.h"
#include "formats/xlsx/pivot/write/pivot_cache_writer.h"
#include "formats/xlsx/pivot/write/pivot_table_writer.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using model::PivotField;
using model::PivotFilter;
using model::PivotTable;
using model::PivotValue;

// Carries pivots from a small workbook through build_pivot_cache to the XML of the three parts,
// mostly by looking for fragments of the text. The cache definition says what its fields contain,
// the records refer to those fields by position, and the table definition refers to fields and
// items by index, so the order of fields and items must agree across the parts. PivotSaveState
// carries the running numbers and the pending tables from sheet to sheet. For the table part,
// table_xml fills a PendingPivotTable by hand, so that it can be tested without saving a workbook.
Value text_value(std::string_view s) {
    return Value::text_from_str(s);
}

bool holds(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

// Sheet1!A1:F5: Region (A, B, C, A), Qty (whole numbers), Gaps (one blank),
// Mixed (text and numbers), Flag (booleans), Note (quotes and ampersands).
model::Workbook book() {
    // The local variable hides the function of the same name inside this body.
    model::Workbook book = model::Workbook::without_sheets();
    EXPECT_TRUE(book.add_sheet("Sheet1"));
    model::Sheet& s = book.sheet_mut(0);
    const char* headers[] = {"Region", "Qty", "Gaps", "Mixed", "Flag", "Note"};
    for (std::uint32_t c = 0; c < 6; ++c) (void)s.set_value(0, c, text_value(headers[c]));
    const char* regions[] = {"A", "B", "C", "A"};
    // Row 4 of Qty is 1e20, to show a whole number too large for an integer type. In Mixed the odd
    // rows hold "x" and the even rows their row number; Flag starts with false, so false becomes
    // its item 0.
    for (std::uint32_t r = 1; r <= 4; ++r) {
        (void)s.set_value(r, 0, text_value(regions[r - 1]));
        (void)s.set_value(r, 1, Value::number(r == 4 ? 1e20 : r));
        // Row 2 of Gaps is never set, which makes it the one blank in the data.
        if (r != 2) (void)s.set_value(r, 2, Value::number(r * 10));
        (void)s.set_value(r, 3, r % 2 ? text_value("x") : Value::number(r));
        (void)s.set_value(r, 4, Value::boolean(r % 2 == 0));
        (void)s.set_value(r, 5, text_value(r == 1 ? "a \"q\" & b" : "plain"));
    }
    return book;
}

PivotCacheBuild build_of(const model::Workbook& wb, const PivotTable& pivot) {
    auto built = build_pivot_cache(wb, 0, pivot);
    EXPECT_TRUE(built.build);
    return built.build ? std::move(*built.build) : PivotCacheBuild{};
}

PivotTable over_sheet() {
    PivotTable p;
    p.source = "Sheet1!A1:F5";
    return p;
}

// The cacheField element of the named field.
std::string cache_field(const std::string& definition, std::string_view name) {
    // The closing quote is part of the search, so a name does not match a longer one that starts
    // with it. The result stops before the closing tag, and a missing field gives an empty string.
    const std::size_t at = definition.find("<cacheField name=\"" + std::string(name) + "\"");
    if (at == std::string::npos) return {};
    return definition.substr(at, definition.find("</cacheField>", at) - at);
}

TEST(PivotCacheDefinition, SharedItemsAttributesFollowTheFieldsValues) {
    const model::Workbook wb = book();
    PivotTable p = over_sheet();
    // Only Note is on an axis. Qty and Gaps therefore show attributes without an item list, while
    // Mixed and Flag are listed for the text and booleans they hold.
    p.rows = {PivotField{.source_col = "Note"}};
    const std::string xml = pivot_cache_definition_xml(build_of(wb, p), false, "rId1");
    EXPECT_TRUE(holds(xml, " r:id=\"rId1\" recordCount=\"4\" refreshOnLoad=\"1\""));
    EXPECT_EQ(cache_field(xml, "Qty"),
              "<cacheField name=\"Qty\" numFmtId=\"0\"><sharedItems containsSemiMixedTypes=\"0\" "
              "containsString=\"0\" containsNumber=\"1\" containsInteger=\"1\" minValue=\"1\" "
              "maxValue=\"1E20\"/>");
    // The blank makes the difference from Qty: containsBlank appears and
    // containsSemiMixedTypes="0" goes away, since a blank already counts as a mixture there. The
    // bounds, 10 and 40, ignore the blank.
    EXPECT_EQ(cache_field(xml, "Gaps"),
              "<cacheField name=\"Gaps\" numFmtId=\"0\"><sharedItems containsString=\"0\" "
              "containsBlank=\"1\" containsNumber=\"1\" containsInteger=\"1\" minValue=\"10\" "
              "maxValue=\"40\"/>");
    // The bounds cover the numbers only, 2 and 4. The second "x" adds no item, so four records
    // give a count of 3.
    EXPECT_EQ(cache_field(xml, "Mixed"),
              "<cacheField name=\"Mixed\" numFmtId=\"0\"><sharedItems containsMixedTypes=\"1\" "
              "containsNumber=\"1\" containsInteger=\"1\" minValue=\"2\" maxValue=\"4\" "
              "count=\"3\"><s v=\"x\"/><n v=\"2\"/><n v=\"4\"/></sharedItems>");
    EXPECT_EQ(cache_field(xml, "Flag"),
              "<cacheField name=\"Flag\" numFmtId=\"0\"><sharedItems count=\"2\"><b v=\"0\"/>"
              "<b v=\"1\"/></sharedItems>");
    EXPECT_TRUE(holds(cache_field(xml, "Note"), "<s v=\"a &quot;q&quot; &amp; b\"/>"));
}

TEST(PivotCacheRecords, SharedFieldsByIndexOthersInline) {
    const model::Workbook wb = book();
    const PivotCacheBuild build = build_of(wb, over_sheet());
    const std::string xml = pivot_cache_records_xml(build, wb.sheet(0), false);
    EXPECT_TRUE(holds(xml,
                      "<pivotCacheRecords xmlns=\"http://schemas.openxmlformats.org/"
                      "spreadsheetml/2006/main\" xmlns:r=\""));
    // A record lists its cells in field order without names, so every field needs an element.
    // Region, Mixed, Flag and Note appear as x with an index into their shared items, Qty and Gaps
    // carry the number itself, and the missing Gaps cell of the second record still takes its
    // place as m.
    EXPECT_TRUE(holds(xml,
                      " count=\"4\"><r><x v=\"0\"/><n v=\"1\"/><n v=\"10\"/><x v=\"0\"/>"
                      "<x v=\"0\"/><x v=\"0\"/></r><r><x v=\"1\"/><n v=\"2\"/><m/>"));
}

TEST(PivotCacheDefinition, ADateGroupHasDateFlagsAndItsFieldGroup) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Sheet1"));
    (void)wb.sheet_mut(0).set_value(0, 0, text_value("When"));
    (void)wb.sheet_mut(0).set_value(1, 0, Value::number(45296));  // 2024-01-05
    (void)wb.sheet_mut(0).set_value(2, 0, Value::number(45310));
    PivotTable p;
    // Without a sheet name the range belongs to the sheet that holds the pivot.
    p.source = "A1:A3";
    p.rows = {PivotField{.source_col = "When", .date_group = model::DateGroup::Months}};
    const PivotCacheBuild build = build_of(wb, p);
    // maxDate is the last date present, 19 January, but the group's endDate is the day after it,
    // and the last label uses that day as well: ">1/20/2024". The 14 items are twelve months and
    // the two outer buckets. The group stands on the field itself, so its base is its own index,
    // 0.
    EXPECT_EQ(cache_field(pivot_cache_definition_xml(build, false, ""), "When"),
              "<cacheField name=\"When\" numFmtId=\"14\"><sharedItems "
              "containsSemiMixedTypes=\"0\" containsNonDate=\"0\" containsDate=\"1\" "
              "containsString=\"0\" minDate=\"2024-01-05T00:00:00\" "
              "maxDate=\"2024-01-19T00:00:00\"/><fieldGroup base=\"0\"><rangePr groupBy=\"months\" "
              "startDate=\"2024-01-05T00:00:00\" endDate=\"2024-01-20T00:00:00\"/><groupItems "
              "count=\"14\"><s v=\"&lt;1/5/2024\"/><s v=\"Jan\"/><s v=\"Feb\"/><s v=\"Mar\"/><s "
              "v=\"Apr\"/><s v=\"May\"/><s v=\"Jun\"/><s v=\"Jul\"/><s v=\"Aug\"/><s v=\"Sep\"/><s "
              "v=\"Oct\"/><s v=\"Nov\"/><s v=\"Dec\"/><s v=\"&gt;1/20/2024\"/></groupItems>"
              "</fieldGroup>");
    // The grouped field lists months as its items rather than dates, so its records carry the date
    // itself instead of an index.
    EXPECT_TRUE(holds(pivot_cache_records_xml(build, wb.sheet(0), false),
                      "<r><d v=\"2024-01-05T00:00:00\"/></r>"));
}

TEST(PivotValueXml, EachKindOfValue) {
    struct Case {
        Value value;
        bool as_date;
        std::string xml;
    };
    // Asking for a date affects only numbers that are dates: -1 has no date and falls back to a
    // plain number. An array stands for its first element, and an empty one is written as missing.
    const Case cases[] = {
        {Value::number(2.5), false, "<n v=\"2.5\"/>"},
        {Value::number(45296), true, "<d v=\"2024-01-05T00:00:00\"/>"},
        {Value::number(-1), true, "<n v=\"-1\"/>"},
        {text_value("<a>"), false, "<s v=\"&lt;a&gt;\"/>"},
        {Value::boolean(true), false, "<b v=\"1\"/>"},
        {Value::error(ErrorKind::Div0), false, "<e v=\"#DIV/0!\"/>"},
        {Value(), false, "<m/>"},
        {Value::from_array(Array::single(text_value("in"))), false, "<s v=\"in\"/>"},
        {Value::from_array(Array{}), false, "<m/>"},
    };
    for (const Case& c : cases) EXPECT_EQ(pivot_value_xml(c.value, false, c.as_date), c.xml);
    // The second argument selects the 1904 date system, in which day 0 is 1 January 1904.
    EXPECT_EQ(pivot_value_xml(Value::number(0), true, true), "<d v=\"1904-01-01T00:00:00\"/>");
}

TEST(WritePivotCacheParts, NumbersRunOverTheWorkbookSkippingPivotsLeftOut) {
    model::Workbook wb = book();
    ASSERT_TRUE(wb.add_sheet("Two"));
    ASSERT_TRUE(wb.add_sheet("Three"));
    PivotTable ok = over_sheet();
    ok.source = "Sheet1!A1:F5";
    PivotTable bad = ok;
    bad.name = "Bad";
    bad.source = "Two!A:C";  // an empty sheet
    // The first sheet has two equal pivots. They do not share a cache: each gets its own number,
    // as the three cacheId values below show.
    wb.sheet_mut(0).pivots.write() = {ok, ok};
    wb.sheet_mut(1).pivots.write() = {bad};
    wb.sheet_mut(2).pivots.write() = {ok};
    PivotSaveState state;
    PackageParts package(1);
    std::vector<std::string> left_out;
    // Every sheet has its own relationship list, whereas state, package and left_out go through
    // all three calls. Starting again with a new state would repeat part names.
    std::vector<RelationshipList> sheet_rels(3);
    for (std::size_t k = 0; k < 3; ++k)
        write_pivot_cache_parts(state, wb, k, package, sheet_rels[k], left_out);
    // An ASSERT, because the next lines index the third entry. The pivot left out uses up no
    // number, so the one on the last sheet is number 3 and not 4.
    ASSERT_EQ(state.pending.size(), 3u);
    EXPECT_EQ(state.pending[2].part_name, "xl/pivotTables/pivotTable3.xml");
    EXPECT_EQ(state.pending[2].sheet, 2u);
    // This target is relative to a worksheet part, hence the step up; the cache target below is
    // relative to the workbook part and needs none.
    EXPECT_EQ(sheet_rels[2].items.at(0).target, "../pivotTables/pivotTable3.xml");
    EXPECT_TRUE(sheet_rels[1].empty());
    ASSERT_EQ(left_out.size(), 1u);
    EXPECT_TRUE(holds(left_out[0], "sheet \"Two\": PivotTable \"Bad\" was not saved"));
    RelationshipList workbook_rels;
    EXPECT_EQ(write_pivot_caches_element(state, workbook_rels),
              "<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId1\"/><pivotCache cacheId=\"2\" "
              "r:id=\"rId2\"/><pivotCache cacheId=\"3\" r:id=\"rId3\"/></pivotCaches>");
    EXPECT_EQ(workbook_rels.items.at(2).target, "pivotCache/pivotCacheDefinition3.xml");
    // With no pivot saved the result is an empty string rather than an empty element.
    EXPECT_EQ(write_pivot_caches_element(PivotSaveState{}, workbook_rels), "");
}

TEST(WritePivotCacheParts, ACacheOverTheRecordLimitHasNoRecordsParts) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Sheet1"));
    (void)wb.sheet_mut(0).set_value(0, 0, text_value("A"));
    (void)wb.sheet_mut(0).set_value(0, 1, text_value("B"));
    // 1,000,001 records of two fields are one record over the limit. The remainder by 7 keeps the
    // number of distinct values tiny, so the records alone cause the effect.
    for (std::uint32_t r = 1; r <= 1'000'001; ++r)
        (void)wb.sheet_mut(0).set_value(r, 0, Value::number(r % 7));
    PivotTable p;
    p.source = "A1:B1000002";
    wb.sheet_mut(0).pivots.write() = {p};
    PivotSaveState state;
    PackageParts package(1);
    RelationshipList rels;
    std::vector<std::string> left_out;
    write_pivot_cache_parts(state, wb, 0, package, rels, left_out);
    std::vector<std::string> names;
    for (const StoredPart& part : package.parts()) names.push_back(part.name);
    // Without records there is neither a records part nor a relationships part for the definition.
    // The pivot table part is not listed either: at this stage the table is only pending in the
    // state.
    EXPECT_EQ(names, (std::vector<std::string>{"xl/pivotCache/pivotCacheDefinition1.xml",
                                               "xl/pivotTables/_rels/pivotTable1.xml.rels"}));
    PivotCacheBuild build = build_of(wb, p);
    const std::string xml = pivot_cache_definition_xml(build, false, "");
    // saveData="0" follows the namespaces directly, so recordCount is gone too, and refreshOnLoad
    // asks the application to rebuild the data from the source.
    EXPECT_TRUE(holds(xml, "relationships\" saveData=\"0\" refreshOnLoad=\"1\""));
    EXPECT_FALSE(holds(xml, "r:id"));
}

TEST(CollectPivotNumberFormats, DistinctInFirstSeenOrder) {
    model::Workbook wb = book();
    PivotTable p = over_sheet();
    // The value without a format adds nothing, and "0.0" is listed once although two values in
    // each of two pivots use it.
    p.values = {PivotValue{.source_col = "Qty", .number_format = "0.0"},
                PivotValue{.source_col = "Qty"},
                PivotValue{.source_col = "Gaps", .number_format = "#,##0"},
                PivotValue{.source_col = "Gaps", .number_format = "0.0"}};
    wb.sheet_mut(0).pivots.write() = {p, p};
    PivotSaveState state;
    PackageParts package(1);
    RelationshipList rels;
    std::vector<std::string> left_out;
    // Has to run before the formats are collected, because it fills the state that the collection
    // takes.
    write_pivot_cache_parts(state, wb, 0, package, rels, left_out);
    EXPECT_EQ(collect_pivot_number_formats(state, wb), (std::vector<std::string>{"0.0", "#,##0"}));
}

// The table part of a pivot over book(), with "0.00%" listed as id 10.
std::string table_xml(const PivotTable& pivot, std::size_t index = 0) {
    const model::Workbook wb = book();
    PivotCacheBuild build = build_of(wb, pivot);
    // Only what the table part needs is moved out of the build. The cache id 7 is arbitrary and
    // far from the index, so that a mix-up of the two would show.
    PendingPivotTable pending;
    pending.pivot = index;
    pending.cache_id = 7;
    pending.fields = std::move(build.fields);
    pending.axis_map = std::move(build.axis_map);
    // Stands in for the lookup of number format ids. Any code other than "0.00%" gives nullopt,
    // which lets a test see how an unlisted format is written.
    return pivot_table_part_xml(pending, pivot, [](std::string_view code) {
        return code == "0.00%" ? std::optional<std::uint32_t>(10) : std::nullopt;
    });
}

std::string location(const std::string& xml) {
    const std::size_t at = xml.find("<location ");
    // The 2 keeps the closing "/>" in the result. If there were no location element, substr would
    // throw, since its start would be npos.
    return xml.substr(at, xml.find("/>", at) + 2 - at);
}

TEST(PivotTablePart, NamesAndHeadFlags) {
    PivotTable p = over_sheet();
    // A name of blanks counts as no name; the replacement uses the pivot's index plus one, so
    // index 1 gives "PivotTable2".
    p.name = "  ";
    const std::string xml = table_xml(p, 1);
    EXPECT_TRUE(holds(xml, "name=\"PivotTable2\" cacheId=\"7\" applyNumberFormats=\"0\""));
    EXPECT_TRUE(
        holds(xml, "indent=\"0\" outline=\"1\" outlineData=\"1\" multipleFieldFilters=\"0\">"));
    // The flag for rows controls colGrandTotals, and the one for columns controls rowGrandTotals.
    // It is set back before the second check, so that each attribute is seen alone right before
    // multipleFieldFilters.
    p.grand_totals_rows = false;
    EXPECT_TRUE(holds(table_xml(p), " colGrandTotals=\"0\" multipleFieldFilters"));
    p.grand_totals_rows = true;
    p.grand_totals_cols = false;
    EXPECT_TRUE(holds(table_xml(p), " rowGrandTotals=\"0\" multipleFieldFilters"));
}

TEST(PivotTablePart, LocationByFieldsAndValues) {
    PivotTable none = over_sheet();
    // With no fields and no values the location shrinks to the single cell A1, and the lists of
    // row, column, page and data fields are left out instead of being written empty.
    EXPECT_EQ(location(table_xml(none)),
              "<location ref=\"A1\" firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"0\"/>");
    const std::string bare = table_xml(none);
    for (const char* element : {"<rowFields", "<colFields", "<pageFields", "<dataFields"})
        EXPECT_FALSE(holds(bare, element)) << element;

    PivotTable two_on_cols = over_sheet();
    // Two values need a place to be laid out side by side, which the special field index -2 marks
    // on the column axis. The ref comes from last_range: {{2, 1}, {9, 4}} is B3:E10.
    two_on_cols.values = {PivotValue{.source_col = "Qty"}, PivotValue{.source_col = "Gaps"}};
    two_on_cols.anchor = CellRef{2, 1};
    two_on_cols.last_range = RangeRef{{2, 1}, {9, 4}};
    const std::string cols = table_xml(two_on_cols);
    EXPECT_EQ(location(cols),
              "<location ref=\"B3:E10\" firstHeaderRow=\"0\" firstDataRow=\"1\" "
              "firstDataCol=\"0\"/>");
    EXPECT_TRUE(holds(cols, "<colFields count=\"1\"><field x=\"-2\"/></colFields>"));
    EXPECT_TRUE(holds(cols, "<x14:pivotTableDefinition hideValuesRow=\"1\"/>"));

    PivotTable one = over_sheet();
    // With a single value there is nothing to lay out, so no -2 field appears even when values are
    // asked for on rows; dataOnRows is still written.
    one.values = {PivotValue{.source_col = "Qty"}};
    one.values_on_rows = true;
    const std::string single = table_xml(one);
    EXPECT_TRUE(holds(single, " dataOnRows=\"1\""));
    EXPECT_FALSE(holds(single, "x=\"-2\""));
    EXPECT_TRUE(holds(location(single), "firstHeaderRow=\"1\""));

    PivotTable on_rows = over_sheet();
    on_rows.rows = {PivotField{.source_col = "Region"}, PivotField{.source_col = "Flag"}};
    on_rows.values = {PivotValue{.source_col = "Qty"}, PivotValue{.source_col = "Gaps"}};
    on_rows.values_on_rows = true;
    // Position 0 puts the values field ahead of Region and Flag, which are cache fields 0 and 4.
    // Outline gives each of these three row fields a column of its own, hence firstDataCol 3,
    // while Compact stacks them in one.
    on_rows.values_position = 0;
    on_rows.layout = model::PivotLayout::Outline;
    const std::string outline = table_xml(on_rows);
    EXPECT_TRUE(holds(outline,
                      "<rowFields count=\"3\"><field x=\"-2\"/><field x=\"0\"/>"
                      "<field x=\"4\"/></rowFields>"));
    EXPECT_TRUE(holds(location(outline), "firstDataCol=\"3\""));
    on_rows.layout = model::PivotLayout::Compact;
    EXPECT_TRUE(holds(location(table_xml(on_rows)), "firstDataCol=\"1\""));
}

// The items element of the pivotField of cache field j.
std::string pivot_field(const std::string& xml, std::size_t j) {
    // The trailing space in the search keeps the pivotFields container from matching. The loop
    // runs j + 1 times to land on field j, and the text ends at the next field or, for the last
    // one, at the end of the container.
    std::size_t at = xml.find("<pivotFields");
    for (std::size_t i = 0; i <= j; ++i) at = xml.find("<pivotField ", at + 1);
    const std::size_t end = xml.find("<pivotField ", at + 1);
    return xml.substr(at, std::min(end, xml.find("</pivotFields>")) - at);
}

TEST(PivotTablePart, FiltersHideItemsOrMakePageFields) {
    PivotTable p = over_sheet();
    // Region has the items A, B and C at 0, 1 and 2. Allowing only B hides 0 and 2, and the
    // collapsed "b" finds B regardless of case and sets sd="0" on it. The default subtotal is an
    // item too, which makes the count 4.
    p.rows = {PivotField{.source_col = "Region", .collapsed_items = {"b"}}};
    p.filters = {PivotFilter{"region", std::vector<std::string>{"B"}}};
    EXPECT_EQ(pivot_field(table_xml(p), 0),
              "<pivotField axis=\"axisRow\" showAll=\"0\" sortType=\"ascending\"><items "
              "count=\"4\"><item x=\"0\" h=\"1\"/><item x=\"1\" sd=\"0\"/><item x=\"2\" "
              "h=\"1\"/><item t=\"default\"/></items></pivotField>");
    // No item matches "Z". Hiding everything would leave an empty axis, so nothing is hidden.
    p.filters = {PivotFilter{"Region", std::vector<std::string>{"Z"}}};
    EXPECT_FALSE(holds(pivot_field(table_xml(p), 0), "h=\"1\""));

    PivotTable page = over_sheet();
    // A filter on a field that is on no axis becomes a page field. One allowed item is named by
    // its index, C being 2, and no item needs hiding.
    page.filters = {PivotFilter{"Region", std::vector<std::string>{"C"}}};
    const std::string one = table_xml(page);
    EXPECT_TRUE(
        holds(one, "<pageFields count=\"1\"><pageField fld=\"0\" item=\"2\" hier=\"-1\"/>"));
    EXPECT_FALSE(holds(one, "h=\"1\""));
    EXPECT_TRUE(holds(location(one), "rowPageCount=\"1\" colPageCount=\"1\""));
    // Two allowed items do not fit into a single index. The page field then has no item attribute,
    // multiple selection is switched on, and the remaining item, C, is hidden.
    page.filters = {PivotFilter{"Region", std::vector<std::string>{"A", "B"}}};
    const std::string two = table_xml(page);
    EXPECT_TRUE(holds(pivot_field(two, 0),
                      "axis=\"axisPage\" multipleItemSelectionAllowed=\"1\" showAll=\"0\""));
    EXPECT_TRUE(holds(pivot_field(two, 0), "<item x=\"2\" h=\"1\"/>"));
    EXPECT_TRUE(holds(two, "<pageField fld=\"0\" hier=\"-1\"/>"));
}

TEST(PivotTablePart, DataFieldNamesFunctionsAndFormats) {
    PivotTable p = over_sheet();
    p.rows = {PivotField{.source_col = "Region"}};
    // Six values give five data fields, since "Missing" matches no column. A value without a name
    // is called after its function and column; the second one takes the column's own spelling and
    // gets a 2 to stay unique. "Odd" has a format with no listed id, so its numFmtId is simply
    // omitted.
    p.values = {PivotValue{.source_col = "Qty"},
                PivotValue{.source_col = "qty"},
                PivotValue{.source_col = "Gaps", .func = model::PivotFunc::CountNumbers},
                PivotValue{.source_col = "Qty",
                           .name = "Share",
                           .show_as = model::ShowAs::RunningTotal,
                           .number_format = "0.00%"},
                PivotValue{.source_col = "Qty", .name = "Odd", .number_format = "0.000"},
                PivotValue{.source_col = "Missing"}};
    const std::string xml = table_xml(p);
    EXPECT_TRUE(holds(xml,
                      "<dataFields count=\"5\"><dataField name=\"Sum of Qty\" fld=\"1\" "
                      "baseField=\"0\" baseItem=\"0\"/><dataField name=\"Sum of Qty2\""));
    EXPECT_TRUE(holds(xml, "<dataField name=\"Count of Gaps\" fld=\"2\" subtotal=\"countNums\""));
    EXPECT_TRUE(holds(xml,
                      "<dataField name=\"Share\" fld=\"1\" showDataAs=\"runTotal\" "
                      "baseField=\"0\" baseItem=\"0\" numFmtId=\"10\"/>"));
    EXPECT_TRUE(holds(xml, "<dataField name=\"Odd\" fld=\"1\" baseField=\"0\" baseItem=\"0\"/>"));
}

TEST(PivotTablePart, TabularLayoutOnEveryField) {
    PivotTable p = over_sheet();
    p.layout = model::PivotLayout::Tabular;
    const std::string xml = table_xml(p);
    // The pivot uses none of its fields, so this shows that the layout attributes go on unused
    // fields too. The final count guards against a loop that finds nothing and passes.
    std::size_t fields = 0;
    for (std::size_t at = xml.find("<pivotField "); at != std::string::npos;
         at = xml.find("<pivotField ", at + 1)) {
        ++fields;
        const std::string_view head = "<pivotField compact=\"0\" outline=\"0\" showAll";
        EXPECT_EQ(xml.substr(at, head.size()), head);
    }
    EXPECT_EQ(fields, 6u);
}

TEST(HiddenItemFlags, NoneHiddenWhenAllWouldBe) {
    const std::vector<std::string> items = {"A", "b", "C"};
    // True means hidden, and "B" matches "b" without regard to case. An empty list of allowed
    // items would hide all three, so the result turns to none hidden.
    EXPECT_EQ(hidden_item_flags(items, std::vector<std::string>{"B"}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(hidden_item_flags(items, std::vector<std::string>{}),
              (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace calvix::xlsx
