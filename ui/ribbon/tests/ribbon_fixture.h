// The Home tab and the ribbon frame drawn headless over a blank workbook,
// with every command the controls send recorded and the controls found by
// name in the frame's record.
#pragma once

#include <string>
#include <utility>

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/ribbon/home/home_tab.h"

namespace calvix::ui::test {

struct HomeFixture : BarFixture {
    Json sent = Json::array();
    RibbonControls drawn;
    // How far the body is drawn left of its place, so that a control past
    // the window's right edge can be clicked.
    float shift = 0;

    HomeFixture() {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] {
            drawn.drawn.clear();
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::SetCursorScreenPos(ImVec2(at.x - shift, at.y));
            on_app_ribbon(app,
                          [&](const RibbonContext& ribbon) { home_tab(ribbon, context, &drawn); });
        };
        frame();
    }
    Json take() { return std::exchange(sent, Json::array()); }
    const Response& control(std::string_view name) {
        const Response* r = drawn.find(name);
        if (!r) {
            ADD_FAILURE() << "no control " << name;
            static const Response none{};
            return none;
        }
        return *r;
    }
    void click_control(std::string_view name, PointerButton button = PointerButton::Primary) {
        if (control(name).center().x > 1400) {
            shift = control(name).center().x - 700;
            frame();
        }
        const ImVec2 at = control(name).center();
        click(at, button);
        frames_apart();
    }
    void type(std::string_view text) {
        std::vector<InputEvent> events;
        events.push_back(toolkit::TextEvent{std::string(text)});
        settle(std::move(events));
    }
};

}  // namespace calvix::ui::test
