// fuzz/xlsx_fuzz.cpp — the xlsx reader on arbitrary bytes. The first byte
// picks what the rest is: a whole package, or the worksheet, shared-strings,
// styles, workbook or feature property bags part of a fixed package built in
// memory; or the text of a kept VML drawing, or kept markup whose
// relationship ids are rewritten; or the drawing part (beside fixed media and
// chart parts), a chart part, a chartex part, the theme part or a comments
// part of a fixed package; or the pivot cache definition or the pivot table
// definition of a fixed package whose sheet holds the pivot's source. Every
// input
// must give a workbook or one error, never a crash, a hang or unbounded
// memory; a workbook that is read must hold at least one sheet. A workbook
// that is read is then written: writing it twice gives the same bytes, and
// the package reads back into a workbook that writes without error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/passthrough/relationship_ids.h"
#include "formats/xlsx/passthrough/vml_text.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "fuzz/settled_input.h"

namespace {

using namespace calvix::xlsx;

// A drawing with a picture, a chart and a chartex frame, its media and chart
// parts: the fuzzed part is the drawing (8), the chart part (9) or the
// chartex part (10).
void add_drawing(testing::PackageParts& def, std::uint8_t which, std::string_view part) {
    const std::string anchor_head =
        "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:row>1</xdr:row></xdr:from><xdr:to>"
        "<xdr:col>4</xdr:col><xdr:row>9</xdr:row></xdr:to>";
    const std::string drawing =
        "<xdr:wsDr xmlns:xdr='http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing' "
        "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>" +
        anchor_head +
        "<xdr:pic><xdr:blipFill><a:blip r:embed='rId1'/></xdr:blipFill><xdr:spPr/></xdr:pic>"
        "</xdr:twoCellAnchor>" +
        anchor_head +
        "<xdr:graphicFrame><a:graphic><a:graphicData uri='http://schemas.openxmlformats.org/"
        "drawingml/2006/chart'><c:chart r:id='rId2'/></a:graphicData></a:graphic>"
        "</xdr:graphicFrame></xdr:twoCellAnchor>" +
        anchor_head +
        "<xdr:graphicFrame><a:graphic><a:graphicData uri='http://schemas.microsoft.com/office/"
        "drawing/2014/chartex'><cx:chart r:id='rId3'/></a:graphicData></a:graphic>"
        "</xdr:graphicFrame></xdr:twoCellAnchor></xdr:wsDr>";
    const std::string chart =
        "<c:chartSpace xmlns:c='http://schemas.openxmlformats.org/drawingml/2006/chart'><c:chart>"
        "<c:plotArea><c:barChart><c:ser><c:val><c:numRef><c:f>S!$A$1:$A$3</c:f></c:numRef>"
        "</c:val></c:ser></c:barChart></c:plotArea></c:chart></c:chartSpace>";
    def.sheets[0].xml = testing::worksheet_xml("", "<drawing r:id='rId1'/>");
    def.extra.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                           "<Relationships xmlns='" + testing::kPkgRelNs +
                               "'><Relationship Id='rId1' Type='" + testing::kRelNs +
                               "/drawing' Target='../drawings/drawing1.xml'/></Relationships>",
                           false);
    def.extra.emplace_back(
        "xl/drawings/_rels/drawing1.xml.rels",
        "<Relationships xmlns='" + testing::kPkgRelNs + "'><Relationship Id='rId1' Type='" +
            testing::kRelNs +
            "/image' Target='../media/image1.png'/><Relationship Id='rId2' "
            "Type='" +
            testing::kRelNs +
            "/chart' Target='../charts/chart1.xml'/><Relationship "
            "Id='rId3' Type='http://schemas.microsoft.com/office/2014/relationships/chartEx' "
            "Target='../charts/chartEx1.xml'/></Relationships>",
        false);
    def.extra.emplace_back("xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n", 8), false);
    def.extra.emplace_back("xl/drawings/drawing1.xml", which == 8 ? std::string(part) : drawing,
                           false);
    def.extra.emplace_back("xl/charts/chart1.xml", which == 9 ? std::string(part) : chart, false);
    def.extra.emplace_back("xl/charts/chartEx1.xml", which == 10 ? std::string(part) : chart,
                           false);
}

