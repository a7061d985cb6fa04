// engine/json_format/json_enum.h — reading and writing the model's data-less
// enumerations by the names the model declares beside each of them.
//
// The JSON form names a variant, never its number; names are matched byte
// for byte and belong to their own enumeration only.
#pragma once

#include "engine/json_format/json_writer.h"
#include "engine/json_format/record_reader.h"
#include "model/enum_text.h"

namespace calvix::engine {

template <model::NamedEnum E>
JsonResult<E> read_enum(JsonReader& reader) {
    static constexpr auto kNames = enum_names(E{});
    const EnumShape shape{"", kNames};
    auto index = read_unit_variant(reader, shape);
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<E>(*index);
}

// `Writer` is JsonWriter or JsonValueWriter.
template <model::NamedEnum E, class Writer>
void write_enum(Writer& writer, E value) {
    writer.string(model::enum_text(value));
}

}  // namespace calvix::engine
