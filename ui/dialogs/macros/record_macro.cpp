// ui/dialogs/macros/record_macro.cpp — the Record Macro dialog. Its three
// texts wait in the dialog's typed state until OK.
#include "ui/dialogs/macros/record_macro.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cfloat>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/macro_names.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/macros/trust_bar.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/dialogs/window.h"
#include "ui/i18n/tr.h"
#include "ui/macro_run/macro_run.h"
#include "ui/theme/palette.h"

namespace calvix::ui::dialogs {

namespace {

// The new macro's name, shortcut letter and description, as the values
// "name", "shortcut" and "description".
class RecordMacroState final : public TextFieldsState<3> {
  public:
    // Indexes into the key list below; keep both in the same order.
    enum Field : std::size_t { Name, Shortcut, Description };
    explicit RecordMacroState(const Json& values)
        : TextFieldsState({"name", "shortcut", "description"}, values) {}
};

}  // namespace

std::optional<Dialog> open_record_macro_dialog(const DialogsContext& host,
                                               const nlohmann::json& params) {
    // While a recording runs, the same entry acts as its stop switch and no dialog appears.
    if (host.services.recording_steps()) {
        host.services.stop_macro_recording();
        return std::nullopt;
    }
    std::string name = "Macro1";
    const auto given = params.is_object() ? params.find("name") : params.end();
    // "ui.dialog" hands on its own "name", the dialog's: that one names
    // nothing.
    if (params.is_object() && given != params.end() && given->is_string() &&
        *given != "recordMacro" && !trim_white_space(given->get<std::string>()).empty())
        name = given->get<std::string>();
    else if (auto doc = engine::active_document(host.engine))
        name = engine::next_macro_name((*doc)->workbook());
    // All three keys are present from the start, under the names that RecordMacroState reads them
    // by.
    return Dialog::make(DialogId::RecordMacro, "Record Macro",
                        Json{{"name", name}, {"shortcut", ""}, {"description", ""}});
}

// Gives one problem at a time, the name's before the shortcut's. With no active document it gives
// none, and a refusal is left to the command that starts the recording.
std::optional<std::string> record_macro_problem(const engine::Engine& engine, std::string_view name,
                                                std::string_view shortcut) {
    auto doc = engine::active_document(engine);
    if (!doc) return std::nullopt;
    const model::Workbook& wb = (*doc)->workbook();
    if (auto valid = engine::validate_new_macro_name(wb, name); !valid) return valid.error();
    if (trim_white_space(shortcut).empty()) return std::nullopt;
    // A blank shortcut has already passed, so a text that does not parse falls through to the last
    // message, while a letter in use gives the engine's own.
    if (const std::optional<char> letter = engine::parse_macro_shortcut(shortcut)) {
        auto free = engine::check_shortcut_free(wb, name, *letter);
        if (free) return std::nullopt;
        return free.error();
    }
    return "Use a letter from A to Z for the shortcut.";
}

// Draws the fields, checks them, then handles the buttons. The dialog is closed by clearing
// `keep_open`, not by calling close_dialog, so `dialog` stays valid to the end of the function.
void record_macro_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& dialog = frame.dialog;
    const theme::Palette palette = theme::palette(frame.context);
    RecordMacroState& state = typed_state_of<RecordMacroState>(dialog, *dialog.values);
    using Field = RecordMacroState::Field;
    // References into the typed state: the fields edit the stored texts in place, and these carry
    // over to the next frame.
    std::string& name = state.text(Field::Name);
    std::string& shortcut = state.text(Field::Shortcut);
    std::string& description = state.text(Field::Description);
    ImGui::TextUnformatted("Macro name:");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputText("##record_name", &name);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Shortcut key:");
    shortcut_letter_field(shortcut, "record_shortcut");
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Description:");
    ImGui::InputTextMultiline(
        "##record_description", &description,
        ImVec2(-FLT_MIN, ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2));
    // The option lives with the host and not in the dialog's values, so a click takes effect at
    // once and Cancel does not undo it.
    bool relative = host.services.record_relative();
    if (ImGui::Checkbox("Use Relative References", &relative))
        host.services.set_record_relative(relative);
    // Checked after the fields are drawn, so the message and the OK button follow what was typed
    // in this same frame.
    const std::optional<std::string> problem = record_macro_problem(host.engine, name, shortcut);
    if (problem) {
        ImGui::PushStyleColor(ImGuiCol_Text, palette.error.packed());
        ImGui::TextWrapped("%s", problem->c_str());
        ImGui::PopStyleColor();
    }
    ImGui::Dummy(ImVec2(0, 6));

    const auto [ok, cancel] = ok_cancel_row(!problem);

    // All three fields are drawn on every run, so all are reported together. Keep this ahead of
    // the button handling: start_macro_recording reads the dialog's current values, not the
    // references above.
    state.drawn();
    if (cancel) {
        frame.outcome.keep_open = false;
        return;
    }
    // A refused start leaves the dialog open with its texts, so the user can correct them and
    // press OK again.
    if (ok && start_macro_recording(host, dialog)) frame.outcome.keep_open = false;
}

// Works from the dialog's values alone and does not repeat the checks of record_macro_problem;
// what the engine refuses comes back as the message box.
bool start_macro_recording(const DialogsContext& host, const Dialog& dialog) {
    const Json values = dialog.current_values();
    // Kept as a named string because `letter` below is a view into it.
    const std::string shortcut = json_text(values, "shortcut");
    // " Sales " is sent as "Sales"; the description goes out untrimmed.
    Json params{{"name", std::string(trim_white_space(json_text(values, "name")))},
                {"description", json_text(values, "description")},
                {"relative", host.services.record_relative()}};
    // The key is left out for a blank shortcut, so the command sees no shortcut instead of an
    // empty one.
    if (const std::string_view letter = trim_white_space(shortcut); !letter.empty())
        params["shortcut"] = std::string(letter);
    CommandOutcome started = host.services.run_macro_command(engine::command_ids::kMacroRecord,
                                                             std::move(params), false);
    if (!started) {
        host.window.message_box =
            MessageBox{"Record Macro", strip_command_prefix(started.error().text())};
        return false;
    }
    return true;
}

}  // namespace calvix::ui::dialogs
