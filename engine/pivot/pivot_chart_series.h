// engine/pivot/pivot_chart_series.h — the series of a chart that draws a pivot
// report, the text by which such a chart names its pivot, and bringing every
// chart bound to a pivot up to date with its report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotReport;

// At most this many leaf rows go into a series.
inline constexpr std::size_t kMaxPivotChartPoints = 10'000;

// One series per report series, its values the entry's column over the leaf
// rows, its categories the label column over them; absolute references on
// `sheet` counted from the report's top-left cell `top_left`.
std::vector<model::Series> pivot_chart_series(std::string_view sheet, CellRef top_left,
                                              const PivotReport& report);

// "Sheet2!PivotTable1", the sheet in its reference form.
std::string pivot_link_text(std::string_view sheet, std::string_view pivot);

// The sheet part (unquoted) and the trimmed pivot name of a chart's pivot
// text, after an optional "[Book]" in front, split at its first or its last
// '!'; none when either part is empty or there is no '!'.
std::optional<std::pair<std::string, std::string_view>> split_pivot_link(std::string_view link,
                                                                         bool at_last_bang);

// True when a chart's `pivot` text (an optional "[Book]" in front, split at
// its last '!') names pivot `pivot` of sheet `sheet`, ASCII case ignored.
bool pivot_link_names(std::string_view link, std::string_view sheet, std::string_view pivot);

// Gives every chart of the workbook bound to the pivot the series of
// `report`; nothing when no chart is bound to it.
void update_pivot_charts(model::Workbook& workbook, std::string_view sheet, std::string_view pivot,
                         CellRef top_left, const PivotReport& report);

}  // namespace calvix::engine
