// ui/ribbon/menus/validation_menus.cpp — the Data tab's Data Validation
// drop-down.
#include <array>

#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

void data_validation_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 3> items = {{
        {"Data Validation…", "dialog:dataValidation"},
        {"Circle Invalid Data", "data.circleInvalid"},
        {"Clear Validation", "data.validation", Json{{"clear", true}}},
    }};
    menu_command_item(app, context, items);
}

}  // namespace calvix::ui
