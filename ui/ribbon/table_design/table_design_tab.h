// ui/ribbon/table_design/table_design_tab.h — the Table Design tab's body
// for the table under the active cell: its name, resize, duplicates,
// conversion, slicer, the six style options and the style row; and the
// body of the More Table Styles menu.
#pragma once

#include <array>
#include <string_view>

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void table_design_tab(const RibbonContext& ribbon, toolkit::Context& context,
                      RibbonControls* drawn);

// The styles the row shows before its More Table Styles button.
extern const std::array<std::string_view, 7> TABLE_DESIGN_ROW_STYLES;

// The More Table Styles menu: the style gallery, a pick applying the style
// to the table under the active cell with "table.style" and closing the
// menu.
void table_style_menu_body(const RibbonContext& ribbon, toolkit::Context& context);

}  // namespace calvix::ui
