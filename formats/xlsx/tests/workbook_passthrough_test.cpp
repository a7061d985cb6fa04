// Tests of the workbook pass-through: chart sheets in their place, links to
// external workbooks, the kept workbook elements and the notes of packages
// whose content is not kept.
#include "formats/xlsx/passthrough/workbook_passthrough.h"

#include <gtest/gtest.h>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"

namespace calvix::xlsx {
namespace {

using testing::kPkgRelNs;
using testing::kRelNs;
using testing::PackageParts;

// Builds small packages in memory, reads them through read_xlsx_package and checks what is kept
// beside the workbook model and which notes tell the user about losses. A test fills a
// PackageParts, read turns it into a result, and workbook_kept_of and has_workbook_note look into
// that result. The chart sheet package is shared by two tests, once as it is and once with a
// Strict relationship added, so that the outcomes can be compared. This helper writes one
// relationship element of the transitional kind and does no escaping, so its arguments must be
// valid attribute text.
std::string relationship(const std::string& id, const std::string& kind,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelNs + "/" + kind + "\" Target=\"" +
           target + "\"/>";
}

// Turns a read error into an exception that carries the error text, which fails the test at once;
// the tests can then use the result without a check.
XlsxReadResult read(const PackageParts& def) {
    auto r = read_xlsx_package(testing::build_package(def));
    if (!r) throw std::runtime_error(r.error().display());
    return std::move(*r);
}

// The whole note must match, not a part of it, so a change in wording fails the tests.
bool has_workbook_note(const XlsxReadResult& r, std::string_view text) {
    return std::ranges::find(r.notes, text) != r.notes.end();
}

// Returns null when nothing was kept at workbook level, so tests check the pointer before using
// it. The result r must stay alive meanwhile, which is why the callers store it in a named
// variable.
const KeptContent* workbook_kept_of(const XlsxReadResult& r) {
    return kept_content_of(r.workbook.kept_parts);
}

// Five sheets in the order A, C1, C2, B, V, where A and B are worksheets. The order matters: the
// positions, the relationship ids and the name sheet5.xml.rels below depend on it.
PackageParts chart_sheets_package() {
    PackageParts def;
    def.sheets = {{"A", testing::worksheet_xml("")},
                  {"C1", "<chartsheet/>", "chartsheet", " state=\"veryHidden\" sheetId=\"7\""},
                  {"C2", "<chartsheet/>", "chartsheet", " state=\"Hidden\""},
                  {"B", testing::worksheet_xml("")},
                  {"V", "<chartsheet/>", "chartsheet"}};
    // sheetId is written by the builder too; the first attribute wins.
    def.sheets[1].extra_attrs = " state=\"veryHidden\"";
    // V is the fifth sheet, so these relationships belong to it. The drawing part exists, which
    // means that V is refused for the type of its relationship and not for a missing target.
    def.extra = {{"xl/worksheets/_rels/sheet5.xml.rels",
                  "<Relationships xmlns=\"" + kPkgRelNs + "\">" +
                      relationship("rId1", "vmlDrawing", "../drawings/v.vml") + "</Relationships>"},
                 {"xl/drawings/v.vml", "<xml/>"}};
    return def;
}

TEST(WorkbookPassthrough, ChartSheetsKeepPositionStateAndId) {
    const XlsxReadResult r = read(chart_sheets_package());
    const KeptContent* k = workbook_kept_of(r);
    ASSERT_NE(k, nullptr);
    // C1 and C2 remain; V is not among the kept sheets.
    ASSERT_EQ(k->sheets.size(), 2u);
    EXPECT_EQ(k->sheets[0].name, "C1");
    EXPECT_EQ(k->sheets[0].relationship_id, "rId2");
    // Positions count from 0: C1 is the second sheet, hence position 1, sheet id 2 and
    // relationship rId2.
    EXPECT_EQ(k->sheets[0].position, 1u);
    EXPECT_EQ(k->sheets[0].sheet_id, 2u);
    EXPECT_EQ(k->sheets[0].visibility, model::SheetVisibility::VeryHidden);
    EXPECT_EQ(k->sheets[1].name, "C2");
    EXPECT_EQ(k->sheets[1].visibility, model::SheetVisibility::Visible);  // "Hidden" is not hidden
    EXPECT_TRUE(has_workbook_note(r, "chart sheet \"V\" was dropped: it refers to vmlDrawing"));
    // Only the worksheets A and B enter the model; chart sheets live in the kept content alone.
    EXPECT_EQ(r.workbook.sheets.size(), 2u);
}

TEST(WorkbookPassthrough, ExternalLinksNeedTheirParts) {
    struct Case {
        const char* what;
        std::string references;
        // The expected note also decides, further down, whether the element should have been kept.
        std::string note;
    } cases[] = {
        {"a worksheet id",
         "<externalReferences><externalReference r:id=\"rId1\"/></externalReferences>",
         "links to external workbooks were dropped: a link has no part"},
        {"empty", "<externalReferences/>",
         "links to external workbooks were dropped: a link has no part"},
        {"two links",
         "<externalReferences><externalReference r:id=\"rIdB\"/><externalReference "
         "r:id=\"rIdA\"/></externalReferences>",
         "links to external workbooks were kept; they are not followed or refreshed"},
    };
    for (const Case& c : cases) {
        PackageParts def;
        def.sheets = {{"A", testing::worksheet_xml("")}};
        def.workbook_inner = c.references;
        // The relationships are declared A then B while the "two links" case refers to B then A,
        // so the test can tell which order the reader follows.
        def.workbook_rels =
            relationship("rIdA", "externalLink", "externalLinks/externalLink1.xml") +
            relationship("rIdB", "externalLink", "externalLinks/externalLink2.xml");
        def.extra = {{"xl/externalLinks/externalLink1.xml", "<externalLink>1</externalLink>"},
                     {"xl/externalLinks/externalLink2.xml", "<externalLink>2</externalLink>"},
                     {"xl/externalLinks/_rels/externalLink1.xml.rels",
                      "<Relationships xmlns=\"" + kPkgRelNs +
                          "\"><Relationship Id=\"rId1\" Type=\"" + kRelNs +
                          "/externalLinkPath\" Target=\"http://example.invalid/x.xlsx\" "
                          "TargetMode=\"External\"/></Relationships>"}};
        const XlsxReadResult r = read(def);
        EXPECT_TRUE(has_workbook_note(r, c.note)) << c.what;
        const KeptContent* k = workbook_kept_of(r);
        // The pointer is tested first because a package whose links were dropped may have no kept
        // content at all.
        const bool kept = k && std::ranges::any_of(k->elements, [](const KeptElement& e) {
                              return e.name == "externalReferences";
                          });
        // Only the note of the last case contains the word "kept", so it is the one case where the
        // element must be present.
        EXPECT_EQ(kept, c.note.find("kept") != std::string::npos) << c.what;
        if (kept) {
            // The r prefix is declared on the element itself, so the kept text can be written
            // elsewhere without the workbook's root.
            EXPECT_EQ(k->elements[0].xml,
                      "<externalReferences xmlns:r=\"" + kRelNs +
                          "\"><externalReference r:id=\"rIdB\"/><externalReference "
                          "r:id=\"rIdA\"/></externalReferences>");
            ASSERT_EQ(k->parts.size(), 2u);
            // Parts follow the order of the references: rIdB comes first and points to the second
            // link file.
            EXPECT_EQ(k->parts[0].bytes(), "<externalLink>2</externalLink>");
            // The link behind rIdA has its own relationship to an outside file, which must be kept
            // along with the part.
            EXPECT_EQ(k->parts[1].relationships.size(), 1u);
        }
    }
}

TEST(WorkbookPassthrough, FileVersionAndCalcFeatures) {
    PackageParts def;
    def.sheets = {{"A", testing::worksheet_xml("")}};
    def.workbook_inner =
        "<fileVersion lowestEdited=\"5\" foreign=\"x\" appName=\"a&amp;b\"/>"
        "<extLst><ext "
        "uri=\"{b58b0392-4f1f-4190-bb64-5df3571dce5f}\"><calcFeatures/></ext></extLst>";
    const XlsxReadResult r = read(def);
    const KeptContent* k = workbook_kept_of(r);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->elements.size(), 2u);
    // The attribute "foreign" is dropped and appName moves to the front, so the element is rebuilt
    // and not copied; the ampersand is escaped again on the way out.
    EXPECT_EQ(k->elements[0].xml, "<fileVersion appName=\"a&amp;b\" lowestEdited=\"5\"/>");
    // The uri is matched although it is in lower case and comes out in upper case, and the
    // unprefixed child gets the xcalcf prefix with its namespace declared.
    EXPECT_EQ(
        k->elements[1].xml,
        "\n<ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\" "
        "xmlns:xcalcf=\"http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures\">"
        "<xcalcf:calcFeatures></xcalcf:calcFeatures></ext>");
}

TEST(WorkbookPassthrough, StrictOrUntypedPackagesKeepNothing) {
    PackageParts def = chart_sheets_package();
    // One relationship type from the Strict namespace is the sole difference from the package of
    // the first test, and it is enough to stop C1 from being kept.
    def.package_rels =
        "<Relationship Id=\"rId9\" Type=\"http://purl.oclc.org/ooxml/"
        "officeDocument/relationships/extended-properties\" Target=\"docProps/app.xml\"/>";
    const XlsxReadResult strict = read(def);
    EXPECT_EQ(workbook_kept_of(strict), nullptr);
    // The sheet-level content is checked as well, since it is held apart from that of the
    // workbook.
    EXPECT_EQ(kept_content_of(strict.workbook.sheet(0).kept_parts), nullptr);
    EXPECT_TRUE(
        has_workbook_note(strict, "chart sheet \"C1\" was skipped and is not kept on save"));
    EXPECT_TRUE(has_workbook_note(strict, "chart sheet \"V\" was skipped and is not kept on save"));
    // One general note covers the rest of the lost content, next to a note for each chart sheet.
    EXPECT_TRUE(has_workbook_note(strict,
                                  "unmodelled content of a Strict Open XML workbook (custom XML, "
                                  "links, controls\u2026) is not kept on save"));
}

}  // namespace
}  // namespace calvix::xlsx
