// ui/dialogs/app_dialogs/typed_path_dialog.cpp — the typed path in place of
// the picker's choice, which waits in the dialog's typed state until OK.
#include "ui/dialogs/app_dialogs/typed_path_dialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/typed_path.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

std::string text_value(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The path typed, as the value "path", and why the picker could not be
// shown: the value "reason" when it is a text (the body only shows it).
class TypedPathState final : public TextFieldsState<1> {
  public:
    explicit TypedPathState(const Json& values) : TextFieldsState({"path"}, values) {
        if (auto it = values.find("reason"); it != values.end()) reason_ = text_value(*it);
    }
    std::string& path() noexcept { return text(0); }
    const std::string& reason() const noexcept { return reason_; }
    void take(const std::string& key, const Json& value) override {
        TextFieldsState::take(key, value);
        if (key == "reason") reason_ = text_value(value);
    }

  private:
    std::string reason_;
};

}  // namespace

void typed_path_body(BodyFrame& frame) {
    Dialog& dialog = frame.dialog;
    const std::uint8_t lang = frame.host.settings.language;
    TypedPathState& state = typed_state_of<TypedPathState>(dialog, *dialog.values);
    // The lines wrap at the window's edge, not past it.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(state.reason().c_str());
    ImGui::TextUnformatted(std::string(tr("Type the file's full path instead:", lang)).c_str());
    ImGui::PopTextWrapPos();
    if (dialog.select_all_pending) {
        ImGui::SetKeyboardFocusHere();
        dialog.select_all_pending = false;
    }
    ImGui::SetNextItemWidth(420);
    ImGui::InputText("##path", &state.path());
    toolkit::note_item("field:path");
    state.drawn();
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
    if (!frame.outcome.confirm) return;
    // The dialog stays, with the path typed, when there is none yet or the
    // open or save failed (its message box says why). The request and the
    // path are copies, as the open or save may replace the dialog.
    const Json request = dialog.current_values();
    const std::string path = state.path();
    const bool used = frame.host.services.use_typed_path(request, path);
    frame.replaced = !dialog_is(frame.host.window.dialog, DialogId::FilePath);
    if (!used) {
        frame.outcome.confirm = false;
        return;
    }
    // The path is used: the box has done its part and closes, also when
    // the open asked for more (the password of an encrypted workbook), so
    // it never comes back behind that prompt once it closes.
    frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
