// formats/xlsx/write/tests/workbook_xml_test.cpp — the workbook part's pieces:
// print ranges, sheetIds, kept sheet entries and names, calculation settings.
#include "formats/xlsx/write/workbook_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/kept_part_names.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

// Checks the text and numbering rules behind the workbook part, mostly as exact strings. SheetIds
// and PartNames carry state from call to call, so the expected values hold only for the order of
// calls shown. A SheetIds is built from the workbook and its kept sheets, which reserves the ids
// they were read with before the first one is assigned. Kept sheets also shift the positions of
// the model's own sheets, which shows in the written index and in localSheetId.
TEST(AbsoluteRangeText, FormsByShape) {
    struct Case {
        RangeRef range;
        std::string text;
    };
    // Corners are zero-based {row, column} pairs. A range over all rows is named by its columns
    // alone and one over all columns by its rows, but the whole grid keeps both corners. A single
    // cell such as {4, 2} is $C$5 with no colon.
    const Case cases[] = {
        {{{0, 0}, {kLastRow, 1}}, "$A:$B"},
        {{{0, 0}, {1, kLastCol}}, "$1:$2"},
        {{{4, 2}, {4, 2}}, "$C$5"},
        {{{0, 0}, {9, 3}}, "$A$1:$D$10"},
        {{{0, 0}, {kLastRow, kLastCol}}, "$A$1:$XFD$1048576"},
        {{{0, 5}, {0, 5}}, "$F$1"},
    };
    for (const Case& c : cases) EXPECT_EQ(absolute_range_text(c.range), c.text);
}

TEST(SheetIds, ReadIdsKeptWhileFreeOthersTakeTheSmallestUnreadNumber) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("B"));
    ASSERT_TRUE(book.add_sheet("C"));
    // A new workbook already has one sheet, so the two added above are indexes 1 and 2.
    book.sheet_mut(0).read_sheet_id = 5;
    book.sheet_mut(1).read_sheet_id = 5;
    book.sheet_mut(2).read_sheet_id = 1;
    SheetIds ids(book, {});
    // The first claim of 5 keeps it. The second finds it taken and gets the smallest number that
    // is neither assigned nor read: 1 belongs to the third sheet, so 2.
    EXPECT_EQ(ids.assign(5), 5u);
    EXPECT_EQ(ids.assign(5), 2u);  // 1 is read by another sheet
    EXPECT_EQ(ids.assign(1), 1u);
    // Zero stands for a sheet with no read id. With 1, 2 and 5 gone, the next number is 3.
    EXPECT_EQ(ids.assign(0), 3u);

    model::Workbook fresh;
    ASSERT_TRUE(fresh.add_sheet("B"));
    ASSERT_TRUE(fresh.add_sheet("C"));
    fresh.sheet_mut(2).read_sheet_id = 1;
    SheetIds second(fresh, {});
    // Id 1 is held back for the sheet that was read with it, although that sheet asks last.
    EXPECT_EQ(second.assign(0), 2u);
    EXPECT_EQ(second.assign(0), 3u);
    EXPECT_EQ(second.assign(1), 1u);
}

TEST(KeptSheets, EntriesAtTheirPositionAndShiftedIndexes) {
    const model::Workbook book;
    const std::vector<KeptSheet> kept = {
        {"Chart & Co", "rId1", 1, 9, model::SheetVisibility::Hidden},
        {"Late", "rId2", 7, 0, model::SheetVisibility::Visible},
    };
    SheetIds ids(book, kept);
    EXPECT_EQ(write_kept_sheet_entries(kept, 0, false, ids), "");
    EXPECT_EQ(write_kept_sheet_entries(kept, 1, false, ids),
              "<sheet name=\"Chart &amp; Co\" sheetId=\"9\" state=\"hidden\" r:id=\"rId1\"/>");
    // With the flag set, entries whose position lies past the end are written too: "Late" wants
    // position 7 but comes out in this call.
    EXPECT_EQ(write_kept_sheet_entries(kept, 1, true, ids).find("Late") != std::string::npos, true);
    EXPECT_EQ(written_sheet_index(0, kept), 0u);
    // The chart kept at position 1 goes before model sheet 1 and moves it to 2. The entry at
    // position 7 comes later and does not count.
    EXPECT_EQ(written_sheet_index(1, kept), 2u);
    // The name is cut to 31 characters, and an empty state writes no attribute.
    EXPECT_EQ(sheet_entry_xml(std::string(40, 'n'), 3, "", "rId4"),
              "<sheet name=\"" + std::string(31, 'n') + "\" sheetId=\"3\" r:id=\"rId4\"/>");
}