// A sheet holding a 3-column source and a pivot table over it, with its
// cache: the fuzzed part is the cache definition (13) or the table (14).
void add_pivot(testing::PackageParts& def, std::uint8_t which, std::string_view part) {
    const auto inline_text = [](std::string_view ref, std::string_view text) {
        return "<c r='" + std::string(ref) + "' t='inlineStr'><is><t>" + std::string(text) +
               "</t></is></c>";
    };
    def.sheets[0].xml = testing::worksheet_xml(
        "<row r='1'>" + inline_text("A1", "Region") + inline_text("B1", "Amount") +
        inline_text("C1", "Date") + "</row><row r='2'>" + inline_text("A2", "East") +
        "<c r='B2'><v>5</v></c><c r='C2'><v>45300</v></c></row><row r='3'>" +
        inline_text("A3", "West") + "<c r='B3'><v>7.5</v></c><c r='C3'><v>45400</v></c></row>");
    const std::string cache =
        "<pivotCacheDefinition xmlns='" + testing::kMainNs + "' xmlns:r='" + testing::kRelNs +
        "'><cacheSource type='worksheet'><worksheetSource ref='A1:C3' sheet='S'/></cacheSource>"
        "<cacheFields count='4'><cacheField name='Region'><sharedItems><s v='East'/><s "
        "v='West'/></sharedItems></cacheField><cacheField name='Amount'><sharedItems/>"
        "</cacheField><cacheField name='Date' numFmtId='14'><sharedItems/><fieldGroup par='3' "
        "base='2'><rangePr groupBy='months'/><groupItems><s v='&lt;1/8/2024'/><s v='Jan'/><s "
        "v='Apr'/></groupItems></fieldGroup></cacheField><cacheField name='Years' "
        "databaseField='0'><fieldGroup base='2'><rangePr groupBy='years'/><groupItems><s "
        "v='2024'/></groupItems></fieldGroup></cacheField></cacheFields></pivotCacheDefinition>";
    const std::string table =
        "<pivotTableDefinition xmlns='" + testing::kMainNs +
        "' name='P' cacheId='1'><location ref='E3:G9'/><pivotFields count='4'><pivotField "
        "axis='axisRow' sortType='descending'><items><item x='0' sd='0'/><item x='1' h='1'/>"
        "<item t='default'/></items></pivotField><pivotField dataField='1'/><pivotField "
        "axis='axisCol'/><pivotField axis='axisCol'/></pivotFields><rowFields><field x='0'/>"
        "</rowFields><colFields><field x='3'/><field x='2'/></colFields><pageFields><pageField "
        "fld='1' item='0'/></pageFields><dataFields><dataField fld='1' subtotal='average' "
        "showDataAs='percentOfRow' numFmtId='10'/></dataFields><pivotTableStyleInfo "
        "name='PivotStyleLight16'/></pivotTableDefinition>";
    const std::string rels_head = "<Relationships xmlns='" + testing::kPkgRelNs + "'>";
    def.extra.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                           rels_head + "<Relationship Id='rId1' Type='" + testing::kRelNs +
                               "/pivotTable' Target='../pivotTables/pivotTable1.xml'/>"
                               "</Relationships>",
                           false);
    def.extra.emplace_back("xl/pivotTables/_rels/pivotTable1.xml.rels",
                           rels_head + "<Relationship Id='rId1' Type='" + testing::kRelNs +
                               "/pivotCacheDefinition' "
                               "Target='../pivotCache/pivotCacheDefinition1.xml'/></Relationships>",
                           false);
    def.extra.emplace_back("xl/pivotTables/pivotTable1.xml",
                           which == 14 ? std::string(part) : table, false);
    def.extra.emplace_back("xl/pivotCache/pivotCacheDefinition1.xml",
                           which == 13 ? std::string(part) : cache, false);
    def.workbook_inner = "<pivotCaches><pivotCache cacheId='1' r:id='rIdC'/></pivotCaches>";
    def.workbook_rels = "<Relationship Id='rIdC' Type='" + testing::kRelNs +
                        "/pivotCacheDefinition' Target='pivotCache/pivotCacheDefinition1.xml'/>";
}

