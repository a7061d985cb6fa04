// A ribbon drop-down opened headless by its popup id over a blank workbook:
// the commands its entries send and the dialogs they open are recorded, and
// the entries are found by their shown labels.
#pragma once

#include <imgui.h>

#include <string>
#include <utility>

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/controls/ribbon_controls.h"

namespace calvix::ui::test {

struct MenuFixture : BarFixture {
    Json sent = Json::array();
    Json dialogs = Json::array();
    RibbonControls entries;
    std::string popup;
    bool open_next = true;
    float anchor_x = 100;

    explicit MenuFixture(std::string popup_id, float anchor_left = 100)
        : popup(std::move(popup_id)), anchor_x(anchor_left) {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        app.panels.open_dialog = [this](AppAccess&, std::optional<DialogId> id,
                                        Json params) -> std::optional<Dialog> {
            dialogs.push_back(
                Json::array({(id ? dialog_wire_name(*id) : std::string_view()), params}));
            return std::nullopt;
        };
        draw = [this] {
            entries.drawn.clear();
            const MenuRecording recording(entries);
            Response anchor;
            anchor.min = ImVec2(anchor_x, 60);
            anchor.max = ImVec2(anchor_x + 40, 80);
            on_app_ribbon(app, [&](const RibbonContext& ribbon) {
                ribbon_dropdown(ribbon, context, popup, anchor, std::exchange(open_next, false));
            });
        };
        // The popup opens hidden for a frame while it measures itself.
        frames(3);
    }
    Json take() { return std::exchange(sent, Json::array()); }
    Json take_dialogs() { return std::exchange(dialogs, Json::array()); }
    bool is_open() const { return open_popup() != nullptr; }
    void reopen() {
        open_next = true;
        frames(3);
    }
    const Response* entry(std::string_view label) const { return entries.find(label); }
    // Clicks the entry shown as `label`; false when the menu has none.
    bool click_entry(std::string_view label) {
        const Response* r = entry(label);
        if (!r) return false;
        const ImVec2 at = r->center();
        click(at);
        frames_apart();
        return true;
    }
    // Rests the pointer on a submenu's title until its list opens.
    bool hover_entry(std::string_view label) {
        const Response* r = entry(label);
        if (!r) return false;
        const ImVec2 at = r->center();
        frame({PointerMoved{at.x, at.y}});
        frames(10);
        return true;
    }
    // The labels drawn in this frame, in order.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& [name, r] : entries.drawn) out.push_back(name);
        return out;
    }
};

// The width of the open popup's drawing area, inside its padding.
inline float popup_area_width() {
    const ImGuiWindow* popup = BarFixture::open_popup();
    return popup ? popup->Size.x - 2 * ImGui::GetStyle().WindowPadding.x : 0;
}

// One row of a menu's table: the entry clicked, and what it sent and opened
// as JSON texts ([[id, params], …]).
struct EntryCase {
    std::string_view label;
    std::string_view sent;
    std::string_view dialogs = "[]";
};

inline void expect_entries(std::string_view popup, std::span<const EntryCase> cases) {
    for (const EntryCase& c : cases) {
        MenuFixture f{std::string(popup)};
        ASSERT_TRUE(f.is_open()) << popup;
        ASSERT_TRUE(f.click_entry(c.label)) << popup << ": no entry " << c.label;
        EXPECT_EQ(f.take(), Json::parse(c.sent)) << popup << ": " << c.label;
        EXPECT_EQ(f.take_dialogs(), Json::parse(c.dialogs)) << popup << ": " << c.label;
    }
}

}  // namespace calvix::ui::test
