// ui/app_state/workbook_protection.cpp — Protect Workbook's choice between the
// protect dialog, the unprotect dialog and lifting the protection.
#include "ui/app_state/workbook_protection.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"

namespace calvix::ui {

void toggle_workbook_protection(const engine::Engine& engine, CommandEntry& commands) {
    auto doc = engine::active_document(engine);
    const model::Workbook* wb = doc ? &(*doc)->workbook() : nullptr;
    // wb is null when no document is active, and that case must be caught here first: the branches
    // below read through wb without another test.
    if (!wb || !wb->protected_structure)
        commands.open_dialog(DialogId::ProtectWorkbook, nlohmann::json::object());
    else if (wb->structure_password)
        commands.open_dialog(DialogId::UnprotectWorkbook, nlohmann::json::object());
    else
        commands.dispatch(engine::command_ids::kReviewProtectWorkbook,
                          nlohmann::json{{"on", false}});
}

}  // namespace calvix::ui
