// ui/dialogs/analysis/solver_setup.h — SolverSetup: the Solver Parameters
// dialog's state, typed: the objective and its goal, the target value, the
// variable cells, the constraint lines, the non-negativity default, the
// method and the constraint editor's three boxes.
//
// Agents read and set it as the values "objective", "goal", "value",
// "variables", "constraints", "nonNegative", "method", "newLhs", "newOp" and
// "newRhs". A field holds its key's value only while that value has the
// field's type (a text, a goal or method the dialog offers, a list of texts,
// a boolean): a value of another kind is refused by the field, which shows
// it as the body always did (a number's JSON text, no goal picked), while
// the values keep it to travel to "data.solver" as it stands, for the
// command to judge. The other values (a saved model's options) are no field
// and travel the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

enum class SolverGoal : std::uint8_t { Max, Min, Value };
enum class SolverMethod : std::uint8_t { Grg, Simplex, Evolutionary };

class SolverSetup final : public TypedDialogState {
  public:
    enum class Key : std::uint8_t {
        Objective,
        Goal,
        Value,
        Variables,
        Constraints,
        NonNegative,
        Method,
        NewLhs,
        NewOp,
        NewRhs,
    };

    // Takes every key of `values` that is a field's.
    explicit SolverSetup(const Json& values);

    std::string objective;
    // None while the values hold a goal no button offers.
    std::optional<SolverGoal> goal;
    std::string value;
    std::string variables;
    // Each line as a text; a line that is no text shows as its JSON text.
    std::vector<std::string> constraints;
    bool non_negative = true;
    // None while the values hold a method the box does not offer; the box
    // then shows GRG Nonlinear with no row picked.
    std::optional<SolverMethod> method;
    std::string new_lhs;
    std::string new_op;
    std::string new_rhs;

    // The body changed the field of `key`: it holds the key's value now.
    void hold(Key key) noexcept;
    // Whether the field of `key` holds the key's value.
    bool holds(Key key) const noexcept;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    // Which fields hold their key's value; none before a value is taken.
    KeyFlags<10> held_{{"objective", "goal", "value", "variables", "constraints", "nonNegative",
                        "method", "newLhs", "newOp", "newRhs"},
                       false};
};

// The method's key in the values ("grg", "simplex", "evolutionary"); the
// empty text for none.
std::string_view solver_method_key(std::optional<SolverMethod> method) noexcept;

}  // namespace calvix::ui::dialogs
