// engine/command_families/print/cell_text.h — draw_cell_text: the text of one cell or
// merged range on a printed page, formatted, aligned, wrapped, shrunk,
// rotated or running over empty neighbours, clipped to its cell or run.
#pragma once

#include <cstdint>
#include <span>

#include "core/cell_ref.h"
#include "engine/command_families/print/cell_print_format.h"
#include "engine/command_families/print/print_page.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

// The standard font of a cell font: its family, bold and italic.
pdf::PdfStandardFont print_font(const model::Font& font);

// Draws the cell's text into `rect`; `area_left` and `area_right` bound
// the clip of text that runs over its neighbours.
void draw_cell_text(pdf::PdfPage& pdf, const PrintPage& page, const CellPrintFormat& format,
                    std::span<const RangeRef> merges, std::uint32_t row, std::uint32_t col,
                    const PrintRect& rect, bool merged, float area_left, float area_right);

}  // namespace calvix::engine
