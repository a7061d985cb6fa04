// ui/grid/headings.h — the row and column headings around the cells: the
// column band above them, the row band to their left, the select-all
// corner and the freeze handles. They follow the frame's quadrants, so
// frozen and scrolled lines are labelled where they are shown, and take the
// interface theme's colours (dark with a dark theme; the cells stay light).
#pragma once

#include <imgui.h>

#include <span>

#include "engine/selection.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui::theme {
struct Palette;
}

namespace calvix::ui::grid {

// The freeze handles' colour.
inline constexpr ImU32 kFreezeColor = IM_COL32(0x96, 0x96, 0x96, 0xFF);

// The font size of the heading labels at the geometry's zoom (points).
float heading_font_size(const GridGeometry& geometry) noexcept;

// The column freeze handle and its wider hover zone; the row handle and
// its zone.
ScreenRect column_freeze_handle(const GridGeometry& geometry) noexcept;
ScreenRect column_freeze_zone(const GridGeometry& geometry) noexcept;
ScreenRect row_freeze_handle(const GridGeometry& geometry) noexcept;
ScreenRect row_freeze_zone(const GridGeometry& geometry) noexcept;

// Draws the headings when the sheet shows them (nothing otherwise).
void paint_headings(ImDrawList& painter, const GridGeometry& geometry, const model::Sheet& sheet,
                    const engine::Selection& selection, std::span<const GridQuadrant> quadrants,
                    const theme::Palette& palette);

}  // namespace calvix::ui::grid
