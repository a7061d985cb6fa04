// engine/json_format/optional_fields.h — writing a record's optional fields:
// the value when there is one, else null. `Writer` is JsonWriter or
// JsonValueWriter.
#pragma once

#include <optional>
#include <string>

namespace calvix::engine {

template <class Writer, class T, class Write>
void write_or_null(Writer& writer, const std::optional<T>& value, Write write) {
    if (value) {
        write(*value);
    } else {
        writer.null();
    }
}

template <class Writer>
void write_optional_text(Writer& writer, const std::optional<std::string>& text) {
    write_or_null(writer, text, [&](const std::string& t) { writer.string(t); });
}

}  // namespace calvix::engine
