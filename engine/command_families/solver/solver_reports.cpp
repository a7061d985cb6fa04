// engine/command_families/solver/solver_reports.cpp — the Answer and Limits reports and
// the "data.solverReport" command.
#include "engine/command_families/solver/solver_reports.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/general_format.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_families/solver/solve.h"
#include "engine/command_families/solver/solver_params.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Produces solver reports as lists of positioned cell values and inserts them as new sheets.
// solver_report_command rebuilds the model from its parameters or from the stored one, compiles
// it, and gathers final and original variable values into a ReportContext. build_solver_reports
// then refuses what cannot be reported, picks sheet names and fills the entries, all before a
// transaction opens; insert_report_sheets writes them inside the commit. Variable values travel as
// vectors indexed like model.variables. NaN stands for a value that is not a number until
// report_number turns it into an error value.
constexpr std::string_view kReportCommand = command_ids::kDataSolverReport;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string address(CellRef c) {
    return "$" + column_letters(c.col) + "$" + std::to_string(c.row + 1);
}

// NaN and infinities appear in the sheet as a value error. The comparison with 0.0 also matches
// negative zero, which is replaced by plain zero so that no sign can show.
Value report_number(double x) {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Value);
    return Value::number(x == 0.0 ? 0.0 : x);
}

Value report_text(std::string_view t) {
    return Value::text_from_str(t);
}

std::string_view method_name(SolverMethod m) {
    return m == SolverMethod::Simplex ? "Simplex LP"
           : m == SolverMethod::Grg   ? "GRG Nonlinear"
                                      : "Evolutionary";
}

// The label of a cell: the nearest text to its left and the nearest above.
std::string cell_label_name(const model::Sheet& sheet, CellRef c) {
    std::string left, above;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping: a cell in
    // column C looks at B, then A, and one in column A looks at nothing. The upward search works
    // the same way.
    for (std::uint32_t col = c.col; col-- > 0;)
        if (auto t = cell_label_text(sheet, c.row, col)) {
            left = std::move(*t);
            break;
        }
    for (std::uint32_t row = c.row; row-- > 0;)
        if (auto t = cell_label_text(sheet, row, c.col)) {
            above = std::move(*t);
            break;
        }
    if (left.empty()) return above;
    if (above.empty()) return left;
    return left + " " + above;
}

// Writes through a reference, so the vector given must outlive it. Rows here are the numbers a
// reader sees in the sheet; put turns them into 0-based rows, while columns are already 0-based.
struct Layout {
    std::vector<ReportEntry>& entries;
    // 1-based sheet rows, column letters by index (A = 0).
    void put(std::uint32_t row, std::uint32_t col, Value v, bool bold = false) {
        entries.push_back({std::move(v), row - 1, col, bold});
    }
    void header(ReportKind kind, std::string_view sheet_name) {
        put(1, 0,
            report_text(kind == ReportKind::Answer ? "Tessary Answer Report"
                                                   : "Tessary Limits Report"),
            true);
        put(2, 0, report_text("Worksheet: " + std::string(sheet_name)));
    }
    // Tables start in column B, leaving column A to the captions. Returns the row after one blank
    // row, where the next caption can go: a table at row 8 with one data row uses 8 and 9, leaves
    // 10 empty and returns 11.
    std::uint32_t table(std::uint32_t first, std::initializer_list<std::string_view> headers,
                        const std::vector<std::vector<Value>>& rows) {
        std::uint32_t col = 1;
        for (const std::string_view h : headers) put(first, col++, report_text(h), true);
        std::uint32_t row = first + 1;
        for (const auto& data : rows) {
            col = 1;
            for (const Value& v : data) put(row, col++, v);
            ++row;
        }
        return row + 1;
    }
};

std::string objective_caption(const SolverGoal& goal) {
    switch (goal.kind) {
        case SolverGoalKind::Max:
            return "Objective Cell (Max)";
        case SolverGoalKind::Min:
            return "Objective Cell (Min)";
        case SolverGoalKind::Target:
            break;
    }
    return "Objective Cell (Value Of " + solver_number_text(goal.target) + ")";
}

