// formats/xlsx/write/tests/command_workbooks_test.cpp — the command-made workbooks:
// every step runs, and what the dump shows of styles, rows and columns
// survives our own write and read, twice.
#include "formats/tools/command_workbooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/macros/macro_storage.h"
#include "formats/tools/workbook_dump.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

// Builds workbooks with command_workbooks, sends them through our writer and reader, and looks for
// expected lines in a text dump of the result. dump_of makes that trip: it leaves the package
// bytes in its second parameter, drops the note lines and sorts the rest so that two dumps compare
// without regard to order, and returns an empty list when the write or the read fails. The tests
// then search the lines with has. The data table and macro tests do without the dump and check the
// model directly.
std::vector<std::string> dump_of(const model::Workbook& wb, std::string& bytes) {
    auto written = write_xlsx_package(wb, engine::WorkbookFlavor::Xlsx, "book.xlsx");
    EXPECT_TRUE(written) << (written ? "" : written.error().display());
    if (!written) return {};
    bytes.assign(written->bytes.begin(), written->bytes.end());
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.error().display());
    if (!read) return {};
    std::vector<std::string> lines;
    dump_workbook(*read, [&](std::string_view line) {
        if (!line.starts_with("note\t")) lines.emplace_back(line);
    });
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The line must begin with start and may hold part anywhere, so an empty part asks for the start
// alone. A start that ends in a tab closes the cell address: Sheet1!B2 and a tab cannot match a
// line for Sheet1!B20.
bool has(const std::vector<std::string>& lines, std::string_view start, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with(start) && l.find(part) != std::string::npos;
    });
}

TEST(CommandWorkbooks, EveryStepRunsAndTheFormattingSurvivesOurRoundTrip) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    ASSERT_FALSE(set.empty());
    std::string bytes;
    const std::vector<std::string> first = dump_of(set[0].workbook, bytes);
    // The first dump already shows the workbook after one save and load. Its bytes are read again
    // and passed through dump_of, which makes the second trip, so equal dumps mean that the second
    // trip changed nothing the dump shows.
    auto again = read_xlsx_package(bytes);
    ASSERT_TRUE(again);
    std::string bytes2;
    EXPECT_EQ(dump_of(again->workbook, bytes2), first);
    EXPECT_TRUE(has(first, "style\tSheet1!G4\t", "bold"));
    EXPECT_TRUE(has(first, "style\tSheet1!B2\t", "|Thin #C00000|"));
    EXPECT_TRUE(has(first, "style\tSheet1!E25\t", "SlantDashDot"));
    EXPECT_TRUE(has(first, "style\tSheet1!G12\t", "Double"));
    // In this format 255 is not an angle but the special value for letters stacked upright.
    EXPECT_TRUE(has(first, "style\tSheet1!I16\t", "rotation 255"));
    EXPECT_TRUE(has(first, "style\tSheet1!K7\t", "format 0.00%"));
    EXPECT_TRUE(has(first, "style\tSheet1!M2\t", "Solid #C6EFCE"));
    // Rows are named as on the sheet, counted from 1: this is row 30 with a height of 36.
    EXPECT_TRUE(has(first, "row\tSheet1!30\t", "36\tshown"));
    EXPECT_TRUE(has(first, "col\tSheet1!T\t", "hidden"));
    EXPECT_TRUE(has(first, "col\tSheet1!S\t", "120\tshown"));
    EXPECT_TRUE(has(first, "merge\tSheet1!O1:Q2", ""));
    EXPECT_TRUE(has(first, "merge\tSheet1!O5:Q5", ""));
}

TEST(CommandWorkbooks, TheTablesWorkbookKeepsItsTotalsAndSums) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
    const auto tables = std::find_if(set.begin(), set.end(), [](const GeneratedWorkbook& g) {
        return g.file_name == "table_commands.xlsx";
    });
    ASSERT_NE(tables, set.end());
    std::string bytes;
    const std::vector<std::string> lines = dump_of(tables->workbook, bytes);
    // In a structured reference an apostrophe escapes brackets and the number sign, so the columns
    // are called Price [USD] and Q1 #. Lost escapes would make the formulas name other columns.
    // Function 109 is a sum and 101 an average, both skipping hidden rows.
    EXPECT_TRUE(has(lines, "Sheet1!B5\tnumber\t7.75\t", "SUBTOTAL(109,Odd[Price '[USD']])"));
    EXPECT_TRUE(has(lines, "Sheet1!C5\tnumber\t5\t", "SUBTOTAL(101,Odd[Q1 '#])"));
    EXPECT_TRUE(has(lines, "Sheet1!E10\tnumber\t60\t", "SUM(Sales[Amount])"));
    EXPECT_TRUE(has(lines, "Sheet1!E20\tnumber\t7\t", "SUM($B$21:$B$22)"));
}

