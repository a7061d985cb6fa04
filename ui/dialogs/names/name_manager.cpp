// ui/dialogs/names/name_manager.cpp — the Name Manager: New…, Edit… and
// Delete over the selected name, and the list of names, which is asked of
// the engine once per change of the workbook rather than every frame, and
// kept as the rows the command lists (no JSON tree of them is built).
#include <imgui.h>

#include <cmath>
#include <cstdint>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/helpers/value_json.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/shown_value.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/italic_label.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::dialogs {

namespace {

struct NamesCache final : DialogBodyState {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> key;  // document, edits
    engine::ValueRecords names;
};

std::uint64_t g_queries = 0;

// A text field of a name's row; empty for any other value.
std::string field_text(const engine::ValueRecords& names, std::size_t row, std::string_view key) {
    const Value& field = names.field(row, key);
    return field.kind() == ValueKind::Text ? std::string(field.as_text()) : std::string();
}

}  // namespace

const engine::ValueRecords& name_manager_names(engine::Engine& engine, Dialog& dialog) {
    NamesCache& c = body_state<NamesCache>(dialog);
    auto doc = engine::active_document(engine);
    const std::pair<std::uint64_t, std::uint64_t> key =
        doc ? std::pair{(*doc)->id, (*doc)->edit_count} : std::pair<std::uint64_t, std::uint64_t>{};
    if (c.key == key) return c.names;
    // The rows as the command lists them, without their JSON tree.
    engine::TakeFlatReply taken(engine, engine::command_ids::kFormulasNameManager);
    const auto result =
        engine::run_command(engine, engine::command_ids::kFormulasNameManager, Json::object());
    auto* rows = result && taken.reply() && taken.reply()->bare
                     ? std::get_if<engine::ValueRecords>(&taken.reply()->members.front().part)
                     : nullptr;
    c.names = rows ? std::move(*rows) : engine::ValueRecords{};
    c.key = key;
    ++g_queries;
    return c.names;
}

std::uint64_t name_manager_queries() noexcept {
    return g_queries;
}

namespace {

// Depth of a value the engine reports: rows of cells, a cell's error object.
constexpr int kValueDepth = 4;

// `value` with every whole number that a double holds exactly made an
// integer, so that it is written as its digits (42, not 42.0).
Json whole_numbers_as_integers(const Json& value, int depth) {
    if (value.is_number_float()) {
        const double v = value.get<double>();
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kExact)
            return Json(static_cast<std::int64_t>(v));
        return value;
    }
    if (depth >= kValueDepth || !value.is_structured()) return value;
    Json out = value.is_array() ? Json::array() : Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        Json part = whole_numbers_as_integers(*it, depth + 1);
        if (value.is_array())
            out.push_back(std::move(part));
        else
            out[it.key()] = std::move(part);
    }
    return out;
}

}  // namespace

std::string name_value_text(const Json& value) {
    // No value (a name whose cells are empty, or none reported) shows empty.
    if (value.is_null()) return {};
    return first_characters(
        whole_numbers_as_integers(value, 0).dump(-1, ' ', false, Json::error_handler_t::replace),
        30);
}

namespace {

// A text of the grid cut to its column, named so that what the list shows
// can be read back.
void column_text(const std::string& text) {
    shown_label(fit_to_width(text, ImGui::GetContentRegionAvail().x));
}

}  // namespace

void name_list_rows(const engine::ValueRecords& names, std::size_t& selected) {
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
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    for (const auto& column : kColumns) {
        ImGui::TableNextColumn();
        strong_label(column.first);
    }
    if (names.size() == 0) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        italic_label("No names defined");
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(names.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const auto row = static_cast<std::size_t>(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushID(i);
            const std::string shown =
                fit_to_width(field_text(names, row, "name"), ImGui::GetContentRegionAvail().x);
            if (literal_selectable(shown, selected == static_cast<std::size_t>(i)))
                selected = static_cast<std::size_t>(i);
            toolkit::note_item("text:" + shown);
            ImGui::PopID();
            ImGui::TableNextColumn();
            column_text(name_value_text(engine::value_to_json(names.field(row, "value"))));
            ImGui::TableNextColumn();
            column_text(field_text(names, row, "refersTo"));
            ImGui::TableNextColumn();
            column_text(field_text(names, row, "scope"));
        }
    ImGui::EndTable();
}

void name_manager_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const engine::ValueRecords& names = name_manager_names(host.engine, d);
    const bool chosen = d.selected < names.size();
    if (named_button("New…")) {
        // The dialog window keeps the manager behind Define Name.
        host.commands.open_dialog(DialogId::DefineName, Json::object());
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!chosen);
    if (named_button("Edit…") && chosen) {
        Json params = Json::object();
        for (const char* key : {"name", "scope", "comment", "refersTo"})
            params[key] = field_text(names, d.selected, key);
        params["oldName"] = field_text(names, d.selected, "name");
        params["oldScope"] = field_text(names, d.selected, "scope");
        ImGui::EndDisabled();
        host.commands.open_dialog(DialogId::DefineName, std::move(params));
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    if (named_button("Delete") && chosen)
        host.commands.dispatch(engine::command_ids::kFormulasDeleteName,
                               Json{{"name", field_text(names, d.selected, "name")},
                                    {"scope", field_text(names, d.selected, "scope")}});
    ImGui::EndDisabled();
    ImGui::Dummy(ImVec2(0, 4));
    // The list may have changed with a deletion: read it again.
    name_list_rows(name_manager_names(host.engine, d), d.selected);
    ImGui::Dummy(ImVec2(0, 8));
    if (named_button(" Close ")) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
