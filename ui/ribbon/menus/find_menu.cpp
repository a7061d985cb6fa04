// ui/ribbon/menus/find_menu.cpp — the Home tab's Find & Select drop-down:
// the find, go-to and go-to-special dialogs, and direct selections of one
// kind of cell.
#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

void find_select_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 10> items = {{
        dialog_item("Find…", DialogId::Find),
        dialog_item("Replace…", DialogId::Find, Json{{"replace", true}}),
        dialog_item("Go To…", DialogId::GoTo),
        dialog_item("Go To Special…", DialogId::GoToSpecial),
        {"-", ""},
        {"Formulas", engine::command_ids::kEditGoToSpecial, Json{{"kind", "formulas"}}},
        {"Notes", engine::command_ids::kEditGoToSpecial, Json{{"kind", "notes"}}},
        {"Conditional Formatting", engine::command_ids::kEditGoToSpecial,
         Json{{"kind", "conditionalFormats"}}},
        {"Constants", engine::command_ids::kEditGoToSpecial, Json{{"kind", "constants"}}},
        {"Data Validation", engine::command_ids::kEditGoToSpecial,
         Json{{"kind", "dataValidation"}}},
    }};
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
