// formats/shared/utf16_text.h — lossy UTF-16 decoding of byte streams found in packages
// (parts saved as UTF-16, legacy records).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// Appends the characters of the UTF-16 code units in `bytes` (little-endian
// when `little_endian`) to `out` as UTF-8. A surrogate pair gives one
// character; an unpaired surrogate gives U+FFFD, and a unit after a lone high
// surrogate is decoded on its own. An odd trailing byte is ignored.
void decode_utf16_lossy(std::string_view bytes, bool little_endian, std::string& out);

}  // namespace calvix::xlsx

namespace calvix::xlsx {

// The length of a UTF-8 text in UTF-16 code units (characters above U+FFFF
// count two), saturating at the largest 32-bit value.
std::uint32_t utf16_length(std::string_view text);

}  // namespace calvix::xlsx
