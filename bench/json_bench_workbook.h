// bench/json_bench_workbook.h — the workbook the JSON and file benchmarks
// share: 100,000 rows by 10 columns of numbers, short texts and formulas
// over three styles.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/cells/cell.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::bench {

using calvix::Value;
using calvix::model::Cell;
using calvix::model::Formula;
using calvix::model::FormulaPtr;
using calvix::model::Workbook;

constexpr std::uint32_t kRows = 100'000;
constexpr std::uint32_t kCols = 10;
constexpr std::int64_t kCells = std::int64_t{kRows} * kCols;

// Builds the same workbook on each call, since each cell follows from its position alone. Kinds
// repeat every three cells and a row has ten, so the pattern shifts by one column per row and
// every column mixes all three.
inline Workbook make_workbook() {
    Workbook book = Workbook::without_sheets();
    for (int i = 0; i < 3; ++i) {
        // The ids from intern are dropped; the cell loop writes ids 1 to 3 itself, so change the
        // two together.
        calvix::model::Style style;
        style.font.bold = i == 1;
        style.font.italic = i == 2;
        style.fill.pattern =
            i == 0 ? calvix::model::PatternType::Solid : calvix::model::PatternType::None;
        (void)book.styles.write().intern(style);
    }
    const auto added = book.add_sheet("Data");
    if (!added) std::abort();
    calvix::model::Sheet& sheet = book.sheet_mut(*added);
    static const char* const kWords[] = {"abc",         "north", "quarterly", "Lisbon",
                                         "total sales", "x1",    "Ångström",  "report-12"};
    for (std::uint32_t row = 0; row < kRows; ++row) {
        // Formula text counts rows from 1, so row 0 refers to A1.
        const std::string r = std::to_string(row + 1);
        for (std::uint32_t col = 0; col < kCols; ++col) {
            const std::uint64_t index = std::uint64_t{row} * kCols + col;
            Cell cell;
            // Every seventh cell is styled: index 7 gets 1 + 7 % 3 = 2, index 14 gets 3, index 21
            // gets 1.
            cell.style = static_cast<std::uint32_t>(index % 7 == 0 ? 1 + index % 3 : 0);
            switch (index % 3) {
                case 0:
                    // Odd indexes can give fractions: index 15 is row 1, column 5, so 6.25.
                    cell.value = Value::number(index % 2 ? static_cast<double>(row) * 1.25 + col
                                                         : static_cast<double>(row + col));
                    break;
                case 1:
                    cell.value = Value::text_from_str(kWords[index % 8]);
                    break;
                default:
                    cell.formula = FormulaPtr::make(Formula::from_text(
                        index % 2 ? "A" + r + "*2+B" + r : "SUM(A" + r + ":C" + r + ")"));
                    // Set directly from the row; nothing here evaluates the formula.
                    cell.value = Value::number(static_cast<double>(row) * 3 + 1);
            }
            // Stopping here keeps a benchmark from measuring a partly filled sheet.
            if (!sheet.set_cell(row, col, std::move(cell))) std::abort();
        }
    }
    return book;
}

}  // namespace calvix::bench
