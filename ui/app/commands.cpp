// ui/app/commands.cpp — the App's road for commands: dispatch, the
// interface's own commands by their rows, the engine route with its follow-ups, errors
// shown to the user and the requests commands leave for the interface.
#include <cstddef>
#include <map>
#include <string_view>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/requested_dialog.h"
#include "ui/app/app.h"
#include "ui/app/command_follow_ups.h"
#include "ui/app_state/action_notes.h"
#include "ui/app_state/names.h"
#include "ui/app_state/reply_warnings.h"
#include "ui/app_state/ui_command_rows.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/formula_text/formula_localize.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

namespace {

// Every dialog a command may ask for is one the interface opens: a request
// opens its dialog by name below, and a name without one would open nothing.
constexpr bool requested_dialogs_open() noexcept {
    for (std::size_t i = 0; i < model::enum_count<engine::RequestedDialog>(); ++i) {
        const auto dialog = model::enum_from_index<engine::RequestedDialog>(i);
        if (!dialog || !dialog_id_of(engine::requested_dialog_name(*dialog))) return false;
    }
    return true;
}
static_assert(requested_dialogs_open(), "every requested dialog names a DialogId");

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

const Json* member(const Json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// The guard of a command's interface row; none without one.
RowGuard guard_of(const InterfaceRow* row, const Json& params) {
    if (!row) return RowGuard::None;
    if (row->guard == RowGuard::CellEditToTarget)
        return switch_target(params) ? RowGuard::CellEdit : RowGuard::None;
    return row->guard;
}

// Whether `params` give none of the parameters that make `dialog`'s
// command do something without it.
bool opens_dialog(const RowDialog& dialog, const Json& params) {
    if (!dialog.id) return false;
    for (const std::string_view name : dialog.unless)
        if (!name.empty() && member(params, name)) return false;
    return true;
}

// The parameters a row's dialog opens with, read from the row's text the
// first time that dialog is asked for.
const Json& row_dialog_params(const RowDialog& dialog) {
    static std::map<std::string_view, Json> parsed;
    auto it = parsed.find(dialog.params);
    if (it == parsed.end())
        it = parsed
                 .emplace(dialog.params,
                          dialog.params.empty() ? Json::object() : Json::parse(dialog.params))
                 .first;
    return it->second;
}

}  // namespace

DispatchRows dispatch_rows(std::string_view id) {
    return DispatchRows{find_command_follow_up(id), find_interface_row(id),
                        find_ui_command_row(id)};
}

void App::dispatch(const std::string& id, Json params) {
    if (dispatch_observer) dispatch_observer(id, params);
    const DispatchRows rows = dispatch_rows(id);
    if (rows.follow_up && rows.follow_up->instead && rows.follow_up->instead(*this, params)) return;
    // Without the parameters that say what to do, some commands change
    // nothing: a person asking for them (a button, a keytip) chooses them
    // in the dialog their row names.
    if (rows.interface && opens_dialog(rows.interface->dialog, params)) {
        open_dialog(*rows.interface->dialog.id, row_dialog_params(rows.interface->dialog));
        return;
    }
    CommandOutcome result = try_command(id, std::move(params), rows);
    if (!result) show_error(result.error());
}

CommandOutcome App::try_command(const std::string& id, Json params) {
    return try_command(id, std::move(params), dispatch_rows(id));
}

CommandOutcome App::try_command(const std::string& id, Json params, const DispatchRows& rows) {
    CommandOutcome result = execute_command(id, std::move(params), rows);
    if (result && rows.follow_up && rows.follow_up->after_try) rows.follow_up->after_try(*this, id);
    return result;
}

CommandOutcome App::execute_command(const std::string& id, Json params) {
    return execute_command(id, std::move(params), dispatch_rows(id));
}

CommandOutcome App::execute_command(const std::string& id, Json params, const DispatchRows& rows) {
    if (std::optional<CommandOutcome> early = guard_command(params, rows)) return std::move(*early);
    if (rows.ui) return rows.ui->run(*this, params);
    return engine_route(id, std::move(params), rows);
}

std::optional<CommandOutcome> App::guard_command(Json& params, const DispatchRows& rows) {
    const RowGuard guard = guard_of(rows.interface, params);
    if (guard == RowGuard::CellEdit) {
        if (!finish_cell_edit(0, 0, false, false))
            return std::unexpected(engine::CommandError::message(
                message_box ? message_box->text : "The cell being edited can't be entered."));
        if (auto error = commit_text_box_edit())
            return std::unexpected(engine::CommandError::message(*error));
    }
    if (rows.interface && rows.interface->stores_view) store_view_state();
    if (guard == RowGuard::TextBox)
        if (auto error = commit_text_box_edit())
            return std::unexpected(engine::CommandError::message(*error));
    if (rows.follow_up && rows.follow_up->guard) return rows.follow_up->guard(*this, params);
    return std::nullopt;
}

CommandOutcome App::engine_route(const std::string& id, Json params, const DispatchRows& rows) {
    const std::optional<std::uint64_t> before = engine->active_window;
    const CommandFollowUp* row = rows.follow_up;
    // The parameters as given, for what follows the command up.
    const Json given = row && row->after_run ? params : Json();
    engine::CommandResult result = engine::run_command(*engine, id, std::move(params));
    if (starts_with(id, "file.") && engine->active_window != before) close_backstage();
    sync_window_state();
    drain_ui_requests();
    if (result && row && row->after_run) row->after_run(*this, given, *result);
    // A print job the page limit cut still succeeds; the user is told what
    // was left out (saving to a ".pdf" path answers as the export does).
    if (result && row && row->tells_warnings)
        if (const std::vector<std::string> warnings = reply_warnings(*result); !warnings.empty()) {
            toast = Toast{tr_message(language_from_index(ui_state.language), warnings.front()),
                          now_ms()};
            return std::move(*result);
        }
    if (result)
        if (std::optional<std::string> note = action_note(id, *result))
            toast = Toast{std::move(*note), now_ms()};
    if (!result) return std::unexpected(std::move(result.error()));
    return std::move(*result);
}

void App::show_error(const engine::CommandError& error) {
    sync_window_state();
    // A failed commit of the cell edit has put its reason up already.
    if (message_box && message_box->text == error.text()) return;
    if (error.kind() == engine::CommandError::Kind::NotAvailable) {
        toast = Toast{error.text(), now_ms()};
        return;
    }
    message_box = MessageBox{"Tessary", strip_command_prefix(error.text())};
}

void App::drain_ui_requests() {
    sync_window_state();
    std::vector<engine::UiRequest> requests = std::exchange(engine->ui_requests, {});
    using Kind = engine::UiRequest::Kind;
    for (engine::UiRequest& request : requests) {
        switch (request.kind) {
            case Kind::Dialog:
                if (request.dialog) open_dialog_by_name(*request.dialog, request.args.get());
                break;
            case Kind::Link:
                if (request.text && !request.text->empty() && hooks.open_link)
                    hooks.open_link(*request.text);
                break;
            case Kind::Message:
                if (request.text) message_box = MessageBox{"Tessary", std::move(*request.text)};
                break;
            case Kind::BeginEdit: {
                std::optional<std::string> given = std::move(request.text);
                if (auto doc = engine->active_document(); doc && given)
                    given = localize_function_call_text(*given, ui_state.language == kSpanish,
                                                        (*doc)->workbook(), (*doc)->active_sheet());
                begin_cell_edit(std::move(given), false);
                break;
            }
            case Kind::InsertText:
                if (!request.text) break;
                if (cell_edit)
                    cell_edit->insert_text(*request.text);
                else
                    begin_cell_edit("=" + *request.text, false);
                break;
        }
    }
}

std::optional<std::string> App::commit_edits() {
    if (finish_cell_edit(0, 0, false, false)) return commit_text_box_edit();
    if (message_box) return message_box->text;
    return "The cell being edited can't be entered.";
}

void App::check_for_updates() {
    // A build that names no release feed has no updater.
    if (!updates.updater) {
        message_box = MessageBox{"Tessary", "Updates are disabled in Tessary."};
        return;
    }
    updates.pending_request = 1;
}

}  // namespace calvix::ui
