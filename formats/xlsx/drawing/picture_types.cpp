// formats/xlsx/drawing/picture_types.cpp — picture content types and extensions, and
// the header check of a picture in a cell.
#include "formats/xlsx/drawing/picture_types.h"

#include <array>
#include <utility>

#include "core/image_header.h"
#include "formats/shared/limits.h"
#include "formats/shared/part_name.h"

namespace calvix::xlsx {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Maps between picture content types and file extensions through two fixed tables, one for reading
// and one for writing, and falls back to leading bytes when a declared type is unknown. Cell
// pictures take another path: their own header decides the kind, and the size limits are applied
// before a kind is returned. The returned views point at string literals, so they outlive the
// arguments.
constexpr std::array<Pair, 12> kReadTypes = {{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"svg", "image/svg+xml"},
    {"emf", "image/x-emf"},
    {"wmf", "image/x-wmf"},
    {"webp", "image/webp"},
}};

// (content type, extension), the writer's side.
constexpr std::array<Pair, 10> kWriteTypes = {{
    {"image/png", "png"},
    {"image/jpeg", "jpeg"},
    {"image/jpg", "jpeg"},
    {"image/gif", "gif"},
    {"image/bmp", "bmp"},
    {"image/tiff", "tiff"},
    {"image/webp", "webp"},
    {"image/x-emf", "emf"},
    {"image/x-wmf", "wmf"},
    {"image/svg+xml", "svg"},
}};

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view head) {
    if (bytes.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        // The cast matters where char is signed: 0x89 in `head` would otherwise compare as a
        // negative number and never equal the byte.
        if (bytes[i] != static_cast<std::uint8_t>(head[i])) return false;
    }
    return true;
}

// An enhanced metafile opens with its header record (type 1) whose
// signature " EMF" stands at byte 40.
bool is_emf(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSignatureAt = 40;
    // The explicit length keeps the zero bytes; built from the bare literal, the view would end
    // after \x01.
    return starts_with(bytes, std::string_view("\x01\0\0\0", 4)) &&
           bytes.size() >= kSignatureAt + 4 && starts_with(bytes.subspan(kSignatureAt), " EMF");
}

// A Windows metafile opens with its placeable header's key, or with the
// plain header: type 1 (memory) or 2 (disk), a header of 9 words.
bool is_wmf(std::span<const std::uint8_t> bytes) {
    return starts_with(bytes, "\xD7\xCD\xC6\x9A") ||
           starts_with(bytes, std::string_view("\x01\0\x09\0", 4)) ||
           starts_with(bytes, std::string_view("\x02\0\x09\0", 4));
}

}  // namespace

std::string_view media_content_type(std::string_view part_name) {
    const std::size_t dot = part_name.rfind('.');
    // A name without a dot is looked up whole, so "PNG" alone still gives image/png.
    const std::string extension =
        ascii_lower(dot == std::string_view::npos ? part_name : part_name.substr(dot + 1));
    for (const auto& [ext, type] : kReadTypes) {
        if (ext == extension) return type;
    }
    return "application/octet-stream";
}

std::string_view picture_extension(std::string_view content_type,
                                   std::span<const std::uint8_t> bytes) {
    const std::string lower = ascii_lower(content_type);
    for (const auto& [type, ext] : kWriteTypes) {
        if (type == lower) return ext;
    }
    if (bytes.size() >= 4) {
        if (starts_with(bytes, "\x89PNG")) return "png";
        if (starts_with(bytes, "\xFF\xD8")) return "jpeg";
        if (starts_with(bytes, "GIF8")) return "gif";
        if (is_emf(bytes)) return "emf";
        if (is_wmf(bytes)) return "wmf";
        return "png";
    }
    // Reached only with fewer than 4 bytes, where a JPEG start can still be told from its first
    // two.
    if (bytes.size() >= 2 && starts_with(bytes, "\xFF\xD8")) return "jpeg";
    return "png";
}

std::string_view picture_content_type(std::string_view extension) {
    // The write table lists only "jpeg", so without this line "jpg" would fall through to
    // image/png.
    if (extension == "jpg") return "image/jpeg";
    // The first match wins, so image/jpeg must stand before image/jpg in the table for "jpeg" to
    // give the standard type.
    for (const auto& [type, ext] : kWriteTypes) {
        if (ext == extension) return type;
    }
    return "image/png";
}

std::optional<ImageKind> sniff_cell_image(std::string_view b) {
    const std::optional<ImageHeader> header = read_image_header(b);
    if (!header) return std::nullopt;
    // Both limits count: 8192 x 1953 is 15,998,976 pixels and passes, while 8192 x 1954 is
    // 16,007,168 and is declined although each side is allowed.
    const std::uint64_t width = header->width, height = header->height;
    if (width < 1 || width > kMaxCellImageSide || height < 1 || height > kMaxCellImageSide ||
        width * height > kMaxCellImagePixels)
        return std::nullopt;
    const std::string_view extension = header->format == ImageFormat::Png ? "png" : "jpeg";
    return ImageKind{picture_content_type(extension), extension};
}

}  // namespace calvix::xlsx
