// ui/ribbon/formulas/formulas_tab.cpp — the Formulas tab's controls and its
// four columns of small buttons.
#include "ui/ribbon/formulas/formulas_tab.h"

#include <imgui.h>

#include <array>
#include <string>

#include "engine/cmd/command_ids.h"
#include "ui/app/app_access.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

struct Category {
    std::string_view label;
    std::string_view key;
    std::string_view command;
};

constexpr std::array<Category, 7> kCategories = {{
    {"Financial", "Financial", engine::command_ids::kFormulasFinancial},
    {"Logical", "Logical", engine::command_ids::kFormulasLogical},
    {"Text", "Text", engine::command_ids::kFormulasText},
    {"Date &\nTime", "DateTime", engine::command_ids::kFormulasDateTime},
    {"Lookup &\nReference", "Lookup", reserved_ids::kFormulasLookup},
    {"Math &\nTrig", "MathTrig", engine::command_ids::kFormulasMathTrig},
    {"More\nFunctions", "Statistical", engine::command_ids::kFormulasMoreFunctions},
}};

// A small button that runs one command with {} (or opens a dialog, for a
// "dialog:" id), badge optional.
void small_command(const TabFrame& tab, std::uint8_t icon, std::string_view label,
                   std::string_view tooltip, std::string_view command, bool badge) {
    const Response r = tab_small(tab, label, icon, label, tooltip, false);
    if (badge) tab.badge(command, r);
    if (!r.clicked) return;
    if (command.starts_with("dialog:"))
        tab.open(command.substr(7));
    else
        tab.send(command);
}

void function_library(const TabFrame& tab) {
    const Response insert =
        tab_large(tab, "Insert Function", 75, "Insert\nFunction", "Insert Function (⇧F3)", false);
    tab.badge("dialog:insertFunction", insert);
    if (insert.clicked) tab.open("insertFunction");
    const auto [sum, sum_arrow] =
        large_split_button(tab.context, icon_code(37), "AutoSum", "AutoSum");
    tab.note("AutoSum", sum);
    tab.note("AutoSum arrow", sum_arrow);
    tab.badge(engine::command_ids::kFormulasAutoSum, sum_arrow);
    if (sum.clicked) tab.send(engine::command_ids::kFormulasAutoSum);
    tab_menu(tab, "autosum_menu", sum_arrow);
    ImGui::SameLine();
    for (const Category& c : kCategories) {
        const Response r = tab_large(tab, c.command, 107, c.label, c.label, true);
        tab.badge(c.command, r);
        // The category's function list is the menu layer's.
        tab_menu(tab, std::string("function_category_menu:") + std::string(c.key), r,
                 tab.take_pending(c.command));
    }
}

void defined_names(const TabFrame& tab) {
    const Response manager =
        tab_large(tab, "Name Manager", 76, "Name\nManager", "Name Manager", false);
    tab.badge("dialog:nameManager", manager);
    if (manager.clicked) tab.open("nameManager");
    tab_column([&] {
        small_command(tab, 76, "Define Name", "Define Name", "dialog:defineName", true);
        const Response use =
            tab_small(tab, "Use in Formula", 75, "Use in Formula", "Use in Formula", true);
        static constexpr std::array<std::string_view, 1> kPaste = {"dialog:pasteName"};
        tab.group_badge(kPaste, use);
        tab_menu(tab, "use_in_formula_menu", use);
        small_command(tab, 59, "Create from Selection", "Create from Selection",
                      engine::command_ids::kFormulasCreateFromSelection, true);
    });
}

void auditing(const TabFrame& tab) {
    // The arrows themselves follow the commands' answers wherever they are
    // sent from; the tab only sends them.
    tab_column([&] {
        small_command(tab, 77, "Trace Precedents", "Trace Precedents",
                      engine::command_ids::kFormulasTracePrecedents, false);
        small_command(tab, 77, "Trace Dependents", "Trace Dependents",
                      engine::command_ids::kFormulasTraceDependents, false);
        small_command(tab, 49, "Remove Arrows", "Remove Arrows",
                      engine::command_ids::kFormulasRemoveArrows, false);
    });
    tab_column([&] {
        small_command(tab, 51, "Show Formulas", "Show Formulas",
                      engine::command_ids::kFormulasShowFormulas, true);
        const auto [check, check_arrow] =
            small_split_button(tab.context, icon_code(84), "Error Checking", "Error Checking");
        tab.note("Error Checking", check);
        tab.note("Error Checking arrow", check_arrow);
        tab.badge("dialog:errorChecking", check);
        if (check.clicked) tab.open("errorChecking");
        tab_menu(tab, "error_checking_menu", check_arrow);
        small_command(tab, 78, "Evaluate Formula", "Evaluate Formula", "dialog:evaluateFormula",
                      true);
    });
    const Response watch =
        tab_large(tab, "Watch Window", 102, "Watch\nWindow", "Watch Window", false);
    if (watch.clicked) task_pane_of(tab.app) = "watch";
}

void calculation(const TabFrame& tab) {
    const Response options = tab_large(tab, "Calculation Options", 78, "Calculation\nOptions",
                                       "Calculation Options", true);
    static constexpr std::array<std::string_view, 1> kOptions = {
        engine::command_ids::kFormulasCalculationOptions};
    tab.group_prefix_badges(kOptions, options);
    tab_menu(tab, "calculation_options_menu", options);
    tab_column([&] {
        small_command(tab, 78, "Calculate Now", "Calculate Now (F9)",
                      engine::command_ids::kFormulasCalculateNow, true);
        small_command(tab, 105, "Calculate Sheet", "Calculate Sheet (⇧F9)",
                      engine::command_ids::kFormulasCalculateSheet, true);
    });
}

}  // namespace

void formulas_tab(App& app, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(app, context, drawn);
    function_library(tab);
    tab_separator();
    defined_names(tab);
    tab_separator();
    auditing(tab);
    tab_separator();
    calculation(tab);
}

}  // namespace calvix::ui
