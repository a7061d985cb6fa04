// formats/xlsx/write/tests/file_open_imports_test.cpp — "file.open" of files other
// than xlsx packages once the importers are registered: delimited text in its
// encodings and delimiters, the sheet named after the file, the notes of
// what was left out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_format.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/sniff.h"
#include "engine/files/workbook_loading.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/cfb/cfb_builder.h"
#include "formats/ods/ods_import.h"
#include "formats/ods/ods_package.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xls/xls_import.h"
#include "formats/xlsb/tests/xlsb_builder.h"
#include "formats/xlsb/xlsb_import.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "test_support/test_paths.h"

namespace calvix::xlsx {
namespace {

// Drives "file.open" end to end with files built in memory and compares the reply, the active
// workbook or the exact error text. Each test first registers the xlsx hooks for its own lifetime,
// then builds bytes with a zip, compound file, xls or xlsb builder and passes them through a fresh
// engine, mostly by way of one helper that encodes them and pairs the reply with the opened
// workbook. That workbook pointer is borrowed from the engine's active document, so it must not
// outlive the engine. File names often contradict the bytes on purpose, since the content has to
// decide the format.
struct OpenedImport {
    nlohmann::json reply;
    const model::Workbook* book = nullptr;
};

// Optional parameters are added only when asked for, so a plain call sends just the name and the
// content, and a null password leaves the key out altogether. The active document is dereferenced
// only after the command has succeeded. A failure is reduced to its text, so a test that needs the
// error's kind has to call run_command itself.
[[nodiscard]] calvix::Expected<OpenedImport, std::string> open_import(
    engine::Engine& engine, std::string_view name, std::string_view bytes, bool csv_as_text = false,
    const char* password = nullptr) {
    nlohmann::json params{{"name", name}, {"base64", engine::base64_encode(bytes)}};
    if (csv_as_text) params["csvAsText"] = true;
    if (password) params["password"] = password;
    auto r = engine::run_command(engine, "file.open", params);
    if (!r) return std::unexpected(r.error().text());
    return OpenedImport{*r, &(*engine.active_document())->workbook()};
}

TEST(FileOpenImports, DelimiterByExtensionAndContent) {
    // The hooks are global to the engine library, so this guard comes first in every test: locals
    // are destroyed in reverse order, and the hooks are reset only after the engines declared
    // below it are gone.
    testing::XlsxFilesRegistered registered;
    struct Case {
        std::string_view name;
        std::string_view bytes;
        // An empty optional is itself an expectation: the workbook must not record a CSV delimiter
        // at all.
        std::optional<std::uint8_t> csv_delimiter;
        std::string_view sheet;
        std::string_view b1;
    };
    // The notes.txt row mixes both separators: splitting at the tab gives B1 the text "b;c", while
    // splitting at the semicolon would leave "c" there. History.csv is the one row whose sheet is
    // not named after the file; History is a name Excel reserves, and the sheet falls back to
    // Sheet1.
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
        // A new engine for each case keeps the active document and its sheet names independent of
        // the cases before it.
        engine::Engine engine;
        auto opened = open_import(engine, c.name, c.bytes);
        ASSERT_TRUE(opened) << c.name << ": " << opened.error();
        EXPECT_EQ(opened->book->csv_delimiter, c.csv_delimiter) << c.name;
        EXPECT_EQ(opened->book->sheet(0).name, c.sheet) << c.name;
        EXPECT_EQ(opened->book->sheet(0).value_at(0, 1).as_text(), c.b1) << c.name;
        // Delimited text keeps its full file name as the title, even x.xlsx, unlike the converted
        // packages further down that become "(imported).xlsx" copies.
        EXPECT_EQ(opened->reply["title"], c.name) << c.name;
    }
}

TEST(FileOpenImports, Utf16TextAndCsvAsText) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    // FF FE is the byte order mark of little-endian UTF-16; the zero bytes that follow would make
    // no sense as single-byte text.
    std::string le = "\xFF\xFE";
    // The comma operator keeps both appends in the loop body, so each ASCII character becomes its
    // code and a zero byte: "n" turns into 6E 00. The five characters give ten bytes, twelve with
    // the mark. A std::string carries its length, so the embedded zeros survive.
    for (const char c : std::string_view("n\t12\n")) le += c, le += '\0';
    auto opened = open_import(engine, "wide.txt", le);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 0).as_text(), "n");
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 1).as_number(), 12.0);
    // The same bytes again with only the flag changed, so the difference between the number 12 and
    // the text "12" can come from nothing else.
    auto as_text = open_import(engine, "wide2.txt", le, true);
    ASSERT_TRUE(as_text) << as_text.error();
    EXPECT_EQ(as_text->book->sheet(0).value_at(0, 1).as_text(), "12");
}

