// ui/dialogs/analysis/solver_results.h — Solver Results: the solver's
// message, keeping the solution or restoring the original values, and the
// Answer and Limits reports, all carried out on OK: "edit.undo" for a
// restore, "data.solverReport" with the reports chosen.
#pragma once

#include <string_view>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/analysis/solver_results_state.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

inline constexpr std::string_view kSolverChangedText =
    "The workbook changed after Solver ran, so its change can't be undone from here. Use Undo "
    "to go back.";

// The record Solver Results opens with for a result of "data.solver": the
// result is its values, and its typed state notes which undo entry is the
// solver's: the dialog is not modal, and a plain undo after a later edit
// would take back that edit instead.
Dialog solver_results_record(const engine::Engine& engine, Json result);

// The dialog's typed state; one made from its values, with no undo mark,
// for a record made elsewhere.
SolverResultsState& solver_results_state(Dialog& dialog);

// Whether the active document's newest undo entry is still the one noted
// when the dialog opened; false for a dialog that noted none.
bool solver_change_is_newest(const engine::Engine& engine, const Dialog& dialog);

void solver_results_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
