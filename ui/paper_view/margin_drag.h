// ui/paper_view/margin_drag.h — dragging a page margin on the rulers. Over a
// margin line (within 4 points along the ruler) the pointer shows a resize
// cursor and a tip with the margin's value; a drag follows the pointer
// within the margin's limits while the pages preview the dragged value, and
// the release sends the new margin with "pageLayout.pageSetup". Escape, the
// rulers going away or another active sheet cancel the drag unsent.
#pragma once

#include <cstddef>
#include <optional>

#include "ui/paper_view/page_view.h"

namespace calvix::ui {
struct PaperViewContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::paper_view {

class PageGeometryCache;

// A margin line under the pointer: which margin, on which page column
// (left, right) or page row (the others).
struct MarginHandle {
    MarginIndex margin = kMarginLeft;
    std::uint32_t page = 0;
};

// The nearest margin line within 4 points of `along` (a screen x on the top
// ruler, a screen y on the side ruler) among the visible pages; on equal
// distance the earlier (left before right, top, bottom, header, footer).
std::optional<MarginHandle> margin_handle_at(const PageView& view, const PageLayoutGeometry& g,
                                             bool horizontal, float along) noexcept;

// The ruler step of one frame for the active sheet `sheet`, in the grid
// area `area`, with the pages `g` the view shows.
void update_margin_drag(const PaperViewContext& paper, toolkit::Context& context,
                        PageGeometryCache& cache, const PageView& view, const PageLayoutGeometry& g,
                        const grid::ScreenRect& area, std::size_t sheet);

}  // namespace calvix::ui::paper_view
