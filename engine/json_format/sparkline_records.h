// engine/json_format/sparkline_records.h — the sparklines of a sheet in the
// JSON form: {"cell", "source", "kind", "color", "markers"}, every key
// required. The cell must lie inside the grid; the source text is kept as
// written.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/sparkline.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::Sparkline> read_sparkline(JsonReader& reader);
void write_sparkline(JsonWriter& writer, const model::Sparkline& sparkline);
void write_sparkline(JsonValueWriter& writer, const model::Sparkline& sparkline);

}  // namespace calvix::engine
