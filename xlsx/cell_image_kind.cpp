// xlsx/cell_image_kind.cpp — the picture's own header against the size a
// picture in a cell may have.
#include "xlsx/cell_image_kind.h"

#include <cstdint>

#include "core/image_header.h"

namespace calvix::xlsx {

std::optional<ImageKind> sniff_cell_image(std::string_view b) {
    const std::optional<ImageHeader> header = read_image_header(b);
    if (!header) return std::nullopt;
    const std::uint64_t width = header->width, height = header->height;
    if (width < 1 || width > kMaxCellImageSide || height < 1 || height > kMaxCellImageSide ||
        width * height > kMaxCellImagePixels)
        return std::nullopt;
    if (header->format == ImageFormat::Png) return ImageKind{"image/png", "png"};
    return ImageKind{"image/jpeg", "jpeg"};
}

}  // namespace calvix::xlsx
