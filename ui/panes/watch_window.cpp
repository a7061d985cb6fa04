// ui/panes/watch_window.cpp — the Watch Window's body. The list lives in the
// workbook and the engine gives fresh values with every answer, so the body
// keeps nothing and asks again each frame.
#include "ui/panes/watch_window.h"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/window_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::panes {

namespace {

constexpr const char* kWatchCommand = engine::command_ids::kFormulasWatchWindow;
constexpr float kDeleteSize = 18;

std::string member_text(const Json& element, const char* key) {
    if (!element.is_object()) return {};
    auto it = element.find(key);
    return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The header row and one row per watched reference; gives the reference
// whose Delete was clicked, if any.
std::optional<std::string> watch_grid_rows(const Json& result, toolkit::Context& context) {
    std::optional<std::string> removed;
    // Every column as wide as its widest text, as a grid of labels lays
    // itself out: shares of the pane's width would cut a formula off at its
    // column's edge. A grid wider than the pane scrolls sideways rather
    // than squeezing its columns; it fills the rest of the pane and
    // scrolls its own rows.
    constexpr ImGuiTableFlags kGrid = ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit |
                                      ImGuiTableFlags_ScrollX | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("watch_grid", 4, kGrid)) return removed;
    ImGui::TableNextRow();
    for (const char* header : {"Cell", "Value", "Formula"}) {
        ImGui::TableNextColumn();
        strong_label(header);
    }
    ImGui::TableNextColumn();
    if (result.is_array()) {
        const theme::Color cross = theme::palette(context).text_secondary;
        // Only the rows in view are laid out; the list can be long.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(result.size()));
        while (clipper.Step())
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const Json& element = result[static_cast<std::size_t>(row)];
                ImGui::PushID(row);
                ImGui::TableNextRow();
                const std::string cell = member_text(element, "cell");
                for (const char* key : {"cell", "value", "formula"}) {
                    ImGui::TableNextColumn();
                    const std::string text = member_text(element, key);
                    ImGui::TextUnformatted(text.c_str());
                    toolkit::note_item("text:" + text);
                }
                ImGui::TableNextColumn();
                const bool clicked =
                    icon_button(context, Icon::Close, cross, "Delete", kDeleteSize, kDeleteSize)
                        .clicked;
                toolkit::note_item("button:Delete " + cell);
                if (clicked) removed = cell;
                ImGui::PopID();
            }
    }
    ImGui::EndTable();
    return removed;
}

}  // namespace

std::optional<std::string> active_watch_reference(const PaneContext& pane) {
    auto doc = engine::active_document(pane.engine);
    if (!doc) return std::nullopt;
    const model::Workbook& wb = (*doc)->workbook();
    if ((*doc)->active_sheet() >= wb.sheets.size()) return std::nullopt;
    return quote_sheet_name(wb.sheet((*doc)->active_sheet()).name) + "!" +
           (*doc)->selection.active.to_a1();
}

void watch_window_body(const PaneContext& pane, toolkit::Context& context) {
    const bool add = ImGui::Button("Add Watch (active cell)");
    toolkit::note_item("button:Add Watch (active cell)");
    if (add)
        if (auto reference = active_watch_reference(pane))
            (void)engine::run_command_text(pane.engine, kWatchCommand, Json{{"add", *reference}});
    // Asked after the add, so an added reference shows in the same frame.
    auto listed = engine::run_command_text(pane.engine, kWatchCommand, Json::object());
    const Json result = listed ? std::move(*listed) : Json();
    if (auto removed = watch_grid_rows(result, context))
        (void)engine::run_command_text(pane.engine, kWatchCommand, Json{{"remove", *removed}});
}

}  // namespace calvix::ui::panes
