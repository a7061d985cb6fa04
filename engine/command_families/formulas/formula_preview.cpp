// engine/command_families/formulas/formula_preview.cpp — previews of evaluated formulas.
#include "engine/command_families/formulas/formula_preview.h"

#include <variant>

#include "calc/pass/eval_formula.h"
#include "model/workbook.h"

namespace calvix::engine {

ValuePreview formula_preview(calc::EvalOnlySession& session, const formula::Expr& tree,
                             std::uint64_t sheet, CellRef at, PreviewBounds bounds) {
    // The result is either a finished value or, for a formula that stands for a range, just the
    // sheet and range.
    std::variant<Value, calc::SheetArea> read =
        session.eval_or_area(tree, {}, sheet, at.row, at.col);
    if (const Value* value = std::get_if<Value>(&read)) return value_preview(*value, bounds);
    const calc::SheetArea& area = std::get<calc::SheetArea>(read);
    // The area names its own sheet, which can differ from `sheet`, where the formula is evaluated.
    return area_preview(session.workbook().find_sheet(area.sheet), area.range, bounds);
}

}  // namespace calvix::engine
