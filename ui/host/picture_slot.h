// ui/host/picture_slot.h — PictureSlot: where the picture picker, running
// on a thread of its own, leaves the file the user picked (read there) for
// the Insert Picture dialog that asked (ui/host/picker_slot.h).
#pragma once

#include <cstddef>
#include <string>

#include "ui/host/picker_slot.h"

namespace calvix::ui {

// The largest picture the Insert Picture dialog takes: 16 MiB. A picker
// reads at most one byte more, enough to tell that a file is too large
// without holding all of it.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{16} << 20;

struct PicturePick {
    std::string file_name;
    std::string bytes;
    // The file was larger than kMaxPictureBytes (its bytes are not kept).
    bool too_large = false;
    // Why the file could not be read; empty when it was.
    std::string error = {};
};

using PictureSlot = AnswerSlot<PickerAnswer<PicturePick>>;

}  // namespace calvix::ui
