// The file family run by id through run_command: open, save, encode and
// export, properties and options, new documents and samples, closing and
// switching windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_access_block.h"
#include "engine/files/tests/peak_memory.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/json_format/workbook_file.h"
#include "engine/macros/run/macro_run_entry.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;

using Folder = TempFolder;

// A workbook with A1 = 2 and A2 = A1*3 whose stored result is stale.
model::Workbook formula_book() {
    // A default workbook already has a sheet 0, so none is added before the cells are filled.
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    EXPECT_TRUE(sheet.set_value(0, 0, Value::number(2)));
    model::Cell cell = test::formula_cell("A1*3");
    // With A1 = 2 the formula gives 6, so a test can tell a recalculated 6 from the stored 0.
    cell.value = Value::number(0);
    EXPECT_TRUE(sheet.set_cell(1, 0, cell));
    // The leading equals sign must not turn this text into a formula, and its commas and quotes
    // force the CSV writer to quote the field and double the inner quotes.
    EXPECT_TRUE(sheet.set_value(2, 0, Value::text_from_str("=not a formula, a, \"text\"")));
    return book;
}

// A failed encoding is recorded as a test failure and gives an empty string, so the calling test
// goes on with no bytes instead of reading a missing result.
std::string json_bytes(const model::Workbook& book) {
    auto text = workbook_to_json(book);
    EXPECT_TRUE(text.has_value()) << (text ? "" : text.error());
    return text ? text->joined() : std::string();
}

// Gives the error's text for comparison. An unexpected success gives "succeeded: " and the reply,
// so the comparison fails and shows what the command answered.
std::string run_error(Engine& engine, std::string_view id, Json params) {
    auto r = run_command(engine, id, std::move(params));
    return r ? "succeeded: " + r->dump() : r.error().text();
}

// Gives the reply of a command that must succeed. A failure is recorded with the id and the error,
// and the test goes on with a null reply. The check is not fatal, so cleanup placed after a call
// still runs.
Json run_ok(Engine& engine, std::string_view id, Json params) {
    auto r = run_command(engine, id, std::move(params));
    EXPECT_TRUE(r.has_value()) << id << ": " << (r ? "" : r.error().text());
    return r ? *r : Json();
}

// Bytes that don't decode give "<bad>", which matches no text the tests expect, so a malformed
// reply fails the comparison.
std::string decode(const Json& base64) {
    auto bytes = base64_decode(base64.get<std::string>());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<bad>";
}

// A package reader that opens any file as one empty sheet with seven notes.
calvix::Expected<ReadPackage, std::string> read_with_seven_notes(std::string_view, std::string_view,
                                                                 ReleasableBytes*) {
    // The workbook starts with no sheets at all, so "S" ends up as its sole sheet.
    ReadPackage read{model::Workbook::without_sheets(), {}};
    for (int i = 1; i <= 7; ++i) read.notes.push_back("Note " + std::to_string(i) + ".");
    if (const auto sheet = read.workbook.add_sheet("S"); !sheet)
        return std::unexpected(sheet.error());
    return read;
}

// Each note comes back once in the reply, and the one message tells the
// first five once each.
TEST(FileOpenCommand, EachImportNoteIsToldOnce) {
    // The reader is set for the whole process and not for one engine, so it stays in place for
    // later tests until it is cleared.
    set_xlsx_package_reader(read_with_seven_notes);
    Engine engine;
    // The bytes begin like a ZIP file, which is what an xlsx package is. The length 4 is passed
    // for the signature, and sixty zero bytes fill the rest up to 64, since the test reader looks
    // at none of them.
    const Json opened =
        run_ok(engine, "file.open",
               {{"name", "noted.xlsx"},
                {"base64", base64_encode(std::string("PK\x03\x04", 4) + std::string(60, '\0'))}});
    // Cleared before the first ASSERT, which can leave the test early. FileOpenCommand.Failures
    // expects packages to be refused for want of a reader, so one left in place would break it.
    set_xlsx_package_reader(nullptr);
    // The reply must hold all seven notes in the reader's order. The message is shorter: it spells
    // out five and counts the other 7 - 5 = 2.
    Json notes = Json::array();
    for (int i = 1; i <= 7; ++i) notes.push_back("Note " + std::to_string(i) + ".");
    EXPECT_EQ(opened["warnings"], notes);
    // This must stop the test on failure, because the next lines index the first request.
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Message);
    EXPECT_EQ(engine.ui_requests[0].text,
              "Note 1.\n\nNote 2.\n\nNote 3.\n\nNote 4.\n\nNote 5.\n\n"
              "2 additional import warnings.");
}

