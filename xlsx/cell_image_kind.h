// xlsx/cell_image_kind.h — sniff_cell_image: whether picture bytes are a PNG
// or JPEG image of a size a picture in a cell may have, by the image's own
// header (never by a file name or a declared type).
#pragma once

#include <optional>
#include <string_view>

#include "xlsx/limits.h"

namespace calvix::xlsx {

struct ImageKind {
    std::string_view mime;       // "image/png" or "image/jpeg"
    std::string_view extension;  // "png" or "jpeg"
};

// The kind of a PNG or JPEG whose width and height lie within 1 to 8192 and
// whose area is at most 16,000,000 pixels; none for anything else.
std::optional<ImageKind> sniff_cell_image(std::string_view bytes);

}  // namespace calvix::xlsx
