// ui/app/commands.cpp — the App's road for commands: dispatch, the
// interface's own commands, the engine route with its follow-ups, errors
// shown to the user and the requests commands leave for the interface.
#include <cmath>
#include <filesystem>
#include <string_view>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/cmd/command_ids.h"
#include "engine/commands/param_readers.h"
#include "engine/commands/run_command.h"
#include "ui/app/app.h"
#include "ui/app/names.h"
#include "ui/formula_text/formula_localize.h"
#include "ui/printing/print_settings.h"

namespace calvix::ui {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

bool non_null_member(const Json& params, const char* key) {
    if (!params.is_object()) return false;
    const auto it = params.find(key);
    return it != params.end() && !it->is_null();
}

// "view.switchWindows" with a window or document to go to.
bool switch_target(const Json& params) {
    return non_null_member(params, "window") || non_null_member(params, "doc");
}

bool needs_edit_guard(std::string_view id, const Json& params) {
    return starts_with(id, "window.") || id == engine::command_ids::kViewNewWindow ||
           id == engine::command_ids::kViewHideWindow ||
           id == engine::command_ids::kViewUnhideWindow ||
           (id == engine::command_ids::kViewSwitchWindows && switch_target(params)) ||
           starts_with(id, "file.");
}

bool needs_text_box_guard(std::string_view id) {
    static constexpr std::string_view kIds[] = {
        engine::command_ids::kEditUndo,        engine::command_ids::kEditRedo,
        engine::command_ids::kSheetNext,       engine::command_ids::kSheetPrevious,
        engine::command_ids::kSheetMove,       engine::command_ids::kSheetHide,
        engine::command_ids::kSheetUnhide,     engine::command_ids::kSheetActivate,
        engine::command_ids::kObjectDelete,    engine::command_ids::kObjectMove,
        engine::command_ids::kHomeInsertSheet, engine::command_ids::kHomeDeleteSheet};
    for (const std::string_view k : kIds)
        if (k == id) return true;
    return false;
}

const Json* member(const Json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

Json toggle(bool& setting, const Json& params) {
    setting = engine::param_bool(params, "on").value_or(!setting);
    return Json{{"on", setting}};
}

std::string scale_error() {
    return "missing `percent` (75\u2013200, or \"auto\")";
}

}  // namespace

void App::dispatch(const std::string& id, Json params) {
    if (dispatch_observer) dispatch_observer(id, params);
    if (id == engine::command_ids::kFilePrint) {
        if (finish_cell_edit(0, 0, false, false)) open_backstage(BackstagePage::Print);
        return;
    }
    if (id == engine::command_ids::kFileExportPdf) {
        const Json* path = member(params, "path");
        if (!(path && path->is_string() && !path->get_ref<const std::string&>().empty())) {
            if (!finish_cell_edit(0, 0, false, false)) return;
            std::string stem = "Book1";
            if (auto doc = engine->active_document()) {
                const std::string name = (*doc)->display_name();
                const std::string s = std::filesystem::path(name).filename().stem().string();
                if (!s.empty()) stem = s;
            }
            if (!hooks.pick_save_path) return;
            const std::optional<std::string> chosen = hooks.pick_save_path(stem + ".pdf");
            if (!chosen) return;
            std::filesystem::path target(*chosen);
            target.replace_extension("pdf");
            if (!params.is_object()) params = Json::object();
            params["path"] = target.string();
            if (CommandOutcome r = execute_command(id, std::move(params)); !r)
                show_error(std::move(r.error()));
            return;
        }
    }
    if (id == engine::command_ids::kViewSwitchWindows && !switch_target(params)) {
        ui_state.ribbon_tab = "View";
        ui_state.ribbon_collapsed = false;
        switch_windows_menu = true;
        return;
    }
    if (id == engine::command_ids::kInsertRecommendedCharts && !member(params, "type")) {
        open_dialog_by_name("recommendedCharts", Json::object());
        return;
    }
    CommandOutcome result = try_command(id, std::move(params));
    if (result) return;
    if (message_box && message_box->text == result.error()) return;
    show_error(std::move(result.error()));
}

CommandOutcome App::try_command(const std::string& id, Json params) {
    CommandOutcome result = execute_command(id, std::move(params));
    if (result && (id == engine::command_ids::kEditCopy || id == engine::command_ids::kEditCut)) {
        copy_mark.reset();
        if (hooks.clipboard_get_text)
            if (auto text = hooks.clipboard_get_text(); text && !text->empty())
                copy_mark = std::move(*text);
        cut_mark = id == engine::command_ids::kEditCut ? copy_mark : std::nullopt;
    }
    return result;
}

CommandOutcome App::execute_command(const std::string& id, Json params) {
    if (needs_edit_guard(id, params)) {
        if (!finish_cell_edit(0, 0, false, false))
            return std::unexpected(message_box ? message_box->text
                                               : "The cell being edited can't be entered.");
        if (auto error = commit_text_box_edit()) return std::unexpected(std::move(*error));
    }
    if (id == engine::command_ids::kFileSave || id == engine::command_ids::kFileSaveAs ||
        id == engine::command_ids::kFileSaveBytes)
        store_view_state();
    if (needs_text_box_guard(id))
        if (auto error = commit_text_box_edit()) return std::unexpected(std::move(*error));
    // Closing the macro editor's workbook waits for the editor's close flow
    // while it holds unsaved changes; a forced close keeps its meaning.
    if (id == engine::command_ids::kFileClose && macro_editor_hooks.ask_close) {
        const Json* force = member(params, "force");
        if (!(force && force->is_boolean() && force->get<bool>()) &&
            macro_editor_hooks.ask_close(*this, false, &params))
            return Json{{"closed", false}, {"dirty", true}};
    }
    bool handled = false;
    CommandOutcome result = run_ui_command(id, params, handled);
    if (handled) return result;
    return engine_route(id, std::move(params));
}

CommandOutcome App::run_ui_command(const std::string& id, const Json& params, bool& handled) {
    handled = true;
    if (id == "ui.dialog") {
        const Json* name = member(params, "name");
        open_dialog_by_name(name && name->is_string() ? name->get<std::string>() : std::string(),
                            params);
        return Json{{"dialog", dialog ? Json(dialog->name) : Json()}};
    }
    if (id == "ui.notice") {
        if (!notice) return Json();
        Json out{{"text", notice->text},
                 {"kind", notice->warning ? "warning" : "info"},
                 {"action", Json()}};
        if (notice->action)
            out["action"] = Json::array({notice->action->label, notice->action->dialog});
        return out;
    }
    if (id == "ui.notice.dismiss") {
        notice.reset();
        return Json();
    }
    if (id == "ui.message.dismiss") {
        message_box.reset();
        return Json();
    }
    if (id == "ui.ribbonTab") {
        const Json* tab = member(params, "tab");
        ui_state.ribbon_tab = tab && tab->is_string() ? tab->get<std::string>() : "Home";
        return Json();
    }
    if (id == "ui.backstage") {
        const Json* page = member(params, "page");
        if (page && page->is_string()) {
            const std::string_view name = trim_white_space(page->get_ref<const std::string&>());
            if (name.empty() || name == "none" || name == "close") {
                close_backstage();
            } else if (auto p = parse_backstage_page(name)) {
                open_backstage(*p);
            } else {
                return std::unexpected("unknown File page " + quote_name(name) +
                                       " (use home, new, open, info, saveAs, print, export, "
                                       "options, account or close)");
            }
        } else {
            open_backstage(BackstagePage::Home);
        }
        return Json{
            {"page", backstage ? Json(std::string(backstage_page_name(backstage->page))) : Json()}};
    }
    if (id == "ui.printSettings")
        return printing::apply_print_settings(print_dialog, params,
                                              print_hooks.spawn_printer_discovery);
    if (id == "ui.printSubmit") return submit_print_job(params);
    if (id == "view.darkMode") {
        const bool current = ui_state.system_theme ? dark_effective : ui_state.dark;
        ui_state.dark = engine::param_bool(params, "on").value_or(!current);
        ui_state.system_theme = false;
        return Json{{"on", ui_state.dark}};
    }
    if (id == "view.theme") {
        const Json* mode = member(params, "mode");
        const std::string text = mode && mode->is_string() ? mode->get<std::string>() : "";
        if (text == "system") {
            ui_state.system_theme = true;
        } else if (text == "light" || text == "dark") {
            ui_state.dark = text == "dark";
            ui_state.system_theme = false;
        } else {
            return std::unexpected("theme mode must be system, light, or dark");
        }
        return Json{
            {"mode", ui_state.system_theme ? "system" : (ui_state.dark ? "dark" : "light")}};
    }
    if (id == "view.animations") return toggle(ui_state.animations, params);
    if (id == "view.expandFormulaBar") return toggle(ui_state.formula_bar_expanded, params);
    if (id == "options.autoComplete") return toggle(ui_state.autocomplete, params);
    if (id == "view.collapseRibbon") {
        ui_state.ribbon_collapsed = !ui_state.ribbon_collapsed;
        return Json();
    }
    if (id == "view.interfaceScale") {
        const Json* percent = member(params, "percent");
        std::uint16_t value = 0;
        if (percent && percent->is_number() && std::isfinite(percent->get<double>())) {
            const double rounded = std::round(percent->get<double>());
            value = static_cast<std::uint16_t>(std::clamp(rounded, 75.0, 200.0));
        } else if (percent && percent->is_string() &&
                   eq_ignore_ascii_case(percent->get_ref<const std::string&>(), "auto")) {
            value = 100;
        } else {
            return std::unexpected(scale_error());
        }
        ui_state.interface_scale = value;
        return Json{{"percent", value}};
    }
    if (id == "app.language.set") {
        const Json* given = member(params, "language");
        if (!given) given = member(params, "code");
        const std::string code = given && given->is_string() ? given->get<std::string>() : "";
        const auto index = parse_language_code(code);
        if (!index)
            return std::unexpected("unknown language " + quote_name(code) + " (use one of " +
                                   language_code_list(", ") + ")");
        ui_state.language = index->index();
        return Json{{"language", std::string(index->code())}};
    }
    if (id == "app.language.english" || id == "app.language.japanese") {
        ui_state.language = id == "app.language.english" ? 0 : kJapanese;
        return Json{{"language", std::string(language_from_index(ui_state.language).code())}};
    }
    if (id == "app.checkForUpdates" || id == "help.checkForUpdates") {
        check_for_updates();
        return Json();
    }
    handled = false;
    return Json();
}

CommandOutcome App::engine_route(const std::string& id, Json params) {
    const std::optional<std::uint64_t> before = engine->active_window;
    const bool tracing = id == engine::command_ids::kFormulasTracePrecedents ||
                         id == engine::command_ids::kFormulasTraceDependents;
    // The traced cell, read as the trace command reads it.
    std::optional<CellRef> traced;
    if (tracing)
        if (auto doc = engine->active_document(); doc)
            if (auto cell = engine::cell_arg_active(*engine, params, "cell"); cell)
                traced = cell->value_or((*doc)->selection.active);
    auto result = engine::run_command_text(*engine, id, std::move(params));
    if (result && tracing && traced)
        if (auto doc = engine->active_document(); doc)
            trace = TraceResult{*result,     (*doc)->id, (*doc)->edit_count, (*doc)->active_sheet(),
                                traced->row, traced->col};
    if (result && id == engine::command_ids::kFormulasRemoveArrows) trace.reset();
    if (starts_with(id, "file.") && engine->active_window != before) close_backstage();
    sync_window_state();
    drain_ui_requests();
    if (result && id == engine::command_ids::kInsertChart && result->is_object()) {
        const auto chart = result->find("chart");
        if (chart != result->end() && chart->is_number_unsigned() &&
            chart->get<std::uint64_t>() <= UINT32_MAX) {
            selected_chart = static_cast<std::uint32_t>(chart->get<std::uint64_t>());
            selected_object.reset();
        }
    }
    if (!result) return std::unexpected(std::move(result.error()));
    return std::move(*result);
}

void App::show_error(std::string text) {
    sync_window_state();
    if (text.find("is not available right now") != std::string::npos) {
        toast = Toast{std::move(text), now_ms()};
        return;
    }
    message_box = MessageBox{"Tessary", strip_command_prefix(text)};
}

void App::drain_ui_requests() {
    sync_window_state();
    std::vector<engine::UiRequest> requests = std::exchange(engine->ui_requests, {});
    for (engine::UiRequest& request : requests) {
        const Json& args = request.args.get();
        if (request.dialog) {
            open_dialog_by_name(*request.dialog, args);
            continue;
        }
        if (request.open_link) {
            std::string url;
            if (args.is_string())
                url = args.get<std::string>();
            else if (const Json* u = member(args, "url"); u && u->is_string())
                url = u->get<std::string>();
            if (!url.empty() && hooks.open_link) hooks.open_link(url);
            continue;
        }
        if (const Json* text = member(args, "message"); text && text->is_string()) {
            message_box = MessageBox{"Tessary", text->get<std::string>()};
            continue;
        }
        const Json* kind = member(args, "request");
        if (!kind || !kind->is_string()) continue;
        const Json* text = member(args, "text");
        std::optional<std::string> given;
        if (text && text->is_string()) given = text->get<std::string>();
        if (*kind == "beginEdit") {
            if (auto doc = engine->active_document(); doc && given)
                given = localize_function_call_text(*given, ui_state.language == kSpanish,
                                                    (*doc)->workbook(), (*doc)->active_sheet());
            begin_cell_edit(std::move(given), false);
        } else if (*kind == "insertText" && given) {
            if (cell_edit)
                cell_edit->insert_text(*given);
            else
                begin_cell_edit("=" + *given, false);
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
