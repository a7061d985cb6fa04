// engine/command_families/solver/solver_model.cpp — the solver model's text forms: the
// hidden "solver_" names it is saved in, and the parameter form it is read
// back and returned in.
#include "engine/command_families/solver/solver_model.h"

#include <charconv>
#include <cmath>

#include "core/cell_input.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Converts a solver model between three forms: the SolverModel in memory, hidden sheet-scoped
// names in the workbook, and the JSON parameters a request uses. save_solver_model writes the
// names, with references made absolute by absolute_ref_list, and load_solver_model reads them
// back, undoing that with strip_reference_list. The number codes for goal, relation, method and
// flags are spelled out separately in the two, so a change to one needs the same change in the
// other. solver_model_to_json gives the model that was just run in the same keys that loading
// produces.
template <class Fn>
void for_each_piece(std::string_view text, Fn&& fn) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trim_white_space(text.substr(0, comma));
        // Blank pieces are skipped, so "A1,,B2," yields only A1 and B2.
        if (!piece.empty()) fn(piece);
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

// Rows count from 0 inside and from 1 in text, so row index 4 is written as 5.
std::string dollar_cell(CellRef c) {
    return "$" + column_letters(c.col) + "$" + std::to_string(c.row + 1);
}

// A text that, trimmed, reads as a finite number.
std::optional<double> solver_number_of(std::string_view text) {
    const auto n = parse_number_text(trim_white_space(text), false);
    if (!n || !std::isfinite(n->number)) return std::nullopt;
    return n->number;
}

std::string_view relation_operator(ConstraintRelation r) {
    switch (r) {
        case ConstraintRelation::Le:
            return "<=";
        case ConstraintRelation::Eq:
            return "=";
        case ConstraintRelation::Ge:
            return ">=";
        case ConstraintRelation::Int:
            return "int";
        case ConstraintRelation::Bin:
            return "bin";
    }
    return "<=";
}

// Anything that is neither Min nor Target reads as max, the same fallback that loading uses for an
// unknown goal code.
std::string_view goal_word(SolverGoalKind g) {
    return g == SolverGoalKind::Min ? "min" : g == SolverGoalKind::Target ? "value" : "max";
}

std::string_view method_word(SolverMethod m) {
    return m == SolverMethod::Simplex        ? "simplex"
           : m == SolverMethod::Evolutionary ? "evolutionary"
                                             : "grg";
}

}  // namespace

