// xlsx/write/tests/register_xlsx_files_test.cpp — "file.save" to an xlsx
// target once the package writer is registered: the file reads back, and a
// workbook the format cannot hold is refused with the writer's message.
#include "xlsx/write/register_xlsx_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "xlsx/read_package.h"

namespace calvix::xlsx {
namespace {

// Saves workbooks through "file.save" and checks the file on disk or the refusal. Registered
// installs the package writer for the length of a test and removes it afterwards, so it has to
// exist before the command runs. The open helper moves a finished workbook into the engine, so a
// test must fill the book before that call.
struct Registered {
    Registered() { register_xlsx_files(); }
    ~Registered() { engine::set_xlsx_package_writer(nullptr); }
};

void open(engine::Engine& engine, model::Workbook book) {
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
}

TEST(RegisterXlsxFiles, FileSaveWritesAPackageThatReadsBack) {
    Registered registered;
    engine::TempFolder dir;
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::text_from_str("saved")));
    // The comment is the book's only content besides the A1 text. The save still succeeds and
    // reports one left-out item.
    book.sheet_mut(0).comments.write().emplace(CellRef{0, 0}, model::Comment{});
    engine::Engine engine;
    open(engine, std::move(book));
    const std::string target = dir.file("out.xlsx");
    auto r = engine::run_command(engine, "file.save", {{"path", target}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ((*r)["leftOut"].size(), 1u);
    // Reads the bytes back from disk with the package reader, so the engine's in-memory copy
    // cannot satisfy the check.
    auto read = read_xlsx_package(engine::read_whole(target));
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(read->workbook.sheet(0).value_at(0, 0).as_text(), "saved");
}

TEST(RegisterXlsxFiles, InvalidWorkbookIsRefusedWithTheWritersMessage) {
    Registered registered;
    engine::TempFolder dir;
    model::Workbook book;
    // Assigned straight to the field, so the bad name first meets a check during the save.
    book.sheet_mut(0).name = "a?b";
    engine::Engine engine;
    open(engine, std::move(book));
    auto r = engine::run_command(engine, "file.save", {{"path", dir.file("bad.xlsm")}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "the file is not a valid spreadsheet: sheet name \"a?b\" contains one of : \\ / ? * "
              "[ ]; rename the sheet before saving as XLSX");
}

}  // namespace
}  // namespace calvix::xlsx
