// One ribbon tab body drawn headless over a blank workbook: every command
// it dispatches and every dialog it opens is recorded, and its controls are
// found by name in the frame's record.
#pragma once

#include <string>
#include <utility>

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/controls/ribbon_controls.h"

namespace calvix::ui::test {

// One recorded command or dialog opening.
inline Json pair(std::string_view id, Json params = Json::object()) {
    return Json::array({std::string(id), std::move(params)});
}

using TabBody = void (*)(const RibbonContext&, toolkit::Context&, RibbonControls*);

struct TabFixture : BarFixture {
    // [id, params] for commands, ["dialog:" name, params] for dialogs.
    Json sent = Json::array();
    RibbonControls drawn;
    // The entries of the open drop-downs, by their shown labels.
    RibbonControls entries;
    float shift = 0;

    explicit TabFixture(TabBody body) {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        app.panels.open_dialog = [this](AppAccess&, std::optional<DialogId> id,
                                        Json params) -> std::optional<Dialog> {
            sent.push_back(Json::array(
                {"dialog:" + std::string((id ? dialog_wire_name(*id) : std::string_view())),
                 params}));
            return std::nullopt;
        };
        app.hooks.pick_workbook_to_open = [this]() -> std::optional<std::string> {
            sent.push_back(Json::array({"dialog:open", Json::object()}));
            return std::nullopt;
        };
        draw = [this, body] {
            drawn.drawn.clear();
            entries.drawn.clear();
            const MenuRecording recording(entries);
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::SetCursorScreenPos(ImVec2(at.x - shift, at.y));
            on_app_ribbon(app, [&](const RibbonContext& ribbon) { body(ribbon, context, &drawn); });
        };
        frame();
    }
    Json take() { return std::exchange(sent, Json::array()); }
    const Response* find(std::string_view name) const { return drawn.find(name); }
    const Response& control(std::string_view name) {
        const Response* r = drawn.find(name);
        if (!r) {
            ADD_FAILURE() << "no control " << name;
            static const Response none{};
            return none;
        }
        return *r;
    }
    // Clicks an entry of the open drop-down by its label.
    void click_entry(std::string_view label) {
        const Response* r = entries.find(label);
        if (!r) {
            ADD_FAILURE() << "no entry " << label;
            return;
        }
        click(r->center());
        frames_apart();
    }
    // Clicks a control, first moving the body left when it lies past the
    // window's right edge.
    void click_control(std::string_view name) {
        if (!find(name)) {
            ADD_FAILURE() << "no control " << name;
            return;
        }
        const float x = control(name).center().x;
        if (x > 1400 || x < 40) {
            shift += x - 700;
            frame();
        }
        click(control(name).center());
        frames_apart();
    }
};

}  // namespace calvix::ui::test
