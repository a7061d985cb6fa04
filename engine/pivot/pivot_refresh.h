// engine/pivot/pivot_refresh.h — refresh_pivot: the one operation that puts
// a pivot table's report onto its sheet, after every check of the place has
// passed, and first_key_in_range, the spilled values in the way.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calc/base/limits.h"
#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "model/styles/style.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct PivotCache;
struct ReportCell;

// The style of one report cell: the pivot's style name, the row kind, the
// cell, and whether the cell is emphasised (the last header row, a filter
// row's name). The palettes live with the formatting commands, which supply
// this.
using PivotCellStyle = FunctionRef<model::Style(std::string_view style_name, std::uint8_t row_kind,
                                                const ReportCell& cell, bool emphasis)>;

// A style made from the cell alone (its number format, its indent, bold for
// emphasised and grand-total cells, italic for the message), for callers
// without a palette.
model::Style plain_pivot_cell_style(std::string_view style_name, std::uint8_t row_kind,
                                    const ReportCell& cell, bool emphasis);

// The first key, in the map's order (row by row), inside `range` and, when
// `exclude` is given, outside it: with a sheet's spilled values, the first
// spilled value in the way of a report.
std::optional<CellRef> first_key_in_range(const std::map<CellRef, Value>& keys,
                                          const RangeRef& range,
                                          const std::optional<RangeRef>& exclude);

// Rebuilds the report of pivot `pivot_index` of sheet `sheet` and writes it;
// the range it now occupies, or the message of the first failing check
// (nothing changed then). `cache`, when given, is the cache already built
// from the pivot's source for this edit; the calculated fields share
// `lambda_budget`.
[[nodiscard]] calvix::Expected<RangeRef, std::string> refresh_pivot(
    model::Workbook& workbook, std::size_t sheet, std::size_t pivot_index, bool replace,
    PivotCellStyle style, const PivotCache* cache = nullptr,
    std::uint64_t lambda_budget = calc::kLambdaBudget);

}  // namespace calvix::engine
