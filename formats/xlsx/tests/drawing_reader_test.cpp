// formats/xlsx/tests/drawing_reader_test.cpp — drawing parts read from small packages:
// the notes of skipped objects with their object numbers, shape kinds and
// text, linked and missing pictures, chart frames, and ids counted across
// sheets. A drawing read with its anchors scanned ahead in slices side by
// side gives what the streamed read gives: the same pictures, shapes,
// charts, notes, ids and errors, wherever the slices are cut, for anchors
// the scanner takes and for those it leaves to the tree (comments, CDATA,
// references in attributes, line ends, anchors nested in other elements,
// parts that end in an XML fault).
#include "formats/xlsx/drawing/drawing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/shared/relationships.h"
#include "formats/xlsx/drawing/anchor_prescan.h"
#include "formats/xlsx/drawing/relationships_by_id.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/tests/package_builder.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {
namespace {

// Declared once on the root element that read_drawings writes, so the XML pieces built by the
// helpers can use these prefixes without declaring them.
const std::string kDrawingNs =
    "xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing' "
    "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
    "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
    "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006' "
    "xmlns:c='http://schemas.openxmlformats.org/drawingml/2006/chart' "
    "xmlns:cx='http://schemas.microsoft.com/office/drawing/2014/chartex'";

// Places the content from column 1, row 1 to column 3, row 5 with no offsets, so it spans two
// columns and four rows. Tests below rely on this for the anchor's cell and size.
std::string in_anchor(const std::string& content) {
    return "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>"
           "1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:"
           "colOff>0</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>" +
           content + "<xdr:clientData/></xdr:twoCellAnchor>";
}

// An external relationship differs only in its TargetMode attribute. The values are pasted into
// single-quoted attributes, so they must not hold a single quote.
std::string drawing_rel(const std::string& id, const std::string& kind, const std::string& target,
                        bool external = false) {
    return "<Relationship Id='" + id + "' Type='" + testing::kRelNs + "/" + kind + "' Target='" +
           target + "'" + (external ? " TargetMode='External'" : "") + "/>";
}

std::string drawing_rels(const std::string& items) {
    return "<Relationships xmlns='" + testing::kPkgRelNs + "'>" + items + "</Relationships>";
}

std::string pic_xml(const std::string& embed, const std::string& alt = "") {
    return "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id='2' name='P' descr='" + alt +
           "'/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed='" + embed +
           "'/></xdr:blipFill><xdr:spPr/></xdr:pic>";
}

// The nv text follows the element name directly, so it has to begin with a space, as in "
// txBox='1'". The ln text goes inside spPr after the geometry, and the body after spPr.
std::string shape_xml(const std::string& geometry, const std::string& ln = "",
                      const std::string& body = "", const std::string& nv = "") {
    return "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id='3' name='S'/><xdr:cNvSpPr" + nv +
           "/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst='" + geometry + "'/>" + ln + "</xdr:spPr>" +
           body + "</xdr:sp>";
}

// One sheet per drawing, each drawing with its own relationships.
struct Sheets {
    std::vector<std::pair<std::string, std::string>> drawings;  // (drawing xml, drawing rels)
    std::vector<testing::TestEntry> extra;
};

// Builds a package in which sheet i leads to drawing i through its own rels, then reads it through
// the public entry point, so the tests see what a whole workbook read gives. Part names count from
// 1 while the sheets of the result are indexed from 0.
XlsxReadResult read_drawings(const Sheets& def) {
    testing::PackageParts parts;
    for (std::size_t i = 0; i < def.drawings.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The rId1 named here must be the Id of the drawing relationship added just below, or the
        // sheet would lead to no drawing.
        parts.sheets.emplace_back("S" + n, testing::worksheet_xml("", "<drawing r:id='rId1'/>"));
        parts.extra.emplace_back(
            "xl/worksheets/_rels/sheet" + n + ".xml.rels",
            drawing_rels(drawing_rel("rId1", "drawing", "../drawings/drawing" + n + ".xml")));
        parts.extra.emplace_back(
            "xl/drawings/drawing" + n + ".xml",
            "<xdr:wsDr " + kDrawingNs + ">" + def.drawings[i].first + "</xdr:wsDr>");
        // A drawing without relationships gets no rels part at all, so that case is read as well.
        if (!def.drawings[i].second.empty()) {
            parts.extra.emplace_back("xl/drawings/_rels/drawing" + n + ".xml.rels",
                                     drawing_rels(def.drawings[i].second));
        }
    }
    for (const testing::TestEntry& e : def.extra) parts.extra.push_back(e);
    auto result = read_xlsx_package(testing::build_package(parts));
    // An EXPECT is used because an ASSERT cannot stand in a function that returns a value; a
    // failed read reports its error text and gives back an empty result.
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().display());
    return result ? std::move(*result) : XlsxReadResult{};
}

