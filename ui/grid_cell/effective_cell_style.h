// ui/grid_cell/effective_cell_style.h — the style a cell is painted with:
// its own, its row's or its column's style, in a table the table style's
// look for its place, overlaid by the conditional formats that apply to it,
// with its fill and font colours turned into screen colours.
//
// Pure reading: the model is never changed; the style is an owned copy. The
// caller owns the conditional-format statistics cache and keeps it for the
// whole paint, so range figures are computed once per paint, not per cell.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/cond_format/cond_format_style.h"
#include "model/styles/color.h"
#include "model/styles/style.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui::grid {

struct EffectiveStyle {
    model::Style style;  // the merged style (a copy)
    bool has_fill = false;
    ScreenColor fill = 0;  // meaningful when has_fill
    ScreenColor font_color = opaque_rgb(0, 0, 0);
    // The conditional-format result, carried unchanged for the data bar and
    // the icon-set icon.
    std::optional<engine::CfOutcome> cond;
};

// A model colour as a screen colour: Rgb its bytes, Theme the workbook's
// theme colour (index 0 to 11, otherwise black) tinted by tint / 1000;
// Auto stands for `automatic`.
ScreenColor screen_color(const model::Color& color, const model::Workbook& workbook,
                         ScreenColor automatic) noexcept;

// The fill of a style as one screen colour; none for no fill. Pattern fills
// other than Solid stand as (foreground + 3 × background) / 4 per channel.
std::optional<ScreenColor> fill_color(const model::Fill& fill,
                                      const model::Workbook& workbook) noexcept;

// Merging a conditional format's differential style is the engine's, shared
// with printing.
using engine::merge_differential_style;

// The style cell (row, col) of `sheet` (the sheet at `sheet_index`) is
// painted with. Row and column are 0-based.
EffectiveStyle effective_cell_style(const model::Workbook& workbook, std::uint64_t sheet_index,
                                    const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                    engine::CfStatsCache& cache);

}  // namespace calvix::ui::grid
