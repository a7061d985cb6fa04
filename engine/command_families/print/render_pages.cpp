// engine/command_families/print/render_pages.cpp — drawing a job's pages: placing the
// cell areas of each page, the headings, the links, the header and footer.
#include "engine/command_families/print/render_pages.h"

#include <algorithm>

#include "core/link_target.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/print/header_footer/draw_header_footer.h"
#include "engine/command_families/print/paint_cells.h"
#include "engine/command_families/print/sheet_objects.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Draws the pages of a print job in order and connects links between them at the end. Each page is
// built from up to four cell areas, as repeated title rows and columns are placed before the
// page's own; every area is painted, scanned for links and recorded as a placement. Links to
// outside targets go on the page at once, while links to places wait in a pending list, since
// their destination may be drawn later. After the last page the pending links are looked up in the
// recorded placements, so that step must follow all drawing.
struct PendingLink {
    std::string target;
    std::size_t page;
    std::size_t sheet;
    PrintRect rect;
};

constexpr pdf::PdfColor kHeadingFill = 0xF2F2F2;
constexpr pdf::PdfColor kHeadingLine = 0xA0A0A0;
constexpr pdf::PdfColor kHeadingText = 0x404040;

// Bytes outside A-Z are compared exactly, so names that differ in the case of a non-ASCII letter
// don't match.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Adds the links whose own cell lies in this area, either directly to the page or to `pending` for
// draw_print_pages to resolve. `page_index` is the page's index in the document.
void add_link_annotations(pdf::PdfPage& pdf, const PrintPage& page, std::size_t page_index,
                          std::vector<PendingLink>& pending) {
    const model::Sheet& sheet = *page.sheet;
    if (page.col_edges.size() < 2 || page.row_edges.size() < 2 || sheet.hyperlinks->empty()) return;
    const auto& links = *sheet.hyperlinks;
    // Links are ordered by row first, so the scan starts at the area's first row and stops after
    // its last; columns need a test of their own.
    for (auto it = links.lower_bound(CellRef{page.first_row, 0});
         it != links.end() && it->first.row <= page.last_row; ++it) {
        const CellRef at = it->first;
        if (at.col < page.first_col || at.col > page.last_col) continue;
        RangeRef range{at, at};
        // A link on the first cell of a merged range is clickable over the whole merge.
        for (const RangeRef& m : *sheet.merges)
            if (m.start == at) {
                range = m;
                break;
            }
        PrintRect r = page.range_rect(range);
        // A merge can run past the area, so the link is cut to the part that shows here.
        const float left = std::max(r.x, page.left()), right = std::min(r.x + r.w, page.right());
        const float top = std::max(r.y, page.top()), bottom = std::min(r.y + r.h, page.bottom());
        // Written as negations so that a NaN size is dropped along with the empty rectangles of
        // zero-width columns or zero-height rows.
        if (!(right > left) || !(bottom > top)) continue;
        r = {left, top, right - left, bottom - top};
        const LinkTarget target = check_link_target(it->second.target);
        if (const auto* external = std::get_if<LinkExternal>(&target)) {
            pdf.add_uri_link(r.x, r.y, r.w, r.h, external->text);
        } else if (std::holds_alternative<LinkPlace>(target) && !it->second.external) {
            pending.push_back({it->second.target, page_index, page.sheet_index, r});
        }
    }
}

void draw_corner(pdf::PdfPage& pdf, float x, float y, float w, float h, float line_width) {
    pdf.fill_rect(x, y, w, h, kHeadingFill);
    pdf.stroke_rect(x, y, w, h, line_width, kHeadingLine);
}

}  // namespace

