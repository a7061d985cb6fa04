// ui/pivot_pane/pivot_field_menu.h — the menu under a field button of the
// PivotTable Fields pane: the moves to the other areas, sorting and
// grouping or the value settings, and removal, each one pivot command.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui {
struct PaneContext;
}

namespace calvix::ui::pivot_pane {

inline constexpr std::string_view kSigmaValues = "\u03a3 Values";

// One item of the menu: its caption (before translation), the command and
// its parameters; a separator has an empty caption.
struct FieldMenuItem {
    std::string caption;
    std::string command;
    nlohmann::json params;
};

// The menu's items, top to bottom, for a field shown as `name` in the box of
// `area` of pivot table `pivot`; `sigma` marks the pseudo-field of all value
// fields, which only moves between rows and columns.
std::vector<FieldMenuItem> pivot_field_menu_items(std::string_view area, std::string_view name,
                                                  bool sigma, std::string_view pivot);

// Draws the items inside the open menu; a click runs its command.
void pivot_field_menu(const PaneContext& pane, std::string_view area, std::string_view name,
                      bool sigma, std::string_view pivot);

}  // namespace calvix::ui::pivot_pane
