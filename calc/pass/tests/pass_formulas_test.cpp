// calc/pass/tests/pass_formulas_test.cpp — finding the formula cells of a full
// recalculation: a walk cut into stretches (walked at once) finds the same
// cells, in the same order, as one walk, wherever the cuts fall.
#include "calc/pass/pass_formulas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/tests/eval_fixture.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;

// Flattens a pass into one string: keys in slot order, then seeds, then the slot list. Comparing
// two such strings checks order as well as content, and a mismatch prints readable cell names.
std::string cells_of(const FullPass& pass) {
    std::string out;
    const auto name = [](const CellKey& k) {
        return std::to_string(k.sheet) + "!" + CellRef{k.row, k.col}.to_a1();
    };
    for (std::size_t slot = 0; slot < pass.formulas.map.size(); ++slot) {
        out += name(pass.formulas.map.key_at(slot));
        // A formula whose tree is null still takes a slot, so it is marked here and not skipped.
        out += pass.formulas.map.value_at(slot).tree != nullptr ? " " : "(no tree) ";
    }
    out += "| seeds ";
    for (const CellKey& k : pass.seeds) out += name(k) + " ";
    out += "| slots ";
    // An npos entry prints as "-", which keeps the later entries in their positions.
    for (const std::size_t s : pass.formulas.slots)
        out += s == FormulaMap::npos ? "- " : std::to_string(s) + " ";
    return out;
}

// Each fill receives a fresh, empty book, so sheets and cells never carry over between cases.
struct PassFormulasCase {
    const char* name;
    std::function<void(EvalBook&)> fill;
};

TEST(PassFormulasTest, AWalkCutIntoStretchesFindsWhatOneWalkFinds) {
    const std::vector<PassFormulasCase> cases = {
        {"an empty workbook", [](EvalBook&) {}},
        {"one band only",
         [](EvalBook& b) {
             for (std::uint32_t r = 0; r < 10; ++r) b.set(r, 1, "=A1+" + std::to_string(r));
         }},
        {"a long column with values between formulas",
         [](EvalBook& b) {
             // Rows 0, 4, 8 and so on hold 7; the rest hold formulas, with the column cycling
             // through 0 to 2. Row 5, for example, puts a formula in column 2.
             for (std::uint32_t r = 0; r < 5'000; ++r) b.set(r, r % 3, r % 4 == 0 ? "7" : "=A1*2");
         }},
        {"three sheets, the middle one without formulas",
         [](EvalBook& b) {
             b.add_sheet("Two");
             b.add_sheet("Three");
             for (std::uint32_t r = 0; r < 700; ++r) {
                 b.set(0, r, 0, "=1+1");
                 b.set(1, r, 0, "5");
                 // Tripling the row leaves gaps and stretches this sheet to row index 2097, while
                 // the other two end at 699.
                 b.set(2, r * 3, 2, "=Sheet1!A1");
             }
         }},
        {"formula texts that do not parse in every stretch",
         [](EvalBook& b) {
             // Rows 0, 500 and so on up to 2500 get the broken text, six in all.
             for (std::uint32_t r = 0; r < 3'000; ++r) {
                 model::Cell cell;
                 cell.formula = model::FormulaPtr::make(
                     model::Formula::from_text(r % 500 == 0 ? "=1+" : "=2*3"));
                 // Checking the result makes a refused cell fail the test instead of quietly
                 // shrinking the case.
                 EXPECT_TRUE(b.wb.sheet_mut(0).set_cell(r, 0, std::move(cell)));
             }
         }},
    };
    for (const PassFormulasCase& c : cases) {
        SCOPED_TRACE(c.name);
        EvalBook book;
        c.fill(book);
        // The single-walker result is the reference; no expected cells are written out by hand.
        const std::string alone = cells_of(full_pass(book.wb, 1));
        // Every count runs on the same book, so a pass must not change what the next one finds.
        for (const unsigned walkers : {2u, 3u, 7u}) {
            SCOPED_TRACE(walkers);
            EXPECT_EQ(cells_of(full_pass(book.wb, walkers)), alone);
        }
    }
}

}  // namespace
}  // namespace calvix::calc
