// engine/files/file_format.h — which workbook format a file name denotes,
// and the name pieces (file name, stem) the open and save paths share.
//
// The format follows the extension alone, compared ignoring ASCII case; the
// content of a file is classified apart (sniff.h), and the loader decides
// from both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::engine {

enum class FileFormat : std::uint8_t { Xlsx, Xls, Xlsb, Ods, Csv, Tsv, Json, Html };

// The code kept in a byte for a remembered format (0 to 7), 255 for none.
std::uint8_t file_format_code(std::optional<FileFormat> format) noexcept;
std::optional<FileFormat> file_format_from_code(std::uint8_t code) noexcept;

// True when `text` is well-formed UTF-8.
bool valid_utf8(std::string_view text);

// The last path component ("" for a path ending in a separator).
std::string_view path_file_name(std::string_view path) noexcept;

// The extension of a file name: the text after its last dot; none when the
// name has no dot, its only dot is its first character, or it is "..".
std::optional<std::string_view> file_name_extension(std::string_view file_name) noexcept;

// The file name without its last extension (the whole name when it has
// none); none for an empty file name or one that is not valid UTF-8.
std::optional<std::string> file_stem(std::string_view path);

// The format the path's extension denotes, if any.
std::optional<FileFormat> format_from_extension(std::string_view path) noexcept;

// The package flavour an xlsx save writes, by the target's extension.
enum class WorkbookFlavor : std::uint8_t { Xlsx, Xlsm, Xltx, Xltm };
WorkbookFlavor workbook_flavor_from_path(std::string_view path) noexcept;

}  // namespace calvix::engine
