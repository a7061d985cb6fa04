// ui/app/commands.cpp — the App's road for commands: dispatch, the
// interface's own commands by their rows, the engine route with its follow-ups, errors
// shown to the user and the requests commands leave for the interface.
#include <string_view>

#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "ui/app/action_notes.h"
#include "ui/app/app.h"
#include "ui/app/command_follow_ups.h"
#include "ui/app/names.h"
#include "ui/app/reply_warnings.h"
#include "ui/app/ui_command_rows.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/formula_text/formula_localize.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

const Json* member(const Json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// The guard of `id`'s interface row; none for an id without one.
RowGuard guard_of(std::string_view id, const Json& params) {
    const InterfaceRow* row = find_interface_row(id);
    if (!row) return RowGuard::None;
    if (row->guard == RowGuard::CellEditToTarget)
        return switch_target(params) ? RowGuard::CellEdit : RowGuard::None;
    return row->guard;
}

// Whether `params` give none of the parameters that make `dialog`'s
// command do something without it.
bool opens_dialog(const RowDialog& dialog, const Json& params) {
    if (dialog.name.empty()) return false;
    for (const std::string_view name : dialog.unless)
        if (!name.empty() && member(params, name)) return false;
    return true;
}

}  // namespace

void App::dispatch(const std::string& id, Json params) {
    if (dispatch_observer) dispatch_observer(id, params);
    if (const CommandFollowUp* row = find_command_follow_up(id);
        row && row->instead && row->instead(*this, params))
        return;
    // Without the parameters that say what to do, some commands change
    // nothing: a person asking for them (a button, a keytip) chooses them
    // in the dialog their row names.
    if (const InterfaceRow* row = find_interface_row(id);
        row && opens_dialog(row->dialog, params)) {
        open_dialog_by_name(std::string(row->dialog.name), row->dialog.params.empty()
                                                               ? Json::object()
                                                               : Json::parse(row->dialog.params));
        return;
    }
    CommandOutcome result = try_command(id, std::move(params));
    if (result) return;
    if (message_box && message_box->text == result.error().text()) return;
    show_error(result.error());
}

CommandOutcome App::try_command(const std::string& id, Json params) {
    CommandOutcome result = execute_command(id, std::move(params));
    if (const CommandFollowUp* row = find_command_follow_up(id); result && row && row->after_try)
        row->after_try(*this, id);
    return result;
}

CommandOutcome App::execute_command(const std::string& id, Json params) {
    if (std::optional<CommandOutcome> early = guard_command(id, params)) return std::move(*early);
    if (const UiCommandRow* row = find_ui_command_row(id)) return row->run(*this, params);
    return engine_route(id, std::move(params));
}

std::optional<CommandOutcome> App::guard_command(const std::string& id, Json& params) {
    const RowGuard guard = guard_of(id, params);
    if (guard == RowGuard::CellEdit) {
        if (!finish_cell_edit(0, 0, false, false))
            return std::unexpected(engine::CommandError::message(
                message_box ? message_box->text : "The cell being edited can't be entered."));
        if (auto error = commit_text_box_edit())
            return std::unexpected(engine::CommandError::message(*error));
    }
    if (const InterfaceRow* row = find_interface_row(id); row && row->stores_view)
        store_view_state();
    if (guard == RowGuard::TextBox)
        if (auto error = commit_text_box_edit())
            return std::unexpected(engine::CommandError::message(*error));
    if (const CommandFollowUp* row = find_command_follow_up(id); row && row->guard)
        return row->guard(*this, params);
    return std::nullopt;
}

CommandOutcome App::engine_route(const std::string& id, Json params) {
    const std::optional<std::uint64_t> before = engine->active_window;
    const CommandFollowUp* row = find_command_follow_up(id);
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
