// formats/xlsx/write/worksheet_writer.h — write_worksheet_part: one sheet of a
// workbook as the bytes of a worksheet part and the part's relationships.
// The parts that hang off the sheet (tables) are added to the package as the
// sheet is written, and its texts and pictures in cells go to the package's
// shared lists. Never fails: every model value has a written form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

struct WorksheetOutput {
    std::string bytes;
    // Written by the caller as xl/worksheets/_rels/sheet{n}.xml.rels when
    // not empty.
    RelationshipList relationships;
    // Sentences naming what the part could not hold, for the save's list.
    std::vector<std::string> left_out;
};

// `tab_selected`: the one sheet the workbook shows selected. An index past
// the last sheet gives empty bytes and no relationships.
WorksheetOutput write_worksheet_part(const model::Workbook& workbook, std::size_t sheet_index,
                                     bool tab_selected, PackageParts& package);

}  // namespace calvix::xlsx