// Recalculates with the original and with the final values instead of reading results from the
// sheet, so the report fits the given values even when the sheet holds others.
std::vector<ReportEntry> answer_report(const Document& document, const ReportContext& ctx) {
    const SolverModel& m = ctx.model;
    const model::Sheet& sheet = document.workbook().sheet(m.objective_sheet);
    std::vector<ReportEntry> entries;
    Layout out{entries};
    const double original_objective =
        evaluate_cells_with(m, document, ctx.original, {m.objective}).front();
    // Reads for the final values go into one evaluation with a flat result: the objective at 0,
    // then for each constraint its left cells followed by its right cells, if it has any. The
    // constraint loop further down walks the same order, so the two must change together.
    std::vector<CellRef> reads = {m.objective};
    for (const SolverConstraint& c : m.constraints) {
        reads.insert(reads.end(), c.lhs.begin(), c.lhs.end());
        if (c.rhs.kind == ConstraintRhs::Kind::Cells)
            reads.insert(reads.end(), c.rhs.cells.begin(), c.rhs.cells.end());
    }
    const std::vector<double> got = evaluate_cells_with(m, document, ctx.final_values, reads);

    out.header(ReportKind::Answer, sheet.name);
    out.put(4, 0, report_text("Result: " + ctx.message));
    out.put(5, 0, report_text("Engine: " + std::string(method_name(m.method))));
    out.put(7, 0, report_text(objective_caption(m.goal)), true);
    std::uint32_t row = out.table(
        8, {"Cell", "Name", "Original Value", "Final Value"},
        {{report_text(address(m.objective)), report_text(cell_label_name(sheet, m.objective)),
          report_number(original_objective), report_number(got[0])}});
    out.put(row, 0, report_text("Variable Cells"), true);
    std::vector<std::vector<Value>> vars;
    for (std::size_t i = 0; i < m.variables.size(); ++i) {
        const CellRef v = m.variables[i];
        // Compiling sets the integer flag for binary variables too, so binary is looked up in the
        // constraints and takes precedence.
        bool binary = false;
        for (const SolverConstraint& c : m.constraints)
            if (c.relation == ConstraintRelation::Bin &&
                std::find(c.lhs.begin(), c.lhs.end(), v) != c.lhs.end())
                binary = true;
        const bool integer = i < ctx.problem.integer.size() && ctx.problem.integer[i] == 1;
        vars.push_back({report_text(address(v)), report_text(cell_label_name(sheet, v)),
                        report_number(i < ctx.original.size() ? ctx.original[i] : kNaN),
                        report_number(i < ctx.final_values.size() ? ctx.final_values[i] : kNaN),
                        report_text(binary    ? "Binary"
                                    : integer ? "Integer"
                                              : "Contin")});
    }
    row = out.table(row + 1, {"Cell", "Name", "Original Value", "Final Value", "Integer"}, vars);
    out.put(row, 0, report_text("Constraints"), true);
    std::vector<std::vector<Value>> cons;
    // Cursor into `got`, starting behind the objective. If the first constraint is B5:B6 <= D5:D6,
    // lhs_at is 1, rhs_at is 3 and the next constraint begins at 5. With a number on the right
    // nothing was read for it, and the next would begin at 3.
    std::size_t at = 1;
    for (const SolverConstraint& c : m.constraints) {
        const std::size_t lhs_at = at;
        at += c.lhs.size();
        const std::size_t rhs_at = at;
        if (c.rhs.kind == ConstraintRhs::Kind::Cells) at += c.rhs.cells.size();
        for (std::size_t k = 0; k < c.lhs.size(); ++k) {
            const CellRef cell = c.lhs[k];
            const double value = got[lhs_at + k];
            std::vector<Value> r = {report_text(address(cell)),
                                    report_text(cell_label_name(sheet, cell)),
                                    report_number(value)};
            if (c.relation == ConstraintRelation::Int || c.relation == ConstraintRelation::Bin) {
                r.push_back(
                    report_text(address(cell) +
                                (c.relation == ConstraintRelation::Int ? "=Integer" : "=Binary")));
                r.push_back(report_text("Binding"));
                r.push_back(report_number(0));
                cons.push_back(std::move(r));
                continue;
            }
            double v = c.rhs.number;
            std::string right = format_general(c.rhs.number);
            if (c.rhs.kind == ConstraintRhs::Kind::Cells) {
                const std::size_t j = c.rhs.cells.size() > k ? k : 0;
                v = got[rhs_at + j];
                right = address(c.rhs.cells[j]);
            }
            const std::string_view sign = c.relation == ConstraintRelation::Le   ? "<="
                                          : c.relation == ConstraintRelation::Ge ? ">="
                                                                                 : "=";
            const double gap = std::abs(value - v);
            // The tolerance grows with the right side: for 100 it is 101 * 1e-6, about 0.0001, so
            // a gap of 0.00005 is binding with slack 0 and one of 0.01 is not. The + 1 keeps it
            // above zero when the right side is 0. Except for equalities, a NaN gap ends as Not
            // Binding.
            const bool binding =
                c.relation == ConstraintRelation::Eq || gap <= (std::abs(v) + 1) * 1e-6;
            r.push_back(report_text(address(cell) + std::string(sign) + right));
            r.push_back(report_text(binding ? "Binding" : "Not Binding"));
            r.push_back(report_number(binding ? 0.0 : gap));
            cons.push_back(std::move(r));
        }
    }
    out.table(row + 1, {"Cell", "Name", "Cell Value", "Formula", "Status", "Slack"}, cons);
    return entries;
}

