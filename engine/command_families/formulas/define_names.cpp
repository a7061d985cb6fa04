// engine/command_families/formulas/define_names.cpp — "formulas.defineName" and
// "formulas.deleteName": creating, editing, renaming and deleting defined
// names. A rename carries every formula that sees the old name along: cells,
// other names, conditional formats, validation rules and chart series.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/formula_steps.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_families/formulas/name_rules.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "formula/walk.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using Scope = std::optional<std::uint64_t>;

constexpr std::string_view kDefine = command_ids::kFormulasDefineName;
constexpr std::string_view kDelete = command_ids::kFormulasDeleteName;

// Both commands refuse with this text, and only when `force` is not set; define_name applies it to
// the old name of a rename as well as to the new one.
CommandError program_data_refusal(std::string_view name) {
    return CommandError::message("'" + std::string(name) +
                                 "' is a name Tessary keeps its own data in (stored macros, "
                                 "scripts or views). Pass `force: true` to change it anyway.");
}

// The stored refers-to text of a given `refersTo`: leading "=" signs go, and
// relative references are stored as seen from A1 (moved by minus the active
// cell, wrapping at the grid's edges).
std::string stored_refers_to(std::string_view given, CellRef active) {
    while (!given.empty() && given.front() == '=') given.remove_prefix(1);
    // Text that does not parse goes back as given; define_name parses the result again and refuses
    // it there. Text with absolute references only also stays exactly as typed, since only a
    // shifted tree is printed anew.
    auto tree = formula::parse_formula(given, false, true);
    if (!tree || !formula::has_relative_refs(*tree)) return std::string(given);
    // Rows and columns count from 0, and the unsigned shift cannot be negative, so moving back by
    // 4 is moving forward by kMaxRows - 4 and wrapping. With A5 active (row 4), a reference to B7
    // (row 6) is stored as B3 (row 2). The outer remainder turns a full turn into 0 when the
    // active cell is in the first row or column.
    const std::uint32_t dr = (kMaxRows - active.row) % kMaxRows;
    const std::uint32_t dc = (kMaxCols - active.col) % kMaxCols;
    return formula::formula_text(formula::offset_refs_wrapping(std::move(*tree), dr, dc));
}

std::string absolute_cell_text(CellRef cell) {
    return "$" + column_letters(cell.col) + "$" + std::to_string(cell.row + 1);
}

// The selection as an absolute reference on the active sheet.
std::string selection_refers_to(const Document& doc) {
    const Selection& sel = doc.selection;
    // Of several selected ranges the last in the list is taken; with none, the active cell stands
    // as a range of one cell, which prints without the ":" part.
    const RangeRef range =
        sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    const model::Sheet* sheet = doc.workbook().find_sheet(doc.active_sheet());
    std::string text = quote_sheet_name(sheet ? sheet->name : std::string()) + "!" +
                       absolute_cell_text(range.start);
    if (range.start != range.end) text += ":" + absolute_cell_text(range.end);
    return text;
}

// `text` with the name `old_name` renamed to `new_name`, keeping a leading
// "="; none when it does not parse or holds no such name.
std::optional<std::string> renamed_text(std::string_view text, std::string_view old_name,
                                        std::string_view new_name) {
    std::string_view body = text;
    // The signs are counted, not just skipped, because the parser gets the text without them and
    // the result must begin as the input did: renaming Tax to Rate turns "=Tax*2" into "=Rate*2"
    // and "Tax*2" into "Rate*2".
    std::size_t equals = 0;
    while (equals < body.size() && body[equals] == '=') ++equals;
    body.remove_prefix(equals);
    auto tree = formula::parse_formula(body, false, true);
    if (!tree) return std::nullopt;
    bool changed = false;
    formula::Expr out =
        formula::rewrite(std::move(*tree), [&](formula::RewriteContext& ctx, formula::Node node) {
            return rename_name_refs(old_name, new_name, changed, ctx, node);
        });
    // Without this, a text that holds no such name would come back in the printer's spelling, and
    // rename_in would report it as changed.
    if (!changed) return std::nullopt;
    return std::string(text.substr(0, equals)) + formula::formula_text(out);
}

