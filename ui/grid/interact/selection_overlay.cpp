// ui/grid/interact/selection_overlay.cpp — the selection overlay of a pane.
#include "ui/grid/interact/selection_overlay.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "core/name_compare.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/formula_text/formula_references.h"
#include "ui/grid/interact/dashed_outline.h"
#include "ui/host/ui_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// Paints the selection marks of one pane from back to front: tint, formula references, frame,
// active outline, fill handle, drag previews and the copy marquee. The tint, frame and handle read
// the current range's rectangle from the pane, so they stay together while it glides; other marks
// are measured from the geometry. glided_current_rect advances the glide state kept in the window,
// at most once per frame for an unchanged target. What lies outside the pane is skipped or cut
// before drawing.
constexpr ImU32 kFillPreview = IM_COL32(0x5A, 0x5A, 0x5A, 0xFF);
constexpr ImU32 kMovePreview = IM_COL32(0x6E, 0x6E, 0x6E, 0xFF);

bool finite(const ScreenRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Comparisons with NaN are false, but infinite edges could pass them, hence the separate finite
// test.
bool usable(const ScreenRect& r) {
    return finite(r) && r.x1 > r.x0 && r.y1 > r.y0;
}

// Both ends are inclusive, so a range sharing just one row and one column with the pane counts as
// visible.
bool visible(const OverlayPane& p, const RangeRef& r) {
    return r.start.row <= p.last_row && r.end.row >= p.first_row && r.start.col <= p.last_col &&
           r.end.col >= p.first_col;
}

// The current range may be gliding, so its rectangle comes from the pane; asking the geometry
// would put the tint ahead of the frame.
ScreenRect rect_of_range(const OverlayPane& p, const RangeRef& r, const RangeRef& current) {
    if (r == current) return p.current_rect;
    return p.geometry.range_rect(p.sheet, r);
}

// The last range is the current one, and an empty list stands for the active cell alone.
RangeRef current_range(const engine::Selection& s) {
    return s.ranges.empty() ? RangeRef{s.active, s.active} : s.ranges.back();
}

// The rectangle of `r` in this pane's screen points, grown by `grow`: the
// pane's first visible line stands where the grid draws it and the range's
// edges lie at their sheet offsets from it, in double precision.
OutlineRect outline_rect(const OverlayPane& p, const RangeRef& r, double grow) {
    const GridGeometry& g = p.geometry;
    const double z = g.zoom;
    const auto x = [&](std::uint32_t col) {
        // Offsets are subtracted before scaling. With the first visible column drawn at 40,
        // offsets 100 and 228 and zoom 1.5, the edge lies at 40 + 128 × 1.5 = 232.
        return g.col_x(p.first_col) + (g.col_offset(col) - g.col_offset(p.first_col)) * z;
    };
    const auto y = [&](std::uint32_t row) {
        return g.row_y(p.first_row) + (g.row_offset(row) - g.row_offset(p.first_row)) * z;
    };
    // The far corner as the cells are drawn: the last cell's own size.
    return OutlineRect{x(r.start.col) - grow, y(r.start.row) - grow,
                       x(r.end.col) + p.sheet.col_width(r.end.col) * z + grow,
                       y(r.end.row) + p.sheet.row_height(r.end.row) * z + grow};
}

// A dashed outline around `r`, only as far as the pane's clip shows it.
void dashed_outline(const OverlayPane& p, const RangeRef& r, double grow, ImU32 colour,
                    float thickness, const DashPattern& pattern) {
    const ImVec2 clip_min = p.painter.GetClipRectMin(), clip_max = p.painter.GetClipRectMax();
    // The clip is widened by the line's thickness, because a line centred just outside it can
    // still show part of its width inside.
    const double reach = thickness;
    for (const OutlineEdge& e : outline_edges(outline_rect(p, r, grow))) {
        const double across_lo = (e.horizontal ? clip_min.y : clip_min.x) - reach;
        const double across_hi = (e.horizontal ? clip_max.y : clip_max.x) + reach;
        // Written as a negated test so that a NaN position is skipped as well.
        if (!(e.across >= across_lo && e.across <= across_hi)) continue;
        const double lo = (e.horizontal ? clip_min.x : clip_min.y) - reach;
        const double hi = (e.horizontal ? clip_max.x : clip_max.y) + reach;
        const auto at = static_cast<float>(e.across);
        // Asking only for dashes between lo and hi ties the work to the pane's size, which matters
        // when the range is a whole column.
        for (const DashSpan& d : visible_dashes(e, lo, hi, pattern)) {
            const auto a = static_cast<float>(d.from), b = static_cast<float>(d.to);
            if (e.horizontal)
                p.painter.AddLine(ImVec2(a, at), ImVec2(b, at), colour, thickness);
            else
                p.painter.AddLine(ImVec2(at, a), ImVec2(at, b), colour, thickness);
        }
    }
}

// The cell area of the active cell: its merged range, or the cell.
RangeRef active_area(const model::Sheet& sheet, CellRef active) {
    // A merged active cell is treated as its whole block, so the hole in the tint and the active
    // outline cover all of it.
    if (const auto merge = sheet.merge_at(active.row, active.col)) return *merge;
    return RangeRef{active, active};
}

void paint_fill(const OverlayPane& p, const RangeRef& current, const ScreenRect& active_rect) {
    const auto& ranges = p.selection.ranges;
    // A lone single cell gets no tint; its frame is enough.
    if (ranges.empty() || (ranges.size() == 1 && ranges[0].start == ranges[0].end)) return;
    std::vector<ScreenRect> rects;
    for (const RangeRef& r : ranges)
        if (visible(p, r)) rects.push_back(rect_of_range(p, r, current));
    // The tint is translucent and leaves out the active area, which therefore keeps its own
    // colours inside a larger selection.
    const ImU32 tint = p.palette.accent_translucent.packed();
    for (const ScreenRect& band : selection_fill_rects(rects, active_rect))
        p.painter.AddRectFilled(rect_min(band), rect_max(band), tint);
}

void paint_references(const OverlayPane& p) {
    const GridContext& grid = p.grid;
    if (!grid.window.cell_edit || !grid.window.cell_edit->is_formula()) return;
    const CellEditor& editor = *grid.window.cell_edit;
    auto doc = engine::active_document(grid.engine);
    // The editor may belong to another open document, whose references must not be drawn over this
    // one.
    if (!doc || (*doc)->id != editor.document) return;
    const model::Workbook& wb = (*doc)->workbook();
    // References without a sheet name belong to the edited sheet. If its index is past the end of
    // the workbook, the pane's own sheet is used.
    const std::string_view edited_sheet = editor.sheet < wb.sheets.size()
                                              ? std::string_view(wb.sheet(editor.sheet).name)
                                              : std::string_view(p.sheet.name);
    const theme::Color colours[8] = {
        p.palette.hue_fixed_1, p.palette.hue_fixed_2, p.palette.hue_fixed_3, p.palette.hue_fixed_4,
        p.palette.hue_fixed_5, p.palette.hue_fixed_6, p.palette.hue_fixed_7, p.palette.hue_fixed_8};
    for (const FormulaReference& ref : formula_references(editor.text)) {
        const std::string_view on = ref.sheet ? std::string_view(*ref.sheet) : edited_sheet;
        if (!eq_ignore_ascii_case(on, p.sheet.name) || !visible(p, ref.range)) continue;
        const ScreenRect r = p.geometry.range_rect(p.sheet, ref.range);
        if (!finite(r)) continue;
        // Colours repeat after eight: colour number 9 takes index 1, the same as number 1.
        theme::Color c = colours[ref.colour % 8];
        theme::Color faint = c;
        // The fill keeps 12% of the colour's alpha; 255 gives 30.6, rounded to 31.
        faint.a = static_cast<std::uint8_t>(std::lround(c.a * 0.12));
        p.painter.AddRectFilled(rect_min(r), rect_max(r), faint.packed());
        // The inset is half the 1.5-point line, so the whole stroke lies inside the range's
        // rectangle.
        p.painter.AddRect(ImVec2(r.x0 + 0.75f, r.y0 + 0.75f), ImVec2(r.x1 - 0.75f, r.y1 - 0.75f),
                          c.packed(), 0, 0, 1.5f);
        const ImVec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
        for (const ImVec2& k : corners)
            p.painter.AddRectFilled(ImVec2(k.x - 2, k.y - 2), ImVec2(k.x + 2, k.y + 2), c.packed());
    }
}

void paint_frame(const OverlayPane& p, const RangeRef& current) {
    if (!visible(p, current)) return;
    // The clip is passed along so that the bars can be cut to it, however far the range runs
    // beyond the pane.
    const ScreenRect clip_rect = rect_of(p.painter.GetClipRectMin(), p.painter.GetClipRectMax());
    const ImU32 border = p.palette.accent_fixed.packed();
    for (const ScreenRect& bar : frame_bars(p.current_rect, clip_rect))
        p.painter.AddRectFilled(rect_min(bar), rect_max(bar), border);
}

void paint_active_outline(const OverlayPane& p, const RangeRef& area, const ScreenRect& r) {
    // With a single range the frame already marks the selection. The outline is needed only when
    // several ranges leave it unclear where the active cell is.
    if (p.selection.ranges.size() < 2 || !visible(p, area) || !usable(r)) return;
    p.painter.AddRect(ImVec2(r.x0 + 0.5f, r.y0 + 0.5f), ImVec2(r.x1 - 0.5f, r.y1 - 0.5f),
                      p.palette.accent_fixed.packed(), 0, 0, 1.0f);
}

void paint_fill_handle(const OverlayPane& p, const RangeRef& current) {
    if (p.grid.window.cell_edit) return;
    const CellRef end = current.end;
    // Only a pane that shows the end cell draws the handle, so other panes crossed by the same
    // range do not repeat it.
    if (end.row < p.first_row || end.row > p.last_row || end.col < p.first_col ||
        end.col > p.last_col)
        return;
    const float x = p.current_rect.x1, y = p.current_rect.y1;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // An 8-point white square under a 6-point accent one leaves a white rim of 1 point, which sets
    // the handle off from the frame.
    p.painter.AddRectFilled(ImVec2(x - 4, y - 4), ImVec2(x + 4, y + 4),
                            IM_COL32(0xFF, 0xFF, 0xFF, 0xFF));
    p.painter.AddRectFilled(ImVec2(x - 3, y - 3), ImVec2(x + 3, y + 3),
                            p.palette.accent_fixed.packed());
}

void paint_previews(const OverlayPane& p, const RangeRef& current) {
    const GridDragState& drag = p.grid.window.grid_drag.state;
    if (const auto* d = std::get_if<FillHandleDrag>(&drag); d && d->has_target) {
        if (visible(p, d->target))
            dashed_outline(p, d->target, 0, kFillPreview, 1.5f, DashPattern{4, 3, 0});
    } else if (const auto* d = std::get_if<MoveCellsDrag>(&drag); d && d->has_target) {
        // The moved block keeps the size of the current range, with the target as its top-left
        // cell. Sums are in 64 bits and stop at the sheet's last row and column: a three-row block
        // aimed at the last row previews one row.
        const std::uint64_t rows = std::uint64_t{current.end.row} - current.start.row;
        const std::uint64_t cols = std::uint64_t{current.end.col} - current.start.col;
        const CellRef a = d->target;
        const CellRef b{
            static_cast<std::uint32_t>(std::min<std::uint64_t>(a.row + rows, kLastRow)),
            static_cast<std::uint32_t>(std::min<std::uint64_t>(a.col + cols, kLastCol))};
        const RangeRef block{CellRef{std::min(a.row, b.row), std::min(a.col, b.col)},
                             CellRef{std::max(a.row, b.row), std::max(a.col, b.col)}};
        if (visible(p, block)) {
            const ScreenRect r = p.geometry.range_rect(p.sheet, block);
            p.painter.AddRect(rect_min(r), rect_max(r), kMovePreview, 0, 0, 2.0f);
        }
    } else if (const auto* d = std::get_if<MoveColumnsDrag>(&drag); d && d->moved) {
        // The line stands on the left edge of the column the block would go before, and runs the
        // full height of the grid, headings included.
        const float x = p.geometry.col_x(d->before);
        p.painter.AddLine(ImVec2(x, p.geometry.rect.y0), ImVec2(x, p.geometry.rect.y1),
                          p.palette.accent.packed(), 3.0f);
    }
}

void paint_marquee(const OverlayPane& p) {
    const engine::Clipboard* clip = engine::engine_clipboard(p.grid.engine);
    if (!clip) return;
    auto doc = engine::active_document(p.grid.engine);
    // The marquee belongs to the copied sheet of the copied document. The sheet is matched by its
    // runtime id, so its place in the workbook does not matter here.
    if (!doc || (*doc)->id != clip->document || clip->sheet_id != p.sheet.runtime_id) return;
    if (!visible(p, clip->copied_range)) return;
    // The phase wraps at 8, the length of one dash and gap (4 + 4), so the jump back to 0 does not
    // show. At 1.2 s it is 10 mod 8 = 2.
    const double phase = std::max(0.0, std::fmod(ImGui::GetTime() / 0.12, 8.0));
    // The dashes travel one point every 0.12 s.
    if (p.context) p.context->repaint().request_after(60);
    const ImU32 colour = p.palette.accent_fixed.packed();
    const std::vector<RangeRef> ranges = clip->source_ranges.empty()
                                             ? std::vector<RangeRef>{clip->copied_range}
                                             : clip->source_ranges;
    for (const RangeRef& r : ranges)
        dashed_outline(p, r, 0.5, colour, 2.0f, DashPattern{4, 4, phase});
}

}  // namespace

