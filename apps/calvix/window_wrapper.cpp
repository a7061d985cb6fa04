// apps/calvix/window_wrapper.cpp — the GLFW window, the event loop and the
// exit step.
#include "apps/calvix/window_wrapper.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <atomic>
#include <mutex>

#include "apps/calvix/app_icon.h"
#include "apps/calvix/control_link.h"
#include "apps/calvix/frame_present.h"
#include "apps/calvix/gl_renderer.h"
#include "apps/calvix/glfw_input.h"
#include "apps/calvix/hidden_fills.h"
#include "apps/calvix/window_moves.h"
#include "apps/calvix/window_surface.h"
#include "core/out_of_memory.h"
#include "engine/engine_access.h"
#include "engine/prefs.h"
#include "ostrel-libs/window/list.h"
#include "ui/app/app.h"
#include "ui/app/document_windows.h"
#include "ui/app/frame.h"
#include "ui/app_state/visuals.h"
#include "ui/grid_cell/texture.h"
#include "ui/host/log.h"
#include "ui/printing/print_threads.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/screenshot.h"

namespace calvix::app {

namespace tk = ui::toolkit;

namespace {

// GLFW reports errors through a callback; the last one explains a failure.
int g_glfw_error_code = 0;
std::string g_glfw_error;

void on_glfw_error(int code, const char* text) {
    g_glfw_error_code = code;
    g_glfw_error = text ? text : "";
}

// A close request from another thread: remembered, and the loop woken when
// GLFW is up. The mutex keeps the wake-up away from glfwTerminate.
std::atomic<bool> g_close_request{false};
std::atomic<bool> g_repaint_request{false};
std::mutex g_glfw_mutex;
bool g_glfw_ready = false;

void wake_loop() {
    std::lock_guard lock(g_glfw_mutex);
    if (g_glfw_ready) glfwPostEmptyEvent();
}

struct GlfwSession {
    GlfwSession() {
        std::lock_guard lock(g_glfw_mutex);
        g_glfw_ready = true;
    }
    ~GlfwSession() {
        std::lock_guard lock(g_glfw_mutex);
        g_glfw_ready = false;
        glfwTerminate();
    }
};

std::string no_display_text() {
    std::string text = "no display to open the window on";
    if (!g_glfw_error.empty()) text += " (" + g_glfw_error + ")";
    text +=
        "; run it on a desktop, or headless under a virtual display: xvfb-run -a -s '-screen 0 "
        "1440x900x24' ./run.sh";
    return text;
}

bool is_context_failure(int code) noexcept {
    return code == GLFW_VERSION_UNAVAILABLE || code == GLFW_API_UNAVAILABLE ||
           code == GLFW_FORMAT_UNAVAILABLE;
}

// The App and the window meet here; the loop runs until the App lets the
// window close.
class WindowRun {
  public:
    WindowRun(GLFWwindow* window, CreatorCaptures& captures, ui::GraphicsBackend backend,
              const ui::GlContextRequest& gl)
        : window_(window),
          captures_(captures),
          backend_(backend),
          gl_(gl),
          renderer_(backend),
          context_(static_cast<float>(captures.settings.width),
                   static_cast<float>(captures.settings.height)) {}

    [[nodiscard]] calvix::Expected<void, RunFailure> run() {
        context_.make_current();
        if (!renderer_.init(gl_.glsl_version))
            return std::unexpected(
                RunFailure{RunFailureKind::Renderer, "the OpenGL renderer did not start", false});
        renderer_up_ = true;
        if (auto created = create_app(); !created) return created;
        loop();
        save_on_exit();
        return {};
    }

    ~WindowRun() {
        // The App (and its control channel) goes before the toolkit it uses.
        app_.reset();
        surface_.reset();
        if (renderer_up_) {
            context_.make_current();
            renderer_.shutdown();
        }
    }

