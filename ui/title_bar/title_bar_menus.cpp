// ui/title_bar/title_bar_menus.cpp — the Share and theme menus.
#include "ui/title_bar/title_bar_menus.h"

#include <imgui.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

// Draws the entries of the two menus and turns a chosen one into a command, a path request or a
// message box. Entries go through one helper, which shows the translated label but notes the item
// under its English text, so the noted name does not change with the language. PDF and theme
// choices are dispatched directly, while CSV and HTML go through export_copy. Both menus need a
// popup already begun by the caller, since a choice closes the current one.
bool menu_item(const AppAccess& app, std::string_view english, bool selected = false) {
    const bool chosen =
        ImGui::Selectable(std::string(tr(english, ui_state_of(app).language)).c_str(), selected);
    toolkit::note_item("menu:" + std::string(english));
    return chosen;
}

// Asks for a path for a copy of the active workbook, offering its name with
// `extension`; the copy is written once the picker answered.
void export_copy(AppAccess& app, const std::string& command, std::string_view extension) {
    // Closed first, so that the menu goes away even when the cell edit cannot be finished and no
    // path is asked for.
    ImGui::CloseCurrentPopup();
    if (!app.finish_cell_edit(0, 0, false, false)) return;
    std::string stem = "Book1";
    if (auto doc = engine_of(app).active_document()) {
        // Only the last extension is dropped: "Sales.May.xlsx" gives "Sales.May". An empty stem
        // keeps the default name.
        const std::string s = std::filesystem::path((*doc)->display_name()).stem().string();
        if (!s.empty()) stem = s;
    }
    // `extension` must begin with its dot: ".csv" goes into the request as "csv" and into the
    // offered name as "Book1.csv". An empty one would make substr throw.
    ask_for_path(app, export_request(command, extension.substr(1)), stem + std::string(extension));
}

}  // namespace

void share_menu(AppAccess& app, toolkit::Context& context) {
    (void)context;
    if (menu_item(app, "Export as PDF\u2026")) {
        ImGui::CloseCurrentPopup();
        app.dispatch(engine::command_ids::kFileExportPdf, Json::object());
    }
    if (menu_item(app, "Save a Copy as Workbook (.xlsx)\u2026")) {
        // Saving under another path would also move the workbook there, which
        // a copy must not do; until the engine writes copies, say so.
        ImGui::CloseCurrentPopup();
        window_of(app).message_box = MessageBox{
            "Tessary", "Saving a copy as an xlsx workbook is not available in this version yet."};
    }
    if (menu_item(app, "Export as CSV\u2026"))
        export_copy(app, engine::command_ids::kFileExportCsv, ".csv");
    if (menu_item(app, "Export as Web Page (.html)\u2026"))
        export_copy(app, engine::command_ids::kFileExportHtml, ".html");
}

void theme_menu(AppAccess& app, toolkit::Context& context) {
    struct Choice {
        std::string_view label, mode;
        toolkit::ThemePreference preference;
    };
    static constexpr Choice kChoices[] = {{"System", "system", toolkit::ThemePreference::System},
                                          {"Light", "light", toolkit::ThemePreference::Light},
                                          {"Dark", "dark", toolkit::ThemePreference::Dark}};
    // Read once before the loop, so a dispatch inside it cannot mark a second entry in the same
    // frame. It is the preference, not the resulting theme: under System, "System" is marked
    // whether the window is light or dark.
    const toolkit::ThemePreference current = context.theme_preference();
    for (const Choice& c : kChoices) {
        if (menu_item(app, c.label, c.preference == current)) {
            ImGui::CloseCurrentPopup();
            app.dispatch(ui_command_ids::kViewTheme, Json{{"mode", std::string(c.mode)}});
        }
    }
}

}  // namespace calvix::ui
