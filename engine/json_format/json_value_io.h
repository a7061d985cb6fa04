// engine/json_format/json_value_io.h — whole JSON values inside the workbook
// file, read from the file text into an in-memory value: macro definitions
// are kept that way until the macro loader takes them. (They are written
// back by write_json_value of json_value_writer.h.)
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/json_format/json_reader.h"

namespace calvix::engine {

// How much of a value is built at most: values (arrays, objects and
// scalars) and the bytes of strings and keys. A read that would pass either
// stops with `exceeded` set, its error no fault of the text.
struct JsonValueBudget {
    std::uint64_t values = 0;
    std::uint64_t text_bytes = 0;
    bool exceeded = false;
};

// One JSON value of any kind at the reader's position. Every array and
// object in it takes a unit of the nesting budget while open; a key given
// twice in one object is refused (the value keeps one member per key, and
// dropping either silently would lose data). With `budget`, what is built
// counts against it.
JsonResult<nlohmann::json> read_json_value(JsonReader& reader, JsonValueBudget* budget = nullptr);

}  // namespace calvix::engine
