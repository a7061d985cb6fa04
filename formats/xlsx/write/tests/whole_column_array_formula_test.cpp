// formats/xlsx/write/tests/whole_column_array_formula_test.cpp — a legacy
// array formula whose block is a whole column, over a whole column of data:
// opened from a package, every cell of the block shows what the formula
// gives there, the rows past the data included, and saved as xlsx beside a
// typed whole-column spill, every row of both keeps its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/helpers/selection_stats.h"
#include "engine/helpers/sheet_regions.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "model/sheet.h"
#include "model/workbook.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::whole_column_array_formula_tests {
namespace {

using nlohmann::json;

// B1:B10 the numbers 1 to 10; E1 the array formula `formula` over `block`.
std::string package(std::string_view formula, std::string_view block) {
    std::string rows;
    for (int r = 1; r <= 10; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\">";
        if (r == 1)
            rows += "<c r=\"E1\"><f t=\"array\" ref=\"" + std::string(block) + "\">" +
                    std::string(formula) + "</f><v>1</v></c>";
        rows += "<c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
    }
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    return testing::build_package(parts);
}

json value_at(engine::Engine& engine, std::string_view cell) {
    const auto got = engine::run_command(engine, "cell.get", {{"cell", std::string(cell)}});
    EXPECT_TRUE(got) << (got ? "" : got.error().text());
    return got ? (*got)["value"] : json();
}

// Opens the package of `formula` over `block` in `engine`.
void open(engine::Engine& engine, std::string_view formula, std::string_view block) {
    const auto opened = engine::run_command(
        engine, "file.open",
        {{"name", "columns.xlsx"}, {"base64", engine::base64_encode(package(formula, block))}});
    ASSERT_TRUE(opened) << opened.error().text();
}

TEST(WholeColumnArrayFormula, TheRowsPastTheDataShowWhatTheFormulaGivesThere) {
    testing::XlsxFilesRegistered registered;
    struct Case {
        std::string_view formula;
        std::string_view block;
        std::string_view cell;
        json value;
    };
    const Case cases[] = {
        {"B:B*1", "E1:E1048576", "E5", 5},
        {"B:B*1", "E1:E1048576", "E11", 0},
        {"B:B*1", "E1:E1048576", "E1048576", 0},
        {"B:B+1", "E1:E1048576", "E700000", 1},
        // The column repeats across a block two columns wide.
        {"B:B*2", "E1:F1048576", "F3", 6},
        {"B:B*2", "E1:F1048576", "F1048576", 0},
        // A block shorter than the column keeps its own end.
        {"B:B*1", "E1:E20", "E20", 0},
        {"B:B*1", "E1:E20", "E21", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " over " + std::string(c.block) + " at " +
                     std::string(c.cell));
        engine::Engine engine;
        open(engine, c.formula, c.block);
        EXPECT_EQ(value_at(engine, c.cell), c.value);
    }
}

// The block stays one array: a cell past the data, which shows the rest, is
// as much a part of it as the rows of the data.
TEST(WholeColumnArrayFormula, ACellOfTheRestIsPartOfTheArray) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    open(engine, "B:B*1", "E1:E1048576");
    for (const std::string_view cell : {"E5", "E500"}) {
        const auto typed =
            engine::run_command(engine, "cell.set", {{"cell", std::string(cell)}, {"input", "9"}});
        ASSERT_FALSE(typed) << cell;
        EXPECT_EQ(typed.error().text(), "You can't change part of an array.");
    }
    EXPECT_EQ(value_at(engine, "E500"), 0);
    // A value past the data reaches the block.
    ASSERT_TRUE(engine::run_command(engine, "cell.set", {{"cell", "B500"}, {"input", "4"}}));
    EXPECT_EQ(value_at(engine, "E500"), 4);
    EXPECT_EQ(value_at(engine, "E501"), 0);
}

