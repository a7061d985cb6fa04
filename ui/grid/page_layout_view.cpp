// ui/grid/page_layout_view.cpp — the page layout view in the grid frame: its
// pages and their printed headers and footers, the rulers and the pointer
// step.
#include "ui/grid/page_layout_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "engine/command_families/print/header_footer/header_footer_text.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/grid/interact/grid_response.h"
#include "ui/grid/interaction_points.h"
#include "ui/grid/quadrant.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/paper_view_input.h"
#include "ui/paper_view/rulers.h"
#include "ui/theme/palette.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::grid {

namespace {

using paper_view::HeaderFooterKind;
using paper_view::PageView;
using paper_view::SheetRect;

// Draws the page layout view within the grid frame and passes the pointer on to the paper view.
// The pages come from a geometry cache held by the toolkit context: page_source wraps it as a
// callback for building the grid geometry, and without the resulting page_layout nothing here is
// painted. Cells and headers are painted in two separate passes, but both walk the pages through
// visit_pages, so they meet the same pages in the same order. All passes share the mapping
// page_view_of takes from the geometry, which keeps paper, cells, bands and rulers aligned.
constexpr theme::Color kHintText{0x96, 0x96, 0x96, 255};
constexpr theme::Color kHoverOutline{0xB9, 0xB9, 0xB9, 255};
constexpr theme::Color kAddHint{0x78, 0x78, 0x78, 255};
constexpr theme::Color kBlack{0, 0, 0, 255};

// A conversion only, without clipping: the result may reach far past the cell area, so callers
// test or intersect it themselves.
ScreenRect on_screen(const PageView& v, const SheetRect& r) noexcept {
    return {v.screen_x(r.x0), v.screen_y(r.y0), v.screen_x(r.x1), v.screen_y(r.y1)};
}

// Calls `visit`(page row, page column, screen rectangle) for the visible
// pages touching the cell area, page columns left to right and each top to
// bottom, at most kPagesVisited of them.
template <class Visit>
void visit_pages(const PageView& v, const engine::PageLayoutGeometry& g, Visit visit) {
    // The loops below run to inclusive last indexes, and an empty page list has no last page to
    // give them.
    if (g.row_pages.empty() || g.col_pages.empty()) return;
    const paper_view::VisiblePages pages = paper_view::visible_pages(v, g);
    std::size_t visited = 0;
    for (std::uint32_t c = pages.cols.first; c <= pages.cols.second; ++c)
        for (std::uint32_t r = pages.rows.first; r <= pages.rows.second; ++r) {
            // The count rises before the test against the cell area, so a page that turns out not
            // to touch it uses up the budget too. This bounds the walk itself, not only the
            // painting, and the return leaves both loops.
            if (visited == kPagesVisited) return;
            ++visited;
            const ScreenRect page = on_screen(v, paper_view::page_rect(g, r, c));
            if (!page.meets(v.cells)) continue;
            visit(r, c, page);
        }
}

// The final true intersects with the clip already in force, so a nested clip can only narrow it.
// Each call needs its own PopClipRect.
void push_clip(ImDrawList& painter, const ScreenRect& r) {
    painter.PushClipRect(rect_min(r), rect_max(r), true);
}

// Which band of which page the pointer is over, if any.
struct HoveredBand {
    std::uint32_t page_row = 0, page_col = 0;
    bool footer = false;
};

// Takes the pointer back from the screen to sheet pixels and asks which page lies there. With the
// cell area starting at x 40, zoom 2 and scroll 100, a pointer at x 240 gives (240 - 40) / 2 + 100
// = 200.
std::optional<HoveredBand> hovered_band(const PageView& v, const engine::PageLayoutGeometry& g) {
    if (!ImGui::IsMousePosValid()) return std::nullopt;
    const ImVec2 m = ImGui::GetIO().MousePos;
    const float x = v.mirrored_x(m.x);
    // Written as a negated comparison so that a NaN zoom is turned away along with zero and
    // negative ones; both divisions below rely on it.
    if (!rect_contains(v.cells, ImVec2(x, m.y)) || !(v.zoom > 0)) return std::nullopt;
    const float sx = (x - v.cells.x0) / v.zoom + v.scroll.x;
    const float sy = (m.y - v.cells.y0) / v.zoom + v.scroll.y;
    const paper_view::PageHit hit = paper_view::page_at(g, sx, sy);
    if (!hit.on_page) return std::nullopt;
    const SheetRect page = paper_view::page_rect(g, hit.page_row, hit.page_col);
    // The whole margin counts as the band, not just its section rectangles. On a page from 0 to
    // 1000 with margins of 72, 71 is header, 72 and 927 are neither, and 928 is footer. The header
    // is tested first, so it wins where the two margins overlap.
    if (sy < page.y0 + g.margins[engine::kMarginTop])
        return HoveredBand{hit.page_row, hit.page_col, false};
    if (sy >= page.y1 - g.margins[engine::kMarginBottom])
        return HoveredBand{hit.page_row, hit.page_col, true};
    return std::nullopt;
}

// One band's printed text: each section in its rectangle, the lines hanging
// from the header margin line, or standing on the footer margin line.
void paint_band_text(ImDrawList& painter, const engine::ParsedHeaderFooter& parsed,
                     const std::array<ScreenRect, 3>& sections, float first_line_top,
                     float text_base, bool footer, float scale) {
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::HeaderFooterSection& s = parsed[i];
        if (s.text.empty()) continue;
        // Font size in points becomes pixels at 96 to 72, in float arithmetic throughout. The
        // default 10 points at scale 1 gives 13.3 pixels; 72 points at scale 2 would give 192 and
        // is held to 120. The inner clamp limits the size asked for, the outer one what reaches
        // the screen.
        const float points = std::clamp(
            std::clamp(s.font_size.value_or(10.0f), 1.0f, 72.0f) * 96 / 72 * scale, 4.0f, 120.0f);
        const TextFont font = family_font(s.bold ? "ui-bold" : "ui", points);
        const float line = points * 1.2f;
        std::vector<std::string_view> lines;
        std::string_view rest = s.text;
        // Splits at line feeds without copying, so the views stay tied to s.text. The last piece
        // has no line feed and ends the loop; text ending in a line feed therefore adds an empty
        // line, which still takes up height in a footer.
        for (;;) {
            const std::size_t nl = rest.find('\n');
            lines.push_back(rest.substr(0, nl));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
        // A footer starts as many lines above its base as it has, so the last line ends on the
        // base: three lines of 12 pixels on a base of 700 start at 664.
        float y = footer ? text_base - static_cast<float>(lines.size()) * line : first_line_top;
        for (std::string_view l : lines) {
            const float w = text_size(font, l).x;
            // Section 0 keeps the left edge, 1 is centred and 2 is set against the right edge. A
            // line wider than its section is not wrapped: centred it starts before the section,
            // and so it does when set right.
            float x = sections[i].x0;
            if (i == 1) x = (sections[i].x0 + sections[i].x1 - w) / 2;
            if (i == 2) x = sections[i].x1 - w;
            paint_line_visible(painter, font, ImVec2(x, y), kBlack.packed(), l);
            y += line;
        }
    }
}

// The composer is filled in only when there is none, so one set beforehand stays. Code here should
// reach the cache through this function, or it may meet a cache without a composer.
paper_view::PageGeometryCache& page_cache(toolkit::Context& context) {
    paper_view::PageGeometryCache& cache = paper_view::page_geometry_cache(context);
    if (!cache.composer) cache.composer = paper_view::page_layout_composer();
    return cache;
}

}  // namespace