TEST(WorkbookXml, NamesScopedPastKeptSheetsAndCalcAttributes) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("Two"));
    model::DefinedName local;
    local.name = "Here";
    // Scope 1 is the sheet "Two". The kept chart is written at position 1, so the name's
    // localSheetId becomes 2.
    local.scope = 1;
    local.set_formula("Two!$A$1");
    book.names.write().push_back(local);
    book.calc.iterative = true;
    book.calc.max_change = 0.5;
    book.structure_password = model::PasswordHash(model::PasswordHash::Legacy{0xCBEB});
    const std::vector<KeptSheet> kept = {{"Chart", "rId1", 1, 0, model::SheetVisibility::Visible}};
    WorkbookPartInput input;
    input.kept_sheets = kept;
    input.active_tab = 2;
    input.full_calc_on_load = true;
    std::vector<std::string> left_out;
    const std::string xml = workbook_xml(book, input, left_out);
    EXPECT_NE(xml.find("<definedName name=\"Here\" localSheetId=\"2\">Two!$A$1</definedName>"),
              std::string::npos);
    EXPECT_NE(xml.find("<calcPr calcId=\"191029\" iterate=\"1\" iterateCount=\"100\" "
                       "iterateDelta=\"0.5\" fullCalcOnLoad=\"1\"/>"),
              std::string::npos);
    // A password without structure protection writes no protection element.
    EXPECT_EQ(xml.find("workbookProtection"), std::string::npos);
    // The hash set earlier is still in the book, so turning protection on writes both attributes,
    // the hash as four hex digits.
    book.protected_structure = true;
    EXPECT_NE(workbook_xml(book, input, left_out)
                  .find("<workbookProtection workbookPassword=\"CBEB\" lockStructure=\"1\"/>"),
              std::string::npos);
    EXPECT_TRUE(left_out.empty());
}

TEST(ClaimPartName, NamedFoldersKeepTheirNamesOthersAreNumbered) {
    PartNames names;
    names.used.insert("xl/workbook.xml");
    EXPECT_EQ(claim_part_name(names, "customXml/item1.xml"), "customXml/item1.xml");
    // Names are compared without regard to case, so this one clashes with the claim above and gets
    // the suffix _1. The spelling asked for is kept.
    EXPECT_EQ(claim_part_name(names, "customxml/ITEM1.xml"), "customxml/ITEM1_1.xml");
    EXPECT_EQ(claim_part_name(names, "docProps/custom.xml"), "docProps/custom.xml");
    // Names in this folder are not preserved: the stem becomes "kept" plus the next number, here 2
    // because the _1 above used the first.
    EXPECT_EQ(claim_part_name(names, "xl/ink/ink1.xml"), "xl/ink/kept2.xml");
    EXPECT_EQ(claim_part_name(names, "xl/Workbook.xml"), "xl/kept3.xml");
    EXPECT_EQ(claim_part_name(names, "noext"), "kept4");
}

