// apps/calvix/window_surface.cpp — the GLFW windows of the document windows
// beyond the main one.
#include "apps/calvix/window_surface.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <utility>

#include "apps/calvix/frame_present.h"
#include "apps/calvix/gl_renderer.h"
#include "apps/calvix/hidden_fills.h"
#include "apps/calvix/window_moves.h"
#include "ui/grid_cell/texture.h"
#include "ui/host/log.h"
#include "ui/toolkit/context.h"

namespace calvix::app {

namespace tk = ui::toolkit;
namespace ow = ostrel::window;

namespace {

// Decoration widths around a window's content area, in GLFW screen coordinates. GLFW positions and
// sizes the content area, so these widths convert to and from outer rectangles: a content x of 100
// with a left border of 4 gives an outer x of 96.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// How long a window with nothing of its own to show (no input, no repaint
// it asked for) may keep its picture while other windows draw: typing in
// one window then costs one window's frame, however many are open.
constexpr double kIdleFrameMs = 200;

// The fields start at zero, so a window for which GLFW reports no decoration yields outer and
// inner rectangles that coincide.
Frame frame_of(GLFWwindow* window) {
    Frame f;
    glfwGetWindowFrameSize(window, &f.left, &f.top, &f.right, &f.bottom);
    return f;
}

// The size of the monitor under the window's centre, else the primary one.
std::optional<ow::Size> monitor_size(GLFWwindow* window) {
    // The centre decides, so a window straddling two monitors counts for one of them. At x 1800
    // with width 400 the centre is 2000, which falls on a monitor starting at 1920 even though the
    // window's left edge lies on its neighbour.
    int x = 0, y = 0, w = 0, h = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &w, &h);
    const int cx = x + w / 2, cy = y + h / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* chosen = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // The far edges are exclusive, so a centre exactly on the seam between two adjoining
        // monitors matches the one that begins there and not both. A monitor without a video mode
        // is passed over.
        if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) {
            chosen = monitors[i];
            break;
        }
    }
    // With no monitor at all, chosen is null, and the result is an empty optional instead of a
    // zero size.
    const GLFWvidmode* mode = chosen ? glfwGetVideoMode(chosen) : nullptr;
    if (!mode) return std::nullopt;
    return ow::Size{static_cast<float>(mode->width), static_cast<float>(mode->height)};
}

}  // namespace

// Reading the input also consumes it: the queued events and the pending close request are taken
// out of `input`, so call this once per frame that will really be drawn. A second call in the same
// frame would lose what the first one took.
tk::RawInput window_input(GLFWwindow* window, GlfwInput& input, int max_texture_side) {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    int wx = 0, wy = 0;
    glfwGetWindowPos(window, &wx, &wy);
    tk::RawInput raw;
    const tk::Rect inner{0, 0, static_cast<float>(ww), static_cast<float>(wh)};
    raw.screen_rect = inner;
    // A negative limit is raised to 0 before the cast, since converting it straight to an unsigned
    // type would produce a huge size.
    raw.max_texture_side = static_cast<std::uint64_t>(std::max(max_texture_side, 0));
    // Ratio of framebuffer pixels to window units, for example 2880 over 1440 gives 2.0. A zero
    // width falls back to 1.0 instead of dividing by zero.
    raw.viewport.native_pixels_per_point = ww > 0 ? static_cast<float>(fw) / ww : 1.0f;
    raw.viewport.inner_rect = inner;
    raw.viewport.outer_rect =
        tk::Rect{static_cast<float>(wx), static_cast<float>(wy), inner.width, inner.height};
    raw.viewport.minimized = glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
    raw.viewport.maximized = glfwGetWindowAttrib(window, GLFW_MAXIMIZED) == GLFW_TRUE;
    raw.viewport.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    // The exchange clears the flag as it is read, so one close request reaches one frame.
    raw.viewport.close_requested = std::exchange(input.close_pending, false);
    raw.time = glfwGetTime();
    raw.events = input.take_events();
    return raw;
}

