// ui/sheet_tabs/tab_color_menu.h — the Tab Color submenu of a sheet tab's menu: the
// colour picker with "No Color" first and its More Colors editor. A pick
// sends "sheet.tabColor" for the tab's sheet ("none" for No Color) and
// closes the menu.
#pragma once

#include <cstdint>

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

// The submenu's content for sheet `sheet` (the sheet the tab menu was
// opened on, not necessarily the active one), inside its open menu.
void tab_color_menu(AppAccess& app, toolkit::Context& context, std::uint64_t sheet);

}  // namespace calvix::ui
