// ui/app_state/ui_command_rows.cpp — the commands the App handles itself: each
// one's handler and its row, in catalogue order.
#include "ui/app_state/ui_command_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_kit/param_readers.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/names.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/printing/print_settings.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

namespace ids = ui_command_ids;

// Returns a pointer into `params` without copying, so it is good only while `params` lives. A key
// that is present with a null value still gives a non-null pointer, which is why callers also test
// the type.
const Json* param_member(const Json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// Writes through the reference into the caller's own field. An explicit "on" sets the value
// whatever it was, so repeating the command is harmless; without one the setting flips, and a
// second call undoes the first. The reply holds the value after the change.
Json toggle_setting(bool& setting, const Json& params) {
    setting = engine::param_bool(params, "on").value_or(!setting);
    return Json{{"on", setting}};
}

CommandOutcome open_dialog_command(AppAccess& app, const Json& params) {
    WindowUiState& window = window_of(app);
    const Json* name = param_member(params, "name");
    app.open_dialog_by_name(name && name->is_string() ? name->get<std::string>() : std::string(),
                            params);
    // Read from the window after the call, so the reply tells which dialog is open then, or null
    // when none is.
    return Json{{"dialog", window.dialog ? Json(window.dialog->name) : Json()}};
}

CommandOutcome notice_command(AppAccess& app, const Json&) {
    WindowUiState& window = window_of(app);
    // A null reply means there is no notice, which sets it apart from a notice whose "action" is
    // null.
    if (!window.notice) return Json();
    Json out{{"text", window.notice->text},
             {"kind", window.notice->warning ? "warning" : "info"},
             {"action", Json()}};
    // The key already holds null, so it is present in each reply for a notice; an action replaces
    // it with a pair of label and dialog name.
    if (window.notice->action)
        out["action"] = Json::array(
            {window.notice->action->label, dialog_wire_name(window.notice->action->dialog)});
    return out;
}

// Resetting an empty notice does nothing, so a repeated dismissal gives the same null reply.
CommandOutcome dismiss_notice(AppAccess& app, const Json&) {
    window_of(app).notice.reset();
    return Json();
}

CommandOutcome dismiss_message(AppAccess& app, const Json&) {
    window_of(app).message_box.reset();
    return Json();
}

CommandOutcome select_ribbon_tab(AppAccess& app, const Json& params) {
    const Json* tab = param_member(params, "tab");
    // A missing tab, or one that is not a string, selects "Home"; a string is stored as given.
    ui_state_of(app).ribbon_tab = tab && tab->is_string() ? tab->get<std::string>() : "Home";
    return Json();
}

CommandOutcome backstage_command(AppAccess& app, const Json& params) {
    WindowUiState& window = window_of(app);
    const Json* page = param_member(params, "page");
    if (page && page->is_string()) {
        // The view points into `params`, so nothing is copied. The type test above is needed
        // because get_ref throws on a value that is not a string.
        const std::string_view name = trim_white_space(page->get_ref<const std::string&>());
        // A blank page closes the view, whereas a missing page opens Home: {"page": " "} closes
        // and {} opens.
        if (name.empty() || name == "none" || name == "close") {
            app.close_backstage();
        } else if (auto p = parse_backstage_page(name)) {
            app.open_backstage(*p);
        } else {
            return std::unexpected(
                engine::CommandError::message("unknown File page " + quote_name(name) +
                                              " (use home, new, open, info, saveAs, print, export, "
                                              "options, account or close)"));
        }
    } else {
        app.open_backstage(BackstagePage::Home);
    }
    // Taken from the window rather than from the request, so the reply shows the page that is open
    // after the call, or null once the view is closed.
    return Json{{"page", window.backstage
                             ? Json(std::string(backstage_page_name(window.backstage->page)))
                             : Json()}};
}

CommandOutcome print_settings(AppAccess& app, const Json& params) {
    // The print dialog's own state is passed in, so settings given by command and those held for
    // the dialog are one set. The hook is handed along for starting printer discovery.
    auto applied = printing::apply_print_settings(
        panes_of(app).print_dialog, params, panes_of(app).print_hooks.spawn_printer_discovery);
    if (!applied) return std::unexpected(engine::CommandError::message(applied.error()));
    return std::move(*applied);
}

CommandOutcome print_submit(AppAccess& app, const Json& params) {
    return app.submit_print_job(params);
}

CommandOutcome dark_mode(AppAccess& app, const Json& params) {
    UiState& state = ui_state_of(app);
    // While the system theme is followed, state.dark may differ from what is on screen, so the
    // toggle starts from the effective theme. With a dark system and state.dark false, current is
    // true and the command turns light; flipping the stored value would have left the screen dark.
    const bool current = state.system_theme ? dark_effective(app) : state.dark;
    state.dark = engine::param_bool(params, "on").value_or(!current);
    // An explicit choice ends following the system. This must come after `current` is worked out,
    // which depends on the old flag.
    state.system_theme = false;
    return Json{{"on", state.dark}};
}

CommandOutcome display_theme(AppAccess& app, const Json& params) {
    UiState& state = ui_state_of(app);
    const Json* mode = param_member(params, "mode");
    const std::string text = mode && mode->is_string() ? mode->get<std::string>() : "";
    if (text == "system") {
        // state.dark keeps its earlier value here, because it is not consulted for the reply while
        // the system is followed.
        state.system_theme = true;
    } else if (text == "light" || text == "dark") {
        state.dark = text == "dark";
        state.system_theme = false;
    } else {
        // The mode is required and matched exactly, so "Dark" is refused as well; the state is
        // untouched on this path.
        return std::unexpected(
            engine::CommandError::message("theme mode must be system, light, or dark"));
    }
    return Json{{"mode", state.system_theme ? "system" : (state.dark ? "dark" : "light")}};
}

CommandOutcome toggle_animations(AppAccess& app, const Json& params) {
    return toggle_setting(ui_state_of(app).animations, params);
}

CommandOutcome expand_formula_bar(AppAccess& app, const Json& params) {
    return toggle_setting(ui_state_of(app).formula_bar_expanded, params);
}

CommandOutcome auto_complete(AppAccess& app, const Json& params) {
    return toggle_setting(ui_state_of(app).autocomplete, params);
}

// Takes no "on" value: each call flips the state, so a caller that needs a given state has to know
// the present one.
CommandOutcome collapse_ribbon(AppAccess& app, const Json&) {
    ui_state_of(app).ribbon_collapsed = !ui_state_of(app).ribbon_collapsed;
    return Json();
}

CommandOutcome set_interface_scale(AppAccess& app, const Json& params) {
    const Json* percent = param_member(params, "percent");
    std::uint16_t value = 0;
    // Infinities and NaN are turned away before the conversion, as they have no integer value.
    if (percent && percent->is_number() && std::isfinite(percent->get<double>())) {
        // Rounding comes first, then the clamp, then the cast: 112.5 gives 113, 250 gives 200 and
        // -5 gives 75. The clamp must precede the cast, since converting a double outside the
        // range of the integer type is undefined.
        const double rounded = std::round(percent->get<double>());
        value = static_cast<std::uint16_t>(std::clamp(rounded, 75.0, 200.0));
    } else if (percent && percent->is_string() &&
               eq_ignore_ascii_case(percent->get_ref<const std::string&>(), "auto")) {
        // "auto" in any ASCII case is stored as plain 100, so the setting does not remember which
        // of the two was asked for.
        value = 100;
    } else {
        return std::unexpected(
            engine::CommandError::message("missing `percent` (75\u2013200, or \"auto\")"));
    }
    ui_state_of(app).interface_scale = value;
    return Json{{"percent", value}};
}

CommandOutcome set_language(AppAccess& app, const Json& params) {
    const Json* given = param_member(params, "language");
    // The alias counts only when "language" is absent. A "language" that is present but not a
    // string gives an empty code, and "code" is not looked at.
    if (!given) given = param_member(params, "code");
    const std::string code = given && given->is_string() ? given->get<std::string>() : "";
    const auto index = parse_language_code(code);
    if (!index)
        return std::unexpected(engine::CommandError::message("unknown language " +
                                                             quote_name(code) + " (use one of " +
                                                             language_code_list(", ") + ")"));
    // Reached only with a language that parsed, so a refused code leaves the current one in place.
    // The reply takes its code from the parsed index, not from the caller's spelling.
    ui_state_of(app).language = index->index();
    return Json{{"language", std::string(index->code())}};
}

// Shared by the commands with a fixed language. The code in the reply is looked up from the value
// just stored.
CommandOutcome language_reply(AppAccess& app, LanguageIndex language) {
    ui_state_of(app).language = language;
    return Json{{"language", std::string(language_from_index(ui_state_of(app).language).code())}};
}

CommandOutcome set_english(AppAccess& app, const Json&) {
    return language_reply(app, 0);
}

CommandOutcome japanese(AppAccess& app, const Json&) {
    return language_reply(app, kJapanese);
}

// The null reply says nothing about the result; update_check_step later turns a finished check
// into a message box.
CommandOutcome check_for_updates_now(AppAccess& app, const Json&) {
    app.check_for_updates();
    return Json();
}

// Joined at each call because the constant table can't hold text built at run time; the language
// row points here through params_text.
std::string language_params() {
    return "{language: " + language_code_list("|") + "} (alias: code)";
}

// Describes the contract of toggle_setting, so it belongs on rows whose handlers go through that
// helper.
constexpr std::string_view kToggleParams = "{on?: bool} (toggles without it) → {on}";

// The order of rows is the order of the catalogue, so a new listed row goes where it should
// appear. Designated initialisers must follow the member order of UiCommandRow, which is why
// params_text comes after run. Unlisted rows need no label.
constexpr UiCommandRow kUiCommandRows[] = {
    {.id = ids::kUiRibbonTab, .label = "Ribbon Tab", .run = select_ribbon_tab},
    {.id = ids::kAppCheckForUpdates, .label = "Check for Updates…", .run = check_for_updates_now},
    {.id = ids::kViewCollapseRibbon, .label = "Collapse Ribbon", .run = collapse_ribbon},
    {.id = ids::kViewExpandFormulaBar,
     .label = "Expand Formula Bar",
     .params = kToggleParams,
     .run = expand_formula_bar},
    {.id = ids::kViewDarkMode, .label = "Dark Mode", .run = dark_mode},
    {.id = ids::kViewTheme, .label = "Display Theme", .run = display_theme},
    {.id = ids::kViewAnimations,
     .label = "Animations",
     .params = kToggleParams,
     .run = toggle_animations},
    {.id = ids::kOptionsAutoComplete,
     .label = "Enable AutoComplete for cell values",
     .params = kToggleParams,
     .run = auto_complete},
    {.id = ids::kViewInterfaceScale,
     .label = "Interface Size",
     .params = "{percent: 75–200 | \"auto\"} (100 = auto; clamped)",
     .run = set_interface_scale},
    {.id = ids::kUiDialog, .label = "Open Dialog", .run = open_dialog_command},
    {.id = ids::kUiBackstage,
     .label = "File (Backstage view)",
     .params = "{page?: home|new|open|info|saveAs|print|export|options|account|close}",
     .run = backstage_command},
    {.id = ids::kUiPrintSettings,
     .label = "Print Settings",
     .params = "{printer?: discovered name, copies?: 1..999, duplex?: "
               "printerDefault|off|longEdge|shortEdge|null, grayscale?: bool, refresh?: bool} → "
               "{printer,copies,duplex,grayscale,printers,ready,busy,discovering,status,detail}; "
               "{} inspects without submitting",
     .run = print_settings},
    {.id = ids::kUiPrintSubmit,
     .label = "Submit Print Job",
     .params = "existing file.print sheet/pagination params → {printing,bytes,pending}; submits "
               "without opening a dialog",
     .run = print_submit},
    {.id = ids::kAppLanguageSet,
     .label = "Interface Language",
     .run = set_language,
     .params_text = language_params},
    {.id = ids::kAppLanguageEnglish, .label = "Interface Language: English", .run = set_english},
    {.id = ids::kAppLanguageJapanese, .label = "Interface Language: Japanese", .run = japanese},
    {.id = ids::kUiNotice, .run = notice_command, .listed = false},
    {.id = ids::kUiNoticeDismiss, .run = dismiss_notice, .listed = false},
    {.id = ids::kUiMessageDismiss, .run = dismiss_message, .listed = false},
    {.id = ids::kHelpCheckForUpdates, .run = check_for_updates_now, .listed = false},
};

// Every row has an id of its own and a handler; a listed row has a label.
constexpr bool rows_are_sound(std::span<const UiCommandRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id.empty() || rows[i].run == nullptr) return false;
        if (rows[i].listed && rows[i].label.empty()) return false;
        // Looks only at earlier rows, so each pair is compared once and no row is compared with
        // itself.
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].id == rows[i].id) return false;
    }
    return true;
}
// A repeated id stops the build here; otherwise the lookup below would return the first match and
// the later row would never run.
static_assert(rows_are_sound(kUiCommandRows),
              "a UI command row repeats an id or lacks its handler");

}  // namespace

// The span covers a constant table with static storage, so it and pointers to its rows stay valid
// for the whole run.
std::span<const UiCommandRow> ui_command_rows() {
    return kUiCommandRows;
}

// Compares ids exactly, case included, and finds unlisted rows too. Ids are unique, so the first
// match is the only one.
const UiCommandRow* find_ui_command_row(std::string_view id) {
    for (const UiCommandRow& row : kUiCommandRows)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace calvix::ui
