// engine/files/file_format.cpp — formats by extension and file-name pieces.
#include "engine/files/file_format.h"

#include <array>
#include <utility>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Maps a path to a file format by cutting it down to its file name, then to the text after the
// last dot, and looking that up here without regard to ASCII case. Several extensions share one
// format, so workbook_flavor_from_path reads the extension again to tell the Xlsx kinds apart. The
// name and extension helpers return views into the caller's path, which must outlive them.
constexpr std::array<std::pair<std::string_view, FileFormat>, 16> kExtensions{{
    {"xlsx", FileFormat::Xlsx},
    {"xlsm", FileFormat::Xlsx},
    {"xltx", FileFormat::Xlsx},
    {"xltm", FileFormat::Xlsx},
    {"xls", FileFormat::Xls},
    {"xlt", FileFormat::Xls},
    {"xlsb", FileFormat::Xlsb},
    {"ods", FileFormat::Ods},
    {"csv", FileFormat::Csv},
    {"tsv", FileFormat::Tsv},
    {"tab", FileFormat::Tsv},
    {"txt", FileFormat::Tsv},
    {"json", FileFormat::Json},
    {"qvjson", FileFormat::Json},
    {"html", FileFormat::Html},
    {"htm", FileFormat::Html},
}};

}  // namespace

// Rebuilds the text through append_well_formed_at and compares: text that comes back changed is
// not valid. Empty text is valid.
bool valid_utf8(std::string_view text) {
    std::string copy;
    copy.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) pos += append_well_formed_at(copy, text, pos);
    return copy == text;
}

std::uint8_t file_format_code(std::optional<FileFormat> format) noexcept {
    // 255 stands for no format; file_format_from_code turns it back into nullopt because it lies
    // above Html.
    return format ? static_cast<std::uint8_t>(*format) : std::uint8_t{255};
}

std::optional<FileFormat> file_format_from_code(std::uint8_t code) noexcept {
    // Html must stay the highest enumerator, or formats placed after it would be refused here.
    if (code > static_cast<std::uint8_t>(FileFormat::Html)) return std::nullopt;
    return static_cast<FileFormat>(code);
}

std::string_view path_file_name(std::string_view path) noexcept {
    const std::size_t slash = path.find_last_of('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string_view> file_name_extension(std::string_view file_name) noexcept {
    // Without this test the last dot, at index 1, would give ".." an empty extension instead of
    // none.
    if (file_name == "..") return std::nullopt;
    const std::size_t dot = file_name.rfind('.');
    // A leading dot alone starts no extension: ".csv" has none, while "a." has an empty one, which
    // matches no format.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return file_name.substr(dot + 1);
}

std::optional<std::string> file_stem(std::string_view path) {
    const std::string_view name = path_file_name(path);
    if (name.empty() || name == "." || name == ".." || !valid_utf8(name)) return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    return std::string(name.substr(0, dot));
}

std::optional<FileFormat> format_from_extension(std::string_view path) noexcept {
    const std::optional<std::string_view> ext = file_name_extension(path_file_name(path));
    if (!ext) return std::nullopt;
    for (const auto& [name, format] : kExtensions)
        if (eq_ignore_ascii_case(*ext, name)) return format;
    return std::nullopt;
}

WorkbookFlavor workbook_flavor_from_path(std::string_view path) noexcept {
    const std::optional<std::string_view> ext = file_name_extension(path_file_name(path));
    // No extension, or one not tested below, falls back to Xlsx, even for a path such as "a.csv";
    // the result doesn't show that the path names a workbook.
    if (!ext) return WorkbookFlavor::Xlsx;
    if (eq_ignore_ascii_case(*ext, "xlsm")) return WorkbookFlavor::Xlsm;
    if (eq_ignore_ascii_case(*ext, "xltx")) return WorkbookFlavor::Xltx;
    if (eq_ignore_ascii_case(*ext, "xltm")) return WorkbookFlavor::Xltm;
    return WorkbookFlavor::Xlsx;
}

}  // namespace calvix::engine
