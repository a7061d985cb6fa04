// engine/json_format/value_records.h — cell values, formulas and cell
// references in the JSON form.
//
// A value is tagged: {"t": "Number", "v": 1.0}, {"t": "Empty"}, and so on;
// the reader also takes "v" before "t" (holding it aside until the tag is
// known) and the array form ["Number", 1.0]. Inside content held aside, the
// tag of the array form may also be given by its number.
#pragma once

#include "core/cell_ref.h"
#include "core/value.h"
#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/cells/formula.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<CellRef> read_cell_ref(JsonReader& reader);
JsonResult<RangeRef> read_range_ref(JsonReader& reader);
void write_cell_ref(JsonWriter& writer, const CellRef& ref);
void write_cell_ref(JsonValueWriter& writer, const CellRef& ref);
void write_range_ref(JsonWriter& writer, const RangeRef& range);
void write_range_ref(JsonValueWriter& writer, const RangeRef& range);

JsonResult<Value> read_cell_value(JsonReader& reader);
// A number that is not finite fails the save.
void write_cell_value(JsonWriter& writer, const Value& value);
void write_cell_value(JsonValueWriter& writer, const Value& value);

// The formula record; its text is kept exactly as written, with no tree.
JsonResult<model::Formula> read_formula_record(JsonReader& reader);
void write_formula_record(JsonWriter& writer, const model::Formula& formula);
void write_formula_record(JsonValueWriter& writer, const model::Formula& formula);

}  // namespace calvix::engine
