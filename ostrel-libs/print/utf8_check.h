// ostrel-libs/print/utf8_check.h — whether bytes a printer's driver handed
// back are UTF-8, and if not, where the first bad sequence is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::print {

// None for valid UTF-8; else "invalid utf-8 sequence of N bytes from index
// I" or, for a sequence cut off by the end, "incomplete utf-8 byte sequence
// from index I".
std::optional<std::string> utf8_error(std::string_view bytes);

}  // namespace ostrel::print
