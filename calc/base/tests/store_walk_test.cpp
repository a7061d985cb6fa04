// calc/base/tests/store_walk_test.cpp — the walk of the formula cells, cut into
// any number of stretches, against a plain walk of every stored cell: the
// same formula cells in the same order, with formulas at the first and last
// cells of leaves, at the first and last rows of bands, given to cells in
// place, past the grid and on sheets between sheets of values;
// and sheets of values passed without reading a cell.
#include "calc/base/store_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/limits.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

model::Cell number_cell(double x) {
    model::Cell cell;
    cell.value = Value::number(x);
    return cell;
}

model::Cell formula_cell() {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text("=1+1"));
    return cell;
}

// Numbers in rows [0, rows) of columns [0, cols).
void fill_numbers(model::Sheet& sheet, std::uint32_t rows, std::uint32_t cols) {
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            ASSERT_TRUE(sheet.set_cell(r, c, number_cell(r * 100.0 + c)));
}

// The positions of the first and last cell of each leaf of the sheet.
std::vector<CellRef> leaf_edges(const model::Sheet& sheet) {
    std::vector<CellRef> out;
    sheet.cells().for_each_leaf([&](std::uint32_t base, const model::Band::Leaf& leaf) {
        out.push_back({base + leaf.front_row(), leaf.slots.front().col()});
        out.push_back({base + leaf.back_row(), leaf.slots.back().col()});
    });
    return out;
}

// Forgets the counts of the leaf holding (row, col), changing nothing else.
struct Case {
    const char* name;
    std::function<void(model::Workbook&)> fill;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"no formula at all",
         [](model::Workbook& wb) {
             fill_numbers(wb.sheet_mut(0), 300, 10);
             (void)wb.add_sheet("Empty");
         }},
        {"formulas at the first and last cells of every third leaf",
         [](model::Workbook& wb) {
             model::Sheet& sheet = wb.sheet_mut(0);
             fill_numbers(sheet, 300, 10);
             const std::vector<CellRef> edges = leaf_edges(sheet);
             for (std::size_t i = 0; i < edges.size(); i += 6) {
                 ASSERT_TRUE(sheet.set_cell(edges[i].row, edges[i].col, formula_cell()));
                 if (i + 1 < edges.size()) {
                     ASSERT_TRUE(
                         sheet.set_cell(edges[i + 1].row, edges[i + 1].col, formula_cell()));
                 }
             }
         }},
        {"formulas at the first and last rows of bands",
         [](model::Workbook& wb) {
             model::Sheet& sheet = wb.sheet_mut(0);
             fill_numbers(sheet, 400, 3);
             for (const std::uint32_t row : {63u, 64u, 191u, 192u, 383u})
                 ASSERT_TRUE(sheet.set_cell(row, row % 2 == 0 ? 0 : 2, formula_cell()));
         }},
        {"bands of formulas apart and side by side",
         [](model::Workbook& wb) {
             model::Sheet& sheet = wb.sheet_mut(0);
             fill_numbers(sheet, 1000, 2);
             for (const std::uint32_t row : {5u, 70u, 140u, 600u, 700u, 999u})
                 ASSERT_TRUE(sheet.set_cell(row, 1, formula_cell()));
         }},
        {"only the last band of a sheet after sheets of values and an empty sheet",
         [](model::Workbook& wb) {
             fill_numbers(wb.sheet_mut(0), 200, 4);
             (void)wb.add_sheet("Empty");
             const std::size_t last = wb.add_sheet("Last").value();
             model::Sheet& sheet = wb.sheet_mut(last);
             fill_numbers(sheet, 130, 4);
             ASSERT_TRUE(sheet.set_cell(129, 3, formula_cell()));
         }},
        {"formulas given to cells in place, among numbers",
         [](model::Workbook& wb) {
             model::Sheet& sheet = wb.sheet_mut(0);
             fill_numbers(sheet, 300, 10);
             ASSERT_TRUE(sheet.set_cell(100, 4, formula_cell()));
             // A formula given to a stored number, and one taken away again.
             ASSERT_TRUE(sheet.set_formula(
                 250, 0, model::FormulaPtr::make(model::Formula::from_text("=1+1"))));
             ASSERT_TRUE(sheet.set_formula(250, 0, {}));
             ASSERT_TRUE(sheet.set_formula(
                 20, 7, model::FormulaPtr::make(model::Formula::from_text("=2+2"))));
         }},
        {"cells past the grid",
         [](model::Workbook& wb) {
             model::CellStore store;
             store.set(3, 0, formula_cell());
             store.set(kLastRow, kLastCol, formula_cell());
             store.set(kLastRow + 1, 0, formula_cell());
             store.set(5, kLastCol + 3, formula_cell());
             store.set(kLastRow + 70, 2, number_cell(1));
             wb.sheet_mut(0).replace_cells(std::move(store));
         }},
        {"formulas scattered at random among values on three sheets",
         [](model::Workbook& wb) {
             std::mt19937 rng(11);
             (void)wb.add_sheet("Two");
             (void)wb.add_sheet("Three");
             for (std::size_t s = 0; s < 3; ++s) {
                 model::Sheet& sheet = wb.sheet_mut(s);
                 fill_numbers(sheet, 500, 6);
                 // The second sheet's formulas lie in its first band alone.
                 for (int k = 0; k < 12; ++k) {
                     const std::uint32_t row = rng() % (s == 1 ? 64 : 500);
                     ASSERT_TRUE(sheet.set_cell(row, rng() % 6, formula_cell()));
                 }
             }
         }},
    };
    return all;
}