void draw_print_headings(pdf::PdfPage& pdf, const PrintPage& page, bool columns, bool rows, float x,
                         float y, float width, float height) {
    // 9 points at full scale, and never below 0.9 however small the print scale is.
    const float size = 9 * std::max(page.scale, 0.1f);
    const float line_width = std::clamp(0.35f * page.scale, 0.1f, 0.5f);
    auto label = [&](const std::string& text, float left, float w, float top, float h) {
        pdf.fill_rect(left, top, w, h, kHeadingFill);
        pdf.stroke_rect(left, top, w, h, line_width, kHeadingLine);
        const float tw = print_text_width(text, pdf::PdfStandardFont::Helvetica, size);
        // The baseline sits 0.35 of the font size below the middle, which centres the glyphs
        // themselves rather than their baseline.
        pdf.text(left + (w - tw) / 2, top + h / 2 + 0.35f * size, size,
                 pdf::PdfStandardFont::Helvetica, kHeadingText, text);
    };
    // There is one edge more than there are columns; writing the test as i + 1 keeps an empty edge
    // list from underflowing.
    if (columns)
        for (std::size_t i = 0; i + 1 < page.col_edges.size(); ++i) {
            const float w = page.col_edges[i + 1] - page.col_edges[i];
            // Columns without width get no label, but the letters come from the index, so the next
            // visible column keeps its true name.
            if (w > 0)
                label(column_letters(page.first_col + static_cast<std::uint32_t>(i)),
                      page.col_edges[i], w, y, height);
        }
    if (rows)
        for (std::size_t i = 0; i + 1 < page.row_edges.size(); ++i) {
            const float h = page.row_edges[i + 1] - page.row_edges[i];
            // Row indexes start at 0 and printed numbers at 1; the sum is made in 64 bits so that
            // the last possible row doesn't wrap.
            if (h > 0)
                label(std::to_string(std::uint64_t{page.first_row} + i + 1), x, width,
                      page.row_edges[i], h);
        }
}

// Splits the target into a sheet and a cell, then takes the first placement that contains the
// cell. Cells in repeated titles are placed on several pages, so such a link leads to the earliest
// one in the order of `placements`.
std::optional<pdf::PageTarget> find_link_destination(const model::Workbook& wb,
                                                     std::span<const PrintPlacement> placements,
                                                     std::size_t sheet, std::string_view target) {
    std::string_view text = trim_white_space(target);
    while (text.starts_with('#')) text.remove_prefix(1);
    while (text.starts_with('=')) text.remove_prefix(1);
    std::size_t sheet_index = sheet;
    // The last '!' separates the sheet from the cell, so a quoted name may contain one: 'A!B'!C3
    // gives the sheet A!B and the cell C3.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet_name(text.substr(0, bang));
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < wb.sheets.size() && !found; ++i)
            if (equal_ignoring_ascii_case(wb.sheets[i]->name, name)) found = i;
        if (!found) return std::nullopt;
        sheet_index = *found;
        text = text.substr(bang + 1);
    }
    // Absolute markers make no difference to the place: $B$5 is parsed as B5.
    std::string plain(text);
    std::erase(plain, '$');
    const auto range = parse_range_ref(plain);
    const model::Sheet* s = wb.find_sheet(sheet_index);
    if (!range || !s) return std::nullopt;
    // A range target leads to its first cell.
    const CellRef cell = range->start;
    for (const PrintPlacement& p : placements) {
        if (p.sheet != sheet_index || cell.row < p.first_row || cell.row > p.last_row ||
            cell.col < p.first_col || cell.col > p.last_col)
            continue;
        // Distance from the placement's first column, scaled to points: a cell 200 pixels to the
        // right in an area at x = 50 with ppp 0.75 is at 200.
        const float x =
            p.x + static_cast<float>((s->col_left(cell.col) - s->col_left(p.first_col)) * p.ppp);
        const float y =
            p.y + static_cast<float>((s->row_top(cell.row) - s->row_top(p.first_row)) * p.ppp);
        return pdf::PageTarget{p.page, x, y};
    }
    return std::nullopt;
}

