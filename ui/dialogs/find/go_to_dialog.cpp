// ui/dialogs/find/go_to_dialog.cpp — the Go To dialog: the list of names and
// recent references, the reference box that keeps the keyboard, Special…
// and the OK row that runs "edit.goTo". The reference waits in the dialog's
// typed state until OK.
#include "ui/dialogs/find/go_to_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/helpers/goto_reference.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

// The reference to go to, as the value "reference".
class GoToState final : public TextFieldsState<1> {
  public:
    explicit GoToState(const Json& values) : TextFieldsState({"reference"}, values) {}
    std::string& reference() noexcept { return text(0); }
};

}  // namespace

std::vector<std::string> go_to_names(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return {};
    const engine::Document& d = **doc;
    std::vector<std::string> names = engine::goto_named_ranges(d.workbook(), d.active_sheet());
    names.insert(names.end(), d.goto_recent.begin(), d.goto_recent.end());
    return names;
}

Dialog go_to_dialog_record(const engine::Engine& engine) {
    Dialog d = Dialog::make(DialogId::GoTo, "Go To", Json{{"reference", ""}});
    d.payload = Json(go_to_names(engine));
    return d;
}

void go_to_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = host.settings.language;
    // Non-text entries are left out of the rows, so the rows index this.
    std::vector<const std::string*> entries;
    if (d.payload && d.payload->is_array())
        for (const Json& entry : *d.payload)
            if (entry.is_string()) entries.push_back(&entry.get_ref<const std::string&>());
    GoToState& state = typed_state_of<GoToState>(d, *d.values);
    clipped_rows("go_to_list", entries.size(), 160, [&](std::size_t i) {
        const std::string& entry = *entries[i];
        const bool picked = literal_selectable(entry, state.reference() == entry,
                                               ImGuiSelectableFlags_AllowDoubleClick);
        toolkit::note_item("goTo:item:" + entry);
        if (picked) {
            state.put(0, entry);
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) frame.outcome.confirm = true;
        }
    });
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(std::string(tr("Reference:", lang)).c_str());
    ImGui::SameLine();
    // Typing always goes into the box: it asks for the keyboard whenever no
    // item is held. Asking while it holds the keyboard would restart the
    // edit; asking while a row of the list is pressed would take the press
    // from the row, and the row's click with it.
    // A reference set from outside while the box holds the keyboard would
    // be undone by the box's own text: the box lets go for a frame, shows
    // the reference set and takes the keyboard back with it.
    if (state.set_since_drawn(0) && ImGui::GetActiveID() == ImGui::GetID("##reference"))
        ImGui::ClearActiveID();
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##reference", &state.reference());
    toolkit::note_item("field:reference");
    state.drawn();
    if (ImGui::Button("Special…")) {
        host.commands.open_dialog(DialogId::GoToSpecial, Json::object());
        frame.replaced = true;
        return;
    }
    FormOutcome own;
    own.confirm = frame.outcome.confirm;
    dialog_button_row(frame.context, lang, own, frame.take_keys);
    if (own.confirm) {
        host.commands.dispatch(engine::command_ids::kEditGoTo,
                               Json{{"reference", state.reference()}, {"record", true}});
        host.window.reveal_active_cell = true;
    }
    // OK, Enter, a double click and Cancel all close the dialog: it has no
    // OK command of its own, so the window closes it on `confirm`.
    frame.outcome.confirm = own.confirm || !own.keep_open;
}

}  // namespace calvix::ui::dialogs