// Unlike window_input, this consumes nothing and can be called at any time. It leaves
// close_requested and user_acted for the caller to fill in, as root_report and show_viewport do.
ui::ViewportReport window_report(GLFWwindow* window) {
    int x = 0, y = 0, w = 0, h = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &w, &h);
    const Frame f = frame_of(window);
    ui::ViewportReport r;
    r.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    r.inner = ow::WindowRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                             static_cast<float>(h)};
    // The outer corner moves up and left by the border, and the size grows by both sides: width
    // 800 with borders of 4 left and 4 right becomes 808.
    r.outer = ow::WindowRect{static_cast<float>(x - f.left), static_cast<float>(y - f.top),
                             static_cast<float>(w + f.left + f.right),
                             static_cast<float>(h + f.top + f.bottom)};
    r.monitor_size = monitor_size(window);
    return r;
}

// State of one extra window. Its own destruction does not close the GLFW window, so destroy() has
// to run before an Extra is released. It lives behind a unique_ptr, which keeps its address fixed
// for the callbacks attached to `input`.
struct GlfwWindowSurface::Extra {
    Extra(ui::GraphicsBackend backend, tk::Context& root, float width, float height)
        : context(root, width, height), renderer(backend) {}
    GLFWwindow* window = nullptr;
    GlfwInput input;
    WindowMove move;
    // Draws with the main window's font atlas and its texture.
    tk::Context context;
    GlRenderer renderer;
    // Presents only a picture that changed, or one the window system asked
    // for again (an exposed or resized window).
    FramePresenter presenter;
    // Starts true so that the first show_viewport call draws and presents instead of taking the
    // idle path.
    bool repaint_asked = true;
    // The window asked for a frame of its own (input, a repaint it asked
    // for, the window system's refresh) since it last drew.
    bool frame_wanted = true;
    // A frame passed the window by; it draws again by kIdleFrameMs after
    // its last frame, so what another window changed shows here soon.
    bool stale = false;
    double drawn_ms = 0;
    // Window report of the last drawn frame, returned unchanged when a frame passes the window by.
    ui::ViewportReport report;
    // Set once the renderer's init succeeds; destroy() shuts the renderer down only in that case.
    bool renderer_up = false;
    bool own_font_texture_dropped = false;
    // The title last given to GLFW, kept so that the window system is called only when it changes.
    std::optional<std::string> title;
    // Set by show_viewport and cleared by end_frame; a window still unset when end_frame runs is
    // closed.
    bool shown = false;
};

GlfwWindowSurface::GlfwWindowSurface(GLFWwindow* root_window, GlfwInput& root_input,
                                     tk::Context& root, SurfaceSettings settings)
    : root_window_(root_window), root_input_(root_input), root_(root), settings_(settings) {}

// The windows go while the root window and root context still exist, because destroy() switches
// between contexts and the clipboard callbacks refer to this object. The root is made current
// last, as destroy() leaves a closed window's contexts selected.
GlfwWindowSurface::~GlfwWindowSurface() {
    for (auto& [id, extra] : windows_) destroy(*extra);
    windows_.clear();
    make_root_current();
}

// The GL context and the toolkit context are two separate current settings and must be switched as
// a pair, or drawing for one window would use the state of another. Methods here that switch to an
// extra window end by calling this.
void GlfwWindowSurface::make_root_current() {
    glfwMakeContextCurrent(root_window_);
    root_.make_current();
}

std::vector<std::string> GlfwWindowSurface::take_root_dropped() {
    return root_input_.take_dropped_files();
}

// The user_acted flag is taken, not just read, so each call covers the activity since the one
// before.
ui::ViewportReport GlfwWindowSurface::root_report() {
    ui::ViewportReport r = window_report(root_window_);
    r.close_requested = root_.close_requested();
    r.user_acted = root_input_.take_user_acted();
    return r;
}

void GlfwWindowSurface::move_root(ow::Point outer_position) {
    const Frame f = frame_of(root_window_);
    glfwSetWindowPos(root_window_, static_cast<int>(outer_position.x) + f.left,
                     static_cast<int>(outer_position.y) + f.top);
}

