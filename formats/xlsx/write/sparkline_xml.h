// formats/xlsx/write/sparkline_xml.h — the sparkline groups of a sheet as the entry
// of its extension list: one group per sparkline, with its type, markers,
// colour, data range and cell.
#pragma once

#include <string>

#include "model/sheet.h"

namespace calvix::xlsx {

// Appends the `<ext>` entry of the sheet's sparklines; nothing without any.
void write_sparkline_extension(std::string& out, const model::Sheet& sheet);

}  // namespace calvix::xlsx
