// ui/ribbon/menus/validation_menus.cpp — the Data tab's Data Validation
// drop-down.
#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

// Passes three rows to menu_command_item: one opens a dialog, one sends a command without
// arguments, and the last sends the validation command with "clear" set, which alone marks it as a
// removal.
void data_validation_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 3> items = {{
        dialog_item("Data Validation…", DialogId::DataValidation),
        {"Circle Invalid Data", engine::command_ids::kDataCircleInvalid},
        {"Clear Validation", engine::command_ids::kDataValidation, Json{{"clear", true}}},
    }};
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