// Compares whole notes, so a test must spell out the full text with the part name and object
// number.
bool has_note(const XlsxReadResult& r, const std::string& note) {
    return std::find(r.notes.begin(), r.notes.end(), note) != r.notes.end();
}

// Object numbers count the children of the root from 1, and the unknown xdr:other takes number 1
// although it yields no note that is checked here. That is why the group shape is object 2 and the
// last chart object 6.
TEST(DrawingReader, SkippedObjectsAreNotedWithTheirObjectNumbers) {
    const std::string frame_of = "<xdr:graphicFrame><a:graphic><a:graphicData uri='";
    const XlsxReadResult r = read_drawings(Sheets{
        {{"<xdr:other/>" + in_anchor("<xdr:grpSp/>") +
              in_anchor(frame_of +
                        "http://schemas.microsoft.com/office/drawing/2014/chartex'/></a:graphic>"
                        "</xdr:graphicFrame>") +
              in_anchor(frame_of +
                        "http://schemas.openxmlformats.org/drawingml/2006/diagram'/></a:graphic>"
                        "</xdr:graphicFrame>") +
              in_anchor(frame_of +
                        "http://schemas.openxmlformats.org/drawingml/2006/chart'><c:chart "
                        "r:id='rId9'/></a:graphicData></a:graphic></xdr:graphicFrame>") +
              in_anchor(frame_of +
                        "http://schemas.openxmlformats.org/drawingml/2006/chart'><c:chart "
                        "r:id='rId2'/></a:graphicData></a:graphic></xdr:graphicFrame>") +
              in_anchor(pic_xml("rId3")) + in_anchor(pic_xml("rId4")),
          drawing_rel("rId2", "chart", "../charts/chart9.xml") +
              drawing_rel("rId3", "image", "https://example.com/a.png", true) +
              drawing_rel("rId4", "image", "../media/image9.png")}}});
    const std::string part = "xl/drawings/drawing1.xml";
    EXPECT_TRUE(
        has_note(r, "grouped shapes are not supported and were skipped (" + part + ", object 2)"));
    EXPECT_TRUE(has_note(r,
                         "a histogram, waterfall, treemap\u2026 chart without its chart part "
                         "was skipped (" +
                             part + ", object 3)"));
    EXPECT_TRUE(has_note(
        r, "an embedded object (SmartArt, OLE\u2026) was skipped (" + part + ", object 4)"));
    // Two ways to lose a chart are told apart: rId9 is not in the rels at all, while rId2 names
    // chart9.xml, which the package lacks. The second also brings a note about the missing part.
    EXPECT_TRUE(has_note(r, "a chart without its chart part was skipped (" + part + ", object 5)"));
    EXPECT_TRUE(has_note(r, "missing part xl/charts/chart9.xml"));
    EXPECT_TRUE(has_note(r,
                         "chart xl/charts/chart9.xml is missing from the package and was "
                         "skipped (" +
                             part + ", object 6)"));
    // The notes on pictures carry neither a part name nor an object number, unlike those above.
    EXPECT_TRUE(has_note(r, "a linked (not embedded) picture was skipped"));
    EXPECT_TRUE(has_note(r, "missing picture xl/media/image9.png"));
    const model::Sheet& sheet = r.workbook.sheet(0);
    EXPECT_TRUE(sheet.images->empty());
    EXPECT_TRUE(sheet.charts->empty());
}

// A picture that only links its image (no embed at all) is as lost as one
// whose embed names an external image: both are noted; a picture naming no
// image either way is passed over.
TEST(DrawingReader, LinkOnlyPicturesAreNotedAsSkipped) {
    const std::string blip_only =
        "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id='2' name='P'/></xdr:nvPicPr>"
        "<xdr:blipFill><a:blip {}/></xdr:blipFill><xdr:spPr/></xdr:pic>";
    struct Case {
        std::string blip_attrs;
        bool noted;
    };
    // The external relationship rId3 is present in both cases, so the second shows that the note
    // comes from the picture's use of the link and not from the relationship merely being there.
    for (const Case& c : {Case{"r:link='rId3'", true}, Case{"", false}}) {
        SCOPED_TRACE(c.blip_attrs);
        std::string pic = blip_only;
        // Two characters are replaced, the braces themselves; an empty replacement leaves a blip
        // with no attributes.
        pic.replace(pic.find("{}"), 2, c.blip_attrs);
        const XlsxReadResult r = read_drawings(Sheets{
            {{in_anchor(pic), drawing_rel("rId3", "image", "file:///C:/pictures/a.png", true)}}});
        EXPECT_EQ(has_note(r, "a linked (not embedded) picture was skipped"), c.noted);
        EXPECT_TRUE(r.workbook.sheet(0).images->empty());
    }
}

