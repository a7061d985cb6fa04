// engine/json_format/json_value_io.h — whole JSON values inside the workbook
// file: read from the file text into an in-memory value (macro definitions
// are kept that way until the macro loader takes them), and written from one
// through the file's own writer, so numbers and strings come out exactly as
// every other record's do.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"

namespace calvix::engine {

// One JSON value of any kind at the reader's position. Every array and
// object in it takes a unit of the nesting budget while open; a key given
// twice in one object is refused (the value keeps one member per key, and
// dropping either silently would lose data).
JsonResult<nlohmann::json> read_json_value(JsonReader& reader);

// Writes `value`; a number that is not finite fails the save naming
// `record`. Members of an object stand in the value's own (byte) order.
void write_json_value(JsonWriter& writer, const nlohmann::json& value, std::string_view record);

}  // namespace calvix::engine
