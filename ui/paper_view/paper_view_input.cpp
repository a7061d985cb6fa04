// ui/paper_view/paper_view_input.cpp — the page layout view's pointer step.
#include "ui/paper_view/paper_view_input.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/app/app.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/margin_drag.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::paper_view {

namespace {

// The band and section a click at `pointer` lands in, if it is in one.
struct BandHit {
    std::uint32_t page_row = 0, page_col = 0;
    std::size_t section = 1;
    bool footer = false;
};

std::optional<BandHit> band_at(const PaperViewFrame& f, ImVec2 pointer) {
    const PageView& v = f.view;
    const float x = v.mirrored_x(pointer.x);
    if (x < v.cells.x0 || x >= v.cells.x1 || pointer.y < v.cells.y0 || pointer.y >= v.cells.y1)
        return std::nullopt;
    const PageLayoutGeometry& g = *f.pages;
    const float sx = (x - v.cells.x0) / v.zoom + v.scroll.x;
    const float sy = (pointer.y - v.cells.y0) / v.zoom + v.scroll.y;
    const PageHit hit = page_at(g, sx, sy);
    if (!hit.on_page) return std::nullopt;
    const SheetRect page = page_rect(g, hit.page_row, hit.page_col);
    BandHit band{hit.page_row, hit.page_col, 1, false};
    if (sy < page.y0 + g.margins[kMarginTop])
        band.footer = false;
    else if (sy >= page.y1 - g.margins[kMarginBottom])
        band.footer = true;
    else
        return std::nullopt;
    const float left = page.x0 + g.hf_inset_left;
    const float third = std::max(page.x1 - g.hf_inset_right - left, 3.0f) / 3;
    band.section =
        static_cast<std::size_t>(std::clamp(std::floor((sx - left) / third), 0.0f, 2.0f));
    return band;
}

}  // namespace

void paper_view_input(App& app, toolkit::Context& context, PaperViewState& state,
                      PageGeometryCache& cache, const PaperViewFrame& f) {
    if (state.editor) {
        auto doc = app.engine->active_document();
        const bool same_sheet = doc && (*doc)->active_sheet() == state.editor->sheet;
        if (!f.page_layout_view || !same_sheet || !f.pages) commit_header_footer_editor(app, state);
    }
    if (!f.pages || !f.page_layout_view) return;

    update_margin_drag(app, context, cache, f.view, *f.pages, f.area, f.sheet);

    if (state.header_footer_request) {
        state.header_footer_request = false;
        open_header_footer_editor(app, state, cache, f.sheet, f.pages->printed_rows.first,
                                  f.pages->printed_cols.first, 1, false);
    }
    if (f.grid && f.grid->clicked && ImGui::IsMousePosValid()) {
        if (const std::optional<BandHit> band = band_at(f, ImGui::GetIO().MousePos))
            open_header_footer_editor(app, state, cache, f.sheet, band->page_row, band->page_col,
                                      band->section, band->footer);
        else
            commit_header_footer_editor(app, state);
    }
    if (state.editor && context.consume_key(toolkit::Key::Escape))
        cancel_header_footer_editor(app, state);
}

}  // namespace calvix::ui::paper_view
