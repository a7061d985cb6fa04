// engine/command_families/edit/html_writer.h — the HTML flavour a copy offers beside the
// text: a styled table with bold, italic, colours, fills and alignment, merged
// areas as spans, hidden rows left out.
//
// Bounded by kHtmlFlavourCellsMax cells and kHtmlFlavourBytesMax bytes, held
// to while writing, so a large copy never builds a large HTML text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/cell_ref.h"
#include "engine/limits.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The HTML table of `range` on sheet `sheet_index`; none when the text
// flavour (`text_bytes` long) or the table would be too large, or the sheet
// does not exist.
std::optional<std::string> clipboard_html(const model::Workbook& workbook, std::size_t sheet_index,
                                          const RangeRef& range, std::size_t text_bytes);

}  // namespace calvix::engine
