// ui/paper_view/page_geometry_cache.cpp — lazy page composition and the
// margin drag's preview.
#include "ui/paper_view/page_geometry_cache.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "model/geometry.h"
#include "model/workbook.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::paper_view {

namespace {

// Rounds n up to a multiple of block and caps it at last. The sum is done in 64 bits so an n near
// UINT32_MAX cannot wrap before the cap applies. With block 512, 513 becomes 1024, while 512 and 0
// stay as they are.
std::uint32_t round_up(std::uint32_t n, std::uint32_t block, std::uint32_t last) noexcept {
    const std::uint64_t up = (std::uint64_t(n) + block - 1) / block * block;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(up, last));
}

// Saturating sum: a request near the top of the range sticks at UINT32_MAX instead of wrapping to
// a small index.
std::uint32_t plus(std::uint32_t a, std::uint32_t b) noexcept {
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// An empty page list gives 0, the same as a list ending at row 0, so covers tests for emptiness
// separately.
std::uint32_t last_paged_row(const PageLayoutGeometry& g) noexcept {
    return g.row_pages.empty() ? 0 : g.row_pages.back().second;
}
std::uint32_t last_paged_col(const PageLayoutGeometry& g) noexcept {
    return g.col_pages.empty() ? 0 : g.col_pages.back().second;
}

// An index outside the six cases leaves the margins unchanged.
void set_margin(model::Margins& m, MarginIndex index, float value) noexcept {
    switch (index) {
        case kMarginLeft:
            m.left = value;
            break;
        case kMarginRight:
            m.right = value;
            break;
        case kMarginTop:
            m.top = value;
            break;
        case kMarginBottom:
            m.bottom = value;
            break;
        case kMarginHeader:
            m.header = value;
            break;
        case kMarginFooter:
            m.footer = value;
            break;
    }
}

}  // namespace

// Each axis passes on its own, either because its complete flag is set or because its last page
// ends at or past the index. An empty, incomplete axis does not even cover index 0.
bool covers(const PageLayoutGeometry& g, std::uint32_t rows, std::uint32_t cols) noexcept {
    const bool down = g.rows_complete || (!g.row_pages.empty() && last_paged_row(g) >= rows);
    const bool across = g.cols_complete || (!g.col_pages.empty() && last_paged_col(g) >= cols);
    return down && across;
}

// The bounds check must stay ahead of sheets[sheet], since the remembered index may exceed the
// sheet count.
bool PageGeometryCache::valid_for(const engine::WorkbookPtr& workbook, std::size_t sheet) const {
    return geometry_ && workbook_.same(workbook) && sheet_ == sheet &&
           sheet < workbook->sheets.size() && sheet_record_.same(workbook->sheets[sheet]);
}

// The caller must have checked sheet against the sheet count. All four fields change together
// because valid_for accepts the geometry only when they agree.
void PageGeometryCache::store(const engine::WorkbookPtr& workbook, std::size_t sheet,
                              GeometryPtr geometry) {
    workbook_ = workbook;
    sheet_ = sheet;
    sheet_record_ = workbook->sheets[sheet];
    geometry_ = std::move(geometry);
}

GeometryPtr PageGeometryCache::kept(const engine::WorkbookPtr& workbook, std::size_t sheet) const {
    return valid_for(workbook, sheet) ? geometry_ : nullptr;
}