// The names workbook after our write and read: the names made from labels,
// both Tax names with their scopes telling them apart, the relative name,
// and the AutoSum totals.
TEST(CommandWorkbooks, TheNamesWorkbookKeepsItsNamesAndTotals) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
    const auto names = std::find_if(set.begin(), set.end(), [](const GeneratedWorkbook& g) {
        return g.file_name == "names_commands.xlsx";
    });
    ASSERT_NE(names, set.end());
    std::string bytes;
    const std::vector<std::string> lines = dump_of(names->workbook, bytes);
    // Next is the one target here without dollar signs, which is what makes it relative: it moves
    // with the cell that uses it.
    for (const char* name : {"name\t_2024\tData!$B$2:$B$5", "name\tNet__\tData!$C$2:$C$5",
                             "name\tTax\tData!$E$1", "name\tTax\tCalc!$B$1", "name\tNext\tCalc!B1"})
        EXPECT_TRUE(has(lines, name, "")) << name;
    // Calc's own Tax (0.1) hides the workbook's (0.2) on Calc only.
    EXPECT_TRUE(has(lines, "Calc!A7\tnumber\t8.05\t", "SUM(Nuts)*Tax"));
    // Each result shows which Tax was used. Here 0.2 times 100 gives 20, while 8.05 on Calc is
    // 80.5 times 0.1; with the workbook's Tax it would be 16.1.
    EXPECT_TRUE(has(lines, "Data!F1\tnumber\t20\t", "Tax*100"));
    // A result of 40 means that Next, used from A8, reached a cell holding 4.
    EXPECT_TRUE(has(lines, "Calc!A8\tnumber\t40\t", "Next*10"));
    EXPECT_TRUE(has(lines, "Data!B6\tnumber\t305\t", "SUM(B2:B5)"));
    EXPECT_TRUE(has(lines, "Data!C6\tnumber\t1.625\t", "SUM(C2:C5)"));
    EXPECT_TRUE(has(lines, "Data!G4\tnumber\t6\t", "SUM(G1:G3)"));
    // The empty part leaves the formula open and checks the value alone.
    EXPECT_TRUE(has(lines, "Data!E2\tnumber\t7\t", ""));
}

TEST(CommandWorkbooks, TheDataTableHoldsTheModelsResultForEachPairOfInputs) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
    const auto table = std::find_if(set.begin(), set.end(), [](const GeneratedWorkbook& g) {
        return g.file_name == "data_table_commands.xlsx";
    });
    ASSERT_NE(table, set.end());
    const model::Sheet& sheet = table->workbook.sheet(0);
    // The result across from 0.5 + 0.25·3 (I1) and down from 1 + 0.375·4
    // (E6) is what the model gives with B1 and B2 set to them.
    model::CellPtr result = sheet.cells().get(5, 8);
    ASSERT_NE(result, nullptr);
    // The cell holds a result and no formula of its own, so the number compared below is the
    // stored one.
    EXPECT_FALSE(result->formula);
    engine::Engine engine;
    // The expected number is not written down but worked out by the model itself: B1 and B2 are
    // set by command in a document made from the workbook, and C24 is then read.
    engine.add_document(engine::Document(table->workbook, "Check", std::nullopt, false));
    ASSERT_TRUE(
        engine::run_command(engine, "cell.set", nlohmann::json{{"cell", "B1"}, {"input", "1.25"}}));
    ASSERT_TRUE(
        engine::run_command(engine, "cell.set", nlohmann::json{{"cell", "B2"}, {"input", "2.5"}}));
    const Value expected = (*engine.active_document())->workbook().sheet(0).value_at(23, 2);
    // Stops the test if C24 holds something other than a number, such as an error, before
    // as_number is called. The exact comparison works because 1.25 and 2.5 have exact binary
    // forms, so the typed inputs equal the ones the table's steps add up to.
    ASSERT_EQ(expected.kind(), ValueKind::Number);
    EXPECT_EQ(result->value.as_number(), expected.as_number());
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged.
// A missing name gives nullptr, which callers must check first.
const GeneratedWorkbook* named(const std::vector<GeneratedWorkbook>& set, std::string_view name) {
    const auto it = std::find_if(set.begin(), set.end(),
                                 [&](const GeneratedWorkbook& g) { return g.file_name == name; });
    return it == set.end() ? nullptr : &*it;
}

// The recorded macro, written macro-enabled and read back, is the macro the
// recorder made: its name, shortcut and three steps.
TEST(CommandWorkbooks, TheRecordedMacroComesBackFromTheMacroEnabledFile) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
    const GeneratedWorkbook* book = named(set, "recorded_macro.xlsm");
    ASSERT_NE(book, nullptr);
    // Written here and not through dump_of, which saves as plain Xlsx; this test needs the
    // macro-enabled flavour.
    auto written =
        write_xlsx_package(book->workbook, engine::WorkbookFlavor::Xlsm, book->file_name);
    ASSERT_TRUE(written) << written.error().display();
    const std::string bytes(written->bytes.begin(), written->bytes.end());
    auto read = read_xlsx_package(bytes);
    ASSERT_TRUE(read) << read.error().display();
    // The macros are checked only after this call has run on the workbook that was read. It
    // reports trouble as notes, so an empty list is part of the expected result.
    const std::vector<std::string> notes = engine::load_macros_from_names(read->workbook);
    EXPECT_TRUE(notes.empty()) << notes.front();
    ASSERT_EQ(read->workbook.macros->size(), 1u);
    const model::Macro& macro = read->workbook.macros->front();
    EXPECT_EQ(macro.name, "Tidy");
    EXPECT_EQ(macro.shortcut, "Ctrl+Shift+M");
    EXPECT_EQ(macro.steps.size(), 3u);
}

// The pivot's row field stays grouped by months through our write and read.
TEST(CommandWorkbooks, TheGroupedPivotKeepsItsGrouping) {
    std::vector<std::string> failures;
    const std::vector<GeneratedWorkbook> set = command_workbooks(&failures);
    EXPECT_TRUE(failures.empty()) << failures.front();
    const GeneratedWorkbook* book = named(set, "grouped_pivot_commands.xlsx");
    ASSERT_NE(book, nullptr);
    std::string bytes;
    const std::vector<std::string> lines = dump_of(book->workbook, bytes);
    // The tabs on both sides make this text the whole field of the dump line, so a second row
    // field or another grouping would fail the check.
    EXPECT_TRUE(has(lines, "pivot\tSheet2!A3\t", "\trow Day,None,Months,\t"));
}

}  // namespace
}  // namespace calvix::xlsx
