// bench/ui_clipboard_bench.cpp — a paste as the user feels it: Ctrl+V fed to
// the App's frames (headless, with the desktop's own clipboard hooks on an X
// display) until the pasted cell holds the clipboard's content, timed from
// the frame that takes V's press; the frames after it run when the event
// loop would, woken by the clipboard's answer. An item is a paste; the
// counter frames is how many frames ran from the key's frame to the one that
// pasted (1: the key's own frame), most_frames the most any paste took, and
// longest_frame_ms the longest any of those frames took: how long the window
// went without drawing.
//
// BM_PasteFrame/HOLDER, who holds the clipboard:
//   0  us: a copy of a cell, offered as HTML beside its text;
//   1  the window system's window: a copy in the cell editor (plain text);
//   2  another process, offering HTML and text;
//   3  the window system's window after a copy of a whole column whose used
//      range reaches row 1,048,576 (no HTML at that size).
//
// Needs an X display: without DISPLAY the program runs itself again under
// xvfb-run; without one at all the benchmarks say so.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bench/on_display.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/host/host_hooks.h"
#include "ui/host/x11_clipboard.h"
#include "ui/toolkit/context.h"

namespace {

using namespace calvix;
namespace tk = calvix::ui::toolkit;
using Json = nlohmann::json;

constexpr const char* kOwnerFlag = "--own-clipboard";
constexpr int kMaxFrames = 600;

// The event loop's wake-up: the next frame runs when the clipboard's answer
// is in (or, as the loop would without one, after a while).
class Wake {
  public:
    std::function<void()> callback() {
        return [this] {
            const std::lock_guard lock(mutex_);
            woken_ = true;
            cv_.notify_all();
        };
    }
    // A wake-up of an earlier read, answered within its frame, wakes no
    // frame of this paste.
    void clear() {
        const std::lock_guard lock(mutex_);
        woken_ = false;
    }
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(100), [&] { return woken_; });
        woken_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

// Another process that owns the clipboard until its standard input closes.
class OtherProcess {
  public:
    bool start() {
        int to_child[2], from_child[2];
        if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(to_child[0], 0);
            ::dup2(from_child[1], 1);
            ::close(to_child[1]);
            ::close(from_child[0]);
            const char* argv[] = {"/proc/self/exe", kOwnerFlag, nullptr};
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(to_child[0]);
        ::close(from_child[1]);
        hold_ = to_child[1];
        char ready = 0;
        const bool up = pid_ > 0 && ::read(from_child[0], &ready, 1) == 1 && ready == 'y';
        ::close(from_child[0]);
        return up;
    }
    ~OtherProcess() {
        if (hold_ >= 0) ::close(hold_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
    int hold_ = -1;
};

// The child's side: offers a small table and its text, answers until told
// to stop.
int own_clipboard() {
    auto clipboard = ui::X11Clipboard::connect();
    const bool owned =
        clipboard && !(*clipboard)->offer("<table><tr><td>hello</td></tr></table>", "hello");
    const char answer = owned ? 'y' : 'n';
    (void)!::write(1, &answer, 1);
    char byte = 0;
    while (owned && ::read(0, &byte, 1) > 0) {
    }
    return owned ? 0 : 1;
}

// A hidden window of the window system, whose context is current: the
// window system's clipboard and its windows are the program's.
class HiddenWindow {
  public:
    HiddenWindow() {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window_ = glfwCreateWindow(64, 64, "Tessary", nullptr, nullptr);
        if (window_) glfwMakeContextCurrent(window_);
    }
    ~HiddenWindow() {
        if (window_) glfwDestroyWindow(window_);
    }
    bool up() const { return window_ != nullptr; }

  private:
    GLFWwindow* window_ = nullptr;
};

Json run(ui::App& app, const char* id, Json params) {
    auto result = engine::run_command(*app.engine, id, std::move(params));
    return result ? *result : Json();
}

std::string cell_text(ui::App& app, const char* cell) {
    const Json got = run(app, "cell.get", {{"cell", cell}});
    const Json value = got.is_object() ? got.value("value", Json()) : Json();
    return value.is_string() ? value.get<std::string>() : std::string();
}

constexpr tk::Modifiers kCtrl{.ctrl = true, .command = true};

tk::InputEvent key(tk::Key k, bool pressed, tk::Modifiers m) {
    return tk::KeyEvent{k, std::nullopt, pressed, false, m};
}

// Runs one frame; its wall time in milliseconds.
double frame(ui::App& app, tk::Context& context, std::vector<tk::InputEvent> events = {}) {
    const auto start = std::chrono::steady_clock::now();
    glfwPollEvents();
    tk::RawInput input;
    input.events = std::move(events);
    benchmark::DoNotOptimize(ui::run_frame(app, context, std::move(input)));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_PasteFrame(benchmark::State& state) {
    const int holder = static_cast<int>(state.range(0));
    if (!glfwInit()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    {
        OtherProcess other;
        HiddenWindow window;
        tk::Context context{1440, 900};
        auto engine = std::make_unique<engine::Engine>();
        engine::new_blank_workbook(*engine);
        Wake wake;
        ui::App app{std::move(engine), ui::desktop_host_hooks(wake.callback())};
        app.sync_window_state();
        // The window's clipboard as the program hands it to the toolkit.
        context.set_clipboard([&app] { return app.clipboard_text(); },
                              [&app](const std::string& t) { app.put_clipboard_text(t); });
        frame(app, context);
        run(app, "cell.set", {{"cell", "A1"}, {"value", "hello"}});
        if (holder == 3) run(app, "cell.set", {{"cell", "A1048576"}, {"value", "end"}});
        bool ready = window.up();
        if (holder == 0 || holder == 3) {
            run(app, "selection.set", {{"range", holder == 0 ? "A1" : "A:A"}});
            app.copy_to_clipboard(context, engine::command_ids::kEditCopy);
        } else if (holder == 1) {
            app.put_clipboard_text("hello");
        } else {
            ready = ready && other.start();
        }
        if (!ready) {
            state.SkipWithError("the window or the other process did not start");
        } else {
            const char* target = holder == 3 ? "C1" : "C3";
            std::int64_t frames = 0, most_frames = 0;
            double longest_frame_ms = 0;
            for (auto _ : state) {
                state.PauseTiming();
                run(app, "selection.set", {{"cell", target}});
                run(app, "edit.clearContents", Json::object());
                frame(app, context, {key(tk::Key::LeftControl, true, kCtrl)});
                wake.clear();
                state.ResumeTiming();
                // The toolkit feeds a key's transition a frame: V's is this
                // frame's.
                double longest = frame(app, context, {key(tk::Key::V, true, kCtrl)});
                int n = 1;
                for (; cell_text(app, target) != "hello" && n < kMaxFrames; ++n) {
                    wake.wait();
                    longest = std::max(longest, frame(app, context));
                }
                state.PauseTiming();
                if (n == kMaxFrames) state.SkipWithError("the paste never arrived");
                frames += n;
                most_frames = std::max<std::int64_t>(most_frames, n);
                longest_frame_ms = std::max(longest_frame_ms, longest);
                frame(app, context, {key(tk::Key::V, false, kCtrl)});
                frame(app, context, {key(tk::Key::LeftControl, false, {})});
                state.ResumeTiming();
            }
            state.SetItemsProcessed(state.iterations());
            state.counters["frames"] =
                benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
            state.counters["most_frames"] = static_cast<double>(most_frames);
            state.counters["longest_frame_ms"] = longest_frame_ms;
        }
    }
    glfwTerminate();
}
BENCHMARK(BM_PasteFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kOwnerFlag) return own_clipboard();
    return calvix::bench::run_benchmarks_on_a_display(argc, argv, "1600x1200x24");
}
