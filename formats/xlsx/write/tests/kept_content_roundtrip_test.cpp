// Tests of kept package content written back: a package with form controls
// and their VML drawing, printer settings, a header picture, custom XML, a
// connection, an external link and a chart sheet between two worksheets is
// read and saved; every kept part comes back byte for byte under its new
// name, every kept reference follows the new ids, and the chart sheet keeps
// its place.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/shared/package.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/kept_sheet_content.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"

namespace calvix::xlsx {
namespace {

using testing::kMainNs;
using testing::kPkgRelNs;
using testing::kRelNs;

// Builds a relationships part from (id, kind, target) triples. The kind is appended to the office
// relationship namespace, so types from other namespaces, such as the thumbnail's, are spelled out
// by hand in the tests that need them. Values go in without XML escaping.
std::string rels(const std::vector<std::tuple<std::string, std::string, std::string>>& items,
                 bool external_last = false) {
    std::string out = "<Relationships xmlns=\"" + kPkgRelNs + "\">";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [id, kind, target] = items[i];
        out += "<Relationship Id=\"" + id + "\" Type=\"" + kRelNs + "/" + kind + "\" Target=\"" +
               target + "\"";
        // Only the last item can be external, so a caller that needs an external target must put
        // it at the end of its list.
        if (external_last && i + 1 == items.size()) out += " TargetMode=\"External\"";
        out += "/>";
    }
    return out + "</Relationships>";
}

// The number 1025 ties this shape to the control element with shapeId 1025 in sheet A, so a save
// must leave it unchanged. It is also the first number of id block 1, as a block spans 1024 ids.
const std::string kControlShape =
    "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t201\"><x:ClientData "
    "ObjectType=\"Button\"/></v:shape>";
// The drawn box of the note on A1. The note's text lives in the comments part, so a save draws the
// box again from the model and this shape must not come back as a second one.
const std::string kNoteShape =
    "<v:shape id=\"_x0000_s1026\" type=\"#_x0000_t202\"><x:ClientData "
    "ObjectType=\"Note\"/></v:shape>";
// The head leaves the xml element open: users append their shapes and the closing tag. Its idmap
// claims id block 1, which holds shapes 1025 to 2047.
const std::string kVmlHead =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap data=\"1\"/>"
    "</o:shapelayout>";

// The head expected once new notes are merged into a kept drawing: block 1 stays with the kept
// shapes, and block 2, from 2048 on, is claimed for the notes.
const std::string kMergedVmlHead =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap data=\"1,2\"/>"
    "</o:shapelayout>";

// The length is given because the first byte is a NUL, at which a plain C string would end: 3
// control bytes and 16 letters make 19. It also shows that kept parts are carried as binary data
// and not as text.
const std::string kPrinter("\0\1\2printer settings", 19);
// This part and the two after it hold an r:id in their own bytes. As those bytes come back
// unchanged, the relationships of each part must keep their ids too, even where the part itself
// gets a new name.
const std::string kCtrlProp = "<formControlPr objectType=\"Button\" r:id=\"rId1\"/>";
const std::string kChartSheet = "<chartsheet><drawing r:id=\"rId1\"/></chartsheet>";
const std::string kExternalLink = "<externalLink><externalBook r:id=\"rId1\"/></externalLink>";

// Builds the source package of the fixture: worksheet A with a control, a note, printer settings
// and a header picture, the hidden chart sheet C, and worksheet B. Several parts are reached only
// through another kept part, such as the button image through the control's properties, so a save
// must follow relationships more than one step deep.
std::string kept_package() {
    testing::PackageParts def;
    def.content_types =
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "spreadsheetml.printerSettings\"/>"
        "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "vmlDrawing\"/>"
        "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\"/>";
    // The ids stand out of order on purpose of the checks: a save that numbers them anew must
    // rewrite each r:id to match. Relationship rId2, the comments, has no element here and is
    // found by its type alone.
    const std::string sheet_a = testing::worksheet_xml(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
        "<pageSetup orientation=\"landscape\" r:id=\"rId4\"/><legacyDrawing r:id=\"rId1\"/>"
        "<legacyDrawingHF r:id=\"rId5\"/>"
        "<controls><control shapeId=\"1025\" r:id=\"rId3\" name=\"Button 1\"/></controls>");
    // The chart sheet is second, so its position between two worksheets has to be remembered apart
    // from the worksheets themselves. Its part is sheet2.xml, which the content type override
    // above names.
    def.sheets = {{"A", sheet_a},
                  {"C", kChartSheet, "chartsheet", " state=\"hidden\""},
                  {"B", testing::worksheet_xml("")}};
    // The foreign attribute is there to be dropped: the save is expected to write back only
    // appName and lastEdited.
    def.workbook_inner =
        "<fileVersion appName=\"xl\" lastEdited=\"7\" foreign=\"x\"/>"
        "<externalReferences><externalReference r:id=\"rIdL\"/>"
        "</externalReferences>";
    // Only the external link is named by an element of the workbook. The custom XML and the
    // connections hang on their relationships alone, so a save that followed elements only would
    // lose them.
    def.workbook_rels =
        "<Relationship Id=\"rIdX\" Type=\"" + kRelNs +
        "/customXml\" Target=\"../customXml/item1.xml\"/><Relationship Id=\"rIdN\" Type=\"" +
        kRelNs + "/connections\" Target=\"connections.xml\"/><Relationship Id=\"rIdL\" Type=\"" +
        kRelNs + "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>";
    // In the first drawing the note comes before the control, so taking the note out has to leave
    // the control's shape whole. The images are short marker texts, each different, so a part can
    // be recognised by its content after a rename.
    def.extra = {
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels({{"rId1", "vmlDrawing", "../drawings/vmlDrawing1.vml"},
               {"rId2", "comments", "../comments1.xml"},
               {"rId3", "ctrlProp", "../ctrlProps/ctrlProp1.xml"},
               {"rId4", "printerSettings", "../printerSettings/printerSettings1.bin"},
               {"rId5", "vmlDrawing", "../drawings/vmlDrawingHF.vml"}})},
        {"xl/drawings/vmlDrawing1.vml", kVmlHead + kNoteShape + kControlShape + "</xml>"},
        {"xl/comments1.xml", "<comments xmlns=\"" + kMainNs +
                                 "\"><authors><author>a</author></authors><commentList>"
                                 "<comment ref=\"A1\" authorId=\"0\"><text><t>hi</t></text>"
                                 "</comment></commentList></comments>"},
        {"xl/ctrlProps/ctrlProp1.xml", kCtrlProp},
        {"xl/ctrlProps/_rels/ctrlProp1.xml.rels", rels({{"rId1", "image", "../media/button.png"}})},
        {"xl/media/button.png", "BUTTON-PNG"},
        {"xl/printerSettings/printerSettings1.bin", kPrinter},
        {"xl/drawings/vmlDrawingHF.vml", kVmlHead + "</xml>"},
        {"xl/drawings/_rels/vmlDrawingHF.vml.rels", rels({{"rId1", "image", "../media/hf.png"}})},
        {"xl/media/hf.png", "HEADER-PNG"},
        {"xl/worksheets/_rels/sheet2.xml.rels",
         rels({{"rId1", "drawing", "../drawings/drawing1.xml"}})},
        {"xl/drawings/drawing1.xml", "<wsDr/>"},
        {"xl/drawings/_rels/drawing1.xml.rels", rels({{"rId1", "chart", "../charts/chart1.xml"}})},
        {"xl/charts/chart1.xml", "<chartSpace/>"},
        {"customXml/item1.xml", "<data>custom</data>"},
        {"customXml/_rels/item1.xml.rels", rels({{"rId1", "customXmlProps", "itemProps1.xml"}})},
        {"customXml/itemProps1.xml", "<props/>"},
        {"xl/connections.xml", "<connections><connection id=\"1\"/></connections>"},
        {"xl/externalLinks/externalLink1.xml", kExternalLink},
        {"xl/externalLinks/_rels/externalLink1.xml.rels",
         rels({{"rId1", "externalLinkPath", "file:///C:/other/book.xlsx"}}, true)},
    };
    return testing::build_package(def);
}

