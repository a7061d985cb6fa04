// ui/dialogs/dialog_rows.cpp — the dialog rows, in the catalogue's order
// (the dialogs that only a body's own flow opens last), and the lookups by
// name.
#include "ui/dialogs/dialog_rows.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/cmd/command_ids.h"
#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/dialogs/analysis/goal_seek.h"
#include "ui/dialogs/analysis/solver_dialog.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/analysis/toolpak.h"
#include "ui/dialogs/analysis/what_if_dialogs.h"
#include "ui/dialogs/app_dialogs/error_checking.h"
#include "ui/dialogs/app_dialogs/evaluate_formula.h"
#include "ui/dialogs/app_dialogs/info_dialogs.h"
#include "ui/dialogs/app_dialogs/save_prompts.h"
#include "ui/dialogs/app_dialogs/typed_path_dialog.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/charts/rules_manager.h"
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
#include "ui/dialogs/zoom.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

// The names that set the task pane instead of opening a dialog.
std::optional<Dialog> task_pane(const DialogsContext& host, std::string pane) {
    host.services.show_task_pane(std::move(pane));
    return std::nullopt;
}

std::optional<Dialog> show_comments(const DialogsContext& host, const SharedValues&, Json&) {
    host.services.show_task_pane(std::nullopt);
    host.commands.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", true}});
    return std::nullopt;
}

// Format Cells starts from the active cell's style.
std::optional<Dialog> format_cells_opening(engine::Engine& engine, const Json& params) {
    Json style;
    if (auto cell = engine::run_command_text(engine, engine::command_ids::kCellGet, Json::object()))
        style = cell->value("style", Json());
    return format_cells_dialog(params, std::move(style));
}

std::optional<Dialog> open_save_changes(const DialogsContext&, const SharedValues&, Json& params) {
    Dialog d = Dialog::make("saveChanges", "Save Changes?", Json::object());
    d.values =
        Json{{"title", params.value("title", Json())}, {"quit", params.value("quit", Json())}};
    return d;
}

std::optional<Dialog> open_save_copy(const DialogsContext&, const SharedValues&, Json& params) {
    Dialog d = Dialog::make("saveCopy", "Save a Copy", Json::object());
    d.values = Json{{"format", params.value("format", Json())}};
    d.select_all_pending = true;
    return d;
}

std::optional<Dialog> open_about(const DialogsContext&, const SharedValues&, Json& params) {
    Dialog d = Dialog::make("about", "Morvane Website", Json::object());
    const Json tab = params.value("tab", Json());
    d.tab = tab == "Models" || tab == "Contributors" ? tab.get<std::string>() : "About";
    return d;
}

