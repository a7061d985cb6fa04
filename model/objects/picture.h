// model/objects/picture.h — Image: a picture floating over a sheet.
//
// The picture file's bytes are shared and immutable, so versions of a sheet
// and copies of the record share one storage. Pictures placed inside a cell
// are a different record, kept with the sheet.
#pragma once

#include <cstdint>
#include <string>

#include "model/objects/anchor.h"
#include "model/shared_bytes.h"

namespace calvix::model {

struct Image {
    std::uint32_t id = 0;  // unique among tables, charts, pictures, shapes, slicers
    Anchor anchor;
    SharedBytes data;  // the picture file's contents
    // The media type of `data`: "image/png" or "image/jpeg" for pictures the
    // user inserts; files may bring others ("image/gif", "image/svg+xml", …).
    std::string mime;
    std::string alt;  // alternative text; empty when none

    friend bool operator==(const Image&, const Image&) = default;
};

}  // namespace calvix::model
