// xlsx/write/tests/file_open_imports_test.cpp — "file.open" of files other
// than xlsx packages once the importers are registered: delimited text in its
// encodings and delimiters, the sheet named after the file, the notes of
// what was left out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/sniff.h"
#include "engine/files/xlsx_package_hook.h"
#include "xlsx/cfb/cfb_builder.h"
#include "xlsx/ods/ods_package.h"
#include "xlsx/tests/zip_builder.h"
#include "xlsx/write/register_xlsx_files.h"

namespace calvix::xlsx {
namespace {

// Sends files through the "file.open" command and checks the workbook or the error text that comes
// back. ImportersRegistered installs the file hooks when built and clears them when destroyed. The
// hooks are set by free functions rather than on an Engine, so each test declares the fixture
// first and keeps it alive for every open. open_import then encodes the bytes, runs the command
// and pairs the reply with the active document's workbook. The tests cover delimited text that
// opens, rows that are too wide, and binary packages that are refused whatever their extension
// says.
struct ImportersRegistered {
    ImportersRegistered() { register_xlsx_files(); }
    ~ImportersRegistered() {
        engine::set_xlsx_package_writer(nullptr);
        engine::set_xlsx_package_reader(nullptr);
        engine::set_delimited_text_importer(nullptr);
        engine::set_package_tests({});
    }
};

struct OpenedImport {
    nlohmann::json reply;
    // Borrowed from the engine's active document, so it must not be used after that engine is
    // gone.
    const model::Workbook* book = nullptr;
};

// The bytes travel as base64 inside the JSON parameters, so NUL and non-UTF-8 bytes survive. A
// failed command comes back as its error text alone.
[[nodiscard]] std::expected<OpenedImport, std::string> open_import(engine::Engine& engine,
                                                                   std::string_view name,
                                                                   std::string_view bytes,
                                                                   bool csv_as_text = false) {
    nlohmann::json params{{"name", name}, {"base64", engine::base64_encode(bytes)}};
    // The key is sent only when asked for, so the other tests run with the command's own default.
    if (csv_as_text) params["csvAsText"] = true;
    auto r = engine::run_command(engine, "file.open", params);
    if (!r) return std::unexpected(r.error().text());
    return OpenedImport{*r, &(*engine.active_document())->workbook()};
}

TEST(FileOpenImports, DelimiterByExtensionAndContent) {
    ImportersRegistered registered;
    struct Case {
        std::string_view name;
        std::string_view bytes;
        std::optional<std::uint8_t> csv_delimiter;
        std::string_view sheet;
        std::string_view b1;
    };
    // The .csv cases get their delimiter from the content: "a;b" yields ';' and B1 "b". In
    // notes.txt the tab splits first, so the semicolon stays inside B1 as "b;c". Excel reserves
    // the sheet name "History", and that case expects "Sheet1" instead of the file's stem.
    const Case cases[] = {
        {"sales.csv", "a;b\nc;d\n", ';', "sales", "b"},
        {"plain.csv", "a,b\n", ',', "plain", "b"},
        // .txt, .tsv and .tab take a tab and leave the CSV delimiter unset.
        {"notes.txt", "a\tb;c\n", std::nullopt, "notes", "b;c"},
        {"t.tab", "a\tb\n", std::nullopt, "t", "b"},
        {"History.csv", "a,b\n", ',', "Sheet1", "b"},
        // Text under an xlsx name is delimited text too.
        {"x.xlsx", "a;b\n", ';', "x", "b"},
    };
    for (const Case& c : cases) {
        // A new engine for each case means the active document cannot be one left by an earlier
        // case.
        engine::Engine engine;
        auto opened = open_import(engine, c.name, c.bytes);
        ASSERT_TRUE(opened) << c.name << ": " << opened.error();
        EXPECT_EQ(opened->book->csv_delimiter, c.csv_delimiter) << c.name;
        EXPECT_EQ(opened->book->sheet(0).name, c.sheet) << c.name;
        EXPECT_EQ(opened->book->sheet(0).value_at(0, 1).as_text(), c.b1) << c.name;
        EXPECT_EQ(opened->reply["title"], c.name) << c.name;
    }
}

TEST(FileOpenImports, Utf16TextAndCsvAsText) {
    ImportersRegistered registered;
    engine::Engine engine;
    std::string le = "\xFF\xFE";
    // Builds UTF-16LE by hand: the FF FE mark, then each ASCII character followed by a zero byte.
    // The five characters become 12 bytes in all.
    for (const char c : std::string_view("n\t12\n")) le += c, le += '\0';
    auto opened = open_import(engine, "wide.txt", le);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 0).as_text(), "n");
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 1).as_number(), 12.0);
    // The same bytes are opened again in the same engine. Only the flag differs, and it turns the
    // number 12 into the text "12".
    auto as_text = open_import(engine, "wide2.txt", le, true);
    ASSERT_TRUE(as_text) << as_text.error();
    EXPECT_EQ(as_text->book->sheet(0).value_at(0, 1).as_text(), "12");
}