// A package reader that opens any file as one sheet whose macros are those
// of the case being run.
enum class ReadMacros { None, Kept, Dropped };
// The reader's parameters have no room for the case, so the test puts it here before each open and
// the reader picks it up during the open.
ReadMacros read_macros = ReadMacros::None;
calvix::Expected<ReadPackage, std::string> read_with_macros(std::string_view, std::string_view,
                                                            ReleasableBytes*) {
    // The note is the same in every case, so the `macros` member of the reply can't have been
    // derived from its words.
    ReadPackage read{model::Workbook::without_sheets(), {"A note."}};
    if (const auto sheet = read.workbook.add_sheet("S"); !sheet)
        return std::unexpected(sheet.error());
    // A workbook that carries a macro project is what the reply calls "kept". The dropped case has
    // no project and sets just the flag below.
    if (read_macros == ReadMacros::Kept)
        read.workbook.vba_project = model::SharedBytes(std::vector<std::uint8_t>{0xD0, 0xCF});
    read.macros_dropped = read_macros == ReadMacros::Dropped;
    return read;
}

// The reply says whether the file's macros were kept or dropped, so that
// nobody has to read it from the notes' words.
TEST(FileOpenCommand, TheReplyTellsTheFilesMacros) {
    set_xlsx_package_reader(read_with_macros);
    // A null stands for "no macros to tell of". The lookup below falls back to null when the reply
    // has no `macros` member, so the None case passes when the member is left out.
    const std::pair<ReadMacros, Json> cases[] = {
        {ReadMacros::None, Json()}, {ReadMacros::Kept, "kept"}, {ReadMacros::Dropped, "dropped"}};
    for (const auto& [macros, member] : cases) {
        // Must be set before the open, which calls the reader.
        read_macros = macros;
        // A fresh engine for each case keeps the documents of the earlier cases out of the open.
        Engine engine;
        const Json opened = run_ok(
            engine, "file.open",
            {{"name", "book.xlsm"},
             {"base64", base64_encode(std::string("PK\x03\x04", 4) + std::string(60, '\0'))}});
        EXPECT_EQ(opened.value("macros", Json()), member);
        EXPECT_EQ(opened["warnings"], Json::array({"A note."}));
    }
    // The loop has no fatal check, so a failed case still reaches this line and the reader doesn't
    // leak into other tests.
    set_xlsx_package_reader(nullptr);
}

// The stored result of A2 is 0, so the 6 in the CSV shows that the formula was calculated again
// between reading the bytes and writing them.
TEST(FileOpenCommand, JsonBytesOpenAndSaveAsCsvWithRecalculatedValues) {
    Engine engine;
    const Json opened =
        run_ok(engine, "file.open",
               {{"name", "calc.json"}, {"base64", base64_encode(json_bytes(formula_book()))}});
    EXPECT_EQ(opened["title"], "calc.json");
    EXPECT_EQ(opened["sheets"], Json::array({"Sheet1"}));
    EXPECT_EQ(opened["warnings"], Json::array());
    const Json saved = run_ok(engine, "file.saveBytes", {{"format", "csv"}});
    EXPECT_EQ(saved["name"], "calc.csv");
    EXPECT_EQ(decode(saved["base64"]), "2\r\n6\r\n\"=not a formula, a, \"\"text\"\"\"\r\n");
    // The first two lines take 3 bytes each with their line ends. The text has 25 characters, two
    // outer quotes, two more for the doubled inner ones and a line end, which makes 31, and 3 + 3
    // + 31 = 37.
    EXPECT_EQ(saved["bytes"], 37);
    // Bytes without a path: no path, not edited.
    EXPECT_FALSE(test::active(engine).path);
    EXPECT_FALSE(test::active(engine).edited());
}

TEST(FileOpenCommand, PathOpenAlreadyOpenAndStartupReplacement) {
    Folder dir;
    const std::string path = dir.file("book.json");
    write_whole(path, json_bytes(formula_book()));
    Engine engine;
    // A start-up workbook that nobody has edited gives way to the opened file, so there is still
    // one document afterwards and it has index 0.
    new_blank_workbook(engine);  // the untouched start-up workbook
    const Json opened = run_ok(engine, "file.open", {{"path", path}});
    EXPECT_EQ(engine.documents.size(), 1u);
    EXPECT_EQ(opened["index"], 0);
    EXPECT_EQ(opened["title"], "book.json");
    EXPECT_EQ(test::active(engine).path, path);
    EXPECT_EQ(test::active(engine).source_path(), path);

    // Another document is put beside the opened one, so that the second open has to bring index 0
    // back to the front.
    new_blank_workbook(engine);
    // With the file gone, any attempt to read it would fail the open. The reply can therefore come
    // just from matching the path against the open documents.
    std::filesystem::remove(path);  // an open path is not read again
    EXPECT_EQ(run_ok(engine, "file.open", {{"path", path}}),
              (Json{{"alreadyOpen", true}, {"index", 0}}));
    EXPECT_EQ(engine.active_doc, 0u);
}

