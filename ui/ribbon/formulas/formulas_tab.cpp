// ui/ribbon/formulas/formulas_tab.cpp — the Formulas tab: its buttons drawn
// from the interface rows, and its split buttons and drop-downs.
#include "ui/ribbon/formulas/formulas_tab.h"

#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Draws the Formulas tab in immediate mode: formulas_tab makes one TabFrame and hands it to four
// group functions, whose call order is the order of the groups on the ribbon. Buttons described by
// the interface rows come from the tab_row helpers, and the buttons with drop-downs are drawn by
// hand in between. The Response of a drawn button then feeds its badge, the command, dialog or
// side pane behind a click, and the tab_menu call that ties a drop-down to it.
struct Category {
    std::string_view label;
    // Completes the menu id, so it is not display text: "More\nFunctions" opens
    // "function_category_menu:Statistical".
    std::string_view key;
    // Identifies the button, its badge and its pending request; the category loop never sends it
    // as a command.
    std::string_view command;
};

// Array order is button order. The lookup entry takes its id from reserved_ids, the other six from
// engine::command_ids.
constexpr std::array<Category, 7> kCategories = {{
    {"Financial", "Financial", engine::command_ids::kFormulasFinancial},
    {"Logical", "Logical", engine::command_ids::kFormulasLogical},
    {"Text", "Text", engine::command_ids::kFormulasText},
    {"Date &\nTime", "DateTime", engine::command_ids::kFormulasDateTime},
    {"Lookup &\nReference", "Lookup", reserved_ids::kFormulasLookup},
    {"Math &\nTrig", "MathTrig", engine::command_ids::kFormulasMathTrig},
    {"More\nFunctions", "Statistical", engine::command_ids::kFormulasMoreFunctions},
}};

void function_library(const TabFrame& tab) {
    tab_row_group(tab, "Formulas", "insert_function");
    // The split button yields two responses: a click on the face sends AutoSum, while the arrow
    // carries both the badge and the menu.
    const auto [sum, sum_arrow] =
        large_split_button(tab.context, Icon::Sum, "AutoSum",
                           {"AutoSum", command_shortcut(engine::command_ids::kFormulasAutoSum)});
    tab.note("AutoSum", sum);
    tab.note("AutoSum arrow", sum_arrow);
    tab.badge(engine::command_ids::kFormulasAutoSum, sum_arrow);
    if (sum.clicked) tab.send(engine::command_ids::kFormulasAutoSum);
    tab_menu(tab, "autosum_menu", sum_arrow);
    ImGui::SameLine();
    for (const Category& c : kCategories) {
        const Response r = tab_large(tab, c.command, Icon::Book, c.label, c.label, true);
        // tab_menu gets the button's response and also the result of take_pending, so a request
        // waiting under this command's id reaches the menu without a click.
        tab.badge(c.command, r);
        // The category's function list is the menu layer's.
        tab_menu(tab, std::string("function_category_menu:") + std::string(c.key), r,
                 tab.take_pending(c.command));
    }
}

void defined_names(const TabFrame& tab) {
    tab_row_group(tab, "Formulas", "name_manager");
    // Use in Formula's drop-down stands between the rows' buttons.
    tab_column([&] {
        tab_row_command(tab, engine::command_ids::kFormulasDefineName);
        const Response use = tab_small(tab, "Use in Formula", Icon::Function, "Use in Formula",
                                       "Use in Formula", true);
        // Static storage keeps the array alive after the call, so a span taken of it cannot
        // dangle.
        static constexpr std::array<std::string_view, 1> kPaste = {"dialog:pasteName"};
        tab.group_badge(kPaste, use);
        tab_menu(tab, "use_in_formula_menu", use);
        tab_row_command(tab, engine::command_ids::kFormulasCreateFromSelection);
    });
}

void auditing(const TabFrame& tab) {
    // The arrows themselves follow the commands' answers wherever they are
    // sent from; the tab only sends them.
    tab_row_group(tab, "Formulas", "trace_stack");
    // Error Checking's split button stands between the rows' buttons.
    tab_column([&] {
        tab_row_command(tab, engine::command_ids::kFormulasShowFormulas);
        // The face opens the Error Checking dialog directly and the arrow belongs to the menu, so
        // the two responses must not be swapped.
        const auto [check, check_arrow] =
            small_split_button(tab.context, Icon::Validation, "Error Checking", "Error Checking");
        tab.note("Error Checking", check);
        tab.note("Error Checking arrow", check_arrow);
        tab.badge("dialog:errorChecking", check);
        if (check.clicked) tab.open(DialogId::ErrorChecking);
        tab_menu(tab, "error_checking_menu", check_arrow);
        tab_row_command(tab, engine::command_ids::kFormulasEvaluateFormula);
    });
    // Watch Window opens the side pane, no command.
    if (tab_row_button(tab, engine::command_ids::kFormulasWatchWindow).clicked)
        tab.ribbon.services.show_task_pane("watch");
}

void calculation(const TabFrame& tab) {
    // Drawn before tab_row_group, which puts this button ahead of the calculate stack.
    const Response options = tab_large(tab, "Calculation Options", Icon::Calculator,
                                       "Calculation\nOptions", "Calculation Options", true);
    static constexpr std::array<std::string_view, 1> kOptions = {
        engine::command_ids::kFormulasCalculationOptions};
    tab.group_prefix_badges(kOptions, options);
    tab_menu(tab, "calculation_options_menu", options);
    tab_row_group(tab, "Formulas", "calculate_stack");
}

}  // namespace

void formulas_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    // All four groups share this frame object, and with it the same context and the same `drawn`
    // record.
    const TabFrame tab(ribbon, context, drawn);
    function_library(tab);
    tab_separator();
    defined_names(tab);
    tab_separator();
    auditing(tab);
    tab_separator();
    calculation(tab);
}

}  // namespace calvix::ui
