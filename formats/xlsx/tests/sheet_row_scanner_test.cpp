// formats/xlsx/tests/sheet_row_scanner_test.cpp — the row scanner against the
// element tree: random worksheets, read both ways, give the same sheet, the
// same notes and the same error, wherever the input is cut into pieces.
#include "formats/xlsx/sheet_row_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/shared/xml/raw_scan.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/tests/sheet_xml_cases.h"

namespace calvix::xlsx {
namespace {

using testing::expect_same;
using testing::Outcome;
using testing::SheetXml;

constexpr std::string_view kRowNames[] = {"row"};

// The tree's reading: every row an element.
void read_by_tree(Outcome& out, std::string_view xml, const XmlLimits& limits) {
    auto sink = [&](XmlElement&& row) -> calvix::Expected<void, XlsxError> {
        read_sheet_cells(out.ctx, out.sheet, out.state, row);
        return {};
    };
    auto root = parse_xml_tree(xml, kRowNames, sink, limits);
    finish_sheet_cells(out.sheet, out.state);
    if (!root) out.error = root.error().display();
}

// The scanner's reading, the input fed in pieces of the given sizes (cycled).
void read_by_scanner(Outcome& out, std::string_view xml, const XmlLimits& limits,
                     const std::vector<std::size_t>& pieces) {
    auto sink = [&](XmlElement&& row) -> calvix::Expected<void, XlsxError> {
        read_sheet_cells(out.ctx, out.sheet, out.state, row);
        return {};
    };
    SheetRowScratch scratch;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        const RawScan scan = scan_sheet_row(out.ctx, out.sheet, out.state, scratch, bytes, bounds);
        if (scan.kind == RawScan::Taken) ++out.taken;
        if (scan.kind == RawScan::Declined) ++out.declined;
        return scan;
    };
    XmlStreamParser parser(kRowNames, sink, scanner, limits);
    std::size_t at = 0;
    for (std::size_t k = 0; at < xml.size(); ++k) {
        const std::size_t n = std::min(pieces[k % pieces.size()], xml.size() - at);
        if (!parser.feed(xml.substr(at, n))) break;
        at += n;
    }
    auto root = parser.finish();
    finish_sheet_cells(out.sheet, out.state);
    if (!root) out.error = root.error().display();
}

TEST(SheetRowScanner, RandomSheetsReadAsTheTreeReadsThem) {
    std::mt19937 cuts(7);
    std::size_t taken = 0;
    std::size_t declined = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SheetXml gen(seed);
        const std::string xml = gen.document();
        std::vector<std::size_t> pieces;
        switch (seed % 4) {
            case 0:
                pieces = {xml.size()};
                break;
            case 1:
                pieces = {1};
                break;
            case 2:
                pieces = {7, 64, 3};
                break;
            default:
                pieces = {1 + cuts() % 200};
                break;
        }
        Outcome tree;
        read_by_tree(tree, xml, {});
        Outcome scan;
        read_by_scanner(scan, xml, {}, pieces);
        expect_same(tree, scan, xml);
        taken += scan.taken;
        declined += scan.declined;
    }
    // Both ways were taken: the comparison says something of each.
    EXPECT_GT(taken, 1000u);
    EXPECT_GT(declined, 100u);
}

// The parse's own bounds hold for a scanned row as for an element: a row
// of more elements than allowed, or nested deeper than allowed, fails the
// parse the same way.
TEST(SheetRowScanner, TheParseBoundsHoldForScannedRows) {
    const std::string rows =
        "<row r=\"1\"><c><v>1</v></c><c><v>2</v></c><c><f>A1</f><v>3</v></c></row>"
        "<row r=\"2\"><c/><c/></row>";
    const std::string xml = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    struct Case {
        XmlLimits limits;
        bool fails;
    };
    const Case cases[] = {
        {{256, 7}, false},                      // the first row holds seven elements
        {{256, 6}, true},  {{5, 1000}, false},  // worksheet, sheetData, row, c, v
        {{4, 1000}, true}, {{3, 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits.max_depth * 100000 + c.limits.max_elements);
        Outcome tree;
        read_by_tree(tree, xml, c.limits);
        for (const std::vector<std::size_t>& pieces :
             {std::vector<std::size_t>{xml.size()}, std::vector<std::size_t>{5}}) {
            Outcome scan;
            read_by_scanner(scan, xml, c.limits, pieces);
            EXPECT_EQ(!scan.error.empty(), c.fails);
            expect_same(tree, scan, xml);
        }
    }
}

// A row longer than the scanner reads goes to the tree whole, and reads
// the same.
TEST(SheetRowScanner, ARowPastTheScannedSizeGoesToTheTree) {
    std::string row = "<row r=\"2\">";
    for (std::uint32_t col = 0; row.size() <= kMaxScannedElementBytes; ++col) {
        row += "<c s=\"1\"><v>" + std::to_string(col % 16384) + "</v>" + std::string(200, ' ') +
               "</c>";
    }
    row += "</row>";
    const std::string xml = "<worksheet><sheetData><row r=\"1\"><c><v>5</v></c></row>" + row +
                            "</sheetData></worksheet>";
    Outcome tree;
    read_by_tree(tree, xml, {});
    Outcome scan;
    read_by_scanner(scan, xml, {}, {256 * 1024});
    expect_same(tree, scan, xml.substr(0, 200));
    EXPECT_EQ(scan.taken, 1u);
    EXPECT_EQ(scan.declined, 1u);
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

// Character data expands its references wherever they lie: at the start,
// the end, side by side, cut short or unknown, and text without any is
// appended whole after what the buffer holds.
TEST(AppendExpandedText, ReferencesAnywhereAndPlainRuns) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"plain text of some length, with no reference",
         "plain text of some length, with no reference"},
        {"&amp;", "&"},
        {"a&lt;b&gt;c", "a<b>c"},
        {"&amp;&amp;x&quot;", "&&x\""},
        {"tail &", "tail &"},
        {"& alone", "& alone"},
        {"&amp", "&amp"},
        {"&unknown; and &#65;&#x42;", "&unknown; and AB"},
        {"caf\xC3\xA9 &apos;x&apos;", "caf\xC3\xA9 'x'"},
    };
    for (const auto& [raw, want] : cases) {
        std::string out = "kept:";
        append_expanded_text(out, raw);
        EXPECT_EQ(out, "kept:" + std::string(want)) << raw;
    }
}

}  // namespace
}  // namespace calvix::xlsx
