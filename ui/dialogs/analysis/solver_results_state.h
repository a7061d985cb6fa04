// ui/dialogs/analysis/solver_results_state.h — SolverResultsState: the
// Solver Results dialog's state, typed: keeping the solution or restoring
// the original values, the Answer and Limits reports chosen, what the
// dialog shows of the solver's result, and the mark of the solver's undo
// step.
//
// Agents read and set the choices as the values "restore", "answerReport"
// and "limitsReport". A choice holds its key's value only while that value
// is a boolean: any other value counts as false (only JSON true restores or
// chooses a report) and stays in the values as it came, shown and sent so
// until the dialog's own button or box changes the choice. The result's
// "message", "changed" and "values" stay in the values; the state keeps
// what the body draws of them, taken again when an agent sets one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

// What identifies the solver's undo step: the document, how many entries
// its undo list held, and the versions before and after the change (the
// newest entry keeps the first alive while it is there).
struct SolverUndoMark {
    std::uint64_t document = 0;
    std::size_t depth = 0;
    std::uintptr_t before = 0;
    std::uintptr_t after = 0;
    bool operator==(const SolverUndoMark&) const = default;
};

class SolverResultsState final : public TypedDialogState {
  public:
    enum class Key : std::uint8_t { Restore, AnswerReport, LimitsReport };

    // Takes the result and every choice `values` holds; `mark` is the
    // solver's undo step, none when the document had no undo entry.
    explicit SolverResultsState(const Json& values,
                                std::optional<SolverUndoMark> mark = std::nullopt);

    // Restore Original Values rather than Keep Solver Solution.
    bool restore = false;
    bool answer_report = false;
    bool limits_report = false;

    // The solver's message ("message"; empty for one that is no text).
    const std::string& message() const noexcept { return message_; }
    // Whether the solver changed the variable cells ("changed" true): only
    // then is there anything to restore.
    bool changed() const noexcept { return changed_; }
    // Whether the result holds solution values ("values", a non-empty
    // object): only then are reports offered.
    bool reports_offered() const noexcept { return reports_offered_; }
    const std::optional<SolverUndoMark>& undo_mark() const noexcept { return mark_; }

    // The reports OK asks for: "answer" when chosen, then "limits".
    std::vector<std::string> chosen_reports() const;

    // The body changed the choice of `key`: it holds the key's value now.
    void hold(Key key) noexcept;
    bool holds(Key key) const noexcept;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    std::string message_;
    bool changed_ = false;
    bool reports_offered_ = false;
    std::optional<SolverUndoMark> mark_;
    // Which choices hold their key's value; none before a boolean is taken.
    KeyFlags<3> held_{{"restore", "answerReport", "limitsReport"}, false};
};

}  // namespace calvix::ui::dialogs
