// engine/command_families/print/print_layout.h — page composition: which sheets and cells
// a print job prints, at which scale, on which paper, split into which pages
// and in which order, before anything is drawn.
//
// Sheet geometry is in sheet pixels, page geometry in points; one sheet
// pixel prints as 0.75 point times the page scale. A PrintLayout holds
// copies and indexes only, never references into the workbook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "engine/limits.h"
#include "model/page_setup.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The parsed arguments of a print job.
struct PrintArgs {
    bool all_sheets = false;          // every visible sheet, not the active one alone
    std::optional<RangeRef> range;    // of the active sheet, instead of its print range
    std::optional<bool> fit_to_page;  // true: one page; false: the own scale; none: the sheet's
};

using LineSpan = std::pair<std::uint32_t, std::uint32_t>;

// The composed layout of one sheet.
struct PrintLayout {
    model::PrintSettings settings;
    std::vector<LineSpan> row_pages;  // (first, last) rows, top to bottom
    std::vector<LineSpan> col_pages;  // (first, last) columns, left to right
    // (row page, column page) in print order: down, then over.
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    std::size_t sheet = 0;
    float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;  // points
    float header_distance = 0, footer_distance = 0;                              // points
    RangeRef range;                                                              // the print range
    bool has_title_rows = false;
    LineSpan title_rows{0, 0};
    bool has_title_cols = false;
    LineSpan title_cols{0, 0};
    float page_width = 612, page_height = 792;    // points, orientation applied
    float scale = 1;                              // 0.1 to 4
    float heading_width = 0, heading_height = 0;  // sheet pixels, 0 without headings
    bool manual_breaks = true;

    // Splits the print range into pages at the current scale, honouring
    // manual breaks when `honour_breaks`, and rebuilds the page order.
    void paginate(const model::Sheet& sheet, bool honour_breaks);
};

struct PageSplit {
    std::vector<LineSpan> rows;
    std::vector<LineSpan> cols;
};

// The row and column pages of `layout` on `sheet`, each axis cut at
// `limit` pages (the lines after the last page do not print).
PageSplit split_pages(const model::Sheet& sheet, const PrintLayout& layout, std::size_t limit);

// The layouts of a job, in print order; the job holds at most 2,000 pages.
std::vector<PrintLayout> compose_print_pages(const model::Workbook& wb, const PrintArgs& args);

// Whether the page limits cut the job that `layouts` were composed for with
// `args`: lines of a sheet past its 2,000 row or column pages, pages past
// the job's 2,000, or later sheets that would have printed left out.
bool print_job_cut(const model::Workbook& wb, const PrintArgs& args,
                   std::span<const PrintLayout> layouts);

// One sheet's layout, `range` replacing its print range; none for an index
// the workbook lacks.
std::optional<PrintLayout> compose_sheet_pages(const model::Workbook& wb, std::size_t sheet,
                                               const PrintArgs& args,
                                               const std::optional<RangeRef>& range);

// The range the sheet prints when no range is given: its print area (whole
// columns or rows clipped to the used range), else the used range widened
// over its charts, pictures and shapes; none when there is nothing.
std::optional<RangeRef> sheet_print_range(const model::Sheet& sheet);

// The indexes of the workbook's visible sheets, in workbook order.
std::vector<std::size_t> visible_sheet_indices(const model::Workbook& wb);

// The repeated title band above (or left of) a page starting at `first`:
// none when the layout has no titles there.
std::optional<LineSpan> repeated_title_rows(const PrintLayout& layout, std::uint32_t first);
std::optional<LineSpan> repeated_title_cols(const PrintLayout& layout, std::uint32_t first);

}  // namespace calvix::engine
