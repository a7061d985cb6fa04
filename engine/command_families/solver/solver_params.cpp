// engine/command_families/solver/solver_params.cpp — the parameters of "data.solver" read
// into a SolverModel.
#include "engine/command_families/solver/solver_params.h"

#include <cmath>

#include "core/cell_input.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/whatif/solver_cells.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Turns the JSON parameters of a solve into a checked SolverModel, stopping at the first error.
// solver_model_from_params settles the objective cell first, because its sheet is the default for
// the variable cells and constraints read after it and the one sheet they may lie on. References
// of all three kinds go through resolve_solver_cells, which expands text into single cells under a
// limit the caller gives. Variables come before constraints, since integer and binary constraints
// are checked against them. Unusable evolutionary numbers fall back to defaults, whereas bad
// references, unknown goals or methods and malformed constraints are errors.
constexpr std::string_view kCommand = command_ids::kDataSolver;

CommandError solver_params_invalid(std::string message) {
    return CommandError::invalid_fmt(kCommand, std::move(message));
}

// The first of `keys` present with a string value.
const Json* string_at(const Json& params, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (const Json* v = param_member(params, key); v && v->is_string()) return v;
    return nullptr;
}

std::optional<double> finite_number_text(std::string_view text) {
    const auto n = parse_number_text(trim_white_space(text), false);
    if (!n || !std::isfinite(n->number)) return std::nullopt;
    return n->number;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::optional<SolverGoalKind> goal_of(std::string_view word) {
    if (word == "max" || word == "maximum" || word == "maximize") return SolverGoalKind::Max;
    if (word == "min" || word == "minimum" || word == "minimize") return SolverGoalKind::Min;
    if (word == "value" || word == "valueof" || word == "value of") return SolverGoalKind::Target;
    return std::nullopt;
}

// Expects a lower-case word with spaces, underscores and hyphens already taken out, which is why
// "simplexlp" and "grgnonlinear" are listed joined up.
std::optional<SolverMethod> method_of(std::string_view word) {
    if (word == "lp" || word == "linear" || word == "simplex" || word == "simplexlp")
        return SolverMethod::Simplex;
    if (word == "grg" || word == "nonlinear" || word == "grgnonlinear") return SolverMethod::Grg;
    if (word == "evo" || word == "genetic" || word == "evolutionary")
        return SolverMethod::Evolutionary;
    return std::nullopt;
}

// An absent or non-numeric option takes the fallback, while a number outside lo..hi is pulled to
// the nearer end: with 10 to 1000, 5 becomes 10. number_or_numeric_text lets only finite values
// through, so the clamp never sees NaN.
double option(const Json& params, std::string_view key, double fallback, double lo, double hi) {
    const Json* it = param_member(params, key);
    if (!it) return fallback;
    const auto x = number_or_numeric_text(*it);
    if (!x) return fallback;
    return std::clamp(*x, lo, hi);
}

}  // namespace

// Booleans, null, arrays and objects give none instead of being converted to 0 or 1, and so do
// non-finite numbers.
std::optional<double> number_or_numeric_text(const Json& value) {
    if (value.is_number()) {
        const double x = value.get<double>();
        return std::isfinite(x) ? std::optional(x) : std::nullopt;
    }
    if (value.is_string()) return finite_number_text(value.get_ref<const std::string&>());
    return std::nullopt;
}

