// ui/sheet_tabs/sheet_tab_services.cpp — sheet activation, tab drop parameters, the
// tab split handle, the horizontal scrollbar and the tab context menu.
#include "ui/sheet_tabs/sheet_tab_services.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "model/sheet.h"
#include "ui/app_state/active_sheet.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/sheet_tabs/sheet_tab_strip.h"
#include "ui/sheet_tabs/tab_color_menu.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

// Carries out what the tabs, the navigator and the split handle ask for. select_sheet has three
// routes, chosen by whether a cell edit is open and whether it accepts a reference, and in the
// last one the edit must finish before the sheet changes. Moves and menu items become commands
// that name the sheet by its workbook index. The handle and the Rename item instead write into
// documents_of(app), where the tab bar and the tab strip pick the values up when they next draw.
void select_sheet(AppAccess& app, std::uint64_t index) {
    WindowUiState& window = window_of(app);
    const Json params{{"sheet", index}};
    if (!window.cell_edit) {
        app.dispatch(engine::command_ids::kSheetActivate, params);
        return;
    }
    if (accepts_reference(*window.cell_edit, window.status_mode == engine::InputMode::Point)) {
        (void)engine::run_command_text(engine_of(app), engine::command_ids::kSheetActivate, params);
        return;
    }
    if (app.finish_cell_edit(0, 0, false, false))
        app.dispatch(engine::command_ids::kSheetActivate, params);
}

std::optional<nlohmann::json> sheet_move_params(std::uint64_t index, std::int64_t offset,
                                                bool copy) {
    if (offset == 0) return std::nullopt;
    // index + offset, saturating, never below 0.
    std::uint64_t to = 0;
    if (offset > 0) {
        const auto step = static_cast<std::uint64_t>(offset);
        // Tested before adding, because an unsigned sum that wrapped around would send the tab to
        // the front instead of the end.
        to = index > UINT64_MAX - step ? UINT64_MAX : index + step;
        // A copy leaves its original in place, so the target lies one further on. Sheet 2 dropped
        // one tab to the right gives 3 for a move and 4 for a copy.
        if (copy && to < UINT64_MAX) ++to;
    } else {
        // Negating INT64_MIN overflows, so its magnitude is built as an unsigned number.
        const std::uint64_t step = offset == INT64_MIN ? std::uint64_t(INT64_MAX) + 1
                                                       : static_cast<std::uint64_t>(-offset);
        // A drop beyond the left end stops at the front: index 1 with offset -3 gives 0.
        to = index > step ? index - step : 0;
    }
    nlohmann::json params{{"sheet", index}, {"to", to}};
    if (copy) params["copy"] = true;
    return params;
}

void tab_split_handle(AppAccess& app, toolkit::Context& context, ImVec2 min, ImVec2 max,
                      float row_left, float row_width, float right_limit, std::uint64_t document,
                      const theme::Palette& palette) {
    ImGui::PushID("tab_split");
    const Response r = interact_rect("tab_split", min, max, Sense::ClickAndDrag);
    ImGui::PopID();
    // Dragging counts as well as hovering, since the pointer can leave the narrow handle during a
    // drag and the cursor should not flicker.
    if (r.hovered || r.dragging) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (r.hovered && !r.dragging) show_tooltip(context, "Split tabs");
    const float cx = (min.x + max.x) * 0.5f, cy = (min.y + max.y) * 0.5f;
    const ImU32 grip =
        (r.hovered || r.dragging ? palette.text_secondary : palette.text_faint).packed();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    for (const float dy : {-4.0f, 0.0f, 4.0f})
        painter.AddCircleFilled(ImVec2(cx, cy + dy), 1.0f, grip);
    // Without a valid pointer position the last stored ratio stays; otherwise tab_split_fraction
    // would be fed a meaningless coordinate.
    if (r.dragging && ImGui::IsMousePosValid()) {
        // The first drag creates the document's entry, and from then on the bar uses this ratio
        // instead of its default width.
        documents_of(app).tab_split_ratios[document] =
            tab_split_fraction(ImGui::GetIO().MousePos.x, row_left, row_width, right_limit);
        // The strip of this frame was laid out with the old ratio, so another frame is needed to
        // show the new one.
        context.repaint().request();
    }
}

