// engine/json_format/value_record_reader.h — the common reading rules for
// records held as in-memory JSON values (command parameters, macro
// definitions) rather than file text.
//
// The rules are those of the file readers: an object with exact keys
// (unknown keys skipped, the first missing required key named in table
// order) or an array of the values in key order (trailing defaults may be
// left out, an extra element is refused). The messages are the same; they
// carry no position (line 0), since a value has none.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/function_ref.h"
#include "engine/json_format/json_error.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

// An error without a position.
JsonError value_error(std::string message);

// What the messages say of `value`: "null", "integer `5`", "map", …
std::string describe_value(const nlohmann::json& value);

// Reads the record of `shape` that `value` holds; `read_field(i, member)`
// reads the i-th key's value.
JsonStatus read_record_value(
    const nlohmann::json& value, const RecordShape& shape,
    FunctionRef<JsonStatus(std::size_t, const nlohmann::json&)> read_field);

// Scalars, with the file reader's type and range errors.
JsonResult<std::string> text_value(const nlohmann::json& value);
JsonResult<bool> flag_value(const nlohmann::json& value);
JsonResult<std::uint64_t> unsigned_value(const nlohmann::json& value, std::uint64_t max,
                                         std::string_view type);
JsonResult<std::int64_t> signed_value(const nlohmann::json& value, std::int64_t min,
                                      std::int64_t max, std::string_view type);
// Any number, to the nearest 32-bit float; one beyond its range is refused.
JsonResult<float> f32_value(const nlohmann::json& value);

// A variant without data: its name as a string, or an object whose one key
// is the name and whose value is null.
JsonResult<std::size_t> unit_variant_value(const nlohmann::json& value, const EnumShape& shape);

}  // namespace calvix::engine
