// formats/xlsx/workbook_settings.h — the workbook part's own content: the date
// system, object display, calculation settings and structure protection,
// and the defined names with the print areas and print titles they carry.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// One entry per sheet element of the workbook part: the loaded sheet's index
// in the workbook, or none when that sheet was skipped.
using SheetPositionMap = std::vector<std::optional<std::size_t>>;

// workbookPr, calcPr and workbookProtection of the workbook root; sets the
// context's date system too.
void read_workbook_settings(XlsxReadContext& ctx, model::Workbook& workbook,
                            const XmlElement& root);

// The definedName elements: workbook names, print areas and print titles.
// The hidden chart data names go to `chart_names` (lower-cased name ->
// formula) instead of the workbook's names. A hidden name whose formula is
// longer than any hidden data may be is left out, with a note.
void read_defined_names(XlsxReadContext& ctx, model::Workbook& workbook, const XmlElement& root,
                        const SheetPositionMap& positions,
                        std::map<std::string, std::string, std::less<>>& chart_names);

// Every series text of the workbook's charts that is a chart data name
// (ignoring ASCII case) becomes that name's formula.
void resolve_chart_names(model::Workbook& workbook,
                         const std::map<std::string, std::string, std::less<>>& chart_names);

}  // namespace calvix::xlsx
