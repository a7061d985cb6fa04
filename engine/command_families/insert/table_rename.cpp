// engine/command_families/insert/table_rename.cpp — "table.rename": a table's new name,
// carried into every formula, name, rule, chart, pivot source and slicer that
// names it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/formula_renames.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_families/insert/table_handlers.h"
#include "engine/command_families/insert/table_mentions.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "formula/walk.h"
#include "model/defined_name.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// Slicers name their table too; they follow it.
void rename_slicers(model::Workbook& book, std::string_view old_name, std::string_view new_name) {
    // Slicers hold the bare table name and not a formula, so the formula pass cannot reach them.
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const auto& slicers = *book.sheet(s).slicers;
        bool any = false;
        // This first look only reads, so a sheet whose slicers belong to other tables is not
        // opened for writing.
        for (const model::Slicer& sl : slicers) any |= eq_ignore_ascii_case(sl.table, old_name);
        if (!any) continue;
        // The match ignores ASCII letter case, but the stored name is exactly the new one: a
        // slicer on "SALES" renamed to "Orders" holds "Orders".
        for (model::Slicer& sl : book.sheet_mut(s).slicers.write())
            if (eq_ignore_ascii_case(sl.table, old_name)) sl.table = std::string(new_name);
    }
}

}  // namespace

// Checks everything that can be refused before the commit starts: the table, then `name`, its
// form, the open workbook and clashes with other tables and defined names. The commit then renames
// the table, rewrites the formulas that mention it and updates the slicers, all in one
// transaction.
CommandResult table_rename(Engine& engine, const nlohmann::json& params) {
    auto at = resolve_table_param(engine, params);
    if (!at) return std::unexpected(at.error());
    const auto given = param_str(params, "name");
    if (!given)
        return std::unexpected(CommandError::invalid(command_ids::kTableRename, "missing `name`"));
    const std::string name(*given);
    if (!is_valid_table_name(name))
        return std::unexpected(CommandError::message(kInvalidTableName));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    // A hit on the table being renamed is no clash. Otherwise giving a table the name it already
    // has would be refused here, instead of ending below as no change.
    if (const auto other = book.find_table(name); other && *other != *at)
        return std::unexpected(CommandError::message(kTableNameTaken));
    if (defined_name_exists(book, name))
        return std::unexpected(CommandError::message(kTableNameTaken));

    return commit(engine, [&](Transaction& tx) -> CommandResult {
        model::Workbook& wb = tx.workbook;
        const model::Sheet* sheet = wb.find_sheet(at->sheet);
        // The position was resolved before the transaction, so it is checked again in the working
        // copy before it is used as an index. A miss ends as no change, not as an error.
        if (!sheet || at->table >= sheet->tables->size()) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        // A copy, not a reference: the table's own field is overwritten a few lines below, while
        // the rewriting still needs the old spelling.
        const std::string old_name = (*sheet->tables)[at->table].name;
        // Compares exactly, so a change of letter case alone, "sales" to "Sales", goes on as a
        // real rename.
        if (old_name == name) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        tx.sheet_mut(at->sheet).value()->tables.write()[at->table].name = name;
        // Where a defined name spelt like the old table name is visible, a
        // bare name means the defined name and stays.
        std::vector<bool> shadowed(wb.sheets.size());
        // Worked out once per sheet, so the rule only reads a flag for each formula. A name
        // visible on one sheet alone hides the table there and nowhere else.
        for (std::size_t s = 0; s < wb.sheets.size(); ++s)
            shadowed[s] = wb.find_name(old_name, s) != nullptr;
        const auto mention = [&](std::string_view text, const FormulaHost&) {
            return mentions(text, old_name);
        };
        const auto rule = [&](formula::Expr tree, const FormulaHost& host) {
            // The bound check makes a host sheet outside the list count as not hidden, instead of
            // reading past the end.
            const bool hidden = host.sheet < shadowed.size() && shadowed[host.sheet];
            // Visits the nodes of the tree and lets the shared rename helper decide on each one.
            // Working on nodes and not on text means that a longer name which merely contains the
            // old one can pass the mention test without being cut up.
            return formula::rewrite(
                std::move(tree), [&](formula::RewriteContext& ctx, formula::Node node) {
                    return rename_table_in_formula(ctx, node, old_name, name, hidden);
                });
        };
        rewrite_table_mentions(wb, mention, rule);
        rename_slicers(wb, old_name, name);
        // Set only after a real rename; the two early returns mark the transaction as unchanged
        // instead.
        tx.structural = true;
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
