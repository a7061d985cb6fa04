// ui/sheet_tabs/sheet_tabs_panel.h — the strip under the grid that holds the sheet
// tab bar: 32 points high, in the tab bar's colour, with a 1-point border
// along its top edge. The bar itself (tabs, navigation, New sheet, the split
// handle and the grid's horizontal scrollbar) is the shell's.
#pragma once

namespace calvix::ui {
struct TabsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::sheet_tabs {

inline constexpr float kSheetTabsHeight = 32.0f;

// The strip "sheet_tabs" as wide as the space left, at the layout cursor.
void show_sheet_tabs_panel(const TabsContext& strip, toolkit::Context& context);

}  // namespace calvix::ui::sheet_tabs