// Finds how far each variable can move alone: the others are pinned at their final values, and the
// problem is solved once for the smallest and once for the largest value of that variable. The
// real objective is then evaluated at each limit found.
std::vector<ReportEntry> limits_report(const Document& document, const ReportContext& ctx) {
    const SolverModel& m = ctx.model;
    const model::Sheet& sheet = document.workbook().sheet(m.objective_sheet);
    const std::size_t n = m.variables.size();
    SolverEvaluator ev{WhatIfContext(document), std::nullopt, m.variables, ctx.problem.rows,
                       m.objective_sheet,       m.objective,  0,           1};
    // Switches the evaluator back to the objective cell and allows one evaluation beyond those
    // used. Both settings stay changed afterwards, so the loop below sets them again before each
    // solve. A failed evaluation becomes NaN.
    const auto objective_of = [&](const std::vector<double>& x) {
        ev.objective_variable.reset();
        ev.max_evaluations = ev.evaluations + 1;
        const auto e = evaluate_objective(ev, x);
        return e ? e->objective : kNaN;
    };
    const double objective = objective_of(ctx.final_values);
    // Splits the evaluation limit over two solves per variable, but gives none fewer than n + 3.
    // With 20000 and 2 variables each solve gets 5000; with 100 variables the share of 100 is
    // raised to 103, so the total can exceed the limit. The inner max avoids dividing by zero when
    // there are no variables.
    const std::uint64_t per_solve =
        std::max<std::uint64_t>(ctx.max_evaluations / std::max<std::uint64_t>(2 * n, 1), n + 3);

    std::vector<std::vector<Value>> rows;
    for (std::size_t i = 0; i < n; ++i) {
        SolverProblem p = ctx.problem;
        p.integer.assign(n, 0);
        for (std::size_t j = 0; j < n; ++j)
            if (j != i) {
                const double x = j < ctx.final_values.size() ? ctx.final_values[j] : kNaN;
                // Equal lower and upper bounds pin a variable while leaving it in the problem, so
                // indexes and vector sizes stay the same.
                p.lower[j] = x;
                p.upper[j] = x;
            }
        const CellRef v = m.variables[i];
        std::vector<Value> row = {
            report_text(address(v)), report_text(cell_label_name(sheet, v)),
            report_number(i < ctx.final_values.size() ? ctx.final_values[i] : kNaN)};
        for (const SolverGoalKind goal : {SolverGoalKind::Min, SolverGoalKind::Max}) {
            SolverModel sub = m;
            sub.goal = SolverGoal{goal, 0.0};
            // Makes variable i itself the quantity to minimize or maximize. The count starts over
            // so that an earlier solve cannot use up this one's share.
            ev.objective_variable = i;
            ev.evaluations = 0;
            ev.max_evaluations = per_solve;
            const SolveResult r = solve(ev, sub, ctx.final_values, p, 0.0);
            // Each branch adds exactly two values, limit and objective result, so the lower and
            // upper pairs stay under their headers. The N/A error covers a model judged not linear
            // and any outcome other than found or unbounded.
            if (!r.not_linear && r.outcome.kind == MethodOutcome::Kind::Found) {
                row.push_back(report_number(r.outcome.values[i]));
                row.push_back(report_number(objective_of(r.outcome.values)));
            } else if (!r.not_linear && r.outcome.kind == MethodOutcome::Kind::Unbounded) {
                row.push_back(report_text("Unbounded"));
                row.push_back(Value::empty());
            } else {
                row.push_back(Value::error(ErrorKind::NA));
                row.push_back(Value::empty());
            }
        }
        rows.push_back(std::move(row));
    }
    std::vector<ReportEntry> entries;
    Layout out{entries};
    out.header(ReportKind::Limits, sheet.name);
    out.table(4, {"Objective Cell", "Name", "Value"},
              {{report_text(address(m.objective)), report_text(cell_label_name(sheet, m.objective)),
                report_number(objective)}});
    out.table(7,
              {"Variable Cell", "Name", "Value", "Lower Limit", "Objective Result", "Upper Limit",
               "Objective Result"},
              rows);
    return entries;
}

