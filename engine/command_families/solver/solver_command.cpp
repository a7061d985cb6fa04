// engine/command_families/solver/solver_command.cpp — "data.solver": read the model, search
// on a private copy, then write the answer and the saved model in one commit.
#include "engine/command_families/solver/solver_command.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/solver/solve.h"
#include "engine/command_families/solver/solver_params.h"
#include "engine/command_families/solver/solver_reports.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/guards.h"
#include "engine/commit/transaction.h"
#include "engine/dialog_request.h"
#include "engine/document.h"
#include "engine/engine_access.h"

namespace calvix::engine {

namespace {

// Runs one solver request from raw parameters to a finished answer. Parameters, merged with the
// saved model when asked, are parsed into a model, and the current cell values become the start
// point. solve then searches through a SolverEvaluator, and classify turns its result into the
// status id and message. Cell values, the saved model and report sheets are all written inside one
// commit at the end, so an error returned before it leaves none of them behind.
struct Status {
    std::string_view id;
    std::string_view message;
};

// The order of the tests matters. A nonlinear model also carries the Infeasible kind, so its mark
// is read first, and an unconverged solution is reported as a limit whatever the method. The id
// iterationLimit covers two cases that only the message tells apart: a feasible solution was
// found, or none was.
Status classify(const SolveResult& r, SolverMethod method) {
    if (r.not_linear)
        return {"notLinear",
                "The model isn't linear in the variable cells, so Simplex LP can't solve it. Try "
                "GRG Nonlinear."};
    switch (r.outcome.kind) {
        case MethodOutcome::Kind::Found:
            if (!r.outcome.converged)
                return {"iterationLimit",
                        "Solver stopped at its evaluation limit; the best solution found "
                        "satisfies the constraints."};
            if (method == SolverMethod::Simplex)
                return {"optimal",
                        "Solver found an optimal solution. All constraints are satisfied."};
            if (method == SolverMethod::Grg)
                return {"converged",
                        "Solver converged to a locally optimal solution. All constraints are "
                        "satisfied."};
            // Reached only for the evolutionary method, since the other two have returned by now.
            if (r.stalled)
                return {"cannotImprove",
                        "Solver stopped when the best solution stopped improving. All "
                        "constraints are satisfied."};
            return {"converged",
                    "The population converged. The best solution found satisfies all "
                    "constraints."};
        case MethodOutcome::Kind::Infeasible:
            return {"infeasible",
                    "Solver could not find a solution that satisfies all constraints."};
        case MethodOutcome::Kind::Unbounded:
            return {"unbounded", "The objective can grow without limit: the problem is unbounded."};
        case MethodOutcome::Kind::EvaluationLimit:
            break;
    }
    return {"iterationLimit",
            "Solver stopped at its evaluation limit without finding a feasible solution."};
}

bool has_objective(const nlohmann::json& params) {
    for (const char* key : {"objective", "setObjective", "set"})
        if (param_str(params, key, TextForm::Trimmed)) return true;
    return false;
}

// Unusable values fall back to the default instead of failing: 0, -5 or a text give 20,000. Usable
// ones are cut to whole numbers and capped, so 1500.9 gives 1500 and 1e9 gives 200,000. The cap is
// tested before the cast, which keeps the conversion in range.
std::uint64_t max_evaluations_of(const nlohmann::json& params) {
    const auto it = params.find("maxEvaluations");
    if (it == params.end() || !it->is_number()) return 20'000;
    const double x = it->get<double>();
    if (!std::isfinite(x) || x < 1) return 20'000;
    return x >= 200'000 ? 200'000 : static_cast<std::uint64_t>(x);
}

// Takes a percentage and returns a fraction: 5 gives 0.05, 150 gives 1 and -3 gives 0.
double integer_optimality_of(const nlohmann::json& params) {
    const auto it = params.find("integerOptimality");
    if (it == params.end() || !it->is_number()) return 0.0;
    const double x = it->get<double>();
    if (!std::isfinite(x)) return 0.0;
    return std::clamp(x, 0.0, 100.0) / 100.0;
}

// Text, errors and empty cells start at 0, unlike in value_number, where text reads as NaN: the
// search needs a finite point to start from.
double start_value(const Value& v) {
    double x = 0.0;
    if (v.kind() == ValueKind::Number) x = v.as_number();
    if (v.kind() == ValueKind::Bool) x = v.as_bool() ? 1.0 : 0.0;
    return std::isfinite(x) ? x : 0.0;
}

// JSON has no NaN or infinity, so those become null. The comparison with 0.0 also matches negative
// zero, which is then returned as plain 0.
nlohmann::json number_or_null(double x) {
    return std::isfinite(x) ? nlohmann::json(x == 0.0 ? 0.0 : x) : nlohmann::json();
}

}  // namespace

// Reading and checking come first, then the search, then the reports, and the commit last. An
// unsuccessful search is still a normal result with its own status; errors are kept for requests
// that can't be carried out.
CommandResult solver_command(Engine& engine, const nlohmann::json& given) {
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t active_sheet = (*doc)->active_sheet();
    nlohmann::json params = given.is_object() ? given : nlohmann::json::object();
    if (given.is_object()) {
        if (*param_bool(given, "saved", false)) {
            auto saved = load_solver_model((*doc)->workbook(), active_sheet);
            if (!saved)
                return std::unexpected(
                    CommandError::message("This sheet has no saved Solver model."));
            // Given keys win over saved ones, and each replaces its whole value: a saved goal of
            // max with a given goal of min runs as min, and a given constraints list replaces the
            // saved list instead of adding to it.
            for (const auto& [key, value] : given.items()) (*saved)[key] = value;
            params = std::move(*saved);
        }
    }
    // Without an objective there is nothing to solve, so the dialog is requested and the sheet's
    // saved model, or null, is returned to fill it. This is a success, not an error.
    if (!has_objective(params)) {
        auto saved = load_solver_model((*doc)->workbook(), active_sheet);
        request_dialog(engine, RequestedDialog::Solver);
        nlohmann::json out = nlohmann::json::object();
        out["model"] = saved ? std::move(*saved) : nlohmann::json();
        return out;
    }
    auto parsed = solver_model_from_params(engine, params);
    if (!parsed) return std::unexpected(parsed.error());
    const SolverModel model = std::move(*parsed);
    const std::uint64_t max_evaluations = max_evaluations_of(params);
    const double integer_optimality = integer_optimality_of(params);
    const bool keep = *param_bool(params, "keep", true);
    const bool save_model = *param_bool(params, "saveModel", true);
    // Parsed before the search, so a bad report name fails at once and not after a long run.
    auto report_kinds = parse_report_kinds(params, command_ids::kDataSolver);
    if (!report_kinds) return std::unexpected(report_kinds.error());
    const SolverProblem problem = compile_solver_problem(model);

    // Parsing went through the engine, so the document is looked up again and not carried over
    // from before that call.
    doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(model.objective_sheet);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    std::vector<double> start;
    start.reserve(model.variables.size());
    // These values are read once, before anything is written. They serve as the start of the
    // search, as the original values in the answer and as the before values given to the reports.
    for (const CellRef c : model.variables)
        start.push_back(start_value(sheet->value_at(c.row, c.col)));

    // The fields are set by position and must follow the order of the struct's declaration. The
    // empty optional makes the objective cell the objective, and the 0 starts the evaluation
    // count.
    SolverEvaluator ev{WhatIfContext(**doc),
                       std::nullopt,
                       model.variables,
                       problem.rows,
                       model.objective_sheet,
                       model.objective,
                       0,
                       max_evaluations};
    if (model.method == SolverMethod::Evolutionary && model.evolutionary.require_bounds) {
        // A missing bound is held as an infinity, so a variable bounded on one side only is
        // refused too.
        for (std::size_t i = 0; i < problem.lower.size(); ++i)
            if (!std::isfinite(problem.lower[i]) || !std::isfinite(problem.upper[i]))
                return std::unexpected(CommandError::message(
                    "The Evolutionary method needs a lower and an upper bound on every variable "
                    "cell (constraints such as \"A1:A3 <= 10\"), or requireBounds: false."));
    }
    const SolveResult result = solve(ev, model, start, problem, integer_optimality);
    const Status status = classify(result, model.method);
    // Copied before objective_at runs below, because that call counts one more evaluation. A
    // search that used 20,000 is reported as 20,000, not 20,001.
    const std::uint64_t evaluations = ev.evaluations;
    const bool solved = !result.not_linear && result.outcome.kind == MethodOutcome::Kind::Found;
    const std::vector<double> solution = solved ? result.outcome.values : std::vector<double>();

    nlohmann::json out = nlohmann::json::object();
    out["status"] = status.id;
    out["message"] = status.message;
    out["objective"] = nlohmann::json();
    nlohmann::json values = nlohmann::json::object();
    if (solved) {
        // The outcome's own objective is in minimisation form, so a maximum of 50 is held there as
        // -50. Evaluating the solution again gives the cell's real value.
        if (const auto f = objective_at(ev, solution)) out["objective"] = number_or_null(*f);
        for (std::size_t i = 0; i < std::min(solution.size(), model.variables.size()); ++i)
            values[model.variables[i].to_a1()] = number_or_null(solution[i]);
    }
    out["values"] = std::move(values);
    // Filled whether or not a solution was found. A cell that held text shows the 0 the search
    // started from, not its text.
    nlohmann::json original = nlohmann::json::object();
    for (std::size_t i = 0; i < model.variables.size(); ++i)
        original[model.variables[i].to_a1()] = start[i];
    out["original"] = std::move(original);
    out["model"] = solver_model_to_json((*doc)->workbook(), model);
    out["evaluations"] = evaluations;
    const bool changed = solved && keep;
    out["changed"] = changed;

    std::vector<SolverReport> reports;
    // Built before the commit, while the document still holds its old values; a failure here
    // returns before any cell is changed.
    if (*report_kinds && solved) {
        const ReportContext context{
            model, problem, start, solution, std::string(status.message), max_evaluations};
        auto built = build_solver_reports(**doc, **report_kinds, context);
        if (!built) return std::unexpected(built.error());
        reports = std::move(*built);
    }
    std::vector<std::string> report_names;

    // With keep and saveModel both false and no reports there is no commit at all, and the caller
    // just receives the answer.
    if (changed || save_model || !reports.empty()) {
        auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
            if (changed) {
                auto s = tx.sheet_mut(model.objective_sheet);
                if (!s) return std::unexpected(CommandError::message("no such sheet"));
                // The reports go in front of the model's sheet: its cells are
                // recorded where the sheet will stand.
                const std::size_t at = model.objective_sheet + reports.size();
                // The values go to the sheet at its present index, but the record uses the later
                // one. With the model on sheet 2 and two reports, the cells are written on sheet 2
                // and recorded on sheet 4.
                for (std::size_t i = 0; i < std::min(solution.size(), model.variables.size());
                     ++i) {
                    const CellRef c = model.variables[i];
                    if (auto w = (*s)->set_value(c.row, c.col, whatif_number(solution[i])); !w)
                        return std::unexpected(CommandError::message(w.error()));
                    tx.record(at, c.row, c.col);
                }
            }
            // Must come before the reports are inserted: the model finds its sheet by index, and
            // new sheets in front would make that index point elsewhere.
            if (save_model) save_solver_model(tx.workbook, model);
            if (!reports.empty()) {
                // Compares the two workbooks while they still have the same sheets in the same
                // places, so it too has to run before the insertion.
                if (auto guard = check_array_parts((*doc)->workbook(), tx.workbook); !guard)
                    return std::unexpected(guard.error());
                auto inserted = insert_report_sheets(tx, reports, model.objective_sheet);
                if (!inserted) return std::unexpected(inserted.error());
                report_names = std::move(*inserted);
            }
            return nlohmann::json();
        });
        if (!committed) return std::unexpected(committed.error());
    }
    // The key is present only when reports were asked for and a solution was found. The names are
    // those returned by the insertion.
    if (*report_kinds && solved) out["reports"] = report_names;
    return out;
}

}  // namespace calvix::engine
