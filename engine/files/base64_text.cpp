// engine/files/base64_text.cpp — Base64 with data-URL prefixes.
#include "engine/files/base64_text.h"

#include "core/base64.h"

namespace calvix::engine {

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    return base64_encode_bytes(bytes);
}

std::string base64_encode(std::string_view bytes) {
    return base64_encode_bytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    // For "data:;base64,QUJD" the comma is at index 12, so 13 bytes go and "QUJD" is decoded. A
    // comma in text that doesn't begin with "data:" removes nothing; the whole text goes to the
    // decoder.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && comma > 4 && text.starts_with("data:"))
        text.remove_prefix(comma + 1);
    return base64_decode_bytes(text);
}

}  // namespace calvix::engine