// Cuts the active rectangle out of each range, leaving up to four bands that do not overlap. For a
// range of (0,0)–(100,60) and a hole of (20,20)–(40,40), full-width bands cover y 0–20 and 40–60,
// and between them lie x 0–20 and 40–100. Overlap between the bands would darken the translucent
// tint.
std::vector<ScreenRect> selection_fill_rects(std::span<const ScreenRect> range_rects,
                                             const ScreenRect& a) {
    std::vector<ScreenRect> out;
    const auto keep = [&](ScreenRect r) {
        // Bands of no width or height, as when the active cell touches the range's edge, are
        // dropped here, and so are non-finite ones.
        if (usable(r)) out.push_back(r);
    };
    for (const ScreenRect& r : range_rects) {
        const ScreenRect o = r.intersect(a);
        if (!(o.x1 > o.x0 && o.y1 > o.y0)) {
            keep(r);
            continue;
        }
        keep(ScreenRect{r.x0, r.y0, r.x1, o.y0});
        keep(ScreenRect{r.x0, o.y1, r.x1, r.y1});
        keep(ScreenRect{r.x0, o.y0, o.x0, o.y1});
        keep(ScreenRect{o.x1, o.y0, r.x1, o.y1});
    }
    return out;
}

std::vector<ScreenRect> frame_bars(const ScreenRect& c, const ScreenRect& clip) {
    std::vector<ScreenRect> out;
    if (!finite(c) || !finite(clip)) return out;
    // The 2-point bars are centred half a point outside the rectangle. A left edge at 10 gives l =
    // 9.5 and a bar from 8.5 to 10.5.
    const float l = c.x0 - 0.5f, t = c.y0 - 0.5f, r = c.x1 + 0.5f, b = c.y1 + 0.5f;
    // Cutting to the clip plus 4 points keeps coordinates small for huge ranges, while bars at the
    // pane's border keep their full thickness.
    const ScreenRect grown{clip.x0 - 4, clip.y0 - 4, clip.x1 + 4, clip.y1 + 4};
    const ScreenRect bars[4] = {{l - 1, t - 1, l + 1, b + 1},
                                {r - 1, t - 1, r + 1, b + 1},
                                {l - 1, t - 1, r + 1, t + 1},
                                {l - 1, b - 1, r + 1, b + 1}};
    for (const ScreenRect& bar : bars) {
        const ScreenRect cut = bar.intersect(grown);
        if (cut.x1 > cut.x0 && cut.y1 > cut.y0) out.push_back(cut);
    }
    return out;
}

