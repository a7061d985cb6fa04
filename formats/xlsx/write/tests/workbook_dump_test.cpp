// formats/xlsx/write/tests/workbook_dump_test.cpp — the line format of xlsx_dump, and
// its lines handed out one at a time however large the dump grows.
#include "formats/tools/workbook_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cell_text_limit.h"
#include "formats/tools/generated_workbooks.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/xlsx_package_writer.h"

namespace calvix::xlsx {
namespace {

// Builds small packages in memory, reads them with read_xlsx_package and compares the lines that
// dump_workbook hands to its callback. read_built turns package parts into a read result and
// aborts the run when reading fails, since no result could be returned. dump_lines collects the
// pieces into a vector for the tests that compare whole lines. The long-string test passes its own
// callback and keeps only counters, so the full dump is never held in memory.
XlsxReadResult read_built(const testing::PackageParts& parts) {
    auto read = read_xlsx_package(testing::build_package(parts));
    EXPECT_TRUE(read) << (read ? "" : read.error().display());
    if (!read) std::abort();
    return std::move(*read);
}

std::vector<std::string> dump_lines(const XlsxReadResult& read) {
    std::vector<std::string> lines;
    // The view is copied into an owning string, so the lines stay usable after the callback
    // returns.
    dump_workbook(read, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(WorkbookDump, OneLinePerCellMergeNameAndNote) {
    testing::PackageParts parts;
    // The tabs in the sheet name and in B1 come out as spaces, because a tab separates the fields
    // of a dump line. Row 2 is absent and gives no line.
    parts.sheets = {{"My\tSheet",
                     testing::worksheet_xml("<row r='1'><c r='A1'><v>0.1</v></c>"
                                            "<c r='B1' t='inlineStr'><is><t>a\tb</t></is></c></row>"
                                            "<row r='3'><c r='C3'><f>A1*2</f><v>0.2</v></c></row>",
                                            "<mergeCells count='1'><mergeCell ref='A5:B6'/>"
                                            "</mergeCells>")}};
    parts.workbook_inner =
        "<definedNames><definedName name='Total'>'My Sheet'!$A$1</definedName>"
        "</definedNames>";
    const XlsxReadResult read = read_built(parts);
    const std::vector<std::string> lines = dump_lines(read);
    // Stops the test here when lines are missing, since the fixed indexes 0 to 4 below would read
    // past the end.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "My Sheet!A1\tnumber\t0.1\t\n");
    EXPECT_EQ(lines[1], "My Sheet!B1\ttext\ta b\t\n");
    EXPECT_EQ(lines[2], "My Sheet!C3\tnumber\t0.2\tA1*2\n");
    EXPECT_EQ(lines[3], "merge\tMy Sheet!A5:B6\n");
    EXPECT_TRUE(lines[4].starts_with("name\tTotal\t")) << lines[4];
    // The rest are the import notes (no styles part, at least).
    for (std::size_t i = 5; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with("note\t")) << lines[i];
    EXPECT_EQ(lines.size() - 5, read.notes.size());
}

TEST(WorkbookDump, ManyCellsOfOneLongSharedStringGoOutLineByLine) {
    // 300 cells point at one shared string as long as a cell keeps: the dump
    // is about 10 MB, but no piece handed out is larger than one line.
    const std::string text(kMaxCellTextChars, 's');
    std::string rows;
    // Every cell holds index 0, so the package stores the text once while the dump repeats it 300
    // times.
    for (int r = 1; r <= 300; ++r)
        rows += "<row r='" + std::to_string(r) + "'><c r='A" + std::to_string(r) +
                "' t='s'><v>0</v></c></row>";
    testing::PackageParts parts;
    parts.sheets = {{"S", testing::worksheet_xml(rows)}};
    parts.shared_strings =
        "<sst xmlns='" + testing::kMainNs + "'><si><t>" + text + "</t></si></sst>";
    const XlsxReadResult read = read_built(parts);
    std::size_t cells = 0;
    std::size_t largest = 0;
    std::size_t total = 0;
    dump_workbook(read, [&](std::string_view line) {
        if (line.starts_with("S!A")) ++cells;
        largest = std::max(largest, line.size());
        total += line.size();
        EXPECT_EQ(line.back(), '\n');
    });
    EXPECT_EQ(cells, 300u);
    // The 64 spare characters cover what surrounds the text on a line: the sheet name, the
    // address, the type word, the tabs and the newline.
    EXPECT_LT(largest, text.size() + 64);
    EXPECT_GT(total, 300 * text.size());
}

TEST(WorkbookDump, APivotTableIsOneLineOfItsDefinition) {
    for (const GeneratedWorkbook& g : generated_workbooks()) {
        // Only one workbook of the set matters. The return after its check means the FAIL at the
        // end is reached only when no file has this name.
        if (g.file_name != "pivots.xlsx") continue;
        auto written = write_xlsx_package(g.workbook, WorkbookFlavor::Xlsx, g.file_name, {1});
        ASSERT_TRUE(written);
        auto read = read_xlsx_package(written->bytes);
        ASSERT_TRUE(read);
        const std::vector<std::string> lines = dump_lines(*read);
        const auto pivot = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("pivot");
        });
        ASSERT_NE(pivot, lines.end());
        EXPECT_EQ(*pivot,
                  "pivot\tReport!A3\tSalesByRegion\tData!$A$1:$D$9\tA3:E8\tOutline\t"
                  "PivotStyleLight16\t1111110\trow Region,None,None,,in North;East;West\tcolumn "
                  "Product,None,None,,in Apple;Pear;Plum\tvalue Sales,Sum,Sum of Sales,Normal,-\n");
        return;
    }
    FAIL() << "no pivots.xlsx in the generated set";
}

}  // namespace
}  // namespace calvix::xlsx
