// Helpers of the record tests: reading a whole document and writing one
// record through either writer.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/json_writer.h"

namespace calvix::engine::testing {

// Reads `text` with `read`, which must take the whole document: "ok" or the
// error text with its position.
template <class Read>
std::string read_status(std::string_view text, Read read) {
    JsonReader reader(text);
    auto value = read(reader);
    if (!value) return value.error().text();
    if (auto ok = reader.end_of_document(); !ok) return ok.error().text();
    return "ok";
}

// The indented text `write` gives for `record`.
template <class Record, class Write>
std::string written(const Record& record, Write write) {
    JsonWriter writer;
    write(writer, record);
    return writer.take();
}

// The compact text of the JSON value `write` builds for `record`.
template <class Record, class Write>
std::string written_value(const Record& record, Write write) {
    JsonValueWriter writer;
    write(writer, record);
    return writer.take().dump();
}

// The record `read` gets from `text`; a failure is thrown with its text, so
// the test shows it.
template <class Read>
auto read_back(std::string_view text, Read read) {
    JsonReader reader(text);
    auto value = read(reader);
    if (!value) throw std::runtime_error(value.error().text() + " in " + std::string(text));
    return std::move(*value);
}

}  // namespace calvix::engine::testing
