// engine/pivot/pivot_probes.h — questions asked of a pivot report already on
// its sheet: is it still the report the model computes now, which of its
// cells are data cells, and which source records stand behind one of them.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/expected.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

inline constexpr std::string_view kPivotOutOfDate =
    "The PivotTable report is out of date. Refresh it first.";

// Success when the cells of the pivot's recorded range show exactly the
// report computed now (size and values; formats are not compared).
[[nodiscard]] calvix::Expected<void, std::string> check_report_current(
    const model::Workbook& workbook, const model::PivotTable& pivot, std::size_t sheet,
    const PivotReport& report);

// The grid positions (from the top-left cell of the recorded range) of every
// data cell of the report, once the report is found current.
[[nodiscard]] calvix::Expected<std::set<PivotGridCell>, std::string> pivot_detail_cells(
    const model::Workbook& workbook, const model::PivotTable& pivot, std::size_t sheet);

// The cache and the indices of the admitted records, in record order, whose
// row and column items begin with those of one data cell.
struct PivotDetails {
    PivotCache cache;
    std::vector<std::size_t> records;
};

// The records behind the data cell at grid (row, col); none when that
// position is no data cell (a label, a header, an empty cell).
[[nodiscard]] calvix::Expected<std::optional<PivotDetails>, std::string> pivot_show_details_records(
    const model::Workbook& workbook, const model::PivotTable& pivot, std::size_t sheet,
    std::uint32_t row, std::uint32_t col);

}  // namespace calvix::engine
