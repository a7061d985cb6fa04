// ui/paper_view/paper_view_input.h — the page layout view's pointer input of
// one frame, run before the grid's own: it closes the header and footer
// editor when its sheet is no longer shown in pages, runs the margin
// handles of the rulers, opens the editor on request or on a click in a
// header or footer band (on the section under the pointer), closes it with
// a commit on any other click, and cancels it on Escape.
#pragma once

#include <cstddef>

#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/page_view.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {
struct PaperViewContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::paper_view {

struct PaperViewState;

// Everything the step reads of the frame: the grid's response, the view,
// the pages it shows (none without page composition), the grid area and
// the active sheet's index and view mode.
struct PaperViewFrame {
    const Response* grid = nullptr;
    PageView view;
    GeometryPtr pages;
    grid::ScreenRect area;
    std::size_t sheet = 0;
    bool page_layout_view = false;
};

void paper_view_input(const PaperViewContext& paper, toolkit::Context& context,
                      PaperViewState& state, PageGeometryCache& cache, const PaperViewFrame& frame);

}  // namespace calvix::ui::paper_view