// The saved package in two forms: its parts by name for comparing bytes, and the opened package
// for following relationships. The package is empty until SetUp fills it, and rel() needs it
// filled.
struct Written {
    std::map<std::string, std::string> parts;
    std::optional<Package> package;

    // A missing part gives an empty string that outlives the call, so a test can hold the
    // reference and fails on a comparison instead of an exception.
    const std::string& part(const std::string& name) const {
        static const std::string none;
        const auto it = parts.find(name);
        return it == parts.end() ? none : it->second;
    }
    // The relationship of `source` with that id.
    std::optional<Relationship> rel(std::string_view source, std::string_view id) {
        // Unreadable relationships and an unknown id both give nothing. The targets of internal
        // relationships come back as part names, which is why the tests can pass them straight to
        // part() or use them as the next source.
        auto list = read_kept_relationships(*package, source);
        if (!list) return std::nullopt;
        for (const Relationship& r : *list)
            if (r.id == id) return r;
        return std::nullopt;
    }
};

// Gives the text between the first marker and the next quote, or an empty string without a marker:
// with the marker r:id=" the text r:id="rId4" gives rId4. Callers first cut the text at the
// element they mean, so that an earlier element's attribute is not picked up.
std::string attr_after(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t start = at + marker.size();
    return text.substr(start, text.find('"', start) - start);
}

// Reads the crafted package, saves it and opens the result before each test. read_ shows what the
// reader kept, out_ what the writer made of it. A failed assertion in SetUp keeps the test body
// from running, so the tests can rely on both being filled.
class KeptContentRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        auto read = read_xlsx_package(source_);
        ASSERT_TRUE(read) << read.error().display();
        read_ = std::move(*read);
        auto saved = write_xlsx_package(read_.workbook, WorkbookFlavor::Xlsx, "kept.xlsx", {1});
        ASSERT_TRUE(saved) << saved.error().display();
        // bytes_ is only a view and the opened package works on the same bytes, so the saved
        // string is handed to hold_bytes first and not left in the local result, which ends with
        // SetUp.
        bytes_ = testing::hold_bytes(std::move(saved->bytes));
        auto parts = testing::read_all_parts(std::string(bytes_));
        ASSERT_TRUE(parts) << parts.error();
        out_.parts = std::move(*parts);
        out_.package.emplace(*Package::open(bytes_));
    }

    // The source is a member so that its bytes last as long as whatever was read from them. read_
    // begins as a workbook without sheets and is replaced in SetUp.
    std::string source_ = kept_package();
    XlsxReadResult read_{model::Workbook::without_sheets(), {}};
    std::string_view bytes_;
    Written out_;
};

TEST_F(KeptContentRoundTrip, ReaderKeepsAndNotes) {
    for (const char* note :
         {"sheet \"A\": embedded objects and form controls are not shown; they are kept for saving",
          "sheet \"A\": pictures in the header and footer are not shown; they are kept for saving",
          "links to external workbooks were kept; they are not followed or refreshed"}) {
        // The notes are looked up one by one, so their order and any further notes do not matter
        // here.
        EXPECT_NE(std::ranges::find(read_.notes, note), read_.notes.end()) << note;
    }
    // Three sheets go in and two come out: the chart sheet is no sheet of the model but an entry
    // in the workbook's kept content.
    ASSERT_EQ(read_.workbook.sheets.size(), 2u);
    const KeptContent* book = kept_content_of(read_.workbook.kept_parts);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->sheets.size(), 1u);
    EXPECT_EQ(book->sheets[0].name, "C");
    // The position counts from zero over all sheets of the file, so 1 puts C between A and B. Its
    // sheet id, 2, is kept beside it.
    EXPECT_EQ(book->sheets[0].position, 1u);
    EXPECT_EQ(book->sheets[0].sheet_id, 2u);
    EXPECT_EQ(book->sheets[0].visibility, model::SheetVisibility::Hidden);
}

TEST_F(KeptContentRoundTrip, KeptPartsComeBackByteForByte) {
    // (what, content kept) — names may change, bytes may not.
    const std::pair<std::string, std::string> kept[] = {
        {"printer settings", kPrinter},
        {"control properties", kCtrlProp},
        {"control image", "BUTTON-PNG"},
        {"header picture", "HEADER-PNG"},
        {"chart sheet", kChartSheet},
        {"chart sheet drawing", "<wsDr/>"},
        {"chart", "<chartSpace/>"},
        {"custom XML", "<data>custom</data>"},
        {"custom XML properties", "<props/>"},
        {"connections", "<connections><connection id=\"1\"/></connections>"},
        {"external link", kExternalLink},
    };
    // Looks for the content under any name, since a save may rename a part. This proves that the
    // bytes survived; the later tests prove that the right reference leads to them.
    for (const auto& [what, bytes] : kept) {
        const bool found =
            std::ranges::any_of(out_.parts, [&](const auto& p) { return p.second == bytes; });
        EXPECT_TRUE(found) << what;
    }
    // Parts of the named folders keep their names.
    EXPECT_EQ(out_.part("xl/printerSettings/printerSettings1.bin"), kPrinter);
    EXPECT_EQ(out_.part("customXml/item1.xml"), "<data>custom</data>");
    EXPECT_EQ(out_.part("xl/connections.xml"), "<connections><connection id=\"1\"/></connections>");
    EXPECT_EQ(out_.part("xl/externalLinks/externalLink1.xml"), kExternalLink);
    // The external link's own target is carried as written, never resolved.
    const auto link_target = out_.rel("xl/externalLinks/externalLink1.xml", "rId1");
    // An external target is a location outside the package. It must come back marked external and
    // with the same text, not turned into a part name relative to the link's folder.
    ASSERT_TRUE(link_target);
    EXPECT_TRUE(link_target->external);
    EXPECT_EQ(link_target->target, "file:///C:/other/book.xlsx");
    // What the writer built around the kept content is well-formed.
    for (const auto& [name, text] : out_.parts) {
        // Picks out the parts that the writer composes itself: relationships, the workbook and the
        // worksheets. Most kept parts are carried as raw bytes, and some of the crafted ones are
        // not complete XML on their own.
        if (name.ends_with(".rels") || name == "xl/workbook.xml" ||
            name.starts_with("xl/worksheets/sheet")) {
            EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt) << name;
        }
    }
}

