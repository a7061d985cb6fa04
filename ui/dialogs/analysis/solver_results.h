// ui/dialogs/analysis/solver_results.h — Solver Results: the solver's
// message, keeping the solution or restoring the original values, and the
// Answer and Limits reports, all carried out on OK.
#pragma once

#include <string_view>

#include "ui/app/dialog.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

inline constexpr std::string_view kSolverChangedText =
    "The workbook changed after Solver ran, so its change can't be undone from here. Use Undo "
    "to go back.";

// The record Solver Results opens with for a result of "data.solver". It
// notes which undo entry is the solver's: the dialog is not modal, and a
// plain undo after a later edit would take back that edit instead.
Dialog solver_results_record(const engine::Engine& engine, Json result);

// Whether the active document's newest undo entry is still the one noted
// when the dialog opened.
bool solver_change_is_newest(const engine::Engine& engine, const Dialog& dialog);

// The reports OK asks for: "answer" when "answerReport" holds true, then
// "limits" when "limitsReport" does (only JSON true counts).
std::vector<std::string> chosen_solver_reports(const Json& values);

void solver_results_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