  private:
    [[nodiscard]] calvix::Expected<void, RunFailure> create_app() {
        if (!*captures_.app)
            return std::unexpected(
                RunFailure{RunFailureKind::AppCreation, "the app was already created", false});
        app_ = std::move(*captures_.app);
        ui::apply_interface_visuals(context_, app_->ui_state.dark);
        // Pictures on the grid become textures of this window's GL context.
        ui::grid::install_texture_loader(context_, counted_texture_loader());
        context_.repaint().set_wake(&wake_loop);
        // The clipboard as the App reads it for a paste, never waiting on
        // the display.
        context_.set_clipboard([this] { return app_->clipboard_text(); },
                               [this](const std::string& text) { app_->put_clipboard_text(text); });
        if (captures_.control_port) {
            const std::uint16_t port = *captures_.control_port;
            auto started =
                start_control_channel(*app_, context_, port, std::move(captures_.control_token));
            captures_.control_token.reset();
            if (started) {
                ui::log_info("Tessary", "control channel on 127.0.0.1:" + std::to_string(*started));
            } else {
                ui::log_error("Tessary", "control channel on port " + std::to_string(port) + ": " +
                                             started.error());
            }
        }
        return {};
    }

    // The settings every document window other than the main one is made
    // with: the main window's size, limits and icon.
    ostrel::window::ViewportBuilder base_window_settings() const {
        const WindowSettings& ws = captures_.settings;
        ostrel::window::ViewportBuilder base;
        base.title = ws.title;
        // One window class for every window of the program.
        base.app_id = ws.title;
        base.inner_size =
            ostrel::window::Size{static_cast<float>(ws.width), static_cast<float>(ws.height)};
        base.min_inner_size = ostrel::window::Size{static_cast<float>(ws.min_width),
                                                   static_cast<float>(ws.min_height)};
        auto icon = std::make_shared<ostrel::window::WindowIcon>();
        icon->width = icon->height = kIconSize;
        icon->rgba = app_icon_pixels();
        base.icon = std::move(icon);
        return base;
    }

    void loop() {
        input_.attach(window_);
        GLint max_texture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
        SurfaceSettings settings;
        settings.backend = backend_;
        settings.gl = gl_;
        settings.max_texture_side = max_texture;
        settings.wake = &wake_loop;
        surface_ = std::make_unique<GlfwWindowSurface>(window_, input_, context_, settings);
        list_.base = base_window_settings();
        std::vector<tk::InputEvent> carried;  // screenshot answers for the next frame
        bool first = true;
        while (true) {
            poll_input();
            if (g_close_request.exchange(false)) {
                input_.close_pending = true;
                signal_close_ = true;
            }
            const double now = tk::monotonic_ms();
            const bool others_due = surface_->frame_due(now);
            const bool due = first || g_repaint_request.exchange(false) || input_.has_pending() ||
                             input_.close_pending || input_.refresh_pending || !carried.empty() ||
                             context_.repaint().take_due(now) || others_due;
            if (!due) {
                // Sleep until input, a repaint request or the next deadline.
                auto wait = context_.repaint().wait_timeout_ms(now);
                if (const auto others = surface_->wait_timeout_ms(now))
                    wait = wait ? std::min(*wait, *others) : *others;
                if (!wait)
                    wait_input(std::nullopt);
                else if (*wait > 0)
                    wait_input(*wait / 1000.0);
                continue;
            }
            first = false;
            const bool refresh = std::exchange(input_.refresh_pending, false);
            // Memory running out in the frame's work around the App's
            // (reading input, a screenshot) drops the frame as the App's
            // own frame does.
            bool closing = false;
            try {
                closing = draw_frame(max_texture, carried, refresh);
            } catch (...) {
                if (!calvix::out_of_memory_in_flight()) throw;
                carried.clear();
                ui::show_out_of_memory(*app_, context_);
            }
            if (closing) return;
        }
    }

    // One frame of every window; true when the program may end. `refresh`:
    // the window system asked for the main window's picture again.
    bool draw_frame(int max_texture, std::vector<tk::InputEvent>& carried, bool refresh) {
        follow_window_move(window_, move_);
        tk::RawInput raw = window_input(window_, input_, max_texture);
        raw.events.insert(raw.events.begin(), std::make_move_iterator(carried.begin()),
                          std::make_move_iterator(carried.end()));
        carried.clear();

        glfwMakeContextCurrent(window_);
        context_.make_current();
        // The atlas asked for in the last frame is uploaded before this
        // frame draws with it: the frame may be the last for a while.
        context_.build_requested_fonts();
        renderer_.new_frame();
        const bool fonts_changed = context_.take_fonts_changed();
        if (fonts_changed) renderer_.reload_fonts();
        ImDrawData* draw = ui::run_windows_frame(*app_, list_, *surface_, std::move(raw),
                                                 std::exchange(signal_close_, false));
        glfwMakeContextCurrent(window_);
        context_.make_current();
        const bool closing = context_.close_requested();
        tk::ViewportCommands commands = context_.take_commands();

        int fw = 0, fh = 0;
        glfwGetFramebufferSize(window_, &fw, &fh);
        if (draw) trim_hidden_fills(*draw, fw, fh);
        // Taken off screen, so it does not depend on the present below.
        if (commands.screenshot) carried.push_back(screenshot(draw, fw, fh));
        // A frame dropped for want of memory has no picture: the last one
        // stays up.
        if (draw) presenter_.present(window_, renderer_, draw, refresh || fonts_changed);
        // Windows no longer in the list close now.
        surface_->end_frame();

        if (commands.title) glfwSetWindowTitle(window_, commands.title->c_str());
        if (commands.inner_size)
            glfwSetWindowSize(window_, static_cast<int>(commands.inner_size->first),
                              static_cast<int>(commands.inner_size->second));
        if (commands.focus) glfwFocusWindow(window_);
        apply_window_moves(window_, commands, move_);
        if (commands.close) input_.close_pending = true;
        if (!carried.empty()) context_.repaint().request();
        return closing;
    }

