// Document windows headless: a window surface whose OS windows are toolkit
// contexts without graphics, and frames run the way the window loop runs
// them with the window list. A test sets what each window reports (focus,
// rectangles, a close request, dropped files) before a frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ostrel-libs/window/list.h"
#include "ui/app/app.h"
#include "ui/app/document_windows.h"
#include "ui/app/frame.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::test {

namespace ow = ostrel::window;

struct HeadlessWindow {
    std::unique_ptr<toolkit::Context> context;
    ow::ViewportBuilder made_with;
    std::optional<std::string> title;
    ViewportReport report;
    bool close_next = false;
    std::vector<std::string> dropped;
    // The engine's active window while the body drew.
    std::optional<std::uint64_t> active_while_drawn;
    bool shown = false;
};

class HeadlessSurface : public WindowSurface {
  public:
    explicit HeadlessSurface(App& app) : app_(app) {
        root_state.focused = true;
        root_state.inner = ow::WindowRect{0, 0, 1440, 900};
        root_state.outer = ow::WindowRect{0, 0, 1440, 900};
        root_state.monitor_size = ow::Size{1920, 1080};
    }

    toolkit::Context root_context{1440, 900};
    ViewportReport root_state;
    std::vector<std::string> root_dropped;
    std::map<std::uint64_t, HeadlessWindow> windows;
    std::vector<ow::Point> root_moves;
    std::vector<bool> root_shown;
    std::vector<std::uint64_t> focus_requests;
    double time = 0;

    toolkit::Context& root() override { return root_context; }
    std::vector<std::string> take_root_dropped() override {
        return std::exchange(root_dropped, {});
    }
    ViewportReport root_report() override {
        ViewportReport r = root_state;
        r.close_requested = root_context.close_requested();
        return r;
    }
    void move_root(ow::Point at) override { root_moves.push_back(at); }
    void show_root(bool visible) override { root_shown.push_back(visible); }
    void focus_viewport(std::uint64_t viewport) override { focus_requests.push_back(viewport); }
    // Where each window was placed last; the main window under no viewport.
    std::map<std::optional<std::uint64_t>, ow::WindowRect> placed;
    void place_window(std::optional<std::uint64_t> viewport, ow::WindowRect outer) override {
        placed[viewport] = outer;
    }

    ViewportReport show_viewport(std::uint64_t viewport, const ow::ViewportBuilder& builder,
                                 const ViewportBody& body) override {
        HeadlessWindow& w = windows[viewport];
        if (!w.context) {
            w.context = std::make_unique<toolkit::Context>(root_context, 1000, 700);
            w.made_with = builder;
            if (builder.position)
                w.report.outer =
                    ow::WindowRect{builder.position->x, builder.position->y, 1000, 700};
            w.report.monitor_size = ow::Size{1920, 1080};
        }
        w.title = builder.title;
        w.shown = true;
        body.prepare(*w.context);
        toolkit::RawInput input;
        input.time = time;
        const bool close = std::exchange(w.close_next, false);
        input.viewport.close_requested = close;
        w.context->begin_frame(std::move(input));
        body.draw(*w.context, std::exchange(w.dropped, {}));
        w.active_while_drawn = app_.engine->active_window;
        w.context->end_frame();
        ViewportReport r = w.report;
        r.close_requested = close;
        return r;
    }

    // Viewports not shown in the frame close, as the window layer's do.
    void end_frame() {
        std::erase_if(windows, [](auto& entry) { return !entry.second.shown; });
        for (auto& [id, w] : windows) w.shown = false;
    }

  private:
    App& app_;
};

struct WindowsFixture {
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    HeadlessSurface surface{app};
    ow::WindowList list;
    toolkit::ViewportCommands root_commands;
    std::vector<std::pair<std::string, Json>> dispatched;

    // With `workbooks` workbooks open before the first frame, as a program
    // started with several files has them (the last one active).
    explicit WindowsFixture(int workbooks = 1) {
        for (int i = 0; i < workbooks; ++i) engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            dispatched.emplace_back(id, params);
        };
        // Fonts are installed in the first frame and in force from the second.
        frames(2);
    }

    void frame(bool close_root = false) {
        toolkit::RawInput input;
        surface.time += 1.0 / 60.0;
        input.time = surface.time;
        input.viewport.close_requested = close_root;
        run_windows_frame(app, list, surface, std::move(input), false);
        root_commands = surface.root_context.take_commands();
        surface.end_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    Json run(const std::string& id, Json params = Json::object()) {
        auto r = engine::run_command_text(*app.engine, id, std::move(params));
        return r ? *r : Json{{"error", r.error()}};
    }
    // The one extra window (the test fails when there is not exactly one).
    HeadlessWindow& extra() {
        EXPECT_EQ(surface.windows.size(), 1u);
        return surface.windows.begin()->second;
    }
    std::uint64_t main_window() const { return list.entry(*list.main_key)->window; }
    // The user clicks into the main window, which takes the focus from the
    // one extra window (it had it since it opened).
    void click_into_main() {
        surface.root_state.focused = true;
        surface.root_state.user_acted = true;
        extra().report.focused = false;
        frame();
        surface.root_state.user_acted = false;
    }
    std::vector<std::pair<std::string, Json>> dispatched_named(const std::string& id) const {
        std::vector<std::pair<std::string, Json>> out;
        for (const auto& d : dispatched)
            if (d.first == id) out.push_back(d);
        return out;
    }
};

}  // namespace calvix::ui::test