TEST(FileOpenImports, LeftOutFieldsAreWarned) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    std::string line;
    // That is 16,385 filled fields, one more than the 16,384 columns a sheet has, so at least one
    // real value must be dropped.
    for (int i = 0; i < 16385; ++i) line += "x,";
    auto opened = open_import(engine, "wide.csv", line);
    ASSERT_TRUE(opened) << opened.error();
    // Comparing the whole array also proves that this is the only warning, however many fields
    // were dropped.
    EXPECT_EQ(opened->reply["warnings"],
              nlohmann::json::array({"Some rows have more than 16,384 fields; the fields past "
                                     "the 16,384th were left out."}));
    // The warning must reach the user interface too, not just the reply; the content of the
    // request is not checked here.
    ASSERT_FALSE(engine.ui_requests.empty());
}

TEST(FileOpenImports, PackagesAreToldByContent) {
    testing::XlsxFilesRegistered registered;
    const std::string ods = testing::build_zip(
        {{"mimetype", std::string(kOdsMimeType), false}, {"content.xml", "<x/>"}});
    // A Workbook stream of one byte is enough to be recognised as xls but too short for a record
    // header, which takes four bytes. The open therefore fails inside the xls reader, which shows
    // that the file was routed there.
    const std::string xls = cfb_builder::build({{"Workbook", "w"}}).bytes;
    const std::string doc = cfb_builder::build({{"WordDocument", "d"}}).bytes;
    // The Workbook stream is included to test precedence: a compound file that also has the two
    // encryption streams must count as an encrypted package, not as xls. The one-byte
    // EncryptionInfo then produces the truncation error.
    const std::string encrypted =
        cfb_builder::build({{"Workbook", "w"}, {"EncryptedPackage", "p"}, {"EncryptionInfo", "i"}})
            .bytes;
    struct Case {
        std::string_view name;
        // A reference, so the strings built above must stay alive as long as the table does.
        const std::string& bytes;
        engine::SniffedFormat kind;
        std::string_view error;
    };
    const Case cases[] = {
        {"renamed.xlsx", ods, engine::SniffedFormat::Ods,
         "We can't import 'renamed.xlsx': the file contains invalid XML: ODS: expected one "
         "office:document-content root"},
        {"old.csv", xls, engine::SniffedFormat::Xls,
         "We can't open 'old.csv': the file is not a valid spreadsheet: XLS: truncated record "
         "header"},
        {"letter.xls", doc, engine::SniffedFormat::OtherCompound,
         "'letter.xls' is a legacy binary file but not a workbook (no workbook stream). Tessary "
         "can't open it."},
        {"locked.xlsx", encrypted, engine::SniffedFormat::EncryptedPackage,
         "We can't open 'locked.xlsx': the encrypted file is damaged (truncated "
         "EncryptionInfo)."},
    };
    for (const Case& c : cases) {
        // The sniffer is checked on its own before the command runs, so a wrong detection can be
        // told apart from a wrong message of the importer.
        EXPECT_EQ(engine::sniff_file_format(c.bytes), c.kind) << c.name;
        engine::Engine engine;
        auto opened = open_import(engine, c.name, c.bytes);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error(), c.error);
    }
}

