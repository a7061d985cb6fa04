// ui/control/tests/control_dispatch_test.cpp — control methods that work on
// the engine and on files, run on a headless App: the command road and its
// targets, queries, the journal, the catalogue, open, save and quit.
#include "ui/control/control_dispatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "ui/control/tests/headless_app.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;
using testing::HeadlessApp;

// Each test sends control methods to a headless App, reads the result, the error text or the whole
// reply, and then checks what the engine and the App were left holding. The test framework builds
// a new fixture for each test, so the journal, the windows and unsaved changes start fresh, while
// steps inside one test build on each other. The package reader is set outside the fixture, so the
// test that replaces it has to put it back itself.
class ControlDispatch : public ::testing::Test, public HeadlessApp {};

TEST_F(ControlDispatch, CommandRunsThroughTheAppAndQueriesReadTheEngine) {
    // B2 holds 7 from here on, so the formula `=B2*6` in B3 must read 42 below, which shows that
    // the engine recalculated and did not just store text.
    result("command", {{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"value", 7}}}});
    // "id" is the other spelling; "command" wins when both are there.
    result("engine.execute",
           {{"id", "cell.set"}, {"params", {{"cell", "B3"}, {"value", "=B2*6"}}}});
    // `no.such` is not a registered command, so this call could not succeed if `id` were the name
    // taken.
    result(
        "ui.menu.invoke",
        {{"command", "cell.set"}, {"id", "no.such"}, {"params", {{"cell", "B4"}, {"value", 1}}}});
    EXPECT_EQ(result("cell.get", {{"cell", "B3"}})["value"], 42);
    // A registered command id is a method of its own.
    EXPECT_EQ(result("cell.get", {{"cell", "B2"}})["value"], 7);
    // Three writes and two `cell.get` queries have run by now; a length of 3 means that the
    // queries left no entry.
    const Json journal = result("engine.journal");
    ASSERT_EQ(journal.size(), 3u);
    // The entry holds the command's id and params, not the control method that carried them.
    EXPECT_EQ(journal[0],
              Json({{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"value", 7}}}}));
    // The command took the App's road: it can be undone.
    result("edit.undo");
    // Undo takes back the last write, B4 = 1, and an empty cell's value reads as null.
    EXPECT_EQ(result("cell.get", {{"cell", "B4"}})["value"], nullptr);
}

TEST_F(ControlDispatch, ParameterRefusalsAndUnknownNames) {
    struct Case {
        const char* method;
        Json params;
        const char* error;
    };
    // Params that are no object count as having no fields. A `command` of the wrong type counts as
    // missing, while a `window` or `doc` that cannot be an id has its own message, -1 included. A
    // well-formed id that is not open, such as 99, gets a third kind of answer. Method names are
    // case-sensitive.
    const Case cases[] = {
        {"command", Json::object(), "missing `command`"},
        {"command", Json::array({"cell.set"}), "missing `command`"},
        {"command", {{"command", 5}}, "missing `command`"},
        {"command",
         {{"command", "cell.set"}, {"window", "1"}},
         "`window` must be a window or workbook id number"},
        {"command",
         {{"command", "cell.set"}, {"doc", -1}},
         "`doc` must be a window or workbook id number"},
        {"command", {{"command", "no.such"}}, "unknown command `no.such`"},
        {"command", {{"command", "cell.get"}, {"window", 99}}, "no open window has id 99"},
        {"cell.get", {{"doc", 99}}, "no open workbook has id 99"},
        {"app.open", Json::object(), "missing `path`"},
        {"app.open", Json::array({"x.json"}), "missing `path`"},
        {"Cell.Get", Json::object(), "unknown method `Cell.Get`"},
        {"nothing", Json::object(), "unknown method `nothing`"},
    };
    for (const Case& c : cases) {
        // The inner parentheses make a std::string first; two plain character pointers could not
        // be added.
        SCOPED_TRACE(c.method + (" " + c.params.dump()));
        EXPECT_EQ(error(c.method, c.params), c.error);
    }
}

TEST_F(ControlDispatch, NullWindowIsAbsentAndParamsPassAsGiven) {
    // A `window` of "1" is refused as no number, but null is taken as if the field had not been
    // sent.
    result(
        "command",
        {{"command", "cell.set"}, {"window", nullptr}, {"params", {{"cell", "A1"}, {"value", 3}}}});
    EXPECT_EQ(result("cell.get", {{"cell", "A1"}, {"window", nullptr}})["value"], 3);
    // Params that are no object reach the command unchanged.
    EXPECT_NE(error("command", {{"command", "cell.set"}, {"params", 5}}), "");
}

TEST_F(ControlDispatch, TargetedRunPutsThePreviousWindowBack) {
    // The id is copied out now, because the engine's active window changes with the next command.
    const std::uint64_t first = *app.engine->active_window;
    result("command", {{"command", "view.newWindow"}});
    const std::uint64_t second = *app.engine->active_window;
    // With equal ids the checks below would hold even if no window were ever switched.
    ASSERT_NE(first, second);
    // Run in the first window: the second is active again afterwards.
    result("command",
           {{"command", "selection.set"}, {"window", first}, {"params", {{"range", "C5"}}}});
    EXPECT_EQ(*app.engine->active_window, second);
    // A query aimed at a window has to restore the active one just as a command does.
    EXPECT_EQ(result("selection.stats", {{"window", first}}).is_object(), true);
    EXPECT_EQ(*app.engine->active_window, second);
    // A window command keeps its own "window" and is not retargeted.
    result("command", {{"command", "window.activate"}, {"params", {{"window", first}}}});
    // Restoring the previous window here would undo the very switch the command was asked for.
    EXPECT_EQ(*app.engine->active_window, first);
}

