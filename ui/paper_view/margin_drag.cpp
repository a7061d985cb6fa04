// ui/paper_view/margin_drag.cpp — the margin handles of the rulers.
#include "ui/paper_view/margin_drag.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/page_setup.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/host/ui_state.h"
#include "ui/limits.h"
#include "ui/paper_view/margins.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/rulers.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/input.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui::paper_view {

using Json = nlohmann::json;

namespace {

// Lets the pointer grab a margin line on a ruler and drag it, one step per frame, with the drag
// kept in the page cache between calls. Without a drag, the step looks for a line near the pointer
// and shows its value or starts a drag from it. With one, it turns the pointer position into a
// margin value until the button goes up, then dispatches a single page setup command if the value
// changed. The sheet's own margins are only read here, so they stay the fixed basis for the limits
// during a drag.
constexpr float kHandleReach = 4.0f;

bool across(MarginIndex m) noexcept {
    return m == kMarginLeft || m == kMarginRight;
}

void resize_cursor(MarginIndex m) {
    ImGui::SetMouseCursor(across(m) ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
}

void margin_tip(const PaperViewContext& paper, MarginIndex m, float inches) {
    const std::uint8_t lang = paper.settings.language;
    toolkit::tooltip(margin_tip_text(m, inches, lang != 0, lang));
}

// Null when no document is active, so callers must check before reading the sheet.
const model::Sheet* sheet_of(const PaperViewContext& paper, std::size_t sheet) {
    auto doc = paper.engine.active_document();
    return doc ? (*doc)->workbook().find_sheet(sheet) : nullptr;
}

// Cuts the strip to the window's clip rectangle first, so that only its visible part reacts to the
// pointer. When nothing is left, a default response is returned and no item is submitted.
Response ruler_area(const char* id, grid::ScreenRect r) {
    const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
    r = r.intersect(grid::ScreenRect{clip.Min.x, clip.Min.y, clip.Max.x, clip.Max.y});
    if (r.width() <= 0 || r.height() <= 0) return {};
    return interact_rect(id, ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), Sense::ClickAndDrag);
}

}  // namespace

std::optional<MarginHandle> margin_handle_at(const PageView& view, const PageLayoutGeometry& g,
                                             bool horizontal, float along) noexcept {
    std::optional<MarginHandle> best;
    float best_distance = kHandleReach;
    const auto consider = [&](float at, MarginIndex m, std::uint32_t page) {
        const float d = std::fabs(at - along);
        // The strict comparison lets the first of two equally near lines win, so the order of the
        // consider calls below is the tie rule: with equal top and header margins, the top line is
        // the one taken.
        if (d <= kHandleReach && (!best || d < best_distance)) {
            best = MarginHandle{m, page};
            best_distance = d;
        }
    };
    const VisiblePages pages = visible_pages(view, g);
    if (horizontal) {
        // Only the x extent of the page rectangle is used here, so row 0 serves for the whole
        // column. The second loop condition bounds the work per frame when very many pages are
        // visible.
        for (std::uint32_t c = pages.cols.first;
             c <= pages.cols.second && c - pages.cols.first <= kMaxHandlePages; ++c) {
            const SheetRect p = page_rect(g, 0, c);
            consider(view.screen_x(p.x0 + g.margins[kMarginLeft]), kMarginLeft, c);
            consider(view.screen_x(p.x1 - g.margins[kMarginRight]), kMarginRight, c);
        }
    } else {
        for (std::uint32_t r = pages.rows.first;
             r <= pages.rows.second && r - pages.rows.first <= kMaxHandlePages; ++r) {
            const SheetRect p = page_rect(g, r, 0);
            consider(view.screen_y(p.y0 + g.margins[kMarginTop]), kMarginTop, r);
            consider(view.screen_y(p.y1 - g.margins[kMarginBottom]), kMarginBottom, r);
            consider(view.screen_y(p.y0 + g.margins[kMarginHeader]), kMarginHeader, r);
            consider(view.screen_y(p.y1 - g.margins[kMarginFooter]), kMarginFooter, r);
        }
    }
    return best;
}

