// ui/dialogs/analysis/solver_results.cpp — the Solver Results body. The
// choices wait in the dialog's typed state until OK; restoring takes back
// the solver's own undo step only while it is still the document's newest.
#include "ui/dialogs/analysis/solver_results.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

constexpr const char* kTitle = "Solver Results";

// The active document's newest undo step; none without one.
std::optional<SolverUndoMark> undo_mark(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc || (*doc)->undo.empty()) return std::nullopt;
    const engine::Document& d = **doc;
    const engine::UndoEntry& newest = d.undo[d.undo.size() - 1];
    return SolverUndoMark{d.id, d.undo.size(),
                          reinterpret_cast<std::uintptr_t>(newest.workbook.get()),
                          reinterpret_cast<std::uintptr_t>(&d.workbook())};
}

// The report's parameters: the reports chosen and the result's model,
// values, original values and message as the values hold them (null for
// one they lack); none of those is a choice of the state.
Json report_params(const Dialog& d, const SolverResultsState& state) {
    Json params = Json::object();
    params["reports"] = state.chosen_reports();
    for (const char* key : {"model", "values", "original", "message"}) {
        auto it = d.values->find(key);
        params[key] = it != d.values->end() ? *it : Json();
    }
    return params;
}

}  // namespace

SolverResultsState& solver_results_state(Dialog& dialog) {
    // A record made elsewhere takes its values once, with no undo mark.
    return typed_state_of<SolverResultsState>(dialog, *dialog.values);
}

Dialog solver_results_record(const engine::Engine& engine, Json result) {
    Dialog d = Dialog::make(DialogId::SolverResults, kTitle, std::move(result));
    d.typed_state = std::make_shared<SolverResultsState>(*d.values, undo_mark(engine));
    return d;
}

bool solver_change_is_newest(const engine::Engine& engine, const Dialog& dialog) {
    const auto* state = dynamic_cast<const SolverResultsState*>(dialog.typed_state.get());
    if (!state || !state->undo_mark()) return false;
    const std::optional<SolverUndoMark> now = undo_mark(engine);
    return now && *now == *state->undo_mark();
}

void solver_results_dialog(BodyFrame& frame) {
    using Key = SolverResultsState::Key;
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    SolverResultsState& state = solver_results_state(d);
    ImGui::TextUnformatted(state.message().c_str());
    if (state.changed()) {
        ImGui::Dummy(ImVec2(0, 4));
        const bool restore = state.restore;
        for (const auto& [label, choice] :
             {std::pair{"Keep Solver Solution", false}, {"Restore Original Values", true}})
            if (ImGui::RadioButton(label, restore == choice)) {
                state.restore = choice;
                state.hold(Key::Restore);
            }
    }
    if (state.reports_offered()) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::TextUnformatted("Reports:");
        for (const auto& [label, key, on] :
             {std::tuple{"Answer", Key::AnswerReport, &state.answer_report},
              {"Limits", Key::LimitsReport, &state.limits_report}})
            if (ImGui::Checkbox(label, on)) state.hold(key);
    }
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    if (own.confirm) {
        if (state.changed() && state.restore) {
            if (solver_change_is_newest(host.engine, d))
                host.commands.dispatch(engine::command_ids::kEditUndo, Json::object());
            else
                host.window.message_box = MessageBox{kTitle, std::string(kSolverChangedText)};
        }
        if (state.reports_offered() && (state.answer_report || state.limits_report))
            host.commands.dispatch(engine::command_ids::kDataSolverReport, report_params(d, state));
    }
    frame.outcome.confirm = own.confirm || !own.keep_open;
}

}  // namespace calvix::ui::dialogs
