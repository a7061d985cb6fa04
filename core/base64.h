// core/base64.h — the Base64 codec (standard alphabet, padded
// output, lenient input) for salts, hash values and byte fields of the JSON
// workbook form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix {

// Standard Base64 with '=' padding: 4 * ceil(n / 3) characters for n bytes.
std::string base64_encode_bytes(std::span<const std::uint8_t> bytes);

// Decodes leniently: white space (tab, LF, FF, CR, space) and '=' are skipped
// wherever they stand, and bits left over at the end are dropped, so missing
// or misplaced padding is accepted. Any character outside the standard
// alphabet gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode_bytes(std::string_view text);

}  // namespace calvix
