// The frame rate of the focused document window while one, two or four
// windows are open: each frame types a character into the focused window's
// cell (or takes it back), and the frame is run, rendered and presented the
// way the program's window loop does it, every other window included. An
// item is a frame of the focused window. The swap does not wait for the
// screen's refresh, so the figure is the work a frame costs.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/calvix/frame_present.h"
#include "apps/calvix/gl_renderer.h"
#include "apps/calvix/glfw_input.h"
#include "apps/calvix/hidden_fills.h"
#include "apps/calvix/window_surface.h"
#include "bench/on_display.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ostrel-libs/window/list.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/grid/main_area.h"
#include "ui/grid_cell/texture.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/title_bar/title_bar.h"
#include "ui/toolkit/context.h"

namespace {

using namespace calvix;
namespace tk = calvix::ui::toolkit;

constexpr int kWidth = 1440, kHeight = 900;

// The program's main window and its App, with `windows` document windows.
class Program {
  public:
    explicit Program(int windows) {
        const ui::GlContextRequest gl = ui::gl_context_request(ui::GraphicsBackend::OpenGL3);
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, gl.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, gl.minor);
        if (gl.core_profile) glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        root_ = glfwCreateWindow(kWidth, kHeight, "Tessary", nullptr, nullptr);
        if (!root_) return;
        glfwMakeContextCurrent(root_);
        glfwSwapInterval(0);
        context_.make_current();
        if (!renderer_.init(gl.glsl_version)) return;
        renderer_up_ = true;
        input_.attach(root_);
        auto engine = std::make_unique<engine::Engine>();
        engine::new_blank_workbook(*engine);
        app_ = std::make_unique<ui::App>(std::move(engine), ui::HostHooks{});
        ui::install_title_bar(*app_);
        ui::grid::install_main_panels(*app_);
        ui::install_ribbon(*app_);
        ui::grid::install_texture_loader(context_, app::counted_texture_loader());
        app::SurfaceSettings settings;
        settings.gl = gl;
        surface_ = std::make_unique<app::GlfwWindowSurface>(root_, input_, context_, settings);
        // The other workbooks' windows; the first window is the one typed in.
        const std::optional<std::uint64_t> first = app_->engine->active_window;
        for (int i = 1; i < windows; ++i)
            (void)engine::run_command_text(*app_->engine, "file.new", nlohmann::json::object());
        if (first) app_->engine->activate_window(*first, true);
        app_->sync_window_state();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        app_.reset();
        surface_.reset();
        if (renderer_up_) {
            glfwMakeContextCurrent(root_);
            context_.make_current();
            renderer_.shutdown();
        }
        if (root_) glfwDestroyWindow(root_);
    }
    bool up() const { return app_ != nullptr; }
    std::size_t other_windows() const { return surface_->window_count(); }

    // One frame of every window with `events` for the main one.
    void frame(std::vector<tk::InputEvent> events) {
        glfwPollEvents();
        tk::RawInput raw = app::window_input(root_, input_, 0);
        raw.viewport.focused = true;
        for (tk::InputEvent& e : events) raw.events.push_back(std::move(e));
        glfwMakeContextCurrent(root_);
        context_.make_current();
        renderer_.new_frame();
        const bool fonts_changed = context_.take_fonts_changed();
        if (fonts_changed) renderer_.reload_fonts();
        ImDrawData* draw = ui::run_windows_frame(*app_, list_, *surface_, std::move(raw), false);
        glfwMakeContextCurrent(root_);
        context_.make_current();
        (void)context_.take_commands();
        int fw = 0, fh = 0;
        glfwGetFramebufferSize(root_, &fw, &fh);
        if (draw) app::trim_hidden_fills(*draw, fw, fh);
        presenter_.present(root_, renderer_, draw, fonts_changed);
        surface_->end_frame();
    }

  private:
    GLFWwindow* root_ = nullptr;
    app::GlRenderer renderer_{ui::GraphicsBackend::OpenGL3};
    bool renderer_up_ = false;
    tk::Context context_{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    app::GlfwInput input_;
    std::unique_ptr<ui::App> app_;
    std::unique_ptr<app::GlfwWindowSurface> surface_;
    ostrel::window::WindowList list_;
    app::FramePresenter presenter_;
};

std::vector<tk::InputEvent> key(tk::Key k) {
    return {tk::KeyEvent{k, std::nullopt, true, false, {}},
            tk::KeyEvent{k, std::nullopt, false, false, {}}};
}

void BM_FocusedWindowFrames(benchmark::State& state) {
    if (!glfwInit()) {
        state.SkipWithError("no display to open windows on (run under xvfb-run)");
        return;
    }
    {
        Program program(static_cast<int>(state.range(0)));
        if (!program.up()) {
            state.SkipWithError("the OpenGL window or renderer did not start");
        } else {
            // The fonts, the other windows and the first edit settle first.
            for (int i = 0; i < 10; ++i) program.frame({});
            program.frame({tk::TextEvent{"x"}});
            bool typed = true;
            for (auto _ : state) {
                program.frame(typed ? key(tk::Key::Backspace)
                                    : std::vector<tk::InputEvent>{tk::TextEvent{"x"}});
                typed = !typed;
            }
            state.SetItemsProcessed(state.iterations());
            state.counters["windows"] = static_cast<double>(program.other_windows() + 1);
        }
    }
    glfwTerminate();
}
BENCHMARK(BM_FocusedWindowFrames)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return calvix::bench::run_benchmarks_on_a_display(argc, argv, "2560x1600x24");
}
