// engine/command_families/solver/solver_params.h — reading a solver model from the
// parameters of "data.solver": references, constraints, goal, method and the
// evolutionary options, each failure with its fixed message.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "engine/command_families/solver/solver_model.h"
#include "engine/command_kit/command_error.h"
#include "engine/limits.h"

namespace calvix::engine {

class Engine;

// The model the parameters describe against the active document.
[[nodiscard]] calvix::Expected<SolverModel, CommandError> solver_model_from_params(
    const Engine& engine, const nlohmann::json& params);

// The cells of a comma-separated reference text, all on one sheet (the
// default one for pieces without a sheet part), row by row per range, at
// most `limit` of them; the count is checked from each range's size before
// any cell is listed.
[[nodiscard]] calvix::Expected<std::pair<std::size_t, std::vector<CellRef>>, CommandError>
resolve_solver_cells(const model::Workbook& workbook, std::string_view text,
                     std::size_t default_sheet, std::size_t limit);

[[nodiscard]] calvix::Expected<SolverConstraint, CommandError> parse_constraint(
    const model::Workbook& workbook, std::size_t objective_sheet, const nlohmann::json& value);

// A constraint's relation word ("<=", "ge", "int", "≤" …), trimmed and
// ASCII lower-cased; none for any other text, the empty one included.
std::optional<ConstraintRelation> parse_constraint_relation(std::string_view text);

// What "data.solver" answers when its variable cells cannot be read: the
// count message for the parser's "too many" refusal, the reference message
// for every other error.
CommandError variable_cells_error(CommandError error);

EvolutionaryOptions parse_evolutionary_options(const nlohmann::json& params);

// A JSON number, or a string that trimmed reads as a finite number.
std::optional<double> number_or_numeric_text(const nlohmann::json& value);

}  // namespace calvix::engine
