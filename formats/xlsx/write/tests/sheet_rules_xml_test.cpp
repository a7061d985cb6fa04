// formats/xlsx/write/tests/sheet_rules_xml_test.cpp — the worksheet elements from
// sheetProtection to colBreaks: their order, merges (read back by the
// reader), hyperlinks with their relationships, the sheet filter beside
// tables.
#include "formats/xlsx/write/sheet_rules_xml.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/worksheet_part.h"
#include "formats/xlsx/write/conditional_format_xml.h"
#include "formats/xlsx/write/tests/rules_test_support.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "model/objects/hyperlink.h"
#include "model/objects/table.h"
#include "model/protection/edit_range.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using model::FilterCriterion;

// Checks the XML that the sheet-rule writers append to a string, as exact text, as a list of
// element names, or by reading it back. write_all runs the two main writers on one sheet, and
// sheet_with_everything fills in enough features to show the element order, first in the two
// fragments and then in a complete worksheet part. The other tests call the writers for merges,
// links and the sheet filter directly on small sheets. Positions are zero-based and inclusive
// throughout, so range(1, 1, 2, 2) is B2:C3.
RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return {{r0, c0}, {r1, c1}};
}

// Keeps the two fragments apart, as two writers make them; rels receives the relationships the
// hyperlinks need.
struct SheetRulesXmlWritten {
    std::string rules;
    std::string layout;
    RelationshipList rels;
};

// The caller owns the package, so that a test can look at the formats gathered in it afterwards.
SheetRulesXmlWritten write_all(const model::Sheet& sheet, PackageParts& package) {
    SheetRulesXmlWritten w;
    // Worked out for the whole sheet before any rule is written, since a rule's number depends on
    // the others: a stored priority of 0 is written as 1.
    const std::vector<std::uint32_t> priorities = written_cf_priorities(*sheet.cond_formats);
    write_sheet_rules(w.rules, sheet, {priorities, package, w.rels, {}});
    write_sheet_page_layout(w.layout, sheet);
    return w;
}

model::Sheet sheet_with_everything() {
    model::Sheet sheet("Rules");
    model::SheetProtection protection;
    protection.select_locked = true;
    protection.select_unlocked = true;
    sheet.protection.write() = protection;
    sheet.edit_ranges.write() = {{"Input", {range(0, 0, 1, 1)}, std::nullopt, std::nullopt}};
    // The fill colour needs a differential format. The filter is written before the conditional
    // formats, so this one takes index 0.
    sheet.autofilter.write() = model::AutoFilter{
        range(10, 0, 20, 2),
        {{0, FilterCriterion{FilterCriterion::FillColor{model::Color::rgb(0xFFFF00)}}}}};
    sheet.merges.write() = {range(0, 5, 1, 6)};
    model::Style style;
    style.font.bold = true;
    // Both rules use the same bold style and must share one format. Their stored priorities, 2 and
    // 1, run against the list order, so a writer that simply numbered them by position would be
    // noticed.
    sheet.cond_formats.write() = {
        {{range(0, 0, 9, 0)}, {model::CfRule::Duplicate{style}}, 2, false},
        {{range(0, 1, 9, 1)}, {model::CfRule::Errors{style}}, 1, true},
    };
    model::Validation v;
    v.ranges = {range(3, 3, 3, 3)};
    v.kind = model::ValidationKind::Whole;
    v.f1 = "1";
    v.in_cell_dropdown = true;
    sheet.validations.write() = {v};
    // The last member is false although the target is a web address: the writer has to see from
    // the scheme that the link is external.
    sheet.hyperlinks.write()[{4, 4}] = {"https://example.com", std::nullopt, false};
    // These settings bring out the print elements that a new sheet leaves out: gridlines give
    // printOptions, the header gives headerFooter, and the breaks give rowBreaks and colBreaks.
    model::PrintSettings print;
    print.gridlines = true;
    print.header = "&CTitle";
    print.row_breaks = {5};
    print.col_breaks = {2};
    sheet.print.write() = print;
    return sheet;
}

