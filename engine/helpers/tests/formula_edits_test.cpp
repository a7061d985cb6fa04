// The workbook pass of an edit: cell formulas on every sheet and defined
// names follow the cells; untouched formulas keep their record.
#include "engine/helpers/formula_edits.h"

#include <gtest/gtest.h>

#include <random>

#include "core/limits.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/cells/cell_store.h"
#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// Checks the workbook-wide formula rewrite in two ways. The first test moves a small block and
// compares exact texts, a defined name and the identity of an untouched record. The second fills
// two sheets from a seeded generator, applies one edit at a time to a fresh copy, and compares
// each cell with the result of parsing, adjusting and printing its formula alone. Both build their
// cells with this helper, which wraps a text in a new formula record without a value or style.
model::Cell formula_cell(std::string_view text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

// The position must hold a stored formula cell, as the lookup and the formula are dereferenced
// unchecked.
std::string text_at(const model::Workbook& book, std::size_t sheet, std::uint32_t r,
                    std::uint32_t c) {
    return std::string(book.sheet(sheet).cells().get(r, c)->formula->text());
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
    // Taken before the rewrite, this copy serves both as the reference for the record comparison
    // and as the unedited start of the second move.
    const model::Workbook before = book;

    // The block A1:A2 goes to row 0, column 4, so its references shift four columns right: A1
    // becomes E1 and A2 becomes E2.
    rewrite_formulas_for_edit(
        book, "Sheet1", formula::SheetEdit::MoveBlock{RangeRef{{0, 0}, {1, 0}}, CellRef{0, 4}});
    // A1:A3 reaches past the moved block, so it stays as written, while $A$1 moves and keeps its
    // dollar signs.
    EXPECT_EQ(text_at(book, 0, 0, 5), "E1+E2+SUM(A1:A3)+$E$1");
    // The bare A1 belongs to the formula's own sheet, Other, so only the reference that names
    // Sheet1 follows the move.
    EXPECT_EQ(text_at(book, 1, 0, 0), "Sheet1!E1*2+A1");
    EXPECT_EQ((*book.names)[0].formula, "Sheet1!$E$1");
    // An untouched formula keeps its shared record.
    EXPECT_EQ(book.sheet(1).cells().get(1, 0)->formula.get(),
              before.sheet(1).cells().get(1, 0)->formula.get());

    // Starts from the unedited copy because the formulas in `book` already point at the first
    // destination.
    model::Workbook to_other = before;
    rewrite_formulas_for_edit(
        to_other, "Sheet1",
        formula::SheetEdit::MoveToSheet{"Other", RangeRef{{0, 0}, {1, 0}}, CellRef{4, 4}});
    // References that follow the block to another sheet gain its name, since the formula itself
    // stays on Sheet1. A1 lands on E5 and A2 on E6.
    EXPECT_EQ(text_at(to_other, 0, 0, 5), "Other!E5+Other!E6+SUM(A1:A3)+Other!$E$5");
}

// The pass goes band by band on several threads; checked against each
// formula carried on its own, on sheets large enough for the threads, with
// formulas above, below and across the edited lines, array formulas and a
// text that does not parse.
TEST(FormulaEditsTest, BandByBandPassMatchesEachFormulaCarriedAlone) {
    // The fixed seed lets a failure be repeated with the same sheets.
    std::mt19937 rng(20261228);
    // Gives a number from 0 to n - 1, so n must be at least 1; with n = 0 the upper bound would
    // wrap around.
    const auto pick = [&rng](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng);
    };
    model::Workbook book;
    book.sheet_mut(0).name = "Data";
    ASSERT_TRUE(book.add_sheet("Other"));
    for (std::size_t s = 0; s < 2; ++s) {
        model::Sheet& sheet = book.sheet_mut(s);
        for (std::uint32_t r = 0; r < 6000; ++r) {
            for (std::uint32_t c = 0; c < 6; ++c) {
                // About two cells in three are plain numbers and the rest formulas, roughly 12000
                // of the 36000 cells on each sheet.
                if (pick(3) != 0) {
                    (void)sheet.set_value(r, c, Value::number(r * 10 + c));
                    continue;
                }
                // Row numbers run from 1 to 6100, so some references point below the 6000 filled
                // rows. The two rows are drawn independently, so a range built from both may have
                // its larger row first.
                const std::string row = std::to_string(pick(6100) + 1);
                const std::string other = std::to_string(pick(6100) + 1);
                std::string text;
                switch (pick(6)) {
                    case 0:
                        text = "A" + row + "*2+$B$" + other;
                        break;
                    case 1:
                        text = "SUM(Data!C" + row + ":D" + other + ")+Other!A" + row;
                        break;
                    case 2:
                        text = "COUNT(" + row + ":" + row + ")+1";
                        break;
                    case 3:
                        text = "E$" + row + "&\"x\"";
                        break;
                    case 4:
                        text = "Data!F" + row + "+(1";  // does not parse
                        break;
                    default:
                        text = "7";
                        break;
                }
                model::Cell cell = formula_cell(text);
                if (pick(50) == 0) {
                    // The block is set on a copy of the formula, which then gets a record of its
                    // own. It starts at the cell itself and covers one to three rows of one
                    // column.
                    model::Formula with_block = *cell.formula;
                    with_block.set_array(RangeRef{{r, c}, {r + pick(3), c}});
                    cell.formula = model::FormulaPtr::make(std::move(with_block));
                }
                (void)sheet.set_cell(r, c, std::move(cell));
            }
        }
    }
    const std::vector<formula::SheetEdit> edits = {
        formula::SheetEdit::InsertLines{3000, 5, false},
        formula::SheetEdit::InsertLines{0, 1, false},
        formula::SheetEdit::DeleteLines{2990, 20, false},
        formula::SheetEdit::InsertLines{2, 3, true},
        formula::SheetEdit::DeleteLines{0, 1, true},
        formula::SheetEdit::InsertCells{RangeRef{{100, 1}, {4000, 2}}, false},
        formula::SheetEdit::DeleteCells{RangeRef{{5, 0}, {5, 3}}, true},
        formula::SheetEdit::MoveBlock{RangeRef{{0, 0}, {2999, 1}}, CellRef{3000, 4}},
        formula::SheetEdit::MoveToSheet{"Other", RangeRef{{10, 2}, {5000, 3}}, CellRef{0, 8}},
    };
    for (const formula::SheetEdit& edit : edits) {
        // Each edit works on its own copy, so its outcome does not depend on the edits before it
        // and `book` stays the reference.
        model::Workbook after = book;
        rewrite_formulas_for_edit(after, "Data", edit);
        // For these two kinds of edit the array blocks are expected to stay where they are, though
        // the references in the texts still move.
        const bool keeps_blocks =
            std::holds_alternative<formula::SheetEdit::MoveBlock>(edit.kind) ||
            std::holds_alternative<formula::SheetEdit::MoveToSheet>(edit.kind);
        std::size_t changed = 0;
        for (std::size_t s = 0; s < 2; ++s) {
            const model::CellStore& old_cells = book.sheet(s).cells();
            const model::CellStore& new_cells = after.sheet(s).cells();
            // The rewrite changes formulas but moves no cells, so old and new are compared at the
            // same position. Equal counts, together with each old position being found below, also
            // rule out added cells.
            ASSERT_EQ(old_cells.len(), new_cells.len());
            for (const model::StoredCell& c :
                 old_cells.range_iter({{0, 0}, {kLastRow, kLastCol}})) {
                model::CellPtr now = new_cells.get(c.row, c.col);
                ASSERT_NE(now, nullptr);
                // Values and styles must come through unchanged, for formula cells as well as
                // plain ones.
                EXPECT_TRUE(now->value.eq(c.cell.value));
                EXPECT_EQ(now->style, c.cell.style);
                if (!c.cell.has_formula()) {
                    EXPECT_FALSE(now->has_formula());
                    continue;
                }
                const model::Formula& was = *c.cell.formula;
                std::string text(was.text());
                std::optional<RangeRef> block =
                    was.array() ? std::optional<RangeRef>(*was.array()) : std::nullopt;
                // A text that does not parse is left alone, its block too.
                if (const auto tree = formula::parse_formula(text)) {
                    // The formula's own sheet name is passed so that references without a sheet
                    // resolve to it: a bare A5 on Other is not touched by an edit of Data. The
                    // expected text comes from the printer, so a formula the edit does not reach
                    // must print back exactly as it was written.
                    text = formula::formula_text(formula::adjust_refs_for_edit(
                        *tree, s == 0 ? "Data" : "Other", "Data", edit));
                    // A block lies on its formula's own sheet, so only blocks on Data, sheet 0,
                    // shift; on Other the references may change but the block stays.
                    if (block && s == 0 && !keeps_blocks) block = shift_range_ref(*block, edit);
                }
                const std::string at = std::to_string(s) + "!" + std::to_string(c.row) + "," +
                                       std::to_string(c.col) + " " + std::string(was.text());
                EXPECT_EQ(now->formula->text(), text) << at;
                EXPECT_EQ(now->formula->array() ? std::optional<RangeRef>(*now->formula->array())
                                                : std::nullopt,
                          block)
                    << at;
                EXPECT_EQ(now->formula->dynamic(), was.dynamic()) << at;
                // The record is replaced exactly when something of it changed.
                const bool same = text == was.text() && now->formula->same_array(was);
                // Compares the handles' addresses in both directions: an unchanged formula must
                // keep the shared record, and a changed one must have a new record, since writing
                // into the old one would alter `book` too.
                EXPECT_EQ(now->formula.get() == c.cell.formula.get(), same) << at;
                changed += same ? 0 : 1;
            }
        }
        // Guards against an empty success: an edit that altered no formula would leave the
        // comparisons above with nothing to prove.
        EXPECT_GT(changed, 0u);
    }
}

}  // namespace
}  // namespace calvix::engine
