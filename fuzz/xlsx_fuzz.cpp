// fuzz/xlsx_fuzz.cpp — the xlsx reader on arbitrary bytes. The first byte
// picks what the rest is: a whole package, or the worksheet, shared-strings,
// styles, workbook or feature property bags part of a fixed package built in
// memory. Every input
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

#include "xlsx/read_package.h"
#include "xlsx/tests/package_builder.h"
#include "xlsx/write/xlsx_package_writer.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint8_t which = data[0] % 6;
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
