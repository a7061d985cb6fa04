// ui/grid/menus/smart_tags.h — the two small buttons that float over the
// grid beside cells: the error-checking tag beside an active cell holding
// text that reads as a number (convert it), and the Auto Fill Options tag
// at the corner of a range just filled by the fill handle (fill it again
// in another mode). Each decides every frame whether to show.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// Records a fill just made from `source` over `target` in the active
// document; none without one.
void remember_fill(const GridContext& grid, const RangeRef& source, const RangeRef& target);

// The fill modes offered again, with their English labels.
std::vector<std::pair<std::string, std::string>> fill_options(const GridContext& grid,
                                                              const RangeRef& source);

// Fills the last fill again in `mode`: undo, then fill; the tag stays on
// success and goes with an error shown otherwise.
void refill(const GridContext& grid, const std::string& mode);

// Whether the Auto Fill Options tag may still show: drops `last_fill` when
// anything changed since the fill.
bool fill_tag_current(const GridContext& grid);

// The tags' squares this frame (18 × 18 points), when they show.
std::optional<ScreenRect> error_tag_rect(const GridContext& grid, const GridGeometry& geometry,
                                         const model::Sheet& sheet);
std::optional<ScreenRect> fill_tag_rect(const GridContext& grid, const GridGeometry& geometry,
                                        const model::Sheet& sheet);

void error_check_tag(const GridContext& grid, toolkit::Context& context,
                     const GridGeometry& geometry, const model::Sheet& sheet);
void fill_options_tag(const GridContext& grid, toolkit::Context& context,
                      const GridGeometry& geometry, const model::Sheet& sheet);

}  // namespace calvix::ui::grid
