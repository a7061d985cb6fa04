// Tests of the sheet pass-through: which worksheet content is kept for the
// next save, the notes for what is kept or dropped, and the streamed second
// reading of the worksheet part.
#include "formats/xlsx/passthrough/sheet_passthrough.h"

#include <gtest/gtest.h>

#include "formats/xlsx/passthrough/relationship_kinds.h"
#include "formats/xlsx/passthrough/vml_text.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/zeroing_pages.h"

namespace calvix::xlsx {
namespace {

using testing::build_package;
using testing::kMainNs;
using testing::kPkgRelNs;
using testing::kRelNs;
using testing::PackageParts;

// Each test builds a whole workbook package in memory around one sheet, reads it, and looks at the
// content kept for the next save and at the notes. SheetFixture states what varies: markup after
// the cells, relationships and further parts. read_sheet() turns it into a package, and kept_of()
// finds the kept content in the result. These content types cover the pictures, VML drawings and
// printer settings that the fixtures add.
const std::string kTypes =
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "vmlDrawing\"/>"
    "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "spreadsheetml.printerSettings\"/>";

// Shape type t201 with ObjectType Button is a control, whereas t202 with Note is a cell note. The
// number 1025 is the shapeId that controls() refers to.
const std::string kControlShape =
    "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t201\"><x:ClientData "
    "ObjectType=\"Button\"/></v:shape>";
std::string note_shape(int n) {
    return "<v:shape id=\"_x0000_s" + std::to_string(n) +
           "\" type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"/></v:shape>";
}
// The button stands between two notes, so taking the notes out has to cut on both sides of it and
// leave the rest of the text as it was.
const std::string kVml =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap data=\"1\"/>"
    "</o:shapelayout>" +
    note_shape(1026) + kControlShape + note_shape(1027) + "</xml>";

// Another id makes the control point to a relationship that the sheet does not have.
std::string controls(const std::string& id = "rId3") {
    return "<controls><control shapeId=\"1025\" r:id=\"" + id + "\" name=\"Button 1\"/></controls>";
}

// The kind is just the last segment of the relationship type; read_sheet() puts the namespace
// before it. Targets are relative to the worksheet's folder.
struct SheetFixture {
    std::string body;  // children of the worksheet after sheetData
    std::vector<std::tuple<std::string, std::string, std::string>> rels;  // id, kind, target
    std::vector<testing::TestEntry> parts;
};

// `root_attrs` go on the worksheet element.
XlsxReadResult read_sheet(const SheetFixture& f, const std::string& root_attrs = "") {
    PackageParts def;
    def.content_types = kTypes;
    std::string sheet =
        testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", f.body);
    // Relies on the first '>' of the text being the one that ends the worksheet's start tag.
    sheet.insert(sheet.find('>'), root_attrs);
    def.sheets = {{"S", sheet}};
    std::string rels = "<Relationships xmlns=\"" + kPkgRelNs + "\">";
    for (const auto& [id, kind, target] : f.rels)
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + kRelNs + "/" + kind + "\" Target=\"" +
                target + "\"/>";
    def.extra = f.parts;
    // Written even when the fixture has no relationships. The name must follow that of the
    // package's one sheet, sheet1.xml.
    def.extra.push_back({"xl/worksheets/_rels/sheet1.xml.rels", rels + "</Relationships>"});
    auto r = read_xlsx_package(build_package(def));
    // The function returns a value, so an ASSERT cannot be used in it; throwing ends the test with
    // the reader's message.
    if (!r) throw std::runtime_error(r.error().display());
    return std::move(*r);
}

// Null when nothing is held for the sheet. The pointer owns nothing, so the tests keep the result
// in a local while they use it.
const KeptContent* kept_of(const XlsxReadResult& r) {
    return kept_content_of(r.workbook.sheet(0).kept_parts);
}

// A sheet whose button drawing is not kept holds nothing for the save but
// the sentence naming the lost button.
void expect_only_the_lost_button(const XlsxReadResult& r) {
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->parts.empty() && k->elements.empty() && k->relationships.empty());
    EXPECT_FALSE(k->vml_drawing);
    // Compared as a whole list: exactly this one sentence, nothing more.
    EXPECT_EQ(k->left_out, (std::vector<std::string>{
                               "sheet \"S\": a button drawn only in the legacy drawing was not "
                               "saved; this version does not keep them without their controls"}));
}

// Matches a whole note, not a part of one, so the wording is tested too.
bool has_note(const XlsxReadResult& r, std::string_view text) {
    return std::ranges::find(r.notes, text) != r.notes.end();
}

// Keeps the order of the elements, which the comparisons depend on.
std::vector<std::string> element_names(const KeptContent& k) {
    std::vector<std::string> names;
    for (const KeptElement& e : k.elements) names.push_back(e.name);
    return names;
}

// The base that other tests change by position: the control's relationship comes last so that
// pop_back() removes it, and the VML drawing is parts[0] so that its data or size can be replaced.
SheetFixture controls_sheet() {
    return {"<legacyDrawing r:id=\"rId1\"/>" + controls(),
            {{"rId1", "vmlDrawing", "../drawings/vmlDrawing1.vml"},
             {"rId2", "comments", "../comments1.xml"},
             {"rId3", "ctrlProp", "../ctrlProps/ctrlProp1.xml"}},
            {{"xl/drawings/vmlDrawing1.vml", kVml},
             {"xl/comments1.xml", "<comments xmlns=\"" + kMainNs + "\"/>"},
             {"xl/ctrlProps/ctrlProp1.xml", "<formControlPr objectType=\"Button\"/>"}}};
}

TEST(SheetPassthrough, ControlsKeepTheirDrawingWithoutNoteShapes) {
    const XlsxReadResult r = read_sheet(controls_sheet());
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(element_names(*k), (std::vector<std::string>{"controls"}));
    // An element copied out of the worksheet loses the root's declarations, so xmlns:r is written
    // into its own start tag. The rest must be the source text unchanged.
    EXPECT_EQ(k->elements[0].xml, "<controls xmlns:r=\"" + kRelNs + "\">" +
                                      controls().substr(std::string("<controls>").size()));
    ASSERT_TRUE(k->vml_drawing);
    EXPECT_EQ(k->vml_drawing->name, "xl/drawings/vmlDrawing1.vml");
    // Both note shapes are gone, while the layout before them and the button's shape are byte for
    // byte the same.
    EXPECT_EQ(k->vml_drawing->bytes(),
              "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap "
              "data=\"1\"/></o:shapelayout>" +
                  kControlShape + "</xml>");
    // The comments part is not among the kept parts, nor are rId1 and rId2 among the kept
    // relationships; the control needs just its own.
    ASSERT_EQ(k->parts.size(), 1u);
    EXPECT_EQ(k->parts[0].name, "xl/ctrlProps/ctrlProp1.xml");
    ASSERT_EQ(k->relationships.size(), 1u);
    EXPECT_EQ(k->relationships[0].id, "rId3");
    EXPECT_TRUE(has_note(r,
                         "sheet \"S\": embedded objects and form controls are not shown; they "
                         "are kept for saving"));
}

TEST(SheetPassthrough, NotesOnlySheetIsNotScanned) {
    // Without the controls element and its relationship the drawing has nothing to serve, although
    // the button's shape is still in it.
    SheetFixture f = controls_sheet();
    f.body = "<legacyDrawing r:id=\"rId1\"/>";
    f.rels.pop_back();
    const XlsxReadResult r = read_sheet(f);
    expect_only_the_lost_button(r);
    EXPECT_TRUE(std::ranges::none_of(r.notes, [](const std::string& n) {
        return n.find("kept") != std::string::npos || n.find("dropped") != std::string::npos;
    }));
}

TEST(SheetPassthrough, BackgroundPictureNeedsNoDrawing) {
    const XlsxReadResult r = read_sheet({"<picture r:id=\"rId1\"/>",
                                         {{"rId1", "image", "../media/bg.png"}},
                                         {{"xl/media/bg.png", "PNG"}}});
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(element_names(*k), (std::vector<std::string>{"picture"}));
    // An element without content gets the namespace too and stays self-closing.
    EXPECT_EQ(k->elements[0].xml, "<picture xmlns:r=\"" + kRelNs + "\" r:id=\"rId1\"/>");
    EXPECT_FALSE(k->vml_drawing);
    ASSERT_EQ(k->parts.size(), 1u);
    EXPECT_EQ(k->parts[0].bytes(), "PNG");
}

TEST(SheetPassthrough, DroppedControlsAndTheirReasons) {
    // kept lists the element names that must survive; an empty list means that neither an element
    // nor a drawing is kept.
    struct Case {
        const char* what;
        SheetFixture fixture;
        std::string note;
        std::vector<std::string> kept;
    };
    SheetFixture no_drawing = controls_sheet();
    // The relationship to the drawing still exists, but no legacyDrawing element names it, so the
    // sheet counts as having none. The picture does not depend on a drawing and stays.
    no_drawing.body = controls() + "<picture r:id=\"rId4\"/>";
    no_drawing.rels.emplace_back("rId4", "image", "../media/bg.png");
    no_drawing.parts.push_back({"xl/media/bg.png", "PNG"});
    SheetFixture missing_rel = controls_sheet();
    missing_rel.body = "<legacyDrawing r:id=\"rId1\"/>" + controls("rId9");
    // a=1 has no quotes, which XML does not allow; the relationship itself is good, so the markup
    // is the one reason to drop the controls.
    SheetFixture damaged = controls_sheet();
    damaged.body =
        "<legacyDrawing r:id=\"rId1\"/><controls><control r:id=\"rId3\" a=1/></controls>";
    SheetFixture big_drawing = controls_sheet();
    // The stated size alone is one byte over the limit; the data stays small.
    big_drawing.parts[0].declared_size = kMaxKeptVmlBytes + 1;
    SheetFixture not_utf8 = controls_sheet();
    // The byte FF cannot occur in UTF-8.
    not_utf8.parts[0].data = "<xml>\xff</xml>";
    Case cases[] = {
        {"no drawing",
         no_drawing,
         "sheet \"S\": controls and embedded objects were dropped: the sheet has no VML drawing",
         {"picture"}},
        {"missing relationship",
         missing_rel,
         "sheet \"S\": controls were dropped: it refers to a missing relationship",
         {}},
        {"damaged", damaged, "sheet \"S\": controls were dropped: its XML is damaged", {}},
        {"drawing over 16 MiB",
         big_drawing,
         "sheet \"S\": controls and embedded objects were dropped: it is too large",
         {}},
        {"not utf-8",
         not_utf8,
         "sheet \"S\": controls and embedded objects were dropped: the VML drawing is not UTF-8",
         {}},
    };
    for (const Case& c : cases) {
        const XlsxReadResult r = read_sheet(c.fixture);
        EXPECT_TRUE(has_note(r, c.note)) << c.what;
        const KeptContent* k = kept_of(r);
        if (c.kept.empty()) {
            // The kept content may exist all the same, for instance to hold a sentence about
            // something left out, so null is not required.
            EXPECT_TRUE(k == nullptr || (k->elements.empty() && !k->vml_drawing)) << c.what;
        } else {
            ASSERT_NE(k, nullptr) << c.what;
            EXPECT_EQ(element_names(*k), c.kept) << c.what;
        }
    }
}

TEST(SheetPassthrough, AlternateContentAndFirstOfAName) {
    SheetFixture f = controls_sheet();
    const std::string alternate = "<mc:AlternateContent><mc:Choice Requires=\"x14\">" + controls() +
                                  "</mc:Choice><mc:Fallback/></mc:AlternateContent>";
    const std::string drawing_choice =
        "<mc:AlternateContent><mc:Choice Requires=\"x14\"><drawing r:id=\"rId3\"/></mc:Choice>"
        "</mc:AlternateContent>";
    // Three candidates in order: a wrapped drawing that is not kept, the wrapped controls, and
    // plain controls with a missing relationship. The first controls win, so the bad rId9 does no
    // harm.
    f.body = "<legacyDrawing r:id=\"rId1\"/>" + drawing_choice + alternate + controls("rId9");
    const XlsxReadResult r =
        read_sheet(f, " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"");
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(element_names(*k), (std::vector<std::string>{"controls"}));
    // The wrapper is kept with its content, and it needs both prefixes declared: r for the control
    // and mc for itself.
    EXPECT_EQ(k->elements[0].xml,
              "<mc:AlternateContent xmlns:r=\"" + kRelNs +
                  "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" +
                  alternate.substr(std::string("<mc:AlternateContent>").size()));
}

TEST(SheetPassthrough, PrinterSettingsAndHeaderPictures) {
    SheetFixture f{
        "<pageSetup r:id=\"rId1\"/><legacyDrawingHF r:id=\"rId2\"/>",
        {{"rId1", "printerSettings", "../printerSettings/printerSettings1.bin"},
         {"rId2", "vmlDrawing", "../drawings/vmlDrawing2.vml"}},
        {{"xl/printerSettings/printerSettings1.bin", std::string("\0\1printer", 9)},
         {"xl/drawings/vmlDrawing2.vml", "<xml/>"},
         {"xl/drawings/_rels/vmlDrawing2.vml.rels",
          "<Relationships xmlns=\"" + kPkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + kRelNs +
              "/image\" Target=\"../media/hf.png\"/></Relationships>"},
         {"xl/media/hf.png", "HF"}}};
    const XlsxReadResult r = read_sheet(f);
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(element_names(*k), (std::vector<std::string>{"pageSetup", "legacyDrawingHF"}));
    // For pageSetup the kept text is the relationship id alone, not markup as for the other
    // elements.
    EXPECT_EQ(k->elements[0].xml, "rId1");
    EXPECT_EQ(k->elements[1].xml, "<legacyDrawingHF xmlns:r=\"" + kRelNs + "\" r:id=\"rId2\"/>");
    // The settings, the header drawing and the picture, which is reached through the drawing's own
    // relationships.
    ASSERT_EQ(k->parts.size(), 3u);
    EXPECT_EQ(k->parts[0].bytes(), std::string("\0\1printer", 9));
    EXPECT_EQ(k->parts[2].name, "xl/media/hf.png");
    EXPECT_TRUE(has_note(r,
                         "sheet \"S\": pictures in the header and footer are not shown; they are "
                         "kept for saving"));
    // The same drawing for the sheet and its header is not a header drawing.
    f.body =
        "<pageSetup r:id=\"rId1\"/><legacyDrawing r:id=\"rId2\"/><legacyDrawingHF r:id=\"rId2\"/>";
    const XlsxReadResult same = read_sheet(f);
    ASSERT_NE(kept_of(same), nullptr);
    EXPECT_EQ(element_names(*kept_of(same)), (std::vector<std::string>{"pageSetup"}));
}

// A worksheet with printer settings is read twice, its cells and then what
// is kept of it: a reading that hands back the pages of what it has read
// reads them in again for the second time, and the sheet opens whole.
TEST(SheetPassthrough, ASheetReadTwiceHasItsBytesReadInAgain) {
    std::string rows;
    // A fixed, nonzero start: the shifts below would turn zero into zero for good, and every
    // letter into 'a'.
    std::uint64_t x = 88172645463325252ULL;
    std::uint32_t r = 0;
    // Texts of random letters, which pack to more than half their size.
    while (rows.size() < 12 * (std::size_t{1} << 20)) {
        ++r;
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < 4; ++c) {
            rows += "<c t=\"inlineStr\"><is><t>";
            for (int i = 0; i < 96; ++i) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                rows += static_cast<char>('a' + x % 26);
            }
            rows += "</t></is></c>";
        }
        rows += "</row>";
    }
    PackageParts def;
    def.content_types = kTypes;
    def.sheets = {{"S", testing::worksheet_xml(rows, "<pageSetup r:id=\"rId1\"/>")}};
    def.extra = {
        {"xl/printerSettings/printerSettings1.bin", std::string("\0\1printer", 9)},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         "<Relationships xmlns=\"" + kPkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + kRelNs +
             "/printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/>"
             "</Relationships>"}};
    std::string bytes = build_package(def);
    // pages works on the bytes of the package and limits holds just a pointer to it, so both must
    // live until the reading is over.
    testing::ZeroingPages pages(bytes);
    PackageLimits limits;
    limits.pages = &pages;
    auto read = read_xlsx_package(bytes, limits);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    // Shows that pages really were given back between the readings. Letters make up about 72% of
    // the 12 MiB and carry some 4.7 bits each, so they take about 5 MiB packed, which is above the
    // 4 MiB asked for.
    EXPECT_GT(pages.released, std::size_t{4} << 20);
    const model::Sheet& sheet = read->workbook.sheet(0);
    // Four cells for each row written: nothing was lost in the first reading.
    EXPECT_EQ(sheet.cells().len(), std::uint64_t{r} * 4);
    const KeptContent* k = kept_of(*read);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(element_names(*k), (std::vector<std::string>{"pageSetup"}));
    EXPECT_EQ(k->parts[0].bytes(), std::string("\0\1printer", 9));
}

