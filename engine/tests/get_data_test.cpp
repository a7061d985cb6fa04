// engine/tests/get_data_test.cpp — the get-data import end to end on its JSON
// path (the delimited path needs the registered importer and is tested beside
// it): rows and header order, the limits checked before a sheet is made, the
// import as one action that a late failure takes back whole, and the tables
// list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/objects/table.h"

namespace calvix::engine {
namespace get_data_tests {

using namespace test;

// Runs the import commands through run_command and then reads the workbook, the undo list and the
// journal back from the engine. Fixture opens a default workbook with one sheet and turns a
// command into a reply or an error text. A successful import makes its new sheet the active one,
// and at and text_at read the active sheet, so cell checks look at the latest import. State stays
// in a Fixture between commands, so tests that loop over cases build a new one for each case.
struct Fixture {
    Engine engine;
    Fixture() { open(engine, model::Workbook()); }
    CommandResult run(std::string_view id, Json params) { return run_command(engine, id, params); }
    // Success comes back as "ok", so one string comparison catches both a wrong message and a
    // command that should have failed but did not.
    std::string error(std::string_view id, Json params) {
        const auto r = run(id, std::move(params));
        return r ? std::string("ok") : r.error().text();
    }
    // Looks the active workbook up again on each call, so a check after an import or an undo sees
    // the state that command left.
    const model::Workbook& book() { return active(engine).workbook(); }
    // Rows and columns count from 0, so at(1, 0) is A2, the first cell below the header.
    Value at(std::uint32_t row, std::uint32_t col) {
        return book().sheet(book().active_sheet.get()).value_at(row, col);
    }
    std::string text_at(std::uint32_t row, std::uint32_t col) {
        return at(row, col).display_text();
    }
};

TEST(GetData, JsonRecordsBecomeATableWithKeysInByteOrderAsOneUndoStep) {
    Fixture f;
    // Taken before the import, so the check below measures what the import adds, whatever opening
    // the workbook left there.
    const std::size_t undo = active(f.engine).undo.size();
    // The text starts with a blank and a line break, so white space before the array must be
    // accepted.
    const auto out = f.run("data.getData", Json{{"text", R"( 
  [{"name":"Ann","age":31},{"name":"Bo","age":7,"city":"Oslo"}])"}});
    ASSERT_TRUE(out) << out.error().text();
    // The reply's rows include the header: 1 + 2 records = 3. dump writes object keys in sorted
    // order, which makes comparing the text stable.
    EXPECT_EQ(out->dump(), R"({"cols":3,"rows":3,"sheet":"Sheet2"})");
    ASSERT_EQ(f.book().sheets.size(), 2u);
    EXPECT_EQ(f.book().active_sheet.get(), 1u);
    // age and name in byte order from the first record; city, met later, last.
    EXPECT_EQ(f.text_at(0, 0), "age");
    EXPECT_EQ(f.text_at(0, 1), "name");
    EXPECT_EQ(f.text_at(0, 2), "city");
    EXPECT_EQ(f.at(1, 0).as_number(), 31);
    EXPECT_EQ(f.text_at(1, 1), "Ann");
    // Ann has no city, which leaves a truly empty cell, not an empty text.
    EXPECT_EQ(f.at(1, 2).kind(), ValueKind::Empty);
    EXPECT_EQ(f.text_at(2, 2), "Oslo");
    const auto& tables = *f.book().sheet(1).tables;
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].range.to_a1(), "A1:C3");
    // Sheet, cells and table must together make one undo step; with more than one, the single undo
    // below would not bring the sheet count back to 1.
    EXPECT_EQ(active(f.engine).undo.size(), undo + 1);
    ASSERT_TRUE(f.run("edit.undo", Json::object()));
    EXPECT_EQ(f.book().sheets.size(), 1u);
}

TEST(GetData, ArraysWithoutRecordsStillImportOneColumn) {
    struct Case {
        const char* text;
        const char* result;
    };
    // A header row is written even without records: three plain values give 1 + 3 = 4 rows, and an
    // empty array gives the header alone, still as a table.
    const Case cases[] = {
        {"[1, 2, 3]", R"({"cols":1,"rows":4,"sheet":"Sheet2"})"},
        {"[]", R"({"cols":1,"rows":1,"sheet":"Sheet2"})"},
        // Nested values arrive as their JSON text.
        {R"([{"k":[1,{"x":true}]}])", R"({"cols":1,"rows":2,"sheet":"Sheet2"})"},
    };
    for (const Case& c : cases) {
        // A new workbook for each case, so the imported sheet is called Sheet2 each time.
        Fixture f;
        const auto out = f.run("data.getData", Json{{"text", c.text}});
        ASSERT_TRUE(out) << c.text << ": " << out.error().text();
        EXPECT_EQ(out->dump(), c.result) << c.text;
        EXPECT_EQ((*f.book().sheet(1).tables).size(), 1u) << c.text;
    }
    Fixture f;
    ASSERT_TRUE(f.run("data.getData", Json{{"text", R"([{"k":[1,{"x":true}]}])"}}));
    EXPECT_EQ(f.text_at(1, 0), R"([1,{"x":true}])");
}

TEST(GetData, ARecordsNewKeysJoinInByteOrderAndARepeatedKeyKeepsItsLastValue) {
    Fixture f;
    // The first record fixes m as the first column. The second brings z and b, which join sorted
    // as b, z, giving m, b, z. Its b occurs twice, 3 and then 5, and the 5 stays.
    const auto out =
        f.run("data.getData", Json{{"text", R"([{"m":1},{"z":2,"b":3,"m":4,"b":5}])"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.text_at(0, 0), "m");
    EXPECT_EQ(f.text_at(0, 1), "b");
    EXPECT_EQ(f.text_at(0, 2), "z");
    EXPECT_EQ(f.text_at(2, 0), "4");
    EXPECT_EQ(f.text_at(2, 1), "5");
    EXPECT_EQ(f.text_at(2, 2), "2");
    EXPECT_EQ(f.at(1, 1).kind(), ValueKind::Empty);
}

TEST(GetData, RefusalsComeBeforeAnySheetIsMade) {
    // The loop includes its upper bound, so it writes keys k0 to k16384: 16,385 columns, one more
    // than the 16,384 a sheet has.
    std::string wide = "[{";
    for (int i = 0; i <= 16'384; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    wide += "}]";
    // 1,048,576 values would just fill a sheet's rows, but the header needs one too, which makes
    // 1,048,577.
    std::string tall = "[";
    for (int i = 0; i < 1'048'576; ++i) tall += i ? ",0" : "0";
    tall += "]";
    struct Case {
        std::string text;
        Json delimiter;
        std::string error;
    };
    // Lines and columns in the messages count from 1: in the third case the x is the sixth
    // character of the second line. The euro sign is one character but lies at U+20AC, above the
    // U+00FF limit.
    const Case cases[] = {
        // A million "[" is the reader's nesting error, not a deep recursion.
        {std::string(1'000'000, '['), nullptr,
         "invalid parameters for `data.getData`: recursion limit exceeded at line 1 column 128"},
        {"[1,]", nullptr,
         "invalid parameters for `data.getData`: trailing comma at line 1 column 4"},
        {"\n [1] x", nullptr,
         "invalid parameters for `data.getData`: trailing characters at line 2 column 6"},
        {wide, nullptr, "Nothing to import."},
        {tall, nullptr, "Nothing to import."},
        {"a€b", "€",
         "invalid parameters for `data.getData`: `delimiter` must be one character up "
         "to U+00FF"},
    };
    for (const Case& c : cases) {
        // The command run is data.fromTextCsv, yet the expected messages name data.getData. Text
        // starting with a bracket is read as JSON here too, even after white space.
        Fixture f;
        Json params{{"text", c.text}};
        // A null in the table means that the parameter is not sent at all.
        if (!c.delimiter.is_null()) params["delimiter"] = c.delimiter;
        // The label is cut to 20 bytes because some of the texts are over a million bytes long.
        EXPECT_EQ(f.error("data.fromTextCsv", params), c.error) << c.text.substr(0, 20);
        EXPECT_EQ(f.book().sheets.size(), 1u);
        EXPECT_TRUE(active(f.engine).undo.empty());
    }
}

TEST(GetData, AFailureAfterTheSheetIsInTakesTheWholeImportBack) {
    Fixture f;
    // Workbook pointer and journal length are taken before the command, so the checks can show
    // that the failed import left the same workbook behind and no journal entry.
    const WorkbookPtr before = active(f.engine).workbook_ptr();
    const std::size_t journal = f.engine.journal.entries.size();
    // The formula below the header is refused by the cell entry, once the new
    // sheet exists.
    EXPECT_EQ(f.error("data.getData", Json{{"text", R"([{"a":"=SUM("}])"}}),
              "SUM has too few arguments. Use SUM(number1, [number2], ...)");
    EXPECT_TRUE(active(f.engine).workbook_ptr().same(before));
    EXPECT_EQ(f.book().sheets.size(), 1u);
    EXPECT_TRUE(active(f.engine).undo.empty());
    EXPECT_EQ(f.engine.journal.entries.size(), journal);
}

TEST(GetData, SourcesAndSheetNames) {
    {
        Fixture f;  // neither text nor path: the open dialog, nothing changed
        const auto out = f.run("data.getData", Json::object());
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->is_null());
        ASSERT_EQ(f.engine.ui_requests.size(), 1u);
        EXPECT_EQ(f.engine.ui_requests[0].dialog, std::optional<std::string>("open"));
        EXPECT_EQ(f.book().sheets.size(), 1u);
    }
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("get_data_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Two dots on purpose: a stem loses just the last extension, so the sheet is named sales.2024,
    // not sales.
    const std::string file = (dir / "sales.2024.json").string();
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before an import opens it.
    std::ofstream(file) << R"([{"q":1}])";
    {
        Fixture f;  // the sheet named after the file's stem; `text` wins over `path`
        const auto out = f.run("data.getData", Json{{"path", file}});
        ASSERT_TRUE(out) << out.error().text();
        EXPECT_EQ((*out)["sheet"], "sales.2024");
        // The file has the key q and the text has r, so the header cell checked below tells which
        // source was read.
        const auto second = f.run("data.getData", Json{{"path", file}, {"text", R"([{"r":2}])"}});
        ASSERT_TRUE(second) << second.error().text();
        EXPECT_EQ((*second)["sheet"], "Sheet2");  // the stem is taken: a default name
        EXPECT_EQ(f.text_at(0, 0), "r");
    }
    {
        Fixture f;  // a folder is no regular file
        // The full message is not pinned, just that the command fails and names the path.
        const std::string e = f.error("data.getData", Json{{"path", dir.string()}});
        EXPECT_NE(e, "ok");
        EXPECT_NE(e.find(dir.string()), std::string::npos) << e;
        EXPECT_EQ(f.book().sheets.size(), 1u);
    }
    std::filesystem::remove_all(dir);
    {
        Fixture f;
        const auto out = f.run("data.getData", Json{{"text", "[]"}, {"sheet", "Data"}});
        ASSERT_TRUE(out);
        EXPECT_EQ((*out)["sheet"], "Data");
    }
}

TEST(GetData, ProtectedStructureFailsWithTheSecondInsertsMessage) {
    model::Workbook b;
    // Set before the workbook is opened. The empty array used below imports without trouble
    // elsewhere, so the refusal can only come from the protection.
    b.protected_structure = true;
    Engine engine;
    open(engine, std::move(b));
    const auto r = run_command(engine, "data.getData", Json{{"text", "[]"}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "The workbook is protected and cannot be changed.");
}

TEST(GetData, DelimitedTextWithoutTheImporterIsNotAvailable) {
    Fixture f;
    // The text does not begin like JSON, so it takes the delimited path. The refusal must leave
    // the workbook with its one sheet.
    EXPECT_EQ(f.error("data.fromTextCsv", Json{{"text", "a,b\n1,2\n"}}),
              "importing delimited text is not available in this version yet");
    EXPECT_EQ(f.book().sheets.size(), 1u);
}

TEST(QueriesConnections, ListsEveryTableInSheetOrder) {
    Fixture f;
    // With no tables the reply is an empty array, not null.
    const auto none = f.run("data.queriesConnections", Json::object());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->dump(), "[]");
    ASSERT_TRUE(f.run("data.getData", Json{{"text", R"([{"a":1},{"a":2}])"}}));
    ASSERT_TRUE(f.run("data.getData", Json{{"text", "[]"}, {"sheet", "Empty"}}));
    // Here rows counts records without the header, unlike the import's own reply: A1:A3 has 2, and
    // the table that is only a header has 0. A one-cell range is written A1, not A1:A1.
    const auto list = f.run("data.queriesConnections", Json::object());
    ASSERT_TRUE(list);
    // The second import went in after the active (first) import's sheet.
    EXPECT_EQ(list->dump(), R"([{"name":"Table1","range":"A1:A3","rows":2,"sheet":"Sheet2"},)"
                            R"({"name":"Table2","range":"A1","rows":0,"sheet":"Empty"}])");
}

}  // namespace get_data_tests
}  // namespace calvix::engine