TEST(DrawingReader, ShapeKindsTextAndRunFormat) {
    // The two lines differ only in the tailEnd of type none. With it the result is a plain Line in
    // spite of the triangle at the head; with the head's triangle alone it is an Arrow.
    const std::string tail_none =
        "<a:ln><a:tailEnd type='none'/><a:headEnd type='triangle'/></a:ln>";
    const std::string head_only = "<a:ln><a:headEnd type='triangle'/></a:ln>";
    // Holds the odd values of a text body: a font size of 0, a typeface that is a theme reference
    // and not a font name, and an empty paragraph between two filled ones.
    const std::string body =
        "<xdr:txBody><a:bodyPr anchor='ctr'/><a:p><a:pPr algn='r' rtl='1'/><a:r><a:rPr sz='0' "
        "b='1'><a:latin typeface='+mn-lt'/></a:rPr><a:t>a</a:t></a:r></a:p><a:p/><a:p><a:r><a:t>"
        "b</a:t></a:r></a:p></xdr:txBody>";
    const XlsxReadResult r = read_drawings(
        Sheets{{{in_anchor(shape_xml("line", tail_none)) + in_anchor(shape_xml("line", head_only)) +
                     in_anchor(shape_xml("ellipse", "", body, " txBox='1'")) +
                     in_anchor(shape_xml("roundRect", "<a:ln><a:noFill/></a:ln>")) +
                     in_anchor(shape_xml("star5")) + in_anchor("<xdr:sp/>"),
                 ""}}});
    const auto& shapes = *r.workbook.sheet(0).shapes;
    // Six anchors give five shapes, since the bare xdr:sp at the end yields none.
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[0].kind, model::ShapeKind::Line);
    EXPECT_EQ(shapes[1].kind, model::ShapeKind::Arrow);
    // The txBox flag wins over the ellipse geometry.
    EXPECT_EQ(shapes[2].kind, model::ShapeKind::TextBox);
    // The empty paragraph keeps its place, which gives two line breaks in a row.
    EXPECT_EQ(shapes[2].text.view(), "a\n\nb");
    ASSERT_TRUE(shapes[2].format);
    // The size of 0 is raised to the smallest one accepted, 1 point.
    EXPECT_EQ(shapes[2].format->font_size, 1.0f);
    EXPECT_TRUE(shapes[2].format->bold);
    // A typeface starting with + stands for a theme font, so no font name is set.
    EXPECT_EQ(shapes[2].format->font, std::nullopt);
    EXPECT_EQ(shapes[2].format->align, model::ShapeTextAlign::Right);
    EXPECT_EQ(shapes[2].format->anchor, model::ShapeTextAnchor::Middle);
    EXPECT_TRUE(shapes[2].format->rtl);
    EXPECT_EQ(shapes[3].kind, model::ShapeKind::RoundedRectangle);
    ASSERT_TRUE(shapes[3].format);
    EXPECT_TRUE(shapes[3].format->no_line);
    // A geometry without a kind of its own, here star5, is kept as a plain rectangle and not
    // dropped.
    EXPECT_EQ(shapes[4].kind, model::ShapeKind::Rectangle);
    // Two columns of 64 pixels and four rows of 20 give 128 by 80, from the span that in_anchor
    // sets.
    EXPECT_EQ(shapes[4].anchor.width, 128.0f);
    EXPECT_EQ(shapes[4].anchor.height, 80.0f);
}

