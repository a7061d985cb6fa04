// ui/dialogs/analysis/goal_seek.cpp — the Goal Seek dialog's body. It runs
// its command on OK rather than through an OK command, because the outcome
// is shown either way and the dialog always closes: a solution in the
// status message, a search that found none (the command still succeeds,
// with "converged" false) and an error in a message box. The three texts
// wait in the dialog's typed state until OK.
#include "ui/dialogs/analysis/goal_seek.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <tuple>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

constexpr const char* kTitle = "Goal Seek";

// The cell to set, the value it should reach and the cell to change, as
// the values "set", "to" and "changing".
class GoalSeekState final : public TextFieldsState<3> {
  public:
    enum Field : std::size_t { Set, To, Changing };
    explicit GoalSeekState(const Json& values)
        : TextFieldsState({"set", "to", "changing"}, values) {}
};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The three rows of label and one-line box.
void goal_seek_grid(std::string& set, std::string& to, std::string& changing) {
    if (!ImGui::BeginTable("gs", 2, ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("field", ImGuiTableColumnFlags_WidthStretch);
    for (auto [label, id, widget, text] :
         {std::tuple{"Set cell:", "##set", "field:set", &set},
          std::tuple{"To value:", "##to", "field:to", &to},
          std::tuple{"By changing cell:", "##changing", "field:changing", &changing}}) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(label);
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-1);
        ImGui::InputText(id, text);
        toolkit::note_item(widget);
    }
    ImGui::EndTable();
}

// A value of the outcome as a person reads it: a number to ten significant
// digits, a text as it stands.
std::string shown_value(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_number()) return value.dump();
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>(),
                                   std::chars_format::general, 10);
    return std::string(buffer, end.ptr);
}

// A search that did not converge is no solution, although the command
// succeeds: it has written the closest point it found into the changing
// cell, and the person is told so and what that point gives.
std::string no_solution_text(std::string_view set, std::string_view to, std::string_view changing,
                             const Json& outcome) {
    const auto member = [&](const char* key) {
        const auto it = outcome.find(key);
        return it != outcome.end() ? shown_value(*it) : std::string("null");
    };
    // One fact a line, each number at a line's end, so the box never
    // wraps inside a number.
    const std::string input(trimmed(changing));
    return "Goal Seeking with cell " + std::string(trimmed(set)) + " found no solution.\n" +
           "Target value: " + std::string(trimmed(to)) + "\n" +
           "Current value: " + member("result") + "\n" + input +
           " holds the closest value found: " + member("value") + "\n" +
           "Undo puts back the value " + input + " had.";
}

// Whether the outcome says the search converged; an outcome that does not
// say counts as converged.
bool converged(const Json& outcome) {
    if (!outcome.is_object()) return true;
    const auto it = outcome.find("converged");
    return it == outcome.end() || !it->is_boolean() || it->get<bool>();
}

void run_goal_seek(const DialogsContext& host, const std::string& set, const std::string& to,
                   const std::string& changing) {
    Json params{{"set", set}, {"to", goal_seek_target(to)}, {"changing", changing}};
    CommandOutcome outcome =
        host.commands.execute_command(engine::command_ids::kDataGoalSeek, std::move(params));
    if (!outcome) {
        host.window.message_box = MessageBox{kTitle, strip_command_prefix(outcome.error().text())};
        return;
    }
    if (!converged(*outcome)) {
        host.window.message_box = MessageBox{kTitle, no_solution_text(set, to, changing, *outcome)};
        return;
    }
    const auto value = outcome->is_object() ? outcome->find("value") : outcome->end();
    const std::string found =
        outcome->is_object() && value != outcome->end() ? value->dump() : "null";
    host.window.toast = Toast{"Goal Seeking found a solution: " + found, host.services.now_ms()};
}

}  // namespace

Dialog goal_seek_dialog_record(const SharedValues& shared, bool has_document) {
    return Dialog::make(DialogId::GoalSeek, kTitle,
                        Json{{"set", has_document ? shared.active_cell_text : std::string()},
                             {"to", "0"},
                             {"changing", ""}});
}

Json goal_seek_target(std::string_view text) {
    const std::string_view t = trimmed(text);
    double number = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    if (t.empty() || error != std::errc() || end != t.data() + t.size())
        return Json(std::string(text));
    return std::isfinite(number) ? Json(number) : Json();
}

void goal_seek_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    GoalSeekState& state = typed_state_of<GoalSeekState>(d, *d.values);
    using Field = GoalSeekState::Field;
    goal_seek_grid(state.text(Field::Set), state.text(Field::To), state.text(Field::Changing));
    state.drawn();
    FormOutcome own;
    dialog_button_row(frame.context, frame.host.settings.language, own, frame.take_keys);
    if (own.confirm) {
        // The texts go on living with the state should the command replace
        // the dialog.
        const std::shared_ptr<TypedDialogState> held = d.typed_state;
        run_goal_seek(frame.host, state.text(Field::Set), state.text(Field::To),
                      state.text(Field::Changing));
    }
    // OK and Cancel both end the dialog: it has no OK command, so the
    // window closes it on `confirm`.
    frame.outcome.confirm = own.confirm || !own.keep_open;
}

}  // namespace calvix::ui::dialogs
