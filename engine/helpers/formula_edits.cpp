// engine/helpers/formula_edits.cpp — the workbook pass of a cell edit.
#include "engine/helpers/formula_edits.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/name_compare.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"
#include "model/defined_name.h"

namespace calvix::engine {

std::optional<RangeRef> shift_range_ref(const RangeRef& range, const formula::SheetEdit& edit) {
    const formula::CellAddr start{std::min(range.start.row, range.end.row),
                                  std::min(range.start.col, range.end.col), false, false};
    const formula::CellAddr end{std::max(range.start.row, range.end.row),
                                std::max(range.start.col, range.end.col), false, false};
    const auto carried = formula::adjust_ref_area(formula::SheetTarget::current(),
                                                  formula::RefArea::area(start, end), edit);
    if (!carried) return std::nullopt;
    return formula::ref_bounds(carried->area);
}

void rewrite_formulas_for_edit(model::Workbook& workbook, std::string_view edited_sheet,
                               const formula::SheetEdit& edit) {
    // Block moves leave array blocks as stored; line and cell edits carry them.
    const bool carries_arrays = !std::holds_alternative<formula::SheetEdit::MoveBlock>(edit.kind) &&
                                !std::holds_alternative<formula::SheetEdit::MoveToSheet>(edit.kind);
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const std::string host = workbook.sheet(s).name;
        const bool edited = carries_arrays && eq_ignore_ascii_case(host, edited_sheet);
        std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
        for (auto& [at, formula] : formula_cells(workbook.sheet(s))) {
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) continue;
            model::ArrayBlock block = formula->array;
            bool block_changed = false;
            if (edited && formula->array) {
                const std::optional<RangeRef> moved = shift_range_ref(*formula->array, edit);
                block_changed = moved != std::optional<RangeRef>(*formula->array);
                block = moved ? model::ArrayBlock(*moved) : model::ArrayBlock();
            }
            formula::Expr moved = formula::adjust_refs_for_edit(*tree, host, edited_sheet, edit);
            if (moved.same_tree(*tree) && !block_changed) continue;
            model::Formula next = model::Formula::from_tree(std::move(moved));
            if (next.text.view() == formula->text.view() && !block_changed) continue;
            next.array = std::move(block);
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
