// ui/dialogs/names/name_manager.cpp — the Name Manager: New…, Edit… and
// Delete over the selected name, and the list of names, which is asked of
// the engine once per change of the workbook rather than every frame.
#include <imgui.h>

#include "engine/commands/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "ui/app/app.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/names/names_dialogs.h"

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
    auto result = engine::run_command_text(engine, "formulas.nameManager", Json::object());
    c.names = result && result->is_array() ? std::move(*result) : Json::array();
    c.key = key;
    ++g_queries;
    return c.names;
}

std::uint64_t name_manager_queries() noexcept {
    return g_queries;
}

std::string name_value_text(const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Thirty characters: the cut falls before the 31st lead byte.
    int starts = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++starts > 30)
            return text.substr(0, at);
    return text;
}

void name_list_rows(const Json& names, std::size_t& selected) {
    if (!ImGui::BeginTable("names", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY,
                           ImVec2(0, 260)))
        return;
    ImGui::TableSetupScrollFreeze(0, 1);
    for (const char* heading : {"Name", "Value", "Refers To", "Scope"})
        ImGui::TableSetupColumn(heading);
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
            if (literal_selectable(json_text(name, "name"),
                                   selected == static_cast<std::size_t>(i)))
                selected = static_cast<std::size_t>(i);
            ImGui::PopID();
            ImGui::TableNextColumn();
            if (name.is_object() && name.contains("value"))
                ImGui::TextUnformatted(name_value_text(name["value"]).c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(json_text(name, "refersTo").c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(json_text(name, "scope").c_str());
        }
    ImGui::EndTable();
}

void name_manager_body(BodyFrame& frame) {
    App& app = frame.app;
    Dialog& d = frame.dialog;
    const Json& names = name_manager_names(*app.engine, d);
    const std::optional<Json> chosen =
        d.selected < names.size() ? std::optional<Json>(names[d.selected]) : std::nullopt;
    if (ImGui::Button("New…")) {
        // The dialog window keeps the manager behind Define Name.
        app.open_dialog_by_name("defineName", Json::object());
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!chosen);
    if (ImGui::Button("Edit…") && chosen) {
        Json params = Json::object();
        for (const char* key : {"name", "scope", "comment", "refersTo"})
            params[key] = json_text(*chosen, key);
        params["oldName"] = json_text(*chosen, "name");
        params["oldScope"] = json_text(*chosen, "scope");
        ImGui::EndDisabled();
        app.open_dialog_by_name("defineName", std::move(params));
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    if (ImGui::Button("Delete") && chosen)
        app.dispatch("formulas.deleteName", Json{{"name", json_text(*chosen, "name")},
                                                 {"scope", json_text(*chosen, "scope")}});
    ImGui::EndDisabled();
    ImGui::Dummy(ImVec2(0, 4));
    // The list may have changed with a deletion: read it again.
    name_list_rows(name_manager_names(*app.engine, d), d.selected);
    ImGui::Dummy(ImVec2(0, 8));
    if (ImGui::Button(" Close ")) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