TEST(SheetPassthrough, ElementSpanningManyPiecesIsKeptWhole) {
    // The part inflates piece by piece; the element is gathered across them.
    SheetFixture f = controls_sheet();
    // Half the size limit, so the element is long enough to cross pieces but still allowed.
    const std::string long_control = "<controls><control r:id=\"rId3\" name=\"" +
                                     std::string(kMaxKeptElementBytes / 2, 'y') +
                                     "\"/><!-- a comment --></controls>";
    f.body = "<legacyDrawing r:id=\"rId1\"/>" + long_control;
    const XlsxReadResult r = read_sheet(f);
    const KeptContent* k = kept_of(r);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(element_names(*k), (std::vector<std::string>{"controls"}));
    // Cut before the '>' of the start tag, so that the namespace fits in between. The XML comment
    // inside the element is part of what must be kept.
    EXPECT_EQ(k->elements[0].xml, "<controls xmlns:r=\"" + kRelNs + "\"" +
                                      long_control.substr(std::string("<controls").size()));
}

TEST(SheetPassthrough, OversizedElementIsPassedOverSilently) {
    SheetFixture f = controls_sheet();
    std::string big = "<controls><control r:id=\"rId3\" name=\"";
    // The name alone fills the limit, and the markup around it takes the element over.
    big += std::string(kMaxKeptElementBytes, 'x');
    big += "\"/></controls>";
    f.body = "<legacyDrawing r:id=\"rId1\"/>" + big;
    const XlsxReadResult r = read_sheet(f);
    expect_only_the_lost_button(r);
    // An element over the limit leaves no note of being dropped, unlike a VML drawing over its own
    // limit.
    EXPECT_TRUE(std::ranges::none_of(
        r.notes, [](const std::string& n) { return n.find("dropped") != std::string::npos; }));
}

TEST(SheetPassthrough, DamagedWorksheetIsNotedAndKeepsTheRest) {
    SheetFixture f = controls_sheet();
    // The controls are well formed and come first; the crossed tags after them make the second
    // reading fail once the controls have been met.
    f.body = "<legacyDrawing r:id=\"rId1\"/>" + controls() + "<a><b></a></b>";
    const XlsxReadResult r = read_sheet(f);
    EXPECT_TRUE(has_note(
        r, "sheet \"S\": controls and embedded objects could not be read and were dropped"));
    // What was gathered before the damage is not kept, while the drawing, a part of its own, is
    // still searched for lost buttons.
    expect_only_the_lost_button(r);
}

}  // namespace
}  // namespace calvix::xlsx