    tk::ScreenshotEvent screenshot(ImDrawData* draw, int width, int height) {
        if (!draw) return {};
        auto image = tk::render_offscreen(draw, width, height, kClearColour,
                                          [this](ImDrawData* d) { renderer_.render(d); });
        if (!image) {
            ui::log_warn("Tessary::graphics", "screenshot: " + image.error());
            return {};
        }
        return {std::make_shared<const tk::RgbaImage>(std::move(*image))};
    }

    void save_on_exit() {
        // A print job still being submitted finishes before the settings are
        // written; a printer discovery still running is not waited for.
        ui::printing::join_print_workers();
        const std::string failed =
            ui::save_settings(app_->ui_state, engine::prefs(*app_->engine), captures_.place);
        if (!failed.empty()) ui::log_debug("Tessary", "settings not saved: " + failed);
    }

    GLFWwindow* window_;
    CreatorCaptures& captures_;
    ui::GraphicsBackend backend_;
    ui::GlContextRequest gl_;
    GlRenderer renderer_;
    FramePresenter presenter_;
    tk::Context context_;
    GlfwInput input_;
    WindowMove move_;
    ostrel::window::WindowList list_;
    std::unique_ptr<GlfwWindowSurface> surface_;
    std::unique_ptr<ui::App> app_;
    bool renderer_up_ = false;
    // The close came from a signal: it ends the program, not one window.
    bool signal_close_ = false;
};

}  // namespace

void request_window_close() {
    g_close_request = true;
    wake_loop();
}

void request_window_repaint() {
    g_repaint_request = true;
    wake_loop();
}

calvix::Expected<void, RunFailure> run_window(ui::GraphicsBackend backend,
                                              CreatorCaptures& captures) {
    glfwSetErrorCallback(&on_glfw_error);
    g_glfw_error.clear();
    if (!glfwInit())
        return std::unexpected(RunFailure{RunFailureKind::Windowing, no_display_text(), false});
    GlfwSession session;

    const ui::GlContextRequest gl = ui::gl_context_request(backend);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, gl.major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, gl.minor);
    if (gl.core_profile) glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, gl.forward_compatible ? GLFW_TRUE : GLFW_FALSE);
    const WindowSettings& ws = captures.settings;
    g_glfw_error_code = 0;
    GLFWwindow* window = glfwCreateWindow(ws.width, ws.height, ws.title.c_str(), nullptr, nullptr);
    if (!window) {
        const bool renderer = is_context_failure(g_glfw_error_code);
        std::string text =
            std::string(renderer ? "the OpenGL context did not start" : "the window did not open");
        if (!g_glfw_error.empty()) text += ": " + g_glfw_error;
        return std::unexpected(
            RunFailure{renderer ? RunFailureKind::Renderer : RunFailureKind::Windowing,
                       std::move(text), false});
    }
    glfwSetWindowSizeLimits(window, ws.min_width, ws.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    std::vector<std::uint8_t> icon = app_icon_pixels();
    const GLFWimage image{kIconSize, kIconSize, icon.data()};
    glfwSetWindowIcon(window, 1, &image);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    calvix::Expected<void, RunFailure> result;
    {
        WindowRun run(window, captures, backend, gl);
        result = run.run();
        if (!result && result.error().kind != RunFailureKind::AppCreation)
            result.error().app_created = !*captures.app;
    }
    glfwDestroyWindow(window);
    return result;
}

}  // namespace calvix::app
