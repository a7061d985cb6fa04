// formats/shared/text_lists.h — small text conversions the xlsx readers and writers
// share: lists of unsigned numbers, percent-encoded link segments, the
// script-specific font elements of a theme, and single-byte code pages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvix::xlsx {

// One number: the text trimmed of Unicode white space, an optional "+", then
// decimal digits up to 4294967295; none otherwise.
std::optional<std::uint32_t> parse_u32_text(std::string_view text);

// The numbers of `text` split at `separator`, each piece trimmed of Unicode
// white space and read as decimal digits with an optional "+", at most
// 4294967295; none when any piece fails (an empty text is one empty piece).
std::optional<std::vector<std::uint32_t>> parse_u32_list(std::string_view text, char separator);

// Each segment with its percent-encoded form: ASCII letters, digits and
// ! $ & ' ( ) * + , - . ; = @ _ ~ kept, other ASCII as %HH, the rest kept.
std::vector<std::pair<std::string, std::string>> link_segments(
    std::span<const std::string> segments);

// <a:font script="…" typeface="…"/> for each pair, concatenated.
std::string theme_font_elements(std::span<const std::pair<std::string, std::string>> fonts);

// Bytes of a single-byte code page as UTF-8: Windows-1256 for the bytes from
// 0x80 with `arabic`, else Windows-1252 for 0x80 to 0x9F and Latin-1 above.
std::string decode_single_byte(std::string_view bytes, bool arabic);

}  // namespace calvix::xlsx
