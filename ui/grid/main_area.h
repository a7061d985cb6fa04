// ui/grid/main_area.h — the main window's panels that sit on the grid view:
// the grid with the sheet tab bar row and the status bar row below it, the
// formula bar row above, and the grid's horizontal scrollbar in the tab row. The program installs
// them into the App's panels at start-up.
#pragma once

namespace calvix::ui {
class AppAccess;
}  // namespace calvix::ui

namespace calvix::ui::grid {

void install_main_panels(AppAccess& app);

}  // namespace calvix::ui::grid