// Fixed notation keeps exponents out of the saved text: 1e20 becomes a 1 with twenty zeros. The
// buffer is sized for that, as the largest double has 309 digits before the point. Negative zero
// and non-finite values are written as "0".
std::string solver_number_text(double x) {
    if (!std::isfinite(x)) return "0";
    if (x == 0.0) return "0";
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// On a sheet named Data, "A1:A3, C5" becomes "Data!$A$1:$A$3,Data!$C$5". Pieces that don't parse
// as a range are left out, so the result may be empty.
std::string absolute_ref_list(std::string_view sheet_name, std::string_view text) {
    const std::string sheet = quote_sheet_name(sheet_name);
    std::string out;
    for_each_piece(text, [&](std::string_view piece) {
        // A sheet prefix already in the text is dropped in favour of sheet_name. The search runs
        // from the right because a quoted sheet name may itself contain an exclamation mark.
        if (const std::size_t bang = piece.rfind('!'); bang != std::string_view::npos)
            piece = trim_white_space(piece.substr(bang + 1));
        const auto range = parse_range_ref(piece);
        if (!range) return;
        if (!out.empty()) out += ',';
        out += sheet + "!" + dollar_cell(range->start);
        if (range->start != range->end) out += ":" + dollar_cell(range->end);
    });
    return out;
}

// Goes the other way from absolute_ref_list: "Data!$A$1:$A$3,Data!$C$5" becomes "A1:A3,C5". It
// doesn't parse the pieces, so text that is no reference passes through with only its prefix,
// dollar signs and outer spaces removed.
std::string strip_reference_list(std::string text) {
    std::string out;
    std::string_view rest = text;
    for (bool first = true;; first = false) {
        const std::size_t comma = rest.find(',');
        std::string_view piece = trim_white_space(rest.substr(0, comma));
        if (const std::size_t bang = piece.rfind('!'); bang != std::string_view::npos)
            piece.remove_prefix(bang + 1);
        if (!first) out += ',';
        for (const char ch : piece)
            if (ch != '$') out += ch;
        if (comma == std::string_view::npos) return out;
        rest.remove_prefix(comma + 1);
    }
}

std::optional<std::string> find_name_text(const model::Workbook& workbook, std::size_t sheet,
                                          std::string_view name) {
    for (const model::DefinedName& n : *workbook.names) {
        // Names without a scope belong to the whole workbook and count for every sheet; names
        // scoped to another sheet are passed over.
        if (n.scope && *n.scope != sheet) continue;
        if (!eq_ignore_ascii_case(n.name, name)) continue;
        std::string_view f = trim_white_space(n.formula);
        while (!f.empty() && f.front() == '=') f.remove_prefix(1);
        return std::string(f);
    }
    return std::nullopt;
}

// Int and bin constraints have no right side, so the results look like "A1:A3 int" or "B1 <= 10".
std::vector<std::string> constraint_text(const std::vector<SolverConstraint>& constraints) {
    std::vector<std::string> out;
    out.reserve(constraints.size());
    for (const SolverConstraint& c : constraints) {
        std::string t = c.lhs_text + " " + std::string(relation_operator(c.relation));
        if (c.relation != ConstraintRelation::Int && c.relation != ConstraintRelation::Bin)
            t += " " + c.rhs_text;
        out.push_back(std::move(t));
    }
    return out;
}

// Touches only names scoped to this sheet, in any letter case, so models saved on other sheets and
// workbook-wide names stay.
void remove_solver_names(std::vector<model::DefinedName>& names, std::size_t sheet) {
    std::erase_if(names, [&](const model::DefinedName& n) {
        return n.scope && *n.scope == sheet && n.name.size() >= 7 &&
               ascii_lowercase(std::string_view(n.name).substr(0, 7)) == "solver_";
    });
}

void save_solver_model(model::Workbook& workbook, const SolverModel& model) {
    const model::Sheet* sheet = workbook.find_sheet(model.objective_sheet);
    if (!sheet) return;
    const std::string sheet_name = sheet->name;
    auto& names = workbook.names.write();
    // Clearing first keeps an earlier, longer model from leaving parts behind: after five
    // constraints are replaced by two, no names numbered 3 to 5 remain.
    remove_solver_names(names, model.objective_sheet);
    const auto add = [&](std::string name, std::string text) {
        model::DefinedName n;
        n.name = std::move(name);
        n.scope = model.objective_sheet;
        n.hidden = true;
        n.set_formula(std::move(text));
        names.push_back(std::move(n));
    };
    add("solver_opt", quote_sheet_name(sheet_name) + "!" + dollar_cell(model.objective));
    // Loading expects these same codes: 1 for max, 2 for min and 3 for a target value.
    add("solver_typ", model.goal.kind == SolverGoalKind::Max   ? "1"
                      : model.goal.kind == SolverGoalKind::Min ? "2"
                                                               : "3");
    add("solver_val",
        model.goal.kind == SolverGoalKind::Target ? solver_number_text(model.goal.target) : "0");
    add("solver_adj", absolute_ref_list(sheet_name, model.variables_text));
    for (std::size_t i = 0; i < model.constraints.size(); ++i) {
        const SolverConstraint& c = model.constraints[i];
        // The names count from 1, and the loop in load_solver_model does too.
        const std::string n = std::to_string(i + 1);
        add("solver_lhs" + n, absolute_ref_list(sheet_name, c.lhs_text));
        // The code is the enum's position plus 1, and loading reads 1 to 5 as <=, =, >=, int and
        // bin. Reordering the enum would change the meaning of models already saved.
        add("solver_rel" + n, std::to_string(static_cast<int>(c.relation) + 1));
        std::string rhs;
        switch (c.rhs.kind) {
            case ConstraintRhs::Kind::Number:
                rhs = solver_number_text(c.rhs.number);
                break;
            case ConstraintRhs::Kind::Cells:
                rhs = absolute_ref_list(sheet_name, c.rhs_text);
                break;
            // Loading takes int and bin from the relation code alone and doesn't read this text
            // back.
            case ConstraintRhs::Kind::None:
                rhs = c.relation == ConstraintRelation::Bin ? "\"binary\"" : "\"integer\"";
                break;
        }
        add("solver_rhs" + n, std::move(rhs));
    }
    add("solver_num", std::to_string(model.constraints.size()));
    add("solver_neg", model.non_negative ? "1" : "2");
    add("solver_eng", model.method == SolverMethod::Grg       ? "1"
                      : model.method == SolverMethod::Simplex ? "2"
                                                              : "3");
    // These names are written for the evolutionary method only. Because the old ones were cleared
    // above, saving another method also drops its earlier settings.
    if (model.method == SolverMethod::Evolutionary) {
        const EvolutionaryOptions& e = model.evolutionary;
        add("solver_ssz", std::to_string(e.population_size));
        add("solver_mrt", solver_number_text(e.mutation_rate));
        add("solver_rsd", std::to_string(e.random_seed));
        add("solver_rbv", e.require_bounds ? "1" : "2");
    }
    add("solver_ver", "3");
}

// Returns nothing when the sheet has no solver_opt name or its text strips down to nothing. Other
// missing or odd entries don't fail the load; they take a default or are skipped.
std::optional<Json> load_solver_model(const model::Workbook& workbook, std::size_t sheet) {
    const auto text = [&](std::string_view name) { return find_name_text(workbook, sheet, name); };
    const auto opt = text("solver_opt");
    if (!opt) return std::nullopt;
    const std::string objective = strip_reference_list(*opt);
    if (objective.empty()) return std::nullopt;
    Json out = Json::object();
    out["objective"] = objective;
    const auto typ = text("solver_typ");
    // An absent name compares unequal to any text, so a missing code, like an unknown one, falls
    // through to max. The method below falls back to grg in the same way.
    out["goal"] = typ == "2" ? "min" : typ == "3" ? "value" : "max";
    const auto val = text("solver_val");
    out["value"] = val ? solver_number_of(*val).value_or(0.0) : 0.0;
    const auto adj = text("solver_adj");
    out["variables"] = adj ? strip_reference_list(*adj) : std::string();
    double count = 0;
    if (const auto num = text("solver_num")) count = solver_number_of(*num).value_or(0.0);
    // Keeps the loop short and the cast to int in range whatever the name holds: 2.7 reads as 2,
    // 5000 as 1000, and text as 0.
    count = std::trunc(std::clamp(count, 0.0, 1000.0));
    Json constraints = Json::array();
    for (int n = 1; n <= static_cast<int>(count); ++n) {
        const std::string k = std::to_string(n);
        const auto lhs = text("solver_lhs" + k);
        const auto rel = text("solver_rel" + k);
        // An entry without a left side or with a code outside 1 to 5 is skipped by itself, and the
        // numbers after it are still read.
        if (!lhs || !rel || rel->size() != 1 || (*rel)[0] < '1' || (*rel)[0] > '5') continue;
        std::string c = strip_reference_list(*lhs);
        const char r = (*rel)[0];
        if (r == '4') {
            c += " int";
        } else if (r == '5') {
            c += " bin";
        } else {
            std::string rhs = text("solver_rhs" + k).value_or("");
            // A number is kept exactly as written, while anything else is treated as references:
            // "Data!$B$1" becomes "B1", giving a constraint such as "A1:A3 <= B1".
            if (!solver_number_of(rhs)) rhs = strip_reference_list(std::move(rhs));
            c += r == '1' ? " <= " : r == '2' ? " = " : " >= ";
            c += rhs;
        }
        constraints.push_back(std::move(c));
    }
    out["constraints"] = std::move(constraints);
    // Only an explicit 2 turns this off; a missing name counts as non-negative.
    out["nonNegative"] = text("solver_neg") != "2";
    const auto eng = text("solver_eng");
    out["method"] = eng == "2" ? "simplex" : eng == "3" ? "evolutionary" : "grg";
    for (const auto& [name, key] :
         {std::pair{"solver_ssz", "populationSize"}, std::pair{"solver_mrt", "mutationRate"},
          std::pair{"solver_rsd", "randomSeed"}}) {
        // A setting that is missing or not a number gets no key at all, so the reader of the
        // parameters can tell it from a real 0.
        if (const auto t = text(name))
            if (const auto x = solver_number_of(*t)) out[key] = *x;
    }
    if (const auto rbv = text("solver_rbv")) out["requireBounds"] = *rbv != "2";
    return out;
}

// Unlike the loaded form, the objective carries its sheet, as in "Data!B5"; if the sheet can't be
// found, the bare cell is given. The variables keep the text held in the model and are not rebuilt
// from cells.
Json solver_model_to_json(const model::Workbook& workbook, const SolverModel& model) {
    Json out = Json::object();
    const model::Sheet* sheet = workbook.find_sheet(model.objective_sheet);
    const std::string sheet_part = sheet ? quote_sheet_name(sheet->name) + "!" : std::string();
    out["objective"] = sheet_part + model.objective.to_a1();
    out["goal"] = goal_word(model.goal.kind);
    out["value"] = model.goal.kind == SolverGoalKind::Target ? model.goal.target : 0.0;
    out["variables"] = model.variables_text;
    out["constraints"] = constraint_text(model.constraints);
    out["nonNegative"] = model.non_negative;
    out["method"] = method_word(model.method);
    if (model.method == SolverMethod::Evolutionary) {
        const EvolutionaryOptions& e = model.evolutionary;
        out["populationSize"] = e.population_size;
        out["mutationRate"] = e.mutation_rate;
        out["randomSeed"] = e.random_seed;
        out["convergence"] = e.convergence;
        out["generationsWithoutImprovement"] = e.generations_without_improvement;
        out["requireBounds"] = e.require_bounds;
    }
    return out;
}

}  // namespace calvix::engine