// The first `count` characters of a UTF-8 text.
std::string first_chars(std::string_view t, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < t.size(); ++i) next_code_point(t, pos);
    return std::string(t.substr(0, pos));
}

// A blank cell counts as 0 and a true boolean as 1; text and errors become NaN, even text that
// looks like a number.
double read_number(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return 0.0;
        case ValueKind::Number:
            return v.as_number();
        case ValueKind::Bool:
            return v.as_bool() ? 1.0 : 0.0;
        default:
            return kNaN;
    }
}

}  // namespace

// A missing list and an empty one are different results: none when `reports` is absent, an empty
// vector for []. Repeats are dropped in favour of the first, so ["limits", "Answer", "limits"]
// gives Limits, Answer. One unknown item fails the whole list.
calvix::Expected<std::optional<std::vector<ReportKind>>, CommandError> parse_report_kinds(
    const Json& params, std::string_view command) {
    if (!params.is_object()) return std::nullopt;
    const auto it = params.find("reports");
    if (it == params.end()) return std::nullopt;
    if (!it->is_array())
        return std::unexpected(
            CommandError::invalid(command, "`reports` must be an array of answer and limits"));
    std::vector<ReportKind> kinds;
    for (const Json& item : *it) {
        std::optional<ReportKind> kind;
        if (item.is_string()) {
            const std::string w = ascii_lowercase(trim_white_space(item.get<std::string>()));
            if (w == "answer") kind = ReportKind::Answer;
            if (w == "limits") kind = ReportKind::Limits;
        }
        if (!kind)
            return std::unexpected(CommandError::invalid_fmt(
                command, "unknown report " + item.dump() + " (answer or limits)"));
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
    }
    return kinds;
}

// Returns none when number n is taken, leaving the caller to try the next one. Planned reports
// count as taken as well, because they are not in the workbook yet.
std::optional<std::string> free_report_sheet_name(const Document& document,
                                                  const std::vector<SolverReport>& planned,
                                                  ReportKind kind, std::uint32_t n) {
    std::string name = std::string(kind == ReportKind::Answer ? "Answer" : "Limits") + " Report " +
                       std::to_string(n);
    if (document.workbook().sheet_index(name)) return std::nullopt;
    for (const SolverReport& r : planned)
        if (r.name == name) return std::nullopt;
    return name;
}

// Calculates the `reads` cells as if the variables held `values`. Results line up with `reads`
// index by index. When `values` is shorter than the variable list, the variables left over get no
// substitute.
std::vector<double> evaluate_cells_with(const SolverModel& model, const Document& document,
                                        const std::vector<double>& values,
                                        const std::vector<CellRef>& reads) {
    WhatIfContext whatif(document);
    std::vector<WhatIfInput> inputs;
    for (std::size_t i = 0; i < std::min(values.size(), model.variables.size()); ++i)
        inputs.push_back({{model.objective_sheet, model.variables[i].row, model.variables[i].col},
                          whatif_number(values[i])});
    std::vector<WhatIfCell> cells;
    for (const CellRef c : reads) cells.push_back({model.objective_sheet, c.row, c.col});
    std::vector<double> out;
    for (const Value& v : whatif.evaluate(inputs, cells)) out.push_back(read_number(v));
    return out;
}

