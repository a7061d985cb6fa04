// formats/xlsx/tests/sheet_row_stream_test.cpp — a worksheet part parsed on a thread
// of its own and read in batches against the same part read in turn: random
// worksheets, small and large, intact, cut short and damaged in the
// archive, give the same sheet, the same notes and the same end.
#include "formats/xlsx/sheet_row_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/tests/sheet_xml_cases.h"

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

// Ahead, three threads scan the rows of a large part side by side however
// many processors the machine has.
PackageLimits limits_for(bool ahead) {
    PackageLimits limits;
    limits.parse_ahead_bytes = ahead ? 0 : UINT64_MAX;
    limits.row_scan_threads = ahead ? 3 : 0;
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

// Rows scanned side by side, in parts cut just after a "</row>" that "<row"
// follows: cuts that land in a comment or a CDATA section holding those
// bytes, rows the scanner declines, white space between rows and rows
// longer than a part all read as in turn, and no row of a comment is read.
TEST(SheetRowStream, RowsScannedSideBySideReadAsInTurn) {
    const std::string decoy = "</row><row r=\"1\"><c r=\"Z1\"><v>666</v></c></row><row r=\"2\">";
    std::string decoys;
    for (int i = 0; i < 30; ++i) decoys += decoy;
    std::string rows;
    std::uint32_t r = 1;
    for (; rows.size() < 6u << 20; ++r) {
        const std::string n = std::to_string(r);
        std::string cells = "<c r=\"A" + n + "\"><v>" + n + "</v></c>";
        switch (r % 97) {
            case 5:
                cells += "<c r=\"B" + n + "\"><!--" + decoys + "--><v>2</v></c>";
                break;
            case 17:
                cells += "<c r=\"B" + n + "\" t=\"str\"><v><![CDATA[" + decoys + "]]></v></c>";
                break;
            case 33:
                cells += "<c r=\"B" + n + "\" t=\"inlineStr\"><is><t>x</t></is></c>";
                break;
            case 50:
                if (r % 1000 == 50) {
                    for (std::uint32_t c = 1; c < 4000; ++c)
                        cells += "<c r=\"" + column_letters(c) + n + "\"><v>" + std::to_string(c) +
                                 "</v></c>";
                }
                break;
            default:
                break;
        }
        rows += "<row r=\"" + n + "\">" + cells + "</row>";
        if (r % 89 == 0) rows += "\n  ";
    }
    const std::string xml = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    expect_same_readings({{std::string(kPart), xml}}, "side by side");
    Outcome ahead({{std::string(kPart), xml}}, limits_for(true));
    read_part(ahead);
    EXPECT_EQ(ahead.state.rows_seen, r - 1);
    EXPECT_EQ(ahead.sheet.cells().get(0, 25), nullptr);
    model::CellPtr last = ahead.sheet.cells().get(r - 2, 0);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->value.is_number());
    EXPECT_EQ(last->value.as_number(), static_cast<double>(r - 1));
}

// Formulas of every kind of reference filled down their columns, over
// enough rows that the formula makers take turns at the batches (6,000 rows
// of some 530 bytes: over three megabytes, and their cell records, in
// batches of a megabyte at most): read the same ahead as in turn, and each
// formula is what its own text parses to wherever in the sheet it lies.
TEST(SheetRowStream, FormulasMadeAheadAreTheirTextsParsed) {
    constexpr std::uint32_t kRows = 6'000;
    // The formula of column i at row n (1-based), as stored in a part.
    const auto text = [](std::size_t i, std::uint32_t n) -> std::string {
        const std::string r = std::to_string(n);
        const std::string up = std::to_string(n > 3 ? n - 3 : 1);
        switch (i) {
            case 0:
                return "A" + r + "*B" + r + "+C" + r;  // relative
            case 1:
                return "$A$1+A" + r;  // absolute beside relative
            case 2:
                return "$A" + r + "*B$2";  // mixed
            case 3:
                return "SUM(A" + up + ":B" + r + ")";  // a range
            case 4:
                return "SUM(A:A)-SUM(" + r + ":" + r + ")";  // whole column, whole row
            case 5:
                return "'Other 1'!B" + r + "&amp;Sheet2!$C$3";  // other sheets
            case 6:
                return "MyName+A" + r;  // a defined name
            case 7:
                return "IF(A" + r + "&gt;5,\"a" + r +
                       "\",A1048576)";  // a literal's digits, the last row
            default:
                return "A" + std::to_string(kMaxRows - n % 3) + "+1";  // rows at the grid's end
        }
    };
    std::string rows;
    for (std::uint32_t n = 1; n <= kRows; ++n) {
        const std::string r = std::to_string(n);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c>";
        for (std::size_t i = 0; i < 9; ++i) {
            const std::string at = std::string(1, static_cast<char>('D' + i)) + r;
            // Some dynamic, as their cm says.
            const std::string cm = n % 11 == 0 && i < 2 ? " cm=\"1\"" : "";
            rows += "<c r=\"" + at + "\"" + cm + "><f>" + text(i, n) + "</f></c>";
        }
        // Forms made as they are read: shared and array formulas, and a
        // plain one without r, whose place the reading tells.
        rows += n % 50 == 1 ? "<c r=\"M" + r + "\"><f t=\"shared\" si=\"0\" ref=\"M1:M9\">A" + r +
                                  "+1</f></c>"
                            : "<c r=\"M" + r + "\"><f t=\"shared\" si=\"0\"/></c>";
        rows += "<c r=\"N" + r + "\"><f t=\"array\" ref=\"N" + r + "\">A" + r + "*2</f></c>";
        rows += "<c><f>A" + r + "-1</f></c></row>";
    }
    const std::string xml = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    expect_same_readings({{std::string(kPart), xml}}, "formulas");
    Outcome ahead({{std::string(kPart), xml}}, limits_for(true));
    read_part(ahead);
    std::size_t formulas = 0;
    for (const auto& c : ahead.sheet.cells().range_iter(testing::kWholeSheet)) {
        const model::FormulaPtr& f = c.cell.formula;
        if (!f) continue;
        ++formulas;
        model::Formula fresh = model::Formula::from_text(f->text());
        fresh.set_dynamic(f->dynamic());
        fresh.set_array(f->array());
        ASSERT_TRUE(fresh.parsed_tree()) << f->text();
        ASSERT_TRUE(f->eq(fresh)) << "row " << c.row + 1 << " col " << c.col << ": " << f->text();
    }
    EXPECT_EQ(formulas, kRows * 12);
    model::CellPtr dynamic = ahead.sheet.cells().get(10, 4);
    ASSERT_TRUE(dynamic && dynamic->formula);
    EXPECT_TRUE(dynamic->formula->dynamic());
    EXPECT_EQ(ahead.sheet.cells().get(kRows - 1, 14)->formula->text(),
              "A" + std::to_string(kRows) + "-1");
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
