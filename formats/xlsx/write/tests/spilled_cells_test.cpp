// formats/xlsx/write/tests/spilled_cells_test.cpp — the cells spills show, as
// a save writes them: row by row across spill ranges side by side, the rest
// of an array that stands for a larger one cell by cell, anchors, hidden
// cells and Empty elements left out, the save's budget of visits and what
// it says past it.
#include "formats/xlsx/write/spilled_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::xlsx::spilled_cells_tests {
namespace {

RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return {{r0, c0}, {r1, c1}};
}

// Spills as a recalculation leaves them, with an anchor formula each:
// E1:E4 (E2 2, E3 3, E4 an Empty element), G1:H2 (H1 5, G2 6, H2 7 under a
// value of its own, 70) and K1:K6, whose stored block K1:K2 holds K2 8 and
// whose rest shows 9 in K3:K6.
void add_spills(model::Sheet& sheet) {
    const auto anchor = [&](std::uint32_t row, std::uint32_t col, const RangeRef& spill) {
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(model::Formula::from_text("A1:A9"));
        cell.value = Value::number(1);
        ASSERT_TRUE(sheet.set_cell(row, col, std::move(cell)));
        sheet.spill_ranges.write()[spill] = CellRef{row, col};
    };
    anchor(0, 4, range(0, 4, 3, 4));
    anchor(0, 6, range(0, 6, 1, 7));
    anchor(0, 10, range(0, 10, 5, 10));
    model::SpillValues& values = sheet.spill_values.write();
    values[{1, 4}] = Value::number(2);
    values[{2, 4}] = Value::number(3);
    values[{3, 4}] = Value();
    values[{0, 7}] = Value::number(5);
    values[{1, 6}] = Value::number(6);
    values[{1, 7}] = Value::number(7);
    sheet.spill_blocks.write()[range(0, 10, 5, 10)] = model::SpillBlock{
        with_rest(Value::from_array(Array::column_of({Value::number(1), Value::number(8)})), 4, 0,
                  Value::number(9))};
    ASSERT_TRUE(sheet.set_value(1, 7, Value::number(70)));
}

// "H1=5" and so on, in the order the walk gives them.
std::vector<std::string> walk(SpilledCells& cells) {
    std::vector<std::string> out;
    while (const auto cell = cells.next())
        out.push_back(cell->at.to_a1() + "=" +
                      std::to_string(static_cast<int>(cell->value->as_number())));
    return out;
}

TEST(SpilledCells, RowByRowAcrossSpillsTheRestCellByCell) {
    model::Sheet sheet("S");
    add_spills(sheet);
    SpilledCells cells(sheet, kMaxSpillCellsSaved);
    EXPECT_EQ(walk(cells), (std::vector<std::string>{"H1=5", "E2=2", "G2=6", "K2=8", "E3=3", "K3=9",
                                                     "K4=9", "K5=9", "K6=9"}));
    // Every cell of the three ranges is visited once, anchors and all.
    EXPECT_EQ(cells.visited(), 4u + 4u + 6u);
    EXPECT_EQ(cells.first_unvisited(), std::nullopt);
}

// A narrow spill beside a wide one finds its values past the wide one's
// in each row, however many they are.
TEST(SpilledCells, ANarrowSpillBesideAWideOneFindsItsValues) {
    model::Sheet sheet("S");
    sheet.spill_ranges.write()[range(0, 0, 2, 0)] = CellRef{0, 0};
    sheet.spill_ranges.write()[range(0, 1, 2, 40)] = CellRef{0, 1};
    model::SpillValues& values = sheet.spill_values.write();
    for (std::uint32_t row = 0; row <= 2; ++row)
        for (std::uint32_t col = 0; col <= 40; ++col)
            if (row != 0 || col > 1) values[{row, col}] = Value::number(row * 100 + col);
    SpilledCells cells(sheet, kMaxSpillCellsSaved);
    std::vector<std::string> column_a;
    std::size_t count = 0;
    while (const auto cell = cells.next()) {
        ++count;
        EXPECT_EQ(cell->value->as_number(), cell->at.row * 100 + cell->at.col) << cell->at.to_a1();
        if (cell->at.col == 0) column_a.push_back(cell->at.to_a1());
    }
    EXPECT_EQ(column_a, (std::vector<std::string>{"A2", "A3"}));
    EXPECT_EQ(count, 3u * 41u - 2u);
}

