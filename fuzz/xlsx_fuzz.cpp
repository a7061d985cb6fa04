// fuzz/xlsx_fuzz.cpp — the xlsx reader on arbitrary bytes. The first byte
// picks what the rest is: a whole package, or the worksheet, shared-strings,
// styles, workbook or feature property bags part of a fixed package built in
// memory; or the text of a kept VML drawing, or kept markup whose
// relationship ids are rewritten. Every input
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

#include "xlsx/passthrough/relationship_ids.h"
#include "xlsx/passthrough/vml_text.h"
#include "xlsx/read_package.h"
#include "xlsx/tests/package_builder.h"
#include "xlsx/write/xlsx_package_writer.h"
#include "xlsx/xml/xml_text.h"

namespace {

using namespace calvix::xlsx;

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
    auto written = write_xlsx_package(workbook, WorkbookFlavor::Xlsx, "fuzz.xlsx", {1});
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
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint8_t which = data[0] % 8;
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
    const PackageLimits limits{.max_entries = 1000,
                               .max_part_bytes = 8 * kMiB,
                               .max_package_bytes = 16 * kMiB,
                               .reserve_cap = kMiB};
    const std::string bytes = which == 0 ? std::string(rest) : package_with(which, rest);
    auto result = read_xlsx_package(bytes, limits);
    if (result && result->workbook.sheets.size() == 0) {
        std::fprintf(stderr, "a workbook without sheets was read\n");
        std::abort();
    }
    if (!result) return 0;
    const std::optional<std::string> first = write_back(result->workbook);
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
