// ui/ribbon/menus/window_menus.cpp — the View tab's Freeze Panes and Switch
// Windows drop-downs: four fixed commands, and one row per open window in
// the engine's window order.
#include <imgui.h>

#include <array>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/font_setup.h"

namespace calvix::ui {

void freeze_panes_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 4> items = {{
        {"Freeze Panes", engine::command_ids::kViewFreezePanes},
        {"Freeze Top Row", engine::command_ids::kViewFreezeTopRow},
        {"Freeze First Column", engine::command_ids::kViewFreezeFirstColumn},
        {"Unfreeze Panes", engine::command_ids::kViewUnfreezePanes},
    }};
    menu_command_item(ribbon, context, items);
}

std::vector<WindowMenuEntry> window_menu_entries(const engine::Engine& engine) {
    std::vector<WindowMenuEntry> rows;
    for (const engine::Window& window : engine.windows) {
        const engine::Document* doc = engine.document_by_id(window.document);
        if (!doc) continue;
        std::optional<std::string> title = engine.window_title(window.id);
        if (!title) continue;
        rows.push_back(WindowMenuEntry{std::move(*title), window.id, doc->edited(),
                                       engine.active_window == window.id});
    }
    return rows;
}

std::string window_menu_label(const WindowMenuEntry& entry) {
    std::string label = entry.active ? "\u2713 " : "    ";
    label += entry.title;
    if (entry.dirty) label += " \u2022";
    return label;
}

void switch_windows_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    for (const WindowMenuEntry& entry : window_menu_entries(ribbon.engine)) {
        ImGui::PushID(static_cast<int>(entry.window));
        // A font without the check mark shows the heavy one.
        const std::string label = theme::ui_glyph_fallback_text(context, window_menu_label(entry));
        const Response r = menu_entry_button(context, label, 220, 22, entry.active);
        ImGui::PopID();
        if (!r.clicked) continue;
        // The active window's row still sends its id.
        ribbon.commands.dispatch(engine::command_ids::kViewSwitchWindows,
                                 Json{{"window", entry.window}});
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace calvix::ui
