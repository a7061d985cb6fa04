// formats/xlsx/write/sheet_drawing_writer.h — the drawing of one worksheet as the
// package holds it: the media parts of its pictures, a chart part per chart,
// the drawing part and its relationships, and the worksheet's drawing element.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// Adds the sheet's drawing and the parts behind it to the package and a
// drawing relationship to `sheet_rels`; gives `<drawing r:id="…"/>`, or none
// when the sheet has no picture, chart or shape the writer can save.
std::optional<std::string> write_sheet_drawing(const model::Workbook& workbook,
                                               std::size_t sheet_index,
                                               RelationshipList& sheet_rels, PackageParts& package);

}  // namespace calvix::xlsx
