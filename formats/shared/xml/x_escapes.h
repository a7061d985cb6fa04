// formats/shared/xml/x_escapes.h — the _xHHHH_ escapes by which the file format carries
// characters that XML cannot: an underscore, a lower-case x, four hexadecimal
// digits and an underscore, standing for one UTF-16 code unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// The value of the four digits of an escape that starts at `pos` (the
// underscore), or none when fewer than seven bytes remain or the digits do
// not read. The x and the closing underscore are not checked here.
std::optional<std::uint16_t> parse_x_escape_digits(std::string_view text, std::size_t pos);

// Every valid escape replaced by its character; a surrogate pair written as
// two escapes gives one character, a lone surrogate stays as written.
std::string decode_x_escapes(std::string_view text);

// Control characters (but tab and line feed), U+007F to U+009F, U+FFFE and
// U+FFFF escaped, and the underscore that starts an escape-like text written
// as _x005F_ so that it reads back as itself.
std::string encode_x_escapes(std::string_view text);

}  // namespace calvix::xlsx
