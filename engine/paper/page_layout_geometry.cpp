// engine/paper/page_layout_geometry.cpp — building the page layout view's
// geometry from page composition, and its lookups.
#include "engine/paper/page_layout_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// A page per row is the most a sheet can be split into.
constexpr std::size_t kViewPageLimit = kMaxRows;

std::size_t page_of_line(const std::vector<LineSpan>& pages, std::uint32_t line) {
    const auto it =
        std::lower_bound(pages.begin(), pages.end(), line,
                         [](const LineSpan& p, std::uint32_t l) { return p.second < l; });
    return it == pages.end() ? pages.size() - 1 : static_cast<std::size_t>(it - pages.begin());
}

// The table offset of page p's first line, and of the line after page p's
// last one, from the kept offsets when they fit the pages.
struct PageLines {
    // All three are references into the geometry, so a PageLines must not outlive it; the callers
    // below build one for a single call.
    const std::vector<LineSpan>& pages;
    const model::AxisOffsets& table;
    const std::vector<double>& offsets;

    // One offset for each page plus the end of the last. Any other count means the offsets don't
    // belong to these pages, and the table is asked instead.
    bool kept() const noexcept { return offsets.size() == pages.size() + 1; }
    double first(std::size_t p) const noexcept {
        return kept() ? offsets[p] : table.offset_of(pages[p].first);
    }
    // The length of page p's lines.
    double length(std::size_t p) const noexcept {
        if (kept()) {
            const double end = p + 1 == pages.size() || pages[p + 1].first == pages[p].second + 1
                                   ? offsets[p + 1]
                                   : table.offset_of(pages[p].second + 1);
            return end - offsets[p];
        }
        return table.offset_of(pages[p].second + 1) - table.offset_of(pages[p].first);
    }
};

double position(const PageLines& lines, std::uint32_t line, float gap, float pitch, float margin) {
    const auto& pages = lines.pages;
    if (pages.empty())
        return gap + margin + (lines.table.offset_of(line) - lines.table.offset_of(0));
    const std::size_t p = page_of_line(pages, line);
    return gap + static_cast<double>(p) * pitch + margin +
           (lines.table.offset_of(line) - lines.first(p));
}

// Taking off half the gap moves the change of page to half a gap before the page's edge: with a
// gap of 14 and a pitch of 814, page 1 begins at 828 but is chosen from 821 on.
std::size_t page_under(double at, float gap, float pitch, std::size_t count) {
    if (count == 0 || !(pitch > 0)) return 0;
    const double p = std::floor((at - gap / 2.0) / pitch);
    // Written as a negation so that NaN is caught along with negative values, before the cast to
    // an unsigned type.
    if (!(p > 0)) return 0;
    // Limited while still a double, because casting a value too large for the integer type is
    // undefined.
    return static_cast<std::size_t>(std::min(p, static_cast<double>(count - 1)));
}

// The reverse of position(), but with an answer for every point: the margin before the lines gives
// the page's first line, and anything past its lines gives its last.
std::uint32_t line_under(const PageLines& lines, double at, float gap, float pitch, float margin) {
    const auto& pages = lines.pages;
    if (pages.empty()) return 0;
    const std::size_t p = page_under(at, gap, pitch, pages.size());
    const double d = at - (gap + static_cast<double>(p) * pitch) - margin;
    if (d <= 0) return pages[p].first;
    const std::uint32_t line = lines.table.index_at(lines.first(p) + d);
    // Without the clamp, a point in the margin after the lines would pick a line that belongs to
    // the next page.
    return std::clamp(line, pages[p].first, pages[p].second);
}

// Unlike line_under this does not snap to the nearest line: the gaps, the margins and the empty
// paper after a page's last line all give false.
bool within(const PageLines& lines, double at, float gap, float pitch, float size,
            float margin_before, float margin_after) {
    const auto& pages = lines.pages;
    if (pages.empty()) return false;
    const std::size_t p = page_under(at, gap, pitch, pages.size());
    const double edge = gap + static_cast<double>(p) * pitch;
    if (!(at >= edge && at < edge + size)) return false;
    if (at < edge + margin_before) return false;
    const double room =
        std::min<double>(std::max(size - margin_before - margin_after, 1.0f), lines.length(p));
    return at < edge + margin_before + room;
}

// Three pages give four offsets, the count that PageLines::kept() looks for; no pages give none.
std::vector<double> page_offsets(const std::vector<LineSpan>& pages,
                                 const model::AxisOffsets& table) {
    std::vector<double> out;
    if (pages.empty()) return out;
    out.reserve(pages.size() + 1);
    for (const LineSpan& p : pages) out.push_back(table.offset_of(p.first));
    out.push_back(table.offset_of(pages.back().second + 1));
    return out;
}

// Page indexes holding lines first..last of the print range.
std::pair<std::uint32_t, std::uint32_t> pages_holding(const std::vector<LineSpan>& pages,
                                                      std::uint32_t first, std::uint32_t last) {
    std::uint32_t from = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].second >= first) {
            from = static_cast<std::uint32_t>(i);
            break;
        }
    std::uint32_t to = from;
    for (std::size_t i = pages.size(); i-- > 0;)
        if (pages[i].first <= last) {
            to = std::max(from, static_cast<std::uint32_t>(i));
            break;
        }
    return {from, to};
}

}  // namespace

