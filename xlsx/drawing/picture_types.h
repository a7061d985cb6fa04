// xlsx/drawing/picture_types.h — the content type of a picture read from a
// media part, and the extension and content type of one written as a media
// part: one table each way, so a picture read and written back keeps a
// consistent name and type.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace calvix::xlsx {

// By the media part name's extension (after the last '.', ASCII case
// ignored): png, jpg/jpe/jpeg, gif, bmp, tif/tiff, svg, emf, wmf, webp;
// "application/octet-stream" for any other.
std::string_view media_content_type(std::string_view part_name);

// The extension a picture is written with: its content type decides when it
// is one of the nine known, else its first bytes (PNG, JPEG, GIF, else png).
std::string_view picture_extension(std::string_view content_type,
                                   std::span<const std::uint8_t> bytes);

// The content type of an extension that `picture_extension` gives; "jpg" is
// taken as "jpeg" too, and every other text is "image/png".
std::string_view picture_content_type(std::string_view extension);

}  // namespace calvix::xlsx