TEST(SheetRulesXml, ElementsInTheWorksheetOrder) {
    PackageParts package(1);
    const SheetRulesXmlWritten w = write_all(sheet_with_everything(), package);
    const XmlElement rules = testing::parse_fragment(w.rules);
    // The worksheet schema fixes the order of these elements. The first fragment has to end with
    // printOptions and the second to begin with pageMargins, so that one can follow the other
    // directly.
    EXPECT_EQ(
        testing::child_names(rules),
        (std::vector<std::string>{"sheetProtection", "protectedRanges", "autoFilter", "mergeCells",
                                  "conditionalFormatting", "conditionalFormatting",
                                  "dataValidations", "hyperlinks", "printOptions"}));
    const XmlElement layout = testing::parse_fragment(w.layout);
    EXPECT_EQ(testing::child_names(layout),
              (std::vector<std::string>{"pageMargins", "pageSetup", "headerFooter", "rowBreaks",
                                        "colBreaks"}));
    // The colour filter and the two styled rules share one bold dxf and one fill dxf.
    EXPECT_EQ(package.dxfs.styles.size(), 2u);
    // dxfId 1 is the bold format both rules share; the filter's fill has taken 0.
    EXPECT_NE(w.rules.find(R"(<cfRule type="duplicateValues" dxfId="1" priority="2">)"),
              std::string::npos);
    EXPECT_NE(
        w.rules.find(R"(<cfRule type="containsErrors" dxfId="1" priority="1" stopIfTrue="1">)"),
        std::string::npos);
    // One relationship, for the hyperlink; nothing else on this sheet adds one.
    ASSERT_EQ(w.rels.size(), 1u);
    EXPECT_EQ(w.rels.items[0].target, "https://example.com");
    EXPECT_TRUE(w.rels.items[0].external);
}

TEST(SheetRulesXml, NewSheetWritesOnlyMarginsAndPageSetup) {
    PackageParts package(1);
    const SheetRulesXmlWritten w = write_all(model::Sheet("New"), package);
    EXPECT_EQ(w.rules, "");
    // Margins are floats written with the digits of a double: 0.7f is printed as
    // 0.699999988079071, while 0.75 is exact and stays short.
    EXPECT_EQ(w.layout,
              R"(<pageMargins left="0.699999988079071" right="0.699999988079071" top="0.75" )"
              R"(bottom="0.75" header="0.30000001192092896" footer="0.30000001192092896"/>)"
              R"(<pageSetup orientation="portrait"/>)");
    EXPECT_TRUE(w.rels.empty());
    EXPECT_TRUE(package.dxfs.styles.empty());
}

TEST(SheetRulesXml, MergesOfMoreThanOneCellReadBack) {
    model::Sheet sheet("M");
    // A1 alone is not a merge and is left out, and the count attribute gives the elements written,
    // not the entries in the model.
    sheet.merges.write() = {range(0, 0, 0, 0), range(1, 1, 2, 2)};
    std::string out;
    write_merge_cells(out, sheet);
    EXPECT_EQ(out, R"(<mergeCells count="1"><mergeCell ref="B2:C3"/></mergeCells>)");

    // With nothing left to write the whole element is omitted, as the schema does not allow an
    // empty mergeCells.
    sheet.merges.write() = {range(0, 0, 0, 0)};
    std::string single;
    write_merge_cells(single, sheet);
    EXPECT_EQ(single, "");

    // A whole row and two whole columns, which cross at D5:E5, test the limits of the sheet. The
    // single cell H8 is dropped and the others keep their order.
    sheet.merges.write() = {range(4, 0, 4, kLastCol), range(0, 3, kLastRow, 4), range(1, 1, 2, 2),
                            range(7, 7, 7, 7)};
    std::string many;
    write_merge_cells(many, sheet);
    XlsxReadContext ctx = testing::context_of(
        {{"xl/worksheets/sheet1.xml", testing::wrap_fragment("<sheetData/>" + many)}});
    auto read = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "M");
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read->merges, (std::vector<RangeRef>{range(4, 0, 4, kLastCol),
                                                    range(0, 3, kLastRow, 4), range(1, 1, 2, 2)}));
    EXPECT_TRUE(ctx.notes.empty());
}