TEST(FileOpenImports, XlsbOpensAsAnImportedCopy) {
    testing::XlsxFilesRegistered registered;
    using namespace xlsb_test;
    const std::string bytes = package(workbook_part({sheet_entry(0, 1, "rId1", "Data")}),
                                      {{"worksheet", sheet_part(row(0) + cell(5, 0, f64(1.5)))}});
    // Identical bytes under both names must give the same result: the extension affects only the
    // title, where "book.xlsb" becomes "book (imported).xlsx".
    for (const std::string_view name : {"book.xlsb", "renamed.xlsx"}) {
        engine::Engine engine;
        auto opened = open_import(engine, name, bytes);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(opened->reply["title"],
                  std::string(engine::file_stem(name).value()) + " (imported).xlsx");
        // Only the first note is pinned, so an importer may add others after it without breaking
        // the test.
        EXPECT_EQ(opened->reply["warnings"][0], kXlsbDataOnlyNote);
        EXPECT_EQ(opened->book->sheet(0).value_at(0, 0).as_number(), 1.5);
    }
    engine::Engine engine;
    // The workbook part is the good one from above and only the sheet is junk, so the failure
    // comes after the sheet list could be read. The whole open must be refused, not turned into a
    // workbook with an empty Data sheet.
    auto refused = open_import(
        engine, "bad.xlsb",
        package(workbook_part({sheet_entry(0, 1, "rId1", "Data")}), {{"worksheet", "junk"}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "We can't import 'bad.xlsb': the file is not a valid spreadsheet: XLSB: "
              "truncated record or string");
}

TEST(FileOpenImports, XlsOpensAsAnImportedCopyWithItsFormulas) {
    testing::XlsxFilesRegistered registered;
    using namespace xls_builder;
    Book book;
    // The formula's tokens are in postfix order: the reference to A1, the integer 2, then the
    // operator byte that is expected to print as a multiplication. With 2 in A1 the result is 4,
    // which is also the value stored with the formula.
    book.sheets.push_back(
        {"Data", {number(0, 0, 2), formula(0, 1, 4, tok_ref(0, 0) + tok_int(2) + "\x05")}});
    engine::Engine engine;
    auto opened = open_import(engine, "legacy.xls", book.file());
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->reply["title"], "legacy (imported).xlsx");
    EXPECT_EQ(opened->reply["warnings"][0], kXlsSummaryNote);
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 1).as_number(), 4.0);
    model::CellPtr b1 = opened->book->sheet(0).cells().get(0, 1);
    // Asserted before the formula is read, because either pointer may be null if the import kept
    // only the value.
    ASSERT_TRUE(b1 && b1->formula);
    EXPECT_EQ(b1->formula->text(), "A1*2");

    // RC4 CryptoAPI: refused the same with no password, a wrong one or the
    // built-in one, and the password is never repeated.
    book.globals = {record(0x002F, Data().u16(1).u16(2).u16(2).u32(4).zeros(60).s)};
    // The cast gives all three list elements the same type; a bare nullptr beside string literals
    // would not let the list's type be deduced. Null means that no password is sent at all.
    for (const char* password : {static_cast<const char*>(nullptr), "secret", "VelvetSweatshop"}) {
        auto encrypted = open_import(engine, "locked.xls", book.file(), false, password);
        ASSERT_FALSE(encrypted);
        EXPECT_EQ(encrypted.error(),
                  "We can't open 'locked.xls': the file is not a valid spreadsheet: XLS: this "
                  ".xls workbook is protected by RC4 CryptoAPI encryption, which Tessary does not "
                  "support, so it can't be opened with or without a password; remove the "
                  "protection in the program that set it and try again.");
    }
    // A damaged workbook says what is damaged, not that it has no workbook.
    std::string damaged = Book().file();
    // In a compound file header this byte holds the mini sector size as a power of two, normally 6
    // for 64 bytes. Setting it to 7 claims 128, so the container is rejected before its streams
    // are looked up.
    damaged[0x20] = 7;
    auto broken = open_import(engine, "broken.xls", damaged);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(),
              "We can't open 'broken.xls': the file is not a valid spreadsheet: XLS: damaged "
              "compound file: unsupported mini sector size");
    // The container is intact and the stream holds just a begin and an end record, so the version
    // in the begin record is the only ground for refusal.
    auto biff5 = open_import(engine, "old.xls", Book::wrap(bof(0x0005, 0x0500) + eof()));
    ASSERT_FALSE(biff5);
    EXPECT_EQ(biff5.error(),
              "We can't open 'old.xls': the file is not a valid spreadsheet: XLS: BIFF5 workbooks "
              "are not supported; save the file as .xlsx in the program that made it and try "
              "again.");
}

