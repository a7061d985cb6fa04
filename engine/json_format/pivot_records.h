// engine/json_format/pivot_records.h — the element records of a pivot table
// in the JSON form: a calculated field {"name": …, "formula": …}.
//
// Both keys may be absent (or, in the array form, left off at the end) and
// then hold the empty text.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

JsonResult<model::PivotCalcField> read_pivot_calc_field(JsonReader& reader);
void write_pivot_calc_field(JsonWriter& writer, const model::PivotCalcField& field);

}  // namespace calvix::engine
