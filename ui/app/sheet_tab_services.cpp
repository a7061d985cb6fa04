// ui/app/sheet_tab_services.cpp — sheet activation, tab drop parameters, the
// tab split handle, the horizontal scrollbar and the tab context menu.
#include "ui/app/sheet_tab_services.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/commands/run_command.h"
#include "ui/app/active_sheet.h"
#include "ui/app/app.h"
#include "ui/app/icons.h"
#include "ui/app/sheet_tab_strip.h"
#include "ui/app/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

// Turns what a person does with the sheet tabs into commands and interface state: choosing a
// sheet, dragging or duplicating it, moving the split between tabs and scrollbar, and picking from
// the tab menu. Sheet changes go out as commands with JSON parameters, and sheet_move_params
// builds those of a move for the menu's Duplicate. The split ratio and the name being edited are
// written straight into the App.
void select_sheet(App& app, std::uint64_t index) {
    const Json params{{"sheet", index}};
    if (!app.cell_edit) {
        app.dispatch("sheet.activate", params);
        return;
    }
    // An edit that can take a reference stays open across the switch, so a cell on the other sheet
    // can be pointed at. The command therefore goes directly to the engine.
    if (accepts_reference(*app.cell_edit, app.status_mode == engine::InputMode::Point)) {
        (void)engine::run_command_text(*app.engine, "sheet.activate", params);
        return;
    }
    // Any other edit has to finish first. If finish_cell_edit returns false, the sheet is not
    // switched.
    if (app.finish_cell_edit(0, 0, false, false)) app.dispatch("sheet.activate", params);
}

std::optional<nlohmann::json> sheet_move_params(std::uint64_t index, std::int64_t offset,
                                                bool copy) {
    if (offset == 0) return std::nullopt;
    // index + offset, saturating, never below 0.
    std::uint64_t to = 0;
    // Sheet 2 with offset 1 gives 3, or 4 for a copy. The sum stops at UINT64_MAX, and the copy's
    // extra step is skipped there so that it cannot wrap to 0.
    if (offset > 0) {
        const auto step = static_cast<std::uint64_t>(offset);
        to = index > UINT64_MAX - step ? UINT64_MAX : index + step;
        if (copy && to < UINT64_MAX) ++to;
    } else {
        // INT64_MIN has no positive counterpart in the signed type, so its size is built in
        // unsigned arithmetic instead of by negation.
        const std::uint64_t step = offset == INT64_MIN ? std::uint64_t(INT64_MAX) + 1
                                                       : static_cast<std::uint64_t>(-offset);
        // Sheet 5 with offset -2 gives 3; sheet 1 with offset -3 stops at 0 instead of wrapping.
        to = index > step ? index - step : 0;
    }
    nlohmann::json params{{"sheet", index}, {"to", to}};
    if (copy) params["copy"] = true;
    return params;
}

void tab_split_handle(App& app, toolkit::Context& context, ImVec2 min, ImVec2 max, float row_left,
                      float row_width, float right_limit, std::uint64_t document,
                      const theme::Palette& palette) {
    ImGui::PushID("tab_split");
    const Response r = interact_rect("tab_split", min, max, Sense::ClickAndDrag);
    ImGui::PopID();
    if (r.hovered || r.dragging) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (r.hovered && !r.dragging) show_tooltip(context, "Split tabs");
    const float cx = (min.x + max.x) * 0.5f, cy = (min.y + max.y) * 0.5f;
    const ImU32 grip =
        (r.hovered || r.dragging ? palette.text_secondary : palette.line_strong).packed();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    for (const float dy : {-4.0f, 0.0f, 4.0f})
        painter.AddCircleFilled(ImVec2(cx, cy + dy), 1.2f, grip);
    if (r.dragging && row_width > 0) {
        // The handle's left edge follows the pointer, kept inside the row.
        const float x = std::clamp(ImGui::GetIO().MousePos.x - (max.x - min.x) * 0.5f, row_left,
                                   std::max(row_left, right_limit - 8 - 100));
        const float ratio = (x - row_left) / row_width;
        if (std::isfinite(ratio)) app.tab_split_ratios[document] = ratio;
    }
}

void sheet_tab_context_menu(App& app, toolkit::Context& context, std::uint64_t index,
                            const SheetTab& tab) {
    (void)context;
    const std::uint8_t lang = app.ui_state.language;
    const auto item = [&](std::string_view english, bool enabled = true) {
        return ImGui::MenuItem(std::string(tr(english, lang)).c_str(), nullptr, false, enabled);
    };
    if (item("Insert Sheet")) app.dispatch("home.insertSheet", Json::object());
    if (item("Delete")) app.dispatch("home.deleteSheet", Json::object());
    if (item("Rename")) {
        // Renaming runs no command here: it only records which sheet is being renamed and the text
        // to start from.
        app.sheet_rename = index;
        app.sheet_rename_text = tab.name;
    }
    if (item("Move or Copy\u2026")) app.open_dialog_by_name("moveSheet", Json::object());
    if (item("Duplicate"))
        if (auto params = sheet_move_params(index, 1, true)) app.dispatch("sheet.move", *params);
    // The colour picker comes with a later version; the entry shows so.
    item("Tab Color", false);
    if (item("Hide")) app.dispatch("sheet.hide", Json{{"sheet", index}});
    if (item("Unhide\u2026")) app.dispatch("sheet.unhide", Json::object());
    const model::Sheet* sheet = active_sheet(*app.engine);
    // Without an active sheet the entry reads as for an unprotected one. Only the label depends on
    // this; both labels open by the same name.
    const bool is_protected = sheet && sheet->protection->has_value();
    if (item(is_protected ? "Unprotect Sheet\u2026" : "Protect Sheet\u2026"))
        app.open_dialog_by_name("protectSheet", Json::object());
    // Grouping sheets comes with a later version.
    item("Select All Sheets", false);
}

}  // namespace calvix::ui
