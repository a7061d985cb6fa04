// apps/calvix/tests/control_channel_test.cpp — an agent's view of the real
// program: started under a virtual display with --control 0 and a temporary
// HOME, it writes a private token file, authenticates a client, runs
// commands, edits a cell, describes its state, cuts a long cell text in the
// replies that echo it, answers screenshots by Base64 and by path, refuses
// each kind of bad request, and quits on request.
#include <sys/stat.h>

#include "apps/calvix/tests/control_program.h"
#include "core/cell_text_limit.h"

namespace calvix::app {
namespace {

using namespace testing;

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class ControlChannelProgram : public ControlProgram {
  protected:
    void SetUp() override { start(); }
};

TEST_F(ControlChannelProgram, AnAgentDrivesTheProgramEndToEnd) {
    std::uint16_t port = 0;
    fs::path token_file;
    ASSERT_TRUE(read_start_line(port, token_file)) << slurp(out_);
    ASSERT_NE(port, 0);
    EXPECT_EQ(token_file, home_ / ".calvix" / ("control-" + std::to_string(port) + ".token"));
    EXPECT_EQ(mode_of(token_file), 0600u);
    EXPECT_EQ(mode_of(token_file.parent_path()), 0700u);
    const std::string file_text = slurp(token_file);
    ASSERT_EQ(file_text.size(), 65u);
    const std::string token = file_text.substr(0, 64);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The token never reaches the log or standard error.
    EXPECT_EQ(slurp(out_).find(token), std::string::npos);

    // A wrong token is refused and the connection closed.
    {
        Agent intruder(port);
        intruder.send(R"({"method":"auth","params":{"token":")" + std::string(64, '0') + "\"}}\n");
        EXPECT_EQ(intruder.line(), R"({"error":"authentication required","ok":false})");
        EXPECT_TRUE(intruder.closed_by_peer());
    }

    Agent agent(port);
    agent.send(R"({"method":"auth","params":{"token":")" + token +
               R"("},"id":"a"})"
               "\n");
    ASSERT_EQ(agent.line(), R"({"id":"a","ok":true,"result":"authenticated"})");

    // Commands, queries and the cell editor.
    EXPECT_EQ(agent.request("command", {{"command", "cell.set"},
                                        {"params", {{"cell", "B2"}, {"value", 21}}}})["ok"],
              true);
    EXPECT_EQ(agent.request("cell.get", {{"cell", "B2"}})["result"]["value"], 21);
    EXPECT_EQ(agent.request("ui.edit.begin", {{"text", "=B2*2"}})["ok"], true);
    Json state = agent.request("ui.inspect")["result"];
    EXPECT_EQ(state["editor"]["text"], "=B2*2");
    EXPECT_EQ(state["mode"], "Enter");
    EXPECT_EQ(agent.request("ui.edit.commit", {{"move", "none"}})["ok"], true);
    EXPECT_EQ(agent.request("cell.get", {{"cell", "A1"}})["result"]["value"], 42);
    state = agent.request("ui.inspect")["result"];
    EXPECT_EQ(state["editor"], nullptr);
    EXPECT_EQ(state["window"], Json::array({1440, 900}));
    EXPECT_EQ(state["documents"][0]["dirty"], true);
    EXPECT_EQ(agent.request("nothing.here")["error"], "unknown method `nothing.here`");

    // Screenshots: Base64 and by path, light then dark.
    Image light;
    Json reply = screenshot_base64(agent, light);
    ASSERT_EQ(reply["ok"], true) << reply.dump().substr(0, 300);
    EXPECT_EQ(reply["result"]["width"], 1440);
    EXPECT_EQ(reply["result"]["height"], 900);
    EXPECT_EQ(light.width, 1440u);
    EXPECT_EQ(light.height, 900u);
    // The grid fills most of the window with its white cells; the chrome
    // around it has the theme's background.
    EXPECT_GT(light.share_of(0xFF, 0xFF, 0xFF), 0.3);
    EXPECT_GT(light.share_of(0xF3, 0xF3, 0xF3), 0.01);
    const fs::path shot = home_ / "shot.png";
    reply = agent.request("ui.screenshot", {{"path", shot.string()}});
    EXPECT_EQ(reply["result"], Json({{"height", 900}, {"path", shot.string()}, {"width", 1440}}));
    std::ifstream in(shot, std::ios::binary);
    EXPECT_EQ(decode_png(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {})).width,
              1440u);
    EXPECT_EQ(
        agent.request("command", {{"command", "view.theme"}, {"params", {{"mode", "dark"}}}})["ok"],
        true);
    Image dark;
    ASSERT_EQ(screenshot_base64(agent, dark)["ok"], true);
    // The sheet stays light in the dark theme; the chrome turns dark.
    EXPECT_GT(dark.share_of(0xFF, 0xFF, 0xFF), 0.3);
    EXPECT_GT(dark.share_of(0x29, 0x29, 0x29), 0.01);
    EXPECT_LT(dark.share_of(0xF3, 0xF3, 0xF3), 0.01);

    // Each bad request gets its text and closes its connection.
    struct Bad {
        std::string line;
        std::string error_start;
    };
    const std::vector<Bad> bad = {
        {"this is not json", "invalid JSON ("},
        {"GET / HTTP/1.1",
         "HTTP is not served here: this port takes JSON lines; closing the connection"},
        {R"({"method":7})",
         "not a control request (missing string `method`); closing the connection"},
        {std::string(67'108'865, ' '),
         "request too large (over 67108864 bytes); closing the connection"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.error_start);
        Agent other(port);
        other.send(R"({"method":"auth","params":{"token":")" + token + "\"}}\n");
        ASSERT_TRUE(other.line());
        other.send(b.line + "\n");
        const auto line = other.line(60s);
        ASSERT_TRUE(line);
        const Json error = Json::parse(*line);
        EXPECT_TRUE(error["error"].get<std::string>().starts_with(b.error_start)) << *line;
        EXPECT_FALSE(error.contains("id"));
        EXPECT_TRUE(other.closed_by_peer());
    }
    // The first agent was not disturbed by any of them.
    EXPECT_EQ(agent.request("cell.get", {{"cell", "B2"}})["result"]["value"], 21);

    // Quit: at once, without the save prompt, settings written.
    const Json quit = agent.request("app.quit");
    EXPECT_EQ(quit["ok"], true);
    EXPECT_EQ(quit["result"], nullptr);
    EXPECT_EQ(wait_exit(30s), 0) << slurp(out_);
    EXPECT_TRUE(fs::exists(config_ / "Tessary" / "ui.json"));
    EXPECT_EQ(Json::parse(slurp(config_ / "Tessary" / "ui.json"))["dark"], true);
}

}  // namespace
}  // namespace calvix::app

