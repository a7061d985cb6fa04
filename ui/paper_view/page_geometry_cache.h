// ui/paper_view/page_geometry_cache.h — the page layout view's pages, kept
// between frames: the last composed PageLayoutGeometry of the active sheet,
// extended only as far as the view (or a cell about to be scrolled into
// view) needs, and the live preview that stands in for it while a page
// margin is dragged on a ruler.
//
// Composing pages is the engine's and costly, so it runs lazily: to whole
// blocks of 512 rows and 32 columns for the view, 64 rows and 8 columns
// beyond a scroll target, and again only when the workbook version, the
// sheet index or the sheet record changed, or the view reaches past the
// pages composed. Without a composer (page composition is not built yet)
// there is never a geometry, and the page layout view draws the normal grid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/workbook_ptr.h"
#include "model/sheet.h"
#include "ui/paper_view/page_layout_geometry.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::paper_view {

using GeometryPtr = std::shared_ptr<const PageLayoutGeometry>;

// Page composition: the pages of sheet `sheet` of `workbook`, reaching at
// least row `rows` and column `cols` (0-based); none when it cannot.
using PageComposer = std::function<GeometryPtr(const model::Workbook& workbook, std::size_t sheet,
                                               std::uint32_t rows, std::uint32_t cols)>;

// The engine's page composition (`page_layout_geometry`) as a composer.
PageComposer page_layout_composer();

// A margin being dragged on a ruler (one at a time).
struct MarginDrag {
    std::size_t sheet = 0;
    // The page column (left, right) or page row (the others) whose handle
    // was taken.
    std::uint32_t page = 0;
    float preview_value = 0;
    GeometryPtr preview;
    float start = 0;  // inches
    float value = 0;  // inches
    MarginIndex margin = kMarginLeft;
};

// Two margin values closer than this count as the same.
inline constexpr float kMarginEpsilon = 1.1920929e-7f;

class PageGeometryCache {
  public:
    PageComposer composer;
    std::optional<MarginDrag> drag;

    // The geometry covering a cell area `width` × `height` points at the
    // scroll offset (sheet pixels) of sheet `sheet` of `workbook`.
    GeometryPtr for_view(const engine::WorkbookPtr& workbook, std::size_t sheet, float width,
                         float height, float scroll_x, float scroll_y);
    // Makes the kept geometry reach the cell (row, col).
    void ensure(const engine::WorkbookPtr& workbook, std::size_t sheet, std::uint32_t row,
                std::uint32_t col);
    // During a margin drag on `sheet`, the pages with the dragged margin;
    // otherwise `geometry` itself. The workbook is not changed.
    GeometryPtr margin_preview(const model::Workbook& workbook, std::size_t sheet,
                               const GeometryPtr& geometry);

    // The kept geometry while it belongs to this workbook version and sheet.
    GeometryPtr kept(const engine::WorkbookPtr& workbook, std::size_t sheet) const;

  private:
    bool valid_for(const engine::WorkbookPtr& workbook, std::size_t sheet) const;
    void store(const engine::WorkbookPtr& workbook, std::size_t sheet, GeometryPtr geometry);

    engine::WorkbookPtr workbook_;
    std::size_t sheet_ = 0;
    model::SheetPtr sheet_record_;
    GeometryPtr geometry_;
};

// Whether `g` reaches row `rows` and column `cols`.
bool covers(const PageLayoutGeometry& g, std::uint32_t rows, std::uint32_t cols) noexcept;

// The cache of a toolkit context, under "calvix.page_geometry".
PageGeometryCache& page_geometry_cache(toolkit::Context& context);

}  // namespace calvix::ui::paper_view
