// ui/ribbon/menus/find_menu.cpp — the Home tab's Find & Select drop-down:
// the find, go-to and go-to-special dialogs, and direct selections of one
// kind of cell.
#include <array>

#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

void find_select_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 10> items = {{
        {"Find…", "dialog:find"},
        {"Replace…", "dialog:find", Json{{"replace", true}}},
        {"Go To…", "dialog:goTo"},
        {"Go To Special…", "dialog:goToSpecial"},
        {"-", ""},
        {"Formulas", "edit.goToSpecial", Json{{"kind", "formulas"}}},
        {"Notes", "edit.goToSpecial", Json{{"kind", "notes"}}},
        {"Conditional Formatting", "edit.goToSpecial", Json{{"kind", "conditionalFormats"}}},
        {"Constants", "edit.goToSpecial", Json{{"kind", "constants"}}},
        {"Data Validation", "edit.goToSpecial", Json{{"kind", "dataValidation"}}},
    }};
    menu_command_item(app, context, items);
}

}  // namespace calvix::ui
