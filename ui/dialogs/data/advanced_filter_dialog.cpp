// ui/dialogs/data/advanced_filter_dialog.cpp — the Advanced Filter dialog:
// its form shows "Copy to:" only while the copy action is chosen. Its rows
// edit a form state over every field, "copyTo" among them while it is
// hidden, so the values it opened with travel unchanged.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/form_state.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

// Whether the copy action is chosen: the state's choice, or the values'
// for a record that keeps no state.
bool copy_chosen(Dialog& d) {
    if (FormState* state = form_state_of(d)) return state->choice("action") == "copy";
    return d.values->value("action", Json()) == Json("copy");
}

bool shows_copy_to(const std::vector<DialogField>& form) {
    for (const DialogField& field : form)
        if (field.key == "copyTo") return true;
    return false;
}

}  // namespace

Dialog advanced_filter_record(const std::string& selection_text, const Json& params) {
    Dialog d =
        Dialog::form_dialog(DialogId::AdvancedFilter, "Advanced Filter",
                            engine::command_ids::kDataAdvancedFilter, advanced_filter_form(true),
                            Json{{"action", "inPlace"},
                                 {"range", selection_text},
                                 {"criteria", ""},
                                 {"copyTo", ""},
                                 {"unique", false}});
    if (params.is_object())
        for (const char* key : {"action", "range", "criteria", "copyTo", "unique"})
            if (auto it = params.find(key); it != params.end()) d.set_field(key, *it);
    d = with_form_state(std::move(d));
    d.form = advanced_filter_form(copy_chosen(d));
    return d;
}

std::vector<DialogField> advanced_filter_form(bool copy) {
    std::vector<DialogField> form{
        {Kind::Choice,
         "action",
         "Action",
         {{"inPlace", "Show matching rows in place"}, {"copy", "Copy matching rows elsewhere"}}},
        {Kind::Text, "range", "List range:"},
        {Kind::Text, "criteria", "Criteria range (optional):"}};
    if (copy) form.push_back({Kind::Text, "copyTo", "Copy to:"});
    form.push_back({Kind::Check, "unique", "Unique rows only"});
    return form;
}

void advanced_filter_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    // The rows change only when the action does.
    if (const bool copy = copy_chosen(d); copy != shows_copy_to(d.form))
        d.form = advanced_filter_form(copy);
    form_rows(d, frame.host.settings.language);
    dialog_button_row(frame.context, frame.host.settings.language, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