// Each strip is capped at the size the rectangle has: a grid 10 pixels high under a wider ruler
// loses just those 10 and ends with height 0. A negative size counts as 0 and takes nothing off.
ScreenRect page_content_rect(const ScreenRect& grid_rect, bool right_to_left) noexcept {
    ScreenRect r = grid_rect;
    const float down = std::min(paper_view::kRulerWidth, std::max(grid_rect.height(), 0.0f));
    const float across = std::min(paper_view::kRulerWidth, std::max(grid_rect.width(), 0.0f));
    r.y0 += down;
    if (right_to_left)
        r.x1 -= across;
    else
        r.x0 += across;
    return r;
}

// The returned callback refers to the context's cache but holds its own copy of the workbook
// pointer, so it must not be called once that cache is gone. The stored geometry is looked up
// first and then passed through the margin preview.
PageSource page_source(toolkit::Context& context, const engine::WorkbookPtr& workbook,
                       std::size_t sheet) {
    paper_view::PageGeometryCache& cache = page_cache(context);
    return
        [&cache, workbook, sheet](float width, float height, float sx, float sy) -> PageLayoutPtr {
            const paper_view::GeometryPtr found =
                cache.for_view(workbook, sheet, width, height, sx, sy);
            return cache.margin_preview(*workbook, sheet, found);
        };
}