// `changed` is raised but never cleared, so one flag can gather the outcome of many calls. A text
// that is left alone keeps its exact spelling.
void rename_in(std::string& text, std::string_view old_name, std::string_view new_name,
               bool& changed) {
    if (auto next = renamed_text(text, old_name, new_name)) {
        text = std::move(*next);
        changed = true;
    }
}

// Renames inside the cells, conditional formats, validation rules and chart
// series of sheet `s`; only what changes is written.
void rename_on_sheet(model::Workbook& wb, std::size_t s, std::string_view old_name,
                     std::string_view new_name) {
    // New formulas are gathered first and set after the walk, so the loop reads the sheet as it
    // stood and sheet_mut is not asked for when no formula changes.
    std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
    const auto names_old = [&](formula::Node n) { return names_defined_name(n, old_name); };
    for (const auto& [at, formula] : formula_cells(wb.sheet(s))) {
        std::optional<formula::Expr> tree = formula->tree();
        // Most formulas name no such name: a scan of their nodes spares them
        // the rewrite's copies.
        if (!tree || !formula::block_has_node(*tree, names_old)) continue;
        // The scan looks at a node by itself, while the rewrite also has the context around it and
        // may leave a matching node alone. So this flag, not the scan, decides whether the formula
        // is replaced.
        bool touched = false;
        formula::Expr out =
            formula::rewrite(std::move(*tree), [&](formula::RewriteContext& ctx, formula::Node n) {
                return rename_name_refs(old_name, new_name, touched, ctx, n);
            });
        if (!touched) continue;
        model::Formula next = model::Formula::from_tree(std::move(out));
        // from_tree is given the expression alone, so the array and dynamic settings must be
        // carried over from the old formula by hand.
        next.set_array(formula->array());
        next.set_dynamic(formula->dynamic());
        changed.emplace_back(at, model::FormulaPtr::make(std::move(next)));
    }
    if (!changed.empty()) {
        model::Sheet& sheet = wb.sheet_mut(s);
        for (auto& [at, f] : changed) sheet.set_formula(at.row, at.col, std::move(f));
    }
    // Looked up anew so that the lists below are read from the sheet as it is after the cell
    // writes.
    const model::Sheet& sheet = wb.sheet(s);
    // This list, and the validations and charts below, is edited as a copy and put back only if
    // its own flag was raised; write() is not called for a list without the name.
    auto formats = *sheet.cond_formats;
    bool formats_changed = false;
    for (model::CondFormat& format : formats) {
        // Only these two kinds of rule have their texts renamed; a rule of another kind passes
        // through as it is. The second operand of a CellIs rule may be absent.
        if (auto* cell_is = std::get_if<model::CfRule::CellIs>(&format.rule.data)) {
            rename_in(cell_is->a, old_name, new_name, formats_changed);
            if (cell_is->b) rename_in(*cell_is->b, old_name, new_name, formats_changed);
        } else if (auto* expr = std::get_if<model::CfRule::Expression>(&format.rule.data)) {
            rename_in(expr->formula, old_name, new_name, formats_changed);
        }
    }
    auto rules = *sheet.validations;
    bool rules_changed = false;
    for (model::Validation& rule : rules) {
        rename_in(rule.f1, old_name, new_name, rules_changed);
        if (rule.f2) rename_in(*rule.f2, old_name, new_name, rules_changed);
    }
    auto charts = *sheet.charts;
    bool charts_changed = false;
    for (model::Chart& chart : charts) {
        for (model::Series& series : chart.series) {
            // A series name is a formula only when it begins with "=".
            if (series.name && series.name->starts_with('='))
                rename_in(*series.name, old_name, new_name, charts_changed);
            // Categories, values and bubble sizes are tried as formulas with or without a leading
            // "=", unlike the series name above, which may be plain text.
            if (series.categories)
                rename_in(*series.categories, old_name, new_name, charts_changed);
            rename_in(series.values, old_name, new_name, charts_changed);
            if (series.bubble_sizes)
                rename_in(*series.bubble_sizes, old_name, new_name, charts_changed);
        }
    }
    if (formats_changed) wb.sheet_mut(s).cond_formats.write() = std::move(formats);
    if (rules_changed) wb.sheet_mut(s).validations.write() = std::move(rules);
    if (charts_changed) wb.sheet_mut(s).charts.write() = std::move(charts);
}

