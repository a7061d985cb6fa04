// engine/command_families/print/sheet_objects.h — a sheet's sparklines, floating
// pictures, shapes and charts on a printed page, and pictures fitted into
// their cells. Pictures are decoded once a job, within limits read from
// their headers first.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "core/image_decode/image_decode.h"
#include "engine/command_families/print/print_page.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

// Picture (sheet index, position in the sheet's list) → its pixels as
// prepared for the job, or none when it cannot be read.
using PrintPictureMap = std::map<std::pair<std::size_t, std::size_t>, std::optional<DecodedImage>>;

// The sheet's sparklines in the body area `page`, then its pictures,
// shapes and charts that overlap it, clipped to it.
void draw_sheet_objects(pdf::PdfPage& pdf, const PrintPage& page, PrintPictureMap& pictures);

// A picture's bytes fitted, keeping its aspect, into `rect` less an inset of
// 2 × `unit` on every side, centred.
void draw_fitted_picture(pdf::PdfPage& pdf, std::span<const std::uint8_t> bytes,
                         const PrintRect& rect, float unit);

}  // namespace calvix::engine
