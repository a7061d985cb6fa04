// engine/files/base64_text.h — Base64 as the file commands take and give it:
// bytes handed over by the interface or a script (a data URL is accepted),
// and the encoded bytes of a saved workbook.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::engine {

// Standard alphabet with "=" padding, no line breaks.
std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

// Lenient: a "data:…," prefix is dropped, white space and "=" are skipped
// anywhere, left-over bits at the end are dropped; any character outside the
// standard alphabet gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace calvix::engine
