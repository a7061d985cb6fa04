// Drawing one bar of the main window headless: a toolkit context without a
// window, an App with a blank workbook, and frames whose only content is
// the bar under test inside a full-screen panel. Widgets are clicked by
// their recorded rectangles; the commands they sent are read from the
// engine's journal (and from what the App did for the interface's own).
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui::test {

using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::Modifiers;
using toolkit::PointerButton;
using toolkit::PointerButtonEvent;
using toolkit::PointerMoved;

struct BarFixture {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    double time = 0;
    // What the bar draws each frame.
    std::function<void()> draw;
    // The last frame's drawing, valid until the next frame starts.
    ImDrawData* last_draw = nullptr;
    // What the window system reports about the window being maximized.
    std::optional<bool> maximized;

    BarFixture() {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
    }

    void frame(std::vector<InputEvent> events = {}) {
        toolkit::RawInput input;
        time += 1.0 / 60.0;
        input.time = time;
        input.events = std::move(events);
        input.viewport.maximized = maximized;
        context.begin_frame(std::move(input));
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(viewport->Pos);
        ImGui::SetNextWindowSize(viewport->Size);
        ImGui::Begin("bar_test", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove);
        if (draw) draw();
        ImGui::End();
        last_draw = context.end_frame();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Lets time pass, so the next click is no double click.
    void frames_apart() {
        time += 1.0;
        frame();
    }

    // Runs frames until the toolkit has applied every waiting event.
    void settle(std::vector<InputEvent> events) {
        frame(std::move(events));
        for (int i = 0; i < 20 && context.pending_input() > 0; ++i) frame();
        frame();
    }

    static std::vector<InputEvent> click_events(ImVec2 at, PointerButton button,
                                                Modifiers mods = {}) {
        return {PointerMoved{at.x, at.y}, PointerButtonEvent{at.x, at.y, button, true, mods},
                PointerButtonEvent{at.x, at.y, button, false, mods}};
    }

    void click(ImVec2 at, PointerButton button = PointerButton::Primary) {
        settle(click_events(at, button));
    }
    void click(const Response& r, PointerButton button = PointerButton::Primary) {
        click(r.center(), button);
    }
    void double_click(ImVec2 at) {
        auto events = click_events(at, PointerButton::Primary);
        for (auto& e : click_events(at, PointerButton::Primary)) events.push_back(e);
        settle(std::move(events));
    }
    // Presses at `from`, moves to `to` in steps and releases there.
    void drag(ImVec2 from, ImVec2 to, Modifiers mods = {}) {
        frame({PointerMoved{from.x, from.y}});
        frame({PointerButtonEvent{from.x, from.y, PointerButton::Primary, true, mods}});
        for (int i = 1; i <= 4; ++i) {
            const float t = i / 4.0f;
            frame({PointerMoved{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        }
        settle({PointerButtonEvent{to.x, to.y, PointerButton::Primary, false, mods}});
    }
    void keys(Key k, Modifiers mods = {}) {
        settle({KeyEvent{k, std::nullopt, true, false, mods},
                KeyEvent{k, std::nullopt, false, false, mods}});
    }

    Json run(const std::string& id, Json params = Json::object()) {
        auto r = engine::run_command_text(*app.engine, id, std::move(params));
        return r ? *r : Json{{"error", r.error()}};
    }

    // The popup window open on top, or none.
    static ImGuiWindow* open_popup() {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    }
    // The centre of the `index`-th row of plain items in a popup window.
    static ImVec2 popup_row(const ImGuiWindow& popup, int index) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float row = ImGui::GetFontSize() + style.ItemSpacing.y;
        return ImVec2(popup.Pos.x + popup.Size.x / 2,
                      popup.Pos.y + style.WindowPadding.y + row * index + ImGui::GetFontSize() / 2);
    }

    // The hover text shown in the last frame, or empty.
    std::string shown_tooltip() const {
        for (const toolkit::WidgetPlace& w : context.widgets().last_frame())
            if (w.name.starts_with("tooltip:")) return w.name.substr(8);
        return {};
    }
    // The hover text once the pointer rests at `at`.
    std::string tooltip_at(ImVec2 at) {
        settle({PointerMoved{at.x, at.y}});
        return shown_tooltip();
    }

    std::size_t journal_size() const { return app.engine->journal.entries.size(); }
    // The commands journaled since entry `from`, as [id, params] pairs.
    Json journal_since(std::size_t from) const {
        Json out = Json::array();
        const auto& entries = app.engine->journal.entries;
        for (std::size_t i = from; i < entries.size(); ++i)
            out.push_back(Json::array({entries[i].id, entries[i].params.get()}));
        return out;
    }
};

}  // namespace calvix::ui::test
