// ui/grid/page_layout_view.h — the page layout view's share of the grid
// frame: where its pages come from and the content rectangle the rulers
// leave, the grey view background with each visible page, its shadow and
// the cells of its printable area, the empty pages' hint, the printed
// headers and footers with the section outlines and "Add header" hints of
// the band under the pointer, the rulers, and the view's pointer step.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <vector>

#include "engine/cond_format/cond_format_style.h"
#include "engine/selection.h"
#include "engine/workbook_ptr.h"
#include "ui/grid/geometry.h"
#include "ui/paper_view/page_view.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui {
struct GridContext;
namespace theme {
struct Palette;
}
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

struct GridResponse;

// The grid rectangle less the rulers' strips along the top and the leading
// side (the right in a right-to-left sheet), never turned inside out.
ScreenRect page_content_rect(const ScreenRect& grid_rect, bool right_to_left) noexcept;

// The pages of sheet `sheet` of `workbook` for `GridGeometry::build`, kept
// by the context's page geometry cache (which composes with the engine's
// page composition unless a composer was set), with the dragged margin's
// preview while a margin is dragged.
PageSource page_source(toolkit::Context& context, const engine::WorkbookPtr& workbook,
                       std::size_t sheet);
// Makes the kept pages reach `cell` before it is scrolled into view.
void ensure_page_geometry(toolkit::Context& context, const engine::WorkbookPtr& workbook,
                          std::size_t sheet, CellRef cell);

// A frame visits at most this many pages and paints the cells of the first
// `kPagesWithCells` of them that show cells.
inline constexpr std::size_t kPagesVisited = 2'000;
inline constexpr std::size_t kPagesWithCells = 96;

// How the geometry places sheet pixels on the screen.
paper_view::PageView page_view_of(const GridGeometry& g) noexcept;

// The pages and their cells; one quadrant per visited page that shows
// cells, in visiting order (page columns left to right, each top to
// bottom). Nothing without the geometry's pages.
std::vector<GridQuadrant> paint_pages(const GridContext& grid, toolkit::Context& context,
                                      ImDrawList& painter, const GridGeometry& g,
                                      const model::Workbook& workbook, std::size_t sheet_index,
                                      const model::Sheet& sheet, const engine::Selection& selection,
                                      const theme::Palette& palette,
                                      engine::CfStatsCache& cf_cache);

// Every visible page's header and footer as it prints, and on the band
// under the pointer the section outlines and, while it is empty, the hint.
// The band the header and footer editor is open on is left to the editor.
void paint_page_headers_footers(const GridContext& grid, toolkit::Context& context,
                                ImDrawList& painter, const GridGeometry& g,
                                const model::Workbook& workbook, std::size_t sheet_index,
                                const model::Sheet& sheet);

// Both rulers along `area` (the grid rectangle), when the geometry has
// pages and left them room.
void paint_page_rulers(const GridContext& grid, ImDrawList& painter, const ScreenRect& area,
                       const GridGeometry& g, const theme::Palette& palette);

// The view's pointer step, run in every view before the grid's own: the
// margin handles and the header and footer editor (which leaving the pages
// commits).
void page_view_input(const GridContext& grid, toolkit::Context& context,
                     const GridResponse& response, const GridGeometry& g, const ScreenRect& area,
                     std::size_t sheet, bool page_layout_view);

// True while a header or footer is edited in place.
bool header_footer_editing(toolkit::Context& context);

}  // namespace calvix::ui::grid
