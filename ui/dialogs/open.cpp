// ui/dialogs/open.cpp — the name dispatch of dialog openings: the shared
// values, the catalogue's names, the task-pane names and the dialogs this
// version draws; every other catalogue name says it is not available yet.
#include "ui/dialogs/open.h"

#include <algorithm>

#include "engine/commands/run_command.h"
#include "model/sheet.h"
#include "ui/app/app.h"
#include "ui/app/command_result_view.h"
#include "ui/app/names.h"
#include "ui/dialogs/analysis/goal_seek.h"
#include "ui/dialogs/analysis/solver_dialog.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/analysis/toolpak.h"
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
#include "ui/dialogs/spelling/spelling_dialog.h"
#include "ui/dialogs/window.h"
#include "ui/dialogs/zoom.h"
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
    if (auto form = open_form(shared, name, params)) return form;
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
    if (name == "solver") return solver_dialog_record(app);
    if (name == "solverResults") return solver_results_record(app, std::move(params));
    if (name == "insertPicture") return insert_picture_record(app, params);
    if (name == "recommendedCharts") return insert_chart_record(app, params);
    if (name == "selectData") return select_data_record(app, params);
    if (name == "analysisToolPak") return toolpak_dialog_record(shared.selection_text, params);
    if (name == "manageRules")
        return Dialog::make(name, "Conditional Formatting Rules Manager", Json::object());
    if (name == "saveChanges" || name == "openPassword")
        return Dialog::make(name, name == "saveChanges" ? "Tessary" : "Password",
                            std::move(params));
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
        return open_dialog(a, name, std::move(params));
    };
    app.panels.dialog_window = [](App& a, toolkit::Context& context) { dialog_window(a, context); };
}

}  // namespace calvix::ui::dialogs