double PageLayoutGeometry::col_x(std::uint32_t col) const noexcept {
    return position({col_pages, cols, col_page_offsets}, col, gap, pitch_x(), margins[kMarginLeft]);
}

double PageLayoutGeometry::row_y(std::uint32_t row) const noexcept {
    return position({row_pages, rows, row_page_offsets}, row, gap, pitch_y(), margins[kMarginTop]);
}

std::uint32_t PageLayoutGeometry::col_at(double x) const noexcept {
    return line_under({col_pages, cols, col_page_offsets}, x, gap, pitch_x(), margins[kMarginLeft]);
}

std::uint32_t PageLayoutGeometry::row_at(double y) const noexcept {
    return line_under({row_pages, rows, row_page_offsets}, y, gap, pitch_y(), margins[kMarginTop]);
}

// Both axes must hit cells; a point level with a row but in a side margin is not on a cell.
bool PageLayoutGeometry::cell_at(double x, double y) const noexcept {
    return within({col_pages, cols, col_page_offsets}, x, gap, pitch_x(), page_width,
                  margins[kMarginLeft], margins[kMarginRight]) &&
           within({row_pages, rows, row_page_offsets}, y, gap, pitch_y(), page_height,
                  margins[kMarginTop], margins[kMarginBottom]);
}

std::optional<PageLayoutGeometry> page_layout_geometry(const model::Workbook& wb,
                                                       std::size_t sheet_index,
                                                       std::uint32_t last_row,
                                                       std::uint32_t last_col) {
    const model::Sheet* sheet = wb.find_sheet(sheet_index);
    if (!sheet) return std::nullopt;
    const auto composed = compose_sheet_pages(wb, sheet_index, PrintArgs{}, std::nullopt);
    if (!composed) return std::nullopt;
    // The copy keeps the composed paper and settings but gets a range from A1 to at least the
    // asked row and column, so pages outside the print range are laid out too. The print range
    // itself is still read from `composed`.
    PrintLayout view = *composed;
    view.range = {{0, 0},
                  {std::min(std::max(last_row, composed->range.end.row), kLastRow),
                   std::min(std::max(last_col, composed->range.end.col), kLastCol)}};
    PageSplit split = split_pages(*sheet, view, kViewPageLimit);

    PageLayoutGeometry g;
    // The limit keeps the divisions by s below in bounds.
    const float s = std::clamp(composed->scale, 0.1f, 4.0f);
    // Points to pixels at 96 per inch, then divided by the scale: cells keep their size in this
    // view and the paper grows instead. At scale 0.5 a page 612 points wide becomes 612 / 0.75 /
    // 0.5 = 1632.
    const float px = 1.0f / 0.75f / s;
    g.printed_rows = pages_holding(split.rows, composed->range.start.row, composed->range.end.row);
    g.printed_cols = pages_holding(split.cols, composed->range.start.col, composed->range.end.col);
    g.rows_complete = !split.rows.empty() && split.rows.back().second >= kLastRow;
    g.cols_complete = !split.cols.empty() && split.cols.back().second >= kLastCol;
    // Moved only now, because the four values above still read the split.
    g.row_pages = std::move(split.rows);
    g.col_pages = std::move(split.cols);
    g.rows = model::axis_offsets(*sheet->rows, sheet->default_row_height, kLastRow + 1);
    g.cols = model::axis_offsets(*sheet->cols, sheet->default_col_width, kLastCol + 1);
    // Needs both the pages and the axis tables, so it comes after them, and must be redone if
    // either changes.
    g.row_page_offsets = page_offsets(g.row_pages, g.rows);
    g.col_page_offsets = page_offsets(g.col_pages, g.cols);
    g.paper_width_pt = composed->page_width;
    g.paper_height_pt = composed->page_height;
    g.page_width = composed->page_width * px;
    g.page_height = composed->page_height * px;
    g.margins[kMarginLeft] = composed->margin_left * px;
    g.margins[kMarginRight] = composed->margin_right * px;
    g.margins[kMarginTop] = composed->margin_top * px;
    g.margins[kMarginBottom] = composed->margin_bottom * px;
    g.margins[kMarginHeader] = composed->header_distance * px;
    g.margins[kMarginFooter] = composed->footer_distance * px;
    g.gap = 14.0f / s;
    const model::PrintSettings& settings = composed->settings;
    // At most 50.4 points, and a quarter of the width on narrow paper, so the two insets together
    // never take more than half the page.
    const float inset = std::min(0.25f * composed->page_width, 50.4f);
    g.hf_inset_left = (settings.hf_align_with_margins ? composed->margin_left : inset) * px;
    g.hf_inset_right = (settings.hf_align_with_margins ? composed->margin_right : inset) * px;
    g.print_scale = composed->scale;
    // Text that scales with the document comes out at 1 while the scale is within the limits
    // above; text that doesn't is enlarged with the paper, by 2 at scale 0.5.
    g.hf_font_scale = (settings.hf_scale_with_doc ? composed->scale : 1.0f) / s;
    return g;
}

}  // namespace calvix::engine
