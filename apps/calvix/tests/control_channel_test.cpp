// apps/calvix/tests/control_channel_test.cpp — an agent's view of the real
// program: started under a virtual display with --control 0 and a temporary
// HOME, it writes a private token file, authenticates a client, runs
// commands, edits a cell, describes its state, answers screenshots by Base64
// and by path, refuses each kind of bad request, and quits on request.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "apps/calvix/tests/agent_program.h"
#include "apps/calvix/tests/program_env.h"
#include "core/base64.h"
#include "ui/control/tests/control_client.h"
#include "ui/control/tests/png_decode.h"

extern char** environ;

namespace calvix::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::Agent;
using testing::mode_of;
using testing::on_path;
using testing::slurp;
using namespace std::chrono_literals;

using Image = ui::control::testing::DecodedPng;
using ui::control::testing::decode_png;

class ControlChannelProgram : public testing::AgentProgram {
  protected:
    void SetUp() override { start("1440x900x24"); }
    Json screenshot_base64(Agent& agent, Image& image) {
        const Json reply = agent.request("ui.screenshot");
        if (reply.value("ok", false)) {
            const auto bytes = base64_decode_bytes(reply["result"]["base64"].get<std::string>());
            png_uint_32 format = 0;
            if (bytes) image = decode_png(*bytes, &format);
            EXPECT_EQ(format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
        }
        return reply;
    }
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
