// ui/control/tests/picker_wait_test.cpp — requests that wait behind agent
// input a file picker holds, through the real server and the App's frames:
// they wait as long as the picker is up, past the connection's usual wait,
// and are answered once it has answered.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/app_state/path_pick.h"
#include "ui/control/control_poll.h"
#include "ui/control/control_server.h"
#include "ui/control/control_wire.h"
#include "ui/control/tests/control_client.h"
#include "ui/control/tests/frame_clock.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using testing::Client;

const std::string kPickerToken = "0123456789abcdef-picker-test";

class PickerWait : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        app.ui_state.animations = false;
        ControlServerLimits limits;
        limits.reply_wait = kWait;
        auto started = start_control_server(
            0, kPickerToken, [] {}, limits);
        ASSERT_TRUE(started) << started.error();
        install_control_channel(app, std::move(started->requests));
        client = std::make_unique<Client>(started->port);
        ASSERT_TRUE(client->send(R"({"method":"auth","params":{"token":")" + kPickerToken +
                                 R"("},"id":1})" + "\n"));
        ASSERT_TRUE(client->read_line());
        // The first frames install the fonts and build their atlas, which
        // takes a loaded sanitizer build hundreds of milliseconds: they are
        // drawn before any request waits.
        for (int i = 0; i < 3; ++i) frame();
    }

    static HostHooks hooks_with_picker(std::shared_ptr<PathSlot>* slot) {
        HostHooks hooks;
        hooks.pick_save_path_async = [slot](const std::string&, std::shared_ptr<PathSlot> s) {
            *slot = std::move(s);
        };
        return hooks;
    }

    void frame() { clock_.frame(app, context); }
    // Runs frames for at least `span`, or until a reply line comes.
    std::optional<Json> frames_until_reply(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (auto line = client->read_line(5ms)) return Json::parse(*line);
        }
        return std::nullopt;
    }

    // The connection's usual wait: long enough for the frame that takes a
    // request to come on a loaded machine.
    static constexpr std::chrono::milliseconds kWait{1'000};
    std::shared_ptr<PathSlot> slot;
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), hooks_with_picker(&slot)};
    std::unique_ptr<Client> client;
    testing::FrameClock clock_;
};

TEST_F(PickerWait, ARequestBehindInputThePickerHoldsIsAnsweredWhenThePickerEnds) {
    ask_for_path(app, Json{{"action", "saveAs"}}, "Book1.xlsx");
    ASSERT_TRUE(slot) << "the picker was not asked";
    ASSERT_TRUE(picker_waiting(app));
    // The text joins the queued input at once; the picker holds it there.
    ASSERT_TRUE(client->send(R"({"method":"ui.text","params":{"text":"9"},"id":2})"
                             "\n"));
    const auto typed = frames_until_reply(5'000ms);
    ASSERT_TRUE(typed) << client->why_no_line();
    EXPECT_EQ((*typed)["id"], 2) << typed->dump();
    ASSERT_TRUE(client->send(
        R"({"method":"command","params":{"command":"cell.get","params":{"cell":"A1"}},"id":3})"
        "\n"));
    // Several of the connection's usual waits go by while the picker is up.
    const auto early = frames_until_reply(3 * kWait);
    EXPECT_FALSE(early) << early->dump();
    slot->push(PickerAnswer<std::string>(std::nullopt));  // cancelled
    const auto answered = frames_until_reply(5'000ms);
    ASSERT_TRUE(answered) << "no answer after the picker ended: " << client->why_no_line();
    EXPECT_EQ((*answered)["id"], 3) << answered->dump();
    EXPECT_TRUE(answered->value("ok", false)) << answered->dump();
    EXPECT_FALSE(picker_waiting(app));
}

}  // namespace
}  // namespace calvix::ui::control