// Each check walks the whole chain: the element in the sheet, its r:id, the relationship with that
// id, the part it targets, and that part's bytes. An id that was renumbered in only one of the two
// places breaks the chain.
TEST_F(KeptContentRoundTrip, WorksheetReferencesFollowTheNewIds) {
    const std::string& sheet = out_.part("xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.empty());
    const std::string ps_id = attr_after(sheet.substr(sheet.find("<pageSetup")), "r:id=\"");
    const auto printer = out_.rel("xl/worksheets/sheet1.xml", ps_id);
    ASSERT_TRUE(printer) << ps_id;
    EXPECT_EQ(out_.part(printer->target), kPrinter);

    // The space after the name matters: without it the search would stop at the controls element
    // that encloses the control.
    const std::string control_id = attr_after(sheet.substr(sheet.find("<control ")), "r:id=\"");
    const auto control = out_.rel("xl/worksheets/sheet1.xml", control_id);
    ASSERT_TRUE(control) << control_id;
    EXPECT_EQ(out_.part(control->target), kCtrlProp);
    // The control's own relationship still reaches its image.
    const auto image = out_.rel(control->target, "rId1");
    // The control's properties still say rId1 in their unchanged bytes, so their relationship must
    // have kept that id while its target follows the image to its new name.
    ASSERT_TRUE(image);
    EXPECT_EQ(out_.part(image->target), "BUTTON-PNG");

    // The trailing space keeps the search from matching legacyDrawingHF, which begins with the
    // same letters.
    const std::string drawing_id =
        attr_after(sheet.substr(sheet.find("<legacyDrawing ")), "r:id=\"");
    const auto drawing = out_.rel("xl/worksheets/sheet1.xml", drawing_id);
    ASSERT_TRUE(drawing);
    // The sheet's note is drawn anew and merged into the kept drawing, in the
    // block after the kept control's.
    const std::string& vml = out_.part(drawing->target);
    // The kept control comes first, straight after the merged head and under its old number 1025.
    // The old note shape, which stood before it in the source, is gone.
    EXPECT_TRUE(vml.starts_with(kMergedVmlHead + kControlShape)) << vml;
    // A newly drawn first note would be 1025, the control's number. Moved up by one block of 1024
    // it becomes 2049, so the two no longer clash.
    EXPECT_NE(vml.find("<v:shape id=\"_x0000_s2049\" type=\"#_x0000_t202\""), std::string::npos);
    // The note is on A1, and the drawing counts rows and columns from zero.
    EXPECT_NE(vml.find("<x:Row>0</x:Row><x:Column>0</x:Column>"), std::string::npos);
    EXPECT_TRUE(vml.ends_with("</xml>"));

    const std::string hf_id = attr_after(sheet.substr(sheet.find("<legacyDrawingHF")), "r:id=\"");
    const auto hf = out_.rel("xl/worksheets/sheet1.xml", hf_id);
    ASSERT_TRUE(hf);
    // The header drawing is a part of its own with no notes in it, so it comes back unmerged: its
    // head still claims block 1 only.
    EXPECT_EQ(out_.part(hf->target), kVmlHead + "</xml>");
    const auto hf_image = out_.rel(hf->target, "rId1");
    ASSERT_TRUE(hf_image);
    EXPECT_EQ(out_.part(hf_image->target), "HEADER-PNG");
    // Element order of the worksheet.
    EXPECT_LT(sheet.find("<pageSetup"), sheet.find("<legacyDrawing "));
    // The worksheet schema fixes the order of these elements, and a strict reader rejects a sheet
    // that breaks it, so elements kept from the source must be slotted in among the ones the
    // writer makes.
    EXPECT_LT(sheet.find("<legacyDrawing "), sheet.find("<legacyDrawingHF"));
    EXPECT_LT(sheet.find("<legacyDrawingHF"), sheet.find("<controls"));
}

// The worksheets are written from the model and the chart sheet from kept content, so the writer
// has to interleave two lists to restore the order A, C, B. Its relationship id is also compared
// with that of A, as text, to show that kept relationships are numbered first.
TEST_F(KeptContentRoundTrip, ChartSheetKeepsItsPlaceAndLinksTheirIds) {
    const std::string& book = out_.part("xl/workbook.xml");
    const std::size_t a = book.find("<sheet name=\"A\"");
    const std::size_t c = book.find("<sheet name=\"C\"");
    const std::size_t b = book.find("<sheet name=\"B\"");
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, c);
    EXPECT_LT(c, b);
    // The foreign attribute of the source is gone, while the two others are written back as they
    // were.
    EXPECT_NE(book.find("<fileVersion appName=\"xl\" lastEdited=\"7\"/>"), std::string::npos);
    const std::string chart_id = attr_after(book.substr(c), "r:id=\"");
    // The search is confined to the text of C's own element, up to its closing mark, so the hidden
    // state of another sheet could not satisfy it.
    EXPECT_NE(book.substr(c, book.find("/>", c) - c).find("state=\"hidden\""), std::string::npos);
    const auto chart = out_.rel("xl/workbook.xml", chart_id);
    ASSERT_TRUE(chart);
    EXPECT_EQ(out_.part(chart->target), kChartSheet);
    // The chart sheet's bytes still name rId1 for its drawing, so that relationship must have come
    // along under the same id.
    const auto chart_drawing = out_.rel(chart->target, "rId1");
    ASSERT_TRUE(chart_drawing);
    EXPECT_EQ(out_.part(chart_drawing->target), "<wsDr/>");
    // Kept workbook relationships take the lowest ids.
    EXPECT_LT(chart_id, attr_after(book.substr(a), "r:id=\""));

    const std::string link_id =
        attr_after(book.substr(book.find("<externalReference ")), "r:id=\"");
    const auto link = out_.rel("xl/workbook.xml", link_id);
    ASSERT_TRUE(link);
    EXPECT_EQ(out_.part(link->target), kExternalLink);
    // The workbook schema places external references after the sheets.
    EXPECT_LT(book.find("</sheets>"), book.find("<externalReferences"));
}