void update_margin_drag(const PaperViewContext& paper, toolkit::Context& context,
                        PageGeometryCache& cache, const PageView& view, const PageLayoutGeometry& g,
                        const grid::ScreenRect& area, std::size_t sheet) {
    if (!paper.grid_rect) return;
    // Both cases drop the drag without sending anything. The check comes before the sheet is
    // looked up, so a drag begun on one sheet can't be applied to another.
    if (view.rect.y0 - area.y0 < 17.5f || (cache.drag && cache.drag->sheet != sheet)) {
        cache.drag.reset();
        return;
    }
    const model::Sheet* s = sheet_of(paper, sheet);
    if (!s) return;
    const model::Margins& margins = s->print->margins;

    // Mirroring can swap the two ends, so the top strip below is built from their minimum and
    // maximum.
    const float x0 = view.mirrored_x(view.cells.x0), x1 = view.mirrored_x(view.cells.x1);
    const grid::ScreenRect side =
        view.right_to_left
            ? grid::ScreenRect{area.x1 - kRulerWidth, view.cells.y0, area.x1, view.cells.y1}
            : grid::ScreenRect{area.x0, view.cells.y0, area.x0 + kRulerWidth, view.cells.y1};
    const Response h = ruler_area(
        "ruler_margin_h", {std::min(x0, x1), area.y0, std::max(x0, x1), area.y0 + kRulerWidth});
    const Response v = ruler_area("ruler_margin_v", side);
    const ImGuiIO& io = ImGui::GetIO();

    if (!cache.drag) {
        for (const auto& [r, horizontal] : {std::pair{h, true}, std::pair{v, false}}) {
            if (!r.hovered && !r.drag_started) continue;
            // A drag is recognised only after the pointer has moved some way from the press.
            // Looking at the press position finds the line that was grabbed, even if the pointer
            // has since left its reach.
            const ImVec2 at = r.drag_started ? io.MouseClickedPos[0] : io.MousePos;
            // The line search works in unmirrored coordinates, so a horizontal position is
            // mirrored back first; vertical positions need no change.
            const float along = horizontal ? view.mirrored_x(at.x) : at.y;
            const std::optional<MarginHandle> handle = margin_handle_at(view, g, horizontal, along);
            if (!handle) continue;
            resize_cursor(handle->margin);
            const float current = margin_value(margins, handle->margin);
            // Value and start both begin at the current margin, so a drag released without a
            // change in value sends nothing.
            if (r.drag_started)
                cache.drag =
                    MarginDrag{sheet, handle->page, 0, nullptr, current, current, handle->margin};
            else
                margin_tip(paper, handle->margin, current);
            break;
        }
        return;
    }

    MarginDrag& drag = *cache.drag;
    // Escape is tested before the button state, so it cancels even in the frame where the button
    // is released.
    if (context.consume_key(toolkit::Key::Escape)) {
        cache.drag.reset();
        return;
    }
    resize_cursor(drag.margin);
    if (ImGui::IsMousePosValid()) {
        // Points of paper per sheet pixel, used for both axes. A paper 612 points wide shown 816
        // pixels wide gives 0.75, so a pointer 96 pixels from the page edge is at 72 points, or 1
        // inch.
        const float ratio = g.paper_width_pt / g.page_width;
        if (std::isfinite(ratio) && ratio > 0) {
            const bool x_axis = across(drag.margin);
            const float c = x_axis ? view.mirrored_x(io.MousePos.x) : io.MousePos.y;
            const float sheet_px = x_axis ? (c - view.cells.x0) / view.zoom + view.scroll.x
                                          : (c - view.cells.y0) / view.zoom + view.scroll.y;
            // The leading edge of the page the drag began on, not of the page now under the
            // pointer. With a gap of 20 and a pitch of 820, page 2 starts at 1660.
            const float leading =
                g.gap + static_cast<float>(drag.page) * (x_axis ? g.pitch_x() : g.pitch_y());
            // When no value can be worked out, the last good one stays in place.
            if (const auto value =
                    margin_from_pointer(drag.margin, (sheet_px - leading) * ratio, g.paper_width_pt,
                                        g.paper_height_pt, margins))
                drag.value = *value;
        }
    }
    // The value is updated before this test, so the release frame still counts the final pointer
    // position.
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        margin_tip(paper, drag.margin, drag.value);
        context.repaint().request();
        return;
    }
    // Copied because `drag` refers into the cache and dangles after the reset. The drag is ended
    // before the dispatch, so the command runs with no drag pending.
    const MarginDrag done = drag;
    cache.drag.reset();
    if (std::fabs(done.value - done.start) > kMarginEpsilon) {
        const Json value =
            std::isfinite(done.value) ? Json(static_cast<double>(done.value)) : Json();
        paper.commands.dispatch(
            engine::command_ids::kPageLayoutPageSetup,
            Json{{"sheet", sheet},
                 {"margins", Json{{std::string(margin_key(done.margin)), value}}}});
    }
}

}  // namespace calvix::ui::paper_view
