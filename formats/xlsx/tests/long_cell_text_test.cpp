// formats/xlsx/tests/long_cell_text_test.cpp — a cell text far longer than a cell
// keeps, as a shared string, an inline string and a formula's cached text:
// each is cut to the cell's limit, whole characters kept, with one note; a
// part that would unpack past the part limit is refused before it is read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/cell_text_limit.h"
#include "formats/shared/limits.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/long_text.h"
#include "formats/xlsx/tests/package_builder.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

using testing::kLongTextPiece;

// One piece of a part: literal markup, then `repeats` bytes of the fill
// over and over.
struct Segment {
    std::string markup;
    std::uint64_t repeats = 0;
};

// The segments packed a megabyte at a time, so that no more than that is
// ever held unpacked. A fill of one byte is packed as runs, many times
// faster.
TestEntry packed_entry(std::string name, const std::vector<Segment>& segments,
                       std::string_view fill = kLongTextPiece) {
    testing::StreamedPart part(fill.size() == 1 ? Z_RLE : Z_DEFAULT_STRATEGY);
    std::string chunk;
    while (chunk.size() < kMiB) chunk += fill;
    for (const Segment& segment : segments) {
        part.feed(segment.markup);
        for (std::uint64_t left = segment.repeats; left > 0;) {
            const std::uint64_t n = std::min<std::uint64_t>(left, chunk.size());
            part.feed(std::string_view(chunk).substr(0, n));
            left -= n;
        }
    }
    part.feed("", true);
    return part.entry(std::move(name));
}

// A workbook whose A1 is a shared string, B1 an inline string and C1 a
// formula's cached text, each `bytes` long.
std::string package_with_texts(std::uint64_t bytes) {
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", "");
    const std::string ns = "xmlns=\"" + testing::kMainNs + "\"";
    parts.extra.push_back(
        packed_entry("xl/worksheets/sheet1.xml",
                     {{"<worksheet " + ns +
                           "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                           "<c r=\"B1\" t=\"inlineStr\"><is><t>",
                       bytes},
                      {"</t></is></c><c r=\"C1\" t=\"str\"><f>B1</f><v>", bytes},
                      {"</v></c></row></sheetData></worksheet>", 0}}));
    parts.extra.push_back(packed_entry(
        "xl/sharedStrings.xml", {{"<sst " + ns + "><si><t>", bytes}, {"</t></si></sst>", 0}}));
    parts.workbook_rels = "<Relationship Id=\"rIdS\" Type=\"" + testing::kRelNs +
                          "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return testing::build_package(parts);
}

TEST(LongCellText, EachKindOfCellTextIsCutToTheCellsLimitWithANote) {
    const std::string kept = testing::long_text_kept();
    for (const std::uint64_t bytes : {std::uint64_t{kMiB}, 64 * kMiB}) {
        SCOPED_TRACE(bytes);
        auto read = read_xlsx_package(package_with_texts(bytes));
        ASSERT_TRUE(read) << read.error().display();
        const model::Sheet& sheet = read->workbook.sheet(0);
        for (std::uint32_t col = 0; col < 3; ++col) {
            const Value value = sheet.value_at(0, col);
            ASSERT_TRUE(value.is_text()) << col;
            EXPECT_EQ(value.as_text(), kept) << col;
        }
        EXPECT_EQ(std::count(read->notes.begin(), read->notes.end(), kCellTextCutNote), 1);
    }
}

TEST(LongCellText, TextsAtTheLimitAreKeptWithoutANote) {
    // Each piece holds three characters: at most the limit's worth.
    const std::uint64_t bytes = kMaxCellTextChars / 3 * kLongTextPiece.size();
    auto read = read_xlsx_package(package_with_texts(bytes));
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(read->workbook.sheet(0).value_at(0, 1).as_text().size(), bytes);
    EXPECT_EQ(std::count(read->notes.begin(), read->notes.end(), kCellTextCutNote), 0);
}

// 600 MB of shared text inside a package of a few hundred kilobytes: the
// part would unpack past the limit of one part and is refused as too large,
// unread.
TEST(LongCellText, APartThatWouldUnpackPastThePartLimitIsRefused) {
    testing::PackageParts parts;
    parts.sheets.emplace_back(
        "Sheet1", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"));
    parts.extra.push_back(packed_entry(
        "xl/sharedStrings.xml",
        {{"<sst xmlns=\"" + testing::kMainNs + "\"><si><t>", 600 * kMiB}, {"</t></si></sst>", 0}},
        "a"));
    parts.workbook_rels = "<Relationship Id=\"rIdS\" Type=\"" + testing::kRelNs +
                          "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    const std::string bytes = testing::build_package(parts);
    EXPECT_LT(bytes.size(), kMiB);
    auto read = read_xlsx_package(bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, XlsxError::Kind::TooLarge) << read.error().display();
}

}  // namespace
}  // namespace calvix::xlsx