// Reads the saved package as a new source. This guards against changes that build up from save to
// save, such as a note that is kept as a shape and also drawn again.
TEST_F(KeptContentRoundTrip, SavedPackageReadsBackWithTheSameKeptContent) {
    auto again = read_xlsx_package(bytes_);
    ASSERT_TRUE(again) << again.error().display();
    const KeptContent* sheet = kept_content_of(again->workbook.sheet(0).kept_parts);
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> names;
    for (const KeptElement& e : sheet->elements) names.push_back(e.name);
    // The legacyDrawing element is absent from the list because its drawing is held apart in
    // vml_drawing, where the writer can merge notes into it. The other elements are written back
    // as kept text with new ids.
    EXPECT_EQ(names, (std::vector<std::string>{"pageSetup", "legacyDrawingHF", "controls"}));
    ASSERT_TRUE(sheet->vml_drawing);
    const std::string kept_vml(sheet->vml_drawing->bytes());
    // The kept drawing now has the merged head, since that is what the first save wrote, but the
    // note drawn by that save has been taken out again and lives on only as a comment.
    EXPECT_TRUE(kept_vml.starts_with(kMergedVmlHead + kControlShape)) << kept_vml;
    EXPECT_EQ(kept_vml.find("ObjectType=\"Note\""), std::string::npos);
    ASSERT_EQ(again->workbook.sheet(0).comments->size(), 1u);
    EXPECT_EQ(again->workbook.sheet(0).comments->begin()->second.text.view(), "hi");
    const KeptContent* book = kept_content_of(again->workbook.kept_parts);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->sheets.size(), 1u);
    EXPECT_EQ(book->sheets[0].position, 1u);
    // Saving again gives the same package.
    auto second = write_xlsx_package(again->workbook, WorkbookFlavor::Xlsx, "kept.xlsx", {1});
    // The test asks for stability from the second save onwards: it compares the second with the
    // fourth, with a full read and write between, and not with the first save.
    ASSERT_TRUE(second);
    auto third = read_xlsx_package(second->bytes);
    ASSERT_TRUE(third);
    auto fourth = write_xlsx_package(third->workbook, WorkbookFlavor::Xlsx, "kept.xlsx", {1});
    ASSERT_TRUE(fourth);
    EXPECT_EQ(second->bytes, fourth->bytes);
}

// The package without its content types, which a reader keeps nothing of.
std::string without_content_types(const std::string& bytes) {
    // Unpacks the zip and packs it again without that one entry. Should unpacking fail, the test
    // is marked as failed and an empty zip is returned, so the caller's own assertion on reading
    // stops it.
    auto parts = testing::read_all_parts(bytes);
    EXPECT_TRUE(parts) << parts.error();
    std::vector<testing::TestEntry> entries;
    if (parts)
        for (const auto& [name, data] : *parts)
            if (name != "[Content_Types].xml") entries.emplace_back(name, data);
    return testing::build_zip(entries);
}

// Sheets of kinds the model does not hold are skipped on reading, and the save must say so. The
// report has to work without any kept content, so the reader must carry the names of skipped
// sheets independently of the parts it keeps.
TEST(SkippedSheets, MacroAndDialogSheetsAreNamedInTheSavesLeftOutList) {
    const std::string plain = testing::worksheet_xml("");
    // With kept content, and without (no content types: nothing is kept).
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "keeping" : "not keeping");
        testing::PackageParts def;
        // Both macro sheet types, the plain and the international one, are to be reported in the
        // same words. A normal sheet comes first so that the workbook still has something to open.
        def.sheets = {
            {"Data", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
            {"Macro1", plain, "xlMacrosheet"},
            {"Dialog1", "<dialogsheet/>", "dialogsheet"},
            {"Intl", plain, "xlIntlMacrosheet"}};
        const std::string bytes = keeps ? testing::build_package(def)
                                        : without_content_types(testing::build_package(def));
        auto read = read_xlsx_package(bytes);
        ASSERT_TRUE(read) << read.error().display();
        ASSERT_EQ(read->workbook.sheets.size(), 1u);
        auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsm, "book.xlsm");
        ASSERT_TRUE(written) << written.error().display();
        // The whole list is compared, so the order counts as well: the lines follow the order of
        // the sheets in the file.
        EXPECT_EQ(written->left_out,
                  (std::vector<std::string>{
                      "the macro sheet \"Macro1\" was not saved; this version does not keep macro "
                      "sheets",
                      "the dialog sheet \"Dialog1\" was not saved; this version does not keep "
                      "dialog sheets",
                      "the macro sheet \"Intl\" was not saved; this version does not keep macro "
                      "sheets"}));
        // A workbook that never held any says nothing.
        auto plain_written = write_xlsx_package(model::Workbook(), WorkbookFlavor::Xlsm, "b.xlsm");
        // A new workbook saved as the same flavor gives an empty list, so the lines come from what
        // was read and not from the file type.
        ASSERT_TRUE(plain_written);
        EXPECT_TRUE(plain_written->left_out.empty());
    }
}

// The package as built, which keeps its unmodelled parts, and without its
// content types, which keeps none of them.
std::vector<std::pair<std::string, std::string>> keeping_and_not(const testing::PackageParts& def) {
    // Each package is paired with a label for the trace. Running a test over both shows that a
    // loss is reported whether or not the reader kept the parts it concerns.
    const std::string bytes = testing::build_package(def);
    return {{"keeping", bytes}, {"not keeping", without_content_types(bytes)}};
}

TEST(PackageThumbnail, TheSaveSaysItLeavesTheThumbnailOut) {
    testing::PackageParts def;
    def.sheets = {{"Data", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}};
    // The thumbnail hangs on the package itself and not on the workbook, and its type belongs to
    // the package namespace, so the rels helper cannot build this entry.
    def.package_rels =
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships/metadata/thumbnail\" Target=\"docProps/thumbnail.jpeg\"/>";
    def.content_types = "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>";
    def.extra = {{"docProps/thumbnail.jpeg", std::string("\xFF\xD8\xFF\xD9", 4)}};
    for (const auto& [trace, bytes] : keeping_and_not(def)) {
        SCOPED_TRACE(trace);
        auto read = read_xlsx_package(bytes);
        ASSERT_TRUE(read) << read.error().display();
        // The variant without content types must still give its cells, otherwise the report below
        // would say little about a real open and save.
        EXPECT_EQ(read->workbook.sheet(0).cells().get(0, 0)->value.as_number(), 1);
        auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(written) << written.error().display();
        EXPECT_EQ(written->left_out,
                  (std::vector<std::string>{"the file's thumbnail picture was not saved; this "
                                            "version does not keep thumbnails"}));
        auto parts = testing::read_all_parts(written->bytes);
        ASSERT_TRUE(parts) << parts.error();
        // The report must match the file: the thumbnail is named as left out, and its part is
        // indeed absent.
        EXPECT_FALSE(parts->contains("docProps/thumbnail.jpeg"));
    }
}

