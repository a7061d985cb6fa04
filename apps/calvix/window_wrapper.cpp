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
#include "apps/calvix/gl_renderer.h"
#include "apps/calvix/glfw_input.h"
#include "core/unicode.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/app/visuals.h"
#include "ui/grid/cell/texture.h"
#include "ui/host/log.h"
#include "ui/printing/print_threads.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/screenshot.h"

namespace calvix::app {

namespace tk = ui::toolkit;

namespace {

// The toolkit's usual dark translucent grey, premultiplied.
constexpr float kClearColour[4] = {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f};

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

// The frame's view of the window.
tk::RawInput window_input(GLFWwindow* window, GlfwInput& input, int max_texture_side) {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    int wx = 0, wy = 0;
    glfwGetWindowPos(window, &wx, &wy);
    tk::RawInput raw;
    const tk::Rect inner{0, 0, static_cast<float>(ww), static_cast<float>(wh)};
    raw.screen_rect = inner;
    raw.max_texture_side = static_cast<std::uint64_t>(std::max(max_texture_side, 0));
    raw.viewport.native_pixels_per_point = ww > 0 ? static_cast<float>(fw) / ww : 1.0f;
    raw.viewport.inner_rect = inner;
    raw.viewport.outer_rect =
        tk::Rect{static_cast<float>(wx), static_cast<float>(wy), inner.width, inner.height};
    raw.viewport.minimized = glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
    raw.viewport.maximized = glfwGetWindowAttrib(window, GLFW_MAXIMIZED) == GLFW_TRUE;
    raw.viewport.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    raw.viewport.close_requested = std::exchange(input.close_pending, false);
    raw.time = glfwGetTime();
    raw.events = input.take_events();
    return raw;
}

// Opens each dropped file that has a usable path, in drop order.
void open_dropped_files(ui::App& app, std::vector<std::string> files) {
    for (std::string& path : files) {
        if (path.empty() || !is_well_formed_utf8(path)) continue;
        app.open_file(path);
    }
}

// The App and the window meet here; the loop runs until the App lets the
// window close.
class WindowRun {
  public:
    WindowRun(GLFWwindow* window, CreatorCaptures& captures, ui::GraphicsBackend backend,
              const char* glsl)
        : window_(window),
          captures_(captures),
          glsl_(glsl),
          renderer_(backend),
          context_(static_cast<float>(captures.settings.width),
                   static_cast<float>(captures.settings.height)) {}

    std::expected<void, RunFailure> run() {
        context_.make_current();
        if (!renderer_.init(glsl_))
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
        if (renderer_up_) {
            context_.make_current();
            renderer_.shutdown();
        }
    }

  private:
    std::expected<void, RunFailure> create_app() {
        if (!*captures_.app)
            return std::unexpected(
                RunFailure{RunFailureKind::AppCreation, "the app was already created", false});
        app_ = std::move(*captures_.app);
        ui::apply_interface_visuals(context_, app_->ui_state.dark);
        // Pictures on the grid become textures of this window's GL context.
        ui::grid::install_texture_loader(context_, ui::grid::gl_texture_loader());
        context_.repaint().set_wake(&wake_loop);
        context_.set_clipboard(
            [this]() -> std::optional<std::string> {
                const char* text = glfwGetClipboardString(window_);
                if (!text) return std::nullopt;
                return std::string(text);
            },
            [this](const std::string& text) { glfwSetClipboardString(window_, text.c_str()); });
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

    void loop() {
        GlfwInput input;
        input.attach(window_);
        GLint max_texture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
        std::vector<tk::InputEvent> carried;  // screenshot answers for the next frame
        bool first = true;
        while (true) {
            glfwPollEvents();
            if (g_close_request.exchange(false)) input.close_pending = true;
            const double now = tk::monotonic_ms();
            const bool due = first || g_repaint_request.exchange(false) || input.has_pending() ||
                             input.close_pending || input.refresh_pending || !carried.empty() ||
                             context_.repaint().take_due(now);
            if (!due) {
                // Sleep until input, a repaint request or the next deadline.
                const auto wait = context_.repaint().wait_timeout_ms(now);
                if (!wait)
                    glfwWaitEvents();
                else if (*wait > 0)
                    glfwWaitEventsTimeout(*wait / 1000.0);
                continue;
            }
            first = false;
            input.refresh_pending = false;
            if (draw_frame(input, max_texture, carried)) return;
        }
    }

    // One frame; true when the window may close.
    bool draw_frame(GlfwInput& input, int max_texture, std::vector<tk::InputEvent>& carried) {
        tk::RawInput raw = window_input(window_, input, max_texture);
        raw.events.insert(raw.events.begin(), std::make_move_iterator(carried.begin()),
                          std::make_move_iterator(carried.end()));
        carried.clear();
        open_dropped_files(*app_, input.take_dropped_files());

        context_.make_current();
        renderer_.new_frame();
        if (context_.take_fonts_changed()) renderer_.reload_fonts();
        ImDrawData* draw = ui::run_frame(*app_, context_, std::move(raw));
        const bool closing = context_.close_requested();
        tk::ViewportCommands commands = context_.take_commands();

        int fw = 0, fh = 0;
        glfwGetFramebufferSize(window_, &fw, &fh);
        glViewport(0, 0, fw, fh);
        glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        if (draw) renderer_.render(draw);
        if (commands.screenshot) carried.push_back(screenshot(draw, fw, fh));
        glfwSwapBuffers(window_);

        if (commands.title) glfwSetWindowTitle(window_, commands.title->c_str());
        if (commands.inner_size)
            glfwSetWindowSize(window_, static_cast<int>(commands.inner_size->first),
                              static_cast<int>(commands.inner_size->second));
        if (commands.focus) glfwFocusWindow(window_);
        if (commands.close) input.close_pending = true;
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
            ui::save_settings(app_->ui_state, app_->engine->prefs, captures_.place);
        if (!failed.empty()) ui::log_debug("Tessary", "settings not saved: " + failed);
    }

    GLFWwindow* window_;
    CreatorCaptures& captures_;
    const char* glsl_;
    GlRenderer renderer_;
    tk::Context context_;
    std::unique_ptr<ui::App> app_;
    bool renderer_up_ = false;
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

std::expected<void, RunFailure> run_window(ui::GraphicsBackend backend, CreatorCaptures& captures) {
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

    std::expected<void, RunFailure> result;
    {
        WindowRun run(window, captures, backend, gl.glsl_version);
        result = run.run();
        if (!result && result.error().kind != RunFailureKind::AppCreation)
            result.error().app_created = !*captures.app;
    }
    glfwDestroyWindow(window);
    return result;
}

}  // namespace calvix::app
