// engine/command_kit/command_records.cpp — the rows the program's registry is
// built from: the family tables in their fixed order, with the solver,
// forecast-sheet and analysis rows the registry adds itself; and the check
// they pass before they become records.
#include "engine/command_families/analysis/toolpak_command.h"
#include "engine/command_families/command_families.h"
#include "engine/command_families/forecast/forecast_sheet.h"
#include "engine/command_families/solver/solver_command.h"
#include "engine/command_families/solver/solver_reports.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {

namespace {

// Gathers the command rows of the program into one list and turns them into the records the
// registry is made of. The rows defined here are appended between the families that other
// functions supply, so the list's order is fixed by the sequence of calls in command_rows.
// build_command_records then checks the whole list before converting it, and command_registry
// passes the outcome to CommandRegistry::make, which refuses empty and repeated ids. The params
// strings are display text that nothing here parses, so a default or limit changed in a handler
// has to be changed in its row as well.
constexpr CommandRow kSolverRows[] = {
    {.id = "data.solver",
     .label = "Solver…",
     .menu = {"Data", "Analysis"},
     .params =
         "{objective: \"B10\" (formula cell), goal?: max|min|value (default max), value?: number "
         "(for goal value), variables: \"B2:B4,D1\" (≤200 constant cells, same sheet), "
         "constraints?: [\"B5 <= 10\", \"B2:B4 >= C2:C4\", \"B2 int\", \"B3 bin\", {lhs: \"B6\", "
         "op: \"=\", rhs: 3 | \"C6\"}], nonNegative?: bool (default true: variables without a "
         "lower bound get 0), method?: grg|simplex|evolutionary (default grg), populationSize?: "
         "100, mutationRate?: 0.075, randomSeed?: 0 (a fixed seed, so runs repeat), convergence?: "
         "0.0001, generationsWithoutImprovement?: 50, requireBounds?: bool (default true: every "
         "variable needs both bounds; false searches within ±100 of the start) (Evolutionary "
         "options), keep?: bool (default true; false restores the original values), saveModel?: "
         "bool (default true: hidden solver_* names), maxEvaluations?: 20000, integerOptimality?: "
         "percent (default 0), saved?: bool (solve the sheet's saved model; other params "
         "override), reports?: [answer|limits] (written on new sheets when a solution is found)} → "
         "{status: optimal|converged|cannotImprove|iterationLimit|infeasible|unbounded|notLinear, "
         "message, objective, values: {cell: value}, original: {cell: value}, model: the model as "
         "params, evaluations, changed, reports?: [sheet names]}. No `objective` → {model: the "
         "saved model} (the menu opens the dialog).",
     .run = solver_command},
    {.id = "data.solverReport",
     .label = "Solver Reports",
     .params = "{reports: [answer|limits], values?: {cell: number} (the solution; default the "
               "variable cells' current values), original?: {cell: number} (the values before "
               "solving; default `values`), message?: text (the result line), model?: data.solver "
               "params (default the sheet's saved model, with any data.solver params given here "
               "over it)} → {sheets: [names]}. Writes Answer and Limits reports on new sheets "
               "before the model's sheet; Limits needs Simplex LP or GRG Nonlinear and no integer "
               "constraints. data.solver's result can be passed as is.",
     .run = solver_report_command},
};

// Both rows have ids that start with "data.", yet they are not next to the rows of data_commands
// in the final list: their place comes from where command_rows appends this array. Ids must still
// be unique across all the families, since the registry compares whole ids.
constexpr CommandRow kForecastRows[] = {
    {.id = "data.forecastSheet",
     .label = "Forecast Sheet",
     .menu = {"Data", "Forecast"},
     .params = "{timeline?: \"A2:A25\", values?: \"B2:B25\" (default: the first two columns of "
               "`range`, the selection or the current region; a text first cell is the header), "
               "end?: timeline value or date text | periods?: n (default: a third of the history, "
               "at least 1; ≤10,000 and history × periods ≤ 500,000; history ≤ 10,000 rows), "
               "forecastStart?: a timeline value or date text on the history, before its last "
               "point (hindcast: the model is fit to the points before it, the forecast columns "
               "start there and run over the actuals; default and the last point: forecast after "
               "the history), confidenceInterval?: bool (default true), confidence?: 0.95 or 95, "
               "seasonality?: \"auto\" | 0 (none) | 2–8,760, fillMissing?: interpolate|zeros, "
               "aggregate?: average|count|counta|max|median|min|sum, statistics?: bool, chart?: "
               "line|column} → {sheet, table, chart, history, periods}. Inserts a sheet before the "
               "active one: timeline, values, Forecast (FORECAST.ETS), Lower/Upper Confidence "
               "Bound (FORECAST.ETS.CONFINT), optional FORECAST.ETS.STAT table, and a chart.",
     .run = forecast_sheet},
    {.id = "data.analysisToolPak",
     .label = "Data Analysis…",
     .menu = {"Data", "Analysis"},
     .params =
         "{tool: "
         "anovaSingle|correlation|covariance|descriptive|exponentialSmoothing|fTest|histogram|"
         "movingAverage|rankPercentile|regression|tTestPaired|tTestEqual|tTestUnequal (or the "
         "tool's label), output?: \"E1\" (top-left of the report; default a new sheet), newSheet?: "
         "name, outputTo?: range|newSheet (picks between the two), overwrite?: bool (else "
         "non-empty output cells are refused), labels?: bool (first row/column holds names), "
         "groupedBy?: columns|rows, …tool params} — range tools take `range`; descriptive: "
         "summary? (default true), confidence?: 95, kthLargest?, kthSmallest?; histogram: bins?: "
         "range (default evenly spaced), pareto?, cumulative?; regression: inputY, inputX, "
         "constantZero?, confidence?: 95, residuals?, standardizedResiduals?, normalProbability?; "
         "movingAverage: interval? (3), standardErrors?; exponentialSmoothing: damping? (0.3), "
         "standardErrors?; t-tests and fTest: range1, range2, alpha? (0.05), "
         "hypothesizedDifference? (0); anovaSingle: alpha?. Writes static values. No `tool` → "
         "{tools} (the menu opens the dialog).",
     .run = analysis_toolpak},
};

// Copies the rows onto the end of `out`, keeping their order; an empty family adds nothing.
// `family` must not view `out` itself, because the insertion may move the vector's storage while
// the source is being read. Duplicates are not looked for at this point.
void append_command_family(std::vector<CommandRow>& out, std::span<const CommandRow> family) {
    out.insert(out.end(), family.begin(), family.end());
}

}  // namespace