TEST(ClaimPartName, StemsExtensionsAndTheSharedCounter) {
    PartNames names;
    // The rows are claimed in order against one PartNames, and each depends on those before it.
    // Only a changed name uses up a number, so they run 1 to 7 across all folders. The extension
    // starts at the last dot: "A.B.BIN" becomes "A.B_7.BIN", and ".bin" has an empty stem and
    // becomes "_5.bin".
    const struct {
        const char* kept;
        const char* written;
    } claims[] = {
        {"xl/embeddings/oleObject1.bin", "xl/embeddings/oleObject1.bin"},
        {"xl/embeddings/oleObject1.bin", "xl/embeddings/oleObject1_1.bin"},
        {"xl/drawings/vmlDrawing1.vml", "xl/drawings/kept2.vml"},
        {"blob", "kept3"},
        {"docProps/custom.xml", "docProps/custom.xml"},
        {"docProps/custom.xml", "docProps/custom_4.xml"},
        {"xl/activeX/.bin", "xl/activeX/.bin"},
        {"xl/activeX/.bin", "xl/activeX/_5.bin"},
        {"xl/media/.bin", "xl/media/kept6.bin"},
        {"xl/embeddings/a.b.bin", "xl/embeddings/a.b.bin"},
        {"xl/embeddings/A.B.BIN", "xl/embeddings/A.B_7.BIN"},
        {"xl/connections.xml", "xl/connections.xml"},
    };
    for (const auto& c : claims) EXPECT_EQ(claim_part_name(names, c.kept), c.written) << c.kept;
}

TEST(SheetIds, DuplicatesAndReservedKeptIds) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("B"));
    ASSERT_TRUE(book.add_sheet("C"));
    book.sheet_mut(0).read_sheet_id = 1;
    book.sheet_mut(1).read_sheet_id = 1;
    book.sheet_mut(2).read_sheet_id = 3;
    SheetIds ids(book, {});
    EXPECT_EQ(ids.assign(1), 1u);
    EXPECT_EQ(ids.assign(1), 2u);
    EXPECT_EQ(ids.assign(3), 3u);
    // New sheets and a kept chart sheet read with id 1 at position 1.
    model::Workbook fresh;
    ASSERT_TRUE(fresh.add_sheet("B"));
    const std::vector<KeptSheet> kept = {{"Chart", "rId9", 1, 1, model::SheetVisibility::Visible}};
    SheetIds mixed(fresh, kept);
    // The kept chart has reserved id 1, so a new sheet starts at 2 even though the chart's entry
    // is written afterwards.
    EXPECT_EQ(mixed.assign(0), 2u);
    EXPECT_EQ(write_kept_sheet_entries(kept, 1, false, mixed),
              "<sheet name=\"Chart\" sheetId=\"1\" r:id=\"rId9\"/>");
    EXPECT_EQ(mixed.assign(0), 3u);
    // Escaped names, the first 31 characters.
    const std::vector<KeptSheet> odd = {{std::string("a&b\"c\n") + std::string(40, 'x'), "rId1", 0,
                                         0, model::SheetVisibility::VeryHidden}};
    SheetIds plain(fresh, odd);
    // The name is cut before it is escaped: a&b"c and the newline are 6 characters, which leaves
    // room for 25 of the 40 x's.
    EXPECT_EQ(write_kept_sheet_entries(odd, 0, false, plain),
              "<sheet name=\"a&amp;b&quot;c&#10;" + std::string(25, 'x') +
                  "\" sheetId=\"1\" state=\"veryHidden\" r:id=\"rId1\"/>");
}

TEST(KeptRootRelationships, MovedIntoTheRootListEscaped) {
    PackageParts package(1);
    package.kept_root_relationships.push_back({"old", "urn:a&b", "custom.xml", false});
    RelationshipList root;
    add_relationship(root, "officeDocument", "xl/workbook.xml");
    add_kept_root_relationships(root, package);
    ASSERT_EQ(root.size(), 2u);
    // The id "old" is dropped for the next free one in the root list, so it cannot clash with the
    // rId1 added first.
    EXPECT_EQ(root.items[1].id, "rId2");
    EXPECT_EQ(root.items[1].type, "urn:a&amp;b");
    EXPECT_TRUE(package.kept_root_relationships.empty());
}

}  // namespace
}  // namespace calvix::xlsx
