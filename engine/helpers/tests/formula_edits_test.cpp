// The workbook pass of a moved block: cell formulas on every sheet and
// defined names follow the cells; untouched formulas keep their record.
#include "engine/helpers/formula_edits.h"

#include <gtest/gtest.h>

#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

model::Cell formula_cell(std::string_view text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

std::string text_at(const model::Workbook& book, std::size_t sheet, std::uint32_t r,
                    std::uint32_t c) {
    return std::string(book.sheet(sheet).cells().get(r, c)->formula->text.view());
}

TEST(FormulaEditsTest, ReferencesWhollyInsideTheBlockMove) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("Other"));
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_cell(0, 5, formula_cell("A1+A2+SUM(A1:A3)+$A$1"));
    (void)book.sheet_mut(1).set_cell(0, 0, formula_cell("Sheet1!A1*2+A1"));
    (void)book.sheet_mut(1).set_cell(1, 0, formula_cell("B7"));
    model::DefinedName name;
    name.name = "first";
    name.formula = "Sheet1!$A$1";
    book.names.write().push_back(name);
    const model::Workbook before = book;

    rewrite_formulas_for_edit(
        book, "Sheet1", formula::SheetEdit::MoveBlock{RangeRef{{0, 0}, {1, 0}}, CellRef{0, 4}});
    EXPECT_EQ(text_at(book, 0, 0, 5), "E1+E2+SUM(A1:A3)+$E$1");
    EXPECT_EQ(text_at(book, 1, 0, 0), "Sheet1!E1*2+A1");
    EXPECT_EQ((*book.names)[0].formula, "Sheet1!$E$1");
    // An untouched formula keeps its shared record.
    EXPECT_EQ(book.sheet(1).cells().get(1, 0)->formula.get(),
              before.sheet(1).cells().get(1, 0)->formula.get());

    model::Workbook to_other = before;
    rewrite_formulas_for_edit(
        to_other, "Sheet1",
        formula::SheetEdit::MoveToSheet{"Other", RangeRef{{0, 0}, {1, 0}}, CellRef{4, 4}});
    EXPECT_EQ(text_at(to_other, 0, 0, 5), "Other!E5+Other!E6+SUM(A1:A3)+Other!$E$5");
}

}  // namespace
}  // namespace calvix::engine
