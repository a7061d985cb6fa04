// bench/ui_control_bench.cpp — the agent control channel: one "cell.get"
// request served on a headless App, a full-window screenshot encoded as PNG,
// and whole connections over loopback against a fake UI side.
//
// BM_ControlPollFrame: one frame's serving of the request channel while 64
// error reports of a sheet with a 100,000 × 10 block (a few milliseconds
// each) stay queued; counters longest_poll_ms (the longest frame's serving,
// which the frame budget holds to about one request past it) and
// requests_per_frame. /unbounded: the same without a budget, every queued
// request in one frame, as serving was before. Items: frames.
//
// BM_ControlReply/…: a whole request of a reply that carries many values,
// served on a headless App and written as the connection writes it (bytes
// counted): the Name Manager over 10,000 names of 20 × 3 ranges, Evaluate
// Formula's 150 steps over 1,000-cell ranges, and "sheet.read" of a
// 1,000 × 1,000 block of numbers.
//
// Counter conn_heap_bytes: the heap one idle authenticated connection keeps,
// counted by bench/live_heap.h: the live bytes with
// 64 idle connections open, less the live bytes before, divided by 64.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine_workbooks.h"
#include "bench/live_heap.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/control/app_control.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/control_poll.h"
#include "ui/control/control_server.h"
#include "ui/control/control_wire.h"
#include "ui/control/png_encode.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;

// The reply line of one request line, served and written as the connection
// writes it.
std::string served_line(App& app, toolkit::Context& context, std::string_view line) {
    LineOutcome outcome = read_request_line(line);
    auto& request = std::get<ParsedRequest>(outcome);
    ControlOutcome served = on_app_control(app, [&](const ControlContext& control) {
        return handle_control_request(control, request.method, request.params, context);
    });
    return reply_line(reply_of(std::move(served)), std::move(request.id));
}

void BM_ControlRequest(benchmark::State& state) {
    toolkit::Context context;
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    engine::new_blank_workbook(*app.engine);
    (void)app.try_command("cell.set", Json{{"cell", "A1"}, {"value", 42}});
    const std::string line = R"({"id":17,"method":"cell.get","params":{"cell":"A1"}})";
    for (auto _ : state) {
        std::string text = served_line(app, context, line);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControlRequest);

// One request line against the workbook, served and written, again and again.
void serve_reply(benchmark::State& state, model::Workbook book, const std::string& line) {
    toolkit::Context context;
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    app.engine->add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
    app.sync_window_state();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = served_line(app, context, line);
        if (text.find(R"("ok":true)") == std::string::npos) state.SkipWithError(text.c_str());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations());
}

void BM_ControlReply_NameManager(benchmark::State& state) {
    serve_reply(state, engine::range_names(10'000),
                R"({"id":1,"method":"formulas.nameManager","params":{}})");
}
BENCHMARK(BM_ControlReply_NameManager)->Unit(benchmark::kMillisecond);

void BM_ControlReply_EvaluateFormula(benchmark::State& state) {
    const Json params{{"formula", engine::evaluation_steps_formula()}, {"cell", "H1"}};
    serve_reply(state, engine::evaluation_block(),
                Json{{"id", 1}, {"method", "formulas.evaluateFormula"}, {"params", params}}.dump());
}
BENCHMARK(BM_ControlReply_EvaluateFormula)->Unit(benchmark::kMicrosecond);

void BM_ControlReply_SheetRead(benchmark::State& state) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 1000; ++r)
        for (std::uint32_t c = 0; c < 1000; ++c)
            (void)sheet.set_cell(r, c, model::Cell{Value::number(r * 0.5 + c), {}, 0});
    serve_reply(state, std::move(book),
                R"({"id":1,"method":"sheet.read","params":{"range":"A1:ALL1000"}})");
}
BENCHMARK(BM_ControlReply_SheetRead)->Unit(benchmark::kMillisecond);

void BM_ControlPollFrame(benchmark::State& state, bool budget) {
    toolkit::Context context;
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    {
        auto doc = app.engine->active_document();
        model::Sheet& sheet = (*doc)->workbook_mut().sheet_mut((*doc)->active_sheet());
        for (std::uint32_t r = 0; r < 100000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c)
                (void)sheet.set_value(r, c, Value::number(r + c));
    }
    const Json report{{"command", "formulas.errorChecking"}, {"params", Json::object()}};
    RequestChannel channel = make_request_channel();
    ControlSide side;
    side.requests = std::move(channel.receiver);
    if (!budget) side.frame_budget = std::chrono::steady_clock::duration::max();
    std::vector<ReplyReceiver> replies;
    double longest_ms = 0;
    std::uint64_t served = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (replies.size() < 64) {
            ReplyChannel reply = make_reply_channel();
            channel.sender.send(ControlRequest{"command", report, std::move(reply.sender),
                                               std::make_shared<RequestStateCell>()});
            replies.push_back(std::move(reply.receiver));
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        with_app_control(
            app, [&](const ControlContext& control) { control_poll(control, context, side); });
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        longest_ms = std::max(longest_ms, took.count());
        const auto answered = std::remove_if(replies.begin(), replies.end(), [](ReplyReceiver& r) {
            return r.wait_for(std::chrono::milliseconds(0)).has_value();
        });
        served += static_cast<std::uint64_t>(replies.end() - answered);
        replies.erase(answered, replies.end());
        state.ResumeTiming();
    }
    state.counters["longest_poll_ms"] = longest_ms;
    state.counters["requests_per_frame"] =
        static_cast<double>(served) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ControlPollFrame, budget, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ControlPollFrame, unbounded, false)->Unit(benchmark::kMillisecond);