// Pictures whose images are only linked from outside the file are skipped
// on reading; the save names them, counted over every sheet, among what it
// leaves out.
TEST(LinkedPictures, TheSaveSaysItLeavesLinkedPicturesOut) {
    // The blip has r:link and no r:embed, so the picture's data exists only outside the package
    // and there is nothing to store. The anchor runs from B2 to D6, as columns and rows count from
    // zero.
    const std::string anchor =
        "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1"
        "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0"
        "</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr>"
        "<xdr:cNvPr id='2' name='P'/></xdr:nvPicPr><xdr:blipFill><a:blip r:link='rId3'/>"
        "</xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>";
    // Builds one sheet per entry of the list, each with its own drawing and as many copies of the
    // anchor as the entry says. The copies share rId3, so the number reported must count pictures
    // and not relationships.
    const auto package = [&](const std::vector<int>& pictures) {
        testing::PackageParts def;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            def.sheets.emplace_back("S" + n, testing::worksheet_xml("", "<drawing r:id='rId1'/>"));
            def.extra.emplace_back("xl/worksheets/_rels/sheet" + n + ".xml.rels",
                                   "<Relationships xmlns='" + testing::kPkgRelNs +
                                       "'><Relationship Id='rId1' Type='" + testing::kRelNs +
                                       "/drawing' Target='../drawings/drawing" + n +
                                       ".xml'/></Relationships>");
            std::string drawing =
                "<xdr:wsDr xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/"
                "spreadsheetDrawing' xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/"
                "main' xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships'>";
            for (int k = 0; k < pictures[i]; ++k) drawing += anchor;
            def.extra.emplace_back("xl/drawings/drawing" + n + ".xml", drawing + "</xdr:wsDr>");
            def.extra.emplace_back("xl/drawings/_rels/drawing" + n + ".xml.rels",
                                   "<Relationships xmlns='" + testing::kPkgRelNs +
                                       "'><Relationship Id='rId3' Type='" + testing::kRelNs +
                                       "/image' Target='file:///C:/pictures/a.png' "
                                       "TargetMode='External'/></Relationships>");
        }
        return testing::build_package(def);
    };
    const std::string tail = "; this version does not keep pictures linked from outside the file";
    struct Case {
        std::vector<int> pictures;  // per sheet
        std::string line;
    };
    // The first case checks the singular wording. In the second, 2 pictures on one sheet and 1 on
    // the next must give a single line that says 3, not one line for each sheet.
    const Case cases[] = {
        {{1}, "a linked picture was not saved" + tail},
        {{2, 1}, "3 linked pictures were not saved" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        for (const bool keeps : {true, false}) {
            SCOPED_TRACE(keeps ? "keeping" : "not keeping");
            const std::string bytes =
                keeps ? package(c.pictures) : without_content_types(package(c.pictures));
            auto read = read_xlsx_package(bytes);
            ASSERT_TRUE(read) << read.error().display();
            auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
            ASSERT_TRUE(written) << written.error().display();
            // Asks for exactly one such line and prints the whole list on failure. Other lines
            // would not fail this check.
            EXPECT_EQ(std::count(written->left_out.begin(), written->left_out.end(), c.line), 1)
                << ::testing::PrintToString(written->left_out);
        }
    }
}

// A note box filled with a picture, and buttons, a line and a rectangle
// drawn by a VML drawing that no controls element keeps: the notes and cells
// come back, and the save names each loss once per sheet.
TEST(VmlLosses, NoteBoxPicturesAndVmlOnlyButtonsAreNamedInTheSavesLeftOutList) {
    // A note whose box is filled with an image through o:relid, a relationship of the drawing. The
    // note itself can be rebuilt from the comments part, but the fill exists only here.
    const std::string filled_note =
        "<v:shape id=\"_x0000_s1027\" type=\"#_x0000_t202\"><v:fill o:relid=\"rId1\" "
        "type=\"frame\"/><x:ClientData ObjectType=\"Note\"/></v:shape>";
    const std::string comments =
        "<comments xmlns=\"" + kMainNs +
        "\"><authors><author>a</author></authors><commentList><comment ref=\"A1\" "
        "authorId=\"0\"><text><t>hi</t></text></comment></commentList></comments>";
    testing::PackageParts def;
    def.content_types =
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "vmlDrawing\"/>";
    const std::string legacy = "<legacyDrawing r:id=\"rId1\"/>";
    // Neither sheet has a controls element. That makes the button of the second sheet a loss: in
    // the fixture's package the same shape is kept, because a control there refers to it.
    def.sheets = {
        {"Notes", testing::worksheet_xml("", legacy)},
        {"Buttons", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>5</v></c></row>", legacy)}};
    // The first drawing holds the filled note twice, a line and a rectangle, which gives the two
    // counts of 2 expected below. There is only one comment, so the pictures are counted by shape
    // and not by comment.
    def.extra = {
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels({{"rId1", "vmlDrawing", "../drawings/vmlDrawing1.vml"},
               {"rId2", "comments", "../comments1.xml"}})},
        {"xl/drawings/vmlDrawing1.vml",
         kVmlHead + filled_note + filled_note +
             "<v:line from=\"0,0\" to=\"90pt,40pt\"/><v:rect style=\"width:9pt\"></v:rect>"
             "</xml>"},
        {"xl/drawings/_rels/vmlDrawing1.vml.rels", rels({{"rId1", "image", "../media/fill.png"}})},
        {"xl/media/fill.png", "FILL-PNG"},
        {"xl/comments1.xml", comments},
        {"xl/worksheets/_rels/sheet2.xml.rels",
         rels({{"rId1", "vmlDrawing", "../drawings/vmlDrawing2.vml"}})},
        {"xl/drawings/vmlDrawing2.vml", kVmlHead + kControlShape + "</xml>"},
    };
    auto read = read_xlsx_package(testing::build_package(def));
    ASSERT_TRUE(read) << read.error().display();
    ASSERT_EQ(read->workbook.sheet(0).comments->size(), 1u);
    auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
    ASSERT_TRUE(written) << written.error().display();
    // Losses are told sheet by sheet, one line for each kind with its count. The button gets a
    // line of its own, apart from the other legacy shapes, because its reason is the absent
    // control.
    EXPECT_EQ(written->left_out,
              (std::vector<std::string>{
                  "sheet \"Notes\": 2 note box pictures were not saved; this version does not "
                  "keep pictures in note boxes",
                  "sheet \"Notes\": 2 shapes drawn only in the legacy drawing were not saved; "
                  "this version does not keep legacy drawing shapes",
                  "sheet \"Buttons\": a button drawn only in the legacy drawing was not saved; "
                  "this version does not keep them without their controls"}));
    // What the model does hold must survive the losses: the comment on the first sheet and the
    // value 5 on the second.
    auto again = read_xlsx_package(written->bytes);
    ASSERT_TRUE(again) << again.error().display();
    EXPECT_EQ(again->workbook.sheet(0).comments->size(), 1u);
    EXPECT_EQ(again->workbook.sheet(1).cells().get(0, 0)->value.as_number(), 5);
    // The kept-drawing package keeps its button with its control: no note.
    auto kept = read_xlsx_package(kept_package());
    // The counter-case: with its control present the button is kept, the plain note is drawn anew,
    // and nothing is reported. This keeps the report from naming every legacy drawing.
    ASSERT_TRUE(kept);
    auto kept_written = write_xlsx_package(kept->workbook, WorkbookFlavor::Xlsx, "kept.xlsx");
    ASSERT_TRUE(kept_written);
    EXPECT_TRUE(kept_written->left_out.empty());
}

// What hangs off the workbook's parts and no writer puts back: a signature
// of the VBA project, a picture of the theme and groups of shapes in a
// drawing. The save names each once, whether the package keeps its
// unmodelled parts or not, and the VBA project itself when the file type
// cannot hold it.
TEST(WorkbookLosses, SignatureThemePictureAndShapeGroupsAreNamedInTheSavesLeftOutList) {
    // An anchor that holds an empty group of shapes. It is placed twice in the drawing, so the
    // report has to count 2 groups.
    const std::string group =
        "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1"
        "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0"
        "</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:grpSp>"
        "<xdr:nvGrpSpPr><xdr:cNvPr id='2' name='G'/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>"
        "<xdr:grpSpPr/></xdr:grpSp><xdr:clientData/></xdr:twoCellAnchor>";
    testing::PackageParts def;
    def.sheets = {{"Data", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                                                  "<drawing r:id=\"rId1\"/>")}};
    def.content_types = "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    // The VBA project's relationship type is not in the office namespace that the rels helper
    // uses, so both entries are written out here.
    def.workbook_rels =
        "<Relationship Id=\"rIdT\" Type=\"" + kRelNs +
        "/theme\" Target=\"theme/theme1.xml\"/><Relationship Id=\"rIdV\" "
        "Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
        "Target=\"vbaProject.bin\"/>";
    def.extra = {
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels({{"rId1", "drawing", "../drawings/drawing1.xml"}})},
        {"xl/drawings/drawing1.xml",
         "<xdr:wsDr xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/"
         "spreadsheetDrawing' xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>" +
             group + group + "</xdr:wsDr>"},
        {"xl/theme/theme1.xml",
         "<a:theme xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' name='T'/>"},
        {"xl/theme/_rels/theme1.xml.rels", rels({{"rId1", "image", "../media/image1.png"}})},
        {"xl/media/image1.png", "PNG"},
        {"xl/vbaProject.bin", std::string("\xD0\xCF\x11\xE0", 4)},
        {"xl/_rels/vbaProject.bin.rels",
         "<Relationships xmlns=\"" + kPkgRelNs +
             "\"><Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/"
             "relationships/vbaProjectSignature\" Target=\"vbaProjectSignature.bin\"/>"
             "</Relationships>"},
        {"xl/vbaProjectSignature.bin", "SIGNATURE"},
    };
    // The lines in the order the save gives them. The signature is lost even where the macros are
    // kept, so the line says that they are saved unsigned.
    const std::vector<std::string> expected = {
        "2 groups of shapes were not saved; this version does not keep grouped shapes and "
        "pictures",
        "the pictures of the theme were not saved; this version keeps a theme's colours and "
        "fonts only",
        "the digital signature of the macros was not saved; the macros are saved unsigned",
    };
    const std::string unsaved_project =
        "the macros (VBA project) were not saved; this file type cannot hold them, so save as "
        ".xlsm to keep them";
    for (const auto& [trace, bytes] : keeping_and_not(def)) {
        SCOPED_TRACE(trace);
        auto read = read_xlsx_package(bytes);
        ASSERT_TRUE(read) << read.error().display();
        ASSERT_TRUE(read->workbook.vba_project);
        // The macro-enabled flavor can hold the project, so only the three common losses are
        // listed.
        auto as_xlsm = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsm, "book.xlsm");
        ASSERT_TRUE(as_xlsm) << as_xlsm.error().display();
        EXPECT_EQ(as_xlsm->left_out, expected);
        auto as_xlsx = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(as_xlsx) << as_xlsx.error().display();
        // The plain flavor has to drop the project as well, which adds one line at the end while
        // the other three stay the same. The part itself must then be missing from the package.
        std::vector<std::string> with_project = expected;
        with_project.push_back(unsaved_project);
        EXPECT_EQ(as_xlsx->left_out, with_project);
        auto parts = testing::read_all_parts(as_xlsx->bytes);
        ASSERT_TRUE(parts) << parts.error();
        EXPECT_FALSE(parts->contains("xl/vbaProject.bin"));
    }
}