void ensure_page_geometry(toolkit::Context& context, const engine::WorkbookPtr& workbook,
                          std::size_t sheet, CellRef cell) {
    page_cache(context).ensure(workbook, sheet, cell.row, cell.col);
}

PageView page_view_of(const GridGeometry& g) noexcept {
    PageView v;
    v.zoom = g.zoom;
    v.scroll = g.scroll;
    v.cells = g.cells;
    v.rect = g.rect;
    v.right_to_left = g.right_to_left;
    return v;
}

std::vector<GridQuadrant> paint_pages(const GridContext& grid, toolkit::Context& context,
                                      ImDrawList& painter, const GridGeometry& g,
                                      const model::Workbook& workbook, std::size_t sheet_index,
                                      const model::Sheet& sheet, const engine::Selection& selection,
                                      const theme::Palette& palette,
                                      engine::CfStatsCache& cf_cache) {
    std::vector<GridQuadrant> out;
    if (!g.page_layout) return out;
    const engine::PageLayoutGeometry& pages = *g.page_layout;
    const PageView v = page_view_of(g);
    painter.AddRectFilled(rect_min(g.cells), rect_max(g.cells), palette.line_soft.packed());
    const theme::Color paper = palette.white;
    // A dark palette needs a heavier shadow to show against its background, hence alpha 90 instead
    // of 40.
    const theme::Color shadow{0, 0, 0, static_cast<std::uint8_t>(palette.dark ? 90 : 40)};
    const theme::Color wash = paper_view::scaled(paper, 0.75f);
    // Follows the zoom, with 14 pixels at zoom 0.8: zoom 1 gives 17.5, while 0.4 would give 7 and
    // is raised to 8, and 2 would give 35 and is held to 22.
    const float hint_size = std::clamp(g.zoom * 14 / 0.8f, 8.0f, 22.0f);
    const std::string_view hint = tr("Click to add data", grid.settings.language);

    visit_pages(v, pages, [&](std::uint32_t r, std::uint32_t c, const ScreenRect& page) {
        // The shadow goes down before the paper, which covers all but a thin strip along the right
        // and bottom edges.
        painter.AddRectFilled(ImVec2(page.x0 + 1.5f, page.y0 + 2),
                              ImVec2(page.x1 + 1.5f, page.y1 + 2), shadow.packed());
        painter.AddRectFilled(rect_min(page), rect_max(page), paper.packed());

        // Cut to the cell area first, so that the row and column lookups below are made only for
        // positions on the screen.
        const ScreenRect printable =
            on_screen(v, paper_view::printable_rect(pages, r, c)).intersect(g.cells);
        // Returning here ends this page alone; its paper and shadow are already drawn, so a page
        // showing just its margins still looks like a page.
        if (!(printable.width() > 0) || !(printable.height() > 0)) return;
        GridQuadrant q;
        // The rows and columns in view are narrowed to those of this page. The far edges are
        // looked up half a pixel inside because they are exclusive: if a row ends exactly at 300,
        // looking up 300 could give the next row, while 299.5 gives the one wanted.
        q.first_row = std::max(g.row_at(printable.y0), pages.row_pages[r].first);
        q.last_row = std::min(pages.row_pages[r].second, g.row_at(printable.y1 - 0.5f));
        q.first_col = std::max(g.col_at(printable.x0), pages.col_pages[c].first);
        q.last_col = std::min(pages.col_pages[c].second, g.col_at(printable.x1 - 0.5f));
        q.rect = printable;
        if (q.empty()) return;
        out.push_back(q);
        // The quadrant is added before this test, so the result also lists pages past the limit.
        // The 96th page still gets its cells; the 97th makes the size 97 and stays blank paper.
        if (out.size() > kPagesWithCells) return;

        push_clip(painter, printable);
        paint_quadrant(QuadrantPaint{painter, g, workbook, sheet, cf_cache, palette, &context,
                                     sheet_index, q.first_row, q.last_row, q.first_col,
                                     q.last_col});
        // A page outside the printed range has its cells painted first and the wash and hint laid
        // over them, under the same clip.
        if (!paper_view::in_printed_range(pages, r, c)) {
            painter.AddRectFilled(rect_min(printable), rect_max(printable), wash.packed());
            paint_text_centred(painter, family_font("ui", hint_size), rect_min(printable),
                               rect_max(printable), kHintText, hint);
        }
        // This clip has to go before the wider one is pushed: nested inside it, the extra 3 pixels
        // for the selection would be cut away again.
        painter.PopClipRect();

        // The selection's frame and handle may stand a little past the
        // printable area, never past the page.
        const ScreenRect grown{printable.x0 - 3, printable.y0 - 3, printable.x1 + 3,
                               printable.y1 + 3};
        push_clip(painter, grown.intersect(page).intersect(g.cells));
        // Runs once per page with that page's quadrant, so a selection reaching over several pages
        // is drawn in parts.
        paint_selection_overlay(painter, context, g, sheet, selection, palette, grid, q);
        painter.PopClipRect();
    });
    return out;
}

