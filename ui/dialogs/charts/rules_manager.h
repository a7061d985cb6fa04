// ui/dialogs/charts/rules_manager.h — the Conditional Formatting Rules
// Manager: the active sheet's rules in the order the sheet keeps them, each
// moved up or down or deleted at once by "home.manageRules".
#pragma once

#include <string>

#include "ui/app_state/window_state.h"

namespace calvix::ui {
struct DialogsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

struct BodyFrame;

// One row's label: "1. CellIs  applies to A1:A10,C1:C10" for the element of
// the listing at `index` (from 0).
std::string rule_row_label(std::size_t index, const Json& element);

// The listing of the active sheet's rules, asked of the command's own
// handler only when the sheet's rules changed: the listing and the edits
// share one recordable, undoable command id, and a listing drawn every
// frame must never reach the journal, the recorder or the undo history.
const Json& rules_listing(const DialogsContext& host, toolkit::Context& context);

void rules_manager_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