TEST(FileOpenCommand, CellFileNameNamesTheFileTheDocumentWasReadFrom) {
    Folder dir;
    model::Workbook book;
    // The reference is to A2 because the formula itself sits in A1 and would otherwise refer to
    // its own cell.
    EXPECT_TRUE(book.sheet_mut(0).set_cell(0, 0, test::formula_cell("CELL(\"filename\",A2)")));
    const std::string path = dir.file("named.json");
    write_whole(path, json_bytes(book));
    Engine engine;
    run_ok(engine, "file.open", {{"path", path}});
    // Cutting the 10 characters of "named.json" off the path leaves the folder with its trailing
    // separator. A file /tmp/x/named.json thus has to give "/tmp/x/[named.json]Sheet1".
    const std::string folder = path.substr(0, path.size() - std::string("named.json").size());
    EXPECT_EQ(test::active(engine).workbook().sheet(0).value_at(0, 0).as_text(),
              folder + "[named.json]Sheet1");
    // A workbook made in the program has no file to name.
    new_blank_workbook(engine);
    // After the new workbook is made it is the active one, so this looks at its source path and
    // not at that of the file.
    EXPECT_FALSE(test::active(engine).source_path());
}

// The counterpart of the start-up replacement: one changed cell is enough to keep the start-up
// workbook, and the opened file becomes the second document.
TEST(FileOpenCommand, EditedStartupWorkbookStays) {
    Folder dir;
    write_whole(dir.file("b.json"), json_bytes(formula_book()));
    Engine engine;
    new_blank_workbook(engine);
    (void)test::active(engine).workbook_mut().sheet_mut(0).set_cell(
        0, 0, model::Cell{Value::number(1), {}, 0});
    run_ok(engine, "file.open", {{"path", dir.file("b.json")}});
    EXPECT_EQ(engine.documents.size(), 2u);
}

TEST(FileOpenCommand, Failures) {
    Folder dir;
    Engine engine;
    // The hyphen is not in the standard base64 alphabet, so the bytes are refused as a bad
    // parameter before any format is considered.
    EXPECT_EQ(run_error(engine, "file.open", {{"base64", "a-b"}}),
              "invalid parameters for `file.open`: invalid base64");
    const std::string missing = dir.file("none.json");
    EXPECT_EQ(run_error(engine, "file.open", {{"path", missing}}),
              missing + ": No such file or directory");
    // Just the beginning is compared, because what follows is the detail of the parse error. A
    // search backwards from position 0 can match nowhere but at the start.
    EXPECT_EQ(run_error(engine, "file.open", {{"name", "x.json"}, {"base64", base64_encode("{")}})
                  .rfind("not a Tessary JSON workbook: ", 0),
              0u);
    // The format is told from the bytes here: the name ends in .dat, yet the error speaks of an
    // xlsx package.
    EXPECT_EQ(run_error(engine, "file.open",
                        {{"name", "data.dat"}, {"base64", base64_encode("PK\x03\x04rest")}}),
              "We can't open 'data.dat': opening xlsx packages is not available in this version "
              "yet");
    // Plain text has no signature to go by, so in this case the name's extension leads to the
    // delimited text error.
    EXPECT_EQ(
        run_error(engine, "file.open", {{"name", "a.csv"}, {"base64", base64_encode("a,b\r\n")}}),
        "We can't open 'a.csv': importing delimited text is not available in this version "
        "yet");
    // The leading bytes win over the .xlsx name here too. They mark a legacy compound file, and
    // the error says that it holds no workbook stream.
    EXPECT_EQ(run_error(engine, "file.open",
                        {{"name", "memo.xlsx"},
                         {"base64", base64_encode("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1....")}}),
              "'memo.xlsx' is a legacy binary file but not a workbook (no workbook "
              "stream). Tessary can't open it.");
    // None of the refused opens may leave a half-made document behind.
    EXPECT_TRUE(engine.documents.empty());
    // No bytes and no path: the interface's open dialog.
    EXPECT_EQ(run_ok(engine, "file.open", Json::object()), Json());
    // The earlier failures asked the interface for nothing, so the open dialog is the first and
    // sole request.
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "open");
}

TEST(FileOpenCommand, StoredScriptsStayUntrusted) {
    model::Workbook book;
    // Scripts travel inside the workbook under this hidden name, so they survive the trip through
    // JSON and arrive with the file.
    store_hidden_json(book, "_qv_scripts", Json{{"Tidy", Json::array({{{"id", "cell.set"}}})}});
    Engine engine;
    run_ok(engine, "file.open", {{"name", "s.json"}, {"base64", base64_encode(json_bytes(book))}});
    EXPECT_FALSE(test::active(engine).scripts_trusted);
    // A file without stored scripts has nothing to distrust. Opening it second also shows that the
    // flag belongs to the document and not to the engine.
    run_ok(engine, "file.open",
           {{"name", "plain.json"}, {"base64", base64_encode(json_bytes(model::Workbook()))}});
    EXPECT_TRUE(test::active(engine).scripts_trusted);
}