TEST(DrawingReader, IdsRunAcrossSheetsAndPicturesShareTheirMedia) {
    const std::string media = testing::png(4, 4);
    // A shape stands between two pictures so that the ids show whether the count follows document
    // order across kinds, and not pictures first and shapes after.
    const std::string two_pictures = in_anchor(pic_xml("rId1", "first")) +
                                     in_anchor(shape_xml("rect")) + in_anchor(pic_xml("rId1"));
    const XlsxReadResult r =
        read_drawings(Sheets{{{two_pictures, drawing_rel("rId1", "image", "../media/p.png")},
                              {two_pictures, drawing_rel("rId1", "image", "../media/p.png")}},
                             {testing::TestEntry("xl/media/p.png", media)}});
    std::vector<std::uint32_t> ids;
    for (std::size_t s = 0; s < 2; ++s) {
        const model::Sheet& sheet = r.workbook.sheet(s);
        ASSERT_EQ(sheet.images->size(), 2u);
        ASSERT_EQ(sheet.shapes->size(), 1u);
        ids.push_back((*sheet.images)[0].id);
        ids.push_back((*sheet.shapes)[0].id);
        ids.push_back((*sheet.images)[1].id);
        // Compares with the first picture of the first sheet on both rounds, so the second sheet
        // must share the same media data too and not hold an equal copy.
        EXPECT_TRUE((*sheet.images)[1].data.same(r.workbook.sheet(0).images->front().data));
        EXPECT_EQ((*sheet.images)[0].alt, "first");
        EXPECT_EQ((*sheet.images)[0].mime, "image/png");
    }
    // Each sheet adds picture, shape, picture, so the first takes 1 to 3 and the second goes on
    // with 4 to 6.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.workbook.sheet(0).images->front().data.size(), media.size());
}

TEST(DrawingReader, AlternateContentChoosesItsFrameOrItsFallback) {
    const std::string chart_part =
        "<c:chartSpace xmlns:c='http://schemas.openxmlformats.org/drawingml/2006/chart'><c:chart>"
        "<c:plotArea><c:pieChart><c:ser><c:val><c:numRef><c:f>S1!$A$1:$A$3</c:f></c:numRef>"
        "</c:val></c:ser></c:pieChart></c:plotArea></c:chart></c:chartSpace>";
    // Here the choice holds a graphic frame, so it is used and the rectangle of the fallback is
    // ignored, even though its chartEx part is an empty chart space that gives no chart.
    const std::string choice_frame =
        "<mc:AlternateContent><mc:Choice "
        "Requires='cx1'><xdr:graphicFrame><a:graphic><a:graphicData "
        "uri='http://schemas.microsoft.com/office/drawing/2014/chartex'><cx:chart r:id='rId1'/>"
        "</a:graphicData></a:graphic></xdr:graphicFrame></mc:Choice><mc:Fallback>" +
        shape_xml("rect") + "</mc:Fallback></mc:AlternateContent>";
    // The reverse case: the choice has a shape but no frame, so the frame in the fallback is taken
    // and the ellipse is ignored.
    const std::string choice_without_frame =
        "<mc:AlternateContent><mc:Choice Requires='x'>" + shape_xml("ellipse") +
        "</mc:Choice><mc:Fallback><xdr:graphicFrame><a:graphic><a:graphicData "
        "uri='http://schemas.openxmlformats.org/drawingml/2006/chart'><c:chart r:id='rId2'/>"
        "</a:graphicData></a:graphic></xdr:graphicFrame></mc:Fallback></mc:AlternateContent>";
    const XlsxReadResult r = read_drawings(Sheets{
        {{in_anchor(choice_frame) + in_anchor(choice_without_frame),
          "<Relationship Id='rId1' Type='http://schemas.microsoft.com/office/2014/relationships/"
          "chartEx' Target='../charts/chartEx1.xml'/>" +
              drawing_rel("rId2", "chart", "../charts/chart1.xml")}},
        {testing::TestEntry("xl/charts/chartEx1.xml", "<cx:chartSpace xmlns:cx='x'/>"),
         testing::TestEntry("xl/charts/chart1.xml", chart_part)}});
    const model::Sheet& sheet = r.workbook.sheet(0);
    EXPECT_TRUE(sheet.shapes->empty());  // neither the fallback nor the choice's shape
    // The one chart comes from the second anchor's fallback, as its pie kind and its series range
    // show.
    ASSERT_EQ(sheet.charts->size(), 1u);
    EXPECT_EQ(sheet.charts->front().kind, model::ChartKind::Pie);
    EXPECT_EQ(sheet.charts->front().series.front().values, "S1!$A$1:$A$3");
    EXPECT_EQ(sheet.charts->front().anchor.cell, (CellRef{1, 1}));
}

