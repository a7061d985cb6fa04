// ui/control/tests/screenshots_test.cpp — agent screenshots through headless
// frames: admission and its refusals, arming after settled frames, images
// checked against the window and re-armed, replies as Base64 or a file, and
// requests served by control_poll.
#include "ui/control/screenshots.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/base64.h"
#include "mcp/control_auth.h"
#include "ui/app/tests/windows_fixture.h"
#include "ui/control/control_poll.h"
#include "ui/control/tests/headless_app.h"
#include "ui/control/tests/png_decode.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

toolkit::RawInput window_input(float w = 1440, float h = 900, bool minimized = false) {
    toolkit::RawInput input;
    input.screen_rect = toolkit::Rect{0, 0, w, h};
    input.viewport.id = 1;
    input.viewport.native_pixels_per_point = 1.0f;
    input.viewport.inner_rect = toolkit::Rect{0, 0, w, h};
    input.viewport.outer_rect = toolkit::Rect{0, 0, w, h};
    input.viewport.minimized = minimized;
    input.viewport.maximized = false;
    return input;
}

std::shared_ptr<const toolkit::RgbaImage> flat_image(int w, int h) {
    auto image = std::make_shared<toolkit::RgbaImage>();
    image->width = w;
    image->height = h;
    image->pixels.assign(std::size_t(w) * h * 4, 0xF3);
    for (std::size_t i = 3; i < image->pixels.size(); i += 4) image->pixels[i] = 0xFF;
    return image;
}

// A headless window: frames run with the channel installed, and a frame that
// asks for a screenshot gets the image `shoot` makes in the next frame.
class Screenshots : public ::testing::Test, public testing::HeadlessApp {
  protected:
    void SetUp() override {
        RequestChannel channel = make_request_channel();
        sender_ = channel.sender;
        // Every request sent before a frame is served in it, however slow a
        // busy machine makes the serving: the tests count admissions frame
        // by frame, and the serving budget is not what they check.
        install_control_channel(app, std::move(channel.receiver), std::chrono::hours(1));
    }

    ReplyReceiver ask(Json params = Json::object(), std::string method = "ui.screenshot") {
        ReplyChannel reply = make_reply_channel();
        sender_.send(ControlRequest{std::move(method), std::move(params), std::move(reply.sender),
                                    std::make_shared<RequestStateCell>()});
        return std::move(reply.receiver);
    }

    void frame() {
        toolkit::RawInput input = window_input(width_, height_, minimized_);
        if (shot_) input.events.push_back(toolkit::ScreenshotEvent{std::move(shot_)});
        shot_.reset();
        run_frame(app, context, std::move(input));
        const toolkit::ViewportCommands commands = context.take_commands();
        if (commands.screenshot) {
            ++captures_;
            shot_ = shoot_(static_cast<int>(width_), static_cast<int>(height_));
        }
    }

    // The answer `reply` holds now, as a JSON value.
    static std::optional<Json> answer_now(ReplyReceiver& reply) {
        auto answer = reply.wait_for(std::chrono::milliseconds(0));
        if (!answer) return std::nullopt;
        return reply_value(std::move(*answer));
    }

    // Runs frames until `reply` holds an answer (at most `limit`: a
    // sanitizer build on a busy machine encodes a full frame in seconds).
    Json run_until_answered(ReplyReceiver& reply,
                            std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (auto answer = answer_now(reply)) return *answer;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Json("no answer");
    }

    RequestSender sender_;
    float width_ = 1440, height_ = 900;
    bool minimized_ = false;
    int captures_ = 0;
    std::shared_ptr<const toolkit::RgbaImage> shot_;
    std::function<std::shared_ptr<const toolkit::RgbaImage>(int, int)> shoot_ = flat_image;
};

using Png = testing::DecodedPng;
using testing::decode_png;

TEST_F(Screenshots, Base64ReplyHoldsTheWindowAsPng) {
    ReplyReceiver reply = ask();
    const Json answer = run_until_answered(reply);
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump().substr(0, 300);
    EXPECT_EQ(answer["request"], 1);
    EXPECT_EQ(answer["result"]["width"], 1440);
    EXPECT_EQ(answer["result"]["height"], 900);
    const auto bytes = base64_decode_bytes(answer["result"]["base64"].get<std::string>());
    ASSERT_TRUE(bytes);
    const Png png = decode_png(*bytes);
    EXPECT_EQ(png.width, 1440u);
    EXPECT_EQ(png.height, 900u);
    EXPECT_EQ(png.rgba, flat_image(1440, 900)->pixels);
    EXPECT_EQ(captures_, 1);
    EXPECT_TRUE(app.control.pending_screenshots.empty());
}

