// ui/dialogs/analysis/scenario_manager.cpp — the Scenario Manager and its
// Add Scenario form. The list is asked of the engine once per change of
// the workbook rather than every frame.
#include <imgui.h>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/analysis/what_if_dialogs.h"
#include "ui/dialogs/form_fields.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

// Draws the Scenario Manager and builds its record and those of the Add Scenario and Scenario
// Summary forms. Each frame the body takes the scenario list from a cache kept with the dialog,
// settles which row is chosen, then draws the table and the buttons. Show and Delete do not touch
// the list: they dispatch commands with the chosen name, and the list is asked for again once the
// document id or edit count differs from the cached key. Add and Summary open another dialog and
// end the body at once.
struct ScenarioCache final : DialogBodyState {
    // Empty until the first request, so even the {0, 0} key used without a document differs from
    // it and the engine is asked once.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> key;  // document, edits
    Json scenarios = Json::array();
};

// The reference points into the dialog's cache, so it is meant for use within the frame; the body
// copies out the one name it sends to commands.
const Json& active_sheet_scenarios(engine::Engine& engine, Dialog& dialog) {
    ScenarioCache& c = body_state<ScenarioCache>(dialog);
    auto doc = engine::active_document(engine);
    const std::pair<std::uint64_t, std::uint64_t> key =
        doc ? std::pair{(*doc)->id, (*doc)->edit_count} : std::pair<std::uint64_t, std::uint64_t>{};
    if (c.key == key) return c.scenarios;
    auto result =
        engine::run_command_text(engine, engine::command_ids::kDataScenarioManager, Json::object());
    // A failed command, or a reply without a "scenarios" array, gives an empty list. The key is
    // stored either way, so a failure is not retried every frame. Document 7 at edit 12 is asked
    // about once, and again when its count reaches 13.
    c.scenarios = result && result->is_object() && result->contains("scenarios") &&
                          (*result)["scenarios"].is_array()
                      ? std::move((*result)["scenarios"])
                      : Json::array();
    c.key = key;
    return c.scenarios;
}

void scenario_rows(const Json& scenarios, std::size_t& selected, std::uint8_t language) {
    // The columns share the width as their headings do, so that every
    // heading has the room it takes.
    if (!ImGui::BeginTable(
            "scenarios", 3,
            ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp,
            ImVec2(0, 180)))
        return;
    // Keeps the heading row in view while the rows scroll; ImGui wants this set before the first
    // row.
    ImGui::TableSetupScrollFreeze(0, 1);
    for (const char* heading : {"Scenario", "Changing cells", "Comment"}) {
        const std::string shown(tr(heading, language));
        // ImGui takes the heading's ID from the text after "###", so it stays the same when the
        // language changes. The last argument is a stretch weight: headings 60, 120 and 60 pixels
        // wide get a quarter, a half and a quarter of the width.
        ImGui::TableSetupColumn((shown + "###" + std::string(heading)).c_str(),
                                ImGuiTableColumnFlags_WidthStretch,
                                ImGui::CalcTextSize(shown.c_str()).x);
    }
    ImGui::TableHeadersRow();
    if (scenarios.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The note wraps inside its column.
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextDisabled("No scenarios defined. Choose Add to add scenarios.");
        ImGui::PopTextWrapPos();
    }
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        const Json& s = scenarios[i];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The index goes into the ID, so rows with equal names remain separate items.
        ImGui::PushID(static_cast<int>(i));
        const std::string name = json_text(s, "name");
        if (literal_selectable(name, selected == i, ImGuiSelectableFlags_SpanAllColumns))
            selected = i;
        toolkit::note_item("item:scenario=" + name);
        ImGui::PopID();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(json_text(s, "changing").c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(json_text(s, "comment").c_str());
    }
    // Reached only when BeginTable returned true, which is the one case where ImGui allows
    // EndTable.
    ImGui::EndTable();
}

// The name is noted on every frame the button is drawn, clicked or not, and is independent of the
// label shown.
bool named_button(const char* label, const char* name) {
    const bool clicked = ImGui::Button(label);
    toolkit::note_item(name);
    return clicked;
}

}  // namespace

Dialog scenario_add_record(const SharedValues& shared, const Json& params) {
    using namespace form;
    // The defaults come first and the caller's params go over them through copy_param. The keys
    // here must match those of the form fields below.
    Json values{{"name", ""}, {"changing", shared.selection_text}, {"comment", ""}};
    for (const char* key : {"name", "changing", "comment"}) copy_param(params, key, values);
    return Dialog::form_dialog(DialogId::ScenarioAdd, "Add Scenario",
                               engine::command_ids::kDataScenarioAdd,
                               {text("name", "Scenario name:"), text("changing", "Changing cells:"),
                                note("The scenario keeps the values the changing cells hold now."),
                                text("comment", "Comment:")},
                               std::move(values));
}

Dialog scenario_summary_record() {
    using namespace form;
    return Dialog::form_dialog(
        DialogId::ScenarioSummary, "Scenario Summary", engine::command_ids::kDataScenarioSummary,
        {note("The report goes on a new sheet: each scenario's changing cells and results."),
         text("resultCells", "Result cells:")},
        Json{{"resultCells", ""}});
}

// The values stay empty because the list lives in the cache and the chosen row in the dialog's
// selected index.
Dialog scenario_manager_record() {
    return Dialog::make(DialogId::ScenarioManager, "Scenario Manager", Json::object());
}

void scenario_manager_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const Json& scenarios = active_sheet_scenarios(host.engine, d);
    // Deleting the last row can leave the index past the end: with three rows and index 2, the
    // shorter list has size 2, so the choice returns to row 0.
    if (d.selected >= scenarios.size()) d.selected = 0;
    // An empty list still has index 0, hence the second check; the blank name then disables Show
    // and Delete.
    const std::string chosen =
        d.selected < scenarios.size() ? json_text(scenarios[d.selected], "name") : std::string();
    const std::uint8_t language = host.settings.language;
    scenario_rows(scenarios, d.selected, language);
    ImGui::Dummy(ImVec2(0, 4));
    if (named_button("Add…", "button:Add")) {
        // The dialog window keeps the manager behind Add Scenario.
        host.commands.open_dialog(DialogId::ScenarioAdd, Json::object());
        // The body returns right after this, so neither the dialog nor the cached list is read
        // again once another dialog has been opened.
        frame.replaced = true;
        return;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(chosen.empty());
    if (translated_button("Show", language) && !chosen.empty())
        host.commands.dispatch(engine::command_ids::kDataScenarioShow, Json{{"name", chosen}});
    ImGui::SameLine();
    if (translated_button("Delete", language) && !chosen.empty())
        host.commands.dispatch(engine::command_ids::kDataScenarioDelete, Json{{"name", chosen}});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(scenarios.empty());
    if (named_button("Summary…", "button:Summary") && !scenarios.empty()) {
        // The report is what the person looks at next: the manager closes.
        frame.outcome.keep_open = false;
        host.commands.open_dialog(DialogId::ScenarioSummary, Json::object());
        frame.replaced = true;
        // The early return skips the EndDisabled below, so the pair has to be closed here to keep
        // ImGui's stack balanced.
        ImGui::EndDisabled();
        return;
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (translated_button("Close", language)) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
