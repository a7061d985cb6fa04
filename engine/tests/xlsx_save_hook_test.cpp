// Saving to the xlsx extensions through "file.save": refused while no package
// writer is registered; with one, its bytes reach the file, its flavour and
// file name follow the target, and what it left out is shown like the notes
// of an open.
#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;

// What the fake writer was last called with.
WorkbookFlavor seen_flavor = WorkbookFlavor::Xlsx;
std::string seen_name;

[[nodiscard]] calvix::Expected<WrittenPackage, std::string> fake_writer(
    const model::Workbook& book, WorkbookFlavor flavor, const PackageSaveTarget& target) {
    seen_flavor = flavor;
    seen_name = std::string(target.file_name);
    if (book.sheet(0).name == "Broken") return std::unexpected(std::string("cannot write"));
    WrittenPackage package{"PK-bytes", {}};
    for (int i = 0; i < 7; ++i) package.left_out.push_back("note " + std::to_string(i));
    return package;
}

// Registers the fake writer for one test.
struct Registered {
    Registered() { set_xlsx_package_writer(&fake_writer); }
    ~Registered() { set_xlsx_package_writer(nullptr); }
};

TEST(XlsxSaveHook, RefusedWithoutARegisteredWriter) {
    TempFolder dir;
    Engine engine;
    test::open(engine, model::Workbook());
    auto r = run_command(engine, "file.save", {{"path", dir.file("a.xlsx")}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "a.xlsx: saving xlsx packages is not available in this version yet. Save as .json, "
              ".csv, .tsv or .html.");
}

TEST(XlsxSaveHook, WrittenBytesFlavourAndLeftOutNotes) {
    Registered registered;
    TempFolder dir;
    Engine engine;
    test::open(engine, model::Workbook());
    const std::string target = dir.file("Macros.XLSM");
    auto r = run_command(engine, "file.save", {{"path", target}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(read_whole(target), "PK-bytes");
    EXPECT_EQ(seen_flavor, WorkbookFlavor::Xlsm);
    EXPECT_EQ(seen_name, "Macros.XLSM");
    EXPECT_EQ((*r)["leftOut"].size(), 7u);
    ASSERT_FALSE(engine.ui_requests.empty());
    const std::string shown = engine.ui_requests.back().text.value_or("");
    EXPECT_EQ(shown,
              "Some content could not be saved in Macros.XLSM:\n\nnote 0\n\nnote 1\n\nnote "
              "2\n\nnote 3\n\nnote 4\n\n2 more items were not saved.");
    EXPECT_EQ(test::active(engine).path, std::filesystem::path(target));
}

TEST(XlsxSaveHook, WriterFailureLeavesTheTarget) {
    Registered registered;
    TempFolder dir;
    Engine engine;
    model::Workbook book;
    book.sheet_mut(0).name = "Broken";
    test::open(engine, std::move(book));
    const std::string target = dir.file("t.xltx");
    write_whole(target, "keep");
    auto r = run_command(engine, "file.save", {{"path", target}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "cannot write");
    EXPECT_EQ(read_whole(target), "keep");
    EXPECT_EQ(seen_flavor, WorkbookFlavor::Xltx);
}

}  // namespace
}  // namespace calvix::engine
