// formats/xlsx/drawing/picture_types.h — the content type of a picture read from a
// media part, the extension and content type of one written as a media
// part, and the image kind of a picture in a cell by its own header: one
// table each way, so a picture read and written back keeps a consistent
// name and type.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace calvix::xlsx {

// By the media part name's extension (after the last '.', ASCII case
// ignored): png, jpg/jpe/jpeg, gif, bmp, tif/tiff, svg, emf, wmf, webp;
// "application/octet-stream" for any other.
std::string_view media_content_type(std::string_view part_name);

// The extension a picture is written with: its content type decides when it
// is one of the known, else its first bytes (PNG, JPEG, GIF, EMF, WMF, else
// png).
std::string_view picture_extension(std::string_view content_type,
                                   std::span<const std::uint8_t> bytes);

// The content type of an extension that `picture_extension` gives; "jpg" is
// taken as "jpeg" too, and every other text is "image/png".
std::string_view picture_content_type(std::string_view extension);

struct ImageKind {
    std::string_view mime;       // "image/png" or "image/jpeg"
    std::string_view extension;  // "png" or "jpeg"
};

// The kind of a PNG or JPEG whose width and height lie within 1 to 8192 and
// whose area is at most 16,000,000 pixels, by the image's own header (never
// by a file name or a declared type); none for anything else.
std::optional<ImageKind> sniff_cell_image(std::string_view bytes);

}  // namespace calvix::xlsx
