// engine/json_format/json_value_reader.h — reading the format's fields from
// in-memory JSON values (macro definitions, command parameters), with the
// same error texts as the file reader but no position.
//
// The types match as in the file: an integer field takes only a number
// written without fraction or exponent and within its range; a text field
// only a string; a flag only true or false. An enumeration is its name as a
// string or an object whose one key is the name and whose value is null.
#pragma once

#include <cstdint>
// The list reader below is a template over JSON values: clang checks its
// body where it is written, so the full type must be known here.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_format/json_error.h"
#include "engine/json_format/record_reader.h"
#include "model/enum_text.h"

namespace calvix::engine {

// What the messages say of a value found: "null", "boolean `true`",
// "integer `5`", "floating point `2.5`", "string \"a\"", "sequence", "map".
std::string describe_json(const nlohmann::json& value);

// An error without a position.
JsonError value_error(std::string message);
JsonError value_wrong_type(const nlohmann::json& found, std::string_view expected);

JsonResult<std::string> value_text(nlohmann::json& value);
JsonResult<bool> value_bool(const nlohmann::json& value);
// An unsigned integer up to `max`, named `type` in the errors.
JsonResult<std::uint64_t> value_unsigned(const nlohmann::json& value, std::uint64_t max,
                                         std::string_view type);
JsonResult<std::uint32_t> value_u32(const nlohmann::json& value);
// A variant without data of `shape`, by name.
JsonResult<std::size_t> value_unit_variant(const nlohmann::json& value, const EnumShape& shape);

// Reads a record of `shape` from an object (keys in the object's order,
// unknown keys skipped, missing keys by their rule) or an array (values in
// key order); `read_field(i, value)` reads the i-th key's value, which it may
// take apart.
JsonStatus read_value_record(nlohmann::json& value, const RecordShape& shape,
                             FunctionRef<JsonStatus(std::size_t, nlohmann::json&)> read_field);
// The same for a value that is only looked at.
JsonStatus read_value_record(
    const nlohmann::json& value, const RecordShape& shape,
    FunctionRef<JsonStatus(std::size_t, const nlohmann::json&)> read_field);

// A list: a JSON array whose elements `read` gives (a callable taking the
// element and giving JsonResult<T>).
template <class T, class Read>
JsonResult<std::vector<T>> value_list(nlohmann::json& value, Read&& read) {
    if (!value.is_array()) return std::unexpected(value_wrong_type(value, json_type::kSequence));
    std::vector<T> list;
    list.reserve(value.size());
    for (nlohmann::json& element : value) {
        auto item = read(element);
        if (!item) return std::unexpected(std::move(item.error()));
        list.push_back(std::move(*item));
    }
    return list;
}

template <model::NamedEnum E>
JsonResult<E> value_enum(const nlohmann::json& value) {
    static constexpr auto kNames = enum_names(E{});
    auto index = value_unit_variant(value, EnumShape{"", kNames});
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<E>(*index);
}

}  // namespace calvix::engine
