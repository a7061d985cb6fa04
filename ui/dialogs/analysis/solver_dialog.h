// ui/dialogs/analysis/solver_dialog.h — the Solver Parameters dialog: the
// objective, its goal, the variable cells, the constraint list with its
// editor, the non-negativity default and the method; Solve runs
// "data.solver" through the dialog window. The body edits the typed state
// of solver_setup.h.
#pragma once

#include <string>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/analysis/solver_setup.h"

namespace calvix::ui {
class CommandEntry;
}

namespace calvix::ui::dialogs {

struct BodyFrame;
struct SharedValues;

// The record the dialog opens with: the defaults for the active cell, with
// a model saved on the active sheet laid over them.
Dialog solver_dialog_record(const SharedValues& shared);

// The typed state the dialog edits; a new one, taken from the values, at
// the dialog's first frame.
SolverSetup& solver_setup(Dialog& dialog);

// The constraint the editor's Add appends for its current boxes, or none
// when the cell reference is blank.
std::optional<std::string> constraint_to_add(const SolverSetup& setup);

// The description line under the method box.
std::string_view solver_method_description(std::string_view method) noexcept;

// After a successful Solve the dialog window opens Solver Results with the
// command's result in its place; nothing for any other dialog.
void solver_after_success(CommandEntry& commands, const Dialog& solved, const Json& result);

void solver_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
