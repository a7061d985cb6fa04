// engine/json_format/print_records.h — a sheet's page setup in the JSON form.
//
// All 24 keys are always written, in their fixed order; an absent print
// area, title range or fit is written as null. The reader takes the object
// or the array form; the keys added after the first sixteen take their
// defaults when absent.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/page_setup.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::PrintSettings> read_print_settings(JsonReader& reader);
// A margin that is not finite fails the save (see JsonWriter::failure).
void write_print_settings(JsonWriter& writer, const model::PrintSettings& print);
// The same record as an in-memory JSON value (margins widened to 64 bits).
void write_print_settings(JsonValueWriter& writer, const model::PrintSettings& print);

}  // namespace calvix::engine
