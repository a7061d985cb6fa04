// ui/dialogs/bodies.cpp — which dialogs the dialog window draws with a body
// of their own instead of the generic form, one row per dialog.
#include <algorithm>
#include <utility>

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
#include "ui/dialogs/window.h"
#include "ui/dialogs/zoom.h"

namespace calvix::ui::dialogs {

namespace {

// Pairs a dialog's name with the function that draws it, and lets the caller look that function up
// at run time. The rows are built at compile time from string literals and function addresses, so
// the table needs no setup and the names it views stay valid for the whole run. A lookup walks the
// rows from the top and takes the first match, so a second row with the same name would never be
// reached. Two names may share one function, as "statistics" and "accessibility" do with
// report_body.
constexpr std::pair<std::string_view, DialogBody> kBodies[]{
    {"find", find_dialog},
    {"goTo", go_to_dialog},
    {"pasteSpecial", paste_special_body},
    {"formatCells", format_cells_body},
    {"goalSeek", goal_seek_dialog},
    {"scenarioManager", scenario_manager_body},
    {"pageSetup", page_setup_body},
    {"solver", solver_dialog},
    {"solverResults", solver_results_dialog},
    {"insertPicture", insert_picture_dialog},
    {"manageRules", rules_manager_dialog},
    {"recommendedCharts", insert_chart_dialog},
    {"selectData", select_data_dialog},
    {"analysisToolPak", analysis_toolpak_dialog},
    {"dataValidation", data_validation_dialog},
    {"advancedFilter", advanced_filter_dialog},
    {"sort", sort_dialog},
    {"nameManager", name_manager_body},
    {"insertFunction", insert_function_body},
    {"pasteName", paste_name_body},
    {"pickList", pick_list_body},
    {"spelling", spelling_dialog_body},
    {"zoom", zoom_dialog},
    {"macros", macros_dialog_body},
    {"recordMacro", record_macro_body},
    {"saveChanges", save_changes_body},
    {"saveCopy", save_copy_body},
    {"filePath", typed_path_body},
    {"about", about_body},
    {"agents", agents_body},
    {"statistics", report_body},
    {"accessibility", report_body},
    {"errorChecking", error_checking_body},
    {"evaluateFormula", evaluate_formula_body},
};

}  // namespace

// Compares the whole name, case included: "goTo" finds go_to_dialog, while "goto" or an empty name
// finds no row. The search is linear over a short fixed table, keeps no state and allocates
// nothing, so repeated calls are cheap.
DialogBody dialog_body(std::string_view name) noexcept {
    const auto it =
        std::ranges::find(kBodies, name, &std::pair<std::string_view, DialogBody>::first);
    // A null result is the normal answer for a dialog without a row here, so the caller has to
    // test it before calling through it.
    return it == std::end(kBodies) ? nullptr : it->second;
}

}  // namespace calvix::ui::dialogs
