// formats/xlsx/write/style_elements.h — the SpreadsheetML text of the pieces of a
// style: colour attributes, font, fill, border, alignment and protection
// elements, in their cell form and (font, fill) their differential form.
#pragma once

#include <string>
#include <string_view>

#include "model/styles/color.h"
#include "model/styles/style.h"

namespace calvix::xlsx {

// The attributes of a colour element: auto="1", rgb="FFRRGGBB" or
// theme="n" with an optional tint.
std::string color_attrs_xml(const model::Color& color);

// A font element. `dxf` selects the differential form, which writes only
// what differs from the default font or what the format states.
std::string write_font_xml(const model::Font& font, const model::DxfStated* dxf,
                           bool write_minor_scheme);
std::string write_fill_xml(const model::Fill& fill, bool differential);
std::string write_border_side_xml(std::string_view element, const model::BorderLine& line);
std::string write_border_xml(const model::Borders& borders);
// Empty when every alignment value is the default.
std::string alignment_xml(const model::Alignment& align);
std::string protection_xml(const model::Protection& protection);

// Whole-record comparisons the styles part needs beside Style::eq.
bool same_fill(const model::Fill& a, const model::Fill& b) noexcept;
bool same_borders(const model::Borders& a, const model::Borders& b) noexcept;
bool is_default_protection(const model::Protection& p) noexcept;

}  // namespace calvix::xlsx
