// engine/json_format/table_records.h — a sheet's tables and its autofilter
// in the JSON form.
//
// Every key is written, empty options as null and an empty filter as [].
// A table may leave out "filter", "table_type" and "connection_id"; a column
// may leave out "unique_name" and "xml".
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/auto_filter.h"
#include "model/objects/table.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::TableColumn> read_table_column(JsonReader& reader);
JsonResult<model::Table> read_table(JsonReader& reader);
void write_table(JsonWriter& writer, const model::Table& table);
void write_table(JsonValueWriter& writer, const model::Table& table);

JsonResult<model::AutoFilter> read_auto_filter(JsonReader& reader);
void write_auto_filter(JsonWriter& writer, const model::AutoFilter& filter);
void write_auto_filter(JsonValueWriter& writer, const model::AutoFilter& filter);

}  // namespace calvix::engine