// Overlapping, nested and repeated merges are neither checked nor dropped:
// they are kept as the file lists them and saved again in that order.
TEST(SheetRulesXml, OverlappingMergesAreKeptAndSavedAsRead) {
    // Six entries are listed, but C1:C1 covers a single cell and is dropped on reading. Five
    // remain, and the count saved is 5, not the 6 of the file.
    const std::string listed =
        R"(<mergeCells count="6"><mergeCell ref="A1:B2"/><mergeCell ref="B2:C3"/>)"
        R"(<mergeCell ref="A1:B2"/><mergeCell ref="C1:C1"/><mergeCell ref="D1:E5"/>)"
        R"(<mergeCell ref="D2:D3"/></mergeCells>)";
    XlsxReadContext ctx = testing::context_of(
        {{"xl/worksheets/sheet1.xml", testing::wrap_fragment("<sheetData/>" + listed)}});
    auto read = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "M");
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read->merges,
              (std::vector<RangeRef>{range(0, 0, 1, 1), range(1, 1, 2, 2), range(0, 0, 1, 1),
                                     range(0, 3, 4, 4), range(1, 3, 2, 3)}));
    EXPECT_TRUE(ctx.notes.empty());
    std::string out;
    write_merge_cells(out, *read);
    EXPECT_EQ(out, R"(<mergeCells count="5"><mergeCell ref="A1:B2"/><mergeCell ref="B2:C3"/>)"
                   R"(<mergeCell ref="A1:B2"/><mergeCell ref="D1:E5"/><mergeCell ref="D2:D3"/>)"
                   R"(</mergeCells>)");
}

TEST(SheetRulesXml, Hyperlinks) {
    struct Case {
        model::Hyperlink link;
        std::string xml;         // the hyperlink element, with r:id="rId1" when external
        std::string rel_target;  // empty: no relationship
    };
    // A scheme in any letter case, a server path or a true external flag sends the target to a
    // relationship; other targets are places in the workbook. An external target is cut at '#' and
    // the rest becomes the location, even when empty, as for "book.xlsx#". A place loses outer
    // spaces and leading '#' signs, so "##x&y" becomes "x&y", and is repeated as the display text.
    // "#top" marked external has nothing before the '#', so it stays whole.
    const Case cases[] = {
        {{"https://example.com/a?x=1&y=2#frag", std::nullopt, false},
         R"(<hyperlink ref="B3" r:id="rId1" location="frag"/>)",
         "https://example.com/a?x=1&y=2"},
        {{"  Sheet2!A1 ", std::nullopt, false},
         R"(<hyperlink ref="B3" location="Sheet2!A1" display="Sheet2!A1"/>)",
         ""},
        {{"#'My Sheet'!A1", std::string("Go \"there\""), false},
         R"(<hyperlink ref="B3" location="'My Sheet'!A1" display="'My Sheet'!A1" )"
         R"(tooltip="Go &quot;there&quot;"/>)",
         ""},
        {{"##x&y", std::nullopt, false},
         R"(<hyperlink ref="B3" location="x&amp;y" display="x&amp;y"/>)",
         ""},
        {{"MAILTO:someone@example.org", std::nullopt, false},
         R"(<hyperlink ref="B3" r:id="rId1"/>)",
         "MAILTO:someone@example.org"},
        {{"\\\\server\\share\\book.xlsx", std::nullopt, false},
         R"(<hyperlink ref="B3" r:id="rId1"/>)",
         "\\\\server\\share\\book.xlsx"},
        {{"File:///c:/book.xlsx#", std::nullopt, false},
         R"(<hyperlink ref="B3" r:id="rId1" location=""/>)",
         "File:///c:/book.xlsx"},
        {{"Totals", std::nullopt, false},
         R"(<hyperlink ref="B3" location="Totals" display="Totals"/>)",
         ""},
        {{"report.xlsx#Sheet1!A1", std::nullopt, true},
         R"(<hyperlink ref="B3" r:id="rId1" location="Sheet1!A1"/>)",
         "report.xlsx"},
        {{"#top", std::nullopt, true}, R"(<hyperlink ref="B3" r:id="rId1"/>)", "#top"},
    };
    // Each case gets a new sheet and an empty relationship list, which is why the id is rId1
    // wherever one is used.
    for (const Case& c : cases) {
        model::Sheet sheet("L");
        // Row 2 and column 1 counted from zero are B3, the ref in each expected element.
        sheet.hyperlinks.write()[{2, 1}] = c.link;
        RelationshipList rels;
        std::string out;
        write_hyperlinks(out, sheet, rels);
        EXPECT_EQ(out, "<hyperlinks>" + c.xml + "</hyperlinks>") << c.link.target;
        // The result is not used; the call just puts the text through the parser as well.
        testing::parse_fragment(out);
        if (c.rel_target.empty()) {
            EXPECT_TRUE(rels.empty()) << c.link.target;
        } else {
            // Must stop here on a wrong count, because the first item is read next.
            ASSERT_EQ(rels.size(), 1u) << c.link.target;
            EXPECT_EQ(rels.items[0].target, c.rel_target);
            EXPECT_TRUE(rels.items[0].external);
            EXPECT_EQ(rels.items[0].type,
                      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "hyperlink");
        }
    }
}

