// engine/command_families/whatif/report_grid.cpp — placing numbers and values in a report.
#include "engine/command_families/whatif/report_grid.h"

#include <cmath>
#include <utility>

namespace calvix::engine {

// Fills the sparse cell map of a report, where a later write to a position replaces the earlier
// one.
void ReportGrid::put_text(std::uint32_t row, std::uint32_t col, std::string_view text) {
    cells.insert_or_assign(ReportPos{row, col}, Value::text_from_str(text));
}

void put_report_number(ReportGrid& grid, std::uint32_t row, std::uint32_t col, double x) {
    // -0.0 == 0.0 holds, so the inner test turns a negative zero into plain 0.0 and passes other
    // finite numbers unchanged.
    Value v = std::isfinite(x) ? Value::number(x == 0.0 ? 0.0 : x) : Value::error(ErrorKind::Num);
    grid.cells.insert_or_assign(ReportPos{row, col}, std::move(v));
}

void put_report_value(ReportGrid& grid, std::uint32_t row, std::uint32_t col, Value v) {
    if (v.is_empty()) return;
    grid.cells.insert_or_assign(ReportPos{row, col}, std::move(v));
}

}  // namespace calvix::engine
