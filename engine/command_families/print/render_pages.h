// engine/command_families/print/render_pages.h — render_pages_to_pdf: the composed pages
// of a print job drawn into one PDF: cell areas (title bands included),
// headings, hyperlinks, headers and footers.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/command_families/print/print_layout.h"
#include "engine/command_families/print/print_page.h"
#include "pdf/pdf_document.h"

namespace calvix {
class Clock;
}

namespace calvix::engine {

struct RenderedPdf {
    std::string bytes;
    std::size_t pages = 0;  // pages drawn; the file holds one blank page when 0
    bool cut = false;       // the print job's page limits left part of it out
};

// Every page of `layouts` drawn; `display_name` and `path` are what the
// file name and path codes of headers and footers print, and the clock
// gives their date and time.
RenderedPdf render_pages_to_pdf(const model::Workbook& wb, std::span<const PrintLayout> layouts,
                                const std::string& display_name, const std::string& path,
                                const Clock& clock);

// Which of a job's pages a drawing adds to its document.
struct PageSelection {
    // Only the job's page of this index (from 0, in print order); every
    // page when none. Page numbers and header kinds still count the job.
    std::optional<std::size_t> only;
    // The pages keep their drawing operations (`PdfPage::ops`).
    bool record = false;
};

// The document `render_pages_to_pdf` writes, before it is written; with a
// selection, only the pages it names.
pdf::PdfDocument draw_print_pages(const model::Workbook& wb, std::span<const PrintLayout> layouts,
                                  const std::string& display_name, const std::string& path,
                                  const Clock& clock, const PageSelection& selection = {});

// One placed cell area, as links find their destination through it.
struct PrintPlacement {
    std::size_t page = 0;
    std::size_t sheet = 0;
    std::uint32_t first_row = 0, last_row = 0, first_col = 0, last_col = 0;
    float x = 0, y = 0, ppp = 0.75f;
};

// The page and position where the link target text (a reference such as
// "#Sheet2!B5", on the link's own sheet without a sheet name) printed;
// none when it did not print.
std::optional<pdf::PageTarget> find_link_destination(const model::Workbook& wb,
                                                     std::span<const PrintPlacement> placements,
                                                     std::size_t sheet, std::string_view target);

// Column letters above and row numbers left of a cell area.
void draw_print_headings(pdf::PdfPage& pdf, const PrintPage& page, bool columns, bool rows, float x,
                         float y, float width, float height);

}  // namespace calvix::engine