void GlfwWindowSurface::show_root(bool visible) {
    if (visible)
        glfwShowWindow(root_window_);
    else
        glfwHideWindow(root_window_);
}

// An id with no open window is ignored.
void GlfwWindowSurface::focus_viewport(std::uint64_t viewport) {
    const auto it = windows_.find(viewport);
    if (it != windows_.end()) glfwFocusWindow(it->second->window);
}

// An empty `viewport` means the main window; an id that is not open does nothing. The given
// rectangle includes the decoration, which is subtracted because GLFW sizes the content area.
void GlfwWindowSurface::place_window(std::optional<std::uint64_t> viewport, ow::WindowRect outer) {
    GLFWwindow* window = root_window_;
    if (viewport) {
        const auto it = windows_.find(*viewport);
        if (it == windows_.end()) return;
        window = it->second->window;
    }
    // A maximised window would ignore the new size.
    if (glfwGetWindowAttrib(window, GLFW_MAXIMIZED) == GLFW_TRUE) glfwRestoreWindow(window);
    // Read after the restore, so the widths are asked for once the window has been told to leave
    // the maximised state.
    const Frame f = frame_of(window);
    glfwSetWindowPos(window, static_cast<int>(outer.x) + f.left, static_cast<int>(outer.y) + f.top);
    // The clamp to 1 keeps the size valid when the decoration is as large as the requested
    // rectangle: an outer width of 6 with borders of 4 and 4 would otherwise give -2.
    glfwSetWindowSize(window, std::max(1, static_cast<int>(outer.width) - f.left - f.right),
                      std::max(1, static_cast<int>(outer.height) - f.top - f.bottom));
}

// Returns a window the caller must take ownership of, or null after logging the failure. Either
// way it does not touch windows_, and a window whose renderer failed is destroyed here.
GlfwWindowSurface::Extra* GlfwWindowSurface::make_window(const ow::ViewportBuilder& builder) {
    const ui::GlContextRequest& gl = settings_.gl;
    // GLFW hints persist between calls, so they are reset before use and again after creation to
    // keep these choices out of the next window made.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, gl.major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, gl.minor);
    if (gl.core_profile) glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, gl.forward_compatible ? GLFW_TRUE : GLFW_FALSE);
    // Created hidden so that the limits, icon, position and input callbacks are in place before it
    // appears.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, builder.decorations ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, builder.resizable ? GLFW_TRUE : GLFW_FALSE);
    if (builder.app_id) {
        glfwWindowHintString(GLFW_X11_CLASS_NAME, builder.app_id->c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, builder.app_id->c_str());
    }
    const int width = builder.inner_size ? static_cast<int>(builder.inner_size->width) : 1440;
    const int height = builder.inner_size ? static_cast<int>(builder.inner_size->height) : 900;
    const std::string title = builder.title.value_or(std::string());
    // Objects shared with the main window's context: textures, buffers and
    // programs made in one window draw in every other.
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, root_window_);
    glfwDefaultWindowHints();
    if (!window) {
        ui::log_error("Tessary::graphics", "a document window did not open");
        return nullptr;
    }
    auto extra = std::make_unique<Extra>(settings_.backend, root_, static_cast<float>(width),
                                         static_cast<float>(height));
    extra->window = window;
    extra->title = builder.title;
    // A missing limit leaves both of its dimensions unconstrained.
    const auto limit = [](const std::optional<ow::Size>& s, bool width_axis) {
        if (!s) return GLFW_DONT_CARE;
        return static_cast<int>(width_axis ? s->width : s->height);
    };
    glfwSetWindowSizeLimits(
        window, limit(builder.min_inner_size, true), limit(builder.min_inner_size, false),
        limit(builder.max_inner_size, true), limit(builder.max_inner_size, false));
    if (builder.icon && !builder.icon->rgba.empty()) {
        // GLFWimage wants a non-const pointer, but GLFW only reads the pixels and copies them
        // before the call returns.
        GLFWimage image{builder.icon->width, builder.icon->height,
                        const_cast<unsigned char*>(builder.icon->rgba.data())};
        glfwSetWindowIcon(window, 1, &image);
    }
    if (builder.position) {
        // The position names the outer corner; GLFW places the inner one.
        const Frame f = frame_of(root_window_);
        glfwSetWindowPos(window, static_cast<int>(builder.position->x) + f.left,
                         static_cast<int>(builder.position->y) + f.top);
    }
    extra->input.attach(window);
    glfwShowWindow(window);

    // The swap interval and the renderer's GL objects belong to whichever context is current, so
    // this must come before both.
    glfwMakeContextCurrent(window);
    // The main window's swap keeps the pace; the others do not wait.
    glfwSwapInterval(0);
    extra->context.make_current();
    extra->renderer_up = extra->renderer.init(settings_.gl.glsl_version);
    if (!extra->renderer_up) {
        ui::log_error("Tessary::graphics", "the renderer of a document window did not start");
        destroy(*extra);
        make_root_current();
        return nullptr;
    }
    ui::grid::install_texture_loader(extra->context, counted_texture_loader());
    if (settings_.wake) extra->context.repaint().set_wake(settings_.wake);
    // A document window's clipboard is the main window's.
    extra->context.set_clipboard(
        [this] { return root_.clipboard_text(); },
        [this](const std::string& text) { root_.set_clipboard_text(text); });
    make_root_current();
    // Ownership passes to show_viewport, which wraps the pointer in a unique_ptr at once.
    return extra.release();
}