void paint_page_headers_footers(const GridContext& grid, toolkit::Context& context,
                                ImDrawList& painter, const GridGeometry& g,
                                const model::Workbook& workbook, std::size_t sheet_index,
                                const model::Sheet& sheet) {
    if (!g.page_layout) return;
    auto doc = engine::active_document(grid.engine);
    // The document supplies the file name and path for the texts; without one nothing is painted,
    // not even the hints.
    if (!doc) return;
    const engine::PageLayoutGeometry& pages = *g.page_layout;
    const PageView v = page_view_of(g);
    const model::PrintSettings& settings = *sheet.print;
    const paper_view::PaperViewState& editing = paper_view::paper_view_state(context);
    const std::optional<HoveredBand> hovered = hovered_band(v, pages);

    engine::HeaderFooterContext text_context;
    // Date, names and page count are gathered only if at least one of the six texts is set.
    // Leaving them out otherwise is harmless, since a band is parsed only when its text is not
    // empty.
    const bool any_text = !settings.header.empty() || !settings.footer.empty() ||
                          !settings.even_header.empty() || !settings.even_footer.empty() ||
                          !settings.first_header.empty() || !settings.first_footer.empty();
    if (any_text) {
        std::tie(text_context.date, text_context.time) =
            engine::header_footer_date_time(workbook, system_clock());
        text_context.sheet_name = sheet.name;
        text_context.file_name = (*doc)->display_name();
        text_context.path = (*doc)->source_path().value_or("");
        text_context.pages = paper_view::page_count(pages);
    }
    const float scale = pages.hf_font_scale * g.zoom;
    // 13.333333 pixels is 10 points at 96 to 72, so the hint has the size of printed text that
    // sets no font size.
    const TextFont hint_font =
        family_font("ui", std::clamp(pages.hf_font_scale * 13.333333f * g.zoom, 4.0f, 120.0f));
    const std::uint8_t language = grid.settings.language;

    push_clip(painter, g.cells);
    visit_pages(v, pages, [&](std::uint32_t r, std::uint32_t c, const ScreenRect&) {
        const std::uint32_t number = paper_view::page_number(pages, r, c);
        const HeaderFooterKind kind = paper_view::header_footer_kind(settings, number);
        const bool printed = paper_view::in_printed_range(pages, r, c);
        const SheetRect page = paper_view::page_rect(pages, r, c);
        for (const bool footer : {false, true}) {
            const auto& e = editing.editor;
            // The band being edited is skipped whole, outlines included, so its text does not
            // appear twice. The sheet is compared as well, or an editor open on another sheet
            // would blank the same band here.
            if (e && e->sheet == sheet_index && e->page_row == r && e->page_col == c &&
                e->footer == footer)
                continue;
            const auto sections = paper_view::header_footer_section_rects(v, pages, r, c, footer);
            const bool over = hovered && hovered->page_row == r && hovered->page_col == c &&
                              hovered->footer == footer;
            if (over)
                for (const ScreenRect& s : sections)
                    painter.AddRect(ImVec2(s.x0 + 0.5f, s.y0 + 0.5f),
                                    ImVec2(s.x1 - 0.5f, s.y1 - 0.5f), kHoverOutline.packed(), 0, 0,
                                    1.0f);
            const std::string& text = paper_view::header_footer_text(settings, kind, footer);
            // Text prints only on pages in the printed range, while the hint appears on any page
            // whose band is empty and under the pointer. A band with text outside the printed
            // range shows its outlines alone.
            if (printed && !text.empty()) {
                // The only field that changes from page to page; it must be set before the text is
                // parsed below.
                text_context.page = number;
                // The header distance is measured down from the page's top edge and the footer
                // distance up from its bottom edge.
                const float top = v.screen_y(page.y0 + pages.margins[engine::kMarginHeader]);
                const float base = v.screen_y(page.y1 - pages.margins[engine::kMarginFooter]);
                paint_band_text(painter, engine::parse_header_footer(text, text_context), sections,
                                top, base, footer, scale);
            } else if (over && text.empty()) {
                // The middle point is passed as both corners, a box of no size, which centres the
                // hint on that point.
                const ScreenRect& mid = sections[1];
                const ImVec2 centre((mid.x0 + mid.x1) / 2, (mid.y0 + mid.y1) / 2);
                paint_text_centred(painter, hint_font, centre, centre, kAddHint,
                                   tr(footer ? "Add footer" : "Add header", language));
            }
        }
    });
    painter.PopClipRect();
}