// Replaces just the variables named in the object, so a partial map is fine. `defaults` needs one
// entry per variable, as the index found in model.variables is used on it directly. Numbers given
// as text are refused.
calvix::Expected<std::vector<double>, CommandError> report_values_param(
    const Json& params, std::string_view name, std::vector<double> defaults,
    const SolverModel& model) {
    if (!params.is_object()) return defaults;
    const auto it = params.find(name);
    if (it == params.end()) return defaults;
    const auto fail = [](std::string message) {
        return std::unexpected(CommandError::invalid_fmt(kReportCommand, std::move(message)));
    };
    if (!it->is_object()) return fail("`" + std::string(name) + "` must map cells to numbers");
    for (const auto& [key, value] : it->items()) {  // nlohmann keeps keys sorted
        std::string bare;
        // "$B$2" and "B2" name the same cell. If both are given, the later key in sorted order
        // wins, which is "B2", as '$' sorts before letters.
        for (const char ch : key)
            if (ch != '$') bare += ch;
        const auto cell = parse_cell_ref(bare);
        if (!cell) return fail("not a cell: `" + key + "`");
        const auto at = std::find(model.variables.begin(), model.variables.end(), *cell);
        if (at == model.variables.end()) return fail("`" + key + "` is not a variable cell");
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            return fail("`" + std::string(name) + "." + key + "` must be a number");
        defaults[static_cast<std::size_t>(at - model.variables.begin())] = value.get<double>();
    }
    return defaults;
}

// Numbers, errors and blank text give none, so the label search steps over a row of figures until
// it meets real text. The text comes back untrimmed.
std::optional<std::string> cell_label_text(const model::Sheet& sheet, std::uint32_t row,
                                           std::uint32_t col) {
    const Value v = sheet.value_at(row, col);
    if (v.kind() != ValueKind::Text || trim_white_space(v.as_text()).empty()) return std::nullopt;
    return std::string(v.as_text());
}

// Runs the refusals and the naming before any recalculation, so a refused request does no solving
// and yields no partial result. The reports come back in the order of `kinds`.
calvix::Expected<std::vector<SolverReport>, CommandError> build_solver_reports(
    const Document& document, std::span<const ReportKind> kinds, const ReportContext& context) {
    if (document.workbook().protected_structure)
        return std::unexpected(
            CommandError::protection("The workbook is protected and cannot be changed."));
    for (const ReportKind kind : kinds) {
        if (kind != ReportKind::Limits) continue;
        for (const std::uint8_t f : context.problem.integer)
            if (f == 1)
                return std::unexpected(CommandError::message(
                    "The Limits report doesn't apply to models with integer or binary "
                    "constraints."));
        if (context.model.method == SolverMethod::Evolutionary)
            return std::unexpected(CommandError::message(
                "The Limits report is available for Simplex LP and GRG Nonlinear."));
    }
    std::vector<SolverReport> reports;
    for (const ReportKind kind : kinds) {
        std::optional<std::string> name;
        for (std::uint32_t n = 1; n <= 10'000 && !name; ++n)
            name = free_report_sheet_name(document, reports, kind, n);
        if (!name) return std::unexpected(CommandError::message("Too many report sheets."));
        // Each name is stored before the next is searched for, so two reports in one call cannot
        // claim the same name.
        reports.push_back({std::move(*name), {}});
    }
    for (std::size_t i = 0; i < kinds.size(); ++i)
        reports[i].entries = kinds[i] == ReportKind::Answer ? answer_report(document, context)
                                                            : limits_report(document, context);
    return reports;
}

calvix::Expected<std::vector<std::string>, CommandError> insert_report_sheets(
    Transaction& tx, const std::vector<SolverReport>& reports, std::size_t index) {
    std::vector<std::string> names;
    if (reports.empty()) return names;
    // Bold is style 0 with one change, interned once and shared by the report sheets.
    model::Style bold_style = tx.workbook.styles->get(0);
    bold_style.font.bold = true;
    const std::uint32_t bold = tx.workbook.styles.write().intern(std::move(bold_style));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        model::Sheet sheet(reports[i].name);
        for (const ReportEntry& e : reports[i].entries) {
            model::Cell cell;
            cell.value = e.value;
            cell.style = e.bold ? bold : 0;
            if (auto w = sheet.set_cell(e.row, e.col, std::move(cell)); !w)
                return std::unexpected(CommandError::message(w.error()));
        }
        auto& cols = sheet.cols.write();
        cols[0].size = 14.0f;
        cols[1].size = 110.0f;
        cols[2].size = 140.0f;
        for (std::uint32_t c = 3; c <= 7; ++c) cols[c].size = 120.0f;
        // Adding i keeps the reports in order: with index 2, two reports go to 2 and 3.
        auto placed = insert_sheet(tx, index + i, model::SheetPtr::make(std::move(sheet)));
        if (!placed) return std::unexpected(placed.error());
        names.push_back(reports[i].name);
    }
    return names;
}