// The window's own contexts must be current while the renderer shuts down, and the GL context must
// still exist, so the GLFW window is destroyed last. The caller restores the root contexts
// afterwards.
void GlfwWindowSurface::destroy(Extra& extra) {
    if (extra.window) glfwMakeContextCurrent(extra.window);
    extra.context.make_current();
    if (extra.renderer_up) {
        // Shutting down clears the shared atlas's texture; the main
        // window's stays in force.
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        const ImTextureID shared = atlas.TexID;
        extra.renderer.shutdown();
        atlas.SetTexID(shared);
    }
    extra.renderer_up = false;
    if (extra.window) glfwDestroyWindow(extra.window);
    extra.window = nullptr;
}

ui::ViewportReport GlfwWindowSurface::show_viewport(std::uint64_t viewport,
                                                    const ow::ViewportBuilder& builder,
                                                    const ui::ViewportBody& body) {
    // The window is created on first use. A failed creation stores nothing and returns an empty
    // report, so the next call for the same id tries again.
    auto it = windows_.find(viewport);
    if (it == windows_.end()) {
        Extra* made = make_window(builder);
        if (!made) return {};
        it = windows_.emplace(viewport, std::unique_ptr<Extra>(made)).first;
    }
    Extra& x = *it->second;
    // Set before the idle return below, so a window that merely skips its drawing is not closed by
    // end_frame.
    x.shown = true;
    // For an existing window the title is the one builder setting applied; size, limits and
    // decoration count at creation.
    if (builder.title != x.title) {
        glfwSetWindowTitle(x.window, builder.title.value_or(std::string()).c_str());
        x.title = builder.title;
    }

    const double now = tk::monotonic_ms();
    // The exchange stands first so that frame_wanted is cleared even when another reason already
    // holds. The input checks repeat those of frame_due because input may have arrived since it
    // ran.
    const bool wanted = std::exchange(x.frame_wanted, false) || x.input.has_pending() ||
                        x.input.close_pending || x.repaint_asked;
    // With a last draw at 1000 ms, a call at 1150 ms with nothing wanted reuses the old picture,
    // while one at 1200 ms draws.
    if (!wanted && now - x.drawn_ms < kIdleFrameMs) {
        x.stale = true;
        return x.report;
    }
    x.stale = false;
    x.drawn_ms = now;

    follow_window_move(x.window, x.move);
    tk::RawInput raw = window_input(x.window, x.input, settings_.max_texture_side);
    // Copied now because `raw` is moved into begin_frame before the report is filled in.
    const bool close_requested = raw.viewport.close_requested;
    if (body.hold_input) body.hold_input(raw);
    if (body.prepare) body.prepare(x.context);

    glfwMakeContextCurrent(x.window);
    x.context.make_current();
    if (!x.own_font_texture_dropped) {
        // The renderer's first frame uploads the atlas as a texture of its
        // own; the main window's texture (shared between the GL contexts)
        // serves every window instead.
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        const ImTextureID shared = atlas.TexID;
        x.renderer.new_frame();
        x.renderer.drop_fonts_texture();
        atlas.SetTexID(shared);
        x.own_font_texture_dropped = true;
    } else {
        x.renderer.new_frame();
    }
    x.context.begin_frame(std::move(raw));
    if (body.draw) body.draw(x.context, x.input.take_dropped_files());
    ImDrawData* draw = x.context.end_frame();
    tk::ViewportCommands commands = x.context.take_commands();

    int fw = 0, fh = 0;
    // The framebuffer size is in pixels and can differ from the window size on a scaled display.
    glfwGetFramebufferSize(x.window, &fw, &fh);
    if (draw) trim_hidden_fills(*draw, fw, fh);
    x.presenter.present(x.window, x.renderer, draw, std::exchange(x.repaint_asked, false));

    if (commands.inner_size)
        glfwSetWindowSize(x.window, static_cast<int>(commands.inner_size->first),
                          static_cast<int>(commands.inner_size->second));
    if (commands.focus) glfwFocusWindow(x.window);
    apply_window_moves(x.window, commands, x.move);
    // The program's own close command takes the same path as one from the window system: frame_due
    // sees the flag and the next frame reports close_requested.
    if (commands.close) x.input.close_pending = true;

    ui::ViewportReport report = window_report(x.window);
    // A frame the window lets pass reports this again, with nothing asked.
    x.report = report;
    report.close_requested = close_requested;
    report.user_acted = x.input.take_user_acted();
    make_root_current();
    return report;
}

