// ui/grid/menus/filter_dropdown.h — the autofilter dropdown of a filtered
// column: sort buttons, a searchable list of the column's shown values
// with check boxes, and Clear Filter and Apply, which send the column's
// new criterion as "data.filterBy". The pointer or the keyboard opens it by
// setting the App's request; the value list is worked out once when it
// opens (the edited list then lives in the toolkit's memory for the
// column) instead of every frame.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/grid/menus/filter_values.h"

namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// The needle of a search text: trimmed, lowercased.
std::string filter_needle(std::string_view search);
bool filter_matches(const FilterValue& value, std::string_view needle);

// "data.filterBy"'s parameters for Apply: the matching checked values (and
// the blanks flag), or "clear" when every entry counts as checked.
nlohmann::json filter_apply_params(std::span<const FilterValue> values, std::string_view needle,
                                   std::uint32_t column);

// Sets every matching entry (every entry without a needle) to `on`.
void select_all_matching(std::vector<FilterValue>& values, std::string_view needle, bool on);

// The open filter drop-down of the active window, hung left of its button
// and kept right of `cells_left` (the cell area's left edge, when known), so
// that a button in column A opens its panel under the column, not over the
// row headings.
void show_filter_dropdown(const GridContext& grid, toolkit::Context& context,
                          std::optional<float> cells_left = std::nullopt);

}  // namespace calvix::ui::grid
