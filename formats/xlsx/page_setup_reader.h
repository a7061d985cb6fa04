// formats/xlsx/page_setup_reader.h — the print elements of a worksheet (pageMargins,
// pageSetup, printOptions, headerFooter, rowBreaks, colBreaks) into the
// sheet's PrintSettings. Fields no element sets keep a new sheet's values.
#pragma once

#include <string_view>

#include "formats/shared/xml/xml_element.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// True for the names of the elements read_print_element handles.
bool is_print_element(std::string_view name);

// Reads one print element into `sheet.print`; `root` is the worksheet's root
// element, whose sheetPr says whether pageSetup's fit-to counts apply.
void read_print_element(const XmlElement& root, const XmlElement& element, model::Sheet& sheet);

// The pieces, one per element.
void read_page_margins(const XmlElement& element, model::PrintSettings& print);
void read_page_setup(const XmlElement& root, const XmlElement& element,
                     model::PrintSettings& print);
void read_print_options(const XmlElement& element, model::PrintSettings& print);
void read_header_footer(const XmlElement& element, model::PrintSettings& print);
// rowBreaks or colBreaks, by the element's name.
void read_page_breaks(const XmlElement& element, model::PrintSettings& print);

}  // namespace calvix::xlsx
