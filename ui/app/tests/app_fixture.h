// A headless App for tests: one blank workbook, a toolkit context without a
// window, and frames run the way the window loop runs them.
#pragma once

#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::test {

using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::Modifiers;

inline std::vector<InputEvent> key(Key k, Modifiers mods = {}) {
    return {KeyEvent{k, std::nullopt, true, false, mods},
            KeyEvent{k, std::nullopt, false, false, mods}};
}

inline std::vector<InputEvent> typed(const std::string& text) {
    return {toolkit::TextEvent{text}};
}

struct AppFixture {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    double time = 0;
    ImDrawData* last_draw = nullptr;

    AppFixture() {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        // Fonts are installed in the first frame and in force from the second.
        frames(2);
    }

    void frame(std::vector<InputEvent> events = {}, bool close_requested = false) {
        toolkit::RawInput input;
        time += 1.0 / 60.0;
        input.time = time;
        input.events = std::move(events);
        input.viewport.close_requested = close_requested;
        last_draw = run_frame(app, context, std::move(input));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A primary click at `at`: the move, the press and the release each in a
    // frame of their own, then one more frame. `held` frames pass between
    // the press and the release, as they do while a person's finger is down.
    void click(ImVec2 at, int held = 0) {
        frame({toolkit::PointerMoved{at.x, at.y}});
        frame({toolkit::PointerButtonEvent{at.x, at.y, toolkit::PointerButton::Primary, true, {}}});
        frames(held);
        frame(
            {toolkit::PointerButtonEvent{at.x, at.y, toolkit::PointerButton::Primary, false, {}}});
        frame();
    }

    // The centre of a widget the frame just run drew under `name`
    // ("button:OK", "goTo:item:Totals"); none when it drew none.
    std::optional<ImVec2> widget_centre(std::string_view name) const {
        for (const toolkit::WidgetPlace& w : context.widgets().this_frame())
            if (w.name == name) return ImVec2(w.x + w.width / 2, w.y + w.height / 2);
        return std::nullopt;
    }

    // Runs until no input waits in the toolkit or the App (at most 20 frames).
    void settle() {
        for (int i = 0;
             i < 20 && (context.pending_input() > 0 || !app.control.queued_input.empty() ||
                        app.control.queued_input_active);
             ++i)
            frame();
        frame();
    }

    // Runs frames until a command carried out over frames (a macro's run)
    // has finished: its first slice may not reach the end on a busy machine
    // (at most 400 frames).
    void finish_sliced_run() {
        for (int i = 0; i < 400 && app.editors.sliced_run; ++i) frame();
    }

    Json run(const std::string& id, Json params = Json::object()) {
        auto r = engine::run_command_text(*app.engine, id, std::move(params));
        return r ? *r : Json{{"error", r.error()}};
    }

    // The cell's value as "cell.get" reports it.
    Json value(const std::string& cell) {
        Json r = run("cell.get", Json{{"cell", cell}});
        return r.contains("value") ? r["value"] : r;
    }

    std::string active_cell() {
        auto doc = app.engine->active_document();
        return (*doc)->selection.active.to_a1();
    }

    void select(const std::string& cell) { run("selection.set", Json{{"range", cell}}); }
};

}  // namespace calvix::ui::test
