// Headless frames for the widgets: a toolkit context without a window (with
// the program's fonts when they are installed here), and frames whose only
// content is the widget under test inside a full-screen panel.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <vector>

#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::test {

using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::PointerButton;
using toolkit::PointerButtonEvent;
using toolkit::PointerMoved;
using toolkit::TextEvent;

struct WidgetFrame {
    toolkit::Context context{1440, 900};
    double time = 0;
    std::function<void()> draw;
    // The last frame's drawing, valid until the next frame starts.
    ImDrawData* last_draw = nullptr;

    explicit WidgetFrame(bool program_fonts = true) {
        if (program_fonts) context.install_fonts(theme::setup_fonts(0));
    }

    void frame(std::vector<InputEvent> events = {}) {
        toolkit::RawInput input;
        time += 1.0 / 60.0;
        input.time = time;
        input.events = std::move(events);
        context.begin_frame(std::move(input));
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(viewport->Pos);
        ImGui::SetNextWindowSize(viewport->Size);
        ImGui::Begin("widget_test", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove);
        if (draw) draw();
        ImGui::End();
        last_draw = context.end_frame();
    }
    // Runs frames until the toolkit has applied every waiting event.
    void settle(std::vector<InputEvent> events) {
        frame(std::move(events));
        for (int i = 0; i < 20 && context.pending_input() > 0; ++i) frame();
        frame();
    }
    void frames_apart() {
        time += 1.0;
        frame();
    }
    void click(ImVec2 at) {
        settle({PointerMoved{at.x, at.y},
                PointerButtonEvent{at.x, at.y, PointerButton::Primary, true, {}},
                PointerButtonEvent{at.x, at.y, PointerButton::Primary, false, {}}});
    }
    void hover(ImVec2 at) { settle({PointerMoved{at.x, at.y}}); }
    void press(Key k) {
        settle({KeyEvent{k, std::nullopt, true, false, {}},
                KeyEvent{k, std::nullopt, false, false, {}}});
    }
    void type(const std::string& text) { settle({TextEvent{text}}); }
};

}  // namespace calvix::ui::test
