// formats/xlsx/write/cell_pictures_writer.h — write_cell_pictures: the parts that
// carry pictures in cells (media, rich values, their structure and image
// references, and the metadata part), so that a cell's vm n reaches picture
// n - 1 of the package's picture list.
#pragma once

#include <cstdint>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsx/write/package_parts.h"

namespace calvix::xlsx {

// Called once after every worksheet was written, when the package's picture
// list is not empty. Adds the parts, their content types and the workbook's
// relationships (to `workbook_rels`); the metadata part also carries the
// dynamic-array metadata when the package's flag asks for it. Nothing is
// added when it fails: too many pictures or bytes (too large), or a picture
// that is not a PNG or JPEG of an accepted size (invalid).
[[nodiscard]] calvix::Expected<void, XlsxError> write_cell_pictures(
    PackageParts& package, RelationshipList& workbook_rels);

}  // namespace calvix::xlsx