// The order built here is the order of the records, and so the order in which command_infos lists
// them. It does not decide which command a lookup finds, because ids are unique once the registry
// has been made.
std::vector<CommandRow> command_rows() {
    std::vector<CommandRow> out;
    // The names in the braces decay to function pointers, which must all have the same type for
    // the list to be deduced, so a new family needs the same signature as these. Each family()
    // result is used up within the append call, so even a temporary container would live long
    // enough for its rows to be copied.
    for (auto* family :
         {file_commands, edit_commands, format_commands, sheet_commands, insert_commands,
          data_commands, formulas_commands, review_commands, view_commands, inspect_commands,
          extra_commands, macro_commands, draw_commands, spelling_commands})
        append_command_family(out, family());
    // The solver array is passed directly, as an array converts to a span; its two rows follow the
    // spelling commands and come before the pivot commands.
    append_command_family(out, kSolverRows);
    for (auto* family : {pivot_commands, slicer_commands, whatif_commands})
        append_command_family(out, family());
    // Forecast and analysis rows follow the what-if commands, leaving the print commands last.
    append_command_family(out, kForecastRows);
    append_command_family(out, print_commands());
    return out;
}

// Nothing partial comes out of this: either every row becomes a record or the caller gets the text
// of the failed check. command_registry answers such a failure with an empty registry, so a single
// row that fails the check makes every command unknown.
calvix::Expected<std::vector<CommandDef>, std::string> build_command_records() {
    const std::vector<CommandRow> rows = command_rows();
    if (auto checked = check_rows(rows); !checked) return std::unexpected(checked.error());
    // The local `rows` vector is destroyed on return, while CommandDef keeps its id, label, params
    // and menu steps as string_views. The text behind them must therefore outlive the rows, as the
    // string literals in the arrays above do; text assembled at run time and owned by a local
    // would leave dangling views.
    return row_commands(rows);
}

}  // namespace calvix::engine
