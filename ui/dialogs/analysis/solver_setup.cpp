// ui/dialogs/analysis/solver_setup.cpp — the Solver Parameters dialog's
// typed state: taken from its values as they are set, written back to JSON
// only for an agent who looks and for "data.solver" on Solve.
#include "ui/dialogs/analysis/solver_setup.h"

#include <array>
#include <string_view>

namespace calvix::ui::dialogs {

namespace {

using SolverKey = SolverSetup::Key;

constexpr ChoiceNames<SolverGoal, 3> kGoals = {
    {{"max", SolverGoal::Max}, {"min", SolverGoal::Min}, {"value", SolverGoal::Value}}};

constexpr ChoiceNames<SolverMethod, 3> kMethods = {{{"grg", SolverMethod::Grg},
                                                    {"simplex", SolverMethod::Simplex},
                                                    {"evolutionary", SolverMethod::Evolutionary}}};

std::size_t index_of(SolverKey key) {
    return static_cast<std::size_t>(key);
}

// A value's text: a string as it stands, any other value as its JSON text.
std::string text_of(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::string_view solver_method_key(std::optional<SolverMethod> method) noexcept {
    return choice_name(method, kMethods);
}

SolverSetup::SolverSetup(const Json& values) {
    take_present(*this, held_, values);
}

void SolverSetup::hold(Key key) noexcept {
    held_.set(index_of(key));
}

bool SolverSetup::holds(Key key) const noexcept {
    return held_.test(index_of(key));
}

void SolverSetup::show(Json& shown) const {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (!held_.test(i)) continue;
        const std::string key(held_.name(i));
        switch (static_cast<SolverKey>(i)) {
            case SolverKey::Objective:
                shown[key] = objective;
                break;
            case SolverKey::Goal:
                if (goal) shown[key] = choice_name(goal, kGoals);
                break;
            case SolverKey::Value:
                shown[key] = value;
                break;
            case SolverKey::Variables:
                shown[key] = variables;
                break;
            case SolverKey::Constraints:
                shown[key] = constraints;
                break;
            case SolverKey::NonNegative:
                shown[key] = non_negative;
                break;
            case SolverKey::Method:
                if (method) shown[key] = solver_method_key(method);
                break;
            case SolverKey::NewLhs:
                shown[key] = new_lhs;
                break;
            case SolverKey::NewOp:
                shown[key] = new_op;
                break;
            case SolverKey::NewRhs:
                shown[key] = new_rhs;
                break;
        }
    }
}

void SolverSetup::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    const std::size_t i = *index;
    bool fits = v.is_string();
    switch (static_cast<SolverKey>(i)) {
        case SolverKey::Objective:
            objective = text_of(v);
            break;
        case SolverKey::Value:
            value = text_of(v);
            break;
        case SolverKey::Variables:
            variables = text_of(v);
            break;
        case SolverKey::NewLhs:
            new_lhs = text_of(v);
            break;
        case SolverKey::NewOp:
            new_op = text_of(v);
            break;
        case SolverKey::NewRhs:
            new_rhs = text_of(v);
            break;
        case SolverKey::Goal:
            goal = choice_named(v, kGoals);
            fits = goal.has_value();
            break;
        case SolverKey::Method:
            method = choice_named(v, kMethods);
            fits = method.has_value();
            break;
        case SolverKey::NonNegative:
            fits = v.is_boolean();
            non_negative = !fits || v.get<bool>();
            break;
        case SolverKey::Constraints:
            constraints.clear();
            fits = v.is_array();
            if (fits)
                for (const Json& line : v) {
                    fits = fits && line.is_string();
                    constraints.push_back(text_of(line));
                }
            break;
    }
    held_.set(i, fits);
}

}  // namespace calvix::ui::dialogs