// What reads the sheet's cells sees the rest's cells as the values they
// show: the selection's figures, the jump to the end of a run, the region.
TEST(WholeColumnArrayFormula, TheSheetsReadersSeeTheRestsCells) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    open(engine, "B:B+1", "E1:E1048576");
    const model::Sheet& sheet = (*engine.active_document())->workbook().sheet(0);
    const RangeRef column{{0, 4}, {kLastRow, 4}};
    const engine::SelectionStats stats = engine::selection_stats(sheet, {&column, 1});
    EXPECT_EQ(stats.count, kLastRow + 1);
    EXPECT_EQ(stats.numeric, kLastRow + 1);
    EXPECT_EQ(stats.sum, 65.0 + (kLastRow + 1 - 10));
    EXPECT_EQ(engine::jump_target(sheet, 3, 4, 1, 0), (CellRef{kLastRow, 4}));
    EXPECT_EQ(engine::current_region(sheet, 600000, 4), (RangeRef{{0, 4}, {kLastRow, 4}}));

    // Saved as CSV, every row of the block has its value.
    const auto saved = engine::run_command(engine, "file.saveBytes", {{"format", "csv"}});
    ASSERT_TRUE(saved) << saved.error().text();
    const auto bytes = engine::base64_decode((*saved)["base64"].get<std::string>());
    ASSERT_TRUE(bytes);
    const std::string csv(bytes->begin(), bytes->end());
    EXPECT_TRUE(csv.starts_with(",1,,,2\r\n,2,,,3\r\n")) << csv.substr(0, 40);
    EXPECT_NE(csv.find("\r\n,10,,,11\r\n,,,,1\r\n,,,,1\r\n"), std::string::npos);
    EXPECT_TRUE(csv.ends_with("\r\n,,,,1\r\n")) << csv.substr(csv.size() - 40);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), kLastRow + 1);
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Saved as xlsx beside a formula typed over a whole column that spills,
// every row of both columns is written with the value it shows, past the
// data and to the last row, so that a reader that does not recalculate
// sees them all; the block's attribute names its corners.
TEST(WholeColumnArrayFormula, SavedAsXlsxEveryRowKeepsItsValue) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    open(engine, "B:B*1+1", "E1:E1048576");
    ASSERT_TRUE(engine::run_command(engine, "cell.set", {{"cell", "K1"}, {"input", "=B:B*2"}}));
    const auto saved = engine::run_command(engine, "file.saveBytes", {{"format", "xlsx"}});
    ASSERT_TRUE(saved) << saved.error().text();
    const auto bytes = engine::base64_decode((*saved)["base64"].get<std::string>());
    ASSERT_TRUE(bytes);
    const auto parts = testing::read_all_parts(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(parts) << parts.error();
    const std::string& sheet = parts->at("xl/worksheets/sheet1.xml");
    for (const std::string_view cell :
         {"<c r=\"E1\"><f t=\"array\" ref=\"E1:E1048576\">B:B*1+1</f><v>2</v></c>",
          "<c r=\"E10\"><v>11</v></c>", "<c r=\"E11\"><v>1</v></c>",
          "<c r=\"E1000001\"><v>1</v></c>", "<c r=\"E1048576\"><v>1</v></c>",
          "<c r=\"K1\" cm=\"1\"><f t=\"array\" ref=\"K1:K1048576\">B:B*2</f><v>2</v></c>",
          "<c r=\"K10\"><v>20</v></c>", "<c r=\"K1000001\"><v>0</v></c>",
          "<c r=\"K1048576\"><v>0</v></c>", "<dimension ref=\"B1:K1048576\"/>"})
        EXPECT_NE(sheet.find(cell), std::string::npos) << cell;
    EXPECT_EQ(count(sheet, "<c r=\"E"), std::size_t{kMaxRows});
    EXPECT_EQ(count(sheet, "<c r=\"K"), std::size_t{kMaxRows});
}

}  // namespace
}  // namespace calvix::xlsx::whole_column_array_formula_tests