TEST(SpilledCells, TheBudgetEndsTheWalkAndTellsTheFirstCellLeft) {
    model::Sheet sheet("S");
    add_spills(sheet);
    // Row 1 takes four visits (E1, G1, H1, K1), row 2 three more up to H2.
    SpilledCells cells(sheet, 7);
    EXPECT_EQ(walk(cells), (std::vector<std::string>{"H1=5", "E2=2", "G2=6"}));
    EXPECT_EQ(cells.visited(), 7u);
    EXPECT_EQ(cells.first_unvisited(), (CellRef{1, 10}));
    EXPECT_EQ(cells.last_unvisited_row(), 5u);
    // Only K1:K6 is left past K5: the rows lacking cells end at its last.
    SpilledCells late(sheet, 4 + 4 + 5);
    walk(late);
    EXPECT_EQ(late.first_unvisited(), (CellRef{5, 10}));
    EXPECT_EQ(late.last_unvisited_row(), 5u);
    SpilledCells none(sheet, 0);
    EXPECT_EQ(walk(none), std::vector<std::string>{});
    EXPECT_EQ(none.first_unvisited(), (CellRef{0, 4}));
}

// The worksheet part writes what the walk gives; a save whose budget runs
// out on a sheet names the first cell it left and asks for a recalculation
// on load, and the next sheet, with nothing left, says so too.
TEST(SpilledCells, APartWritesTheWalkAndSaysWhereTheBudgetEnded) {
    model::Workbook book;
    add_spills(book.sheet_mut(0));
    PackageParts whole(1);
    const WorksheetOutput all = write_worksheet_part(book, 0, true, whole);
    EXPECT_EQ(all.left_out, std::vector<std::string>{});
    EXPECT_FALSE(whole.full_calc_on_load_flag);
    for (const std::string_view cell :
         {"<c r=\"H1\"><v>5</v></c>", "<c r=\"H2\"><v>70</v></c>", "<c r=\"K6\"><v>9</v></c>"})
        EXPECT_NE(all.bytes.find(cell), std::string::npos) << cell << "\n" << all.bytes;
    EXPECT_EQ(all.bytes.find("<c r=\"E4\""), std::string::npos) << "an Empty element";
    EXPECT_NE(all.bytes.find("<dimension ref=\"E1:K6\"/>"), std::string::npos);

    PackageParts short_of_visits(1);
    short_of_visits.spill_cells_left = 7;
    const WorksheetOutput cut = write_worksheet_part(book, 0, true, short_of_visits);
    EXPECT_NE(cut.bytes.find("<c r=\"G2\"><v>6</v></c>"), std::string::npos);
    EXPECT_EQ(cut.bytes.find("<c r=\"K2\""), std::string::npos);
    EXPECT_NE(cut.bytes.find("<dimension ref=\"E1:K2\"/>"), std::string::npos);
    ASSERT_EQ(cut.left_out.size(), 1u);
    EXPECT_EQ(cut.left_out[0],
              "sheet \"Sheet1\": the values spilled arrays show from column K on in row 2 "
              "and in rows 3 to 6 were not saved (a save writes " +
                  std::to_string(kMaxSpillCellsSaved) +
                  " of them at most); the file asks to be recalculated when it "
                  "is opened");
    EXPECT_TRUE(short_of_visits.full_calc_on_load_flag);
    EXPECT_EQ(short_of_visits.spill_cells_left, 0u);
    const WorksheetOutput next = write_worksheet_part(book, 0, true, short_of_visits);
    ASSERT_EQ(next.left_out.size(), 1u);
    EXPECT_NE(next.left_out[0].find("from column E on in row 1 and in rows 2 to 6 were"),
              std::string::npos)
        << next.left_out[0];
}

}  // namespace
}  // namespace calvix::xlsx::spilled_cells_tests
