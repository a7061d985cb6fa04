// engine/command_families/solver/solver_model.h — SolverModel: the objective, variable
// cells, constraints and method of one solve, and its storage in the hidden
// "solver_" defined names of the model's sheet.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "model/defined_name.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

enum class SolverGoalKind : std::uint8_t { Max, Min, Target };

struct SolverGoal {
    SolverGoalKind kind = SolverGoalKind::Max;
    double target = 0.0;  // Target only
    friend bool operator==(const SolverGoal&, const SolverGoal&) = default;
};

enum class SolverMethod : std::uint8_t { Simplex = 0, Grg = 1, Evolutionary = 2 };

enum class ConstraintRelation : std::uint8_t { Le = 0, Eq = 1, Ge = 2, Int = 3, Bin = 4 };

struct ConstraintRhs {
    enum class Kind : std::uint8_t { None, Number, Cells };
    Kind kind = Kind::None;
    double number = 0.0;
    std::vector<CellRef> cells;
    friend bool operator==(const ConstraintRhs&, const ConstraintRhs&) = default;
};

struct SolverConstraint {
    std::vector<CellRef> lhs;
    std::string lhs_text;
    ConstraintRelation relation = ConstraintRelation::Le;
    ConstraintRhs rhs;
    std::string rhs_text;
    friend bool operator==(const SolverConstraint&, const SolverConstraint&) = default;
};

struct EvolutionaryOptions {
    std::uint64_t population_size = 100;
    double mutation_rate = 0.075;
    std::uint64_t random_seed = 0;
    double convergence = 0.0001;
    std::uint64_t generations_without_improvement = 50;
    bool require_bounds = true;
    friend bool operator==(const EvolutionaryOptions&, const EvolutionaryOptions&) = default;
};

struct SolverModel {
    SolverGoal goal;
    std::size_t objective_sheet = 0;
    CellRef objective;
    std::vector<CellRef> variables;
    std::string variables_text;
    std::vector<SolverConstraint> constraints;
    bool non_negative = true;
    SolverMethod method = SolverMethod::Grg;
    EvolutionaryOptions evolutionary;
    friend bool operator==(const SolverModel&, const SolverModel&) = default;
};

// The shortest decimal text that reads back as `x`, never in exponent form.
std::string solver_number_text(double x);

// `text`'s references made sheet-qualified and absolute on `sheet_name`
// (Sheet1!$B$2:$B$4,Sheet1!$D$1); pieces that are no reference are left out.
std::string absolute_ref_list(std::string_view sheet_name, std::string_view text);

// Each comma-separated piece (empty ones kept) trimmed, everything up to its
// last '!' dropped, every '$' removed; the pieces joined again with ",".
std::string strip_reference_list(std::string text);

// The formula of the first name equal to `name` (ASCII case-insensitively)
// that is workbook-level or scoped to `sheet`, trimmed and without leading
// equals signs.
std::optional<std::string> find_name_text(const model::Workbook& workbook, std::size_t sheet,
                                          std::string_view name);

// "B5 <= 10", "B2:B4 int" and the like, one per constraint.
std::vector<std::string> constraint_text(const std::vector<SolverConstraint>& constraints);

// Removes every name scoped to `sheet` whose name begins with "solver_".
void remove_solver_names(std::vector<model::DefinedName>& names, std::size_t sheet);

// Replaces the sheet's stored model by `model`.
void save_solver_model(model::Workbook& workbook, const SolverModel& model);

// The stored model of `sheet` in "data.solver" parameter form; none when no
// objective is stored.
std::optional<nlohmann::json> load_solver_model(const model::Workbook& workbook, std::size_t sheet);

// `model` in "data.solver" parameter form.
nlohmann::json solver_model_to_json(const model::Workbook& workbook, const SolverModel& model);

}  // namespace calvix::engine