TEST(FileOpenImports, LeftOutFieldsAreWarned) {
    ImportersRegistered registered;
    engine::Engine engine;
    std::string line;
    // Each pass adds one filled field, so the 16,385th "x" is the first past the limit of 16,384.
    // The last comma also leaves an empty field after it.
    for (int i = 0; i < 16385; ++i) line += "x,";
    auto opened = open_import(engine, "wide.csv", line);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->reply["warnings"],
              nlohmann::json::array({"Some rows have more than 16,384 fields; the fields past "
                                     "the 16,384th were left out."}));
    ASSERT_FALSE(engine.ui_requests.empty());
}

TEST(FileOpenImports, PackagesAreToldByContent) {
    ImportersRegistered registered;
    const std::string ods = testing::build_zip(
        {{"mimetype", std::string(kOdsMimeType), false}, {"content.xml", "<x/>"}});
    const std::string xls = cfb_builder::build({{"Workbook", "w"}}).bytes;
    const std::string doc = cfb_builder::build({{"WordDocument", "d"}}).bytes;
    // Holds a Workbook stream as well as the encryption streams, so the case below proves that
    // encryption is recognised ahead of a plain .xls.
    const std::string encrypted =
        cfb_builder::build({{"Workbook", "w"}, {"EncryptedPackage", "p"}, {"EncryptionInfo", "i"}})
            .bytes;
    struct Case {
        std::string_view name;
        // A reference to one of the strings built above, which must outlive the table.
        const std::string& bytes;
        engine::SniffedFormat kind;
        std::string_view error;
    };
    const Case cases[] = {
        {"renamed.xlsx", ods, engine::SniffedFormat::Ods,
         "We can't open 'renamed.xlsx': importing ODS spreadsheets is not available in this "
         "version yet"},
        {"old.csv", xls, engine::SniffedFormat::Xls,
         "We can't open 'old.csv': opening .xls (BIFF8) workbooks is not available in this "
         "version yet"},
        {"letter.xls", doc, engine::SniffedFormat::OtherCompound,
         "'letter.xls' is a legacy binary file but not a workbook (no workbook stream). Tessary "
         "can't open it."},
        {"locked.xlsx", encrypted, engine::SniffedFormat::EncryptedPackage,
         "We can't open 'locked.xlsx': opening password-protected workbooks is not available in "
         "this version yet"},
    };
    for (const Case& c : cases) {
        // The sniffer receives only the bytes, so the misleading file name cannot affect this
        // result.
        EXPECT_EQ(engine::sniff_file_format(c.bytes), c.kind) << c.name;
        engine::Engine engine;
        auto opened = open_import(engine, c.name, c.bytes);
        // Must stop the case here, because reading error() from a result that holds a value is
        // undefined behaviour.
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error(), c.error);
    }
}

}  // namespace
}  // namespace calvix::xlsx
