// engine/json_format/row_col_records.h — the properties of one row or column
// (model::LineInfo) in the JSON form.
//
// Six keys, always written; a default size or no line style is written as
// null. The sheet record keeps these in its "rows" and "cols" maps, keyed by
// the line's index; the maps themselves are the sheet record's.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/line_info.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::LineInfo> read_line_info(JsonReader& reader);
// A size that is not finite fails the save (see JsonWriter::failure).
void write_line_info(JsonWriter& writer, const model::LineInfo& line);
// The same record as an in-memory JSON value (the size widened to 64 bits).
void write_line_info(JsonValueWriter& writer, const model::LineInfo& line);

}  // namespace calvix::engine
