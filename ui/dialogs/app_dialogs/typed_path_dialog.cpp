// ui/dialogs/app_dialogs/typed_path_dialog.cpp — the typed path in place of
// the picker's choice.
#include "ui/dialogs/app_dialogs/typed_path_dialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "ui/app/command_entry.h"
#include "ui/app/dialog.h"
#include "ui/app/dialogs_context.h"
#include "ui/app/typed_path.h"
#include "ui/app/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

std::string text_value(const Json& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void typed_path_body(BodyFrame& frame) {
    Dialog& dialog = frame.dialog;
    const std::uint8_t lang = frame.host.settings.language;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 420);
    ImGui::TextUnformatted(text_value(dialog.values, "reason").c_str());
    ImGui::TextUnformatted(std::string(tr("Type the file's full path instead:", lang)).c_str());
    ImGui::PopTextWrapPos();
    std::string path = text_value(dialog.values, "path");
    if (dialog.select_all_pending) {
        ImGui::SetKeyboardFocusHere();
        dialog.select_all_pending = false;
    }
    ImGui::SetNextItemWidth(420);
    ImGui::InputText("##path", &path);
    toolkit::note_item("field:path");
    dialog.values["path"] = path;
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
    if (!frame.outcome.confirm) return;
    // The dialog stays, with the path typed, when there is none yet or the
    // open or save failed (its message box says why).
    const Json request = dialog.values;
    if (!frame.host.services.use_typed_path(request, path)) frame.outcome.confirm = false;
    frame.replaced =
        !frame.host.window.dialog || frame.host.window.dialog->name != kTypedPathDialog;
}

}  // namespace calvix::ui::dialogs
