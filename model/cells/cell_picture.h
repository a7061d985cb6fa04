// model/cells/cell_picture.h — CellPicture: a picture placed inside a cell, and the
// shared handle through which sheets hold it.
//
// A picture is immutable once made; copies of a sheet share it by reference
// count. The cell that holds it keeps the error #VALUE! as its value.
#pragma once

#include <string>

#include "core/rc.h"
#include "model/shared_bytes.h"

namespace calvix::model {

struct CellPicture {
    SharedBytes data;  // the encoded picture file's bytes
    std::string mime;  // its media type, such as "image/png"
    std::string alt;   // alternative text

    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

using CellPicturePtr = Rc<const CellPicture>;

}  // namespace calvix::model
