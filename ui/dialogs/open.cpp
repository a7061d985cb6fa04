// ui/dialogs/open.cpp — opening a dialog by id through its row: the shared
// values, then the row's generic form or its own opener; every other
// catalogue dialog says it is not available yet. And the opener of the
// edit-ranges dialog.
#include "ui/dialogs/open.h"

#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/names.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/app_dialogs.h"
#include "ui/dialogs/command_result_view.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/form_state.h"
#include "ui/dialogs/window.h"
#include "ui/i18n/tr.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui::dialogs {

namespace {

// One line per listed range: its title, ": " and its cells, marked when a
// password guards it; "No ranges yet." when the list is missing or empty.
// The list is part of the dialog's note, so it is written in the interface
// language when the dialog opens.
std::string edit_range_lines(const calvix::Expected<Json, std::string>& listed,
                             std::uint8_t language) {
    if (!listed || !listed->is_array() || listed->empty())
        return std::string(tr("No ranges yet.", language));
    std::string out;
    for (const Json& r : *listed) {
        if (!out.empty()) out += '\n';
        out += r.value("title", std::string()) + ": " + r.value("range", std::string());
        const bool password = r.value("password", false) == true;
        if (password)
            out += tr(r.value("unlocked", false) == true ? " (password, unlocked)" : " (password)",
                      language);
    }
    return out;
}

// The range password is a password row: it shows as dots and is masked to
// agents like every other password.
}  // namespace

Dialog allow_edit_ranges_dialog(engine::Engine& engine, const SharedValues& shared,
                                std::uint8_t language) {
    using Kind = DialogField::Kind;
    const auto listed = engine::run_command_text(
        engine, engine::command_ids::kReviewAllowEditRanges, Json::object());
    return Dialog::form_dialog(
        DialogId::AllowEditRanges, "Allow Edit Ranges", engine::command_ids::kReviewAllowEditRanges,
        {{Kind::Note,
          {},
          std::string(tr("Ranges that stay editable when the sheet is protected:", language)) +
              "\n" + edit_range_lines(listed, language)},
         {Kind::Choice,
          "action",
          "Action",
          {{"add", "New"},
           {"modify", "Modify"},
           {"delete", "Delete"},
           {"unlock", "Unlock with password"}}},
         {Kind::Text, "title", "Title:"},
         {Kind::Text, "range", "Refers to cells:"},
         {Kind::Password, "password", "Range password:"},
         {Kind::Text, "newTitle", "New title (Modify):"},
         {Kind::Check, "removePassword", "Remove the password (Modify)"}},
        Json{{"action", "add"}, {"range", shared.selection_text}});
}

SharedValues shared_values(const engine::Engine& engine) {
    SharedValues shared;
    auto doc = engine.active_document();
    if (!doc) return shared;
    const engine::Document& d = **doc;
    const model::Workbook& wb = d.workbook();
    shared.workbook = &wb;
    const engine::Selection& sel = d.selection;
    shared.active = sel.active;
    shared.selection = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    shared.selection_text = shared.selection.to_a1();
    shared.active_cell_text = sel.active.to_a1();
    if (d.active_sheet() < wb.sheets.size()) {
        shared.sheet = &wb.sheet(d.active_sheet());
        shared.sheet_index = d.active_sheet();
        shared.sheet_name = shared.sheet->name;
    }
    return shared;
}

std::optional<Dialog> open_dialog(const DialogsContext& host, DialogId id, Json params) {
    if (!params.is_object()) params = Json::object();
    const DialogRow* row = find_dialog_row(id);
    if (!row || !row->listed) return std::nullopt;
    const SharedValues shared = shared_values(host.engine);
    // The rows edit the form's typed state; its values stay as opened.
    if (row->form) return with_form_state(row->form(shared, params));
    if (row->open) {
        std::optional<Dialog> opened = row->open(host, shared, params);
        // A generic form its own opener builds (Data Table, Add Scenario,
        // Allow Edit Ranges, the password prompt) edits a form state as the
        // catalogue's do; a dialog with a body of its own, or a typed state,
        // keeps its own.
        if (opened && !row->body && !opened->form.empty() && !opened->typed_state)
            *opened = with_form_state(std::move(*opened));
        return opened;
    }
    host.window.message_box =
        MessageBox{"Tessary", "The dialog " + quote_name(dialog_wire_name(id)) +
                                  " is not available in this version yet."};
    return std::nullopt;
}

void install_dialogs(AppAccess& app) {
    install_macro_run(app);
    panels_of(app).open_dialog = [](AppAccess& a, std::optional<DialogId> id, Json params) {
        std::optional<Dialog> opened;
        if (id)
            with_app_dialogs(a, [&](const DialogsContext& host) {
                opened = open_dialog(host, *id, std::move(params));
            });
        // A body opening this: its own dialog steps aside with its entries.
        BodyOpening::suspend_for_opening(window_of(a));
        return opened;
    };
    panels_of(app).dialog_window = [](AppAccess& a, toolkit::Context& context) {
        with_app_dialogs(a, [&](const DialogsContext& host) { dialog_window(host, context); });
    };
}

}  // namespace calvix::ui::dialogs