// Visits all windows without stopping at the first due one, since the refresh and repaint requests
// taken here must be recorded for each window. Run it before show_viewport, which reads the
// recorded flags.
bool GlfwWindowSurface::frame_due(double now_ms) {
    bool due = false;
    for (auto& [id, x] : windows_) {
        // Taken in a statement of its own, so the flag is cleared whatever the other conditions
        // say.
        const bool refresh = std::exchange(x->input.refresh_pending, false);
        x->repaint_asked = x->repaint_asked || refresh;
        const bool mine = x->input.has_pending() || x->input.close_pending || refresh ||
                          x->context.repaint().take_due(now_ms);
        // Accumulated, not overwritten, so a request survives further calls until show_viewport
        // uses it.
        x->frame_wanted = x->frame_wanted || mine;
        const bool catch_up = x->stale && now_ms - x->drawn_ms >= kIdleFrameMs;
        due = due || mine || catch_up;
    }
    return due;
}

// The earliest deadline among the windows, or empty when none has one and the loop may sleep until
// an event.
std::optional<double> GlfwWindowSurface::wait_timeout_ms(double now_ms) const {
    std::optional<double> wait;
    for (const auto& [id, x] : windows_) {
        if (const auto w = x->context.repaint().wait_timeout_ms(now_ms))
            wait = wait ? std::min(*wait, *w) : *w;
        if (x->stale) {
            // Matches the catch-up test in frame_due: drawn at 1000 ms and asked at 1150 ms, it
            // gives 50 ms. An overdue window gives 0, never a negative wait.
            const double w = std::max(x->drawn_ms + kIdleFrameMs - now_ms, 0.0);
            wait = wait ? std::min(*wait, w) : w;
        }
    }
    return wait;
}

// Call once after all show_viewport calls of a frame; calling it earlier would close windows not
// yet shown.
void GlfwWindowSurface::end_frame() {
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second->shown) {
            it->second->shown = false;
            ++it;
            continue;
        }
        destroy(*it->second);
        // erase returns the next valid iterator, which is why the loop header does not advance it.
        it = windows_.erase(it);
    }
    make_root_current();
}

}  // namespace calvix::app
