// ui/ribbon/menus/what_if.cpp — the What-If Analysis menu's three entries.
#include "ui/ribbon/menus/what_if.h"

#include "ui/app_state/ribbon_context.h"

namespace calvix::ui {

// Keeps three dialog rows in one shared constant that what_if_menu passes on. The header's extern
// declaration gives this const array external linkage, so the include must stay.
const std::array<MenuItem, 3> WHAT_IF_ENTRIES = {{
    dialog_item("Goal Seek…", DialogId::GoalSeek),
    dialog_item("Scenario Manager…", DialogId::ScenarioManager),
    dialog_item("Data Table…", DialogId::DataTable),
}};

void what_if_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    menu_command_item(ribbon, context, WHAT_IF_ENTRIES);
}

}  // namespace calvix::ui
