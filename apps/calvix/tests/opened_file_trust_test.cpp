// apps/calvix/tests/opened_file_trust_test.cpp — a workbook named on the
// program's command line, whether it opens or is imported, comes in
// untrusted: its macro asks before it runs, and runs once approved.
#include <fstream>

#include "apps/calvix/tests/control_program.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"

namespace calvix::app {
namespace {

using namespace testing;

class OpenedFileTrust : public ControlProgram {};

TEST_F(OpenedFileTrust, AWorkbookNamedOnTheCommandLineIsUntrusted) {
    make_home();
    // The block ends before the program starts, so the maker engine is gone by then and the macro
    // can reach the program only through the saved file.
    const std::string book = (home_ / "book.json").string();
    {
        engine::Engine maker;
        engine::new_blank_workbook(maker);
        const Json macro = {
            {"name", "Tidy"},
            {"steps", {{{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "ran"}}}}}}};
        // The macro is saved into the workbook before the workbook is written, so that book.json
        // carries it.
        ASSERT_TRUE(engine::run_command(maker, "macro.save", {{"macro", macro}}));
        ASSERT_TRUE(engine::run_command(maker, "file.save", {{"path", book}}));
    }
    const std::string csv = (home_ / "data.csv").string();
    std::ofstream(csv) << "a,b\n1,2\n";

    start({csv, book});
    auto agent = connect();
    ASSERT_TRUE(agent) << slurp(out_);
    const auto command = [&](const std::string& id, Json params = Json::object()) {
        return agent->request("command", {{"command", id}, {"params", std::move(params)}});
    };
    const Json windows = command("window.list");
    ASSERT_EQ(windows["result"].size(), 2u) << windows.dump();
    bool ran = false;
    for (const Json& w : windows["result"]) {
        SCOPED_TRACE(w.dump());
        // The requests that follow name no window, so each window is made the active one before it
        // is asked.
        ASSERT_TRUE(command("window.activate", {{"window", w["window"]}}).value("ok", false));
        EXPECT_EQ(command("document.inspect")["result"]["trust"], "fromFile");
        // The CSV document has no macro, so its turn ends with the trust check.
        if (w.value("title", "") != "book.json") continue;
        const Json refused = command("macro.run", {{"name", "Tidy"}});
        // The default is true here, so a reply without an "ok" field fails the check instead of
        // passing as a refusal.
        EXPECT_FALSE(refused.value("ok", true));
        EXPECT_NE(refused.dump().find("Run macro 'Tidy'? It came with a workbook you opened."),
                  std::string::npos)
            << refused.dump();
        // B2 is still null: the refused run did not carry out its cell.set step.
        EXPECT_EQ(agent->request("cell.get", {{"cell", "B2"}})["result"].value("value", Json()),
                  Json());
        EXPECT_TRUE(command("macro.run", {{"name", "Tidy"}, {"approve", true}}).value("ok", false));
        EXPECT_EQ(agent->request("cell.get", {{"cell", "B2"}})["result"].value("value", Json()),
                  "ran");
        ran = true;
    }
    // Without this the test would pass with the macro checks skipped, should no window have the
    // title book.json.
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace calvix::app