void paint_page_rulers(const GridContext& grid, ImDrawList& painter, const ScreenRect& area,
                       const GridGeometry& g, const theme::Palette& palette) {
    if (!g.page_layout) return;
    paper_view::paint_rulers(painter, area, page_view_of(g), *g.page_layout, palette,
                             grid.settings.language);
}

void page_view_input(const GridContext& grid, toolkit::Context& context,
                     const GridResponse& response, const GridGeometry& g, const ScreenRect& area,
                     std::size_t sheet, bool page_layout_view) {
    Response widget;
    widget.clicked = response.clicked;
    widget.hovered = response.hovered;
    paper_view::PaperViewFrame frame;
    // The frame points at a local, so it is good only for the duration of the call below.
    frame.grid = &widget;
    frame.view = page_view_of(g);
    // Empty in the views without pages. The step is still run there, which is how the paper view
    // learns that the pages were left.
    frame.pages = g.page_layout;
    frame.area = area;
    frame.sheet = sheet;
    frame.page_layout_view = page_layout_view;
    grid.services.paper_view_input(context, paper_view::paper_view_state(context),
                                   page_cache(context), frame);
}

bool header_footer_editing(toolkit::Context& context) {
    return paper_view::paper_view_state(context).editor.has_value();
}

}  // namespace calvix::ui::grid
