// engine/json_format/pivot_records.h — pivot tables in the JSON form: the
// table record with its row and column fields, value fields, report filters
// and calculated fields.
//
// No key of these records is required: an absent key, or one past the end of
// a short array form, keeps the value of a new record (a new pivot table,
// field, value, filter or calculated field). Null stands for an empty value
// only where a field may be empty ("last_range", "values_position",
// "number_format", "selected"). The anchor and the last range must lie inside
// the grid; names, sources and formulas are kept as written and judged by the
// pivot commands. The writers write every key, empty fields as null.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::PivotCalcField> read_pivot_calc_field(JsonReader& reader);
JsonResult<model::PivotField> read_pivot_field(JsonReader& reader);
JsonResult<model::PivotValue> read_pivot_value(JsonReader& reader);
JsonResult<model::PivotFilter> read_pivot_filter(JsonReader& reader);
JsonResult<model::PivotTable> read_pivot_table(JsonReader& reader);

void write_pivot_calc_field(JsonWriter& writer, const model::PivotCalcField& field);
void write_pivot_calc_field(JsonValueWriter& writer, const model::PivotCalcField& field);
void write_pivot_field(JsonWriter& writer, const model::PivotField& field);
void write_pivot_field(JsonValueWriter& writer, const model::PivotField& field);
void write_pivot_value(JsonWriter& writer, const model::PivotValue& value);
void write_pivot_value(JsonValueWriter& writer, const model::PivotValue& value);
void write_pivot_filter(JsonWriter& writer, const model::PivotFilter& filter);
void write_pivot_filter(JsonValueWriter& writer, const model::PivotFilter& filter);
void write_pivot_table(JsonWriter& writer, const model::PivotTable& pivot);
void write_pivot_table(JsonValueWriter& writer, const model::PivotTable& pivot);

}  // namespace calvix::engine
