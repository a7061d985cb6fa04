// engine/pivot/pivot_probes.cpp — the current-report check and the two
// probes that recompute a report to learn about its data cells.
#include "engine/pivot/pivot_probes.h"

#include <algorithm>

#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

// Answers questions about a report on a sheet by computing it afresh and comparing it with what
// the cells show. The two probing functions share one path: build the cache, run pivot_compute
// with a PivotProbe that says what to note, then pass the result to check_report_current. Only
// after that check do they hand out what the probe noted, because grid positions of the new report
// mean nothing on a sheet that shows a different one. The workbook is only read.
calvix::Expected<void, std::string> check_report_current(const model::Workbook& workbook,
                                                         const model::PivotTable& pivot,
                                                         std::size_t sheet,
                                                         const PivotReport& report) {
    const model::Sheet* s = workbook.find_sheet(sheet);
    if (!s) return std::unexpected(std::string("There's no such sheet."));
    auto stale = [] { return std::unexpected(std::string(kPivotOutOfDate)); };
    if (!pivot.last_range) return stale();
    const RangeRef& r = *pivot.last_range;
    // A report without rows or columns still counts as one cell, the same minimum refresh_pivot
    // uses when it records the range.
    const std::size_t height = std::max<std::size_t>(report.rows.size(), 1);
    const std::size_t width = std::max<std::size_t>(report.width, 1);
    // Range ends are inclusive, hence the + 1: rows 4 to 9 make a height of 6.
    if (std::size_t{r.end.row} - r.start.row + 1 != height ||
        std::size_t{r.end.col} - r.start.col + 1 != width)
        return stale();
    for (std::size_t row = 0; row < report.rows.size(); ++row) {
        const auto& cells = report.rows[row];
        for (std::size_t col = 0; col < cells.size(); ++col) {
            const Value shown = s->value_at(r.start.row + static_cast<std::uint32_t>(row),
                                            r.start.col + static_cast<std::uint32_t>(col));
            if (!shown.eq(cells[col].value)) return stale();
        }
    }
    return {};
}

calvix::Expected<std::set<PivotGridCell>, std::string> pivot_detail_cells(
    const model::Workbook& workbook, const model::PivotTable& pivot, std::size_t sheet) {
    auto cache = build_pivot_cache(workbook, pivot.source, sheet);
    if (!cache) return std::unexpected(cache.error());
    PivotProbe probe;
    // The set must exist before the computation, as it is dereferenced without a test at the end.
    probe.cells.emplace();
    auto report = pivot_compute(workbook, pivot, *cache, &probe);
    if (!report) return std::unexpected(report.error());
    if (auto current = check_report_current(workbook, pivot, sheet, *report); !current)
        return std::unexpected(current.error());
    return std::move(*probe.cells);
}

calvix::Expected<std::optional<PivotDetails>, std::string> pivot_show_details_records(
    const model::Workbook& workbook, const model::PivotTable& pivot, std::size_t sheet,
    std::uint32_t row, std::uint32_t col) {
    auto cache = build_pivot_cache(workbook, pivot.source, sheet);
    if (!cache) return std::unexpected(cache.error());
    PivotProbe probe;
    probe.want = PivotGridCell{row, col};
    probe.records.emplace();
    auto report = pivot_compute(workbook, pivot, *cache, &probe);
    if (!report) return std::unexpected(report.error());
    if (auto current = check_report_current(workbook, pivot, sheet, *report); !current)
        return std::unexpected(current.error());
    // A position that is no data cell is a success holding an empty optional, so callers can tell
    // it from an error.
    if (!probe.found) return std::optional<PivotDetails>();
    const auto& [row_key, col_key] = *probe.found;
    const PivotProbeRecords& noted = *probe.records;
    // Keys lie end to end, row items before column items. With widths 2 and 1, record 4 has its
    // row items at 12 and 13 and its column item at 14.
    const std::size_t stride = noted.row_width + noted.col_width;
    PivotDetails out;
    for (std::size_t k = 0; k < noted.indices.size(); ++k) {
        const std::uint32_t* keys = noted.keys.data() + k * stride;
        // Only as many items as the cell's key holds are compared, so a shorter key takes in every
        // record below it, and an empty one matches all.
        if (!std::equal(row_key.begin(), row_key.end(), keys)) continue;
        if (!std::equal(col_key.begin(), col_key.end(), keys + noted.row_width)) continue;
        out.records.push_back(noted.indices[k]);
    }
    out.cache = std::move(*cache);
    return std::optional<PivotDetails>(std::move(out));
}

}  // namespace calvix::engine
