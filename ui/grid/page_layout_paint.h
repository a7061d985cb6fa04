// ui/grid/page_layout_paint.h — the page layout view's painting in the grid
// frame: the grey view background, each visible page with its shadow and
// the cells of its printable area, the empty pages' hint, and the printed
// headers and footers with the section outlines and "Add header" hints of
// the band under the pointer.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <vector>

#include "engine/cond_format/cond_format_style.h"
#include "engine/selection.h"
#include "ui/grid/geometry.h"
#include "ui/paper_view/page_view.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui {
class App;
namespace theme {
struct Palette;
}
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// A frame visits at most this many pages and paints the cells of the first
// `kPagesWithCells` of them that show cells.
inline constexpr std::size_t kPagesVisited = 2'000;
inline constexpr std::size_t kPagesWithCells = 96;

// How the geometry places sheet pixels on the screen.
paper_view::PageView page_view_of(const GridGeometry& g) noexcept;

// The pages and their cells; one quadrant per visited page that shows
// cells, in visiting order (page columns left to right, each top to
// bottom). Nothing without the geometry's pages.
std::vector<GridQuadrant> paint_pages(App& app, toolkit::Context& context, ImDrawList& painter,
                                      const GridGeometry& g, const model::Workbook& workbook,
                                      std::size_t sheet_index, const model::Sheet& sheet,
                                      const engine::Selection& selection,
                                      const theme::Palette& palette,
                                      engine::CfStatsCache& cf_cache);

// Every visible page's header and footer as it prints, and on the band
// under the pointer the section outlines and, while it is empty, the hint.
// The band the header and footer editor is open on is left to the editor.
void paint_page_headers_footers(App& app, toolkit::Context& context, ImDrawList& painter,
                                const GridGeometry& g, const model::Workbook& workbook,
                                std::size_t sheet_index, const model::Sheet& sheet);

}  // namespace calvix::ui::grid
