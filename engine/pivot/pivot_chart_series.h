// engine/pivot/pivot_chart_series.h — the series of a chart that follows a
// pivot table, the text by which such a chart names its pivot table, and
// bringing every chart that follows a pivot table up to date with its report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/limits.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotReport;
struct PivotSeries;

// "Sheet2!PivotTable1": the sheet name as references write it (quoted when
// it needs quoting), the pivot name unchanged.
std::string pivot_source_text(std::string_view sheet, std::string_view pivot);

// The sheet name (unquoted) and the pivot name of a chart's pivot source
// text. The text is trimmed, a leading "[Book]" is dropped (a '[' without a
// ']' drops only the '['), and the text splits at its last '!'; none when
// there is no '!' or either part is empty after trimming.
std::optional<std::pair<std::string, std::string>> parse_pivot_source(std::string_view text);

// True when `source` parses and names pivot `pivot` of sheet `sheet`, both
// compared ignoring ASCII case only.
bool pivot_source_matches(std::string_view source, std::string_view sheet, std::string_view pivot);

// The positions, ascending, of the sheets holding at least one chart that
// follows pivot `pivot` of sheet `sheet`.
std::vector<std::size_t> sheets_with_pivot_charts(const model::Workbook& workbook,
                                                  std::string_view sheet, std::string_view pivot);

// The absolute reference, on `sheet`, of column `first_col + col_offset`
// over the rows `first_row + offset` of `row_offsets`, cut into runs of
// consecutive offsets in the order given: "S!$B$4", "S!$B$4:$B$6", or
// "(S!$B$4:$B$5,S!$B$8)" for several runs. None without offsets or when a
// row or the column passes 32 bits.
std::optional<std::string> column_runs_reference(std::string_view sheet, std::uint32_t first_row,
                                                 std::uint32_t first_col, std::uint32_t col_offset,
                                                 std::span<const std::uint32_t> row_offsets);

// The series of one value column over the rows `row_offsets`: its values
// the column's reference, its name the caption as a text literal, its
// categories `categories`; none when the values cannot be referenced.
std::optional<model::Series> pivot_value_series(std::string_view sheet, std::uint32_t first_row,
                                                std::uint32_t first_col,
                                                std::span<const std::uint32_t> row_offsets,
                                                const std::optional<std::string>& categories,
                                                const PivotSeries& column);

// One series per value column of `report`, in order, over its first
// kMaxPivotChartPoints plotted rows, references counted from the report's
// first output cell (`first_row`, `first_col`) on `sheet`.
std::vector<model::Series> pivot_chart_series(std::string_view sheet, std::uint32_t first_row,
                                              std::uint32_t first_col, const PivotReport& report);

// Gives every chart that follows pivot `pivot` of sheet `sheet` the series
// of `report`, built once; other charts and sheets are not touched, and no
// sheet is taken for writing when no chart follows the pivot table.
void refresh_pivot_charts(model::Workbook& workbook, std::string_view sheet, std::string_view pivot,
                          std::uint32_t first_row, std::uint32_t first_col,
                          const PivotReport& report);

}  // namespace calvix::engine
