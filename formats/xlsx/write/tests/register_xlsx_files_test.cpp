// formats/xlsx/write/tests/register_xlsx_files_test.cpp — "file.save" and
// "file.open" of xlsx packages once the reader and writer are registered: the
// file reads back, whatever its name; a workbook the format cannot hold is
// refused with the writer's message; a package that does not open is refused
// with the reader's, naming the part that is too large when there is one.
#include "formats/xlsx/write/register_xlsx_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/defined_name.h"
#include "model/macros/macro.h"
#include "model/objects/comment.h"
#include "model/objects/slicer.h"

namespace calvix::xlsx {
namespace {

void open(engine::Engine& engine, model::Workbook book) {
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
}

TEST(RegisterXlsxFiles, FileSaveWritesAPackageThatReadsBack) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::text_from_str("saved")));
    // Slicers have no writer: the save lists one as left out.
    book.sheet_mut(0).slicers.write().emplace_back();
    engine::Engine engine;
    open(engine, std::move(book));
    const std::string target = dir.file("out.xlsx");
    auto r = engine::run_command(engine, "file.save", {{"path", target}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ((*r)["leftOut"].size(), 1u);
    auto read = read_xlsx_package(engine::read_whole(target));
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(read->workbook.sheet(0).value_at(0, 0).as_text(), "saved");
}

TEST(RegisterXlsxFiles, InvalidWorkbookIsRefusedWithTheWritersMessage) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    model::Workbook book;
    book.sheet_mut(0).name = "a?b";
    engine::Engine engine;
    open(engine, std::move(book));
    auto r = engine::run_command(engine, "file.save", {{"path", dir.file("bad.xlsm")}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "the file is not a valid spreadsheet: sheet name \"a?b\" contains one of : \\ / ? * "
              "[ ]; rename the sheet before saving as XLSX");
}

// A macro recorded in the workbook is in the file "file.save" writes with
// the path the Save As of the interface hands it, and the workbook opened
// from that file has it again, steps and all, as .xlsm and as .xlsx; the
// open workbook is not changed by the save.
TEST(RegisterXlsxFiles, RecordedMacrosAreInTheSavedFile) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    const auto run = [&](std::string_view id, nlohmann::json params) {
        auto r = engine::run_command(engine, id, params);
        EXPECT_TRUE(r) << id << ": " << (r ? "" : r.error().text());
        return r ? *r : nlohmann::json();
    };
    run("macro.record", {{"name", "Macro1"}});
    run("cell.set", {{"cell", "B2"}, {"value", "5"}});
    run("cell.set", {{"cell", "B3"}, {"value", "=B2*2"}});
    const nlohmann::json saved = run("macro.record", {{"stop", true}});
    ASSERT_EQ(saved["saved"], "Macro1");
    const std::uint64_t steps = saved["steps"].get<std::uint64_t>();
    ASSERT_GT(steps, 0u);
    const nlohmann::json recorded = run("macro.get", {{"name", "Macro1"}});
    for (const std::string name : {"book.xlsm", "book.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string target = dir.file(name);
        run("file.save", {{"path", target}});
        EXPECT_EQ(engine.active_document().value()->workbook().macros->size(), 1u);
        EXPECT_TRUE(engine.active_document().value()->workbook().names->empty());
        auto read = read_xlsx_package(engine::read_whole(target));
        ASSERT_TRUE(read) << read.error().display();
        EXPECT_FALSE(read->workbook.names->empty()) << "the macro's hidden names";

        engine::Engine again;
        const nlohmann::json opened =
            engine::run_command(again, "file.open", {{"path", target}}).value();
        EXPECT_TRUE(opened["warnings"].empty()) << opened.dump();
        const model::Workbook& book = again.active_document().value()->workbook();
        ASSERT_EQ(book.macros->size(), 1u);
        EXPECT_EQ((*book.macros)[0].name, "Macro1");
        EXPECT_EQ((*book.macros)[0].steps.size(), steps);
        auto got = engine::run_command(again, "macro.get", {{"name", "Macro1"}});
        ASSERT_TRUE(got) << got.error().text();
        EXPECT_EQ((*got)["steps"], recorded["steps"]);
    }
}

// A function no catalogue row has (an add-in's) computes #NAME? once the
// opened workbook is calculated, but its formula is written back as the
// file had it, so the program that has the add-in computes it again.
TEST(RegisterXlsxFiles, AddInFunctionsKeepTheirFormulasThroughASave) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    const char* const formulas[] = {"NUMFMT(A1,\"0.0\")", "1+DOFMT(A1)"};
    std::string rows = "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>";
    for (int i = 0; i < 2; ++i)
        rows += "<row r=\"" + std::to_string(i + 2) + "\"><c r=\"B" + std::to_string(i + 2) +
                "\" t=\"str\"><f>" + formulas[i] + "</f><v>2.0</v></c></row>";
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    engine::Engine engine;
    ASSERT_TRUE(
        engine::run_command(engine, "file.open",
                            {{"name", "addin.xlsx"},
                             {"base64", engine::base64_encode(testing::build_package(parts))}}));
    const std::string target = dir.file("again.xlsx");
    ASSERT_TRUE(engine::run_command(engine, "file.save", {{"path", target}}));
    auto read = read_xlsx_package(engine::read_whole(target));
    ASSERT_TRUE(read) << read.error().display();
    for (int i = 0; i < 2; ++i) {
        const auto cell =
            engine::run_command(engine, "cell.get", {{"cell", "B" + std::to_string(i + 2)}});
        ASSERT_TRUE(cell);
        EXPECT_EQ((*cell)["value"], (nlohmann::json{{"error", "#NAME?"}}));
        model::CellPtr written = read->workbook.sheet(0).cells().get(i + 1, 1);
        ASSERT_TRUE(written && written->formula);
        EXPECT_EQ(written->formula->text(), formulas[i]);
    }
}

