// ui/dialogs/names/name_manager.cpp — the Name Manager: New…, Edit… and
// Delete over the selected name, and the list of names, which is asked of
// the engine once per change of the workbook rather than every frame.
#include <imgui.h>

#include "engine/cmd/command_ids.h"
#include "engine/commands/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "ui/app/app_access.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/shown_value.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

struct NamesCache {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> key;  // document, edits
    Json names = Json::array();
};

std::uint64_t g_queries = 0;

}  // namespace

const Json& name_manager_names(engine::Engine& engine, Dialog& dialog) {
    NamesCache& c = body_state<NamesCache>(dialog);
    auto doc = engine::active_document(engine);
    const std::pair<std::uint64_t, std::uint64_t> key =
        doc ? std::pair{(*doc)->id, (*doc)->edit_count} : std::pair<std::uint64_t, std::uint64_t>{};
    if (c.key == key) return c.names;
    auto result =
        engine::run_command_text(engine, engine::command_ids::kFormulasNameManager, Json::object());
    c.names = result && result->is_array() ? std::move(*result) : Json::array();
    c.key = key;
    ++g_queries;
    return c.names;
}

std::uint64_t name_manager_queries() noexcept {
    return g_queries;
}

std::string name_value_text(const Json& value) {
    return first_characters(shown_value_text(value), 30);
}

namespace {

// A text of the grid cut to its column, named so that what the list shows
// can be read back.
void column_text(const std::string& text) {
    shown_label(fit_to_width(text, ImGui::GetContentRegionAvail().x));
}

}  // namespace

void name_list_rows(const Json& names, std::size_t& selected) {
    // Columns of set shares of the width: the name's selectable row reports
    // no width of its own, so columns fitted to their contents would leave
    // the names no room.
    if (!ImGui::BeginTable(
            "names", 4,
            ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp,
            ImVec2(0, 260)))
        return;
    ImGui::TableSetupScrollFreeze(0, 1);
    constexpr std::pair<const char*, float> kColumns[]{
        {"Name", 3}, {"Value", 3}, {"Refers To", 3}, {"Scope", 2}};
    for (const auto& [heading, share] : kColumns)
        ImGui::TableSetupColumn(heading, ImGuiTableColumnFlags_WidthStretch, share);
    ImGui::TableHeadersRow();
    if (names.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextDisabled("No names defined");
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(names.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const Json& name = names[static_cast<std::size_t>(i)];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushID(i);
            const std::string shown =
                fit_to_width(json_text(name, "name"), ImGui::GetContentRegionAvail().x);
            if (literal_selectable(shown, selected == static_cast<std::size_t>(i)))
                selected = static_cast<std::size_t>(i);
            toolkit::note_item("text:" + shown);
            ImGui::PopID();
            ImGui::TableNextColumn();
            if (name.is_object() && name.contains("value"))
                column_text(name_value_text(name["value"]));
            ImGui::TableNextColumn();
            column_text(json_text(name, "refersTo"));
            ImGui::TableNextColumn();
            column_text(json_text(name, "scope"));
        }
    ImGui::EndTable();
}

void name_manager_body(BodyFrame& frame) {
    App& app = frame.app;
    Dialog& d = frame.dialog;
    const Json& names = name_manager_names(engine_of(app), d);
    const std::optional<Json> chosen =
        d.selected < names.size() ? std::optional<Json>(names[d.selected]) : std::nullopt;
    if (named_button("New…")) {
        // The dialog window keeps the manager behind Define Name.
        open_dialog_by_name(app, "defineName", Json::object());
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!chosen);
    if (named_button("Edit…") && chosen) {
        Json params = Json::object();
        for (const char* key : {"name", "scope", "comment", "refersTo"})
            params[key] = json_text(*chosen, key);
        params["oldName"] = json_text(*chosen, "name");
        params["oldScope"] = json_text(*chosen, "scope");
        ImGui::EndDisabled();
        open_dialog_by_name(app, "defineName", std::move(params));
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    if (named_button("Delete") && chosen)
        dispatch(
            app, engine::command_ids::kFormulasDeleteName,
            Json{{"name", json_text(*chosen, "name")}, {"scope", json_text(*chosen, "scope")}});
    ImGui::EndDisabled();
    ImGui::Dummy(ImVec2(0, 4));
    // The list may have changed with a deletion: read it again.
    name_list_rows(name_manager_names(engine_of(app), d), d.selected);
    ImGui::Dummy(ImVec2(0, 8));
    if (named_button(" Close ")) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
