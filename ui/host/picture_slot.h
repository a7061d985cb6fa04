// ui/host/picture_slot.h — PictureSlot: where a picture picker running on a
// thread of its own leaves what the user picked, for the dialog that asked.
// The slot is shared by reference count; the picker pushes under its mutex,
// the UI thread takes the last pick once per frame. A dialog that asks
// again drops its old slot, so a late answer pushed there is never read.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

class PictureSlot {
  public:
    void push(PicturePick pick) {
        std::lock_guard lock(mutex_);
        picks_.push_back(std::move(pick));
    }
    // The last pick pushed, taken out of the slot; none while the picker
    // has not answered.
    std::optional<PicturePick> take_last() {
        std::lock_guard lock(mutex_);
        if (picks_.empty()) return std::nullopt;
        PicturePick last = std::move(picks_.back());
        picks_.pop_back();
        return last;
    }

  private:
    std::mutex mutex_;
    std::vector<PicturePick> picks_;
};

}  // namespace calvix::ui
