// ui/dialogs/app_dialogs/evaluate_formula.h — the Evaluate Formula dialog:
// the formula of the active cell taken apart into the sub-expressions the
// engine reported, revealed one value at a time by Evaluate, innermost
// first, until the formula's result shows.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

struct EvaluationStep {
    std::string expression;  // without an equals sign
    std::string value;       // as a cell shows it
    friend bool operator==(const EvaluationStep&, const EvaluationStep&) = default;
};

struct Evaluation {
    std::string formula;  // with its equals sign
    std::vector<EvaluationStep> steps;
    std::string result;
    friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

// The answer of "formulas.evaluateFormula" read for showing; none when the
// command failed (no payload) or the answer holds no formula.
std::optional<Evaluation> read_evaluation(const nlohmann::json* payload);

void evaluate_formula_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
