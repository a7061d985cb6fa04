// engine/json_format/base64_field.h — binary fields (pictures and other
// embedded bytes) carried through the JSON workbook form as Base64 text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"

namespace calvix::engine {

// Reads a JSON string at the reader and decodes it as standard Base64; a
// value that is not a string fails with the reader's type error, text outside
// the alphabet with "invalid base64".
JsonResult<std::vector<std::uint8_t>> deserialize_base64(JsonReader& reader);

// Writes the bytes as one JSON string of padded standard Base64 ("" for none).
void serialize_base64(JsonWriter& writer, std::span<const std::uint8_t> bytes);

}  // namespace calvix::engine