// The sheets with a name of their own spelled `name`: a workbook-level name
// of that spelling was never visible there.
std::set<std::uint64_t> sheets_with_local_name(const model::Workbook& wb, std::string_view name) {
    std::set<std::uint64_t> sheets;
    for (const model::DefinedName& n : *wb.names)
        if (n.scope && same_name(n.name, name)) sheets.insert(*n.scope);
    return sheets;
}

// Every formula that saw `old_name` of scope `old_scope` names `new_name`
// instead; the old entry is already gone.
void rename_name_references(model::Workbook& wb, std::string_view old_name, Scope old_scope,
                            std::string_view new_name) {
    // Example: a workbook-level Tax becomes Rate while sheet 1 has its own Tax. The set is {1}, so
    // formulas on sheets 0 and 2 change and those on sheet 1 go on naming their own Tax.
    const std::set<std::uint64_t> shadowing = sheets_with_local_name(wb, old_name);
    // Decides which defined names have their formulas rewritten. Workbook-level entries always do;
    // a sheet's entry does if it is on the old name's sheet or, when the old name was
    // workbook-level, if its sheet is not in `shadowing`.
    const auto sees = [&](Scope scope) {
        if (old_scope) return !scope || *scope == *old_scope;
        return !scope || !shadowing.contains(*scope);
    };
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        if (old_scope ? s == *old_scope : !shadowing.contains(s))
            rename_on_sheet(wb, s, old_name, new_name);
    // Positions are kept rather than references, as the texts are set through the list that
    // write() returns. They stay valid because no entry is added or removed in between.
    std::vector<std::pair<std::size_t, std::string>> renamed;
    for (std::size_t i = 0; i < wb.names->size(); ++i) {
        const model::DefinedName& n = (*wb.names)[i];
        if (!sees(n.scope)) continue;
        if (auto next = renamed_text(n.formula, old_name, new_name))
            renamed.emplace_back(i, std::move(*next));
    }
    if (renamed.empty()) return;
    auto& names = wb.names.write();
    for (auto& [i, text] : renamed) names[i].set_formula(std::move(text));
}

// Scopes must be equal: an empty scope matches workbook-level entries only, so a sheet's name of
// the same spelling survives. Finding none is no error and returns before write(), which
// define_name relies on when the name is new.
void remove_names_exact_scope(model::Workbook& wb, std::string_view name, Scope scope) {
    const auto& names = *wb.names;
    if (std::ranges::none_of(names, [&](const model::DefinedName& n) {
            return n.scope == scope && same_name(n.name, name);
        }))
        return;
    std::erase_if(wb.names.write(), [&](const model::DefinedName& n) {
        return n.scope == scope && same_name(n.name, name);
    });
}

// An absent parameter gives an empty Scope, meaning workbook level, while text that matches no
// scope is an error. A caller for whom absence means something else must test for it first, as
// delete_name does.
[[nodiscard]] calvix::Expected<Scope, CommandError> scope_param(const model::Workbook& wb,
                                                                const Json& params, const char* key,
                                                                std::string_view command) {
    const auto text = param_str(params, key);
    if (!text) return Scope();
    auto scope = scope_from_text(wb, *text);
    if (!scope) return std::unexpected(CommandError::invalid(command, "no such sheet"));
    return *scope;
}

}  // namespace