namespace calvix::app {
namespace {

// A cell can hold a text of any length; the replies that echo it, cell.get
// and the editor in ui.inspect, hold it to a cell's longest text and say
// which cell they cut.
TEST_F(ControlChannelProgram, RepliesCutLongCellTextsAndSaySo) {
    const auto agent = connect();
    ASSERT_TRUE(agent) << slurp(out_);
    const std::string text(1'000'000, 'x');
    const std::string kept(kMaxCellTextChars, 'x');
    const Json note{{"cells", 1}, {"first", "B2"}};
    ASSERT_EQ(agent->request("command", {{"command", "cell.set"},
                                         {"params", {{"cell", "B2"}, {"value", text}}}})["ok"],
              true);
    const Json got = agent->request("cell.get", {{"cell", "B2"}});
    EXPECT_LT(got.dump().size(), 4 * kMaxCellTextChars + 4096);
    EXPECT_EQ(got["result"]["input"], kept);
    EXPECT_EQ(got["result"]["text"], kept);
    EXPECT_EQ(got["result"]["value"], kept);
    EXPECT_EQ(got["result"]["textsTruncated"], note);

    ASSERT_EQ(agent->request("command",
                             {{"command", "selection.set"}, {"params", {{"cell", "B2"}}}})["ok"],
              true);
    ASSERT_EQ(agent->request("ui.edit.begin")["ok"], true);
    const Json state = until([&] { return agent->request("ui.inspect")["result"]; },
                             [](const Json& s) { return s["editor"].is_object(); });
    ASSERT_TRUE(state["editor"].is_object()) << state.dump().substr(0, 300);
    EXPECT_LT(state.dump().size(), 2 * kMaxCellTextChars + 65'536);
    EXPECT_EQ(state["editor"]["text"], kept);
    EXPECT_EQ(state["editor"]["textsTruncated"], note);

    EXPECT_EQ(agent->request("ui.edit.cancel")["ok"], true);
    EXPECT_EQ(agent->request("app.quit")["ok"], true);
    EXPECT_EQ(wait_exit(30s), 0) << slurp(out_);
}

// The keyboard as an agent drives it: typed entries, F2 and Escape, a
// refused formula, Tab runs, undo, redo, saving with Ctrl+S, and formulas
// in the Spanish form.
TEST_F(ControlChannelProgram, TheKeyboardEditsCellsThroughTheControlChannel) {
    std::uint16_t port = 0;
    fs::path token_file;
    ASSERT_TRUE(read_start_line(port, token_file)) << slurp(out_);
    Agent agent(port);
    agent.send(R"({"method":"auth","params":{"token":")" + slurp(token_file).substr(0, 64) +
               "\"}}\n");
    ASSERT_TRUE(agent.line());
    // Input is applied in the frames after its request; an inspection a
    // moment later sees its effect. A loaded machine can draw fewer frames
    // in that moment, so a screenshot, answered only once a frame has been
    // drawn after it was asked for, marks that the frames have run.
    const fs::path barrier = home_ / "settled.png";
    const auto settled = [&] {
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(agent.request("ui.screenshot", {{"path", barrier.string()}})["ok"], true);
        return agent.request("ui.inspect")["result"];
    };
    const auto key = [&](const std::string& name, Json mods = Json::object()) {
        mods["key"] = name;
        EXPECT_EQ(agent.request("ui.key", mods)["ok"], true) << name;
        return settled();
    };
    const auto value = [&](const std::string& cell) {
        return agent.request("cell.get", {{"cell", cell}})["result"]["value"];
    };
    // Where the active cell is: a typed entry lands there.
    const auto enter_at_active = [&](const std::string& text) {
        agent.request("ui.text", {{"text", text}});
        settled();
        return key("Enter");
    };

    EXPECT_EQ(agent.request("ui.text", {{"text", "=1+2"}})["ok"], true);
    Json state = settled();
    EXPECT_EQ(state["editor"]["text"], "=1+2");
    state = key("Enter");
    EXPECT_EQ(value("A1"), 3);
    EXPECT_EQ(state["editor"], nullptr);
    EXPECT_EQ(state["mode"], "Ready");
    enter_at_active("7");
    EXPECT_EQ(value("A2"), 7);

    // F2 shows the formula; Escape cancels.
    ASSERT_EQ(agent.request("command",
                            {{"command", "selection.set"}, {"params", {{"cell", "A1"}}}})["ok"],
              true);
    state = key("F2");
    EXPECT_EQ(state["editor"]["text"], "=1+2");
    state = key("Escape");
    EXPECT_EQ(state["editor"], nullptr);
    EXPECT_EQ(value("A1"), 3);

    // A refused formula keeps the edit open under the message box.
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "C1"}}}});
    agent.request("ui.text", {{"text", "=1+"}});
    settled();
    state = key("Enter");
    EXPECT_EQ(state["editor"]["text"], "=1+");
    EXPECT_EQ(state["mode"], "Edit");
    EXPECT_NE(state["message"], nullptr);
    agent.request("ui.message.dismiss");
    settled();
    key("Escape");

    // Tab, Tab, Enter from B2 ends in B3.
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "B2"}}}});
    settled();
    key("Tab");
    key("Tab");
    key("Enter");
    enter_at_active("8");
    EXPECT_EQ(value("B3"), 8);

    // Undo, redo, and Ctrl+S into the workbook's file.
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "D4"}}}});
    agent.request("ui.text", {{"text", "42"}});
    settled();
    key("Enter");
    EXPECT_EQ(value("D4"), 42);
    key("Z", {{"ctrl", true}});
    EXPECT_EQ(value("D4"), nullptr);
    key("Y", {{"ctrl", true}});
    EXPECT_EQ(value("D4"), 42);
    const fs::path book = home_ / "book.json";
    ASSERT_EQ(agent.request("command", {{"command", "file.saveAs"},
                                        {"params", {{"path", book.string()}}}})["ok"],
              true);
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "D5"}}}});
    agent.request("ui.text", {{"text", "4321"}});
    settled();
    key("Enter");
    key("S", {{"ctrl", true}});
    EXPECT_NE(slurp(book).find("4321"), std::string::npos);

    // Spanish: F2 shows the Spanish form, and that form is entered as English.
    agent.request("command", {{"command", "cell.set"},
                              {"params", {{"cell", "E1"}, {"input", "=SUM(A1,2.5)"}}}});
    EXPECT_EQ(agent.request("command", {{"command", "app.language.set"},
                                        {"params", {{"language", "es"}}}})["ok"],
              true);
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "E1"}}}});
    state = key("F2");
    EXPECT_EQ(state["editor"]["text"], "=SUMA(A1;2,5)");
    key("Escape");
    agent.request("command", {{"command", "selection.set"}, {"params", {{"cell", "E2"}}}});
    agent.request("ui.text", {{"text", "=SUMA(A1;2,5)"}});
    settled();
    key("Enter");
    EXPECT_EQ(agent.request("cell.get", {{"cell", "E2"}})["result"]["formula"], "=SUM(A1,2.5)");
    EXPECT_EQ(value("E2"), 5.5);

    EXPECT_EQ(agent.request("app.quit")["ok"], true);
    EXPECT_EQ(wait_exit(30s), 0) << slurp(out_);
}

}  // namespace
}  // namespace calvix::app
