// formats/xlsx/passthrough/rich_value_notes.h — the save notes of a
// workbook's rich-value parts.
//
// A save writes rich values back only for pictures in cells: their values,
// structures, image list and cell metadata, made anew. Every other
// rich-value part the file holds (types, arrays, web images, property bags,
// rich styles …), and the values, structures, image list and cell metadata
// themselves when no cell took a picture, would leave the file unsaid: each
// is named among what the save leaves out instead.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "formats/shared/relationships.h"
#include "formats/xlsx/read_context.h"

namespace calvix::xlsx {

// One note per rich-value part of the package that the save does not write
// back, found through the workbook part's relationships `workbook_rels` and
// those of its cell-metadata and rich-value parts, as the reader finds them.
std::vector<std::string> unkept_rich_value_notes(XlsxReadContext& ctx,
                                                 std::span<const Relationship> workbook_rels);

}  // namespace calvix::xlsx