TEST(SheetRulesXml, HyperlinksInCellOrderOneRelationshipEach) {
    model::Sheet sheet("L");
    auto& links = sheet.hyperlinks.write();
    // Entered out of order on purpose: the output has to follow row, then column, giving C1, A3
    // and A4.
    links[{3, 0}] = {"http://b.example", std::nullopt, false};
    links[{0, 2}] = {"http://a.example", std::nullopt, false};
    // A target of blanks alone is no link, even when marked external; it writes no element and
    // uses up no id.
    links[{1, 0}] = {" \t", std::nullopt, true};
    // The same address as C1, yet it gets a relationship of its own.
    links[{2, 0}] = {"http://a.example", std::nullopt, false};
    RelationshipList rels;
    // An entry already in the list shifts the numbering, so the links start at rId2 and must not
    // reuse rId1.
    rels.items.push_back({"rId1", "urn:earlier", "x", false});
    std::string out;
    write_hyperlinks(out, sheet, rels);
    EXPECT_EQ(out,
              R"(<hyperlinks><hyperlink ref="C1" r:id="rId2"/><hyperlink ref="A3" r:id="rId3"/>)"
              R"(<hyperlink ref="A4" r:id="rId4"/></hyperlinks>)");
    ASSERT_EQ(rels.size(), 4u);
    EXPECT_EQ(rels.items[3].target, "http://b.example");

    // When each link on the sheet is blank, the enclosing hyperlinks element is left out too.
    model::Sheet blank_only("B");
    blank_only.hyperlinks.write()[{0, 0}] = {"   ", std::nullopt, false};
    std::string none;
    RelationshipList no_rels;
    write_hyperlinks(none, blank_only, no_rels);
    EXPECT_EQ(none, "");
    EXPECT_TRUE(no_rels.empty());
}

TEST(SheetRulesXml, SheetFilterOverATableIsNotWritten) {
    model::Sheet sheet("F");
    sheet.autofilter.write() = model::AutoFilter{range(0, 0, 9, 1), {}};
    model::Table table;
    table.name = "T";
    // A single shared cell is enough for the sheet's filter to be left out.
    table.range = range(9, 1, 12, 3);  // shares B10 with the filter
    sheet.tables.write() = {table};
    DxfList dxfs;
    std::string out;
    write_sheet_auto_filter(out, sheet, dxfs);
    EXPECT_EQ(out, "");

    // One row lower the table starts at A11, just below the filter's last row, and the filter is
    // written. The string is still empty from the first call, so the exact comparison holds.
    sheet.tables.write()[0].range = range(10, 0, 12, 3);
    write_sheet_auto_filter(out, sheet, dxfs);
    EXPECT_EQ(out, R"(<autoFilter ref="A1:B10"/>)");
}

