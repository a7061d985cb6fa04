// ui/ribbon/menus/what_if.cpp — the What-If Analysis menu's three entries
// with their keytip badges.
#include "ui/ribbon/menus/what_if.h"

#include <imgui.h>

#include <string>

#include "ui/app/app.h"
#include "ui/i18n/tr.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"

namespace calvix::ui {

const std::array<WhatIfEntry, 3> WHAT_IF_ENTRIES = {{
    {"Goal Seek…", "dialog:goalSeek"},
    {"Scenario Manager…", "data.scenarioManager"},
    {"Data Table…", "data.dataTable"},
}};

void what_if_menu(App& app, toolkit::Context& context) {
    const std::string_view keys = app.keytips.prefix();
    for (const WhatIfEntry& entry : WHAT_IF_ENTRIES) {
        const std::string label(tr(entry.label, app.ui_state.language));
        const bool chosen = ImGui::Selectable(label.c_str(), false, 0, ImVec2(220, 22));
        if (app.keytips.on()) {
            // The next letter of this entry's keys, at the entry's right end.
            for (const std::string_view k : keytips::keytips_for_command(entry.command))
                if (k.size() == keys.size() + 1 && k.starts_with(keys)) {
                    const ImVec2 max = ImGui::GetItemRectMax(), min = ImGui::GetItemRectMin();
                    keytips::paint_keytip(app, context, k, ImVec2(max.x - 10, (min.y + max.y) / 2));
                    break;
                }
        }
        if (!chosen) continue;
        if (entry.command.starts_with("dialog:"))
            app.open_dialog_by_name(std::string(entry.command.substr(7)), Json::object());
        else
            app.dispatch(std::string(entry.command), Json::object());
    }
}

}  // namespace calvix::ui