// A workbook read from a file, by path or by its bytes, is untrusted: its
// macro asks before it runs, and runs once approved.
TEST(FileOpenCommand, AMacroOfAnOpenedFileAsksBeforeItRuns) {
    // The runtime is registered for the whole process. Macros need it in the maker engine and in
    // the engines that open the file later.
    register_macro_runtime(&tessary_macro_runtime());
    // The destructor takes the runtime out again however the test ends. It is declared before the
    // engines, so it runs after they are gone.
    struct Unregister {
        ~Unregister() { register_macro_runtime(nullptr); }
    } unregister;
    Folder dir;
    const std::string path = dir.file("book.json");
    {
        // The macro is made and run in this engine first. There the workbook's trust is "local"
        // and no approval is asked for, so the question further down must come from opening the
        // file and not from the macro.
        Engine maker;
        test::open(maker, model::Workbook::new_workbook());
        run_ok(maker, "macro.save",
               {{"macro", {{"name", "Tidy"}, {"steps", {{{"command", "home.bold"}}}}}}});
        EXPECT_EQ(run_ok(maker, "document.inspect", Json::object())["trust"], "local");
        EXPECT_TRUE(run_command(maker, "macro.run", {{"name", "Tidy"}}));
        run_ok(maker, "file.save", {{"path", path}});
    }
    const Json by_path = {{"path", path}};
    // The bytes are read from the file just saved, so both routes open the same content and differ
    // just in how it arrives.
    const Json by_bytes = {{"name", "book.json"}, {"base64", base64_encode(read_whole(path))}};
    for (const Json& open : {by_path, by_bytes}) {
        // A new engine per route keeps the second open from meeting the first document, or an
        // approval given for it.
        Engine engine;
        run_ok(engine, "file.open", open);
        EXPECT_EQ(run_ok(engine, "document.inspect", Json::object())["trust"], "fromFile");
        EXPECT_EQ(run_error(engine, "macro.run", {{"name", "Tidy"}}),
                  "approve: Run macro 'Tidy'? It came with a workbook you opened. (run again "
                  "with `approve: true`)");
        // The approval comes with the run itself: the same command that was refused goes through
        // once `approve` is true.
        run_ok(engine, "macro.run", {{"name", "Tidy"}, {"approve", true}});
    }
}

TEST(FileSaveCommand, JsonSaveRebindsCsvSaveIsAnExport) {
    Folder dir;
    Engine engine;
    test::open(engine, formula_book());
    // The edit below also puts a 9 in F6, which widens the sheet to six columns. That is what the
    // start of the CSV shows.
    Document& doc = test::active(engine);
    (void)doc.workbook_mut().sheet_mut(0).set_cell(5, 5, model::Cell{Value::number(9), {}, 0});
    ASSERT_TRUE(doc.edited());

    const std::string csv = dir.file("a.csv");
    EXPECT_EQ(run_ok(engine, "file.save", {{"path", csv}})["path"], csv);
    // Row 1 has a value in A and five empty fields up to F, so it is "2", five commas and a line
    // end: 1 + 5 + 2 = 8 characters.
    EXPECT_EQ(read_whole(csv).substr(0, 8), "2,,,,,\r\n");
    // CSV can't hold the whole workbook, so such a save neither clears the edited state nor
    // becomes the document's file.
    EXPECT_TRUE(test::active(engine).edited());
    EXPECT_FALSE(test::active(engine).path);

    const std::string json = dir.file("b.json");
    const Json saved = run_ok(engine, "file.save", {{"path", json}});
    EXPECT_EQ(saved["path"], json);
    // The reported size must be the size of the file on disk.
    EXPECT_EQ(read_whole(json).size(), saved["bytes"].get<std::size_t>());
    EXPECT_FALSE(test::active(engine).edited());
    EXPECT_EQ(test::active(engine).path, json);
    EXPECT_EQ(test::active(engine).source_path(), json);
    EXPECT_EQ(test::active(engine).display_name(), "b.json");

    // Without a path: the document's own file and format.
    run_ok(engine, "file.save", {{"path", csv}});
    // The CSV save just before must not have taken over as the document's file, so a save without
    // a path still goes to b.json.
    const Json again = run_ok(engine, "file.save", Json::object());
    EXPECT_EQ(again["path"], json);
}

TEST(FileSaveCommand, CsvBytesAreTheActiveSheet) {
    Folder dir;
    Engine engine;
    test::open(engine, formula_book());
    const std::string csv = dir.file("a.csv");
    const Json saved = run_ok(engine, "file.save", {{"path", csv}});
    EXPECT_EQ(read_whole(csv), "2\r\n6\r\n\"=not a formula, a, \"\"text\"\"\"\r\n");
    // The count matches that of file.saveBytes for the same workbook: 3 + 3 + 31 bytes.
    EXPECT_EQ(saved["bytes"], 37);
}

