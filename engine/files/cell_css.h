// engine/files/cell_css.h — the per-cell pieces every HTML writer shares: the
// text a cell shows, its direction attribute, the CSS declarations of its
// style and HTML escaping.
//
// The web-page export and the clipboard's HTML table both build their cells
// from these, so a cell looks the same wherever it is pasted or opened. Only
// bold, italic, font colour, fill and horizontal alignment are written: the
// page's own style block supplies the grid look.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The `dir` attribute a cell gets: none, "auto" or "ltr".
enum class TextDirection : std::uint8_t { None, Auto, Ltr };

// " dir=\"auto\"", " dir=\"ltr\"" or "".
std::string_view direction_attribute(TextDirection direction) noexcept;

// The text a cell shows in HTML: "=" and the formula when the sheet shows
// formulas and the formula is not hidden, else the formatted value.
std::string html_cell_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col);

// A number on a right-to-left sheet reads left to right; other content of
// such a sheet, and text holding Hebrew or Arabic letters anywhere, lets the
// browser decide.
TextDirection cell_text_direction(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                  std::string_view displayed);

// The CSS declarations of the cell's effective style ("font-weight:bold;…"),
// possibly empty.
std::string cell_css_style(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col, TextDirection direction);

// "&" "<" ">" and the double quote as entities; everything else unchanged.
std::string escape_html(std::string_view text);
// The same, appended to `out`.
void append_escaped_html(std::string& out, std::string_view text);

}  // namespace calvix::engine