RenderedPdf render_pages_to_pdf(const model::Workbook& wb, std::span<const PrintLayout> layouts,
                                const std::string& display_name, const std::string& path,
                                const Clock& clock) {
    pdf::PdfDocument doc = draw_print_pages(wb, layouts, display_name, path, clock);
    // Counted first because writing the document moves it away.
    const std::size_t drawn = doc.pages.size();
    return {pdf::write_pdf(std::move(doc)), drawn};
}

// Page numbers, header kinds and the page total are worked out for the whole job even when the
// selection draws a single page, so that page looks the same as it does in the full print.
pdf::PdfDocument draw_print_pages(const model::Workbook& wb, std::span<const PrintLayout> layouts,
                                  const std::string& display_name, const std::string& path,
                                  const Clock& clock, const PageSelection& selection) {
    pdf::PdfDocument doc;
    doc.record = selection.record;
    doc.title = wb.props->title.empty() ? display_name : wb.props->title;
    doc.author = wb.props->author;
    std::uint64_t job_pages = 0;
    // The total is needed before the first header is drawn, so it is summed ahead over all
    // layouts.
    for (const PrintLayout& layout : layouts) job_pages += layout.pages.size();
    const auto [date, time] = header_footer_date_time(wb, clock);

    std::vector<PrintPlacement> placements;
    std::vector<PendingLink> pending;
    PrintPictureMap pictures;
    // `number` is the printed page number and counts every listed page, including those of a sheet
    // that isn't found. `page_in_job` counts only pages that can be drawn and is what the
    // selection is compared with.
    std::uint64_t number = 0;
    std::size_t page_in_job = 0;  // pages that exist, drawn or passed over
    for (const PrintLayout& layout : layouts) {
        const model::Sheet* sheet = wb.find_sheet(layout.sheet);
        if (!sheet) {
            // The pages are still counted, so the numbers on later sheets agree with the total.
            number += layout.pages.size();
            continue;
        }
        // One cache serves all pages of the sheet; cells get a null pointer when the sheet has no
        // conditional formats.
        CfStatsCache cf_cache;
        CfStatsCache* cache = sheet->cond_formats->empty() ? nullptr : &cf_cache;
        // At least 36 points are kept even when the margins take up the whole page, so the
        // centring below never works with a negative width.
        const float printable_w =
            std::max(layout.page_width - layout.margin_left - layout.margin_right, 36.0f);
        const float printable_h =
            std::max(layout.page_height - layout.margin_top - layout.margin_bottom, 36.0f);
        // The same factor as PrintPage::ppp; the heading sizes and band offsets computed here must
        // match the areas placed with it.
        const float k = 0.75f * layout.scale;
        const bool headings = layout.settings.headings;
        bool first_of_sheet = true;
        for (const auto& [r, c] : layout.pages) {
            ++number;
            if (r >= layout.row_pages.size() || c >= layout.col_pages.size()) continue;
            const bool wanted = !selection.only || *selection.only == page_in_job;
            ++page_in_job;
            if (!wanted) {
                // A page passed over still uses up the sheet's first-page header, so a later
                // selected page doesn't get it.
                first_of_sheet = false;
                continue;
            }
            // The page's own span is pushed last in both lists; the choice of `body` below depends
            // on this order.
            std::vector<LineSpan> row_bands, col_bands;
            if (const auto band = repeated_title_rows(layout, layout.row_pages[r].first))
                row_bands.push_back(*band);
            row_bands.push_back(layout.row_pages[r]);
            if (const auto band = repeated_title_cols(layout, layout.col_pages[c].first))
                col_bands.push_back(*band);
            col_bands.push_back(layout.col_pages[c]);
            double total_w = 0, total_h = 0;
            for (const LineSpan& b : col_bands)
                total_w += sheet->col_left(b.second + 1) - sheet->col_left(b.first);
            for (const LineSpan& b : row_bands)
                total_h += sheet->row_top(b.second + 1) - sheet->row_top(b.first);
            // Content wider than the printable width starts at the margin instead of moving left
            // of it. With 540 points to fill, 560 pixels of content, no headings and k = 0.75, the
            // content takes 420 points and x0 is 60.
            const float x0 =
                layout.settings.center_h
                    ? std::max(0.0f, (printable_w -
                                      static_cast<float>(total_w + layout.heading_width) * k) /
                                         2)
                    : 0.0f;
            const float y0 =
                layout.settings.center_v
                    ? std::max(0.0f, (printable_h -
                                      static_cast<float>(total_h + layout.heading_height) * k) /
                                         2)
                    : 0.0f;
            pdf::PdfPage& pdf = doc.add_page(layout.page_width, layout.page_height);
            // Index within the document, which differs from `page_in_job` when only one page is
            // selected.
            const std::size_t page_index = doc.pages.size() - 1;
            const float corner_x = layout.margin_left + x0, corner_y = layout.margin_top + y0;
            const float hw = layout.heading_width * k, hh = layout.heading_height * k;
            float y = corner_y + hh;
            std::optional<PrintPage> body;
            for (std::size_t ri = 0; ri < row_bands.size(); ++ri) {
                float x = corner_x + hw;
                const LineSpan rows = row_bands[ri];
                for (std::size_t ci = 0; ci < col_bands.size(); ++ci) {
                    const LineSpan cols = col_bands[ci];
                    const PrintPage area =
                        PrintPage::place(wb, layout.sheet, *sheet, rows.first, rows.second,
                                         cols.first, cols.second, x, y, layout);
                    paint_page_cells(pdf, area, layout.settings.gridlines, cache);
                    add_link_annotations(pdf, area, page_index, pending);
                    // Title bands are recorded too, so a link to a cell that is printed only as a
                    // title still finds a place.
                    placements.push_back({page_index, layout.sheet, rows.first, rows.second,
                                          cols.first, cols.second, x, y, area.ppp});
                    // Letters go above the first row band and numbers beside the first column band
                    // only; otherwise each band would draw them again over the same strip.
                    if (headings)
                        draw_print_headings(pdf, area, ri == 0, ci == 0, corner_x, corner_y, hw,
                                            hh);
                    x = area.right();
                    // Overwritten on every pass, so after the loops it holds the last band pair:
                    // the page's own rows and columns.
                    body = std::move(area);
                }
                y += static_cast<float>(sheet->row_top(rows.second + 1) -
                                        sheet->row_top(rows.first)) *
                     k;
            }
            // Drawn after all cells so that objects lie over them, and only on the body, so
            // objects anchored in title bands aren't repeated on each page.
            if (body) draw_sheet_objects(pdf, *body, pictures);
            if (headings)
                draw_corner(pdf, corner_x, corner_y, hw, hh,
                            std::clamp(0.35f * layout.scale, 0.1f, 0.5f));
            // The first-page kind wins over the even kind. Parity follows the job's number, not
            // the sheet's: a sheet whose first page is number 4 starts with the even header if
            // only odd and even differ.
            HeaderFooterPage kind = HeaderFooterPage::Odd;
            if (first_of_sheet && layout.settings.different_first)
                kind = HeaderFooterPage::First;
            else if (number % 2 == 0 && layout.settings.different_odd_even)
                kind = HeaderFooterPage::Even;
            first_of_sheet = false;
            draw_header_footer(pdf, layout, kind,
                               {.sheet_name = sheet->name,
                                .file_name = display_name,
                                .path = path,
                                .date = date,
                                .time = time,
                                .page = number,
                                .pages = job_pages});
        }
    }
    // All placements are known by now, so links to later pages resolve as well. A target that
    // wasn't drawn, for example one outside a selection, leaves its link out.
    for (const PendingLink& link : pending) {
        const auto destination = find_link_destination(wb, placements, link.sheet, link.target);
        if (destination && link.page < doc.pages.size())
            doc.pages[link.page].add_page_link(link.rect.x, link.rect.y, link.rect.w, link.rect.h,
                                               destination->page, destination->x, destination->y);
    }
    return doc;
}

}  // namespace calvix::engine