// ODS content of one sheet Q whose A1 holds 2.
constexpr std::string_view kOneCellContent =
    "<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
    "<office:spreadsheet><table:table table:name=\"Q\"><table:table-row><table:table-cell "
    "office:value-type=\"float\" office:value=\"2\"/></table:table-row></table:table>"
    "</office:spreadsheet></office:body></office:document-content>";

TEST(FileOpenImports, OdsRenamedXlsxOpensAsAnImportedCopy) {
    testing::XlsxFilesRegistered registered;
    const std::string body(kOneCellContent);
    const std::string bytes =
        testing::build_zip({{"mimetype", std::string(kOdsMimeType), false}, {"content.xml", body}});
    engine::Engine engine;
    // The name claims xlsx while the zip holds an ODS package, and the title shows that it was
    // converted: "sheet (imported).xlsx".
    auto opened = open_import(engine, "sheet.xlsx", bytes);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->reply["title"], "sheet (imported).xlsx");
    EXPECT_EQ(opened->reply["warnings"][0], kOdsDataOnlyNote);
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 0).as_number(), 2.0);
}

TEST(FileOpenImports, OdsOfOlderWritersAndEncryptedOds) {
    testing::XlsxFilesRegistered registered;
    const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    const std::string body(kOneCellContent);
    // Whatever is passed in lands inside the entry for content.xml, the place where ODF describes
    // how that part is encrypted. The entry for "/" carries the package's media type, which is
    // what identifies a file with no mimetype entry. The document type declaration has to be
    // accepted by the reader as well.
    const auto manifest = [&](std::string_view inside) {
        return "<!DOCTYPE manifest:manifest PUBLIC \"-//OpenOffice.org//DTD Manifest 1.0//EN\" "
               "\"Manifest.dtd\"><manifest:manifest xmlns:manifest=\"" +
               ns + "\"><manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
               std::string(kOdsMimeType) +
               "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
               "manifest:media-type=\"text/xml\">" +
               std::string(inside) + "</manifest:file-entry></manifest:manifest>";
    };
    engine::Engine engine;
    // No mimetype entry: the manifest names the type.
    auto opened = open_import(
        engine, "old.ods",
        testing::build_zip({{"META-INF/manifest.xml", manifest("")}, {"content.xml", body}}));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->reply["title"], "old (imported).xlsx");
    EXPECT_EQ(opened->book->sheet(0).value_at(0, 0).as_number(), 2.0);
    // Encrypted: refused the same with or without a password.
    const std::string encrypted = testing::build_zip(
        {{"mimetype", std::string(kOdsMimeType), false},
         {"META-INF/manifest.xml",
          manifest("<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\">"
                   "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\"/>"
                   "</manifest:encryption-data>")},
         {"content.xml", std::string(64, '\x9C')}});
    // The content part is 64 bytes that are not XML, yet the expected text speaks of encryption
    // and not of invalid XML. The manifest must therefore be consulted before the content is
    // parsed.
    for (const char* password : {static_cast<const char*>(nullptr), "secret"}) {
        auto refused = open_import(engine, "locked.ods", encrypted, false, password);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(),
                  "We can't import 'locked.ods': the file is not a valid spreadsheet: encrypted "
                  "ODS files are not supported");
    }
}

