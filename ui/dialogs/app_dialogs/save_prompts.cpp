// ui/dialogs/app_dialogs/save_prompts.cpp — the save prompt, whose document
// title and quitting flag are its typed state, and Save a Copy, whose path
// waits in the dialog's typed state until OK.
#include "ui/dialogs/app_dialogs/save_prompts.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::dialogs {

namespace {

bool absolute_path(const std::string& text) {
    if (text.starts_with('/') || text.starts_with("\\\\")) return true;
    // A drive letter and its root: "C:\…" or "C:/…".
    return text.size() >= 3 &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
           text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

std::string string_or(const Json& values, const char* key, std::string fallback) {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// Save a Copy's path, as the value "path", and the format it saves in: the
// value "format" when it is a text, else "xlsx" (the body only shows it).
class SaveCopyState final : public TextFieldsState<1> {
  public:
    explicit SaveCopyState(const Json& values)
        : TextFieldsState({"path"}, values), format_(string_or(values, "format", "xlsx")) {}
    std::string& path() noexcept { return text(0); }
    const std::string& format() const noexcept { return format_; }
    void take(const std::string& key, const Json& value) override {
        TextFieldsState::take(key, value);
        if (key == "format") format_ = value.is_string() ? value.get<std::string>() : "xlsx";
    }

  private:
    std::string format_;
};

// The save prompt's document title and whether the program is quitting, as
// the values "title" and "quit" hold them (the title "this workbook" for a
// value that is no text, quitting only for the boolean true). The prompt has
// no boxes, so the values are always what agents set: the state writes
// nothing over them and takes what they set.
class SaveChangesState final : public TypedDialogState {
  public:
    explicit SaveChangesState(const Json& values) {
        if (!values.is_object()) return;
        for (const char* key : {"title", "quit"})
            if (auto it = values.find(key); it != values.end()) take(key, *it);
    }
    const std::string& title() const noexcept { return title_; }
    bool quit() const noexcept { return quit_; }
    void show(Json&) const override {}
    void take(const std::string& key, const Json& value) override {
        if (key == "title") title_ = value.is_string() ? value.get<std::string>() : kUntitled;
        if (key == "quit") quit_ = value == true;
    }

  private:
    static constexpr const char* kUntitled = "this workbook";
    std::string title_ = kUntitled;
    bool quit_ = false;
};

// The name the save picker proposes for the typed text; none when the text
// is taken as typed (an absolute path).
std::optional<std::string> picker_suggestion(const std::string& text, const std::string& format) {
    const std::string extension = "." + format;
    if (absolute_path(text)) return std::nullopt;
    if (text.empty()) return "Copy" + extension;
    return text.ends_with(extension) ? text : text + extension;
}

}  // namespace

std::optional<std::string> save_copy_target(const DialogsContext& host, const std::string& text,
                                            const std::string& format) {
    if (!host.hooks.pick_save_path) {
        if (text.empty()) return std::nullopt;
        return text;
    }
    const std::optional<std::string> suggested = picker_suggestion(text, format);
    if (!suggested) return text;
    return host.hooks.pick_save_path(*suggested);
}

bool save_copy(const DialogsContext& host, const std::string& text, const std::string& format) {
    const char* command = format == "csv"    ? engine::command_ids::kFileExportCsv
                          : format == "html" ? engine::command_ids::kFileExportHtml
                                             : engine::command_ids::kFileSaveAs;
    // The desktop's picker answers in a later frame, which writes the copy.
    if (host.hooks.pick_save_path_async)
        if (const std::optional<std::string> suggested = picker_suggestion(text, format)) {
            host.services.ask_for_path(export_request(command, format), *suggested);
            return false;
        }
    const auto target = save_copy_target(host, text, format);
    if (!target) {
        // A picker that could not be shown asks for the path here.
        (void)host.services.offer_typed_path(export_request(command, format));
        return false;
    }
    host.commands.dispatch(command, Json{{"path", *target}});
    return true;
}

Dialog save_changes_record(const Json& params) {
    Dialog d = Dialog::make(DialogId::SaveChanges, "Save Changes?", Json::object());
    // Both keys show, null when the opening gave none.
    const auto given = [&](const char* key) {
        return params.is_object() ? params.value(key, Json()) : Json();
    };
    d.values = Json{{"title", given("title")}, {"quit", given("quit")}};
    d.typed_state = std::make_shared<SaveChangesState>(*d.values);
    return d;
}

void answer_save_prompt(const DialogsContext& host, toolkit::Context& context, SaveAnswer answer) {
    WindowUiState& window = host.window;
    if (!dialog_is(window.dialog, DialogId::SaveChanges)) return;
    const bool quit =
        typed_state_of<SaveChangesState>(*window.dialog, *window.dialog->values).quit();
    // The answer may close the document and open the prompt of the next
    // changed one; a Save whose cell edit cannot be committed keeps this one.
    std::optional<Dialog> taken = std::move(window.dialog);
    window.dialog.reset();
    if (!host.services.answer_save_changes(static_cast<std::uint8_t>(answer), quit, context) &&
        !window.dialog)
        window.dialog = std::move(taken);
}

void save_changes_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    const std::uint8_t lang = host.settings.language;
    const SaveChangesState& state =
        typed_state_of<SaveChangesState>(frame.dialog, *frame.dialog.values);
    ImGui::TextWrapped(
        "%s", ("Do you want to save the changes you made to " + state.title() + "?").c_str());
    ImGui::Dummy(ImVec2(0, 8));
    std::optional<SaveAnswer> answer;
    if (ImGui::Button(std::string(tr("Don't Save", lang)).c_str())) answer = SaveAnswer::Discard;
    ImGui::SameLine();
    if (ImGui::Button(std::string(tr("Cancel", lang)).c_str())) answer = SaveAnswer::Cancel;
    ImGui::SameLine();
    if (ImGui::Button(std::string(tr("Save", lang)).c_str())) answer = SaveAnswer::Save;
    if (!answer) return;
    answer_save_prompt(host, frame.context, *answer);
    frame.replaced = true;
}

void save_copy_body(BodyFrame& frame) {
    Dialog& dialog = frame.dialog;
    const std::uint8_t lang = frame.host.settings.language;
    SaveCopyState& state = typed_state_of<SaveCopyState>(dialog, *dialog.values);
    ImGui::TextUnformatted(("Save a copy as ." + state.format()).c_str());
    if (dialog.select_all_pending) {
        ImGui::SetKeyboardFocusHere();
        dialog.select_all_pending = false;
    }
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##path", &state.path());
    state.drawn();
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
    if (!frame.outcome.confirm) return;
    // No OK command: the window closes the dialog after this, whatever the
    // picker or the save did. The texts are copied, as the save may replace
    // the dialog.
    const std::string path = state.path(), format = state.format();
    save_copy(frame.host, path, format);
    frame.replaced = !dialog_is(frame.host.window.dialog, DialogId::SaveCopy);
}

}  // namespace calvix::ui::dialogs
