// ui/dialogs/analysis/solver_results_state.cpp — the Solver Results
// dialog's typed state: taken from its values as they are set, written back
// to JSON only for an agent who looks and for the commands OK sends.
#include "ui/dialogs/analysis/solver_results_state.h"

#include <array>
#include <nlohmann/json.hpp>

namespace calvix::ui::dialogs {

namespace {

using ResultsKey = SolverResultsState::Key;

std::size_t index_of(ResultsKey key) {
    return static_cast<std::size_t>(key);
}

// Each choice with the member that holds it, in the order of the keys.
constexpr std::array<bool SolverResultsState::*, 3> kChoices = {&SolverResultsState::restore,
                                                                &SolverResultsState::answer_report,
                                                                &SolverResultsState::limits_report};

}  // namespace

SolverResultsState::SolverResultsState(const Json& values, std::optional<SolverUndoMark> mark)
    : mark_(mark) {
    take_present(*this, held_, values);
    if (!values.is_object()) return;
    for (const char* key : {"message", "changed", "values"})
        if (auto it = values.find(key); it != values.end()) take(key, *it);
}

std::vector<std::string> SolverResultsState::chosen_reports() const {
    std::vector<std::string> reports;
    if (answer_report) reports.emplace_back("answer");
    if (limits_report) reports.emplace_back("limits");
    return reports;
}

void SolverResultsState::hold(Key key) noexcept {
    held_.set(index_of(key));
}

bool SolverResultsState::holds(Key key) const noexcept {
    return held_.test(index_of(key));
}

void SolverResultsState::show(Json& shown) const {
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        if (held_.test(i)) shown[std::string(held_.name(i))] = this->*kChoices[i];
}

void SolverResultsState::take(const std::string& key, const Json& value) {
    if (const std::optional<std::size_t> i = held_.index_of(key)) {
        this->*kChoices[*i] = value.is_boolean() && value.get<bool>();
        held_.set(*i, value.is_boolean());
    } else if (key == "message") {
        message_ = value.is_string() ? value.get<std::string>() : std::string();
    } else if (key == "changed") {
        changed_ = value.is_boolean() && value.get<bool>();
    } else if (key == "values") {
        reports_offered_ = value.is_object() && !value.empty();
    }
}

}  // namespace calvix::ui::dialogs