// Rebuilds a protected workbook from two files of test data, one for each stream, wrapped in a
// compound file on every call.
std::string encrypted_fixture(std::string_view name) {
    std::string streams[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = std::string(calvix::test_paths::source_root()) +
                                 "/formats/encrypted/tests/data/" + std::string(name) +
                                 (i == 0 ? ".info" : ".package");
        // Binary mode matters: newline translation on some platforms would alter the encrypted
        // bytes.
        std::ifstream in(path, std::ios::binary);
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a string. A missing file is reported here by its path, and the
        // function goes on with an empty stream.
        EXPECT_TRUE(in) << path;
        std::ostringstream out;
        out << in.rdbuf();
        streams[i] = out.str();
    }
    return cfb_builder::build({{"EncryptionInfo", streams[0]}, {"EncryptedPackage", streams[1]}})
        .bytes;
}

TEST(FileOpenImports, PasswordProtectedPackage) {
    testing::XlsxFilesRegistered registered;
    for (const std::string_view fixture : {"agile_sha512_aes256", "standard_aes128"}) {
        const std::string bytes = encrypted_fixture(fixture);
        // One engine goes through all three attempts, as a user would, and a new one for each
        // fixture keeps the check for no documents meaningful the second time. The variable does
        // not hide the namespace, because a name before a double colon is looked up without regard
        // to variables.
        engine::Engine engine;
        auto asked = engine::run_command(
            engine, "file.open",
            {{"name", "locked.xlsx"}, {"base64", engine::base64_encode(bytes)}});
        ASSERT_FALSE(asked);
        // The kind separates a request for a password from a final refusal: no password gives
        // NeedsPassword, while a wrong one gives a plain Message. This is why the command is run
        // directly here.
        EXPECT_EQ(asked.error().kind(), engine::CommandError::Kind::NeedsPassword);
        EXPECT_EQ(asked.error().text(),
                  "'locked.xlsx' is password-protected. Enter its password to open it.");
        auto wrong = engine::run_command(engine, "file.open",
                                         {{"name", "locked.xlsx"},
                                          {"base64", engine::base64_encode(bytes)},
                                          {"password", "guess"}});
        ASSERT_FALSE(wrong);
        EXPECT_EQ(wrong.error().kind(), engine::CommandError::Kind::Message);
        EXPECT_EQ(wrong.error().text(),
                  "The password is incorrect. Check that Caps Lock is off and try again.");
        // Neither failed attempt may leave a half-opened document behind.
        EXPECT_TRUE(engine.documents.empty());
        // The password mixes ASCII with two-byte and four-byte UTF-8 characters. Office encryption
        // hashes passwords as UTF-16, where the last character needs a surrogate pair, so a
        // conversion that handles only ASCII or single units would fail here.
        auto opened =
            engine::run_command(engine, "file.open",
                                {{"name", "locked.xlsx"},
                                 {"base64", engine::base64_encode(bytes)},
                                 {"password", "Tessary p\xC3\xA4ssw\xC3\xB6rd \xF0\x9D\x84\x9E"}});
        ASSERT_TRUE(opened) << opened.error().text();
        // Checked first because indexing an empty JSON array through a non-const value would add a
        // null element and hide the real cause.
        ASSERT_FALSE((*opened)["warnings"].empty());
        EXPECT_EQ((*opened)["warnings"][0], engine::kPasswordNote);
        const model::Workbook& book = (*engine.active_document())->workbook();
        EXPECT_EQ(book.sheet(0).name, "Locked");
        EXPECT_EQ(book.sheet(0).value_at(0, 0).as_text(), "secret");
        EXPECT_EQ(book.sheet(0).value_at(0, 1).as_number(), 42.0);
        // The password note is not shown as a warning.
        for (const engine::UiRequest& request : engine.ui_requests)
            EXPECT_EQ(request.args.get().dump().find("password-protected"), std::string::npos);
    }
}

TEST(FileOpenImports, UnsupportedEncryptionIsNamed) {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    // Sent without a password: the answer must name the certificate encryption at once and not ask
    // for a password that could not help.
    auto refused = engine::run_command(
        engine, "file.open",
        {{"name", "cert.xlsx"},
         {"base64", engine::base64_encode(encrypted_fixture("agile_certificate_only"))}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(),
              "'cert.xlsx' uses certificate encryption, which Tessary can't open yet. Remove the "
              "password in the program that set it and try again.");
}

}  // namespace
}  // namespace calvix::xlsx
