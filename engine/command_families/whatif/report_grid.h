// engine/command_families/whatif/report_grid.h — ReportGrid: the cells of a statistics report
// (the regression and ANOVA tools, the Data Analysis tools) before it is
// written to its output range, and the writes that place numbers, values and
// texts in it.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace calvix::engine {

// A position within the report, counted from 0; ordered by row, then column.
struct ReportPos {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend auto operator<=>(const ReportPos&, const ReportPos&) = default;
};

struct ReportGrid {
    // A position without an entry is an empty cell of the report.
    std::map<ReportPos, Value> cells;
    // Positions whose written cell is shown with the number format "0.00%".
    std::vector<ReportPos> percent_cells;

    // Stores a copy of the text at (row, col), replacing any entry.
    void put_text(std::uint32_t row, std::uint32_t col, std::string_view text);
};

// Stores the number at (row, col), replacing any entry: a NaN or an infinity
// as #NUM!, −0 as 0. Never fails.
void put_report_number(ReportGrid& grid, std::uint32_t row, std::uint32_t col, double x);

// Stores the value at (row, col), replacing any entry; Empty changes nothing.
void put_report_value(ReportGrid& grid, std::uint32_t row, std::uint32_t col, Value v);

}  // namespace calvix::engine
