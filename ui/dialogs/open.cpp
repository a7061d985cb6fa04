// ui/dialogs/open.cpp — the name dispatch of dialog openings: the shared
// values, the catalogue's names, the task-pane names and the dialogs this
// version draws; every other catalogue name says it is not available yet.
#include "ui/dialogs/open.h"

#include <algorithm>

#include "core/unicode.h"
#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app/command_result_view.h"
#include "ui/app/names.h"
#include "ui/dialogs/analysis/goal_seek.h"
#include "ui/dialogs/analysis/solver_dialog.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/analysis/toolpak.h"
#include "ui/dialogs/analysis/what_if_dialogs.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/charts/select_data.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/data/paste_special.h"
#include "ui/dialogs/find/find_dialog.h"
#include "ui/dialogs/find/go_to_dialog.h"
#include "ui/dialogs/format_cells/format_cells.h"
#include "ui/dialogs/insert_picture.h"
#include "ui/dialogs/macros/macros_dialog.h"
#include "ui/dialogs/macros/record_macro.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/page_layout/page_setup.h"
#include "ui/dialogs/spelling/spelling_dialog.h"
#include "ui/dialogs/window.h"
#include "ui/dialogs/zoom.h"
#include "ui/i18n/tr.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui::dialogs {

namespace {

constexpr std::string_view kCatalogue[]{
    "zoom",
    "find",
    "goTo",
    "sort",
    "about",
    "start",
    "watch",
    "series",
    "solver",
    "agents",
    "macros",
    "comment",
    "cfQuick",
    "journal",
    "openLink",
    "goalSeek",
    "subtotal",
    "spelling",
    "pickList",
    "saveCopy",
    "comments",
    "rowHeight",
    "moveSheet",
    "sparkline",
    "pageSetup",
    "dataTable",
    "scenarioAdd",
    "scenarioManager",
    "pasteName",
    "arrangeAll",
    "insertLink",
    "defineName",
    "selectData",
    "statistics",
    "chartTitle",
    "insertCells",
    "insertPaste",
    "deleteCells",
    "columnWidth",
    "renameSheet",
    "unhideSheet",
    "tableResize",
    "formatCells",
    "goToSpecial",
    "nameManager",
    "manageRules",
    "recordMacro",
    "macroEditor",
    "saveChanges",
    "formatChart",
    "defaultWidth",
    "protectSheet",
    "openPassword",
    "pasteSpecial",
    "headerFooter",
    "textToColumns",
    "forecastSheet",
    "solverResults",
    "commandSearch",
    "accessibility",
    "errorChecking",
    "insertPicture",
    "selectionPane",
    "unprotectSheet",
    "advancedFilter",
    "dataValidation",
    "insertFunction",
    "allowEditRanges",
    "protectWorkbook",
    "analysisToolPak",
    "outlineSettings",
    "evaluateFormula",
    "removeDuplicates",
    "unprotectWorkbook",
    "recommendedCharts",
    "pivotCalculatedField",
};

// One line per listed range: its title, ": " and its cells, marked when a
// password guards it; "No ranges yet." when the list is missing or empty.
// The list is part of the dialog's note, so it is written in the interface
// language when the dialog opens.
std::string edit_range_lines(const std::expected<Json, std::string>& listed,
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
Dialog allow_edit_ranges(engine::Engine& engine, const SharedValues& shared,
                         std::uint8_t language) {
    using Kind = DialogField::Kind;
    const auto listed = engine::run_command_text(engine, "review.allowEditRanges", Json::object());
    return Dialog::form_dialog(
        "allowEditRanges", "Allow Edit Ranges", "review.allowEditRanges",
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

// The file's name for the prompt: the last part of "path" (of "name"
// without a path); "This workbook" without either or for a part that is no
// valid text.
std::string protected_file_name(const Json& params) {
    std::string source;
    if (params.contains("path") && params["path"].is_string())
        source = params["path"].get<std::string>();
    else if (params.contains("name") && params["name"].is_string())
        source = params["name"].get<std::string>();
    const std::size_t slash = source.find_last_of("/\\");
    std::string last = slash == std::string::npos ? source : source.substr(slash + 1);
    if (last.empty() || !is_well_formed_utf8(last)) return "This workbook";
    return last;
}

// The password prompt of an encrypted file: its values are the opener's
// params (the path goes back to "file.open") with the password added.
Dialog open_password_dialog(const Json& params) {
    Json values = params;
    values["password"] = "";
    return Dialog::form_dialog(
        "openPassword", "Password", "file.open",
        {{DialogField::Kind::Note, {}, "'" + protected_file_name(params) + "' is protected."},
         {DialogField::Kind::Password, "password", "Password:"}},
        std::move(values));
}

bool in_catalogue(std::string_view name) {
    const auto names = catalogue_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::span<const std::string_view> catalogue_names() noexcept {
    return kCatalogue;
}

SharedValues shared_values(const App& app) {
    SharedValues shared;
    auto doc = app.engine->active_document();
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
        shared.sheet_name = shared.sheet->name;
    }
    return shared;
}

std::optional<Dialog> open_dialog(App& app, const std::string& name, Json params) {
    if (!params.is_object()) params = Json::object();
    if (!in_catalogue(name)) return std::nullopt;
    if (name == "watch" || name == "formatChart" || name == "selectionPane") {
        app.task_pane = name == "selectionPane" ? "selection" : name;
        return std::nullopt;
    }
    if (name == "comments") {
        app.task_pane.reset();
        app.dispatch("review.showComments", Json{{"on", true}});
        return std::nullopt;
    }
    if (name == "zoom") return open_zoom_dialog(app);
    const SharedValues shared = shared_values(app);
    if (auto form = open_form(shared, name, params)) {
        // A rule by formula starts picking the cells it formats.
        if (form->name == "cfQuick" && form->values.value("type", "") == "expression") {
            std::string ranges;
            if (auto doc = app.engine->active_document())
                for (const RangeRef& r : (*doc)->selection.ranges)
                    ranges += (ranges.empty() ? "" : ",") + r.to_a1();
            app.reference_pick =
                ReferencePick{"formula", 0, std::nullopt, {}, false, shared.sheet_name};
            // The cells the rule goes to, as the pick started: confirming
            // passes them beside the rule.
            form->payload = Json{{"sheet", shared.sheet_name}, {"range", ranges}};
        }
        return form;
    }
    if (name == "allowEditRanges")
        return allow_edit_ranges(*app.engine, shared, app.ui_state.language);
    if (name == "journal") return Dialog::make(name, "Action Journal", Json::object());
    if (name == "start") return Dialog::make(name, "Tessary", Json::object());
    if (name == "find") return find_dialog_record(params);
    if (name == "goTo") return go_to_dialog_record(*app.engine);
    if (name == "pasteSpecial") return paste_special_dialog();
    if (name == "dataValidation") return data_validation_record(*app.engine);
    if (name == "advancedFilter") return advanced_filter_record(shared.selection_text, params);
    if (name == "sort") return sort_record(*app.engine);
    if (name == "nameManager") return Dialog::make(name, "Name Manager", Json::object());
    if (name == "macros") return open_macros_dialog(app, params);
    if (name == "recordMacro") return open_record_macro_dialog(app, params);
    if (name == "insertFunction") return Dialog::make(name, "Insert Function", Json::object());
    if (name == "pasteName") return paste_name_record(*app.engine);
    if (name == "pickList") return Dialog::make(name, "Pick From List", Json::object());
    if (name == "spelling") return spelling_record(*app.engine);
    if (name == "formatCells") {
        Json style;
        if (auto cell = engine::run_command_text(*app.engine, "cell.get", Json::object()))
            style = cell->value("style", Json());
        return format_cells_dialog(params, std::move(style));
    }
    if (name == "goalSeek")
        return goal_seek_dialog_record(shared, app.engine->has_active_document());
    if (name == "dataTable") return data_table_record(shared);
    if (name == "scenarioManager") return scenario_manager_record();
    if (name == "scenarioAdd") return scenario_add_record(shared, params);
    if (name == "pageSetup") return page_setup_record(shared, params);
    if (name == "solver") return solver_dialog_record(app);
    if (name == "solverResults") return solver_results_record(app, std::move(params));
    if (name == "insertPicture") return insert_picture_record(app, params);
    if (name == "recommendedCharts") return insert_chart_record(app, params);
    if (name == "selectData") return select_data_record(app, params);
    if (name == "analysisToolPak") return toolpak_dialog_record(shared.selection_text, params);
    if (name == "manageRules")
        return Dialog::make(name, "Conditional Formatting Rules Manager", Json::object());
    if (name == "saveChanges") {
        Dialog d = Dialog::make(name, "Save Changes?", Json::object());
        d.values =
            Json{{"title", params.value("title", Json())}, {"quit", params.value("quit", Json())}};
        return d;
    }
    if (name == "saveCopy") {
        Dialog d = Dialog::make(name, "Save a Copy", Json::object());
        d.values = Json{{"format", params.value("format", Json())}};
        d.select_all_pending = true;
        return d;
    }
    if (name == "about") {
        Dialog d = Dialog::make(name, "Morvane Website", Json::object());
        const Json tab = params.value("tab", Json());
        d.tab = tab == "Models" || tab == "Contributors" ? tab.get<std::string>() : "About";
        return d;
    }
    if (name == "agents") return Dialog::make(name, "Agent Control", Json::object());
    if (name == "openPassword") return open_password_dialog(params);
    if (const auto kind = result_dialog(name)) {
        Dialog d = Dialog::make(name, std::string(kind->title), Json::object());
        // The command's error text is dropped: the view then shows null.
        if (auto result = engine::run_command_text(*app.engine, kind->command, Json::object()))
            d.payload = std::move(*result);
        return d;
    }
    app.message_box = MessageBox{
        "Tessary", "The dialog " + quote_name(name) + " is not available in this version yet."};
    return std::nullopt;
}

void install_dialogs(App& app) {
    install_macro_run(app);
    app.panels.open_dialog = [](App& a, const std::string& name, Json params) {
        std::optional<Dialog> opened = open_dialog(a, name, std::move(params));
        // A body opening this: its own dialog steps aside with its entries.
        BodyOpening::suspend_for_opening(a);
        return opened;
    };
    app.panels.dialog_window = [](App& a, toolkit::Context& context) { dialog_window(a, context); };
}

}  // namespace calvix::ui::dialogs