CommandResult solver_report_command(Engine& engine, const Json& params) {
    auto kinds = parse_report_kinds(params, kReportCommand);
    if (!kinds) return std::unexpected(kinds.error());
    if (!*kinds)
        return std::unexpected(
            CommandError::invalid(kReportCommand, "missing `reports` (answer, limits)"));
    if ((*kinds)->empty())
        return std::unexpected(
            CommandError::invalid(kReportCommand, "`reports` is empty (answer, limits)"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    Json model_params;
    const auto given = params.find("model");
    if (given != params.end() && given->is_object()) {
        model_params = *given;
    } else if (given != params.end() && !given->is_null()) {
        return std::unexpected(
            CommandError::invalid(kReportCommand, "`model` must be data.solver params"));
    } else {
        // With `model` absent or null, the active sheet's stored model is the base and the
        // top-level parameters override it key by key. A `model` object is used alone, with no
        // merging.
        model_params =
            load_solver_model((*doc)->workbook(), (*doc)->active_sheet()).value_or(Json::object());
        for (const auto& [key, value] : params.items()) model_params[key] = value;
    }
    auto parsed = solver_model_from_params(engine, model_params);
    if (!parsed) return std::unexpected(parsed.error());
    const SolverModel model = std::move(*parsed);
    const SolverProblem problem = compile_solver_problem(model);
    const model::Sheet& sheet = (*doc)->workbook().sheet(model.objective_sheet);
    std::vector<double> current;
    for (const CellRef c : model.variables)
        current.push_back(read_number(sheet.value_at(c.row, c.col)));
    auto values = report_values_param(params, "values", current, model);
    if (!values) return std::unexpected(values.error());
    // Without `original` the two sets are equal, so the report shows no change. With it, variables
    // it doesn't name take the sheet's current values, not those in `values`. The copy has to be
    // made before `values` is moved into the context.
    std::vector<double> original = *values;
    if (params.contains("original")) {
        auto o = report_values_param(params, "original", current, model);
        if (!o) return std::unexpected(o.error());
        original = std::move(*o);
    }
    // A missing, non-numeric or non-finite setting, or one below 1, leaves 20000; larger requests
    // stop at 200000 and fractions are cut, so 150.9 gives 150. Comparing before the cast keeps
    // huge doubles out of the integer conversion.
    std::uint64_t limit = 20'000;
    if (const auto it = model_params.find("maxEvaluations");
        it != model_params.end() && it->is_number()) {
        const double x = it->get<double>();
        if (std::isfinite(x) && x >= 1)
            limit = x >= 200'000 ? 200'000 : static_cast<std::uint64_t>(x);
    }
    std::string message;
    if (const auto it = params.find("message"); it != params.end() && it->is_string())
        message = first_chars(it->get_ref<const std::string&>(), 500);
    const ReportContext context{
        model, problem, std::move(original), std::move(*values), std::move(message), limit};
    auto reports = build_solver_reports(**doc, **kinds, context);
    if (!reports) return std::unexpected(reports.error());
    std::vector<std::string> names;
    // The names leave the lambda through a captured variable, because its own result is only an
    // empty JSON value.
    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto inserted = insert_report_sheets(tx, *reports, model.objective_sheet);
        if (!inserted) return std::unexpected(inserted.error());
        names = std::move(*inserted);
        return Json();
    });
    if (!committed) return std::unexpected(committed.error());
    Json out = Json::object();
    out["sheets"] = names;
    return out;
}

}  // namespace calvix::engine