// Everything that can be refused is checked against the active document before the commit starts;
// the commit then only replaces entries. Called without a name, it queues the dialog and changes
// nothing.
CommandResult define_name(Engine& engine, const Json& params) {
    const auto name = param_str(params, "name");
    if (!name) {
        engine.ui_requests.push_back(UiRequest::open_dialog(
            RequestedDialog::DefineName,
            JsonValue(
                Json{{"name", ""}, {"refersTo", ""}, {"scope", "Workbook"}, {"comment", ""}})));
        return Json();
    }
    // Only the new name has to be valid. An old name need only exist, so an entry with an
    // unacceptable name can still be renamed.
    if (!is_valid_defined_name(*name))
        return std::unexpected(CommandError::message("The name that you entered is not valid."));
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const Document& doc = **active;
    const model::Workbook& wb = doc.workbook();
    const bool force = *param_bool(params, "force", false);
    const auto old_name = param_str(params, "oldName");
    for (const std::optional<std::string_view> guarded : {name, old_name})
        if (guarded && !force && is_program_data_name(wb, *guarded))
            return std::unexpected(program_data_refusal(*guarded));
    auto scope = scope_param(wb, params, "scope", kDefine);
    if (!scope) return std::unexpected(scope.error());
    std::string refers;
    // This holds for edits too: with `refersTo` left out, the name is pointed at the selection,
    // not at what the old entry held.
    if (const auto given = param_str(params, "refersTo"))
        refers = stored_refers_to(*given, doc.selection.active);
    else
        refers = selection_refers_to(doc);
    if (!formula::parse_formula(refers, false, true))
        return std::unexpected(CommandError::message("There's a problem with this formula."));
    const auto comment = param_str(params, "comment");
    Scope old_scope;
    if (old_name) {
        auto given = scope_param(wb, params, "oldScope", kDefine);
        if (!given) return std::unexpected(given.error());
        old_scope = *given;
        const auto& names = *wb.names;
        const auto exists_in = [&](std::string_view n, Scope s) {
            return std::ranges::any_of(names, [&](const model::DefinedName& d) {
                return d.scope == s && same_name(d.name, n);
            });
        };
        // The scope must match exactly, so a name that exists only on a sheet is not found when
        // `oldScope` is left out.
        if (!exists_in(*old_name, old_scope))
            return std::unexpected(CommandError::invalid(kDefine, "no such name to edit"));
        // Moving Tax from the workbook to a sheet is not the same entry, so a Tax already on that
        // sheet blocks it. Without `oldName` there is no such test, and an existing entry of that
        // name and scope is replaced.
        const bool same_entry = same_name(*name, *old_name) && *scope == old_scope;
        if (!same_entry && exists_in(*name, *scope))
            return std::unexpected(
                CommandError::message("The name entered already exists. Enter a unique name."));
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The old entry goes first, since rename_name_references expects it gone. A change of
        // scope alone rewrites no formula, because the spelling they use still holds.
        if (old_name) {
            remove_names_exact_scope(tx.workbook, *old_name, old_scope);
            if (!same_name(*name, *old_name))
                rename_name_references(tx.workbook, *old_name, old_scope, *name);
        }
        // Keeps one entry per name and scope. The new entry is appended, so an edited name moves
        // to the end of the list.
        remove_names_exact_scope(tx.workbook, *name, *scope);
        model::DefinedName entry;
        entry.name = *name;
        entry.scope = *scope;
        // An edit that passes no comment clears the old one.
        entry.comment = comment ? *comment : std::string();
        entry.set_formula(refers);
        tx.workbook.names.write().push_back(std::move(entry));
        // A name edit changes no cell, so only a full recalculation brings
        // the formulas that use the name up to date.
        tx.structural = true;
        return Json{{"name", *name}, {"refersTo", "=" + refers}};
    });
}

CommandResult delete_name(Engine& engine, const Json& params) {
    const auto name = param_str(params, "name");
    if (!name) return std::unexpected(CommandError::invalid(kDelete, "missing `name`"));
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const model::Workbook& wb = (*active)->workbook();
    if (!*param_bool(params, "force", false) && is_program_data_name(wb, *name))
        return std::unexpected(program_data_refusal(*name));
    // Absent: every scope.
    std::optional<Scope> only;
    // `only` has three states: empty for every scope, holding an empty Scope for workbook level,
    // or holding a sheet's index.
    if (param_str(params, "scope")) {
        auto scope = scope_param(wb, params, "scope", kDelete);
        if (!scope) return std::unexpected(scope.error());
        only = *scope;
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const auto matches = [&](const model::DefinedName& n) {
            return same_name(n.name, *name) && (!only || n.scope == *only);
        };
        // Unlike the removal in define_name, deleting a name that is not there is an error, found
        // before the list is opened for writing.
        if (std::ranges::none_of(*tx.workbook.names, matches))
            return std::unexpected(CommandError::invalid(kDelete, "no such name"));
        std::erase_if(tx.workbook.names.write(), matches);
        // Formulas that use the deleted name keep their text, so they need the full recalculation
        // to reflect its absence.
        tx.structural = true;
        return Json();
    });
}

}  // namespace calvix::engine