// "sheet!A1 " for each formula cell, in the walk's order.
std::string text(const std::vector<CellKey>& keys) {
    std::string out;
    for (const CellKey& k : keys)
        out += std::to_string(k.sheet) + "!" + CellRef{k.row, k.col}.to_a1() + " ";
    return out;
}

// Every stored formula cell up to `last`, from a walk of every stored cell.
std::vector<CellKey> every_formula(const model::Workbook& wb, const CellRef& last) {
    std::vector<CellKey> out;
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        for (const model::StoredCell c : wb.sheet(s).cells().range_iter({{0, 0}, last}))
            if (c.cell.has_formula()) out.push_back({s, c.row, c.col});
    return out;
}

TEST(StoreWalkTest, MeetsEveryFormulaCellInOrderHoweverCut) {
    for (const Case& c : cases()) {
        model::Workbook wb = model::Workbook::new_workbook();
        c.fill(wb);
        for (const CellRef last : {CellRef{kLastRow, kLastCol}, CellRef{~0u, ~0u}}) {
            const std::string want = text(every_formula(wb, last));
            for (const unsigned parts : {1u, 2u, 3u, 7u, 64u}) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(parts) + " parts" +
                             (last.row == ~0u ? ", past the grid" : ""));
                const std::vector<WalkStretch> stretches = cut_walk(wb, parts);
                ASSERT_GE(stretches.size(), 1u);
                EXPECT_LE(stretches.size(), parts);
                std::vector<CellKey> met;
                for (const WalkStretch& stretch : stretches) {
                    std::uint64_t formulas = 0;
                    walk_stretch_cells(wb, stretch, last,
                                       [&](std::size_t s, const model::StoredCell& cell) {
                                           if (!cell.cell.has_formula()) return;
                                           met.push_back({s, cell.row, cell.col});
                                           ++formulas;
                                       });
                    // The room a stretch's walk is given.
                    EXPECT_GE(stretch.cells, formulas);
                }
                EXPECT_EQ(text(met), want);
            }
        }
    }
}

TEST(StoreWalkTest, PassesSheetsOfValuesWithoutReadingACell) {
    model::Workbook wb = model::Workbook::new_workbook();
    fill_numbers(wb.sheet_mut(0), 2000, 5);
    const std::size_t second = wb.add_sheet("Two").value();
    fill_numbers(wb.sheet_mut(second), 300, 5);
    ASSERT_TRUE(wb.sheet_mut(second).set_cell(150, 2, formula_cell()));
    std::uint64_t read = 0;
    std::uint64_t room = 0;
    for (const WalkStretch& stretch : cut_walk(wb, 4)) {
        room += stretch.cells;
        walk_stretch_cells(wb, stretch, CellRef{kLastRow, kLastCol},
                           [&](std::size_t s, const model::StoredCell&) {
                               EXPECT_EQ(s, second);
                               ++read;
                           });
    }
    EXPECT_EQ(room, 1u);
    // The one leaf that holds the formula, at most.
    EXPECT_GE(read, 1u);
    EXPECT_LE(read, model::Band::kLeafCells);
}

// The bound on formula cells that sizes a first recalculation's tables: the
// formula cells of every sheet, none for values, texts or styles alone, and
// one fewer once a formula is cleared.
TEST(StoreWalkTest, FormulaCellBoundCountsTheFormulaCellsOfEverySheet) {
    model::Workbook book = model::Workbook::new_workbook();
    const std::size_t data = book.add_sheet("Data").value();
    EXPECT_EQ(formula_cell_bound(book), 0u);
    for (std::uint32_t r = 0; r < 600; ++r) {
        (void)book.sheet_mut(0).set_cell(r, 0, number_cell(r));
        (void)book.sheet_mut(0).set_cell(r, 1, model::Cell{Value::text_from_str("t"), {}, 0});
        (void)book.sheet_mut(data).set_cell(r, 2, model::Cell{Value(), {}, 3});
    }
    EXPECT_EQ(formula_cell_bound(book), 0u);
    (void)book.sheet_mut(0).set_cell(7, 4, formula_cell());
    (void)book.sheet_mut(0).set_cell(599, 0, formula_cell());
    (void)book.sheet_mut(data).set_cell(70000, 1, formula_cell());
    EXPECT_EQ(formula_cell_bound(book), 3u);
    (void)book.sheet_mut(0).set_cell(7, 4, model::Cell{});
    EXPECT_EQ(formula_cell_bound(book), 2u);
}

}  // namespace
}  // namespace calvix::calc