// Relationships sharing an Id: a picture takes the first internal one, in
// document order, wherever the Ids sort among the others.
TEST(DrawingReader, APictureTakesTheFirstInternalRelationshipOfItsId) {
    const std::string media = testing::png(4, 4);
    // The first rId9 is external and must be passed over, and the third rId9 must not replace the
    // second. The rId2 and rId10 around them catch a lookup that loses document order when it
    // sorts by Id.
    const std::string rels = drawing_rel("rId9", "image", "https://example.com/a.png", true) +
                             drawing_rel("rId2", "image", "../media/missing.png") +
                             drawing_rel("rId9", "image", "../media/p.png") +
                             drawing_rel("rId9", "image", "../media/missing.png") +
                             drawing_rel("rId10", "image", "../media/missing.png");
    const XlsxReadResult r = read_drawings(Sheets{{{in_anchor(pic_xml("rId9", "nine")), rels}},
                                                  {testing::TestEntry("xl/media/p.png", media)}});
    const model::Sheet& sheet = r.workbook.sheet(0);
    ASSERT_EQ(sheet.images->size(), 1u);
    EXPECT_EQ(sheet.images->front().alt, "nine");
    EXPECT_EQ(sheet.images->front().data.size(), media.size());
    // No note about the missing image means that neither the later rId9 nor a neighbouring Id was
    // followed.
    EXPECT_FALSE(has_note(r, "missing picture xl/media/missing.png"));
}

// A picture part over the package's limits ends the read, whether its anchor
// is the first, in the middle or the last, and whatever anchors follow it.
TEST(DrawingReader, APicturePartOverTheLimitEndsTheRead) {
    const std::string small = testing::png(2, 2);
    const std::string big(6000, 'x');
    const std::string good = in_anchor(pic_xml("rId1")) + in_anchor(shape_xml("rect"));
    const std::string bad = in_anchor(pic_xml("rId2"));
    // The four layouts put the oversized picture first, in the middle, last, and twice in a row.
    const std::string drawings[] = {bad + good, good + bad + good, good + bad, bad + bad};
    for (const std::string& drawing : drawings) {
        testing::PackageParts parts;
        parts.sheets.emplace_back("S1", testing::worksheet_xml("", "<drawing r:id='rId1'/>"));
        parts.extra.emplace_back(
            "xl/worksheets/_rels/sheet1.xml.rels",
            drawing_rels(drawing_rel("rId1", "drawing", "../drawings/drawing1.xml")));
        parts.extra.emplace_back("xl/drawings/drawing1.xml",
                                 "<xdr:wsDr " + kDrawingNs + ">" + drawing + "</xdr:wsDr>");
        parts.extra.emplace_back("xl/drawings/_rels/drawing1.xml.rels",
                                 drawing_rels(drawing_rel("rId1", "image", "../media/a.png") +
                                              drawing_rel("rId2", "image", "../media/b.png")));
        parts.extra.emplace_back("xl/media/a.png", small);
        parts.extra.emplace_back("xl/media/b.png", big);
        // The limit of 5000 lies between the small picture and the 6000 bytes of the big one. The
        // sheet and drawing parts must stay under it as well, or the same TooLarge error would
        // come from the wrong part.
        const auto r =
            read_xlsx_package(testing::build_package(parts), PackageLimits{.max_part_bytes = 5000});
        ASSERT_FALSE(r.has_value()) << drawing;
        EXPECT_EQ(r.error().kind, XlsxError::Kind::TooLarge) << r.error().display();
    }
}

// ---------------------------------------------------------------------------
// Anchors read ahead side by side