float tab_split_fraction(float pointer_x, float left, float span, float right) noexcept {
    // Rejects the widths that cannot be divided by, and a pointer that is NaN or infinite, before
    // either reaches the clamp.
    if (!std::isnormal(span) || span < 0 || !std::isfinite(pointer_x)) return 0.6f;
    // The handle's middle follows the pointer; the tabs keep 32 points and
    // end at least 108 points before the strip's right edge when there is
    // room for both.
    const float lo = 32 / span;
    const float hi = std::max((right - 8 - 100 - left) / span, lo);
    // With left 100, span 1000, right 1100 and the pointer at 604 the result is 0.5. The bar then
    // puts the handle's left edge at 600 and its middle back at 604. The limits match those in
    // tab_split_ratio and have to change together with them, or the handle would drift from the
    // pointer.
    return std::clamp((pointer_x - 4 - left) / span, lo, hi);
}

std::string_view protect_sheet_label(const AppAccess& app) {
    // The label follows the active sheet's protection, whichever tab was
    // clicked; the dialog works on the active sheet.
    const model::Sheet* sheet = active_sheet(engine_of(app));
    // Without an active sheet the label falls back to the protecting form.
    return sheet && sheet->protection->has_value() ? "Unprotect Sheet\u2026"
                                                   : "Protect Sheet\u2026";
}

void sheet_tab_context_menu(AppAccess& app, toolkit::Context& context, std::uint64_t index,
                            const SheetTab& tab) {
    const std::uint8_t lang = ui_state_of(app).language;
    const auto label = [&](std::string_view english) { return std::string(tr(english, lang)); };
    // Translates the label and draws the entry. The result is true on the frame the entry is
    // chosen, so each action below runs once per choice.
    const auto item = [&](std::string_view english) {
        return ImGui::MenuItem(label(english).c_str());
    };
    // Passes the clicked tab's index as "before", whereas the New sheet button of the bar sends no
    // position.
    if (item("Insert Sheet"))
        app.dispatch(engine::command_ids::kHomeInsertSheet, Json{{"before", index}});
    if (item("Delete")) app.dispatch(engine::command_ids::kHomeDeleteSheet, Json{{"sheet", index}});
    // Sends no command yet. The stored index makes draw_tab show a text field over that tab,
    // starting with the current name, and the rename is sent when that field ends.
    if (item("Rename")) {
        documents_of(app).sheet_rename = index;
        documents_of(app).sheet_rename_text = tab.name;
    }
    if (item("Move or Copy\u2026")) app.open_dialog(DialogId::MoveSheet, Json{{"sheet", index}});
    // A duplicate lands right after its sheet.
    if (item("Duplicate"))
        app.dispatch(engine::command_ids::kSheetMove,
                     Json{{"sheet", index}, {"to", index + 1}, {"copy", true}});
    // EndMenu belongs inside the branch: ImGui wants it only after BeginMenu returned true.
    if (ImGui::BeginMenu(label("Tab Color").c_str())) {
        tab_color_menu(app, context, index);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (item("Hide")) app.dispatch(engine::command_ids::kSheetHide, Json{{"sheet", index}});
    // The clicked tab belongs to a visible sheet, so its index could not say which one to unhide
    // and is not sent.
    if (item("Unhide\u2026")) app.dispatch(engine::command_ids::kSheetUnhide, Json::object());
    ImGui::Separator();
    if (item(protect_sheet_label(app))) app.open_dialog(DialogId::ProtectSheet, Json::object());
    // There is no selection of several sheets: the item only closes the menu.
    if (item("Select All Sheets")) ImGui::CloseCurrentPopup();
}

}  // namespace calvix::ui
