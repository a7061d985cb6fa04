// ui/ribbon/controls/ribbon_controls.cpp — the active cell's style, the
// separator and the drop-down popups of the ribbon's buttons.
#include "ui/ribbon/controls/ribbon_controls.h"

#include <imgui.h>

#include <string>

#include "engine/cmd/format/restyle.h"
#include "ui/app/app.h"

namespace calvix::ui {

model::Style active_cell_style(const App& app) {
    auto style = engine::active_cell_style(*app.engine);
    return style ? std::move(*style) : model::Style{};
}

void ribbon_separator() {
    ImGui::Dummy(ImVec2(13, 72));
}

bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open) {
    const std::string id(popup);
    toggle_popup(anchor, id);
    if (force_open && !ImGui::IsPopupOpen(id.c_str())) ImGui::OpenPopup(id.c_str());
    ImGui::SetNextWindowPos(ImVec2(anchor.min.x, anchor.max.y));
    if (!ImGui::BeginPopup(id.c_str())) return false;
    ImGui::Dummy(ImVec2(220, 1));
    ImGui::EndPopup();
    return true;
}

bool take_pending_control(App& app, std::string_view command) {
    if (!app.pending_control || *app.pending_control != command) return false;
    app.pending_control.reset();
    return true;
}

}  // namespace calvix::ui
