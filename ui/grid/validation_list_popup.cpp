// ui/grid/validation_list_popup.cpp — the list button and the list popup.
#include "ui/grid/validation_list_popup.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/validation/validation_check.h"
#include "engine/command_families/data/validation/validation_list.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/popup_close.h"
#include "ui/grid/view_state.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/toolkit/popup_place.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::grid {

namespace {

// Places the drop-down button beside a cell and runs the popup that lists the permitted items.
// Each frame the popup looks up the cell's rule again, refreshes its cached items if the workbook
// version, sheet or cell changed, places and draws the list, and then enters a choice or checks
// for dismissal. Clearing the window's validation_list is what closes it; the cached items are
// released on the next call.
constexpr float kItemHeight = 18.0f;
constexpr float kMinWidth = 100.0f;
constexpr std::size_t kShownItems = 8;

}  // namespace

std::optional<ScreenRect> list_button_rect(const GridGeometry& g, const model::Sheet& sheet,
                                           std::uint32_t row, std::uint32_t col) {
    const model::Validation* v = engine::governing_validation(sheet, CellRef{row, col});
    if (!v || v->kind != model::ValidationKind::List || !v->in_cell_dropdown) return std::nullopt;
    if (g.hidden_by_frozen_panes(sheet, row, col)) return std::nullopt;
    const ScreenRect c = cell_screen_rect(g, sheet, row, col);
    // The button keeps to the cell's bottom edge: a cell 40 high gets a 22-point square there, and
    // one 10 high gets a 14-point square that rises above the cell's top.
    const float s = std::clamp(c.height(), 14.0f, 22.0f);
    return ScreenRect{c.x1 + 1, c.y1 - s, c.x1 + 1 + s, c.y1};
}

float list_popup_height(std::size_t items, float item_spacing) noexcept {
    // With a spacing of 4, 3 items need 2 × 4 + 3 × 18 = 62, while 20 items count as 8 rows and
    // need 172. Zero items still give 18.
    const float k = static_cast<float>(std::clamp<std::size_t>(items, 1, kShownItems));
    return (k - 1) * item_spacing + kItemHeight * k;
}

void validation_list_popup(const GridContext& grid, toolkit::Context& context,
                           const GridGeometry& g, bool already_open) {
    GridViewState& state = grid_view_state(context);
    if (!grid.window.validation_list) {
        // Closed, however it closed: the version read for it is let go.
        state.list_workbook = {};
        state.list_items.clear();
        return;
    }
    const CellRef cell = *grid.window.validation_list;
    auto doc = engine::active_document(grid.engine);
    engine::WorkbookPtr workbook;
    const model::Validation* rule = nullptr;
    std::uint64_t index = 0;
    if (doc) {
        // This handle keeps the version alive for the rest of the call, since the rule and the
        // sheet reference point into it.
        workbook = (*doc)->workbook_ptr();
        index = (*doc)->active_sheet();
        if (index < workbook->sheets.size())
            rule = engine::governing_validation(workbook->sheet(index), cell);
    }
    // No active document, a sheet index past the end or a rule that is gone all close the list.
    if (!rule) {
        grid.window.validation_list.reset();
        return;
    }
    const model::Sheet& sheet = workbook->sheet(index);
    // All three must match: the same workbook version can serve another cell or sheet with a
    // different list.
    if (!state.list_workbook.same(workbook) || state.list_sheet != index ||
        state.list_cell != cell) {
        state.list_items = engine::validation_list_items(*workbook, index, *rule);
        state.list_workbook = workbook;
        state.list_sheet = index;
        state.list_cell = cell;
    }
    const std::vector<std::string>& items = state.list_items;

    // Below the cell, or above it when there is no room below but room above.
    const float h = list_popup_height(items.size(), ImGui::GetStyle().ItemSpacing.y);
    const ScreenRect c = cell_screen_rect(g, sheet, cell.row, cell.col);
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const float screen_top = screen->Pos.y, screen_bottom = screen->Pos.y + screen->Size.y;
    ImVec2 at(c.x0, c.y1), pivot(0, 0);
    // With a screen from 0 to 600, a cell at 560 to 580 and a 62-point list, 580 + 62 + 8 = 650
    // does not fit, but 560 - 62 - 8 = 490 does, so the list goes above. Pivot 1 then puts its
    // bottom edge on the cell's top. If neither side fits it stays below.
    if (c.y1 + h + 8 > screen_bottom && c.y0 - h - 8 >= screen_top) {
        at.y = c.y0;
        pivot.y = 1;
    }
    if (g.right_to_left) {
        // The cell's left edge becomes its right edge on the mirrored sheet, and pivot 1 lines up
        // the popup's right edge with it.
        at.x = g.rect.x0 + g.rect.x1 - at.x;
        pivot.x = 1;
    }
    const float width = std::max(c.width(), kMinWidth);
    const ImGuiStyle& style = ImGui::GetStyle();
    // A list wider than what is left right of its cell moves back inside.
    ImGui::SetNextWindowPos(toolkit::popup_inside_window("dv_list", at, pivot), ImGuiCond_Always,
                            pivot);
    // The padding is added on both sides so that the item area inside keeps the full width.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width + 2 * style.WindowPadding.x, 0),
                                        ImVec2(FLT_MAX, FLT_MAX));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings;
    std::optional<std::string> chosen;
    ScreenRect area{};
    bool hovered = false;
    bool shown = false;
    {
        // The list is a window of its own: its frame and background are
        // the theme's pop-up look, not the sheet panel's.
        const toolkit::PopupLook look;
        shown = ImGui::Begin("dv_list", nullptr, kFlags);
    }
    if (shown) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::BeginChild("items", ImVec2(width, h));
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The index keeps two items with equal text apart; the label alone would give both
            // buttons the same id.
            ImGui::PushID(static_cast<int>(i));
            // The remaining buttons of the frame are still drawn.
            if (ImGui::Button(items[i].c_str(), ImVec2(width, kItemHeight)) && !chosen)
                chosen = items[i];
            toolkit::note_item("item:validation=" + items[i]);
            ImGui::PopID();
        }
        ImGui::EndChild();
        area = current_window_area();
        context.widgets().note("list:validation", area.x0, area.y0, area.x1 - area.x0,
                               area.y1 - area.y0);
        // The items lie in a child window, and a held button is an active item that would
        // otherwise block the hover test. Without both flags a press on an item could pass for a
        // click elsewhere.
        hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                                         ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    // Begin must be matched by End even when it returned false.
    ImGui::End();

    bool close = chosen.has_value();
    if (chosen)
        grid.commands.dispatch(engine::command_ids::kCellSet,
                               Json{{"cell", cell.to_a1()}, {"input", std::move(*chosen)}});
    // Dismissal is asked about only when nothing was chosen. If the window was not shown, the area
    // is empty and hovered is false.
    if (!close) close = popup_dismissed(context, area, hovered, already_open);
    if (close) grid.window.validation_list.reset();
}

}  // namespace calvix::ui::grid
