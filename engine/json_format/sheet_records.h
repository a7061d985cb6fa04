// engine/json_format/sheet_records.h — the sheet record of the JSON workbook
// form: its name, cells, pictures in cells, column and row properties, view
// and outline settings, merged ranges, the objects on the sheet (conditional
// formats, validations, tables, comments, hyperlinks, charts, pictures,
// shapes, sparklines, slicers and pivot tables), protection, allow-edit
// ranges and page setup.
//
// The writer writes every key in its fixed order (leaving out
// "cell_pictures" and "edit_ranges" when empty) and reports a save that
// cannot be made: a number that is not finite where null would not read
// back. The reader takes the object or array form
// by the common rules and refuses what the model could not hold or would not
// write back the same way (see cell_records.h).
#pragma once

#include "engine/json_format/cell_records.h"
#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/sheet.h"

namespace calvix::engine {

JsonResult<model::Sheet> read_sheet(JsonReader& reader, const SheetReadContext& context);

// Fails, naming the record, when the sheet holds what would not read back.
[[nodiscard]] JsonStatus write_sheet(JsonWriter& writer, const model::Sheet& sheet);
// The same as an in-memory JSON value (members in byte order of their keys).
[[nodiscard]] JsonStatus write_sheet(JsonValueWriter& writer, const model::Sheet& sheet);

}  // namespace calvix::engine