constexpr DialogRow kRows[] = {
    {.name = "zoom",
     .id = DialogId::Zoom,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return open_zoom_dialog(host);
     },
     .body = zoom_dialog,
     .width = 220},
    {.name = "find",
     .open = [](const DialogsContext&, const SharedValues&, Json& params) -> std::optional<Dialog> {
         return find_dialog_record(params);
     },
     .body = find_dialog},
    {.name = "goTo",
     .id = DialogId::GoTo,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return go_to_dialog_record(host.engine);
     },
     .body = go_to_dialog},
    {.name = "sort",
     .id = DialogId::Sort,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return sort_record(host.engine);
     },
     .body = sort_dialog,
     .width = 460},
    {.name = "about", .open = open_about, .body = about_body, .width = 660},
    {.name = "start",
     .id = DialogId::Start,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("start", "Tessary", Json::object());
     }},
    {.name = "watch",
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return task_pane(host, "watch");
     }},
    {.name = "series", .id = DialogId::Series},
    {.name = "solver",
     .id = DialogId::Solver,
     .open = [](const DialogsContext&, const SharedValues& shared, Json&) -> std::optional<Dialog> {
         return solver_dialog_record(shared);
     },
     .body = solver_dialog,
     .width = 460},
    {.name = "agents",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("agents", "Agent Control", Json::object());
     },
     .body = agents_body,
     .width = 520},
    {.name = "macros",
     .open = [](const DialogsContext& host, const SharedValues&,
                Json& params) -> std::optional<Dialog> { return open_macros_dialog(host, params); },
     .body = macros_dialog_body,
     .width = 480},
    {.name = "comment"},
    {.name = "cfQuick", .id = DialogId::CfQuick},
    {.name = "journal",
     .id = DialogId::Journal,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("journal", "Action Journal", Json::object());
     },
     .width = 520},
    {.name = "openLink"},
    {.name = "goalSeek",
     .open = [](const DialogsContext& host, const SharedValues& shared,
                Json&) -> std::optional<Dialog> {
         return goal_seek_dialog_record(shared, host.engine.has_active_document());
     },
     .body = goal_seek_dialog},
    {.name = "subtotal", .id = DialogId::Subtotal},
    {.name = "spelling",
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return spelling_record(host.engine);
     },
     .body = spelling_dialog_body},
    {.name = "pickList",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("pickList", "Pick From List", Json::object());
     },
     .body = pick_list_body},
    {.name = "saveCopy", .id = DialogId::SaveCopy, .open = open_save_copy, .body = save_copy_body},
    {.name = "comments", .id = DialogId::Comments, .open = show_comments},
    {.name = "rowHeight"},
    {.name = "moveSheet"},
    {.name = "sparkline"},
    {.name = "pageSetup",
     .id = DialogId::PageSetup,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return page_setup_record(shared, params); },
     .body = page_setup_body,
     .width = 520},
    {.name = "dataTable",
     .id = DialogId::DataTable,
     .open = [](const DialogsContext&, const SharedValues& shared, Json&) -> std::optional<Dialog> {
         return data_table_record(shared);
     }},
    {.name = "scenarioAdd",
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return scenario_add_record(shared, params); }},
    {.name = "scenarioSummary",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return scenario_summary_record();
     }},
    {.name = "scenarioManager",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return scenario_manager_record();
     },
     .body = scenario_manager_body,
     .width = 480},
    {.name = "pasteName",
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return paste_name_record(host.engine);
     },
     .body = paste_name_body},
    {.name = "arrangeAll"},
    {.name = "insertLink"},
    {.name = "defineName", .id = DialogId::DefineName},
    {.name = "selectData",
     .open = [](const DialogsContext& host, const SharedValues&,
                Json& params) -> std::optional<Dialog> { return select_data_record(host, params); },
     .body = select_data_dialog},
    {.name = "statistics", .body = report_body},
    {.name = "chartTitle"},
    {.name = "insertCells"},
    {.name = "insertPaste"},
    {.name = "deleteCells"},
    {.name = "columnWidth"},
    {.name = "renameSheet"},
    {.name = "unhideSheet"},
    {.name = "tableResize"},
    {.name = "formatCells",
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return format_cells_opening(host.engine, params); },
     .body = format_cells_body,
     .width = 560},
    {.name = "goToSpecial"},
    {.name = "nameManager",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("nameManager", "Name Manager", Json::object());
     },
     .body = name_manager_body,
     .width = 520},
    {.name = "manageRules",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("manageRules", "Conditional Formatting Rules Manager", Json::object());
     },
     .body = rules_manager_dialog,
     .width = 520},
    {.name = "recordMacro",
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return open_record_macro_dialog(host, params); },
     .body = record_macro_body},
    {.name = "macroEditor", .id = DialogId::MacroEditor},
    {.name = "saveChanges",
     .id = DialogId::SaveChanges,
     .open = open_save_changes,
     .body = save_changes_body},
    {.name = "formatChart",
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return task_pane(host, "formatChart");
     }},
    {.name = "defaultWidth"},
    {.name = "protectSheet"},
    {.name = "openPassword",
     .id = DialogId::OpenPassword,
     .open = [](const DialogsContext&, const SharedValues&, Json& params) -> std::optional<Dialog> {
         return open_password_dialog(params);
     }},
    {.name = "pasteSpecial",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return paste_special_dialog();
     },
     .body = paste_special_body,
     .width = 480},
    {.name = "headerFooter"},
    {.name = "textToColumns", .id = DialogId::TextToColumns},
    {.name = "forecastSheet"},
    {.name = "solverResults",
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return solver_results_record(host.engine, std::move(params)); },
     .body = solver_results_dialog},
    {.name = "commandSearch", .id = DialogId::CommandSearch},
    {.name = "accessibility", .body = report_body},
    {.name = "errorChecking", .body = error_checking_body},
    {.name = "insertPicture",
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return insert_picture_record(host, params); },
     .body = insert_picture_dialog},
    {.name = "selectionPane",
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return task_pane(host, "selection");
     }},
    {.name = "unprotectSheet"},
    {.name = "advancedFilter",
     .id = DialogId::AdvancedFilter,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return advanced_filter_record(shared.selection_text, params); },
     .body = advanced_filter_dialog},
    {.name = "dataValidation",
     .id = DialogId::DataValidation,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return data_validation_record(host.engine);
     },
     .body = data_validation_dialog},
    {.name = "insertFunction",
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make("insertFunction", "Insert Function", Json::object());
     },
     .body = insert_function_body,
     .width = 520},
    {.name = "allowEditRanges",
     .id = DialogId::AllowEditRanges,
     .open = [](const DialogsContext& host, const SharedValues& shared,
                Json&) -> std::optional<Dialog> {
         return allow_edit_ranges_dialog(host.engine, shared, host.settings.language);
     }},
    {.name = "protectWorkbook"},
    {.name = "analysisToolPak",
     .id = DialogId::AnalysisToolPak,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return toolpak_dialog_record(shared.selection_text, params); },
     .body = analysis_toolpak_dialog,
     .width = 420},
    {.name = "outlineSettings"},
    {.name = "evaluateFormula", .body = evaluate_formula_body},
    {.name = "removeDuplicates", .id = DialogId::RemoveDuplicates},
    {.name = "unprotectWorkbook"},
    {.name = "recommendedCharts",
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return insert_chart_record(host, params); },
     .body = insert_chart_dialog,
     .width = 600},
    {.name = "pivotCalculatedField"},
    {.name = "filePath", .body = typed_path_body, .listed = false},
};

// Every row's name is an id's wire name, and an id a row writes is its
// name's.
constexpr bool rows_hold_their_ids() {
    for (const DialogRow& row : kRows) {
        const std::optional<DialogId> named = dialog_id_of(row.name);
        if (!named || (row.id && row.id != named)) return false;
    }
    return true;
}
static_assert(rows_hold_their_ids(), "a dialog row's name has no id, or the row holds another");

}  // namespace

std::span<const DialogRow> dialog_rows() noexcept {
    return kRows;
}

const DialogRow* find_dialog_row(std::string_view name) noexcept {
    const auto it = std::ranges::find(kRows, name, &DialogRow::name);
    return it == std::end(kRows) ? nullptr : &*it;
}

std::span<const std::string_view> catalogue_names() noexcept {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const DialogRow& row : kRows)
            if (row.listed) out.push_back(row.name);
        return out;
    }();
    return names;
}

DialogBody dialog_body(std::string_view name) noexcept {
    const DialogRow* row = find_dialog_row(name);
    return row ? row->body : nullptr;
}

float dialog_width(std::string_view name) noexcept {
    const DialogRow* row = find_dialog_row(name);
    return row ? row->width : kDialogWidth;
}

}  // namespace calvix::ui::dialogs