// Checks one piece at a time, so the first bad piece decides the error. Blank pieces are skipped:
// "B2:B4,,D1" gives four cells. Overlapping ranges are neither merged nor refused; a cell named
// twice is listed twice and counts twice toward the limit.
calvix::Expected<std::pair<std::size_t, std::vector<CellRef>>, CommandError> resolve_solver_cells(
    const model::Workbook& workbook, std::string_view text, std::size_t default_sheet,
    std::size_t limit) {
    std::optional<std::size_t> sheet;
    std::vector<CellRef> cells;
    std::uint64_t total = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        std::string_view piece = trim_white_space(rest.substr(0, comma));
        if (!piece.empty()) {
            std::size_t piece_sheet = default_sheet;
            // The last '!' splits sheet from range, because a quoted sheet name may itself hold
            // one.
            if (const std::size_t bang = piece.rfind('!'); bang != std::string_view::npos) {
                const std::string name = unquote_sheet_name(piece.substr(0, bang));
                const auto found = workbook.sheet_index(name);
                if (!found)
                    return std::unexpected(
                        solver_params_invalid("no sheet named `" + std::string(name) + "`"));
                piece_sheet = *found;
                piece = piece.substr(bang + 1);
            }
            // A piece without a sheet part means the default sheet, not the sheet of the piece
            // before it. With Sheet1 as default, "Sheet2!B2,B3" is refused, while
            // "Sheet2!B2,Sheet2!B3" passes.
            if (sheet && *sheet != piece_sheet)
                return std::unexpected(
                    solver_params_invalid("all cells of a reference must be on one sheet"));
            sheet = piece_sheet;
            piece = trim_white_space(piece);
            const auto range = parse_range_ref(piece);
            if (!range)
                return std::unexpected(
                    solver_params_invalid("not a reference: `" + std::string(piece) + "`"));
            // Both ends are inclusive, hence the + 1: B2:C4 is 3 rows by 2 columns, 6 cells.
            // Widening to 64 bits first keeps the product from wrapping at 32 bits.
            const std::uint64_t rows = std::uint64_t{range->end.row} - range->start.row + 1;
            const std::uint64_t cols = std::uint64_t{range->end.col} - range->start.col + 1;
            total += rows * cols;
            // variable_cells_error recognises this refusal by its opening words "too many", so the
            // two have to change together.
            if (total > limit)
                return std::unexpected(solver_params_invalid("too many cells (at most " +
                                                             std::to_string(limit) + ")"));
            for (std::uint32_t r = range->start.row; r <= range->end.row; ++r)
                for (std::uint32_t c = range->start.col; c <= range->end.col; ++c)
                    cells.push_back(CellRef{r, c});
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // `sheet` is set by the first readable sheet part or default, so it doubles as the sign that
    // there was a non-blank piece; empty text or bare commas end here.
    if (!sheet)
        return std::unexpected(
            solver_params_invalid("not a reference: `" + std::string(text) + "`"));
    return std::pair{*sheet, std::move(cells)};
}

std::optional<ConstraintRelation> parse_constraint_relation(std::string_view text) {
    const std::string w = ascii_lowercase(trim_white_space(text));
    if (w == "<=" || w == "=<" || w == "le" || w == "\u2264") return ConstraintRelation::Le;
    if (w == "=" || w == "==" || w == "eq") return ConstraintRelation::Eq;
    if (w == ">=" || w == "=>" || w == "ge" || w == "\u2265") return ConstraintRelation::Ge;
    if (w == "int" || w == "integer") return ConstraintRelation::Int;
    if (w == "bin" || w == "binary") return ConstraintRelation::Bin;
    return std::nullopt;
}

CommandError variable_cells_error(CommandError error) {
    if (error.kind() == CommandError::Kind::InvalidParams && error.detail().starts_with("too many"))
        return CommandError::message("Too many variable cells (at most " +
                                     std::to_string(kMaxVariableCells) + ").");
    return CommandError::message("The variable cells must be a reference like B2:B4.");
}

// Works in two stages: the string or object form is reduced to left text, relation and right side,
// then both forms share the same resolving and checks. Each side may hold up to 1000 cells. The
// left cells keep their order and duplicates, since right cells are paired with them by position.
calvix::Expected<SolverConstraint, CommandError> parse_constraint(const model::Workbook& workbook,
                                                                  std::size_t objective_sheet,
                                                                  const Json& value) {
    std::string lhs;
    ConstraintRelation relation = ConstraintRelation::Le;
    // The right side: text from the string form, or the JSON value of an object.
    std::optional<std::string> rhs_string;
    const Json* rhs_json = nullptr;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        bool split = false;
        // Operators holding '=' must be tried before the plain '=' further down: "B5<=10" split at
        // '=' would leave "B5<" as its left side. The order of this list decides which operator is
        // used, not the position in the text.
        static constexpr std::pair<std::string_view, ConstraintRelation> kOps[] = {
            {"<=", ConstraintRelation::Le},     {">=", ConstraintRelation::Ge},
            {"=<", ConstraintRelation::Le},     {"=>", ConstraintRelation::Ge},
            {"\u2264", ConstraintRelation::Le}, {"\u2265", ConstraintRelation::Ge},
            {"==", ConstraintRelation::Eq},
        };
        for (const auto& [op, rel] : kOps) {
            const std::size_t at = text.find(op);
            if (at == std::string::npos) continue;
            lhs = trim_white_space(std::string_view(text).substr(0, at));
            rhs_string =
                std::string(trim_white_space(std::string_view(text).substr(at + op.size())));
            relation = rel;
            split = true;
            break;
        }
        if (!split) {
            if (const std::size_t at = text.find('='); at != std::string::npos) {
                lhs = trim_white_space(std::string_view(text).substr(0, at));
                rhs_string = std::string(trim_white_space(std::string_view(text).substr(at + 1)));
                relation = ConstraintRelation::Eq;
                split = true;
            }
        }
        // Without an operator the text has to end in a type word, as in "B2:B4 int". The
        // comparison uses a lower-cased copy while the left side is cut from the original text,
        // which works because ASCII lower-casing keeps the length.
        if (!split) {
            const std::string_view trimmed = trim_white_space(text);
            const std::string lower = ascii_lowercase(trimmed);
            static constexpr std::pair<std::string_view, ConstraintRelation> kEnds[] = {
                {"integer", ConstraintRelation::Int},
                {"binary", ConstraintRelation::Bin},
                {"int", ConstraintRelation::Int},
                {"bin", ConstraintRelation::Bin},
            };
            for (const auto& [end, rel] : kEnds) {
                if (!ends_with(lower, end)) continue;
                lhs = trim_white_space(trimmed.substr(0, trimmed.size() - end.size()));
                relation = rel;
                split = true;
                break;
            }
        }
        if (!split)
            return std::unexpected(
                solver_params_invalid("not a constraint: `" + std::string(text) + "`"));
    } else if (value.is_object()) {
        if (const Json* l = string_at(value, {"lhs", "cell", "range"})) lhs = l->get<std::string>();
        std::string op;
        if (const Json* o = string_at(value, {"op", "relation"})) op = o->get<std::string>();
        const auto rel = parse_constraint_relation(op);
        if (!rel)
            return std::unexpected(
                solver_params_invalid("unknown constraint relation `" + std::string(op) + "`"));
        relation = *rel;
        // "value" is consulted only when "rhs" is absent altogether. An explicit null in "rhs"
        // still wins and later ends as a missing right side, unless the relation is int or bin.
        if (auto it = value.find("rhs"); it != value.end())
            rhs_json = &*it;
        else if (auto v = value.find("value"); v != value.end())
            rhs_json = &*v;
        if (rhs_json && rhs_json->is_string()) rhs_string = rhs_json->get<std::string>();
    } else {
        return std::unexpected(
            solver_params_invalid("a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}"));
    }

    SolverConstraint c;
    auto left = resolve_solver_cells(workbook, lhs, objective_sheet, 1000);
    if (!left) return std::unexpected(left.error());
    if (left->first != objective_sheet)
        return std::unexpected(
            CommandError::message("Constraint cells must be on the objective cell's sheet."));
    c.lhs = std::move(left->second);
    c.lhs_text = lhs;
    c.relation = relation;
    // Integer and binary constraints need no right side; one that was given is ignored and rhs
    // stays None.
    if (relation == ConstraintRelation::Int || relation == ConstraintRelation::Bin) return c;

    if (rhs_json && rhs_json->is_number()) {
        const double x = rhs_json->get<double>();
        if (!std::isfinite(x))
            return std::unexpected(
                solver_params_invalid("the constraint's right side must be a number"));
        c.rhs.kind = ConstraintRhs::Kind::Number;
        c.rhs.number = x;
        c.rhs_text = solver_number_text(x);
        return c;
    }
    if (!rhs_string)
        return std::unexpected(solver_params_invalid("missing the constraint's right side"));
    // Leading equals signs go, so that a formula-style "=D1" or "= 10" reads like "D1" or "10";
    // the second trim removes a blank that followed the sign.
    std::string_view cleaned = trim_white_space(*rhs_string);
    while (!cleaned.empty() && cleaned.front() == '=') cleaned.remove_prefix(1);
    cleaned = trim_white_space(cleaned);
    c.rhs_text = std::string(cleaned);
    // A number is tried before a reference, so "10" becomes a constant and only what is no finite
    // number goes on to resolve_solver_cells.
    if (const auto x = finite_number_text(cleaned)) {
        c.rhs.kind = ConstraintRhs::Kind::Number;
        c.rhs.number = *x;
        return c;
    }
    auto right = resolve_solver_cells(workbook, cleaned, objective_sheet, 1000);
    if (!right) return std::unexpected(right.error());
    if (right->first != objective_sheet)
        return std::unexpected(
            CommandError::message("Constraint cells must be on the objective cell's sheet."));
    // Only the counts are compared, not the shapes. Three left cells accept one right cell, shared
    // by all, or three paired in order, so B2:B4 goes with D1:F1; two right cells are refused.
    if (right->second.size() != 1 && right->second.size() != c.lhs.size())
        return std::unexpected(CommandError::message(
            "The constraint's two sides must be the same size (or the right side one cell)."));
    c.rhs.kind = ConstraintRhs::Kind::Cells;
    c.rhs.cells = std::move(right->second);
    return c;
}

