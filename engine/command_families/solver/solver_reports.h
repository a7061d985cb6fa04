// engine/command_families/solver/solver_reports.h — the solver's Answer and Limits
// reports: which to write, their contents laid out before anything is
// written, their names, and the sheets they go on in front of the model's
// sheet.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "engine/command_families/solver/solver_model.h"
#include "engine/command_families/solver/solver_problem.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Document;
class Engine;
struct Transaction;

enum class ReportKind : std::uint8_t { Answer, Limits };

struct ReportEntry {
    Value value;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool bold = false;
};

struct SolverReport {
    std::string name;
    std::vector<ReportEntry> entries;
};

struct ReportContext {
    const SolverModel& model;
    const SolverProblem& problem;
    std::vector<double> original;
    std::vector<double> final_values;
    std::string message;
    std::uint64_t max_evaluations = 20'000;
};

// The kinds in `reports` (order of first mention, no repeats); none when the
// parameters lack the key.
[[nodiscard]] calvix::Expected<std::optional<std::vector<ReportKind>>, CommandError>
parse_report_kinds(const nlohmann::json& params, std::string_view command);

// Every report laid out on a private copy; the document is not touched.
[[nodiscard]] calvix::Expected<std::vector<SolverReport>, CommandError> build_solver_reports(
    const Document& document, std::span<const ReportKind> kinds, const ReportContext& context);

// The reports as new sheets from position `index` on; their names in order.
[[nodiscard]] calvix::Expected<std::vector<std::string>, CommandError> insert_report_sheets(
    Transaction& tx, const std::vector<SolverReport>& reports, std::size_t index);

// "Answer Report n" or "Limits Report n" unless a sheet or a planned report
// has that name.
std::optional<std::string> free_report_sheet_name(const Document& document,
                                                  const std::vector<SolverReport>& planned,
                                                  ReportKind kind, std::uint32_t n);

// The cells `reads` of the model's sheet, as numbers, with the variable
// cells holding `values`; the document is not changed.
std::vector<double> evaluate_cells_with(const SolverModel& model, const Document& document,
                                        const std::vector<double>& values,
                                        const std::vector<CellRef>& reads);

// The "values" or "original" parameter over `defaults`.
[[nodiscard]] calvix::Expected<std::vector<double>, CommandError> report_values_param(
    const nlohmann::json& params, std::string_view name, std::vector<double> defaults,
    const SolverModel& model);

// The cell's text when it shows a text that is not blank.
std::optional<std::string> cell_label_text(const model::Sheet& sheet, std::uint32_t row,
                                           std::uint32_t col);

// The handler of "data.solverReport".
CommandResult solver_report_command(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
