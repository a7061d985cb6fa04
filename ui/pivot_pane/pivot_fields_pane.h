// ui/pivot_pane/pivot_fields_pane.h — the PivotTable Fields pane: the source
// fields with their tick boxes, the four area boxes with their field
// buttons and menus, and the actions row. It draws what the host's cached
// "pivot.fields" answer says and sends every change as a pivot command.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/palette.h"

namespace calvix::ui {
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::pivot_pane {

// The display name of one item of an area list: a text as it stands, an
// object's "name", else its "field", else its "sourceCol"; none otherwise.
std::optional<std::string> pivot_area_item_name(const nlohmann::json& item);

// The names an area box shows for `area` ("filters", "columns", "rows",
// "values"), the pseudo-field "Σ Values" placed in its host area when two
// or more value fields exist.
std::vector<std::string> area_box_names(const nlohmann::json& result, std::string_view area);

// The area a ticked field goes to: "values" for a numeric field, else
// "rows".
std::string_view area_for_new_field(bool numeric) noexcept;

// A field button's text: the name, a blank and the small down triangle.
std::string field_button_label(std::string_view name);

// Where a row of items `widths` wide, `gap` apart, wraps in `available`
// width: per item, whether it starts a new line (never the first; an item
// wider than the row stands alone on its line).
std::vector<bool> row_breaks(std::span<const float> widths, float available, float gap);

struct PaneColors {
    theme::Color panel;
    theme::Color surface;
    theme::Color secondary;
};

void pivot_fields_pane(const PaneContext& pane, toolkit::Context& context,
                       const nlohmann::json& result, std::string_view pivot,
                       const PaneColors& colors);

}  // namespace calvix::ui::pivot_pane
