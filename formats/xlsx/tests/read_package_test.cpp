// Tests of the reader entry: locating the workbook part, the sheets loop,
// styles, shared strings, settings, names, properties and the VBA project,
// and the errors that end a read.
#include "formats/xlsx/read_package.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/package_builder.h"
#include "model/defined_name.h"
#include "model/limits.h"

namespace calvix::xlsx {
namespace {

using testing::build_package;
using testing::PackageParts;
using testing::SheetPart;
using testing::worksheet_xml;

// A GoogleTest ASSERT macro cannot be used in a function that returns a value, so a failed read
// throws instead. This ends the calling test before it touches a result that does not exist.
XlsxReadResult read_ok(const std::string& bytes) {
    auto r = read_xlsx_package(bytes);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().display());
    if (!r) throw std::runtime_error("read failed");
    return std::move(*r);
}

// If the read succeeds against expectation, the failure is recorded and a default error is
// returned, so the caller can finish its comparison without asking a successful result for its
// error.
XlsxError read_error(const std::string& bytes, const PackageLimits& limits = {}) {
    auto r = read_xlsx_package(bytes, limits);
    EXPECT_FALSE(r.has_value());
    return r ? XlsxError{} : r.error();
}

TEST(ReadPackage, CellsStylesAndSharedStrings) {
    PackageParts def;
    def.shared_strings = "<sst><si><t>hello</t></si></sst>";
    // Of the four cellXfs entries only the one at index 2 differs, through its number format 164.
    // The entries name no font, yet style 0 comes out bold below, so they take the first font in
    // the list.
    def.styles =
        "<styleSheet><numFmts><numFmt numFmtId='164' formatCode='0.0%'/></numFmts>"
        "<fonts><font><b/></font></fonts><cellXfs><xf/><xf/><xf numFmtId='164'/><xf/></cellXfs>"
        "</styleSheet>";
    def.sheets = {{"Data", worksheet_xml("<row r='1'><c r='A1' t='s'><v>0</v></c>"
                                         "<c r='B1' s='2'><v>0.5</v></c>"
                                         "<c r='C1' s='3'><f>B1*2</f><v>1</v></c></row>")}};
    const XlsxReadResult r = read_ok(build_package(def));
    ASSERT_EQ(r.workbook.sheets.size(), 1u);
    const model::Sheet& s = r.workbook.sheet(0);
    EXPECT_EQ(s.name, "Data");
    EXPECT_EQ(s.read_sheet_id, 1u);
    // Cell positions are zero-based, row first: (0, 0) is A1 and (0, 1) is B1. The <v>0</v> in A1
    // is an index into the shared strings, not the number 0.
    EXPECT_EQ(s.cells().get(0, 0)->value.as_text(), "hello");
    const std::uint32_t style = s.cells().get(0, 1)->style;
    // The model numbers its styles itself, so the test does not expect the file's index 2. It
    // checks that the style is not the default one and looks the format up through it.
    EXPECT_NE(style, 0u);
    EXPECT_EQ(r.workbook.styles->get(style).num_fmt.view(), "0.0%");
    EXPECT_TRUE(r.workbook.styles->get(0).font.bold);
    // Entries equal to entry 0 map to style 0.
    EXPECT_EQ(s.cells().get(0, 2)->style, 0u);
    EXPECT_EQ(std::string(s.cells().get(0, 2)->formula->text()), "B1*2");
    EXPECT_TRUE(r.notes.empty()) << ::testing::PrintToString(r.notes);
}

TEST(ReadPackage, LocatingTheWorkbookPart) {
    const std::string wb = "<workbook><sheets/></workbook>";
    // Builds a package relationships part whose single officeDocument relationship points at the
    // given target.
    const auto rels_to = [](const std::string& target) {
        return "<Relationships><Relationship Id='r' Type='" + testing::kRelNs +
               "/officeDocument' Target='" + target + "'/></Relationships>";
    };
    // The relationship's target is read.
    auto book =
        read_ok(testing::build_zip({{"_rels/.rels", rels_to("xl/book.xml")}, {"xl/book.xml", wb}}));
    // The workbook lists no sheets, but a read always ends with at least one, so the count here is
    // 1 and not 0.
    EXPECT_EQ(book.workbook.sheets.size(), 1u);
    // No relationship: xl/workbook.xml; a missing target falls back to it.
    EXPECT_TRUE(read_xlsx_package(testing::build_zip({{"xl/workbook.xml", wb}})).has_value());
    // The stored name differs in case from xl/workbook.xml and is still found, so part names are
    // matched without regard to case.
    EXPECT_TRUE(read_xlsx_package(testing::build_zip({{"_rels/.rels", rels_to("xl/gone.xml")},
                                                      {"XL/Workbook.xml", wb}}))
                    .has_value());

    // With no workbook part, the presence of content.xml selects the more helpful OpenDocument
    // message; any other package gets the general one. A workbook part that exists but has the
    // wrong root is an error of its own.
    struct Case {
        std::vector<testing::TestEntry> entries;
        XlsxError error;
    } cases[] = {
        {{{"content.xml", "<x/>"}}, XlsxError::invalid("this is an OpenDocument file, not XLSX")},
        {{{"other.xml", "<x/>"}}, XlsxError::invalid("no workbook part")},
        {{{"xl/workbook.xml", "<worksheet/>"}},
         XlsxError::invalid("unexpected root element <worksheet> in workbook part")},
    };
    for (const Case& c : cases) EXPECT_EQ(read_error(testing::build_zip(c.entries)), c.error);
    EXPECT_EQ(read_error("not a zip").kind, XlsxError::Kind::Zip);
    // The byte 0xC3 opens a two-byte UTF-8 sequence and must be followed by a byte from 0x80 to
    // 0xBF. The "(" after it is 0x28, so the text is malformed and the read ends with an XML
    // error.
    EXPECT_EQ(
        read_error(testing::build_zip({{"xl/workbook.xml", "<workbook>\xC3(</workbook>"}})).kind,
        XlsxError::Kind::Xml);
}

TEST(ReadPackage, SheetsLoop) {
    PackageParts def;
    // The entries exercise a name clash that differs only in case, two kinds of sheet that are
    // skipped, a sheet whose part is absent and a hidden sheet. Their order matters, since
    // activeTab and the part number in the expected note both count skipped entries.
    def.sheets = {
        {"Data", worksheet_xml("")},
        {"data", worksheet_xml("")},
        {"M", worksheet_xml(""), "xlMacrosheet"},
        {"Chart", "<chartsheet/>", "chartsheet"},
        {"Gone", ""},
        {"Hidden", worksheet_xml(""), "worksheet", " state='hidden'"},
    };
    // activeTab counts the sheets as the file lists them, so 5 is "Hidden". With "M" and "Chart"
    // skipped, that sheet ends at index 3 in the model, and active_sheet has to be translated to
    // match.
    def.workbook_inner = "<bookViews><workbookView activeTab='5'/></bookViews>";
    const XlsxReadResult r = read_ok(build_package(def));
    ASSERT_EQ(r.workbook.sheets.size(), 4u);
    EXPECT_EQ(r.workbook.sheet(0).name, "Data");
    // Sheet names are unique without regard to case, so "data" after "Data" gets a numbered
    // suffix.
    EXPECT_EQ(r.workbook.sheet(1).name, "data (2)");
    // An unreadable sheet keeps its place and name with a note, unlike a sheet of a skipped kind,
    // which takes no place in the model.
    EXPECT_EQ(r.workbook.sheet(2).name, "Gone");
    EXPECT_EQ(r.workbook.sheet(3).visibility, model::SheetVisibility::Hidden);
    EXPECT_EQ(r.workbook.active_sheet.get(), 3u);
    // The whole list is compared, so order counts and an extra note would fail. The chart sheet is
    // skipped without a note, while the macro sheet gets one. "Gone" is the fifth entry, hence
    // sheet5.xml.
    EXPECT_EQ(r.notes, (ImportNotes{
                           "no styles part",
                           "sheet \"M\" is a xlMacrosheet and was skipped",
                           "sheet \"Gone\" could not be read: the file is not a valid spreadsheet: "
                           "missing part xl/worksheets/sheet5.xml",
                       }));
}

TEST(ReadPackage, EmptyWorkbookGetsASheetAndUnnamedSheetsAName) {
    PackageParts empty;
    const XlsxReadResult e = read_ok(build_package(empty));
    ASSERT_EQ(e.workbook.sheets.size(), 1u);
    EXPECT_EQ(e.workbook.sheet(0).name, "Sheet1");
    EXPECT_EQ(e.notes.back(), "the workbook has no worksheets; added an empty sheet");

    PackageParts unnamed;
    unnamed.sheets = {{"A", worksheet_xml("")},
                      {"B", worksheet_xml("")},
                      {"C", worksheet_xml("")},
                      {"", worksheet_xml("")}};
    // activeTab='9' lies past the four sheets, so the first sheet becomes the active one.
    unnamed.workbook_inner = "<bookViews><workbookView activeTab='9'/></bookViews>";
    const XlsxReadResult u = read_ok(build_package(unnamed));
    // An unnamed sheet is named after its one-based position, which makes the fourth one "Sheet4".
    EXPECT_EQ(u.workbook.sheet(3).name, "Sheet4");
    EXPECT_EQ(u.workbook.active_sheet.get(), 0u);
}

TEST(ReadPackage, SettingsNamesAndPrintTitles) {
    PackageParts def;
    // The row and cell carry no r attribute, so their positions are implied and the cell lands at
    // A1. Its ISO date can become a number only once the workbook's date system is known.
    def.sheets = {{"S1", worksheet_xml("<row><c t='d'><v>1904-01-02</v></c></row>")},
                  {"Skipped", ""},
                  {"S3", worksheet_xml("")}};
    // The dialog sheet is skipped, so S3 is sheet 2 in the file but sheet 1 in the model. The
    // localSheetId values below use the file's numbering and must be mapped.
    def.sheets[1].kind = "dialogsheet";
    def.workbook_inner =
        "<workbookPr date1904='1' showObjects='none'/>"
        "<calcPr calcMode='manual' iterate='1' iterateCount='40000' iterateDelta='-0.01' "
        "fullPrecision='0'/><workbookProtection lockStructure='1'/>"
        "<definedNames>"
        "<definedName name='Rate'> 0.05 </definedName>"
        "<definedName name='Local' localSheetId='2' hidden='1' comment='c'>S3!$A$1</definedName>"
        "<definedName name='Lost' localSheetId='1'>1</definedName>"
        "<definedName name='_xlnm._FilterDatabase' localSheetId='0'>S1!$A$1:$B$9</definedName>"
        "<definedName name='_xlnm.Print_Titles' localSheetId='0'>S1!$1:$2,S1!$A:$B</definedName>"
        "<definedName name='_xlnm.Print_Area'>S1!$A$1:$C$3</definedName>"
        "<definedName name='_xlnm.Print_Area' localSheetId='2'>S3!$A$1:$C$3</definedName>"
        "<definedName name='Fn'>_xlfn.LAMBDA(_xlpm.x,_xlpm.x+1)</definedName>"
        "</definedNames>";
    const XlsxReadResult r = read_ok(build_package(def));
    const model::Workbook& wb = r.workbook;
    EXPECT_EQ(wb.date_system, model::DateSystem::D1904);
    // In the 1904 system 1904-01-01 is day 0, so 1904-01-02 is 1. The 1900 system would give 1462
    // for the same date.
    EXPECT_EQ(wb.sheet(0).cells().get(0, 0)->value.as_number(), 1);
    EXPECT_EQ(wb.show_objects, model::ShowObjects::None);
    EXPECT_EQ(wb.calc.mode, model::CalcMode::Manual);
    EXPECT_TRUE(wb.calc.iterative);
    // An iterateCount of 40000 is cut to the upper bound of 32767, and a negative iterateDelta is
    // taken by its magnitude.
    EXPECT_EQ(wb.calc.max_iterations, 32767u);
    EXPECT_EQ(wb.calc.max_change, 0.01);
    // The file states full precision and the model states the opposite, so fullPrecision='0' turns
    // this flag on.
    EXPECT_TRUE(wb.calc.precision_as_displayed);
    EXPECT_TRUE(wb.protected_structure);
    // Of eight defined names three remain: Rate, Local and Fn. "Lost" goes with its skipped sheet,
    // the filter name is not listed, and the print names are not kept as ordinary names.
    ASSERT_EQ(wb.names->size(), 3u);
    EXPECT_EQ((*wb.names)[0].formula, "0.05");
    // localSheetId='2' is S3, which moved to model index 1 when the dialog sheet was skipped.
    EXPECT_EQ((*wb.names)[1].scope, 1u);
    EXPECT_TRUE((*wb.names)[1].hidden);
    EXPECT_EQ((*wb.names)[1].comment, "c");
    // The _xlfn. and _xlpm. prefixes belong to the file form, so the model's formula is free of
    // them.
    EXPECT_EQ((*wb.names)[2].formula, "LAMBDA(x,x+1)");
    // Titles are zero-based pairs with both ends included: $1:$2 becomes {0, 1}, and so does
    // $A:$B. One name can hold both parts, separated by a comma.
    EXPECT_EQ(wb.sheet(0).print->title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    EXPECT_EQ(wb.sheet(0).print->title_cols, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    // A print area with no localSheetId is not applied to a sheet, even though its formula refers
    // to S1.
    EXPECT_FALSE(wb.sheet(0).print->print_area.has_value());
    EXPECT_EQ(wb.sheet(1).print->print_area, (RangeRef{{0, 0}, {2, 2}}));
}

// A hidden name holds data kept in the workbook, never more than the bound
// of hidden names: one past it (a small package whose macro chunk unpacks
// to tens of megabytes) is left out with a note, and the rest are read.
TEST(ReadPackage, HiddenNamePastItsBoundIsLeftOutWithANote) {
    // The two quotes put the formula two bytes over the bound, since the letters alone already
    // fill it.
    const std::string literal = "\"" + std::string(model::kMaxHiddenNameFormulaBytes, 'a') + "\"";
    PackageParts def;
    def.sheets = {{"S", worksheet_xml("")}};
    def.workbook_inner = "<definedNames><definedName name='_cx_macro_0' hidden='1'>" + literal +
                         "</definedName><definedName name='_xlfn.SUMIFS' hidden='1'>#NAME?"
                         "</definedName><definedName name='Rate'>0.05</definedName></definedNames>";
    const std::string package = build_package(def);
    // A run of one repeated letter packs to almost nothing. This checks that the large name really
    // arrives in a package of under 1 MiB.
    ASSERT_LT(package.size(), 1u << 20);
    const XlsxReadResult r = read_ok(package);
    ASSERT_EQ(r.workbook.names->size(), 2u);
    EXPECT_EQ((*r.workbook.names)[0].name, "_xlfn.SUMIFS");
    EXPECT_EQ((*r.workbook.names)[1].name, "Rate");
    EXPECT_EQ(r.notes, (ImportNotes{"no styles part",
                                    "the hidden name \"_cx_macro_0\" was left out: its formula is "
                                    "longer than 28 MB"}));
}

// The hidden names together keep to one bound too: three of 25 MB each
// (small packed) pass it, so the third is left out with a note; a small
// hidden name after it and the ordinary names are read.
TEST(ReadPackage, HiddenNamesPastTheBoundOfTheirSumAreLeftOutWithANote) {
    // Each literal is 25 MiB, under the 28 MB bound for one name, so only the bound on the sum can
    // act. Two make about 50 MB and fit within 64 MB; a third would bring it to about 75 MB.
    const std::string literal = "\"" + std::string(25u << 20, 'b') + "\"";
    PackageParts def;
    def.sheets = {{"S", worksheet_xml("")}};
    for (const char* name : {"_cx_macro_0", "_cx_macro_1", "_cx_macro_2"})
        def.workbook_inner += std::string("<definedName name='") + name + "' hidden='1'>" +
                              literal + "</definedName>";
    // Until here workbook_inner only gathers the three large names; now they are wrapped in the
    // definedNames element, with two small names after them.
    def.workbook_inner = "<definedNames>" + def.workbook_inner +
                         "<definedName name='_xlfn.SUMIFS' hidden='1'>#NAME?</definedName>"
                         "<definedName name='Rate'>0.05</definedName></definedNames>";
    const XlsxReadResult r = read_ok(build_package(def));
    ASSERT_EQ(r.workbook.names->size(), 4u);
    EXPECT_EQ((*r.workbook.names)[0].name, "_cx_macro_0");
    EXPECT_EQ((*r.workbook.names)[1].name, "_cx_macro_1");
    // A name that was left out does not use up the allowance. If the third literal had been
    // counted, this small hidden name would have been refused as well.
    EXPECT_EQ((*r.workbook.names)[2].name, "_xlfn.SUMIFS");
    EXPECT_EQ((*r.workbook.names)[3].name, "Rate");
    // Names refused because of the sum share one note with a count, whereas a name over its own
    // bound is reported by name.
    EXPECT_EQ(r.notes, (ImportNotes{"no styles part",
                                    "1 hidden name was left out: the workbook's hidden names "
                                    "hold more than 64 MB together"}));
}

TEST(ReadPackage, PropertiesPersonsAndVba) {
    PackageParts def;
    def.sheets = {{"S", worksheet_xml("")}};
    // This part replaces the built one, so it must repeat the officeDocument relationship besides
    // adding the two for properties.
    const std::string rels = "<Relationships xmlns='" + testing::kPkgRelNs +
                             "'><Relationship Id='rId1' Type='" + testing::kRelNs +
                             "/officeDocument' Target='xl/workbook.xml'/><Relationship Id='rId2' "
                             "Type='http://schemas.openxmlformats.org/package/2006/relationships/"
                             "metadata/core-properties' "
                             "Target='docProps/core.xml'/><Relationship Id='rId3' Type='" +
                             testing::kRelNs +
                             "/extended-properties' Target='docProps/app.xml'/></Relationships>";
    PackageParts with_props = def;
    // The title appears twice to fix which one counts: the first, "T", is kept and "2" is ignored.
    with_props.extra = {
        {"docProps/core.xml",
         "<cp:coreProperties xmlns:cp='c' xmlns:dc='d'><dc:title>T</dc:title><dc:title>2</dc:title>"
         "<dc:creator>Ann</dc:creator></cp:coreProperties>"},
        {"docProps/app.xml", "<Properties><Company>Acme</Company></Properties>"},
    };
    std::string built = build_package(with_props);
    // Our _rels/.rels takes the place of the built one.
    std::vector<testing::TestEntry> entries = {{"_rels/.rels", rels}};
    // The built package is opened again so that its parts can be copied into a new archive around
    // the replaced relationships.
    auto p = Package::open(testing::hold_bytes(built));
    ASSERT_TRUE(p.has_value());
    for (std::size_t i = 0; i < p->archive().size(); ++i) {
        const std::string name = p->archive().entry(i).name;
        // Copying this entry as well would put two parts of the same name into the new archive.
        if (name == "_rels/.rels") continue;
        auto data = p->read_part(name, 1 << 20);
        // The result has two layers, and both must hold a value before **data may be read.
        ASSERT_TRUE(data && *data);
        entries.emplace_back(name, **data);
    }
    const XlsxReadResult r = read_ok(testing::build_zip(entries));
    EXPECT_EQ(r.workbook.props->title, "T");
    EXPECT_EQ(r.workbook.props->author, "Ann");
    EXPECT_EQ(r.workbook.props->subject, "");
    EXPECT_EQ(r.workbook.props->company, "Acme");
    EXPECT_FALSE(r.workbook.vba_project.has_value());
}

TEST(ReadPackage, VbaProjectKeptAsBytes) {
    const std::string vba_rel =
        "<Relationship Id='rIdV' "
        "Type='http://schemas.microsoft.com/office/2006/relationships/vbaProject' "
        "Target='vbaProject.bin'/>";
    // Both packages carry the same relationship, and the flag decides whether its target exists.
    // The target is relative to the workbook part, so vbaProject.bin means xl/vbaProject.bin.
    const auto package = [&](bool with_part) {
        std::vector<testing::TestEntry> entries = {
            {"xl/workbook.xml", "<workbook><sheets/></workbook>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships>" + vba_rel + "</Relationships>"}};
        // The length is given because the bytes contain a zero: built from the literal alone, the
        // string would stop after four bytes instead of six.
        if (with_part)
            entries.emplace_back("xl/vbaProject.bin", std::string("\xD0\xCF\x11\xE0\0\1", 6));
        return testing::build_zip(entries);
    };
    const XlsxReadResult kept = read_ok(package(true));
    ASSERT_TRUE(kept.workbook.vba_project.has_value());
    EXPECT_FALSE(kept.macros_dropped);
    EXPECT_EQ(kept.workbook.vba_project->size(), 6u);
    // The note is searched for because other notes, such as the one about absent styles, may stand
    // beside it.
    EXPECT_NE(std::find(kept.notes.begin(), kept.notes.end(),
                        "macros (VBA project) were kept but not executed"),
              kept.notes.end());
    const XlsxReadResult missing = read_ok(package(false));
    EXPECT_FALSE(missing.workbook.vba_project.has_value());
    EXPECT_TRUE(missing.macros_dropped);
    EXPECT_NE(std::find(missing.notes.begin(), missing.notes.end(),
                        "macros (VBA project) reference a missing part and were dropped"),
              missing.notes.end());
}

// Only a project is kept as the project: a relationship aimed at another
// part would have the next save write that part out as xl/vbaProject.bin.
TEST(ReadPackage, AVbaRelationshipAimedAtAnotherPartKeepsNothing) {
    const std::string workbook = "<workbook><sheets/></workbook>";
    const std::string project("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Both .bin parts hold the same bytes, so their contents cannot tell them apart; what differs
    // is the relationship's target and the declared content types. With an empty types argument
    // the package has no [Content_Types].xml at all.
    const auto package = [&](std::string_view target, const std::string& types) {
        std::vector<testing::TestEntry> entries = {
            {"xl/workbook.xml", workbook},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id='rIdV' "
             "Type='http://schemas.microsoft.com/office/2006/relationships/vbaProject' "
             "Target='" +
                 std::string(target) + "'/></Relationships>"},
            {"xl/vbaProject.bin", project},
            {"xl/other.bin", project}};
        if (!types.empty())
            entries.emplace_back(
                "[Content_Types].xml",
                "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>" +
                    types + "</Types>");
        return testing::build_zip(entries);
    };
    const std::string main_type =
        "<Override PartName='/xl/workbook.xml' "
        "ContentType='application/vnd.ms-excel.sheet.macroEnabled.main+xml'/>";
    const std::string bin_default =
        "<Default Extension='bin' ContentType='application/vnd.ms-office.vbaProject'/>";
    // An Override for one part takes precedence over the Default for its extension, so other.bin
    // is declared as plain binary while vbaProject.bin still gets the project type.
    const std::string other_binary =
        "<Override PartName='/xl/other.bin' ContentType='application/octet-stream'/>";
    struct Case {
        std::string_view target;
        std::string types;
        bool kept;
    };
    // A declared type decides first: other.bin is refused although its bytes equal the project's.
    // Where no type is declared for the target, its bytes decide, which refuses workbook.xml in
    // the first row and keeps vbaProject.bin in the last.
    const Case cases[] = {
        {"workbook.xml", "", false},  // no types: not a compound file
        {"workbook.xml", main_type + bin_default, false},
        {"other.bin", main_type + bin_default + other_binary, false},
        {"vbaProject.bin", main_type + bin_default + other_binary, true},
        {"vbaProject.bin", main_type, true},  // no type for it: a compound file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.types);
        const XlsxReadResult r = read_ok(package(c.target, c.types));
        // This has to be an ASSERT, because the size check below dereferences the project when one
        // is expected.
        ASSERT_EQ(r.workbook.vba_project.has_value(), c.kept);
        EXPECT_EQ(r.macros_dropped, !c.kept);
        if (c.kept) {
            EXPECT_EQ(r.workbook.vba_project->size(), project.size());
            continue;
        }
        EXPECT_NE(std::find(r.notes.begin(), r.notes.end(),
                            "macros (VBA project) point at a part that is not a VBA project and "
                            "were dropped"),
                  r.notes.end());
    }
}

TEST(ReadPackage, SizeLimitsEndTheRead) {
    PackageParts def;
    // The 5000 spaces exceed the 4000-byte part limit and pack to far fewer bytes, so a permitted
    // ratio of 1 is exceeded too.
    def.sheets = {{"S", worksheet_xml(std::string(5000, ' '))}};
    // A worksheet past the part limit is held to its inflation ratio.
    EXPECT_EQ(read_error(build_package(def),
                         PackageLimits{.max_part_bytes = 4000, .max_sheet_inflate_ratio = 1})
                  .kind,
              XlsxError::Kind::TooLarge);
    PackageParts sst;
    sst.shared_strings = "<sst>" + std::string(5000, ' ') + "</sst>";
    // No ratio is set here: for the shared strings, passing max_part_bytes is enough to end the
    // read.
    EXPECT_EQ(read_error(build_package(sst), PackageLimits{.max_part_bytes = 4000}).kind,
              XlsxError::Kind::TooLarge);
}

TEST(ReadPackage, ForgedDimensionCostsNothing) {
    // A sheet that declares the whole grid but holds two cells.
    PackageParts def;
    // The declared range spans 1048576 rows by 16384 columns, about 17 billion cells. Storage that
    // followed the dimension or the spans attributes could not hold it, so both must be treated as
    // hints at most.
    def.sheets = {{"S",
                   "<worksheet><dimension ref='A1:XFD1048576'/><sheetData>"
                   "<row r='1' spans='1:16384'><c r='A1'><v>1</v></c></row>"
                   "<row r='1048576' spans='1:16384'><c r='XFD1048576'><v>2</v></c></row>"
                   "</sheetData></worksheet>"}};
    const XlsxReadResult r = read_ok(build_package(def));
    // XFD1048576 is the last cell of the grid, at zero-based row 1048575 and column 16383.
    EXPECT_EQ(r.workbook.sheet(0).cells().get(1048575, 16383)->value.as_number(), 2);
    // The count covers stored cells, so the declared range adds nothing to it.
    EXPECT_EQ(r.workbook.sheet(0).cells().len(), 2u);
}

}  // namespace
}  // namespace calvix::xlsx
