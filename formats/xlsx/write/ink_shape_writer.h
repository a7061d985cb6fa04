// formats/xlsx/write/ink_shape_writer.h — write_ink_shape: an ink stroke as a
// custom-geometry shape of a drawing part: one open path through its points,
// no fill, a flat-capped outline in the pen's colour and width, translucent
// for highlighter widths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/objects/shape.h"
#include "model/styles/theme.h"

namespace calvix::xlsx {

// The `xdr:sp` element, or none when the shape is not a writable ink stroke
// (another kind, no outline, a pen over 40 pixels, an empty or oversized box,
// points that do not read, fewer than 2 or more than 20,000 of them, or an
// automatic pen colour).
std::optional<std::string> write_ink_shape(const model::Shape& shape, const model::Theme& theme,
                                           std::uint32_t object_id);

}  // namespace calvix::xlsx
