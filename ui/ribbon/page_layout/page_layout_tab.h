// ui/ribbon/page_layout/page_layout_tab.h — the Page Layout tab's body:
// themes, margins, orientation, paper size, print area, breaks and print
// titles, the Sheet Options for the screen and for print, and the sheet's
// right-to-left direction; and one row of the Themes menu.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/styles/theme.h"

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void page_layout_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

// One row of the Themes menu: the six accent colours as swatches, then a
// button with the theme's name that applies it and closes the menu.
void theme_menu_row(const std::array<std::uint32_t, model::kThemeColorCount>& colors,
                    std::string_view name, const RibbonContext& ribbon, toolkit::Context& context);

}  // namespace calvix::ui
