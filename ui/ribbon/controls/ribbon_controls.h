// ui/ribbon/controls/ribbon_controls.h — what every ribbon tab draws with
// besides the shared buttons: the active cell's effective style, the group
// separator, the drop-down popups of the buttons, and the record of the
// controls drawn in a frame that tests and the keytips read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/styles/style.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

class App;

// The controls a tab drew in this frame, by name, in drawing order.
struct RibbonControls {
    std::vector<std::pair<std::string, Response>> drawn;
    void note(std::string_view name, const Response& r) { drawn.emplace_back(name, r); }
    const Response* find(std::string_view name) const {
        for (const auto& [n, r] : drawn)
            if (n == name) return &r;
        return nullptr;
    }
};

// A copy of the style in effect at the active cell of the active window;
// the default style (Calibri 11, General) without a window or a sheet.
model::Style active_cell_style(const App& app);

// The space between two groups: 13 × 72 points.
void ribbon_separator();

// A button's drop-down below `anchor`: toggled by a click on the anchor,
// opened regardless when `force_open`. The menus' entries come with a later
// version, so the popup opens empty. Returns whether it is open.
bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open = false);

// Takes the App's pending control request when it names `command`.
bool take_pending_control(App& app, std::string_view command);

}  // namespace calvix::ui
