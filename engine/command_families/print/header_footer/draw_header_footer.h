// engine/command_families/print/header_footer/draw_header_footer.h — a printed page's
// header and footer: the texts of the page's kind, parsed and written in
// Helvetica at their sections' places.
#pragma once

#include <cstdint>

#include "engine/command_families/print/header_footer/header_footer_text.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

struct PrintLayout;

// Which pair of texts a page prints.
enum class HeaderFooterPage : std::uint8_t { Odd = 0, Even = 1, First = 2 };

void draw_header_footer(pdf::PdfPage& pdf, const PrintLayout& layout, HeaderFooterPage kind,
                        const HeaderFooterContext& context);

}  // namespace calvix::engine