TEST_F(ControlDispatch, SelectionMovesAskTheGridToScroll) {
    // Cleared first, so that a true value further down can only come from the selection that
    // succeeded.
    app.reveal_active_cell = false;
    EXPECT_NE(error("command", {{"command", "selection.set"}, {"params", {{"range", "nowhere"}}}}),
              "");
    EXPECT_FALSE(app.reveal_active_cell);
    result("command", {{"command", "selection.set"}, {"params", {{"range", "D40"}}}});
    EXPECT_TRUE(app.reveal_active_cell);
}

TEST_F(ControlDispatch, CatalogueSearchIgnoresCaseAndEndsWithTheInterfaceEntries) {
    const Json all = result("engine.commands");
    // The size is unsigned, so `all.size() - 16` would wrap round on a shorter list.
    ASSERT_GT(all.size(), 16u);
    for (std::size_t i = all.size() - 16; i < all.size(); ++i) {
        EXPECT_EQ(all[i]["ui"], true);
        EXPECT_FALSE(all[i].contains("menu"));
    }
    EXPECT_EQ(all.back()["id"], "app.language.japanese");
    const Json& language = all[all.size() - 3];
    EXPECT_EQ(language["params"],
              "{language: \"en\"|\"es\"|\"el\"|\"zh\"|\"ja\"|\"ko\"|\"ru\"|\"pt\"|\"de\"|\"cs\"|"
              "\"fr\"|\"sr\"|\"pl\"|\"it\"|\"uk\"|\"vi\"|\"nl\"|\"ro\"|\"tr\"} (alias: code)");
    const Json upper = result("engine.commands", {{"search", "CELL.SET"}});
    const Json lower = result("engine.commands", {{"search", "cell.set"}});
    EXPECT_EQ(upper, lower);
    // Two empty results would also be equal, so the comparison above needs at least one match to
    // mean something.
    ASSERT_FALSE(lower.empty());
    EXPECT_EQ(result("engine.commands", {{"search", "dark mode"}}).size(), 1u);
    // Params that are no object have no search: everything is listed.
    EXPECT_EQ(result("engine.commands", Json::array()).size(), all.size());
}

TEST_F(ControlDispatch, OpenReportsTheTitleOrTheErrorWithoutItsPrefix) {
    // The process id in the folder name keeps test programs running at the same time apart.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("calvix-control-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "book.json").string();
    result("command", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 5}}}});
    EXPECT_EQ(result("app.save", {{"path", path}}).is_null(), false);
    EXPECT_EQ(result("app.open", {{"path", path}}), Json({{"title", "book.json"}}));
    const std::string missing = error("app.open", {{"path", (dir / "none.json").string()}});
    // The prefix would end in a backquote, a colon and a space; finding none of that shows it was
    // cut, and the next check that some text remained.
    EXPECT_EQ(missing.find("`: "), std::string::npos) << missing;
    EXPECT_FALSE(missing.empty());
    // The failure belongs in the reply alone; a message box would wait for a user who is not
    // there.
    EXPECT_FALSE(app.message_box.has_value());
    std::filesystem::remove_all(dir);
}

// A package reader that opens any file as one sheet holding 5 in A1, with
// the note a package without a styles part gets.
calvix::Expected<engine::ReadPackage, std::string> read_with_a_note(std::string_view,
                                                                    std::string_view,
                                                                    ReleasableBytes*) {
    // The second member is the list of notes, which should come back as the reply's `warnings`.
    engine::ReadPackage read{model::Workbook::without_sheets(), {"no styles part"}};
    const auto sheet = read.workbook.add_sheet("S");
    if (!sheet) return std::unexpected(sheet.error());
    // Row 0, column 0 is A1, the cell the test queries after opening.
    if (!read.workbook.sheet_mut(*sheet).set_cell(0, 0, model::Cell{Value::number(5), {}, 0}))
        return std::unexpected("the cell was refused");
    return read;
}

TEST_F(ControlDispatch, OpenWithImportNotesIsASuccessThatCarriesThem) {
    engine::set_xlsx_package_reader(read_with_a_note);
    const engine::TempFolder temp;
    const auto dir = temp.path;
    const std::string path = (dir / "plain.xlsx").string();
    // The file starts with the four-byte ZIP signature and is filled with zeros to 64 bytes. The
    // explicit lengths matter for the zeros, and the temporary stream is closed at the end of this
    // statement, before the file is opened.
    std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04", 4) << std::string(60, '\0');
    const Json reply = call("app.open", {{"path", path}});
    // Put back before the first ASSERT, which would leave the function on failure and keep the
    // replacement for later tests.
    engine::set_xlsx_package_reader(nullptr);
    ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
    EXPECT_EQ(reply["result"],
              Json({{"title", "plain.xlsx"}, {"warnings", Json::array({"no styles part"})}}));
    EXPECT_EQ(result("cell.get", {{"cell", "A1"}})["value"], 5);
    EXPECT_FALSE(app.message_box.has_value());
}

TEST_F(ControlDispatch, QuitClosesWithoutThePrompt) {
    // Leaves an unsaved change, so that there is something a prompt could ask about.
    result("command", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 5}}}});
    EXPECT_EQ(call("app.quit"), Json({{"ok", true}, {"result", nullptr}}));
    EXPECT_TRUE(app.quitting);
    EXPECT_TRUE(context.commands().close);
}

}  // namespace
}  // namespace calvix::ui::control