TEST(FileSaveCommand, RefusalsLeaveTheTarget) {
    Folder dir;
    Engine engine;
    test::open(engine, formula_book());
    EXPECT_EQ(run_ok(engine, "file.save", Json::object()), Json());  // no path yet
    // A path that isn't a string counts as no path, so the command asks for one through the dialog
    // instead of failing.
    EXPECT_EQ(run_ok(engine, "file.saveAs", {{"path", 3}}), Json());
    EXPECT_EQ(engine.ui_requests.back().dialog, "saveAs");

    // The last extension decides, so the .xlsx before .bak doesn't help. The error gives the
    // file's name without its folder.
    const std::string bak = dir.file("report.xlsx.bak");
    EXPECT_EQ(run_error(engine, "file.save", {{"path", bak}}),
              "report.xlsx.bak: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    const std::string xls = dir.file("old.xls");
    // The old content is a marker: if it is still there afterwards, the refusal came before the
    // file was touched.
    write_whole(xls, "keep");
    EXPECT_EQ(run_error(engine, "file.saveAs", {{"path", xls}}),
              "The .xls (BIFF8) format is supported for import only. Save as .xlsx or another "
              "supported export format.");
    EXPECT_EQ(read_whole(xls), "keep");
    // A PDF path exports the pages and leaves the document's own path alone.
    const std::string pdf = dir.file("r.PDF");
    // The extension is matched without regard to case, so .PDF works like .pdf.
    EXPECT_EQ(run_ok(engine, "file.save", {{"path", pdf}})["path"], pdf);
    EXPECT_TRUE(read_whole(pdf).starts_with("%PDF-1.7\n"));
    const std::string json = dir.file("b.json");
    write_whole(json, "keep");
    {
        // The block holds for as long as this object lives. The braces end it before the test
        // reads the file back.
        FileAccessBlock block;
        EXPECT_EQ(run_error(engine, "file.save", {{"path", json}}),
                  json +
                      ": scripts, and macro steps without the permission, can't read or write "
                      "files");
    }
    EXPECT_EQ(read_whole(json), "keep");
    // Neither the refusals nor the PDF export may have given the document a path.
    EXPECT_FALSE(test::active(engine).path);
}

// The text is written into the file while it is made: a workbook whose
// encoding fails after megabytes of it were written leaves the old file as
// it was and no temporary file.
TEST(FileSaveCommand, FailureMidwayLeavesTheOldFile) {
    Folder dir;
    Engine engine;
    model::Workbook book;
    // The many rows make the JSON large enough for part of it to be in the file before the encoder
    // reaches the value that fails.
    for (std::uint32_t row = 0; row < 40'000; ++row)
        EXPECT_TRUE(book.sheet_mut(0).set_value(
            row, 0, Value::text_from_str("a longer text in every cell " + std::to_string(row))));
    // Without more than two chunks of text the failure might come before anything was written, and
    // the test would prove nothing. The size is taken before the infinite number is set, because
    // the encoding fails from then on.
    ASSERT_GT(json_bytes(book).size(), 2 * kTextChunkBytes);
    // Written after the sheets.
    book.calc.max_change = std::numeric_limits<double>::infinity();
    test::open(engine, std::move(book));
    const std::string json = dir.file("b.json");
    write_whole(json, "keep");
    EXPECT_EQ(run_error(engine, "file.save", {{"path", json}}),
              "cannot save a number that is not finite in the calculation settings");
    EXPECT_EQ(read_whole(json), "keep");
    // Listing the whole folder finds a leftover temporary file whatever its name is.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"b.json"});
    EXPECT_FALSE(test::active(engine).path);
}

TEST(FileSaveBytesCommand, NamesAndRefusals) {
    Engine engine;
    EXPECT_EQ(run_error(engine, "file.saveBytes", Json::object()),
              "command `file.saveBytes` is not available right now: no workbook open");
    test::open(engine, formula_book(), "Budget");
    // A PDF can be written to a path by file.save but is no format for bytes, so it gets the same
    // answer as an unknown extension.
    EXPECT_EQ(run_error(engine, "file.saveBytes", {{"format", "pdf"}}),
              "Budget.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    EXPECT_EQ(run_error(engine, "file.saveBytes", {{"format", "ods"}}),
              "ODS is supported for data import only. Save as .xlsx or another supported export "
              "format.");
    // The workbook has no file of its own and no format is given, so the name falls back to .xlsx.
    // The test looks just for that name and leaves the rest of the error open.
    EXPECT_NE(run_error(engine, "file.saveBytes", Json::object()).find("Budget.xlsx"),
              std::string::npos);
    const Json html = run_ok(engine, "file.saveBytes", {{"format", "html"}});
    EXPECT_EQ(html["name"], "Budget.html");
    EXPECT_EQ(decode(html["base64"]).rfind("<!doctype html>", 0), 0u);
}

TEST(FileExportCommands, PathsSheetsAndNoChangeToTheDocument) {
    Folder dir;
    Engine engine;
    model::Workbook book = formula_book();
    ASSERT_TRUE(book.add_sheet("Sheet2"));
    ASSERT_TRUE(book.sheet_mut(1).set_value(0, 0, Value::text_from_str("second")));
    test::open(engine, std::move(book));
    // Keeps hold of the workbook as it was before the exports, to compare with the document's own
    // at the end.
    const WorkbookPtr before = test::active(engine).workbook_ptr();

    const std::string out = dir.file("out");
    EXPECT_EQ(run_ok(engine, "file.exportCsv", {{"path", out}})["path"], out + ".csv");
    // Here the extension is matched by case, so ".CSV" doesn't count as ".csv" and a second one is
    // added.
    EXPECT_EQ(run_ok(engine, "file.exportCsv", {{"path", out + ".CSV"}})["path"], out + ".CSV.csv");
    // Sheet names are found without regard to case: "sheet2" gives Sheet2.
    const Json second =
        run_ok(engine, "file.exportCsv", {{"path", dir.file("a.csv")}, {"sheet", "sheet2"}});
    EXPECT_EQ(read_whole(dir.file("a.csv")), "second\r\n");
    EXPECT_EQ(second["bytes"], 8);
    // A number picks a sheet by its position counted from 0, so 1 is Sheet2 as well.
    const Json page =
        run_ok(engine, "file.exportHtml", {{"path", dir.file("p.html")}, {"sheet", 1}});
    EXPECT_NE(read_whole(dir.file("p.html")).find("<title>Sheet2</title>"), std::string::npos);
    // Exporting another sheet must not make it the active one, nor replace the document's workbook
    // with a changed copy.
    EXPECT_EQ(test::active(engine).active_sheet(), 0u);
    EXPECT_TRUE(test::active(engine).workbook_ptr().same(before));
    EXPECT_FALSE(test::active(engine).path);

    // The two export commands share their parameter check, which is why the error names
    // `file.export`. A path that is a number counts as missing.
    EXPECT_EQ(run_error(engine, "file.exportCsv", {{"path", 5}}),
              "invalid parameters for `file.export`: missing `path`");
    EXPECT_EQ(run_error(engine, "file.exportHtml", {{"path", out}, {"sheet", "nope"}}),
              "invalid parameters for `sheet`: no sheet named `nope`");
}

// An export is written as a save is: a sheet large enough to be cut into
// slices on several threads gives the bytes of Save As .csv, and a sheet of
// its other sheets' choosing gives that sheet's.
TEST(FileExportCommands, ExportGivesTheBytesOfSaveAs) {
    Folder dir;
    Engine engine;
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 6'000; ++row) {
        ASSERT_TRUE(sheet.set_value(row, 0, Value::number(row * 0.25)));
        ASSERT_TRUE(sheet.set_value(
            row, 2, Value::text_from_str("a \"quoted\", text " + std::to_string(row))));
        // Column B stays empty and D is left out in every seventh row, starting with the first, so
        // the comparison covers gaps inside a row and at its end.
        if (row % 7 != 0) ASSERT_TRUE(sheet.set_value(row, 3, Value::boolean(row % 2 == 0)));
    }
    ASSERT_TRUE(book.add_sheet("Other"));
    ASSERT_TRUE(book.sheet_mut(1).set_value(2, 1, Value::text_from_str("other")));
    test::open(engine, std::move(book));

    // Without `sheet` the active sheet is exported, which is also the one that Save As writes.
    const Json exported = run_ok(engine, "file.exportCsv", {{"path", dir.file("export")}});
    run_ok(engine, "file.saveAs", {{"path", dir.file("saved.csv")}});
    const std::string bytes = read_whole(dir.file("export.csv"));
    // Guards the test itself: if the sheet shrank, it might no longer be cut into slices and the
    // comparison would say little.
    EXPECT_GT(bytes.size(), std::size_t{150'000});
    // Compared as a plain truth value, so a difference doesn't print two texts of this size.
    EXPECT_TRUE(bytes == read_whole(dir.file("saved.csv")));
    EXPECT_EQ(exported["bytes"], bytes.size());
    run_ok(engine, "file.exportCsv", {{"path", dir.file("other.csv")}, {"sheet", "Other"}});
    // B3 is the sole filled cell. The rows and columns before it are still written, so rows 1 and
    // 2 are a lone comma each.
    EXPECT_EQ(read_whole(dir.file("other.csv")), ",\r\n,\r\n,other\r\n");
}

// An export streams its text into the file: a sheet of 64 MiB of CSV is
// never held whole (builds without sanitizers measure it).
TEST(FileExportCommands, ExportHoldsNoWholeText) {
    // Sanitizers add memory of their own, which would spoil the measurement.
    SKIP_UNDER_SANITIZERS();
    Folder dir;
    Engine engine;
    model::Workbook book;
    const Value text = Value::text_from_str(std::string(4000, 'w'));
    // The texts alone come to 16,800 * 4,000 = 67,200,000 bytes, just over the 67,108,864 of 64
    // MiB. The numbers, commas and line ends come on top.
    for (std::uint32_t row = 0; row < 16'800; ++row) {
        ASSERT_TRUE(book.sheet_mut(0).set_value(row, 0, text));
        ASSERT_TRUE(book.sheet_mut(0).set_value(row, 1, Value::number(row)));
    }
    test::open(engine, std::move(book));
    // Started after the workbook is built and opened, so that the memory of the cells isn't
    // counted as the export's.
    const PeakSince peak;
    const Json exported = run_ok(engine, "file.exportCsv", {{"path", dir.file("long.csv")}});
    // Taken before anything else is allocated, so the peak is that of the export.
    const std::uint64_t held = peak.bytes();
    EXPECT_GT(exported["bytes"].get<std::uint64_t>(), std::uint64_t{64} << 20);
    // The limit is half the size of the text, so holding it whole even once would go over it.
    EXPECT_LT(held, std::uint64_t{32} << 20) << "held " << (held >> 20) << " MiB";
}

TEST(FilePropertiesCommand, SetsAsOneUndoStep) {
    Engine engine;
    test::open(engine, model::Workbook());
    // The reply lists the properties that weren't given too, with an empty text for each one that
    // isn't set.
    const Json all = run_ok(engine, "file.properties", {{"author", "Ann"}, {"keywords", "k"}});
    EXPECT_EQ(all, (Json{{"author", "Ann"},
                         {"company", ""},
                         {"description", ""},
                         {"keywords", "k"},
                         {"subject", ""},
                         {"title", ""}}));
    // An empty text clears a property, while one that isn't named keeps its value: the author is
    // still "Ann" below. A null or a number is accepted without an error.
    run_ok(engine, "file.properties", {{"keywords", ""}, {"title", nullptr}, {"subject", 5}});
    const Document& doc = test::active(engine);
    EXPECT_EQ(doc.workbook().props->keywords, "");
    EXPECT_EQ(doc.workbook().props->author, "Ann");
    // No change at all still leaves its step.
    run_ok(engine, "file.properties", Json::object());
    // Three runs leave three steps, one per run however many properties it set.
    ASSERT_EQ(doc.undo.size(), 3u);
    EXPECT_EQ(doc.undo[0].label, "Properties");
    EXPECT_EQ(doc.undo[1].workbook->props->keywords, "k");  // the version before the second run
    EXPECT_TRUE(doc.edited());
}

TEST(FileOptionsCommand, CalculationSettings) {
    Engine engine;
    // The command works with no workbook open. There are no settings to show then, so
    // `calculation` is null, but the dialog is still asked for.
    EXPECT_EQ(run_ok(engine, "file.options", Json::object()), (Json{{"calculation", nullptr}}));
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "options");
    model::Workbook book;
    // Just the mode and the iteration switch are changed. The 0.001 and 100 in the reply are the
    // defaults of a new workbook.
    book.calc.mode = model::CalcMode::AutomaticExceptTables;
    book.calc.iterative = true;
    test::open(engine, std::move(book));
    EXPECT_EQ(run_ok(engine, "file.options", Json::object()),
              (Json{{"calculation",
                     {{"iterative", true},
                      {"maxChange", 0.001},
                      {"maxIterations", 100},
                      {"mode", "automaticExceptTables"}}}}));
}

TEST(FileNewCommand, BlankNumberingAndUnknownSamples) {
    Engine engine;
    EXPECT_EQ(run_ok(engine, "file.new", Json::object()), (Json{{"index", 0}, {"title", "Book1"}}));
    // A sample that isn't a string is ignored, so this makes a second blank workbook with the next
    // number.
    EXPECT_EQ(run_ok(engine, "file.new", {{"sample", 3}})["title"], "Book2");
    run_ok(engine, "file.close", {{"force", true}});
    // file.close acts on the active document, so Book1 is brought forward first. It was never
    // edited and closes without `force`.
    run_ok(engine, "window.activate", {{"index", 0}});
    run_ok(engine, "file.close", Json::object());
    // With no document left the numbering starts again at 1.
    EXPECT_EQ(run_ok(engine, "file.new", Json::object())["title"], "Book1");
    // An empty name is still a name: it is looked up and refused, not taken as a request for a
    // blank workbook.
    for (const char* name : {"Sales", "demo", ""})
        EXPECT_EQ(run_error(engine, "file.new", {{"sample", name}}),
                  std::string("invalid parameters for `file.new`: unknown sample `") + name + "`");
    EXPECT_EQ(engine.documents.size(), 1u);
}

TEST(FileCloseCommand, AsksBeforeLosingWork) {
    Engine engine;
    test::open(engine, model::Workbook());
    (void)test::active(engine).workbook_mut().sheet_mut(0).set_cell(
        0, 0, model::Cell{Value::number(1), {}, 0});
    // The command succeeds although nothing was closed. The reply says why, and the question goes
    // to the interface as a dialog.
    EXPECT_EQ(run_ok(engine, "file.close", Json::object()),
              (Json{{"closed", false}, {"dirty", true}}));
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "saveChanges");
    EXPECT_EQ(engine.ui_requests[0].args.get(), (Json{{"title", "Book1"}}));
    EXPECT_EQ(engine.documents.size(), 1u);

    // With a second window open, closing one loses no work, because the document stays in the
    // other. So nothing is asked, in spite of the edit.
    ASSERT_TRUE(engine.new_window());
    EXPECT_EQ(run_ok(engine, "file.close", Json::object()),
              (Json{{"closed", true}, {"document", false}}));
    EXPECT_EQ(engine.windows.size(), 1u);
    ASSERT_TRUE(engine.new_window());
    // `document` asks for the whole workbook with all its windows, which would lose the edit, so
    // the question comes back.
    EXPECT_EQ(run_ok(engine, "file.close", {{"document", true}}),
              (Json{{"closed", false}, {"dirty", true}}));
    // `force` skips the question and both windows go with the document.
    EXPECT_EQ(run_ok(engine, "file.close", {{"document", true}, {"force", true}}),
              (Json{{"closed", true}}));
    EXPECT_TRUE(engine.documents.empty());
    EXPECT_TRUE(engine.windows.empty());
}

TEST(WindowCommands, CloseAndActivate) {
    Engine engine;
    test::open(engine, model::Workbook(), "A");
    test::open(engine, model::Workbook(), "B");
    // The ids are kept because they name the windows through the switching and closing below. This
    // one shows A, and the later one shows B, the workbook that is edited.
    const std::uint64_t first_window = engine.windows[0].id;
    (void)test::active(engine).workbook_mut().sheet_mut(0).set_cell(
        0, 0, model::Cell{Value::number(1), {}, 0});
    const std::uint64_t b_window = engine.windows[1].id;

    // The id must be a JSON integer, so 2.0 is refused even though its value is whole.
    EXPECT_EQ(
        run_error(engine, "window.close", {{"window", 2.0}}),
        "invalid parameters for `window.close`: `window` must be a window or workbook id number");
    // Both ids are checked: a good `window` doesn't excuse a bad `doc`.
    EXPECT_EQ(
        run_error(engine, "window.close", {{"window", first_window}, {"doc", "x"}}),
        "invalid parameters for `window.close`: `doc` must be a window or workbook id number");
    // A negative index counts as not given, so the error is about the missing `window`. An index
    // of 7 is well formed and fails because nothing is there.
    EXPECT_EQ(run_error(engine, "window.activate", {{"index", -1}}),
              "invalid parameters for `window.activate`: missing `window`");
    EXPECT_EQ(run_error(engine, "window.activate", {{"index", 7}}),
              "invalid parameters for `window.activate`: no such window");

    // The changed workbook B is asked about after its window comes forward.
    run_ok(engine, "window.activate", {{"index", 0}});
    // A is in front now, so the next close has to bring B forward by itself for the active window
    // to change.
    EXPECT_EQ(engine.active_window, first_window);
    EXPECT_EQ(run_ok(engine, "window.close", {{"window", b_window}}),
              (Json{{"closed", false}, {"dirty", true}}));
    EXPECT_EQ(engine.active_window, b_window);
    EXPECT_EQ(engine.ui_requests.back().args.get(), (Json{{"title", "B"}}));

    // A hidden window is shown again when activated by its workbook's index.
    run_ok(engine, "window.activate", {{"window", first_window}});
    // Hiding keeps the window in the engine, so its id stays valid and activation can show it
    // again.
    engine.hide_window(first_window);
    // A null `window` counts as absent, which lets the index decide.
    run_ok(engine, "window.activate", {{"index", 0}, {"window", nullptr}});
    EXPECT_EQ(engine.active_window, first_window);
    EXPECT_FALSE(engine.window_by_id(first_window)->hidden);

    // A null `window` means the active one, here A's. It is the last window of an unedited
    // workbook, so the workbook closes with it and nothing is asked.
    EXPECT_EQ(run_ok(engine, "window.close", {{"window", nullptr}}),
              (Json{{"closed", true}, {"document", true}}));
    EXPECT_EQ(engine.documents.size(), 1u);
    const Json list = run_ok(engine, "window.list", Json::object());
    ASSERT_EQ(list.size(), 1u);
    // Just the start of the title is compared, which leaves room for anything that follows the
    // workbook's name.
    EXPECT_EQ(list[0]["title"].get<std::string>().rfind("B", 0), 0u);
}

TEST(FileCommandTable, WorkbookChecks) {
    Engine engine;
    // The parameters are empty on purpose: the check for an open workbook comes before theirs, so
    // file.exportCsv must not complain about its missing path here.
    for (const char* id :
         {"file.save", "file.saveAs", "file.saveBytes", "file.close", "file.exportCsv",
          "file.exportHtml", "file.properties", "window.activate", "window.close"})
        EXPECT_EQ(run_error(engine, id, Json::object()),
                  std::string("command `") + id + "` is not available right now: no workbook open");
    // Listing needs no workbook and gives an empty array, not an error.
    EXPECT_EQ(run_ok(engine, "window.list", Json::object()), Json::array());
    // Neither the refused commands nor the listing may leave an entry in the journal.
    EXPECT_TRUE(engine.journal.entries.empty());
}

}  // namespace
}  // namespace calvix::engine
