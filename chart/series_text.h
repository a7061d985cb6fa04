// chart/series_text.h — reading a chart's series texts against the workbook:
// evaluating them without writing, showing cell values as text, and taking a
// reference text apart into its sheet and range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::chart {

// The most values one series text yields.
inline constexpr std::size_t kMaxSeriesValues = 100'000;
// How deep parenthesised unions nest before the text is read as one formula.
inline constexpr int kMaxUnionDepth = 4;

// The values of a series text evaluated at row 0, column 0 of the sheet: a
// union in parentheses, "(A1:A3,C1:C3)", gives its parts' values in order; an
// array its elements row by row; anything else its one value. At most
// kMaxSeriesValues values; an empty text gives none.
std::vector<Value> eval_series_text(const model::Workbook& workbook, std::uint64_t sheet,
                                    std::string_view text);

// The text a cell value shows in a chart: General for numbers, the literal of
// an error, TRUE or FALSE, the first element of an array.
std::string value_display_text(const Value& value);

// The sheet and range of a reference text such as "='My Sheet'!$B$2:$B$9";
// without a sheet part the sheet is `sheet`. None when the sheet does not
// exist or the range does not parse.
std::optional<std::pair<std::uint64_t, RangeRef>> parse_sheet_range(const model::Workbook& workbook,
                                                                    std::uint64_t sheet,
                                                                    std::string_view text);

}  // namespace calvix::chart