GeometryPtr PageGeometryCache::for_view(const engine::WorkbookPtr& workbook, std::size_t sheet,
                                        float width, float height, float scroll_x, float scroll_y) {
    if (!composer || sheet >= workbook->sheets.size()) return nullptr;
    const model::Sheet& s = *workbook->sheets[sheet];
    GeometryPtr g = kept(workbook, sheet);
    if (!g) {
        // The zoom below needs print_scale, which only a composed geometry supplies, so a minimal
        // one is requested first.
        g = composer(*workbook, sheet, 0, 0);
        if (!g) return nullptr;
    }
    // Points per sheet pixel: zoom 100 with print scale 1 gives 0.8, so a 600 point height
    // scrolled by 100 pixels reaches down to pixel 600 / 0.8 + 100 = 850.
    const float z = std::max(
        std::clamp(s.zoom / 100.0f, 0.1f, 4.0f) * 0.8f * std::clamp(g->print_scale, 0.1f, 4.0f),
        0.001f);
    const std::uint32_t rows =
        std::min(model::index_at_offset(std::max(height / z + scroll_y, 0.0f), s.default_row_height,
                                        *s.rows, kMaxRows) +
                     1,
                 kLastRow);
    const std::uint32_t cols =
        std::min(model::index_at_offset(std::max(width / z + scroll_x, 0.0f), s.default_col_width,
                                        *s.cols, kMaxCols) +
                     1,
                 kLastCol);
    // Asking for whole blocks lets further scrolling inside them reuse the result: row 700 and
    // column 40 request 1024 and 64, before the sheet limits cap them.
    if (!covers(*g, rows, cols)) {
        g = composer(*workbook, sheet, round_up(rows, 512, kLastRow), round_up(cols, 32, kLastCol));
        if (!g) return nullptr;
    }
    // This is also the only place the minimal geometry is kept when it already covers the view.
    store(workbook, sheet, g);
    return g;
}

void PageGeometryCache::ensure(const engine::WorkbookPtr& workbook, std::size_t sheet,
                               std::uint32_t row, std::uint32_t col) {
    if (!composer || sheet >= workbook->sheets.size()) return;
    const GeometryPtr g = kept(workbook, sheet);
    if (g && covers(*g, row, col)) return;
    // Growing from the furthest kept index keeps one axis from shrinking while the other is
    // extended. If the pages end at row 511 and the target is row 100, the request is 575; with
    // nothing kept it is 164.
    const std::uint32_t rows = plus(g ? std::max(row, last_paged_row(*g)) : row, 64);
    const std::uint32_t cols = plus(g ? std::max(col, last_paged_col(*g)) : col, 8);
    // A failed composition leaves the previously stored geometry in place.
    if (GeometryPtr fresh = composer(*workbook, sheet, rows, cols))
        store(workbook, sheet, std::move(fresh));
}

GeometryPtr PageGeometryCache::margin_preview(const model::Workbook& workbook, std::size_t sheet,
                                              const GeometryPtr& geometry) {
    if (!drag || drag->sheet != sheet || !composer || !geometry || sheet >= workbook.sheets.size())
        return geometry;
    // A preview is reused until the dragged value moves by at least the epsilon. It lives in the
    // drag and never goes through store, so the kept geometry still shows the document's own
    // margins.
    if (drag->preview && std::fabs(drag->value - drag->preview_value) < kMarginEpsilon)
        return drag->preview;
    // A private copy: the sheet list is copied, the sheet record cloned on
    // the write, the document's own version untouched.
    model::Workbook copy = workbook;
    set_margin(copy.sheet_mut(sheet).print.write().margins, drag->margin, drag->value);
    // The preview is asked to reach as far as the geometry it replaces, so the view does not lose
    // pages during the drag.
    GeometryPtr preview =
        composer(copy, sheet, last_paged_row(*geometry), last_paged_col(*geometry));
    // Returning before the drag is updated means the next call tries the composition again.
    if (!preview) return geometry;
    drag->preview = preview;
    drag->preview_value = drag->value;
    return preview;
}

PageGeometryCache& page_geometry_cache(toolkit::Context& context) {
    return *context.memory().get_or_insert_shared<PageGeometryCache>(
        toolkit::id_of("calvix.page_geometry"),
        [] { return std::make_shared<PageGeometryCache>(); });
}

PageComposer page_layout_composer() {
    return [](const model::Workbook& workbook, std::size_t sheet, std::uint32_t rows,
              std::uint32_t cols) -> GeometryPtr {
        auto g = engine::page_layout_geometry(workbook, sheet, rows, cols);
        return g ? std::make_shared<const PageLayoutGeometry>(std::move(*g)) : nullptr;
    };
}

}  // namespace calvix::ui::paper_view