std::string package_with(std::uint8_t which, std::string_view part) {
    testing::PackageParts def;
    def.deflate = false;  // stored parts keep each run quick
    def.shared_strings = "<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>";
    def.styles =
        "<styleSheet><fonts><font/></fonts><cellXfs><xf/><xf "
        "numFmtId='14'/></cellXfs></styleSheet>";
    def.sheets = {{"S", testing::worksheet_xml(
                            "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' s='1'><v>1</v></c>"
                            "<c r='C1'><f t='shared' si='0' ref='C1:C2'>A1&amp;B1</f></c></row>"
                            "<row r='2'><c r='C2'><f t='shared' si='0'/></c></row>")}};
    switch (which) {
        case 1:
            def.sheets[0].xml = std::string(part);
            break;
        case 2:
            def.shared_strings = std::string(part);
            break;
        case 3:
            def.styles = std::string(part);
            break;
        case 5:
            // The bags decide whether the second cell format is a checkbox.
            def.styles =
                "<styleSheet><fonts><font/></fonts><cellXfs><xf/><xf><extLst><ext "
                "uri='{C7286773-470A-42A8-94C5-96B5CB345126}'><xfComplement i='0'/></ext>"
                "</extLst></xf></cellXfs></styleSheet>";
            def.workbook_rels =
                "<Relationship Id='rIdF' Type='http://schemas.microsoft.com/office/2022/11/"
                "relationships/FeaturePropertyBag' Target='bags.xml'/>";
            def.extra.emplace_back("xl/bags.xml", std::string(part), false);
            break;
        case 8:
        case 9:
        case 10:
            add_drawing(def, which, part);
            break;
        case 13:
        case 14:
            add_pivot(def, which, part);
            break;
        case 11:
            def.workbook_rels = "<Relationship Id='rIdT' Type='" + testing::kRelNs +
                                "/theme' Target='theme/theme1.xml'/>";
            def.extra.emplace_back("xl/theme/theme1.xml", std::string(part), false);
            break;
        case 12:
            def.sheets[0].xml = testing::worksheet_xml("", "<legacyDrawing r:id='rId2'/>");
            def.extra.emplace_back(
                "xl/worksheets/_rels/sheet1.xml.rels",
                "<Relationships xmlns='" + testing::kPkgRelNs + "'><Relationship Id='rId1' Type='" +
                    testing::kRelNs +
                    "/comments' Target='../comments1.xml'/><Relationship "
                    "Id='rId2' Type='" +
                    testing::kRelNs +
                    "/vmlDrawing' Target='../drawings/vmlDrawing1.vml'/></Relationships>",
                false);
            def.extra.emplace_back("xl/comments1.xml", std::string(part), false);
            def.extra.emplace_back(
                "xl/drawings/vmlDrawing1.vml",
                "<xml><v:shape id='_x0000_s1025'><x:ClientData ObjectType='Note'><x:Anchor>1, 15, "
                "0, 2, 3, 15, 4, 16</x:Anchor><x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/>"
                "</x:ClientData></v:shape></xml>",
                false);
            break;
        default:
            def.workbook_inner = std::string(part);
            break;
    }
    return testing::build_package(def);
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The package of a workbook that was read; none when the writer refuses it
// for a size limit of its own (too many pictures in cells).
std::optional<std::string> write_back(const calvix::model::Workbook& workbook) {
    XlsxWriteOptions options;
    options.compress_threads = 1;
    auto written = write_xlsx_package(workbook, WorkbookFlavor::Xlsx, "fuzz.xlsx", options);
    if (!written) {
        if (written.error().kind == XlsxError::Kind::TooLarge) return std::nullopt;
        fail("a workbook that was read could not be written", written.error().display());
    }
    return std::move(written->bytes);
}

// The VML text operations: spans lie in order inside the text, stripping
// never adds, and merging into a kept drawing keeps all of the kept text
// outside its o:idmap list.
void fuzz_vml_text(std::string_view vml) {
    std::size_t last = 0;
    for (const auto& [start, end] : vml_shape_spans(vml)) {
        if (start < last || end <= start || end > vml.size())
            fail("VML shape spans out of order", "");
        last = end;
    }
    if (strip_note_shapes(vml).size() > vml.size()) fail("stripping notes grew the drawing", "");
    (void)max_vml_shape_block(vml);
    const std::string kept =
        "<xml><o:shapelayout><o:idmap data=\"1\"/></o:shapelayout>"
        "<v:shape id=\"_x0000_s1025\"/></xml>";
    if (merge_note_shapes(kept, vml).size() < kept.size()) fail("merging lost kept text", "");
    (void)merge_note_shapes(vml, vml);
}

// Rewriting with a recording mapping gives plain ids back unchanged: a
// second pass over the result records the same ids and gives the same text.
void fuzz_kept_markup(std::string_view markup) {
    std::vector<std::string> ids;
    const auto record = [&](std::string_view id) -> std::optional<std::string> {
        ids.emplace_back(id);
        return std::string(id);
    };
    const std::optional<std::string> once = rewrite_relationship_ids(markup, record);
    if (!once) return;
    // An id that escaping changes is written escaped, so it reads back
    // differently; only plain ids come back unchanged.
    for (const std::string& id : ids)
        if (escape_xml_attr(id) != id) return;
    const std::vector<std::string> first = std::move(ids);
    ids.clear();
    const std::optional<std::string> twice = rewrite_relationship_ids(*once, record);
    if (!twice || *twice != *once || ids != first)
        fail("rewriting kept markup with unchanged ids is not stable", *once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint8_t which = data[0] % 15;
    if (which == 6) {
        fuzz_vml_text(rest);
        return 0;
    }
    if (which == 7) {
        fuzz_kept_markup(rest);
        return 0;
    }
    // Small limits keep each run quick; the rules are the same as with the
    // real ones.
    // Worksheets are read in turn here, and on a thread of their own below.
    PackageLimits limits{.max_entries = 1000,
                         .max_part_bytes = 8 * kMiB,
                         .max_package_bytes = 16 * kMiB,
                         .reserve_cap = kMiB};
    limits.parse_ahead_bytes = UINT64_MAX;
    const std::string bytes = which == 0 ? std::string(rest) : package_with(which, rest);
    auto result = read_xlsx_package(bytes, limits);
    if (result && result->workbook.sheets.size() == 0) {
        std::fprintf(stderr, "a workbook without sheets was read\n");
        std::abort();
    }
    PackageLimits ahead_limits = limits;
    ahead_limits.parse_ahead_bytes = 0;
    auto ahead = read_xlsx_package(bytes, ahead_limits);
    if (result.has_value() != ahead.has_value() ||
        (!result && result.error().display() != ahead.error().display()) ||
        (result && result->notes != ahead->notes))
        fail("a worksheet parsed ahead ended differently", "");
    if (!result) return 0;
    const std::optional<std::string> first = write_back(result->workbook);
    // The worksheets parsed ahead hold what those read in turn hold.
    if (write_back(ahead->workbook) != first)
        fail("a worksheet parsed ahead wrote differently", "");
    if (!first) return 0;
    // Writing the same workbook again gives the same bytes.
    const std::optional<std::string> same = write_back(result->workbook);
    if (!same || *same != *first) fail("writing the same workbook twice changed the bytes", "");
    // What was written reads back, and that copy writes without error.
    auto again = read_xlsx_package(*first);
    if (!again) fail("a written package did not read back", again.error().display());
    (void)write_back(again->workbook);
    return 0;
}