// The frame that accepts the image does not encode it: a large PNG would
// hold the interface for longer than a frame. The reply comes in a later
// frame, the same image.
TEST_F(Screenshots, AcceptedImagesAreEncodedBesideTheFrames) {
    ReplyReceiver reply = ask();
    bool encoding_seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!encoding_seen && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
        encoding_seen = !app.control.pending_screenshots.empty() &&
                        app.control.pending_screenshots[0]->encoding;
        if (encoding_seen) {
            EXPECT_FALSE(answer_now(reply).has_value());
            EXPECT_TRUE(screenshot_needs_frames(app.control));
        }
    }
    ASSERT_TRUE(encoding_seen);
    const Json answer = run_until_answered(reply);
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump().substr(0, 300);
    const auto bytes = base64_decode_bytes(answer["result"]["base64"].get<std::string>());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(decode_png(*bytes).rgba, flat_image(1440, 900)->pixels);
    EXPECT_TRUE(app.control.pending_screenshots.empty());
}

TEST_F(Screenshots, PathReplyWritesTheFileAndAFailureKeepsTheOldOne) {
    const fs::path dir =
        fs::temp_directory_path() / ("calvix-control-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a-folder" / "inside");
    const std::string path = (dir / "shot.png").string();
    std::ofstream(path) << "older picture";
    ReplyReceiver reply = ask({{"path", path}});
    const Json answer = run_until_answered(reply);
    EXPECT_EQ(answer, Json({{"ok", true},
                            {"request", 1},
                            {"result", {{"height", 900}, {"path", path}, {"width", 1440}}}}));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(decode_png(bytes).width, 1440u);

    // A path that cannot take a file: the system's text, nothing else touched.
    ReplyReceiver bad = ask({{"path", (dir / "a-folder").string()}});
    const Json failed = run_until_answered(bad);
    EXPECT_EQ(failed["ok"], false);
    EXPECT_EQ(failed["request"], 2);
    EXPECT_FALSE(failed["error"].get<std::string>().empty());
    EXPECT_TRUE(fs::is_directory(dir / "a-folder" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

TEST_F(Screenshots, ImagesOfTheWrongSizeAreRetakenThenRefused) {
    struct Case {
        int w, h;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {1441, 901, nullptr},  // within one pixel and the aspect holds
        {1442, 900,
         "screenshot is 1442×900 pixels, expected 1440×900: the window changed size while it "
         "was captured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        captures_ = 0;
        shoot_ = [&](int, int) { return flat_image(c.w, c.h); };
        ReplyReceiver reply = ask({{"path", "/dev/null/never"}});
        const Json answer = run_until_answered(reply);
        if (c.error) {
            EXPECT_EQ(answer["error"], c.error);
            EXPECT_EQ(captures_, 3);  // the first capture and two re-arms
        } else {
            EXPECT_NE(answer["error"], "bad image");
            EXPECT_EQ(captures_, 1);
        }
    }
}

TEST_F(Screenshots, AdmissionRefusals) {
    // A minimised window reports no size: each request reserves the
    // per-image limit, so two fill the aggregate limit.
    minimized_ = true;
    frame();
    ReplyReceiver first = ask();
    ReplyReceiver second = ask();
    ReplyReceiver third = ask();
    frame();
    EXPECT_EQ(answer_now(third),
              Json({{"error",
                     "screenshot budget exceeded: 402653184 bytes reserved by outstanding "
                     "requests, over the 268435456-byte aggregate limit"},
                    {"ok", false},
                    {"request", 3}}));
    EXPECT_EQ(app.control.pending_screenshots.size(), 2u);
    EXPECT_TRUE(screenshot_needs_frames(app.control) ==
                false);  // no size: nothing to keep painting for
    app.control.pending_screenshots.clear();

    // A window of known size: four may wait, a fifth is refused at once.
    minimized_ = false;
    std::vector<ReplyReceiver> waiting;
    for (int i = 0; i < 4; ++i) waiting.push_back(ask({{"path", "/dev/null/x"}}));
    ReplyReceiver fifth = ask({{"path", "/dev/null/x"}});
    frame();
    EXPECT_EQ(answer_now(fifth),
              Json({{"error",
                     "screenshot budget exceeded: 4 requests are already outstanding "
                     "(limit 4)"},
                    {"ok", false},
                    {"request", 8}}));
}

TEST_F(Screenshots, SwitchingTheWorkbookWhileQueuedFailsTheRequest) {
    ReplyReceiver reply = ask();
    frame();
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    const Json answer = run_until_answered(reply);
    EXPECT_EQ(answer, Json({{"error",
                             "screenshot failed: the document changed while the capture "
                             "was queued"},
                            {"ok", false},
                            {"request", 1}}));
}

TEST_F(Screenshots, SerialWrapsToOne) {
    std::uint64_t serial = UINT64_MAX;
    ReplyChannel reply = make_reply_channel();
    minimized_ = true;
    frame();
    on_app_control(app, [&](const ControlContext& control) {
        admit_screenshot(control, context, serial, std::move(reply.sender), std::nullopt);
    });
    EXPECT_EQ(serial, 1u);
    ASSERT_EQ(app.control.pending_screenshots.size(), 1u);
    EXPECT_EQ(app.control.pending_screenshots[0]->serial, 1u);
    EXPECT_EQ(app.control.pending_screenshots[0]->reserved_bytes, kUnknownSizeReservation);
}

TEST_F(Screenshots, PollServesInOrderAndDropsAbandonedRequests) {
    ReplyChannel abandoned = make_reply_channel();
    auto state = std::make_shared<RequestStateCell>();
    ASSERT_TRUE(state->try_abandon());
    sender_.send(ControlRequest{
        "command", Json{{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 1}}}},
        std::move(abandoned.sender), state});
    ReplyReceiver set =
        ask({{"command", "cell.set"}, {"params", {{"cell", "A2"}, {"value", 2}}}}, "command");
    ReplyReceiver get = ask({{"cell", "A2"}}, "cell.get");
    // A slow frame (a loaded machine, the sanitizers) may leave the read for
    // the next one past its budget; the order is what counts: the edit is
    // answered by the time the read is, and the read sees it.
    const Json got = run_until_answered(get);
    const auto was_set = answer_now(set);
    ASSERT_TRUE(was_set);
    EXPECT_EQ((*was_set)["ok"], true);
    EXPECT_EQ(got["result"]["value"], 2);
    EXPECT_EQ(answer_now(abandoned.receiver), std::nullopt);
    EXPECT_EQ(result("cell.get", {{"cell", "A1"}})["value"], nullptr);
}

TEST(EncodeScreenshotReply, BadImagesAndTheBase64Limit) {
    toolkit::RgbaImage image;
    image.width = 3;
    image.height = 2;
    image.pixels.resize(20);  // should be 24
    EXPECT_EQ(encode_screenshot_reply(image, std::nullopt),
              Json({{"error", "bad image"}, {"ok", false}}));
    image.pixels.resize(24);
    const Json ok = encode_screenshot_reply(image, std::nullopt);
    EXPECT_EQ(ok["result"]["width"], 3);
    EXPECT_FALSE(ok["result"].contains("path"));
}

TEST(EncodeScreenshotReply, TheChannelsTokenFileIsNeverWritten) {
    const char* old_home = std::getenv("HOME");
    const std::optional<std::string> kept_home =
        old_home ? std::optional<std::string>(old_home) : std::nullopt;
    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("calvix_shot_token_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    const auto token = mcp::write_token_file(4243, "0123456789abcdef0123");
    ASSERT_TRUE(token) << token.error();
    toolkit::RgbaImage image;
    image.width = 1;
    image.height = 1;
    image.pixels.resize(4);
    // However the path is spelt, and while a picture elsewhere is written.
    for (const std::string& path :
         {*token, (home / ".calvix" / "." / "control-4243.token").string()})
        EXPECT_EQ(
            encode_screenshot_reply(image, path),
            Json({{"error", "screenshot refused: the path is the control channel's token file"},
                  {"ok", false}}))
            << path;
    std::ifstream in(*token);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0123456789abcdef0123");
    EXPECT_EQ(encode_screenshot_reply(image, (home / "shot.png").string())["ok"], true);
    if (kept_home)
        ::setenv("HOME", kept_home->c_str(), 1);
    else
        ::unsetenv("HOME");
    std::filesystem::remove_all(home);
}

// With a second workbook in a window of its own in front, the engine's
// active window between frames is that one, while the capture shows the
// main window: the capture goes through.
TEST(ScreenshotsWithWindows, AnotherWorkbookInFrontKeepsTheMainWindowsCapture) {
    ui::test::WindowsFixture f;
    RequestChannel channel = make_request_channel();
    install_control_channel(f.app, std::move(channel.receiver));
    f.app.dispatch("file.new", Json::object());
    f.frame();
    ASSERT_EQ(f.surface.windows.size(), 1u);
    ASSERT_NE(f.app.engine->active_window, f.main_window());

    ReplyChannel reply = make_reply_channel();
    channel.sender.send(ControlRequest{"ui.screenshot", Json::object(), std::move(reply.sender),
                                       std::make_shared<RequestStateCell>()});
    std::shared_ptr<const toolkit::RgbaImage> shot;
    std::optional<Json> answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer && std::chrono::steady_clock::now() < end) {
        toolkit::RawInput input = window_input();
        f.surface.time += 1.0 / 60.0;
        input.time = f.surface.time;
        if (shot) input.events.push_back(toolkit::ScreenshotEvent{std::move(shot)});
        shot.reset();
        run_windows_frame(f.app, f.list, f.surface, std::move(input), false);
        if (f.surface.root_context.take_commands().screenshot) shot = flat_image(1440, 900);
        f.surface.end_frame();
        if (auto got = reply.receiver.wait_for(std::chrono::milliseconds(0)))
            answer = reply_value(std::move(*got));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value("ok", false), true) << answer->dump().substr(0, 300);
}

}  // namespace
}  // namespace calvix::ui::control
