// formats/xlsx/sheet_extensions.h — the worksheet's extension list (extLst): the
// gradient switch of data bars, validations in the extension form and
// sparkline groups. Everything else there is dropped without a note.
#pragma once

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// Reads one extLst element of a worksheet into the sheet. The extended
// conditional formats refer to the main rules through the context's
// extension ids, so the main conditional formats are read first.
void read_sheet_extensions(XlsxReadContext& ctx, const XmlElement& ext_list, model::Sheet& sheet);

}  // namespace calvix::xlsx
