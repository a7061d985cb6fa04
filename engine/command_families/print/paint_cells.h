// engine/command_families/print/paint_cells.h — paint_page_cells: gridlines, fills,
// data bars, merged ranges, borders and text of one placed cell area; and
// draw_border_line, one border side in its line style.
#pragma once

#include "engine/command_families/print/print_page.h"
#include "engine/cond_format/cond_format_style.h"
#include "model/styles/style.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

// `cache` is none when the sheet has no conditional formats.
void paint_page_cells(pdf::PdfPage& pdf, const PrintPage& page, bool gridlines,
                      CfStatsCache* cache);

void draw_border_line(pdf::PdfPage& pdf, const model::Color& color, model::BorderStyle style,
                      const model::Workbook& wb, float x1, float y1, float x2, float y2, float ppp);

}  // namespace calvix::engine