// The whole-number settings are clamped first and truncated after, so 12.9 gives a population of
// 12. As their bounds are whole and not negative, the cast to unsigned stays in range.
EvolutionaryOptions parse_evolutionary_options(const Json& params) {
    EvolutionaryOptions e;
    e.population_size =
        static_cast<std::uint64_t>(std::trunc(option(params, "populationSize", 100, 10, 1000)));
    e.mutation_rate = option(params, "mutationRate", 0.075, 0, 1);
    e.random_seed =
        static_cast<std::uint64_t>(std::trunc(option(params, "randomSeed", 0, 0, 4294967295.0)));
    e.convergence = option(params, "convergence", 0.0001, 0, 1);
    e.generations_without_improvement = static_cast<std::uint64_t>(
        std::trunc(option(params, "generationsWithoutImprovement", 50, 1, 100000)));
    e.require_bounds = *param_bool(params, "requireBounds", e.require_bounds);
    return e;
}

// On success the model has an objective cell with a formula, distinct variable cells without
// formulas, and at most 1000 left-hand constraint cells in total.
calvix::Expected<SolverModel, CommandError> solver_model_from_params(const Engine& engine,
                                                                     const Json& params) {
    const auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& workbook = (*doc)->workbook();
    SolverModel m;

    const Json* objective = string_at(params, {"objective", "setObjective", "set"});
    // A missing objective becomes empty text, which resolve_solver_cells refuses, so absent,
    // unreadable and multi-cell objectives share the one message below. Only here does a bare
    // reference mean the active sheet.
    const std::string objective_text = objective ? objective->get<std::string>() : std::string();
    auto obj = resolve_solver_cells(workbook, objective_text, workbook.active_sheet.get(), 1);
    if (!obj || obj->second.empty())
        return std::unexpected(CommandError::message("The objective must be a single cell."));
    m.objective_sheet = obj->first;
    m.objective = obj->second.front();
    const model::Sheet& sheet = workbook.sheet(m.objective_sheet);
    model::CellPtr cell = sheet.cells().get(m.objective.row, m.objective.col);
    if (!cell || !cell->formula)
        return std::unexpected(CommandError::message("The objective cell must contain a formula."));

    const Json* goal = string_at(params, {"goal", "to"});
    // No goal, or one that is not a string, means max; a string that goal_of doesn't know is an
    // error.
    const std::string goal_text = ascii_lowercase(goal ? goal->get<std::string>() : "max");
    const auto kind = goal_of(goal_text);
    if (!kind)
        return std::unexpected(solver_params_invalid("unknown goal `" + std::string(goal_text) +
                                                     "` (max, min or value)"));
    m.goal.kind = *kind;
    if (*kind == SolverGoalKind::Target) {
        std::optional<double> target;
        if (auto it = params.find("value"); it != params.end())
            target = number_or_numeric_text(*it);
        if (!target)
            return std::unexpected(solver_params_invalid("goal `value` needs a number in `value`"));
        m.goal.target = *target;
    }

    const Json* vars = string_at(params, {"variables", "changing", "byChanging"});
    m.variables_text = vars ? vars->get<std::string>() : std::string();
    // The limit applies to the cells as written, before repeats are dropped below.
    auto resolved =
        resolve_solver_cells(workbook, m.variables_text, m.objective_sheet, kMaxVariableCells);
    if (!resolved) return std::unexpected(variable_cells_error(std::move(resolved.error())));
    if (resolved->first != m.objective_sheet)
        return std::unexpected(
            CommandError::message("The variable cells must be on the objective cell's sheet."));
    // The first occurrence of a repeated cell is kept, so "B3,B2:B3" gives B3, B2. A variable's
    // index in this list identifies it later on: bounds, integer flags and value vectors all line
    // up with it, and a duplicate would give one cell two entries.
    for (const CellRef c : resolved->second)
        if (std::find(m.variables.begin(), m.variables.end(), c) == m.variables.end())
            m.variables.push_back(c);
    if (any_formula_cell(m.variables, sheet))
        return std::unexpected(
            CommandError::message("Variable cells must hold constants, not formulas."));

    if (auto it = params.find("constraints"); it != params.end()) {
        if (!it->is_array())
            return std::unexpected(solver_params_invalid("`constraints` must be an array"));
        // Refusing a long list up front avoids parsing it. The running total below then limits the
        // left cells over all constraints, since B2:B4 <= 10 stands for three conditions, not one.
        if (it->size() > 1000)
            return std::unexpected(CommandError::message("Too many constraints (at most 1000)."));
        std::size_t cells = 0;
        for (const Json& item : *it) {
            auto c = parse_constraint(workbook, m.objective_sheet, item);
            if (!c) return std::unexpected(c.error());
            cells += c->lhs.size();
            if (cells > 1000)
                return std::unexpected(
                    CommandError::message("Too many constraints (at most 1000 cells)."));
            // compile_solver_problem can flag only variables as integer and skips other cells, so
            // without this check such a constraint would vanish silently.
            if (c->relation == ConstraintRelation::Int || c->relation == ConstraintRelation::Bin)
                for (const CellRef l : c->lhs)
                    if (std::find(m.variables.begin(), m.variables.end(), l) == m.variables.end())
                        return std::unexpected(CommandError::message(
                            "Integer and binary constraints must be on variable cells."));
            m.constraints.push_back(std::move(*c));
        }
    }

    m.non_negative = *param_bool(params, "nonNegative", m.non_negative);
    if (const Json* method = string_at(params, {"method"})) {
        std::string word;
        // "GRG Nonlinear" and "grg-nonlinear" both become "grgnonlinear" here. The error below
        // quotes this reduced word, not the input.
        for (const char ch : ascii_lowercase(method->get<std::string>()))
            if (ch != ' ' && ch != '_' && ch != '-') word += ch;
        const auto mm = method_of(word);
        if (!mm)
            return std::unexpected(solver_params_invalid("unknown method `" + std::string(word) +
                                                         "` (grg, simplex or evolutionary)"));
        m.method = *mm;
    }
    m.evolutionary = parse_evolutionary_options(params);
    return m;
}

}  // namespace calvix::engine
