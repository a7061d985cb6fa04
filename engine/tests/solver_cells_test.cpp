// The solver's variable-cell check: formulas anywhere in the list fail it,
// empty cells, constants and spilled values pass.
#include "engine/command_families/whatif/solver_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace calvix::engine {
namespace {

TEST(SolverCells, AnyFormulaCell) {
    model::Sheet sheet("S");
    ASSERT_TRUE(sheet.set_value(0, 0, Value::number(1)));
    ASSERT_TRUE(sheet.set_value(1, 0, Value::text_from_str("x")));
    // A formula whose result is a constant still counts as a formula.
    ASSERT_TRUE(
        sheet.set_cell(2, 0,
                       model::Cell{Value::number(3),
                                   model::FormulaPtr::make(model::Formula::from_text("1+2")), 0}));
    // A value shown by a spill, with no formula stored at its position.
    sheet.spill_values.write()[CellRef{5, 0}] = Value::number(9);
    ASSERT_TRUE(sheet.set_cell_style(6, 0, 0));

    const struct {
        std::vector<CellRef> cells;
        bool any;
    } cases[] = {
        {{}, false},
        {{{0, 0}, {1, 0}, {9, 9}}, false},
        {{{5, 0}, {6, 0}}, false},
        {{{0, 0}, {2, 0}, {9, 9}}, true},
        {{{2, 0}}, true},
        {{{1048575, 16383}, {2, 0}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(any_formula_cell(c.cells, sheet), c.any) << c.cells.size();
}

}  // namespace
}  // namespace calvix::engine
