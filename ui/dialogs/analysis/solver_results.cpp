// ui/dialogs/analysis/solver_results.cpp — the Solver Results body. The
// choices wait in the dialog's values until OK; restoring takes back the
// solver's own undo step only while it is still the document's newest.
#include "ui/dialogs/analysis/solver_results.h"

#include <imgui.h>

#include <cstdint>

#include "engine/cmd/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/command_entry.h"
#include "ui/app/dialogs_context.h"
#include "ui/app/window_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

constexpr const char* kTitle = "Solver Results";

bool flag(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() && it->is_boolean() && it->get<bool>();
}

Json copy_or_null(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() ? *it : Json();
}

// What identifies the solver's undo step: the document, how many entries
// its undo list held, and the versions before and after the change (the
// newest entry keeps the first alive while it is there).
Json undo_mark(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc || (*doc)->undo.empty()) return Json();
    const engine::Document& d = **doc;
    const engine::UndoEntry& newest = d.undo[d.undo.size() - 1];
    return Json{{"document", d.id},
                {"depth", d.undo.size()},
                {"before", reinterpret_cast<std::uintptr_t>(newest.workbook.get())},
                {"after", reinterpret_cast<std::uintptr_t>(&d.workbook())}};
}

}  // namespace

std::vector<std::string> chosen_solver_reports(const Json& values) {
    std::vector<std::string> reports;
    if (flag(values, "answerReport")) reports.emplace_back("answer");
    if (flag(values, "limitsReport")) reports.emplace_back("limits");
    return reports;
}

Dialog solver_results_record(const engine::Engine& engine, Json result) {
    Dialog d = Dialog::make("solverResults", kTitle, std::move(result));
    d.payload = undo_mark(engine);
    return d;
}

bool solver_change_is_newest(const engine::Engine& engine, const Dialog& dialog) {
    if (!dialog.payload || !dialog.payload->is_object()) return false;
    const Json now = undo_mark(engine);
    return !now.is_null() && now == *dialog.payload;
}

void solver_results_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    Json& values = d.values;
    auto message = values.find("message");
    ImGui::TextUnformatted(message != values.end() && message->is_string()
                               ? message->get_ref<const std::string&>().c_str()
                               : "");
    const bool changed = flag(values, "changed");
    if (changed) {
        ImGui::Dummy(ImVec2(0, 4));
        const bool restore = flag(values, "restore");
        if (ImGui::RadioButton("Keep Solver Solution", !restore)) values["restore"] = false;
        if (ImGui::RadioButton("Restore Original Values", restore)) values["restore"] = true;
    }
    auto solution = values.find("values");
    const bool reports_shown =
        solution != values.end() && solution->is_object() && !solution->empty();
    if (reports_shown) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::TextUnformatted("Reports:");
        for (auto [label, key] :
             {std::pair{"Answer", "answerReport"}, {"Limits", "limitsReport"}}) {
            bool on = flag(values, key);
            if (ImGui::Checkbox(label, &on)) values[key] = on;
        }
    }
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    if (own.confirm) {
        if (changed && flag(values, "restore")) {
            if (solver_change_is_newest(host.engine, d))
                host.commands.dispatch(engine::command_ids::kEditUndo, Json::object());
            else
                host.window.message_box = MessageBox{kTitle, std::string(kSolverChangedText)};
        }
        const std::vector<std::string> reports = chosen_solver_reports(values);
        if (reports_shown && !reports.empty()) {
            Json params = Json::object();
            params["reports"] = reports;
            for (const char* key : {"model", "values", "original", "message"})
                params[key] = copy_or_null(values, key);
            host.commands.dispatch(engine::command_ids::kDataSolverReport, std::move(params));
        }
    }
    frame.outcome.confirm = own.confirm || !own.keep_open;
}

}  // namespace calvix::ui::dialogs
