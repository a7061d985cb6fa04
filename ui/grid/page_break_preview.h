// ui/grid/page_break_preview.h — the page break preview (view mode 2): over
// the ordinary grid, the area outside everything printed is greyed, each
// printed page gets a dashed blue frame with a large faint "Page n", and the
// printed area a solid blue border.
//
// The pages come from the engine's print preview ("file.printPreview"),
// run once per document version and sheet and kept in the toolkit's memory
// under "calvix.page_break_preview"; a failed preview is kept as no pages,
// so it is not retried until the document or the sheet changes.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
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

// One printed page of a sheet, named after the keys of the preview result.
struct PreviewPage {
    RangeRef range;
    std::uint32_t page = 0;
    friend bool operator==(const PreviewPage&, const PreviewPage&) = default;
};

// The pages of the sheet named `sheet_name` (byte for byte) in a preview
// result's "pageList", in its order; elements that are not objects, name
// another sheet, have no A1 "range" or no whole non-negative "page" are
// skipped. No pages for a result without a "pageList" array.
std::vector<PreviewPage> page_list_for_sheet(const nlohmann::json& result,
                                             std::string_view sheet_name);

// The shading around the printed area `printed` within `clip`: up to four
// rectangles (above, below, left, right), each only with a positive size.
std::vector<ScreenRect> outside_printed_area(const ScreenRect& printed, const ScreenRect& clip);

// The page label's size for a page `width` × `height` points on the screen.
float page_label_size(float width, float height) noexcept;

// Paints the marks of `pages` with `painter`, whose clip is the cell area.
void paint_preview_pages(ImDrawList& painter, const GridGeometry& geometry,
                         const model::Sheet& sheet, const std::vector<PreviewPage>& pages);

// The frame's layer: the active sheet's pages, composed when the document's
// version or the active sheet changed, painted over the cell area.
void paint_page_break_preview(const GridContext& grid, toolkit::Context& context,
                              ImDrawList& painter, const GridGeometry& geometry,
                              const model::Sheet& sheet);

}  // namespace calvix::ui::grid
