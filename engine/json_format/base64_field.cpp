// engine/json_format/base64_field.cpp — Base64 byte fields of the JSON form.
#include "engine/json_format/base64_field.h"

#include "core/base64.h"

namespace calvix::engine {

// A read error passes through unchanged, while a failed decode becomes an error made by the
// reader; no partial bytes are returned.
JsonResult<std::vector<std::uint8_t>> deserialize_base64(JsonReader& reader) {
    const JsonResult<std::string_view> text = reader.read_text_view();
    if (!text) return std::unexpected(text.error());
    std::optional<std::vector<std::uint8_t>> bytes = base64_decode_bytes(*text);
    if (!bytes) return std::unexpected(reader.error("invalid base64"));
    return std::move(*bytes);
}

// The whole encoded text is built in memory before the writer gets it.
void serialize_base64(JsonWriter& writer, std::span<const std::uint8_t> bytes) {
    writer.string(base64_encode_bytes(bytes));
}

}  // namespace calvix::engine