// A picture like the interface's: a light background, grid lines, and rows
// of short dark runs standing in for text.
std::vector<std::uint8_t> interface_like_image(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4, 0xF3);
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* px = &rgba[(std::size_t{y} * w + x) * 4];
            px[3] = 0xFF;
            if (y % 20 == 0 || x % 64 == 0) {
                px[0] = px[1] = px[2] = 0xD4;
            } else if (y % 20 > 5 && y % 20 < 15 && x % 64 > 4 && x % 64 < 40) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 == 0) px[0] = px[1] = px[2] = 0x29;
            }
        }
    }
    return rgba;
}

void BM_ScreenshotEncode(benchmark::State& state) {
    const std::uint32_t w = 1440, h = 900;
    const auto rgba = interface_like_image(w, h);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = encode_png_rgba(rgba, w, h);
        if (!png) {
            state.SkipWithError(png.error().c_str());
            return;
        }
        bytes = png->size();
        benchmark::DoNotOptimize(png);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{w} * h);
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotEncode)->Unit(benchmark::kMillisecond);

// The UI side of the connection benchmark: answers every request at once.
class FakeUi {
  public:
    std::function<void()> waker() {
        return [this] {
            std::lock_guard lock(mutex_);
            woken_ = true;
            wake_.notify_one();
        };
    }
    void start(RequestReceiver receiver) {
        thread_ = std::thread([this, r = std::move(receiver)]() mutable {
            while (true) {
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait(lock, [&] { return woken_ || stop_; });
                    if (stop_) return;
                    woken_ = false;
                }
                while (auto request = r.try_receive()) {
                    if (request->state->try_start()) {
                        request->reply.send(Json{{"ok", true}, {"result", 1}});
                    }
                }
            }
        });
    }
    ~FakeUi() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stop_ = false;
    std::thread thread_;
};

const std::string kToken = "0123456789abcdef0123456789abcdef";

int connect_to(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Reads until `lines` line feeds have arrived; false on end of stream.
bool read_lines(int fd, int lines) {
    char buf[512];
    while (lines > 0) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) lines -= buf[i] == '\n';
    }
    return true;
}

void BM_ControlConnection(benchmark::State& state) {
    FakeUi ui;
    auto started = start_control_server(0, kToken, ui.waker());
    if (!started) {
        state.SkipWithError(started.error().c_str());
        return;
    }
    ui.start(std::move(started->requests));
    const std::uint16_t port = started->port;
    const std::string auth = R"({"method":"auth","params":{"token":")" + kToken +
                             R"("},"id":1})"
                             "\n";
    const std::string request = R"({"method":"cell.get","params":{"cell":"A1"},"id":2})"
                                "\n";
    const std::string both = auth + request;
    for (auto _ : state) {
        const int fd = connect_to(port);
        if (fd < 0 || ::send(fd, both.data(), both.size(), MSG_NOSIGNAL) < 0 ||
            !read_lines(fd, 2)) {
            state.SkipWithError("a connection failed");
            if (fd >= 0) ::close(fd);
            return;
        }
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations());

    // The heap an idle authenticated connection holds.
    constexpr int kIdle = 64;
    std::vector<int> fds;
    fds.reserve(kIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // earlier threads end
    const std::int64_t before = bench::live_heap_bytes();
    for (int i = 0; i < kIdle; ++i) {
        const int fd = connect_to(port);
        if (fd < 0 || ::send(fd, auth.data(), auth.size(), MSG_NOSIGNAL) < 0 ||
            !read_lines(fd, 1)) {
            state.SkipWithError("an idle connection failed");
            return;
        }
        fds.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all wait for a line
    const std::int64_t after = bench::live_heap_bytes();
    for (const int fd : fds) ::close(fd);
    state.counters["conn_heap_bytes"] = static_cast<double>(after - before) / kIdle;
}
BENCHMARK(BM_ControlConnection)->UseRealTime();

}  // namespace
}  // namespace calvix::ui::control

BENCHMARK_MAIN();