// "file.open" of in-memory bytes under a given name: the reply, or the error.
[[nodiscard]] calvix::Expected<nlohmann::json, std::string> open_bytes(engine::Engine& engine,
                                                                       std::string_view name,
                                                                       std::string_view bytes) {
    auto r = engine::run_command(engine, "file.open",
                                 {{"name", name}, {"base64", engine::base64_encode(bytes)}});
    if (!r) return std::unexpected(r.error().text());
    return *r;
}

TEST(RegisterXlsxFiles, FileOpenReadsAPackageWhateverItsName) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(1, 2, Value::number(42)));
    engine::Engine engine;
    open(engine, std::move(book));
    const std::string target = dir.file("saved.xlsx");
    ASSERT_TRUE(engine::run_command(engine, "file.save", {{"path", target}}));
    const std::string bytes = engine::read_whole(target);
    for (const std::string_view name : {"again.xlsx", "data.dat"}) {
        engine::Engine reader;
        auto r = open_bytes(reader, name, bytes);
        ASSERT_TRUE(r) << name << ": " << r.error();
        ASSERT_EQ(reader.documents.size(), 1u) << name;
        EXPECT_EQ((*reader.active_document())->workbook().sheet(0).value_at(1, 2).as_number(), 42.0)
            << name;
    }
}

TEST(RegisterXlsxFiles, FileOpenRefusalsCarryTheReadersMessage) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    // Not a zip at all, under an xlsx name: the reader's own zip error.
    auto empty = open_bytes(engine, "x.xlsx", "");
    ASSERT_FALSE(empty);
    EXPECT_EQ(
        empty.error().rfind("We can't open 'x.xlsx': the file is not a valid zip package: ", 0), 0u)
        << empty.error();
    // A package whose worksheet declares 600 MiB unpacked.
    constexpr std::uint32_t k600MiB = 600u << 20;
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", "");
    parts.extra.emplace_back("xl/worksheets/sheet1.xml", "x", false, k600MiB);
    const std::string big = testing::build_package(parts);
    auto refused = open_bytes(engine, "big.xlsx", big);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "We can't open 'big.xlsx': its part xl/worksheets/sheet1.xml unpacks to 600 MB, over "
              "Tessary's limit of 512 MB for one part (a guard against damaged or malicious "
              "files). To open it, split the data across several sheets, since the limit applies "
              "to each part, or save the sheet as CSV, which keeps only its values.");
    EXPECT_TRUE(engine.documents.empty());
}

}  // namespace
}  // namespace calvix::xlsx
