// engine/helpers/formula_edits.cpp — the workbook pass of a cell edit.
#include "engine/helpers/formula_edits.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/defined_name.h"

namespace calvix::engine {

void rewrite_formulas_for_edit(model::Workbook& workbook, std::string_view edited_sheet,
                               const formula::SheetEdit& edit) {
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const std::string host = workbook.sheet(s).name;
        std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
        for (auto& [at, formula] : formula_cells(workbook.sheet(s))) {
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) continue;
            formula::Expr moved = formula::adjust_refs_for_edit(*tree, host, edited_sheet, edit);
            if (moved.same_tree(*tree)) continue;
            model::Formula next = model::Formula::from_tree(std::move(moved));
            if (next.text.view() == formula->text.view()) continue;
            next.array = formula->array;
            next.dynamic = formula->dynamic;
            changed.emplace_back(at, model::FormulaPtr::make(std::move(next)));
        }
        if (changed.empty()) continue;
        model::Sheet& sheet = workbook.sheet_mut(s);
        for (auto& [at, formula] : changed) sheet.set_formula(at.row, at.col, std::move(formula));
    }
    if (workbook.names->empty()) return;
    std::vector<std::pair<std::size_t, std::string>> renamed;
    for (std::size_t i = 0; i < workbook.names->size(); ++i) {
        const model::DefinedName& name = (*workbook.names)[i];
        auto tree = formula::parse_formula(name.formula, false, true);
        if (!tree) continue;
        // No host sheet: only references naming the edited sheet move.
        formula::Expr moved = formula::adjust_refs_for_edit(*tree, {}, edited_sheet, edit);
        if (moved.same_tree(*tree)) continue;
        std::string text = formula::formula_text(moved);
        if (text != name.formula) renamed.emplace_back(i, std::move(text));
    }
    if (renamed.empty()) return;
    auto& names = workbook.names.write();
    for (auto& [i, text] : renamed) names[i].set_formula(std::move(text));
}

}  // namespace calvix::engine