// The rules inside a whole worksheet part: in place between sheetData and
// the table parts, solid data bars in the extension list, the same bytes on
// every save.
TEST(SheetRulesXml, InsideTheWorksheetPart) {
    model::Workbook book = model::Workbook::without_sheets();
    model::Sheet sheet = sheet_with_everything();
    ASSERT_TRUE(sheet.set_value(0, 0, Value::number(1)).has_value());
    model::Table table;
    table.name = "Prices";
    // H1:I5 lies clear of the sheet's filter at A11:C21, so both the filter and the table are
    // written.
    table.range = range(0, 7, 4, 8);
    table.header_row = true;
    table.filter_button = true;
    sheet.tables.write() = {table};
    // Pushed last but stored with priority 0, ahead of the two rules already there.
    sheet.cond_formats.write().push_back(
        {{range(0, 9, 9, 9)},
         {model::CfRule::DataBar{
             {model::CfValueKind::Min{}}, {model::CfValueKind::Max{}}, {}, false, true}},
         0,
         false});
    // Copied now, because the sheet is moved into the workbook on the next line and can't be read
    // afterwards.
    const std::vector<RangeRef> merges = *sheet.merges;
    ASSERT_TRUE(book.add_sheet(model::SheetPtr::make(std::move(sheet))).has_value());

    // Each save starts from a new PackageParts. With a shared one, the formats, tables and ids of
    // the first save would still be there and the second could not be expected to match.
    const auto save = [&] {
        PackageParts package(1);
        WorksheetOutput out = write_worksheet_part(book, 0, true, package);
        EXPECT_EQ(package.parts().size(), 1u);  // the table part
        return out;
    };
    const WorksheetOutput first = save();
    EXPECT_EQ(save().bytes, first.bytes);
    ASSERT_FALSE(testing::xml_wellformedness_error(first.bytes));
    auto root = parse_xml_tree(first.bytes);
    ASSERT_TRUE(root.has_value());
    std::vector<std::string> names = testing::child_names(*root);
    // Elements before sheetData are not this test's concern, so the comparison starts there and
    // runs to the end of the worksheet.
    const auto data = std::ranges::find(names, "sheetData");
    ASSERT_NE(data, names.end());
    EXPECT_EQ(std::vector<std::string>(data, names.end()),
              (std::vector<std::string>{
                  "sheetData", "sheetProtection", "protectedRanges", "autoFilter", "mergeCells",
                  "conditionalFormatting", "conditionalFormatting", "conditionalFormatting",
                  "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
                  "headerFooter", "rowBreaks", "colBreaks", "tableParts", "extLst"}));
    // The data bar has the highest priority (stored 0) in rule and extension.
    EXPECT_NE(first.bytes.find(R"(<cfRule type="dataBar" priority="1">)"), std::string::npos);
    // The rule in the main part and its fuller form in the extension list are tied together by
    // this id, so both must carry the same one.
    EXPECT_NE(first.bytes.find("<x14:id>{00000000-0000-0000-0000-000000000001}</x14:id>"),
              std::string::npos);
    EXPECT_NE(first.bytes.find(
                  R"(<x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000001}">)"),
              std::string::npos);
    // The hyperlink's relationship comes before the table's.
    ASSERT_EQ(first.relationships.size(), 2u);
    EXPECT_TRUE(first.relationships.items[0].external);
    EXPECT_EQ(first.relationships.items[1].target, "../tables/table1.xml");

    // Only the worksheet part is supplied, without its relationships or the table part, so just
    // the merges and the cell value are compared.
    XlsxReadContext ctx = testing::context_of({{"xl/worksheets/sheet1.xml", first.bytes}});
    auto read = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "Rules");
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read->merges, merges);
    EXPECT_EQ(read->cells().get(0, 0)->value.as_number(), 1);
}

}  // namespace
}  // namespace calvix::xlsx