ScreenRect glided_current_rect(const GridContext& grid, toolkit::Context* context,
                               const GridGeometry& g, const model::Sheet& sheet,
                               const engine::Selection& selection) {
    auto doc = engine::active_document(grid.engine);
    const RangeRef current = current_range(selection);
    const ScreenRect target = g.range_rect(sheet, current);
    if (!doc) return target;
    const std::uint64_t frame = context ? context->frame_number() : 0;
    SelectionGlide& glide = grid.window.selection_glide;
    // A repeated call in the same frame with the same document, sheet and range gets the rectangle
    // already shown, so several panes agree and the glide does not advance twice.
    if (glide.has_target && glide.frame == frame && glide.document_id == (*doc)->id &&
        glide.sheet_index == (*doc)->active_sheet() && glide.range == current)
        return glide.shown;
    bool held = false;
    for (const bool down : ImGui::GetIO().MouseDown) held = held || down;
    GlideTarget t;
    t.document_id = (*doc)->id;
    t.sheet_index = (*doc)->active_sheet();
    t.range = current;
    t.target = target;
    t.cells = g.cells;
    t.time = ImGui::GetTime();
    t.frame = frame;
    // While a mouse button is held the glide is off, so the frame keeps up with a drag instead of
    // trailing behind it.
    t.animate = grid.settings.animations && !held;
    const ScreenRect shown = SelectionGlide::update(glide, t);
    // Another frame is requested only while the glide is still running, which lets repainting stop
    // once it arrives.
    if (glide.animating && context) context->repaint().request();
    return shown;
}

void paint_selection_overlay(const OverlayPane& p) {
    const RangeRef current = current_range(p.selection);
    const RangeRef area = active_area(p.sheet, p.selection.active);
    const ScreenRect area_rect = p.geometry.range_rect(p.sheet, area);
    paint_fill(p, current, area_rect);
    paint_references(p);
    paint_frame(p, current);
    paint_active_outline(p, area, area_rect);
    paint_fill_handle(p, current);
    paint_previews(p, current);
    paint_marquee(p);
}

}  // namespace calvix::ui::grid
