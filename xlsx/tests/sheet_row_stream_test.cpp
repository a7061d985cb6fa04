// xlsx/tests/sheet_row_stream_test.cpp — a worksheet part parsed on a thread
// of its own and read in batches against the same part read in turn: random
// worksheets, small and large, intact, cut short and damaged in the
// archive, give the same sheet, the same notes and the same end.
#include "xlsx/sheet_row_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xlsx/tests/sheet_xml_cases.h"
#include "xlsx/tests/zip_builder.h"

namespace calvix::xlsx {
namespace {

using testing::expect_same;
using testing::Outcome;
using testing::SheetXml;

constexpr std::string_view kPart = "s.xml";

// Reads the part, ahead on a thread or in turn as the package's limits say.
void read_part(Outcome& out) {
    SheetRowsEnd end = stream_sheet_rows(out.ctx, kPart, out.sheet, out.state);
    finish_sheet_cells(out.sheet, out.state);
    if (!end.read) {
        out.error = "read: " + end.read.error().display();
    } else if (!end.root) {
        out.error = end.root.error().display();
    } else {
        // The rest of the part stays a tree: what follows the rows counts.
        out.error = "root <" + end.root->name + "> of " +
                    std::to_string(end.root->children.size()) + " children";
    }
}

PackageLimits limits_for(bool ahead) {
    PackageLimits limits;
    limits.parse_ahead_bytes = ahead ? 0 : UINT64_MAX;
    return limits;
}

// Both readings of one package.
void expect_same_readings(const std::vector<testing::TestEntry>& entries, std::string_view what) {
    Outcome in_turn(entries, limits_for(false));
    read_part(in_turn);
    Outcome ahead(entries, limits_for(true));
    read_part(ahead);
    expect_same(in_turn, ahead, what);
}

TEST(SheetRowStream, RandomSheetsReadTheSameAheadAsInTurn) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        SheetXml gen(seed);
        // Most sheets fit in one batch; every tenth spans many, the rows the
        // scanner declines among them ending batches early.
        const std::string xml = gen.document(seed % 10 == 0 ? 3000 : 0);
        expect_same_readings({{std::string(kPart), xml}}, "seed " + std::to_string(seed));
    }
}

// Enough rows that the parser fills every batch it may hold ahead and waits
// for the reader, and rows of cells that each travel with their own texts.
TEST(SheetRowStream, ALargeSheetReadsTheSameAheadAsInTurn) {
    std::string rows;
    for (std::uint32_t r = 1; r <= 60'000; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"" + (r % 7 == 0 ? " ht=\"30\" customHeight=\"1\"" : "") +
                "><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\" t=\"s\"><v>" +
                std::to_string(r % 4) + "</v></c><c r=\"C" + n + "\" t=\"str\"><v>a &amp; " + n +
                "</v></c><c r=\"D" + n + "\"><f>A" + n + "&amp;B" + n + "</f></c>" +
                (r % 1000 == 0 ? "<c r=\"E" + n + "\"><!-- x --><v>1</v></c>" : "") + "</row>";
    }
    const std::string xml =
        "<worksheet><sheetData>" + rows + "</sheetData><mergeCells/></worksheet>";
    expect_same_readings({{std::string(kPart), xml}}, "large");
    Outcome ahead({{std::string(kPart), xml}}, limits_for(true));
    read_part(ahead);
    EXPECT_EQ(ahead.state.rows_seen, 60'000u);
    EXPECT_EQ(ahead.error, "root <worksheet> of 2 children");
}

// A part whose deflated bytes are damaged midway fails to read the same way
// after the same rows, and a part that ends inside a row fails its parse
// the same way.
TEST(SheetRowStream, DamagedPartsEndTheSameAheadAsInTurn) {
    std::string rows;
    for (std::uint32_t r = 1; rows.size() < 4u << 20; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 3) +
                "</v></c></row>";
    }
    const std::string xml = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    std::string zip = testing::build_zip({{std::string(kPart), xml}});
    const std::string packed = testing::deflate_raw(xml);
    const std::size_t at = zip.find(packed);
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = at + packed.size() / 2; i < at + packed.size(); ++i) zip[i] = '\xFF';
    Outcome outcomes[2];
    for (const bool ahead : {false, true}) {
        auto package = Package::open(testing::hold_bytes(zip), limits_for(ahead));
        ASSERT_TRUE(package);
        Outcome& out = outcomes[ahead];
        out.ctx.package = std::move(*package);
        read_part(out);
        EXPECT_TRUE(out.error.starts_with("read: ")) << out.error;
        EXPECT_GT(out.state.rows_seen, 1000u);
    }
    expect_same(outcomes[0], outcomes[1], "damaged");
    expect_same_readings({{std::string(kPart), xml.substr(0, xml.size() / 2)}}, "cut short");
}

}  // namespace
}  // namespace calvix::xlsx
