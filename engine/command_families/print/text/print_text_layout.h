// engine/command_families/print/text/print_text_layout.h — text measured and broken into
// lines with the standard PDF fonts' widths, as printed pages show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/font_metrics.h"

namespace calvix::engine {

// The width in points of `text` (UTF-8) at `size` in `font`.
float print_text_width(std::string_view text, pdf::PdfStandardFont font, float size);

// The lines of `text` no wider than `max_width` where words allow: line
// feeds end paragraphs, single spaces separate words, a word wider than the
// width is cut where its characters stop fitting. Stops after 2,000 lines.
std::vector<std::string> wrap_print_text(std::string_view text, pdf::PdfStandardFont font,
                                         float size, float max_width);

}  // namespace calvix::engine
