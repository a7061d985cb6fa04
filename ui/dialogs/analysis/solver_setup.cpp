// ui/dialogs/analysis/solver_setup.cpp — the Solver Parameters dialog's
// typed state: taken from its values as they are set, written back to JSON
// only for an agent who looks and for "data.solver" on Solve.
#include "ui/dialogs/analysis/solver_setup.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace calvix::ui::dialogs {

namespace {

using SolverKey = SolverSetup::Key;

constexpr ChoiceNames<SolverGoal, 3> kGoals = {
    {{"max", SolverGoal::Max}, {"min", SolverGoal::Min}, {"value", SolverGoal::Value}}};

constexpr ChoiceNames<SolverMethod, 3> kMethods = {{{"grg", SolverMethod::Grg},
                                                    {"simplex", SolverMethod::Simplex},
                                                    {"evolutionary", SolverMethod::Evolutionary}}};

// The enum's order must match the order of names in held_, because the number serves as the index
// there: Goal is 1, and so is "goal".
std::size_t index_of(SolverKey key) {
    return static_cast<std::size_t>(key);
}

// The fields that are texts, each shown in a box as text_of gives it.
constexpr std::array<std::pair<SolverKey, std::string SolverSetup::*>, 6> kSolverTexts = {
    {{SolverKey::Objective, &SolverSetup::objective},
     {SolverKey::Value, &SolverSetup::value},
     {SolverKey::Variables, &SolverSetup::variables},
     {SolverKey::NewLhs, &SolverSetup::new_lhs},
     {SolverKey::NewOp, &SolverSetup::new_op},
     {SolverKey::NewRhs, &SolverSetup::new_rhs}}};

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
    const auto put = [&](SolverKey key, Json value) {
        // The key's test comes first, so an unheld field leaves whatever `shown` already has under
        // that name.
        if (holds(key)) shown[std::string(held_.name(index_of(key)))] = std::move(value);
    };
    for (const auto& [key, member] : kSolverTexts) put(key, this->*member);
    if (goal) put(SolverKey::Goal, choice_name(goal, kGoals));
    if (method) put(SolverKey::Method, solver_method_key(method));
    put(SolverKey::Constraints, constraints);
    put(SolverKey::NonNegative, non_negative);
}

void SolverSetup::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    const SolverKey field = static_cast<SolverKey>(*index);
    // Being a string is the test for the six text fields; the branches below replace it for the
    // other kinds.
    bool fits = v.is_string();
    for (const auto& [k, member] : kSolverTexts)
        if (k == field) this->*member = text_of(v);
    if (field == SolverKey::Goal) {
        goal = choice_named(v, kGoals);
        fits = goal.has_value();
    } else if (field == SolverKey::Method) {
        method = choice_named(v, kMethods);
        fits = method.has_value();
    } else if (field == SolverKey::NonNegative) {
        fits = v.is_boolean();
        // Anything but a JSON false gives true: the text "no" leaves non_negative true and the key
        // unheld.
        non_negative = !fits || v.get<bool>();
    } else if (field == SolverKey::Constraints) {
        constraints.clear();
        fits = v.is_array();
        if (fits)
            for (const Json& line : v) {
                // One line that is no text unholds the whole list, yet the loop goes on so that
                // the body can show each line: ["A1<=5", 7] gives "A1<=5" and "7", not held.
                fits = fits && line.is_string();
                constraints.push_back(text_of(line));
            }
    }
    held_.set(*index, fits);
}

}  // namespace calvix::ui::dialogs
