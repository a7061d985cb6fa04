// ui/ribbon/menus/what_if.h — the What-If Analysis menu of the Data tab:
// Goal Seek, Scenario Manager and Data Table.
#pragma once

#include <array>
#include <string_view>

namespace calvix::ui {

class App;
namespace toolkit {
class Context;
}

struct WhatIfEntry {
    std::string_view label;
    std::string_view command;  // "dialog:" and a name opens that dialog
};
extern const std::array<WhatIfEntry, 3> WHAT_IF_ENTRIES;

// The entries top to bottom inside the open popup; a chosen one runs (or
// opens) with {} and the menu closes.
void what_if_menu(App& app, toolkit::Context& context);

}  // namespace calvix::ui