// One picture anchored at B2, whose blip embeds rIdP and, when `svg`, names
// an SVG image rIdS beside it.
std::string picture_drawing(bool svg) {
    // The SVG, when wanted, sits in an extension inside the blip, beside the embedded fallback.
    // The caller's drawing relationships must define rIdP, and rIdS too when svg is set.
    std::string blip = "<a:blip r:embed='rIdP'";
    if (svg)
        blip +=
            "><a:extLst><a:ext uri='{96DAC541-7B7A-43D3-8B79-37D633B846F1}'><asvg:svgBlip "
            "xmlns:asvg='http://schemas.microsoft.com/office/drawing/2016/SVG/main' "
            "r:embed='rIdS'/></a:ext></a:extLst></a:blip>";
    else
        blip += "/>";
    return "<xdr:wsDr xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/"
           "spreadsheetDrawing' xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
           "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
           "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1"
           "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>"
           "0</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic>"
           "<xdr:nvPicPr><xdr:cNvPr id='2' name='P'/></xdr:nvPicPr><xdr:blipFill>" +
           blip + "</xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>" +
           "</xdr:wsDr>";
}

// What an opened package links to that no writer puts back, one crafted
// package each: the save names it once among what it leaves out, whether
// the package keeps its unmodelled parts or not, and its parts are gone
// from the written package while the cells stay.
TEST(UnkeptParts, EachIsNamedInTheSavesLeftOutList) {
    const std::string office = "http://schemas.microsoft.com/office/";
    const std::string package_rels =
        "http://schemas.openxmlformats.org/package/2006/relationships/";
    const std::string data_row = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    // One unkept kind of content: the package that holds it, the exact line the save must give,
    // and the parts that must be gone afterwards. Sheets may be left empty, in which case the loop
    // fills in a single sheet with one cell.
    struct Case {
        const char* what;
        testing::PackageParts def;
        std::string line;
        std::vector<std::string> gone;  // parts not in the written package
    };
    std::vector<Case> cases;
    // A case whose package (or workbook part) links one part of that type.
    const auto linked = [&](const char* what, bool from_package, const std::string& type,
                            const std::string& part, std::string bytes, std::string line) {
        Case c{what, {}, std::move(line), {part}};
        // A target is relative to the part that links it. From the package root the full name
        // serves; from the workbook, which lies in xl/, those three characters are cut, so
        // xl/cellimages.xml becomes cellimages.xml. Parts linked from the workbook must therefore
        // be given under xl/.
        const std::string target = from_package ? part : part.substr(3);
        (from_package ? c.def.package_rels : c.def.workbook_rels) =
            "<Relationship Id=\"rId9\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
        c.def.extra = {{part, std::move(bytes)}};
        return c;
    };
    cases.push_back(
        linked("sensitivity label", true, office + "2020/02/relationships/classificationlabels",
               "docMetadata/LabelInfo.xml", "<clbl:labelList xmlns:clbl=\"x\"/>",
               "the file's sensitivity label was not saved; this version does not keep sensitivity "
               "labels"));
    cases.push_back(linked("digital signature", true, package_rels + "digital-signature/origin",
                           "_xmlsignatures/origin.sigs", "",
                           "the file's digital signature was not saved; the saved file is "
                           "unsigned"));
    // The signature is a second part reached only through the origin, so it is added to the case
    // just pushed. cases.back() means that case only until the next push, so these lines must stay
    // right behind it.
    cases.back().def.extra.emplace_back(
        "_xmlsignatures/_rels/origin.sigs.rels",
        "<Relationships xmlns=\"" + kPkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
            package_rels + "digital-signature/signature\" Target=\"sig1.xml\"/></Relationships>");
    cases.back().def.extra.emplace_back(
        "_xmlsignatures/sig1.xml", "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>");
    // The linked part and the one behind it must both disappear, since a signature without its
    // origin would be an orphan in the new package.
    cases.back().gone.push_back("_xmlsignatures/sig1.xml");
    cases.push_back(linked("revision history", false, kRelNs + "/revisionHeaders",
                           "xl/revisions/revisionHeaders.xml",
                           "<headers xmlns=\"" + kMainNs + "\"/>",
                           "the shared workbook's revision history was not saved; this version "
                           "does not keep revision history"));
    // The same two-step shape as the signature: the headers part is linked from the workbook, and
    // the log only from the headers.
    cases.back().def.extra.emplace_back("xl/revisions/_rels/revisionHeaders.xml.rels",
                                        rels({{"rId1", "revisionLog", "revisionLog1.xml"}}));
    cases.back().def.extra.emplace_back("xl/revisions/revisionLog1.xml",
                                        "<revisions xmlns=\"" + kMainNs + "\"/>");
    cases.back().gone.push_back("xl/revisions/revisionLog1.xml");
    cases.push_back(linked("cell-images part", false,
                           "http://www.wps.cn/officeDocument/2020/cellImage", "xl/cellimages.xml",
                           "<etc:cellImages xmlns:etc=\"x\"/>",
                           "the pictures in cells of the file's cell-images part were not saved; "
                           "this version keeps pictures in cells only as rich values"));
    {
        // This loss belongs to a sheet, so the line names the sheet and the case brings its own
        // sheet with the element that refers to the part.
        Case c{"sheet custom properties", {}, {}, {"xl/customProperty1.bin"}};
        c.def.sheets = {{"Data", testing::worksheet_xml(data_row,
                                                        "<customProperties><customPr name=\"p\" "
                                                        "r:id=\"rId1\"/></customProperties>")}};
        // The length of 6 is given because the property's bytes contain NULs, and a plain C string
        // would stop after the first letter.
        c.def.extra = {{"xl/worksheets/_rels/sheet1.xml.rels",
                        rels({{"rId1", "customProperty", "../customProperty1.bin"}})},
                       {"xl/customProperty1.bin", std::string("v\0a\0l\0", 6)}};
        c.line =
            "sheet \"Data\": the sheet's custom properties were not saved; this version does not "
            "keep them";
        cases.push_back(std::move(c));
    }
    {
        // The query table is linked from the table, which is linked from the sheet. The
        // connections part is present so that connectionId 1 leads somewhere; it is not listed as
        // gone, because only the link from the table to it is expected to be lost.
        Case c{"query table of a table", {}, {}, {"xl/queryTables/queryTable1.xml"}};
        c.def.sheets = {{"Data", testing::worksheet_xml(
                                     "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>H</t></is>"
                                     "</c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c></row>",
                                     "<tableParts count=\"1\"><tablePart r:id=\"rId1\"/>"
                                     "</tableParts>")}};
        c.def.workbook_rels = "<Relationship Id=\"rIdN\" Type=\"" + kRelNs +
                              "/connections\" Target=\"connections.xml\"/>";
        c.def.extra = {
            {"xl/worksheets/_rels/sheet1.xml.rels",
             rels({{"rId1", "table", "../tables/table1.xml"}})},
            {"xl/tables/table1.xml",
             "<table xmlns=\"" + kMainNs +
                 "\" id=\"1\" name=\"Q\" displayName=\"Q\" ref=\"A1:A2\" tableType=\"queryTable\" "
                 "connectionId=\"1\"><tableColumns count=\"1\"><tableColumn id=\"1\" "
                 "uniqueName=\"1\" name=\"H\" queryTableFieldId=\"1\"/></tableColumns></table>"},
            {"xl/tables/_rels/table1.xml.rels",
             rels({{"rId1", "queryTable", "../queryTables/queryTable1.xml"}})},
            {"xl/queryTables/queryTable1.xml",
             "<queryTable xmlns=\"" + kMainNs + "\" name=\"q\" connectionId=\"1\"/>"},
            {"xl/connections.xml", "<connections xmlns=\"" + kMainNs +
                                       "\"><connection id=\"1\" name=\"c\"/></connections>"}};
        c.line =
            "sheet \"Data\": a table's link to its data connection (its query table) was not "
            "saved; the cells are saved as they are and can no longer be refreshed";
        cases.push_back(std::move(c));
    }
    {
        // This case must stay last: the check after the loop takes cases.back() and changes it
        // into a package without the SVG.
        Case c{"SVG picture beside its PNG", {}, {}, {"xl/media/picture.svg"}};
        c.def.sheets = {{"Data", testing::worksheet_xml(data_row, "<drawing r:id=\"rId1\"/>")}};
        c.def.content_types = "<Default Extension=\"png\" ContentType=\"image/png\"/>";
        // The drawing has to stay the second entry, because the check after the loop replaces it
        // by its index.
        c.def.extra = {{"xl/worksheets/_rels/sheet1.xml.rels",
                        rels({{"rId1", "drawing", "../drawings/drawing1.xml"}})},
                       {"xl/drawings/drawing1.xml", picture_drawing(true)},
                       {"xl/drawings/_rels/drawing1.xml.rels",
                        rels({{"rIdP", "image", "../media/fallback.png"},
                              {"rIdS", "image", "../media/picture.svg"}})},
                       {"xl/media/fallback.png", testing::png(2, 2)},
                       {"xl/media/picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}};
        c.line =
            "the SVG image of a picture was not saved; the picture is saved as its PNG fallback";
        cases.push_back(std::move(c));
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only cases that did not bring a sheet get the default one, so the sheets built above
        // with their elements are left alone.
        if (c.def.sheets.empty()) c.def.sheets = {{"Data", testing::worksheet_xml(data_row)}};
        for (const auto& [trace, bytes] : keeping_and_not(c.def)) {
            SCOPED_TRACE(trace);
            auto read = read_xlsx_package(bytes);
            ASSERT_TRUE(read) << read.error().display();
            auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
            ASSERT_TRUE(written) << written.error().display();
            // The line must appear once and no more, even though some of these contents span
            // several linked parts.
            EXPECT_EQ(std::count(written->left_out.begin(), written->left_out.end(), c.line), 1)
                << ::testing::PrintToString(written->left_out);
            auto parts = testing::read_all_parts(written->bytes);
            ASSERT_TRUE(parts) << parts.error();
            for (const std::string& name : c.gone) EXPECT_FALSE(parts->contains(name)) << name;
            auto again = read_xlsx_package(written->bytes);
            ASSERT_TRUE(again) << again.error().display();
            // A1 holds something in every case, either the value 1 or the table's heading, so its
            // presence shows that the cells outlived the loss.
            EXPECT_NE(again->workbook.sheet(0).cells().get(0, 0), nullptr);
        }
    }
    // The same package without the SVG image says nothing of one.
    testing::PackageParts plain = cases.back().def;
    // Only the drawing changes: the SVG part and its relationship rIdS are still in the package.
    // An empty list therefore shows that the report goes by what the picture names and not by
    // which files lie in the package.
    plain.extra[1].data = picture_drawing(false);
    auto read = read_xlsx_package(testing::build_package(plain));
    ASSERT_TRUE(read) << read.error().display();
    // The picture must really have been read, otherwise an empty list of losses would prove
    // nothing.
    ASSERT_EQ(read->workbook.sheet(0).images->size(), 1u);
    auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
    ASSERT_TRUE(written) << written.error().display();
    EXPECT_TRUE(written->left_out.empty()) << ::testing::PrintToString(written->left_out);
}

// A picture whose media part's name tells nothing of its type is written
// under the type its bytes show: an enhanced or a Windows metafile is no PNG.
TEST(UnkeptParts, AMetafileNamedBinIsWrittenUnderItsOwnType) {
    // The mark " EMF" has to stand at byte 40 of an enhanced metafile: 4 bytes and 36 zeros come
    // before it. The plain Windows metafile below starts with the same byte value 1, so the first
    // byte alone does not tell the two apart.
    std::string emf =
        std::string("\x01\0\0\0", 4) + std::string(36, '\0') + " EMF" + std::string(40, '\0');
    const std::string placeable_wmf = std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0');
    const std::string plain_wmf = std::string("\x01\0\x09\0", 4) + std::string(40, '\0');
    const struct {
        std::string bytes;
        std::string part;
        std::string content_type;
    } cases[] = {
        {emf, "xl/media/image1.emf", "image/x-emf"},
        {placeable_wmf, "xl/media/image1.wmf", "image/x-wmf"},
        {plain_wmf, "xl/media/image1.wmf", "image/x-wmf"},
        {testing::png(2, 2), "xl/media/image1.png", "image/png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        testing::PackageParts def;
        def.sheets = {{"Data", testing::worksheet_xml("", "<drawing r:id=\"rId1\"/>")}};
        // The image is stored as image.bin, so the name gives no clue and the type has to come
        // from the bytes.
        def.extra = {{"xl/worksheets/_rels/sheet1.xml.rels",
                      rels({{"rId1", "drawing", "../drawings/drawing1.xml"}})},
                     {"xl/drawings/drawing1.xml", picture_drawing(false)},
                     {"xl/drawings/_rels/drawing1.xml.rels",
                      rels({{"rIdP", "image", "../media/image.bin"}})},
                     {"xl/media/image.bin", c.bytes}};
        auto read = read_xlsx_package(testing::build_package(def));
        ASSERT_TRUE(read) << read.error().display();
        auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(written) << written.error().display();
        auto parts = testing::read_all_parts(written->bytes);
        ASSERT_TRUE(parts) << parts.error();
        // The part gets a new name whose extension suits the bytes, so image.bin becomes
        // image1.emf, image1.wmf or image1.png.
        ASSERT_TRUE(parts->contains(c.part));
        EXPECT_EQ(parts->at(c.part), c.bytes);
        const std::string extension = c.part.substr(c.part.rfind('.') + 1);
        // A reader learns the type of the part from this table by its extension, so the entry has
        // to agree with the new name. A wrong pairing would present a metafile as some other kind
        // of image.
        EXPECT_NE(parts->at("[Content_Types].xml")
                      .find("<Default Extension=\"" + extension + "\" ContentType=\"" +
                            c.content_type + "\"/>"),
                  std::string::npos)
            << parts->at("[Content_Types].xml");
    }
}

// Calls the writer's steps directly, without a whole save. sheet_kept_state comes first, as it
// adds the kept parts and their relationships to the package and the sheet's list; its result is
// what the later calls draw on.
TEST(KeptSheetContent, NotesMergeIntoTheKeptDrawing) {
    auto read = read_xlsx_package(kept_package());
    ASSERT_TRUE(read);
    PackageParts package(1);
    RelationshipList sheet_rels;
    const SheetKeptState state = sheet_kept_state(read->workbook.sheet(0), sheet_rels, package);
    // A drawing as it would be made for the notes alone. It numbers from 1025 in block 1, just
    // like the kept one, so merging has to resolve the clash.
    const std::string generated =
        kVmlHead +
        "<v:shapetype id=\"_x0000_t202\"><v:path/></v:shapetype>"
        "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"/>"
        "</v:shape></xml>";
    const std::string merged =
        merge_kept_vml(state, generated, "xl/drawings/vmlDrawing1.vml", package);
    // The result has one head that claims both blocks, then the kept control, then the generated
    // shape type and note without their own head. Only the note's id changes, from 1025 to 1025 +
    // 1024 = 2049; its reference to the shape type stays.
    EXPECT_EQ(merged,
              "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap "
              "data=\"1,2\"/></o:shapelayout>" +
                  kControlShape +
                  "<v:shapetype id=\"_x0000_t202\"><v:path/></v:shapetype>"
                  "<v:shape id=\"_x0000_s2049\" type=\"#_x0000_t202\"><x:ClientData "
                  "ObjectType=\"Note\"/></v:shape></xml>");
    // Without kept content the generated drawing is written as it is.
    EXPECT_EQ(merge_kept_vml(SheetKeptState{}, generated, "x.vml", package), generated);
    // An empty state must add nothing to a sheet: no printer settings id and no elements. A sheet
    // without kept content thus goes through the same calls with no special case.
    EXPECT_EQ(kept_page_setup_rel_id(SheetKeptState{}), std::nullopt);
    EXPECT_EQ(kept_sheet_elements_xml(SheetKeptState{}), "");
    // The printer settings relationship was added again under a new id.
    const auto id = kept_page_setup_rel_id(state);
    ASSERT_TRUE(id);
    const auto it =
        std::ranges::find_if(sheet_rels.items, [&](const auto& r) { return r.id == *id; });
    // The id handed to the page setup has to be one that the sheet's list really contains, or the
    // element would point nowhere.
    ASSERT_NE(it, sheet_rels.items.end());
    // The target starts with a slash, so it is resolved from the package root and does not depend
    // on the folder of the sheet.
    EXPECT_EQ(it->target, "/xl/printerSettings/printerSettings1.bin");
}

// Splits an absolute Windows path into its root and its folders, with the dot steps already
// resolved. Anything that does not name a full root gives nothing, as it would depend on the
// current drive or folder.
TEST(KeptSheetContent, AbsolutePathParts) {
    using Parts = std::pair<std::string, std::vector<std::string>>;
    // A single dot is skipped, and the double dot takes b away again, which leaves a and c under
    // the root C:\.
    EXPECT_EQ(absolute_path_parts("C:\\a\\.\\b\\..\\c"), (Parts{"C:\\", {"a", "c"}}));
    // For a network path the server and share together form the root. The first double dot removes
    // x; the second finds nothing left and stops at the root, so only y remains.
    EXPECT_EQ(absolute_path_parts("\\\\server\\share\\x\\..\\..\\y"),
              (Parts{"\\\\server\\share\\", {"y"}}));
    // A leading backslash without a drive is relative to the current drive, so it is not absolute.
    EXPECT_EQ(absolute_path_parts("\\a\\b"), std::nullopt);
    // A drive without a backslash means the current folder of that drive, so this is refused
    // although a drive is named.
    EXPECT_EQ(absolute_path_parts("C:a"), std::nullopt);
    EXPECT_EQ(absolute_path_parts("a\\b"), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