namespace ahead {

// Both the package builder and the direct read use this name, so the part that is stored is the
// part that is read.
const std::string kDrawingPart = "xl/drawings/drawing1.xml";

// The column offset is col * 9525 EMU, one pixel per column number, so markers in different
// columns also differ in their offsets. Column 3 gives 28575.
std::string marker(const char* tag, int col, int row) {
    return std::string("<xdr:") + tag + "><xdr:col>" + std::to_string(col) +
           "</xdr:col><xdr:colOff>" + std::to_string(col * 9525) + "</xdr:colOff><xdr:row>" +
           std::to_string(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + tag + ">";
}

// The row is i itself and the column wraps after 6, so anchors with different numbers stand in
// different places. For i = 10 the anchor runs from column 3, row 10 to column 5, row 13.
std::string two_cell(int i, const std::string& content) {
    return "<xdr:twoCellAnchor editAs='oneCell'>" + marker("from", i % 7, i) +
           marker("to", i % 7 + 2, i + 3) + content + "<xdr:clientData/></xdr:twoCellAnchor>";
}

// The alt text is pasted in as it is, so that a caller can pass a reference such as &amp; and have
// the reader resolve it.
std::string pic(const std::string& embed, const std::string& alt) {
    return "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id='2' name='P' descr=\"" + alt +
           "\"/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed='" + embed +
           "'/></xdr:blipFill><xdr:spPr/></xdr:pic>";
}

// The text is not escaped, which lets callers pass references or CDATA. A second paragraph is
// always added, so the shape's text ends in a line break and "second".
std::string text_shape(const std::string& prst, const std::string& text) {
    return "<xdr:sp macro=''><xdr:nvSpPr><xdr:cNvPr id='3' name='S'/><xdr:cNvSpPr "
           "txBox='1'/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst='" +
           prst +
           "'/><a:solidFill><a:srgbClr val='336699'/></a:solidFill></xdr:spPr><xdr:txBody>"
           "<a:bodyPr anchor='ctr'/><a:p><a:pPr algn='r'/><a:r><a:rPr sz='1400' b='1'><a:latin "
           "typeface='Arial'/></a:rPr><a:t>" +
           text + "</a:t></a:r></a:p><a:p><a:r><a:t>second</a:t></a:r></a:p></xdr:txBody></xdr:sp>";
}

// One round of anchors of every kind the reader meets, numbered by `i` so
// that no two rounds are alike.
std::string anchors_round(int i) {
    const std::string n = std::to_string(i);
    std::string out;
    out += two_cell(i, pic("rId1", "Picture " + n));
    out += "\n  ";
    out += two_cell(i + 1, text_shape(i % 2 ? "ellipse" : "rect", "Shape " + n + " &lt;b&gt;"));
    // The start tag inside the comment looks like an anchor to a plain text search, and taking it
    // would add an object that the streamed read does not have.
    out += "<!-- <xdr:twoCellAnchor> in a comment -->";
    // This picture and the next two cannot be loaded, for different reasons in package_with: rId2
    // is external, rId9 is not declared, and rId3 names a part that is not there. Their notes must
    // come out alike and in the same order.
    out += two_cell(i + 2, pic("rId2", "linked"));
    out += two_cell(i + 3, pic("rId9", "no such id"));
    out += two_cell(i + 4, pic("rId3", "missing part"));
    // References in attributes and CDATA in text are the tree's to read.
    out += two_cell(i + 5, pic("rId1", "a &amp; b " + n));
    out += two_cell(i + 6, text_shape("triangle", "<![CDATA[raw <" + n + ">]]>"));
    out += two_cell(i + 7, "<xdr:grpSp><xdr:sp/></xdr:grpSp>");
    out += two_cell(i + 8,
                    "<xdr:graphicFrame><a:graphic><a:graphicData uri='x'/></a:graphic>"
                    "</xdr:graphicFrame>");
    out +=
        two_cell(i + 9, "<mc:AlternateContent><mc:Choice Requires='a14'>" +
                            text_shape("roundRect", "choice " + n) + "</mc:Choice><mc:Fallback>" +
                            pic("rId1", "fallback") + "</mc:Fallback></mc:AlternateContent>");
    // An anchor inside another element of the root is streamed deeper.
    out += "<xdr:other a='1'>" + two_cell(i + 10, pic("rId1", "nested " + n)) + "</xdr:other>";
    // The other two anchor kinds state their size in EMU: 952500 by 95250 is 100 by 10 pixels at
    // 9525 to the pixel.
    out += "<xdr:oneCellAnchor>" + marker("from", 1, i) + "<xdr:ext cx='952500' cy='95250'/>" +
           text_shape("rect", "one cell " + n) + "<xdr:clientData/></xdr:oneCellAnchor>";
    out +=
        "<xdr:absoluteAnchor><xdr:pos x='95250' y='190500'/><xdr:ext cx='952500' "
        "cy='95250'/>" +
        pic("rId1", "absolute " + n) + "<xdr:clientData/></xdr:absoluteAnchor>";
    // An anchor with neither position nor content, so that both ways of reading also meet one that
    // has nothing to place.
    out += "<xdr:twoCellAnchor><xdr:clientData/></xdr:twoCellAnchor>";
    return out;
}

const std::string kNs =
    "xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing' "
    "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
    "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
    "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// Rounds are numbered 20 apart because one round uses i to i + 10, so the numbers of two rounds do
// not overlap. The tail replaces the closing tag, which lets a test end the part with more anchors
// or with broken XML.
std::string drawing_xml(int rounds, const std::string& tail = "</xdr:wsDr>") {
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<xdr:wsDr " + kNs + ">";
    for (int i = 0; i < rounds; ++i) out += anchors_round(i * 20);
    return out + tail;
}

// The sheet does not refer to the drawing; read_with reads that part directly. The rels cover an
// embedded picture, an external one and one whose media part is absent.
std::string package_with(const std::string& drawing, const std::string& media) {
    const std::string rel = "<Relationship Id='";
    const std::string image = "' Type='" + testing::kRelNs + "/image' Target='";
    testing::PackageParts parts;
    parts.sheets.emplace_back("S1", testing::worksheet_xml(""));
    parts.extra.emplace_back(kDrawingPart, drawing);
    parts.extra.emplace_back("xl/drawings/_rels/drawing1.xml.rels",
                             "<Relationships xmlns='" + testing::kPkgRelNs + "'>" + rel + "rId1" +
                                 image + "../media/a.png'/>" + rel + "rId2" + image +
                                 "http://example.com/b.png' TargetMode='External'/>" + rel +
                                 "rId3" + image + "../media/gone.png'/></Relationships>");
    parts.extra.emplace_back("xl/media/a.png", media);
    return testing::build_package(parts);
}

// Gathers what a drawing read can change, so that two reads can be compared in full: its result,
// the sheet's objects, the notes and the next free id.
struct DrawingRead {
    calvix::Expected<void, XlsxError> result;
    model::Sheet sheet{"S1"};
    ImportNotes notes;
    std::uint32_t next_id = 0;
};

// Opens the package anew on each call, so the notes and the id counter start from the same state
// and cannot carry over from one read to the next.
DrawingRead read_with(const std::string& package, const DrawingReadPlan& plan,
                      const PackageLimits& limits = {}) {
    auto opened = Package::open(package, limits);
    EXPECT_TRUE(opened.has_value());
    XlsxReadContext ctx(std::move(*opened));
    DrawingRead out;
    out.result = read_drawing_part(ctx, kDrawingPart, out.sheet, plan);
    // The context ends with this function, so the notes and the id counter are copied out first,
    // also when the read failed.
    out.notes = ctx.notes;
    out.next_id = ctx.next_object_id;
    return out;
}

// Whether both reads succeeded is settled first, since an error may be asked for only if there is
// one. The sheets are compared after a failure too: objects read before the fault must be the same
// in both.
void expect_same(const DrawingRead& plain, const DrawingRead& ahead, const std::string& what) {
    ASSERT_EQ(plain.result.has_value(), ahead.result.has_value()) << what;
    if (!plain.result) {
        EXPECT_EQ(plain.result.error().display(), ahead.result.error().display()) << what;
    }
    EXPECT_EQ(*plain.sheet.images, *ahead.sheet.images) << what;
    EXPECT_EQ(*plain.sheet.shapes, *ahead.sheet.shapes) << what;
    EXPECT_EQ(*plain.sheet.charts, *ahead.sheet.charts) << what;
    EXPECT_EQ(plain.notes, ahead.notes) << what;
    EXPECT_EQ(plain.next_id, ahead.next_id) << what;
}

// Slices from a few bytes (cut inside every construct) to the whole part.
constexpr std::size_t kSliceBytes[] = {7, 61, 500, 4096, std::size_t{1} << 20};

// A threshold of 0 makes even the smallest drawing count as large enough to be read side by side,
// so short test parts go that way too.
DrawingReadPlan ahead_plan(std::size_t slice_bytes) {
    return DrawingReadPlan{.threads = 4, .side_by_side_from = 0, .slice_bytes = slice_bytes};
}

TEST(DrawingReadAhead, ReadsAheadWhatTheStreamedReadReads) {
    const std::string media = testing::png(2, 2);
    struct Case {
        const char* what;
        std::string drawing;
    };
    // The byte-order mark moves all offsets by three bytes. The part cut short ends after 60
    // characters of its last anchor, inside the closing tag of the first column number. The \r\n
    // in the text must be turned into the same line end by both reads.
    const Case cases[] = {
        {"plain", drawing_xml(60)},
        {"byte-order mark", "\xEF\xBB\xBF" + drawing_xml(3)},
        {"a fault after some anchors", drawing_xml(4, "<xdr:twoCellAnchor></xdr:wrong>")},
        {"cut short", drawing_xml(4, two_cell(1, pic("rId1", "last")).substr(0, 60))},
        {"line ends in text",
         drawing_xml(2, two_cell(0, text_shape("rect", "a\r\nb")) + "</xdr:wsDr>")},
    };
    for (const Case& c : cases) {
        const std::string package = package_with(c.drawing, media);
        // With one thread the drawing is streamed, and this read is the measure for all slice
        // sizes.
        const DrawingRead plain = read_with(package, DrawingReadPlan{.threads = 1});
        // Guards against a comparison that proves nothing: two reads that both found no objects
        // would also be equal.
        ASSERT_GT(plain.sheet.images->size() + plain.sheet.shapes->size(), 0u) << c.what;
        for (const std::size_t slice : kSliceBytes) {
            expect_same(plain, read_with(package, ahead_plan(slice)),
                        std::string(c.what) + ", slices of " + std::to_string(slice));
        }
    }
}

// The oversized picture stands between two shapes. A scan ahead may already have seen the last
// shape when the picture fails, but that shape must not reach the sheet.
TEST(DrawingReadAhead, AMediaPartOverTheLimitEndsBothReadsAlike) {
    const PackageLimits limits{.max_part_bytes = 5000};
    const std::string small_drawing = "<xdr:wsDr " + kNs + ">" +
                                      two_cell(0, text_shape("rect", "first")) +
                                      two_cell(1, pic("rId1", "too big")) +
                                      two_cell(2, text_shape("rect", "never")) + "</xdr:wsDr>";
    const std::string small = package_with(small_drawing, std::string(6000, 'x'));
    const DrawingRead plain = read_with(small, DrawingReadPlan{.threads = 1}, limits);
    ASSERT_FALSE(plain.result.has_value());
    EXPECT_EQ(plain.result.error().kind, XlsxError::Kind::TooLarge);
    // Only the shape before the failing picture is kept.
    EXPECT_EQ(plain.sheet.shapes->size(), 1u);
    for (const std::size_t slice : kSliceBytes) {
        expect_same(plain, read_with(small, ahead_plan(slice), limits),
                    "slices of " + std::to_string(slice));
    }
}

// The prescan finds each anchor the parse takes at its offset, whatever the
// slices; starts that are no anchor of the root are never taken.
TEST(DrawingReadAhead, TakesOnlyAnchorsAtTheirOffsetsUnderTheirBounds) {
    // Three anchors are written, the middle one inside a comment. The <r> in front is three
    // characters long, which gives the first anchor its offset of 3.
    const std::string text = "<r>" + two_cell(0, text_shape("rect", "a")) + "<!-- " +
                             two_cell(1, text_shape("rect", "in a comment")) + " -->" +
                             two_cell(2, text_shape("rect", "b")) + "</r>";
    const std::string_view names[] = {"twoCellAnchor"};
    // The anchors are scanned under these bounds, and a take must name the same ones to be given
    // the result.
    const RawElementBounds bounds{10, 1000};
    model::Sheet sheet("S1");
    const std::vector<PartRelationship> rels;
    for (const std::size_t slice : kSliceBytes) {
        PrescannedAnchors ahead(text, names, bounds, sheet, RelationshipsById(rels), slice, 3);
        const std::size_t first = 3;
        // The search begins at the end of the comment, as it would otherwise find the anchor
        // written inside it.
        const std::size_t second = text.find("<xdr:twoCellAnchor", text.find("-->"));
        const std::string_view at_first = std::string_view(text).substr(first);
        // Other bounds, a different offset or other bytes are not taken.
        EXPECT_EQ(ahead.take(first, at_first, RawElementBounds{9, 1000}), nullptr);
        EXPECT_EQ(ahead.take(first + 1, at_first.substr(1), bounds), nullptr);
        const std::string changed = "<xdr:twoCellAnchor editAs='absolute'>";
        // The offset is right but the start tag is not the one scanned, so the bytes are compared
        // too. A refused take does not use the anchor up: the next one at this offset succeeds.
        EXPECT_EQ(ahead.take(second, changed, bounds), nullptr);
        PrescannedAnchor* b = ahead.take(second, std::string_view(text).substr(second), bounds);
        ASSERT_NE(b, nullptr) << slice;
        // The length runs to the end of the closing tag, whose 20 characters are compared here, so
        // a reader that skips it lands just behind the anchor.
        EXPECT_EQ(text.substr(second + b->length - 20, 20), "</xdr:twoCellAnchor>");
        ASSERT_EQ(b->items.items.size(), 1u);
        // The text comes from the anchor after the comment, so the scan did not count the
        // commented one in its place.
        EXPECT_EQ(std::get<model::Shape>(b->items.items[0]).text.view(), "b\nsecond");
        // Offsets go forward only: the first anchor has been passed.
        EXPECT_EQ(ahead.take(first, at_first, bounds), nullptr);
    }
}

}  // namespace ahead

}  // namespace
}  // namespace calvix::xlsx
