// engine/cmd/pivot/pivot_chart_binding.h — how a chart names the pivot table
// it follows, and clearing a pivot table's report off its sheet.
#pragma once

#include <cstddef>
#include <string_view>

namespace calvix::engine {

struct Transaction;

// True when a chart's pivot source text ("Sheet1!PivotTable1", with the sheet
// part quoted or not and an optional "[Book.xlsx]" in front) names pivot
// table `pivot` of sheet `sheet` (ASCII case ignored). A text whose sheet or
// name part is empty names nothing.
bool chart_pivot_source_matches(std::string_view source, std::string_view sheet,
                                std::string_view pivot);

// Removes every cell of the pivot table's recorded report range and forgets
// the range; nothing when either position or the range is missing.
void clear_pivot_report(Transaction& tx, std::size_t sheet, std::size_t pivot);

}  // namespace calvix::engine
