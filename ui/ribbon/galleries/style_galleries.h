// ui/ribbon/galleries/style_galleries.h — the table style and cell style
// galleries: the 60 built-in table styles as small table pictures and the
// 47 built-in cell styles as sample cells, each drawn in an open drop-down
// and closing it after a pick. The picture of one table style is shared
// with the Table Design tab's quick strip.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/styles/theme.h"
#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

struct RibbonContext;
namespace toolkit {
class Context;
}

// The table style families in gallery order, with their counts.
struct TableStyleFamily {
    std::string_view name;
    int count;
};
std::span<const TableStyleFamily> table_style_families() noexcept;

// The cell style sections in gallery order.
struct CellStyleSection {
    std::string_view heading;
    std::span<const std::string_view> names;
};
std::span<const CellStyleSection> cell_style_sections() noexcept;

// Paints the picture of `style` (header band, banded rows, row lines and
// text marks) into [min, max], with `theme` for its theme colours.
void paint_table_style_preview(const theme::Palette& palette, ImVec2 min, ImVec2 max,
                               const model::Theme& theme, std::string_view style);

// The body of one family's grid: "TableStyle" + family + 1 … count, seven
// to a row; a pick runs `command` with {"style": name} and closes the menu.
void table_style_cells(int count, std::string_view family, const model::Theme& theme,
                       const RibbonContext& ribbon, toolkit::Context& context,
                       std::string_view command);
// The body of one section's grid, six to a row; a pick runs
// "home.cellStyle" with {"name": name} and closes the menu.
void cell_style_cells(std::span<const std::string_view> names, const model::Theme& theme,
                      const RibbonContext& ribbon, toolkit::Context& context);

// The full galleries, 430 and 520 points wide; empty without a document.
void table_style_gallery(const RibbonContext& ribbon, toolkit::Context& context,
                         std::string_view command);
void cell_styles_gallery(const RibbonContext& ribbon, toolkit::Context& context);

}  // namespace calvix::ui
